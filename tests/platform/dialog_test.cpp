// WinProcessDlg and WinDismissDlg: the result given, the dialog shown, active and kept, its
// owner's frame disabled while the loop runs, the message-filter hook as MSGF_DIALOGBOX, nested
// loops (dialogs and a message box), a WM_QUIT taken inside, closing and bad calls. The loop runs
// inside WinProcessDlg, so the tests act from a window procedure that the loop dispatches: each
// action queued with `then` runs when the actor window takes its message.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <functional>
#include <thread>
#include <vector>

#include "input/input.h"
#include "support/platform_fixture.h"
#include "support/thread_window.h"

namespace {

// Actions travel to the actor window by number: the message carries only an index into g_actions,
// since a std::function can't be packed into a message parameter.
constexpr ULONG kAct = WM_USER + 11;  // mp1: the index of the action to run
// Differs from DID_CANCEL, so a test can tell the client's own answer to WM_CLOSE from the default
// one.
constexpr ULONG kClientResult = 5;    // what the test client's WM_CLOSE dismisses with

// Entries stay until TearDown clears the vector, so an index already posted remains valid while
// later actions are added. In tests that go round a loop the indices simply keep growing.
std::vector<std::function<void()>> g_actions;

// An action may itself enter WinProcessDlg or WinMessageBox. This procedure is then re-entered for
// the next queued action, from the inner loop, before the first call has returned.
MRESULT actor_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != kAct) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const std::function<void()> action = g_actions.at(LONGFROMMP(mp1));  // a copy: actions queue more
    action();
    return nullptr;
}

// A dialog client that answers WM_CLOSE itself.
MRESULT closing_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The message arrives at the client, while the dialog being run is its parent frame, so the
    // frame is what gets dismissed. Returning here keeps the default handling of WM_CLOSE out of
    // the result.
    if (msg == WM_CLOSE) {
        WinDismissDlg(WinQueryWindow(hwnd, QW_PARENT), kClientResult);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// What the message-filter hook sees: the code of every call; discard decides each answer.
struct Filter {
    std::vector<ULONG> codes;
    // May be left empty, in which case the hook lets every message through.
    std::function<BOOL(const QMSG&)> discard;
};
// Global because the hook is a plain function and can't carry state. A test's discard may capture
// that test's locals, so it must not outlive the test.
Filter g_filter;

// The code is recorded before discard is asked, so discarded messages are counted too.
BOOL filter_hook(HAB, PQMSG pqmsg, ULONG msgf) {
    g_filter.codes.push_back(msgf);
    return g_filter.discard ? g_filter.discard(*pqmsg) : FALSE;
}

// Going through void (*)() keeps compilers that warn about casts between unlike function types
// quiet. Setting and releasing the hook both use this conversion, so both name the same address.
PFN as_pfn(BOOL (*f)(HAB, PQMSG, ULONG)) { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(f)); }

// The codes with runs of the same one taken as one.
std::vector<ULONG> runs_of(const std::vector<ULONG>& codes) {
    // For example, the codes A, A, B, A give A, B, A. How many messages a loop handles is not
    // fixed, but the order in which loops took over is, and that is what remains to compare.
    std::vector<ULONG> runs;
    for (const ULONG code : codes) {
        if (runs.empty() || runs.back() != code) runs.push_back(code);
    }
    return runs;
}

