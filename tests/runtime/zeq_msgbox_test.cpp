// Message boxes from string-table entries: how entries are read (alarm, style, text), the box
// each one shows compared on the screen with the box WinMessageBox shows for the expected text and
// style, its title, id and owner, the button's result, the system-modal window put back, and the
// WM_MOUSEMOVE left for the owner's client. The box runs its own loop, so the tests act from the
// message-filter hook on its first call.
#include "window/zeq_msgbox.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/compositor.h"
#include "display/headless_display.h"
#include "input/input.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "support/screen_probe.h"

namespace {

constexpr PCSZ kOwnerClientClass = "ZeqMsgBoxTest.Client";
constexpr PCSZ kProgramName = "Nelk Test";
constexpr ULONG kNudge = WM_USER + 7;  // a window-less message that starts the box's loop
constexpr unsigned kFirstId = 256;     // the ids of the entries, from a bundle of 16

// The entries, by their offset from kFirstId.
const std::vector<std::optional<std::string>> kEntries = {
    "-1:00000 open a dialog box",       // 0
    "2:32 Disk full: free some space",  // 1
    "x:1 Letters",                      // 2
    ":0 Nothing before",                // 3
    "-1:00000",                         // 4
    "No colon here",                    // 5
    " -1:+17 Signed",                   // 6
    "1:0 Note",                         // 7
    std::nullopt,                       // 8: missing, as is any id outside the bundle
    "-1:",                              // 9
};

// What the hook saw of the box and did to it.
struct BoxSeen {
    USHORT usClick = 0;  // the button to click; 0 the default one
    std::optional<HWND> hwndSysModalDuring;
    int cCalls = 0;
    std::string strTitle;
    USHORT usId = 0;
    HWND hwndOwner = NULLHANDLE;
    SWP swp{};
    std::vector<std::uint32_t> aPixels;  // the box frame's pixels as shown
};
BoxSeen boxSeen;

std::vector<std::uint32_t> ScreenPixels(const SWP& swp) {
    pm::core::Compositor& compositor = pm::core::Compositor::instance();
    compositor.flush();
    cairo_surface_t* screen = compositor.screen();
    cairo_surface_flush(screen);
    std::vector<std::uint32_t> aPixels;
    for (LONG y = swp.y; y < swp.y + swp.cy; ++y) {
        const unsigned char* row =
            cairo_image_surface_get_data(screen) +
            static_cast<std::ptrdiff_t>(compositor.height() - 1 - y) * cairo_image_surface_get_stride(screen);
        for (LONG x = swp.x; x < swp.x + swp.cx; ++x)
            aPixels.push_back(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu);
    }
    return aPixels;
}

BOOL BoxHook(HAB, PQMSG, ULONG msgf) {
    if (msgf != MSGF_MESSAGEBOX || boxSeen.cCalls++ != 0) return FALSE;
    const HWND hwndBox = WinQueryActiveWindow(HWND_DESKTOP);
    WinUpdateWindow(hwndBox);
    CHAR sz[100] = "";
    WinQueryWindowText(hwndBox, sizeof sz, sz);
    boxSeen.strTitle = sz;
    boxSeen.usId = WinQueryWindowUShort(hwndBox, QWS_ID);
    boxSeen.hwndOwner = WinQueryWindow(hwndBox, QW_OWNER);
    WinQueryWindowPos(hwndBox, &boxSeen.swp);
    boxSeen.aPixels = ScreenPixels(boxSeen.swp);
    // The button first: a new system-modal window takes the activation and the focus.
    const HWND hwndButton = boxSeen.usClick == 0
                                ? WinQueryFocus(HWND_DESKTOP)
                                : WinWindowFromID(WinWindowFromID(hwndBox, FID_CLIENT), boxSeen.usClick);
    if (boxSeen.hwndSysModalDuring) WinSetSysModalWindow(HWND_DESKTOP, *boxSeen.hwndSysModalDuring);
    if (hwndButton != NULLHANDLE) {
        WinSendMsg(hwndButton, BM_CLICK, 0, 0);
    } else {
        WinPostMsg(hwndBox, WM_CLOSE, 0, 0);  // a box without the button still ends
    }
    return FALSE;
}

PFN AsPfn(BOOL (*pfn)(HAB, PQMSG, ULONG)) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(pfn)); }

