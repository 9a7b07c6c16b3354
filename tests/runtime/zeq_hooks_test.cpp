// The input and message-filter hooks: the message table in both hooks (blocked with a beep,
// blocked without, passes) against protected and unprotected targets, the conditions under
// which they stand aside, a real click and key on another registered frame while a modal frame
// is open, and the protection of every registered frame while a message box or a dialog box
// runs. Alarms are counted by the platform (its WinAlarm counter); input is injected through the
// platform's one entry point of host input, as a display would report it.
#include "modal/zeq_hooks.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "input/input.h"
#include "modal/zeq_modal.h"
#include "support/platform_fixture.h"

namespace {

constexpr USHORT kButtonId = 100;
constexpr LONG kFrameCx = 200;
constexpr LONG kFrameCy = 150;

// A frame with a client (FID_CLIENT) and one push button in it, at (20, 20) of the client.
struct TestFrame {
    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    HWND hwndButton = NULLHANDLE;
    LONG x = 0;
    LONG y = 0;

    // The button's centre in desktop coordinates.
    POINTL ButtonCentre() const { return {x + 20 + 40, y + 20 + 15}; }
};

MRESULT fnwpTestClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
        return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TestFrame MakeFrame(HAB hab, LONG x, LONG y, PCSZ pszTitle) {
    WinRegisterClass(hab, "ZeqHooksTestClient", fnwpTestClient, 0, 0);
    TestFrame frame;
    frame.x = x;
    frame.y = y;
    frame.hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, pszTitle, WS_VISIBLE, x, y, kFrameCx, kFrameCy,
                                      NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
    frame.hwndClient = WinCreateWindow(frame.hwndFrame, "ZeqHooksTestClient", "", WS_VISIBLE, 0, 0, kFrameCx,
                                       kFrameCy, frame.hwndFrame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
    frame.hwndButton =
        WinCreateWindow(frame.hwndClient, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20,
                        80, 30, frame.hwndClient, HWND_TOP, kButtonId, nullptr, nullptr);
    return frame;
}

BOOL ProbeFilter(HAB hab, PQMSG pQmsg, ULONG msgf);

PFN AsPfn(BOOL (*pfn)(HAB, PQMSG, ULONG)) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(pfn)); }

// What the platform's modal loops let through the run-time's message-filter hook: a hook set
// before `ZeqInstallHooks` runs after it, so it sees only the messages the run-time passed.
struct FilterProbe {
    std::function<void()> pfnStart;            // once, at the first message of a modal loop
    std::function<void(const QMSG&)> pfnEach;  // at every message that passed
    std::vector<QMSG> aqmsgPassed;
    bool fStarted = false;
};
FilterProbe probe;

BOOL ProbeFilter(HAB, PQMSG pQmsg, ULONG msgf) {
    if (msgf != MSGF_MESSAGEBOX && msgf != MSGF_DIALOGBOX) return FALSE;
    probe.aqmsgPassed.push_back(*pQmsg);
    if (!probe.fStarted) {
        probe.fStarted = true;
        if (probe.pfnStart) probe.pfnStart();
    }
    if (probe.pfnEach) probe.pfnEach(*pQmsg);
    return FALSE;
}

// Every test: a queue with the run-time's hooks, two registered frames ("Main" and "Other"), a
// "Dialog" frame on the modal stack (which registers it) and an unregistered "Stray" frame,
// side by side so that none covers another.
class ZeqHooks : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        probe = FilterProbe{};
        WinSetHook(hab, hmq, HK_MSGFILTER, AsPfn(ProbeFilter), NULLHANDLE);
        ZeqInstallHooks(hab, hmq);
        main = MakeFrame(hab, 40, 420, "Main");
        other = MakeFrame(hab, 280, 420, "Other");
        dialog = MakeFrame(hab, 520, 420, "Dialog");
        stray = MakeFrame(hab, 760, 420, "Stray");
        ZeqRegisterFrame(main.hwndClient);
        ZeqRegisterFrame(other.hwndFrame);
        ZeqPushModal(dialog.hwndFrame);
        Pump();
    }
    void TearDown() override {
        ZeqPopModal(dialog.hwndFrame);
        for (const TestFrame* frame : {&main, &other, &dialog, &stray}) {
            ZeqUnregisterFrame(frame->hwndFrame);
            WinDestroyWindow(frame->hwndFrame);
        }
        PlatformTest::TearDown();
    }

    // Takes and dispatches everything queued; gives what WinPeekMsg returned.
    std::vector<QMSG> Pump() {
        std::vector<QMSG> aqmsg;
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            aqmsg.push_back(qmsg);
            WinDispatchMsg(hab, &qmsg);
        }
        return aqmsg;
    }

    TestFrame main, other, dialog, stray;
};