// Each test queues its actions first and then calls WinProcessDlg, which blocks until one of them
// ends the loop. A test whose actions never end the dialog would hang rather than fail.
class DialogBox : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "DialogTestActor", actor_proc, 0, 0));
        ASSERT_TRUE(WinRegisterClass(hab, "DialogTestClient", closing_client_proc, 0, 0));
        // A child of HWND_OBJECT is never shown and takes no part in activation, so the actor
        // doesn't disturb the visibility and active-window checks.
        actor = track(WinCreateWindow(HWND_OBJECT, "DialogTestActor", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                                      1, nullptr, nullptr));
        ASSERT_NE(actor, NULLHANDLE);
        ASSERT_TRUE(WinSetHook(hab, hmq, HK_MSGFILTER, as_pfn(&filter_hook), NULLHANDLE));
    }
    void TearDown() override {
        // The hook goes first, so that no message handled during the rest of the teardown reaches
        // filter_hook.
        WinReleaseHook(hab, hmq, HK_MSGFILTER, as_pfn(&filter_hook), NULLHANDLE);
        g_filter = Filter{};
        g_actions.clear();
        PlatformTest::TearDown();
    }

    // Runs action inside whichever loop takes its message: the actions run in the order queued.
    void then(std::function<void()> action) {
        // The action is stored before the message is posted, so the index is size() - 1: the third
        // action queued gets 2.
        g_actions.push_back(std::move(action));
        ASSERT_TRUE(WinPostMsg(actor, kAct, MPFROMLONG(static_cast<LONG>(g_actions.size() - 1)), MPVOID));
    }

    // A hidden dialog-bordered frame, with a client that answers WM_CLOSE when asked.
    HWND make_dialog(HWND owner, bool with_client = false) {
        FRAMECDATA data{};
        data.cb = sizeof data;
        data.flCreateFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
        // Style 0 leaves out WS_VISIBLE, so a dialog seen on screen during a test was shown by
        // WinProcessDlg.
        const HWND frame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Dialog", 0, 200, 200, 300, 200,
                                                 owner, HWND_TOP, 100, &data, nullptr));
        if (with_client) {
            // Not tracked separately: as a child, the client is destroyed along with its frame.
            WinCreateWindow(frame, "DialogTestClient", "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                            FID_CLIENT, nullptr, nullptr);
        }
        return frame;
    }
    // A visible top-level frame and a window inside it, the owner of the dialogs.
    HWND make_owner(HWND& inner) {
        FRAMECDATA data{};
        data.cb = sizeof data;
        data.flCreateFlags = FCF_TITLEBAR | FCF_SIZEBORDER;
        const HWND frame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Owner", WS_VISIBLE, 100, 100, 500,
                                                 400, NULLHANDLE, HWND_TOP, 77, &data, nullptr));
        // Dialogs are owned by this button rather than by the frame, so the tests show that the
        // disabling reaches from the owner up to its top-level frame.
        inner = WinCreateWindow(frame, WC_BUTTON, "inner", WS_VISIBLE, 10, 10, 60, 30, frame, HWND_TOP, 5,
                                nullptr, nullptr);
        return frame;
    }

    HWND actor = NULLHANDLE;
};

TEST_F(DialogBox, DismissEndsTheLoopWithItsResultAndTheDialogIsShownActiveThenHiddenAndKept) {
    // 0x1234 is no button id, which shows that the result is passed through as given.
    for (const ULONG given : {ULONG{DID_OK}, ULONG{DID_CANCEL}, ULONG{0x1234}}) {
        SCOPED_TRACE(testing::Message() << "result " << given);
        const HWND dialog = make_dialog(NULLHANDLE);
        // Each flag starts as the opposite of what is expected, so an action that never ran makes
        // the test fail.
        bool visible = false, dismissed = false, dismissed_again = true;
        HWND active = NULLHANDLE;
        then([&] {
            visible = WinIsWindowVisible(dialog) != FALSE;
            active = WinQueryActiveWindow(HWND_DESKTOP);
            dismissed = WinDismissDlg(dialog, given) != FALSE;
            dismissed_again = WinDismissDlg(dialog, 99) != FALSE;  // its loop is ending already
        });
        EXPECT_EQ(WinProcessDlg(dialog), given);
        EXPECT_TRUE(visible);
        EXPECT_EQ(active, dialog);
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(dismissed_again);
        EXPECT_TRUE(WinIsWindow(hab, dialog)) << "the caller destroys it";
        EXPECT_FALSE(WinIsWindowVisible(dialog));
        EXPECT_FALSE(WinDismissDlg(dialog, DID_OK)) << "no loop runs it now";
    }
}