// The style of the last alarm the headless display counted.
unsigned LastAlarmStyle() {
    const auto* pDisplay =
        dynamic_cast<pm::display::HeadlessDisplay*>(pm::core::Compositor::instance().display());
    return pDisplay != nullptr ? pDisplay->last_beep_style() : ~0u;
}

class ZeqMessageBoxTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_NE(dynamic_cast<pm::display::HeadlessDisplay*>(pm::core::Compositor::instance().display()),
                  nullptr);
        habMain = hab;
        hmodResources = 0;
        swctlMain = {};
        std::strcpy(swctlMain.szSwtitle, kProgramName);
        ASSERT_TRUE(WinRegisterClass(hab, kOwnerClientClass, WinDefWindowProc, 0, 0));
        FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 0};
        hwndOwner = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Owner", WS_VISIBLE, 100, 100, 500, 400,
                                          NULLHANDLE, HWND_TOP, 10004, &fcd, nullptr));
        ASSERT_NE(hwndOwner, NULLHANDLE);
        hwndOwnerClient = WinCreateWindow(hwndOwner, kOwnerClientClass, "", WS_VISIBLE, 0, 0, 0, 0, hwndOwner,
                                          HWND_TOP, FID_CLIENT, nullptr, nullptr);
        ASSERT_NE(hwndOwnerClient, NULLHANDLE);
        WinSetActiveWindow(HWND_DESKTOP, hwndOwner);
        ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndOwner);
        ASSERT_TRUE(WinSetHook(hab, hmq, HK_MSGFILTER, AsPfn(BoxHook), NULLHANDLE));
        test_support::park_pointer();
        Pump();
    }
    void TearDown() override {
        WinReleaseHook(hab, hmq, HK_MSGFILTER, AsPfn(BoxHook), NULLHANDLE);
        WinSetSysModalWindow(HWND_DESKTOP, NULLHANDLE);
        PlatformTest::TearDown();
    }

    void Pump() {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }

    // The box of the entry at offset iEntry; boxSeen tells what it showed.
    USHORT Show(unsigned iEntry, USHORT usClick = 0, std::optional<HWND> hwndSysModalDuring = std::nullopt) {
        boxSeen = {};
        boxSeen.usClick = usClick;
        boxSeen.hwndSysModalDuring = hwndSysModalDuring;
        WinPostQueueMsg(hmq, kNudge, 0, 0);
        const USHORT usResult = ZeqMessageBox(static_cast<SHORT>(kFirstId + iEntry));
        DropNudge();
        return usResult;
    }

    // What WinMessageBox itself shows for the text and style, owned as ZeqMessageBox's box is.
    BoxSeen Reference(PCSZ pszText, ULONG flStyle, ULONG idWindow) {
        boxSeen = {};
        WinPostQueueMsg(hmq, kNudge, 0, 0);
        WinMessageBox(HWND_DESKTOP, hwndOwner, pszText, kProgramName, idWindow, flStyle);
        DropNudge();
        Pump();
        return boxSeen;
    }

    // A nudge the box did not take (no box was shown).
    void DropNudge() {
        QMSG qmsg;
        WinPeekMsg(hab, &qmsg, NULLHANDLE, kNudge, kNudge, PM_REMOVE);
    }

    // Takes the WM_MOUSEMOVE posted to the owner's client; false when there is none.
    bool TakeMouseMove() {
        QMSG qmsg;
        if (!WinPeekMsg(hab, &qmsg, hwndOwnerClient, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) return false;
        EXPECT_EQ(qmsg.hwnd, hwndOwnerClient);
        EXPECT_EQ(qmsg.mp1, nullptr);
        EXPECT_EQ(qmsg.mp2, nullptr);
        return true;
    }

    test_support::ModuleResources resources{
        test_support::resource_file({{RT_STRING, kFirstId / 16 + 1, test_support::string_bundle(kEntries)}})};
    HWND hwndOwner = NULLHANDLE;
    HWND hwndOwnerClient = NULLHANDLE;
};

struct ShownCase {
    const char* pszName;
    unsigned iEntry;
    std::optional<unsigned> alarm;  // the WA_ style sounded; none without
    const char* pszText;            // what the box shows
    ULONG flStyle;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.pszName; }

class ZeqMessageBoxShown : public ZeqMessageBoxTest, public ::testing::WithParamInterface<ShownCase> {};