std::vector<ULONG> MessagesFor(const std::vector<QMSG>& aqmsg, HWND hwnd) {
    std::vector<ULONG> amsg;
    for (const QMSG& qmsg : aqmsg) {
        if (qmsg.hwnd == hwnd) amsg.push_back(qmsg.msg);
    }
    return amsg;
}

bool Contains(const std::vector<ULONG>& amsg, ULONG msg) {
    return std::find(amsg.begin(), amsg.end(), msg) != amsg.end();
}

// What a hook does with a message: passes it, discards it, discards it with one beep.
enum class Verdict { passes, blocks, beeps };

const char* Name(Verdict verdict) {
    return verdict == Verdict::passes ? "passes" : verdict == Verdict::blocks ? "blocks" : "beeps";
}

// Calls a hook on a message aimed at the button of `frame` (the pointer at (10, 10) of the
// button; for WM_CHAR the button has the focus) and reports what it did.
template <typename Hook>
Verdict Judge(Hook hook, const TestFrame& frame, ULONG msg) {
    if (msg == WM_CHAR) WinSetFocus(HWND_DESKTOP, frame.hwndButton);
    QMSG qmsg = {frame.hwndButton, msg, MPFROM2SHORT(10, 10), MPVOID, 0, {0, 0}, 0};
    const unsigned cAlarms = pm::input::alarm_count();
    const BOOL fDiscarded = hook(&qmsg);
    const unsigned cBeeps = pm::input::alarm_count() - cAlarms;
    EXPECT_LE(cBeeps, fDiscarded ? 1u : 0u) << "message " << msg << ": a beep only with a discard, and one";
    return !fDiscarded ? Verdict::passes : cBeeps == 0 ? Verdict::blocks : Verdict::beeps;
}

struct TableCase {
    ULONG msg;
    Verdict input;   // the input hook, target in a registered frame other than the top modal one
    Verdict filter;  // the message-filter hook, target in any registered frame
};

TEST_F(ZeqHooks, EachMessageOfTheTableIsBlockedWithOrWithoutABeepOrPassesInEachHook) {
    const TableCase acases[] = {
        {WM_BUTTON1DOWN, Verdict::beeps, Verdict::beeps},
        {WM_BUTTON2DOWN, Verdict::beeps, Verdict::beeps},
        {WM_BUTTON3DOWN, Verdict::beeps, Verdict::beeps},
        {WM_BUTTON1DBLCLK, Verdict::beeps, Verdict::beeps},
        {WM_BUTTON2DBLCLK, Verdict::beeps, Verdict::beeps},
        {WM_BUTTON3DBLCLK, Verdict::beeps, Verdict::beeps},
        {WM_BUTTON1UP, Verdict::blocks, Verdict::passes},
        {WM_BUTTON2UP, Verdict::blocks, Verdict::passes},
        {WM_BUTTON3UP, Verdict::blocks, Verdict::passes},
        {WM_BEGINDRAG, Verdict::blocks, Verdict::passes},
        {WM_ENDDRAG, Verdict::blocks, Verdict::passes},
        {WM_SINGLESELECT, Verdict::blocks, Verdict::passes},
        {WM_OPEN, Verdict::blocks, Verdict::passes},
        {WM_CONTEXTMENU, Verdict::blocks, Verdict::passes},
        {WM_CONTEXTHELP, Verdict::blocks, Verdict::passes},
        {WM_TEXTEDIT, Verdict::blocks, Verdict::passes},
        {WM_BEGINSELECT, Verdict::blocks, Verdict::passes},
        {WM_ENDSELECT, Verdict::blocks, Verdict::passes},
        {WM_CHAR, Verdict::beeps, Verdict::beeps},
        {WM_MOUSEMOVE, Verdict::passes, Verdict::passes},
        {WM_CHORD, Verdict::passes, Verdict::passes},
        {WM_BUTTON1MOTIONSTART, Verdict::passes, Verdict::passes},
        {WM_BUTTON2MOTIONEND, Verdict::passes, Verdict::passes},
        {WM_BUTTON1CLICK, Verdict::passes, Verdict::passes},
        {WM_BUTTON3CLICK, Verdict::passes, Verdict::passes},
        {WM_BEGINDRAG - 1, Verdict::passes, Verdict::passes},
        {WM_ENDSELECT + 1, Verdict::passes, Verdict::passes},
        {WM_COMMAND, Verdict::passes, Verdict::passes},
    };
    const auto input = [&](PQMSG pQmsg) { return ZeqInputHook(hab, pQmsg, PM_REMOVE); };
    const auto filter = [&](PQMSG pQmsg) { return ZeqMsgFilterHook(hab, pQmsg, MSGF_MESSAGEBOX); };
    for (const TableCase& c : acases) {
        for (const TestFrame* frame : {&main, &other}) {
            EXPECT_STREQ(Name(Judge(input, *frame, c.msg)), Name(c.input)) << "input hook, message " << c.msg;
            EXPECT_STREQ(Name(Judge(filter, *frame, c.msg)), Name(c.filter))
                << "filter hook, message " << c.msg;
        }
        // The top modal frame is registered too: the input hook lets it have its input, the
        // message-filter hook protects it like any other registered frame.
        EXPECT_STREQ(Name(Judge(input, dialog, c.msg)), "passes")
            << "input hook, modal frame, message " << c.msg;
        EXPECT_STREQ(Name(Judge(filter, dialog, c.msg)), Name(c.filter))
            << "filter hook, modal frame, message " << c.msg;
        EXPECT_STREQ(Name(Judge(input, stray, c.msg)), "passes")
            << "input hook, unregistered, message " << c.msg;
        EXPECT_STREQ(Name(Judge(filter, stray, c.msg)), "passes")
            << "filter hook, unregistered, message " << c.msg;
    }
}