TEST_F(DialogBox, TheOwnersFrameIsDisabledWhileTheLoopRuns) {
    HWND inner = NULLHANDLE;
    const HWND owner_frame = make_owner(inner);
    for (const bool disabled_before : {false, true}) {
        SCOPED_TRACE(disabled_before ? "owner disabled before" : "owner enabled before");
        // Sets the state afresh for each round. An owner that was disabled beforehand must stay
        // so, hence the comparisons with !disabled_before.
        WinEnableWindow(owner_frame, disabled_before ? FALSE : TRUE);
        const HWND dialog = make_dialog(inner);
        bool enabled_during = true, enabled_after_dismiss = false;
        then([&] {
            enabled_during = WinIsWindowEnabled(owner_frame) != FALSE;
            WinDismissDlg(dialog, DID_OK);
            // Read before WinProcessDlg returns: the owner's state must be back as soon as
            // WinDismissDlg has returned, not only once the loop is over.
            enabled_after_dismiss = WinIsWindowEnabled(owner_frame) != FALSE;
        });
        EXPECT_EQ(WinProcessDlg(dialog), ULONG{DID_OK});
        EXPECT_FALSE(enabled_during);
        EXPECT_EQ(enabled_after_dismiss, !disabled_before);
        EXPECT_EQ(WinIsWindowEnabled(owner_frame) != FALSE, !disabled_before) << "as it was";
    }
}