// The alarm, and a box that looks exactly like WinMessageBox's for the text and style, titled with
// the program's name, with the entry's id, owned by the active window; the default button's result;
// then the owner's client is told to look at the pointer again.
TEST_P(ZeqMessageBoxShown, AlarmTextStyleAndOwner) {
    const ShownCase& c = GetParam();
    const unsigned cAlarms = pm::input::alarm_count();
    const USHORT usResult = Show(c.iEntry);
    EXPECT_EQ(pm::input::alarm_count() - cAlarms, c.alarm ? 1u : 0u);
    if (c.alarm) {
        EXPECT_EQ(LastAlarmStyle(), *c.alarm);
    }
    ASSERT_GT(boxSeen.cCalls, 0) << "no box was shown";
    const BoxSeen shown = boxSeen;
    EXPECT_EQ(usResult, USHORT{MBID_OK});
    EXPECT_EQ(shown.strTitle, kProgramName);
    EXPECT_EQ(shown.usId, kFirstId + c.iEntry);
    EXPECT_EQ(shown.hwndOwner, hwndOwner);
    EXPECT_TRUE(TakeMouseMove());

    const BoxSeen expected = Reference(c.pszText, c.flStyle, kFirstId + c.iEntry);
    ASSERT_GT(expected.cCalls, 0);
    EXPECT_EQ(shown.swp.cx, expected.swp.cx);
    EXPECT_EQ(shown.swp.cy, expected.swp.cy);
    EXPECT_TRUE(shown.aPixels == expected.aPixels)
        << "the box does not look like the one for \"" << c.pszText << "\"";
}

const ShownCase kShownCases[] = {
    {"NoAlarmPlainOk", 0, std::nullopt, "open a dialog box", MB_OK},
    // Only the first colon separates fields.
    {"ErrorAlarmExclamationColonInText", 1, WA_ERROR, "Disk full: free some space", MB_ICONEXCLAMATION},
    {"LetterAlarmIsWarning", 2, WA_WARNING, "Letters", MB_OKCANCEL},
    {"EmptyAlarmIsWarning", 3, WA_WARNING, "Nothing before", MB_OK},
    {"LeadingBlankAndSign", 6, std::nullopt, "Signed", MB_OKCANCEL | MB_ICONQUESTION},
    {"NoteAlarm", 7, WA_NOTE, "Note", MB_OK},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqMessageBoxShown, ::testing::ValuesIn(kShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// Entries not in the format, and missing ones: 0 at once, no alarm, no box, nothing posted.
TEST_F(ZeqMessageBoxTest, EntriesNotInTheFormatShowNothing) {
    for (const unsigned iEntry : {4u, 5u, 8u, 9u, 100u}) {
        const unsigned cAlarms = pm::input::alarm_count();
        EXPECT_EQ(Show(iEntry), 0) << iEntry;
        EXPECT_EQ(boxSeen.cCalls, 0) << iEntry;
        EXPECT_EQ(pm::input::alarm_count(), cAlarms) << iEntry;
        EXPECT_FALSE(TakeMouseMove()) << iEntry;
    }
}

// The result is that of the button pressed.
TEST_F(ZeqMessageBoxTest, ReturnsTheButtonPressed) {
    EXPECT_EQ(Show(2, MBID_CANCEL), USHORT{MBID_CANCEL});
    EXPECT_EQ(Show(2, MBID_OK), USHORT{MBID_OK});
}

// Whatever happens to the system-modal window while the box runs, the one from before is put back.
TEST_F(ZeqMessageBoxTest, SystemModalWindowIsPutBack) {
    const HWND hwndOther = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Other", WS_VISIBLE, 600, 500, 100,
                                                 100, NULLHANDLE, HWND_TOP, 5, nullptr, nullptr));
    ASSERT_NE(hwndOther, NULLHANDLE);
    const struct {
        HWND hwndBefore;
        HWND hwndDuring;
    } aCases[] = {{hwndOther, NULLHANDLE}, {NULLHANDLE, hwndOther}};
    for (const auto& c : aCases) {
        ASSERT_TRUE(WinSetSysModalWindow(HWND_DESKTOP, c.hwndBefore));
        WinSetActiveWindow(HWND_DESKTOP, hwndOwner);
        EXPECT_EQ(Show(0, 0, c.hwndDuring), USHORT{MBID_OK});
        EXPECT_GT(boxSeen.cCalls, 0);
        EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), c.hwndBefore);
    }
}

}  // namespace
