// A stand-in control for the run-time's tests: a window that records every control message it
// is sent (menu, notebook, container, slider and value set messages, 0x0180 to 0x03FF) with
// mp1 and mp2, and the text behind mp2 at the moment it is sent where mp2 is a text, and that
// answers the queries the run-time's routines make as the real control would. Every other
// control message gets an answer of its own, 0x10000 | the message, so that a routine's result
// shows which message it came from.
#pragma once

#include <pm/pm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace runtime_test {

inline constexpr PCSZ kRecorderClass = "ZeqTest.RecordingControl";

// One message a recorder was sent. For the messages whose mp2 is a text, `mp2` is 0 and `text`
// holds the text ("<NULL>" for none); for CM_SETCNRINFO, `flWindowAttr` holds the record's.
struct Sent {
    HWND hwnd;
    ULONG msg;
    std::uintptr_t mp1;
    std::uintptr_t mp2;
    std::string text;
    ULONG flWindowAttr = 0;
    bool operator==(const Sent&) const = default;
};

inline void PrintTo(const Sent& sent, std::ostream* pos) {
    *pos << std::hex << "{hwnd 0x" << sent.hwnd << ", msg 0x" << sent.msg << ", mp1 0x" << sent.mp1
         << ", mp2 0x" << sent.mp2;
    if (!sent.text.empty()) *pos << ", \"" << sent.text << "\"";
    if (sent.flWindowAttr != 0) *pos << ", flWindowAttr 0x" << sent.flWindowAttr;
    *pos << std::dec << "}";
}

inline std::uintptr_t Mp(MPARAM mp) { return reinterpret_cast<std::uintptr_t>(mp); }

inline MRESULT RecorderAnswer(ULONG msg) { return MRFROMLONG(0x10000u | msg); }

// What the recorders were sent, and what they answer; the tests set it up before each call.
struct Recorders {
    std::vector<Sent> aSent;
    ULONG ulNewPageId = 0;               // BKM_INSERTPAGE's answer
    std::vector<ULONG> aulPageIds;       // the pages BKM_QUERYPAGEID walks, in order
    USHORT fsItemAttr = 0;               // the item's attributes for MM_QUERYITEMATTR
    CNRINFO cnri = {};                   // what CM_QUERYCNRINFO copies out
    std::vector<PRECORDCORE> apRecords;  // the records CM_QUERYRECORD walks, in order
    bool fRemoveOnEmphasis = false;      // CM_SETRECORDEMPHASIS takes its record out
};
inline Recorders recorders;

inline bool CarriesText(ULONG msg) {
    return msg == SLM_SETSCALETEXT || msg == BKM_SETTABTEXT || msg == BKM_SETSTATUSLINETEXT;
}

// BKM_QUERYPAGEID: the first page, or the one after mp1 (0 past the last or for a page that
// is not there).
inline MRESULT QueryPageId(MPARAM mp1, MPARAM mp2) {
    const std::vector<ULONG>& aul = recorders.aulPageIds;
    if (SHORT1FROMMP(mp2) == BKA_FIRST) return MRFROMLONG(aul.empty() ? 0 : aul.front());
    if (SHORT1FROMMP(mp2) != BKA_NEXT) return 0;
    const auto it = std::find(aul.begin(), aul.end(), LONGFROMMP(mp1));
    return MRFROMLONG(it == aul.end() || it + 1 == aul.end() ? 0 : *(it + 1));
}

// CM_QUERYRECORD: the first record, or the one after mp1; NULL past the last, (PRECORDCORE)-1
// for a record that is not there.
inline MRESULT QueryRecord(MPARAM mp1, MPARAM mp2) {
    const std::vector<PRECORDCORE>& ap = recorders.apRecords;
    if (SHORT1FROMMP(mp2) == CMA_FIRST) return MRFROMP(ap.empty() ? nullptr : ap.front());
    const auto it = std::find(ap.begin(), ap.end(), static_cast<PRECORDCORE>(mp1));
    if (it == ap.end()) return MRFROMP(reinterpret_cast<PRECORDCORE>(std::intptr_t{-1}));
    return MRFROMP(it + 1 == ap.end() ? nullptr : *(it + 1));
}

inline MRESULT QueryCnrInfo(MPARAM mp1, MPARAM mp2) {
    const std::size_t cb = std::min<std::size_t>(LONGFROMMP(mp2), sizeof(CNRINFO));
    std::memcpy(mp1, &recorders.cnri, cb);
    return MRFROMLONG(cb);
}

inline MRESULT RecorderAnswerFor(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case BKM_INSERTPAGE: return MRFROMLONG(recorders.ulNewPageId);
        case BKM_QUERYPAGEID: return QueryPageId(mp1, mp2);
        case MM_QUERYITEMATTR: return MRFROMSHORT(recorders.fsItemAttr & SHORT1FROMMP(mp2));
        case CM_QUERYCNRINFO: return QueryCnrInfo(mp1, mp2);
        case CM_QUERYRECORD: return QueryRecord(mp1, mp2);
        case CM_SETRECORDEMPHASIS:
            if (recorders.fRemoveOnEmphasis) std::erase(recorders.apRecords, static_cast<PRECORDCORE>(mp1));
            return RecorderAnswer(msg);
        default: return RecorderAnswer(msg);
    }
}

inline MRESULT fnwpRecorder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg < 0x0180 || msg > 0x03FF) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Sent sent{hwnd, msg, Mp(mp1), Mp(mp2), ""};
    if (CarriesText(msg)) {
        sent.mp2 = 0;
        sent.text = mp2 != nullptr ? static_cast<const char*>(mp2) : "<NULL>";
    }
    if (msg == CM_SETCNRINFO) sent.flWindowAttr = static_cast<const CNRINFO*>(mp1)->flWindowAttr;
    recorders.aSent.push_back(sent);
    return RecorderAnswerFor(msg, mp1, mp2);
}

// Registers the class and starts a test afresh: nothing sent, the default answers.
inline bool ResetRecorders(HAB hab) {
    recorders = Recorders{};
    return WinRegisterClass(hab, kRecorderClass, fnwpRecorder, 0, 0) != FALSE;
}

}  // namespace runtime_test
