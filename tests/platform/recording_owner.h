// The owner the control tests give their controls: a visible top-level window at (kOwnerX,
// kOwnerY) that fills itself with one colour and keeps, in order, what a control sends its owner
// (WM_CONTROL, WM_COMMAND, WM_SYSCOMMAND, WM_HELP, WM_CHAR, WM_VSCROLL, WM_HSCROLL, WM_DRAWITEM,
// WM_MEASUREITEM). A test that must read a record while the message lasts (one that mp2 points
// to) or answer a message its own way does it in `answer`; the rest WinDefWindowProc answers.
#pragma once

#include <pm/pm.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace test_support {

inline constexpr LONG kOwnerX = 100, kOwnerY = 100;
inline constexpr PCSZ kRecordingOwnerClass = "Test.RecordingOwner";

// One message the owner got.
struct OwnerMessage {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    USHORT id() const { return SHORT1FROMMP(mp1); }    // WM_CONTROL, scrolls: the control's id
    USHORT code() const { return SHORT2FROMMP(mp1); }  // WM_CONTROL: the notification code
};

// A WM_CONTROL whose mp2 is the control's window (the list box's and the entry field's).
struct WindowNotice {
    USHORT id;
    USHORT code;
    HWND hwnd;
};

class RecordingOwner {
  public:
    // A test's own handling of a message, after it is kept: the answer, or none.
    using Answer = std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)>;

    // Registers the class (class_style: CS_SYNCPAINT, say) and makes the owner, cx by cy, filled
    // with fill (a colour index or RGB). NULLHANDLE when that fails.
    HWND create(HAB hab, LONG cx, LONG cy, LONG fill, ULONG class_style = 0) {
        fill_ = fill;
        if (!WinRegisterClass(hab, kRecordingOwnerClass, proc, class_style, sizeof(RecordingOwner*))) {
            return NULLHANDLE;
        }
        return WinCreateWindow(HWND_DESKTOP, kRecordingOwnerClass, "", WS_VISIBLE, kOwnerX, kOwnerY, cx, cy,
                               NULLHANDLE, HWND_TOP, 1, this, nullptr);
    }
    // A child of parent, of the owner's class, that keeps what it gets here too.
    HWND create_child(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG id) {
        return WinCreateWindow(parent, kRecordingOwnerClass, "", WS_VISIBLE, x, y, cx, cy, parent, HWND_TOP,
                               id, this, nullptr);
    }

    // The kept messages of kind msg, in order.
    std::vector<OwnerMessage> received(ULONG msg) const {
        std::vector<OwnerMessage> out;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(out),
                     [msg](const OwnerMessage& m) { return m.msg == msg; });
        return out;
    }
    // The kept WM_CONTROL as WindowNotices, in order.
    std::vector<WindowNotice> window_notices() const {
        std::vector<WindowNotice> out;
        for (const OwnerMessage& m : received(WM_CONTROL))
            out.push_back({m.id(), m.code(), HWNDFROMMP(m.mp2)});
        return out;
    }
    void forget() { messages.clear(); }
    void forget(ULONG msg) {
        std::erase_if(messages, [msg](const OwnerMessage& m) { return m.msg == msg; });
    }

    std::vector<OwnerMessage> messages;
    Answer answer;

  private:
    static bool kept(ULONG msg) {
        switch (msg) {
            case WM_CONTROL:
            case WM_COMMAND:
            case WM_SYSCOMMAND:
            case WM_HELP:
            case WM_CHAR:
            case WM_VSCROLL:
            case WM_HSCROLL:
            case WM_DRAWITEM:
            case WM_MEASUREITEM: return true;
            default: return false;
        }
    }

    // WM_CREATE brings the RecordingOwner (the control data), before any paint.
    static MRESULT proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_CREATE) WinSetWindowPtr(hwnd, QWL_USER, mp1);
        auto* self = static_cast<RecordingOwner*>(WinQueryWindowPtr(hwnd, QWL_USER));
        if (self == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (kept(msg)) self->messages.push_back({msg, mp1, mp2});
        if (self->answer) {
            if (const std::optional<MRESULT> answer = self->answer(hwnd, msg, mp1, mp2)) return *answer;
        }
        if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        RECTL all{};
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinQueryWindowRect(hwnd, &all);
        WinFillRect(hps, &all, self->fill_);
        WinEndPaint(hps);
        return nullptr;
    }

    LONG fill_ = SYSCLR_DIALOGBACKGROUND;
};

}  // namespace test_support