// When the hooks stand aside, judged on a button-down and a key aimed at the main frame.
TEST_F(ZeqHooks, TheHooksStandAsideAsTheirConditionsSay) {
    struct Condition {
        const char* pszName;
        std::function<void()> pfnSetUp;
        ULONG fsInput;
        ULONG msgf;
        Verdict input;
        Verdict filter;
    };
    const Condition aconds[] = {
        {"as set up", [] {}, PM_REMOVE, MSGF_MESSAGEBOX, Verdict::beeps, Verdict::beeps},
        {"a dialog box loop", [] {}, PM_REMOVE, MSGF_DIALOGBOX, Verdict::beeps, Verdict::beeps},
        {"a peek without removal", [] {}, PM_NOREMOVE, MSGF_MESSAGEBOX, Verdict::passes, Verdict::beeps},
        {"another modal loop code", [] {}, PM_REMOVE, 0, Verdict::beeps, Verdict::passes},
        {"another modal loop code (3)", [] {}, PM_REMOVE, 3, Verdict::beeps, Verdict::passes},
        {"the modal stack empty", [&] { ZeqPopModal(dialog.hwndFrame); }, PM_REMOVE, MSGF_MESSAGEBOX,
         Verdict::passes, Verdict::beeps},
        {"a window has the capture", [&] { WinSetCapture(HWND_DESKTOP, stray.hwndButton); }, PM_REMOVE,
         MSGF_MESSAGEBOX, Verdict::passes, Verdict::beeps},
        {"a system-modal window", [&] { WinSetSysModalWindow(HWND_DESKTOP, stray.hwndFrame); }, PM_REMOVE,
         MSGF_MESSAGEBOX, Verdict::passes, Verdict::passes},
    };
    for (const Condition& cond : aconds) {
        cond.pfnSetUp();
        const auto input = [&](PQMSG pQmsg) { return ZeqInputHook(hab, pQmsg, cond.fsInput); };
        const auto filter = [&](PQMSG pQmsg) { return ZeqMsgFilterHook(hab, pQmsg, cond.msgf); };
        for (const ULONG msg : {ULONG{WM_BUTTON1DOWN}, ULONG{WM_CHAR}}) {
            EXPECT_STREQ(Name(Judge(input, main, msg)), Name(cond.input))
                << cond.pszName << ", input hook, " << msg;
            EXPECT_STREQ(Name(Judge(filter, main, msg)), Name(cond.filter))
                << cond.pszName << ", filter hook, " << msg;
        }
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        WinSetSysModalWindow(HWND_DESKTOP, NULLHANDLE);
        if (iModalTop == 0) ZeqPushModal(dialog.hwndFrame);
    }
}