TEST_F(DialogBox, TheLoopRunsEveryMessageThroughTheFilterHookAsDialogBoxAndTrueDiscardsIt) {
    const HWND dialog = make_dialog(NULLHANDLE);
    // The first action never runs: the hook discards its message.
    g_filter.discard = [&](const QMSG& qmsg) { return qmsg.msg == kAct && LONGFROMMP(qmsg.mp1) == 0; };
    bool first_ran = false;
    then([&] {
        first_ran = true;
        WinDismissDlg(dialog, 1);
    });
    then([&] { WinDismissDlg(dialog, 2); });
    // A result of 2 can only come from the second action; had the first message got through, it
    // would be 1.
    EXPECT_EQ(WinProcessDlg(dialog), ULONG{2});
    EXPECT_FALSE(first_ran);
    // A lower bound, since other messages may pass through the loop besides the two posted
    // actions.
    EXPECT_GE(g_filter.codes.size(), 2u);
    EXPECT_EQ(runs_of(g_filter.codes), std::vector<ULONG>{MSGF_DIALOGBOX});

    // Outside the loop the hook is not called.
    const std::size_t calls = g_filter.codes.size();
    // Gives WinGetMsg something to return, so that it doesn't block.
    ASSERT_TRUE(WinPostQueueMsg(hmq, kAct + 1, MPVOID, MPVOID));
    QMSG qmsg{};
    ASSERT_TRUE(WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(g_filter.codes.size(), calls);
}

TEST_F(DialogBox, AMessageBoxInsideTheLoopFiltersAsMessageBoxThenTheDialogsLoopGoesOn) {
    const HWND dialog = make_dialog(NULLHANDLE);
    ULONG box_result = 0;
    bool dialog_enabled_during_box = true;
    // Action 0 blocks inside the message box, so action 1, already queued, is dispatched by the
    // box's loop. Its Esc closes the box, action 0 resumes, and only then queues action 2. Queued
    // any earlier, action 2 could run inside the box's loop.
    then([&] {
        box_result = WinMessageBox(HWND_DESKTOP, dialog, "Sure?", "Box", 1, MB_OKCANCEL);
        then([&] { WinDismissDlg(dialog, DID_OK); });  // in the dialog's loop again
    });
    then([&] {  // in the box's loop
        dialog_enabled_during_box = WinIsWindowEnabled(dialog) != FALSE;
        pm::input::key_pressed(VK_ESC, 0x01, 0x1B);
        pm::input::key_released(VK_ESC, 0x01, 0x1B);
    });
    EXPECT_EQ(WinProcessDlg(dialog), ULONG{DID_OK});
    EXPECT_EQ(box_result, ULONG{MBID_CANCEL});
    EXPECT_FALSE(dialog_enabled_during_box) << "the box's owner is the dialog";
    EXPECT_EQ(runs_of(g_filter.codes), (std::vector<ULONG>{MSGF_DIALOGBOX, MSGF_MESSAGEBOX, MSGF_DIALOGBOX}));
}

TEST_F(DialogBox, NestedLoopsEachEndOnTheirOwnDialog) {
    HWND inner = NULLHANDLE;
    const HWND owner_frame = make_owner(inner);
    for (const bool outer_first : {false, true}) {
        SCOPED_TRACE(outer_first ? "outer dismissed while the inner runs" : "inner dismissed first");
        const HWND outer = make_dialog(inner);
        const HWND nested = make_dialog(outer);
        ULONG nested_result = 0, outer_again = 0;
        bool outer_enabled_during = true, nested_showing_after_outer = false, outer_enabled_after = false;
        // Action 0 runs in the outer loop and starts the nested one, which dispatches action 1. If
        // that dismisses nested with 7, action 0 finishes and action 2 ends outer with 8 from the
        // outer loop. If it dismisses outer with 8 instead, the nested loop carries on, action 2
        // ends nested with 7, and the outer call then returns the 8 it was given earlier.
        then([&] {
            nested_result = WinProcessDlg(nested);
            outer_enabled_after = WinIsWindowEnabled(outer) != FALSE;
        });
        then([&] {  // in the nested loop
            outer_enabled_during = WinIsWindowEnabled(outer) != FALSE;
            // Must return at once, since outer is already running further up the stack.
            outer_again = WinProcessDlg(outer);
            if (outer_first) {
                WinDismissDlg(outer, 8);
            } else {
                WinDismissDlg(nested, 7);
            }
        });
        then([&] {  // in the nested loop still when the outer one went first
            nested_showing_after_outer = WinIsWindowVisible(nested) != FALSE;
            WinDismissDlg(outer_first ? nested : outer, outer_first ? 7 : 8);
        });
        EXPECT_EQ(WinProcessDlg(outer), ULONG{8});
        EXPECT_EQ(nested_result, ULONG{7});
        EXPECT_EQ(outer_again, ULONG{DID_ERROR}) << "a dialog runs in one loop at a time";
        EXPECT_FALSE(outer_enabled_during) << "the nested dialog's owner is the outer one";
        // In the other order nested was dismissed, and so hidden, before action 2 ran.
        EXPECT_EQ(nested_showing_after_outer, outer_first);
        EXPECT_TRUE(outer_enabled_after);
        EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
        EXPECT_FALSE(WinIsWindowVisible(outer));
        EXPECT_FALSE(WinIsWindowVisible(nested));
    }
}

TEST_F(DialogBox, AQuitInsideEndsEveryLoopAsCancelAndIsPostedAgainOnce) {
    HWND inner = NULLHANDLE;
    const HWND owner_frame = make_owner(inner);
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inside a nested loop" : "inside one loop");
        const HWND dialog = make_dialog(inner);
        const HWND inner_dialog = make_dialog(dialog);
        ULONG inner_result = 0;
        if (nested) then([&] { inner_result = WinProcessDlg(inner_dialog); });
        // In the nested round the inner loop takes the quit, ends as cancel and posts it again,
        // which ends the outer loop the same way. The outer loop's repost is the one found below.
        then([&] { WinPostQueueMsg(hmq, WM_QUIT, MPFROMLONG(42), MPVOID); });
        EXPECT_EQ(WinProcessDlg(dialog), ULONG{DID_CANCEL});
        // Without nesting inner_dialog is never run, so the initial 0 remains.
        EXPECT_EQ(inner_result, nested ? ULONG{DID_CANCEL} : 0u);
        EXPECT_TRUE(WinIsWindow(hab, dialog));
        EXPECT_FALSE(WinIsWindowVisible(dialog));
        EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
        QMSG qmsg{};
        // Removing the message also matters for the next round, where a leftover WM_QUIT would end
        // the loop too early.
        ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(LONGFROMMP(qmsg.mp1), 42) << "with its parameters";
        EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE)) << "posted once";
    }
}