TEST_F(ZeqHooks, AKeyWithoutAFocusWindowIsDiscardedSilentlyAndWindowlessMessagesPass) {
    WinSetFocus(HWND_DESKTOP, NULLHANDLE);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
    for (const TestFrame* frame : {&main, &dialog, &stray}) {
        QMSG qmsg = {frame->hwndButton, WM_CHAR, MPVOID, MPVOID, 0, {0, 0}, 0};
        const unsigned cAlarms = pm::input::alarm_count();
        EXPECT_TRUE(ZeqInputHook(hab, &qmsg, PM_REMOVE));
        EXPECT_TRUE(ZeqMsgFilterHook(hab, &qmsg, MSGF_DIALOGBOX));
        EXPECT_EQ(pm::input::alarm_count(), cAlarms);
    }
    // Messages without a window, a key among them, pass both hooks.
    for (const ULONG msg : {ULONG{WM_CHAR}, ULONG{WM_BUTTON1DOWN}, ULONG{WM_USER}}) {
        QMSG qmsg = {NULLHANDLE, msg, MPVOID, MPVOID, 0, {0, 0}, 0};
        EXPECT_FALSE(ZeqInputHook(hab, &qmsg, PM_REMOVE)) << msg;
        EXPECT_FALSE(ZeqMsgFilterHook(hab, &qmsg, MSGF_MESSAGEBOX)) << msg;
    }
    // A click on the desktop itself has no target: it passes.
    QMSG qmsgDesktop = {HWND_DESKTOP, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), MPVOID, 0, {0, 0}, 0};
    EXPECT_FALSE(ZeqInputHook(hab, &qmsgDesktop, PM_REMOVE));
    EXPECT_FALSE(ZeqMsgFilterHook(hab, &qmsgDesktop, MSGF_MESSAGEBOX));
}

TEST_F(ZeqHooks, ARealClickOnAnotherFrameBeepsOnceOnTheDownIsDiscardedAndBringsTheModalFrameBack) {
    pm::input::pointer_moved(main.ButtonCentre());
    Pump();
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog.hwndFrame);
    WinSetActiveWindow(HWND_DESKTOP, main.hwndFrame);
    Pump();

    unsigned cAlarms = pm::input::alarm_count();
    pm::input::button_pressed(1);
    std::vector<QMSG> aqmsg = Pump();
    EXPECT_EQ(pm::input::alarm_count() - cAlarms, 1u) << "one beep on the button-down";
    EXPECT_FALSE(Contains(MessagesFor(aqmsg, main.hwndButton), WM_BUTTON1DOWN));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog.hwndFrame);

    WinSetActiveWindow(HWND_DESKTOP, main.hwndFrame);
    Pump();
    cAlarms = pm::input::alarm_count();
    pm::input::button_released(1);
    aqmsg = Pump();
    const std::vector<ULONG> amsgMain = MessagesFor(aqmsg, main.hwndButton);
    EXPECT_EQ(pm::input::alarm_count(), cAlarms) << "no beep on the button-up";
    EXPECT_FALSE(Contains(amsgMain, WM_BUTTON1UP));
    EXPECT_FALSE(Contains(amsgMain, WM_SINGLESELECT));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog.hwndFrame) << "the button-up activates it again";

    // The same click inside the modal frame goes through, silently.
    pm::input::pointer_moved(dialog.ButtonCentre());
    cAlarms = pm::input::alarm_count();
    pm::input::button_pressed(1);
    pm::input::button_released(1);
    const std::vector<ULONG> amsgDialog = MessagesFor(Pump(), dialog.hwndButton);
    EXPECT_TRUE(Contains(amsgDialog, WM_BUTTON1DOWN));
    EXPECT_TRUE(Contains(amsgDialog, WM_BUTTON1UP));
    EXPECT_EQ(pm::input::alarm_count(), cAlarms);
}

TEST_F(ZeqHooks, ARealKeyForAnotherFrameBeepsOnceIsDiscardedAndTheReleaseGoesToTheModalFrame) {
    WinSetFocus(HWND_DESKTOP, main.hwndButton);
    Pump();
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), main.hwndButton);
    unsigned cAlarms = pm::input::alarm_count();
    pm::input::key_pressed(0, 0x1E, 'a');
    std::vector<QMSG> aqmsg = Pump();
    EXPECT_EQ(pm::input::alarm_count() - cAlarms, 1u);
    EXPECT_FALSE(Contains(MessagesFor(aqmsg, main.hwndButton), WM_CHAR));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog.hwndFrame);
    const HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_TRUE(hwndFocus == dialog.hwndFrame || WinIsChild(hwndFocus, dialog.hwndFrame))
        << "focus " << hwndFocus;

    cAlarms = pm::input::alarm_count();
    pm::input::key_released(0, 0x1E, 'a');
    aqmsg = Pump();
    EXPECT_EQ(pm::input::alarm_count(), cAlarms) << "the release goes to the modal frame's focus window";
    EXPECT_TRUE(Contains(MessagesFor(aqmsg, hwndFocus), WM_CHAR));
}

// While a message box or a dialog box runs its loop (with no run-time modal frame open, so the
// input hook stands aside), button-downs on every registered frame are discarded with one beep
// each and activate nothing; the button-ups pass; an unregistered frame gets its click.
class ZeqHooksModalLoop : public ZeqHooks, public ::testing::WithParamInterface<ULONG> {};

TEST_P(ZeqHooksModalLoop, EveryRegisteredFrameIsProtectedWhileTheLoopRuns) {
    const ULONG msgf = GetParam();
    ZeqPopModal(dialog.hwndFrame);  // it stays registered
    const TestFrame* const apframes[] = {&main, &other, &dialog, &stray};
    const HWND hwndBox = msgf == MSGF_DIALOGBOX ? MakeFrame(hab, 400, 100, "Box").hwndFrame : NULLHANDLE;
    HWND hwndBoxActive = NULLHANDLE;
    HWND hwndActiveAtStray = NULLHANDLE;
    unsigned cAlarms = 0;
    probe.pfnStart = [&] {
        hwndBoxActive = WinQueryActiveWindow(HWND_DESKTOP);
        cAlarms = pm::input::alarm_count();
        for (const TestFrame* frame : apframes) {
            pm::input::pointer_moved(frame->ButtonCentre());
            pm::input::button_pressed(1);
            pm::input::button_released(1);
        }
        if (msgf == MSGF_MESSAGEBOX) {
            pm::input::key_pressed(VK_ESC, 0x01, 0x1B);  // the box has the focus: Cancel
            pm::input::key_released(VK_ESC, 0x01, 0x1B);
        } else {
            pm::input::pointer_moved({410, 110});  // over the dialog box: the end of the script
        }
    };
    probe.pfnEach = [&](const QMSG& qmsg) {
        if (qmsg.msg == WM_BUTTON1DOWN && qmsg.hwnd == stray.hwndButton)
            hwndActiveAtStray = WinQueryActiveWindow(HWND_DESKTOP);
        if (msgf == MSGF_DIALOGBOX && qmsg.msg == WM_MOUSEMOVE && WinIsChild(qmsg.hwnd, hwndBox)) {
            WinDismissDlg(hwndBox, DID_OK);
        }
    };
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER, MPVOID, MPVOID));  // starts the probe inside the loop
    if (msgf == MSGF_MESSAGEBOX) {
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "Box", 1, MB_OKCANCEL),
                  ULONG{MBID_CANCEL});
    } else {
        EXPECT_EQ(WinProcessDlg(hwndBox), ULONG{DID_OK});
        WinDestroyWindow(hwndBox);
    }
    ASSERT_TRUE(probe.fStarted);
    EXPECT_EQ(pm::input::alarm_count() - cAlarms, 3u) << "one beep for each registered frame's button-down";
    for (const TestFrame* frame : apframes) {
        const std::vector<ULONG> amsg = MessagesFor(probe.aqmsgPassed, frame->hwndButton);
        EXPECT_EQ(Contains(amsg, WM_BUTTON1DOWN), frame == &stray)
            << "button-down on frame " << frame->hwndFrame;
        EXPECT_TRUE(Contains(amsg, WM_BUTTON1UP)) << "button-up on frame " << frame->hwndFrame;
    }
    EXPECT_NE(hwndBoxActive, NULLHANDLE);
    EXPECT_EQ(hwndActiveAtStray, hwndBoxActive) << "the discarded clicks activated nothing";
}

INSTANTIATE_TEST_SUITE_P(MessageBoxAndDialogBox, ZeqHooksModalLoop,
                         ::testing::Values(ULONG{MSGF_MESSAGEBOX}, ULONG{MSGF_DIALOGBOX}),
                         [](const ::testing::TestParamInfo<ULONG>& param) {
                             return std::string(param.param == MSGF_MESSAGEBOX ? "MessageBox" : "DialogBox");
                         });

}  // namespace