// One way of closing a dialog, with the result its loop should give. The close function must lead
// to a dismissal, or WinProcessDlg would not return.
struct CloseCase {
    const char* name;
    bool with_client;
    std::function<void(HWND)> close;
    ULONG result;
};

TEST_F(DialogBox, ClosingADialogWithoutAClientDismissesItAsCancel) {
    const std::vector<CloseCase> cases{
        {"system menu Close", false,
         [](HWND dialog) {
             WinPostMsg(dialog, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
         },
         DID_CANCEL},
        {"WM_CLOSE sent", false, [](HWND dialog) { WinSendMsg(dialog, WM_CLOSE, MPVOID, MPVOID); },
         DID_CANCEL},
        {"a client that answers WM_CLOSE", true,
         [](HWND dialog) { WinSendMsg(dialog, WM_CLOSE, MPVOID, MPVOID); }, kClientResult},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND dialog = make_dialog(NULLHANDLE, c.with_client);
        then([&] { c.close(dialog); });
        EXPECT_EQ(WinProcessDlg(dialog), c.result);
        EXPECT_TRUE(WinIsWindow(hab, dialog));
    }
    // Outside a loop a frame without a client still destroys itself.
    const HWND dialog = make_dialog(NULLHANDLE);
    // The dialog goes through a complete loop first, so the check below also shows that having
    // once been run doesn't change how it closes later.
    then([&] { WinDismissDlg(dialog, DID_OK); });
    ASSERT_EQ(WinProcessDlg(dialog), ULONG{DID_OK});
    WinSendMsg(dialog, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_FALSE(WinIsWindow(hab, dialog));
}

TEST_F(DialogBox, ADialogDestroyedInsideItsLoopEndsItAsCancel) {
    HWND inner = NULLHANDLE;
    const HWND owner_frame = make_owner(inner);
    const HWND dialog = make_dialog(inner);
    // No WinDismissDlg is called here: the loop has to notice by itself that its window is gone,
    // and must still enable the owner's frame again.
    then([&] { WinDestroyWindow(dialog); });
    EXPECT_EQ(WinProcessDlg(dialog), ULONG{DID_CANCEL});
    EXPECT_TRUE(WinIsWindowEnabled(owner_frame));
}

TEST_F(DialogBox, BadCallsGiveErrorOrFalse) {
    // No window, the desktop, and a handle made up for the test.
    for (const HWND bad : {HWND{NULLHANDLE}, HWND{HWND_DESKTOP}, HWND{0x7FFF1234}}) {
        EXPECT_EQ(WinProcessDlg(bad), ULONG{DID_ERROR}) << bad;
        EXPECT_FALSE(WinDismissDlg(bad, DID_OK)) << bad;
    }
    const HWND dialog = make_dialog(NULLHANDLE);
    EXPECT_FALSE(WinDismissDlg(dialog, DID_OK)) << "never in a loop";
    ULONG from_thread = 0;
    std::thread other([&] {
        const test_support::ThreadWindow queue("DialogTestOtherThread", WinDefWindowProc);
        from_thread = WinProcessDlg(dialog);
    });
    // Joining before from_thread is read avoids a data race. It also relies on WinProcessDlg
    // refusing at once, as nothing here would dismiss the dialog.
    other.join();
    EXPECT_EQ(from_thread, ULONG{DID_ERROR}) << "a dialog of another thread";
    EXPECT_TRUE(g_filter.codes.empty()) << "no loop ran";
    EXPECT_FALSE(WinIsWindowVisible(dialog));
}

}  // namespace
