// Windows: classes, creation, destruction, the tree and its queries, window words, text,
// enumeration and handle checking.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "support/current_tid.h"
#include "support/platform_fixture.h"
#include "support/ui_thread.h"

namespace {

using test_support::current_tid;
using test_support::PlatformTest;
using test_support::UiThread;

// Each test procedure gives this message its own answer, so the reply tells which one ran: mp1 + 1
// from recording_proc, mp1 + 100 from subclass_proc, a fixed 1 or 2 from answer_one and
// answer_two.
constexpr ULONG WM_TEST = WM_USER + 1;
// The class create() uses unless told otherwise. SetUp registers it with 16 bytes of window words,
// and the index limits in ApplicationWordsAreBoundedByTheClass depend on that number.
constexpr PCSZ kRecording = "WindowTest.Recording";

// The defaulted comparison lets a test compare a whole message sequence with one EXPECT_EQ. The
// message parameters are not kept, so two messages with different mp1 or mp2 count as equal here.
struct Seen {
    HWND hwnd;
    ULONG msg;
    bool operator==(const Seen&) const = default;
};

// Messages the main thread's recording windows got, in order.
std::vector<Seen> g_seen;

// Counts since g_seen was last cleared. Tests use it when other messages may lie between the ones
// of interest, where comparing the whole vector would be too strict.
std::size_t count_seen(HWND hwnd, ULONG msg) {
    std::size_t n = 0;
    for (const Seen& s : g_seen) n += s.hwnd == hwnd && s.msg == msg ? 1 : 0;
    return n;
}

// Notes every message; answers WM_TEST with mp1 + 1.
MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Recording comes before any handling, so a message sent from inside the default procedure is
    // listed after the one that caused it.
    g_seen.push_back({hwnd, msg});
    if (msg == WM_TEST) return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Forms a pair with answer_two. The two differ only in their reply to WM_TEST, which lets a test
// see which registration of a class a window was created from.
MRESULT answer_one(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return msg == WM_TEST ? MRFROMLONG(1) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT answer_two(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return msg == WM_TEST ? MRFROMLONG(2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class WindowTest : public PlatformTest {
  protected:
    // The record is global and outlives a test, so it is emptied before anything can send
    // messages. ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside the base SetUp
    // only returns from that function; without the wrapper this one would go on to register a
    // class with an unusable hab.
    void SetUp() override {
        g_seen.clear();
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kRecording, recording_proc, 0, 16));
    }

    // Puts the arguments most tests vary first and passes them on in the order create_window
    // expects, with the class ahead of the id. The default is an unowned window at the top of its
    // parent's z-order.
    HWND create(HWND parent, ULONG id = 0, HWND behind = HWND_TOP, HWND owner = NULLHANDLE,
                PCSZ cls = kRecording, PCSZ text = "") {
        return create_window(parent, cls, id, behind, owner, text);
    }
};

// Lists direct children only, by following QW_NEXT from the topmost one. A parent with no children
// gives an empty vector, since QW_TOP is then NULLHANDLE.
std::vector<HWND> top_to_bottom(HWND parent) {
    std::vector<HWND> order;
    for (HWND w = WinQueryWindow(parent, QW_TOP); w != NULLHANDLE; w = WinQueryWindow(w, QW_NEXT))
        order.push_back(w);
    return order;
}

// Walks the QW_PREV links instead of reversing top_to_bottom, so a sibling list whose backward
// links disagree with its forward ones shows up when the two results are compared.
std::vector<HWND> bottom_to_top(HWND parent) {
    std::vector<HWND> order;
    for (HWND w = WinQueryWindow(parent, QW_BOTTOM); w != NULLHANDLE; w = WinQueryWindow(w, QW_PREV)) {
        order.push_back(w);
    }
    return order;
}

// The buffer starts filled with a nonzero byte, so the terminating NUL has to come from the call
// and not from the initial contents. The returned count must leave that NUL out: asking with cch 5
// for a long name gives four characters and a count of 4.
std::string class_name(HWND hwnd, LONG cch) {
    std::vector<char> buffer(static_cast<std::size_t>(cch) + 1, '\x7F');
    const LONG n = WinQueryClassName(hwnd, cch, buffer.data());
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer.data()));
    return buffer.data();
}

// Makes the same checks as class_name, but for the window text. The query goes through the window
// procedure, so a procedure that records WM_QUERYWINDOWPARAMS sees one message for each call of
// this helper.
std::string window_text(HWND hwnd, LONG cch) {
    std::vector<char> buffer(static_cast<std::size_t>(cch) + 1, '\x7F');
    const LONG n = WinQueryWindowText(hwnd, cch, buffer.data());
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer.data()));
    return buffer.data();
}

// ---- Classes ----

TEST_F(WindowTest, ReRegisteringAClassAffectsNewWindowsOnly) {
    // The two registrations differ in procedure, style and size of the window words, so each of
    // the three can be checked separately.
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Replaced", answer_one, 0, 4));
    const HWND before = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.Replaced");
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Replaced", answer_two, CS_SIZEREDRAW, 12));
    const HWND after = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.Replaced");
    ASSERT_NE(before, NULLHANDLE);
    ASSERT_NE(after, NULLHANDLE);

    // The older window still answers 1 after the class was replaced: the procedure is bound to the
    // window at creation and is not looked up in the class for each message.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(before, WM_TEST, MPVOID, MPVOID)), 1u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(after, WM_TEST, MPVOID, MPVOID)), 2u);
    // A ULONG at index 8 takes bytes 8 to 11. That lies outside the 4 bytes the first window was
    // given and exactly fills the 12 of the second, so the size of the words is fixed at creation
    // too.
    EXPECT_FALSE(WinSetWindowULong(before, 8, 5));
    EXPECT_TRUE(WinSetWindowULong(after, 8, 5));

    CLASSINFO info{};
    // The class query, unlike the older window, reports the latest registration.
    ASSERT_TRUE(WinQueryClassInfo(hab, "WindowTest.Replaced", &info));
    EXPECT_EQ(info.pfnWindowProc, answer_two);
    EXPECT_EQ(info.flClassStyle, CS_SIZEREDRAW);
    EXPECT_EQ(info.cbWindowData, 12u);
}

TEST_F(WindowTest, RegisterClassRejectsBadArguments) {
    // Each row spoils one argument and leaves the others usable, so a refusal can only be due to
    // the argument named in the first column.
    const struct {
        const char* what;
        PCSZ name;
        PFNWP proc;
        ULONG cb_window_data;
    } cases[] = {
        {"no name", nullptr, answer_one, 0},
        {"empty name", "", answer_one, 0},
        {"no procedure", "WindowTest.NoProc", nullptr, 0},
        {"predefined class 0", WC_PREDEFINED(0), answer_one, 0},
        {"4 GB of window words", "WindowTest.Huge", answer_one, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused registration must also leave nothing behind, so the class is looked up
        // afterwards. The row without a name skips the lookup, as there is nothing to ask for.
        EXPECT_FALSE(WinRegisterClass(hab, c.name, c.proc, 0, c.cb_window_data));
        CLASSINFO info{};
        if (c.name != nullptr) {
            EXPECT_FALSE(WinQueryClassInfo(hab, c.name, &info));
        }
    }
}

TEST_F(WindowTest, ClassNameOfPredefinedAndNamedClasses) {
    // WC_BUTTON may be registered already; put it back afterwards.
    CLASSINFO saved{};
    const bool had_button = WinQueryClassInfo(hab, WC_BUTTON, &saved);

    ASSERT_TRUE(WinRegisterClass(hab, WC_BUTTON, answer_one, 0, 0));
    const HWND button = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, WC_BUTTON);
    ASSERT_NE(button, NULLHANDLE);
    // A predefined class is identified by a number and not by a string, so its name is reported as
    // a number sign followed by that number.
    EXPECT_EQ(class_name(button, 16), "#3");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(button, WM_TEST, MPVOID, MPVOID)), 1u);

    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Named", answer_one, 0, 0));
    const HWND named = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.Named");
    EXPECT_EQ(class_name(named, 64), "WindowTest.Named");
    EXPECT_EQ(class_name(named, 5), "Wind");  // the count includes the terminating NUL
    char buffer[16];
    EXPECT_EQ(WinQueryClassName(0xDEADBEEF, sizeof buffer, buffer), 0);

    WinDestroyWindow(button);
    // Registration is shared beyond this test, so the saved procedure, style and word size are
    // registered over answer_one. Otherwise a button created later would get the test's procedure.
    if (had_button) {
        WinRegisterClass(hab, WC_BUTTON, saved.pfnWindowProc, saved.flClassStyle, saved.cbWindowData);
    }
}

// ---- Creation ----

struct CreateRecord {
    // Counted rather than flagged, so that a second WM_CREATE for the same window would fail the
    // test.
    int calls = 0;
    HWND hwnd = NULLHANDLE;
    MPARAM mp1 = nullptr;
    CREATESTRUCT cs{};
    // Copying a CREATESTRUCT copies only its string pointers. The characters are saved here while
    // WM_CREATE is being handled, because the pointers need not stay valid after that.
    std::string text, cls;
    HWND parent_during = NULLHANDLE;
};
CreateRecord g_create;

MRESULT create_probe_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        ++g_create.calls;
        g_create.hwnd = hwnd;
        g_create.mp1 = mp1;
        g_create.cs = *static_cast<const CREATESTRUCT*>(mp2);
        // A std::string must not be built from a null pointer. The placeholder turns a missing
        // text or class name into an ordinary mismatch in the test.
        g_create.text = g_create.cs.pszText != nullptr ? g_create.cs.pszText : "(null)";
        g_create.cls = g_create.cs.pszClass != nullptr ? g_create.cs.pszClass : "(null)";
        g_create.parent_during = WinQueryWindow(hwnd, QW_PARENT);
        // FALSE lets the creation go on; TRUE would refuse the window, as refusing_proc does.
        return MRFROMLONG(FALSE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, CreateSendsWmCreateWithTheArguments) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.CreateProbe", create_probe_proc, 0, 0));
    const HWND parent = create(HWND_DESKTOP);
    const HWND owner = create(HWND_DESKTOP);
    const HWND sibling = create(parent);
    // Only the addresses of these two variables matter. The procedure does not read through them;
    // the test checks that the same pointers come out of WM_CREATE.
    int ctl_data = 0;
    int pres_params = 0;
    g_create = {};

    // The position, size and id are all different numbers, so two fields exchanged on the way to
    // the CREATESTRUCT could not go unnoticed.
    const HWND hwnd = track(WinCreateWindow(parent, "WindowTest.CreateProbe", "Caption", WS_VISIBLE | 0x0100u,
                                            11, 22, 33, 44, owner, sibling, 42, &ctl_data, &pres_params));
    ASSERT_NE(hwnd, NULLHANDLE);
    ASSERT_EQ(g_create.calls, 1);
    EXPECT_EQ(g_create.hwnd, hwnd);
    EXPECT_EQ(g_create.mp1, &ctl_data);
    EXPECT_EQ(g_create.parent_during, parent);  // already in the tree
    const CREATESTRUCT& cs = g_create.cs;
    EXPECT_EQ(cs.pCtlData, &ctl_data);
    EXPECT_EQ(cs.pPresParams, &pres_params);
    EXPECT_EQ(cs.id, 42u);
    EXPECT_EQ(cs.hwndInsertBehind, sibling);
    EXPECT_EQ(cs.hwndOwner, owner);
    EXPECT_EQ(cs.hwndParent, parent);
    EXPECT_EQ(cs.x, 11);
    EXPECT_EQ(cs.y, 22);
    EXPECT_EQ(cs.cx, 33);
    EXPECT_EQ(cs.cy, 44);
    EXPECT_EQ(cs.flStyle, WS_VISIBLE | 0x0100u);
    EXPECT_EQ(g_create.text, "Caption");
    EXPECT_EQ(g_create.cls, "WindowTest.CreateProbe");
}

// Refuses to be created, after taking a resource that WM_DESTROY gives back.
MRESULT refusing_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    g_seen.push_back({hwnd, msg});
    if (msg == WM_CREATE) {
        // The pointer is kept in the window's own words, so the class must be registered with at
        // least sizeof(void*) bytes of them. It has to be stored before TRUE is returned, since
        // the WM_DESTROY that follows finds the string through it.
        WinSetWindowPtr(hwnd, QWL_USER, new std::string("resource"));
        return MRFROMLONG(TRUE);
    }
    if (msg == WM_DESTROY) {
        // This is the only place the string is freed. If a refused window got no WM_DESTROY, the
        // string would leak; if it got two, the string would be deleted twice.
        delete static_cast<std::string*>(WinQueryWindowPtr(hwnd, QWL_USER));
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, TrueFromWmCreateRefusesTheWindowButStillSendsWmDestroy) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Refusing", refusing_proc, 0, sizeof(void*)));
    const HWND parent = create(HWND_DESKTOP);
    // The parent's class records into the same vector, so its creation messages are dropped before
    // the sequence of the refused window is checked.
    g_seen.clear();

    EXPECT_EQ(create(parent, 0, HWND_TOP, NULLHANDLE, "WindowTest.Refusing"), NULLHANDLE);
    // Must be a fatal check, since the next line reads the first element. The creation call
    // returns NULLHANDLE, so the recorded messages are the only source for the refused window's
    // handle.
    ASSERT_EQ(g_seen.size(), 2u);
    const HWND refused = g_seen[0].hwnd;
    EXPECT_EQ(g_seen, (std::vector<Seen>{{refused, WM_CREATE}, {refused, WM_DESTROY}}));
    EXPECT_FALSE(WinIsWindow(hab, refused));
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE);
}

TEST_F(WindowTest, CreateFailsOnBadArguments) {
    const HWND parent = create(HWND_DESKTOP);
    const HWND child = create(parent);
    // This window is valid in itself; it is wrong as an insert-behind argument only because it is
    // not a child of the parent used below.
    const HWND elsewhere = create(create(HWND_DESKTOP));  // a child of another parent
    const HWND gone = create(HWND_DESKTOP);
    ASSERT_TRUE(WinDestroyWindow(gone));

    const struct {
        const char* what;
        HWND parent;
        PCSZ cls;
        HWND owner;
        HWND behind;
    } cases[] = {
        {"made-up parent", 0xDEADBEEF, kRecording, NULLHANDLE, HWND_TOP},
        {"destroyed parent", gone, kRecording, NULLHANDLE, HWND_TOP},
        {"unknown class", parent, "WindowTest.NoSuchClass", NULLHANDLE, HWND_TOP},
        {"no class", parent, nullptr, NULLHANDLE, HWND_TOP},
        {"predefined class 0", parent, WC_PREDEFINED(0), NULLHANDLE, HWND_TOP},
        {"made-up owner", parent, kRecording, 0xDEADBEEF, HWND_TOP},
        {"destroyed owner", parent, kRecording, gone, HWND_TOP},
        {"behind a window of another parent", parent, kRecording, NULLHANDLE, elsewhere},
        {"behind the parent itself", parent, kRecording, NULLHANDLE, parent},
        {"behind a made-up window", parent, kRecording, NULLHANDLE, 0xDEADBEEF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_seen.clear();
        EXPECT_EQ(create(c.parent, 7, c.behind, c.owner, c.cls), NULLHANDLE);
        EXPECT_TRUE(g_seen.empty());  // no window got as far as WM_CREATE
    }
    // The failed attempts must leave no trace in the tree either: the parent still has just the
    // child it had before the loop.
    EXPECT_EQ(top_to_bottom(parent), std::vector<HWND>{child});
}

TEST_F(WindowTest, CreateNeedsAQueueOnTheCallingThread) {
    // Both start as a non-null value, so the NULLHANDLE checks after the join can pass only if the
    // thread really stored the results of its calls.
    HWND no_anchor = 1;
    HWND no_queue = 1;
    std::thread([&] {
        // The first attempt is made before WinInitialize and the second after it but still without
        // a queue. An anchor block alone is thus shown not to be enough.
        no_anchor = WinCreateWindow(HWND_DESKTOP, kRecording, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0,
                                    nullptr, nullptr);
        const HAB other = WinInitialize(0);
        no_queue = WinCreateWindow(HWND_DESKTOP, kRecording, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0,
                                   nullptr, nullptr);
        WinTerminate(other);
    }).join();
    EXPECT_EQ(no_anchor, NULLHANDLE);
    EXPECT_EQ(no_queue, NULLHANDLE);

    // Nor on this thread once its queue is gone.
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_EQ(create(HWND_DESKTOP), NULLHANDLE);
    // The same call that has just failed succeeds once there is a new queue, so the missing queue
    // was the cause. The new handle goes into the fixture's hmq, since the old one is no longer
    // valid.
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    EXPECT_NE(create(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(WindowTest, InsertBehindPlacesTheNewWindowInTheZOrder) {
    const HWND parent = create(HWND_DESKTOP);
    const HWND a = create(parent, 1, HWND_TOP);     // a
    const HWND b = create(parent, 2, HWND_TOP);     // b a
    const HWND c = create(parent, 3, HWND_BOTTOM);  // b a c
    const HWND d = create(parent, 4, b);            // b d a c
    const HWND e = create(parent, 5, c);            // b d a c e

    const std::vector<HWND> expected{b, d, a, c, e};
    EXPECT_EQ(top_to_bottom(parent), expected);
    EXPECT_EQ(bottom_to_top(parent), std::vector<HWND>(expected.rbegin(), expected.rend()));
}

// ---- Destruction ----

struct DestroyRecord {
    HWND hwnd;
    std::vector<HWND> ancestors;  // parent first, up to the desktop
    bool operator==(const DestroyRecord&) const = default;
};
// Filled in the order the WM_DESTROY messages arrive, which is what the tests below compare. They
// clear it just before the destruction they look at.
std::vector<DestroyRecord> g_destroyed;

MRESULT destroy_recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        DestroyRecord record{hwnd, {}};
        // Climbs the parent links while WM_DESTROY is being handled, so the record shows whether
        // the window is still attached at that moment. The desktop has no parent, which ends the
        // loop after the desktop itself has been added.
        for (HWND w = WinQueryWindow(hwnd, QW_PARENT); w != NULLHANDLE; w = WinQueryWindow(w, QW_PARENT)) {
            record.ancestors.push_back(w);
        }
        g_destroyed.push_back(record);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, DestroyGoesWindowFirstThenChildrenThenOwnedWindows) {
    constexpr PCSZ cls = "WindowTest.DestroyRecording";
    ASSERT_TRUE(WinRegisterClass(hab, cls, destroy_recording_proc, 0, 0));
    const auto make = [&](HWND parent, HWND owner = NULLHANDLE) {
        // Inserting at the bottom keeps siblings in creation order from top to bottom, so c1 comes
        // before c2 and c1a before c1b in the expected sequence.
        return create(parent, 0, HWND_BOTTOM, owner, cls);
    };
    const HWND w = make(HWND_DESKTOP);
    const HWND c1 = make(w);
    const HWND c1a = make(c1);
    const HWND c1b = make(c1);
    const HWND c2 = make(w);
    // Owned by w but a child of the desktop. It is therefore destroyed because of its owner and
    // not because of its place in the tree, and its only ancestor is the desktop.
    const HWND owned = make(HWND_DESKTOP, w);
    const HWND unrelated = make(HWND_DESKTOP);
    g_destroyed.clear();

    ASSERT_TRUE(WinDestroyWindow(w));
    // A window comes before its children, and the whole subtree of c1 is finished before c2
    // starts. The full ancestor lists also show that no parent is unlinked before its descendants
    // have handled WM_DESTROY.
    const std::vector<DestroyRecord> expected{
        {w, {HWND_DESKTOP}},          {c1, {w, HWND_DESKTOP}}, {c1a, {c1, w, HWND_DESKTOP}},
        {c1b, {c1, w, HWND_DESKTOP}}, {c2, {w, HWND_DESKTOP}}, {owned, {HWND_DESKTOP}},
    };
    EXPECT_EQ(g_destroyed, expected);
    for (const HWND gone : {w, c1, c1a, c1b, c2, owned}) EXPECT_FALSE(WinIsWindow(hab, gone));
    EXPECT_TRUE(WinIsWindow(hab, unrelated));
}

// The owned windows go in z-order, the desktop's before the object window's, whatever order
// they became owned in; a window given to another owner goes with that one.
TEST_F(WindowTest, DestroyTakesTheWindowsOwnedAtThatTimeInZOrder) {
    constexpr PCSZ cls = "WindowTest.DestroyRecording";
    ASSERT_TRUE(WinRegisterClass(hab, cls, destroy_recording_proc, 0, 0));
    const HWND owner = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, cls);
    const HWND other = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, cls);
    // Created first of the owned windows and yet expected last, so an implementation that went by
    // creation order would fail.
    const HWND object_owned = create(HWND_OBJECT, 0, HWND_TOP, owner, cls);
    const HWND bottom = create(HWND_DESKTOP, 0, HWND_BOTTOM, owner, cls);
    // Starts out with another owner and is handed over only after bottom was created. It is thus
    // the last to become owned by the owner, but the first to go, as it stands above bottom.
    const HWND top = create(HWND_DESKTOP, 0, HWND_TOP, other, cls);
    ASSERT_TRUE(WinSetOwner(top, owner));
    const HWND given_away = create(HWND_DESKTOP, 0, HWND_TOP, owner, cls);
    ASSERT_TRUE(WinSetOwner(given_away, other));
    g_destroyed.clear();

    ASSERT_TRUE(WinDestroyWindow(owner));
    std::vector<HWND> order;
    for (const DestroyRecord& record : g_destroyed) order.push_back(record.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{owner, top, bottom, object_owned}));
    EXPECT_TRUE(WinIsWindow(hab, given_away));

    // The second half shows that given_away really changed hands: it outlived its first owner and
    // now goes with the second.
    g_destroyed.clear();
    ASSERT_TRUE(WinDestroyWindow(other));
    order.clear();
    for (const DestroyRecord& record : g_destroyed) order.push_back(record.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{other, given_away}));
}

TEST_F(WindowTest, NothingReachesADestroyedWindow) {
    const HWND doomed = create(HWND_DESKTOP);
    const HWND control = create(HWND_DESKTOP);
    // Both windows get the same posted message and the same timer. The control shows that posts
    // and timers work here, so the absence of anything for the doomed window means that it was
    // dropped.
    for (const HWND hwnd : {doomed, control}) {
        ASSERT_TRUE(WinPostMsg(hwnd, WM_TEST, MPVOID, MPVOID));
        ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 10), 1u);
    }
    ASSERT_TRUE(WinDestroyWindow(doomed));
    g_seen.clear();

    // recording_proc would have answered 2 to this, so a null reply together with the empty record
    // shows that the procedure was not called.
    EXPECT_EQ(WinSendMsg(doomed, WM_TEST, MPFROMLONG(1), MPVOID), nullptr);
    EXPECT_TRUE(g_seen.empty());

    // Moves the clock past the 10 ms interval without sleeping. Five intervals fit into 50 ms, yet
    // a single WM_TIMER is expected for the control.
    pm::core::Clock::advance(std::chrono::milliseconds(50));
    std::vector<Seen> queued;
    QMSG qmsg{};
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        queued.push_back({qmsg.hwnd, qmsg.msg});
        WinDispatchMsg(hab, &qmsg);
    }
    EXPECT_EQ(queued, (std::vector<Seen>{{control, WM_TEST}, {control, WM_TIMER}}));
    // Dispatching must hand the procedure the same messages in the same order as they were taken
    // from the queue.
    EXPECT_EQ(g_seen, queued);
}

TEST_F(WindowTest, OnlyTheCreatingThreadDestroysAWindowAndTheDesktopStays) {
    const HWND hwnd = create(HWND_DESKTOP);
    // Both start as TRUE, so the checks below fail if the thread did not store a refusal.
    BOOL plain_thread = TRUE;
    BOOL thread_with_queue = TRUE;
    std::thread([&] {
        // Tried first without an anchor block or queue and then with both. The second refusal can
        // thus not be blamed on a missing queue, only on the window belonging to another thread.
        plain_thread = WinDestroyWindow(hwnd);
        const HAB other = WinInitialize(0);
        const HMQ queue = WinCreateMsgQueue(other, 0);
        thread_with_queue = WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(queue);
        WinTerminate(other);
    }).join();
    EXPECT_FALSE(plain_thread);
    EXPECT_FALSE(thread_with_queue);
    EXPECT_TRUE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(count_seen(hwnd, WM_DESTROY), 0u);

    EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
    EXPECT_FALSE(WinDestroyWindow(HWND_OBJECT));
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
    EXPECT_TRUE(WinIsWindow(hab, HWND_OBJECT));
}

// Destroys its parent from its own WM_DESTROY.
MRESULT parent_destroying_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        g_seen.push_back({hwnd, msg});
        // Starts a destruction from inside another one. If the parent is already being destroyed,
        // this call meets a half-destroyed window; if only the child is, it would take the child's
        // parent away in the middle of the work.
        WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));
        return nullptr;
    }
    return recording_proc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, WmDestroyThatDestroysTheParentIsSurvived) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.ParentDestroying", parent_destroying_proc, 0, 0));
    // The two rounds enter the nested call from different sides: with the parent's destruction
    // already under way, and with only the child's.
    for (const bool destroy_parent : {true, false}) {
        SCOPED_TRACE(destroy_parent ? "destroying the parent" : "destroying the child");
        const HWND parent = create(HWND_DESKTOP);
        const HWND child = create(parent, 0, HWND_TOP, NULLHANDLE, "WindowTest.ParentDestroying");
        ASSERT_NE(child, NULLHANDLE);
        g_seen.clear();

        EXPECT_TRUE(WinDestroyWindow(destroy_parent ? parent : child));
        EXPECT_FALSE(WinIsWindow(hab, child));
        EXPECT_EQ(count_seen(child, WM_DESTROY), 1u);
        const bool parent_lives = WinIsWindow(hab, parent) != FALSE;
        // When the child is destroyed directly, the parent may either survive or go. The test
        // accepts both but wants them consistent: a living parent has had no WM_DESTROY, a dead
        // one exactly one.
        EXPECT_EQ(count_seen(parent, WM_DESTROY), parent_lives ? 0u : 1u);
        if (destroy_parent) {
            EXPECT_FALSE(parent_lives);
        }
        if (parent_lives) {
            // A parent that survived must not still list the destroyed child.
            EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE);
        }
    }
}

// Written by the thread that owns the child and read by the main thread, hence atomic.
std::atomic<TID> g_child_destroyed_on{0};
std::atomic<HWND> g_child_parent_at_destroy{NULLHANDLE};

MRESULT cross_thread_child_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        g_child_parent_at_destroy = WinQueryWindow(hwnd, QW_PARENT);
        g_child_destroyed_on = current_tid();
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, AnotherThreadsChildGoesWithTheParentOnItsOwnThread) {
    // Registered before UiThread starts, since that thread creates a window of this class.
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.CrossThreadChild", cross_thread_child_proc, 0, 0));
    const HWND parent = create(HWND_DESKTOP);
    UiThread other("WindowTest.CrossThreadChild", parent);
    ASSERT_NE(other.hwnd, NULLHANDLE);
    ASSERT_EQ(WinQueryWindow(other.hwnd, QW_PARENT), parent);
    // Reset so that a value left from earlier cannot pass for a WM_DESTROY caused by the call
    // below.
    g_child_destroyed_on = 0;

    ASSERT_TRUE(WinDestroyWindow(parent));
    EXPECT_FALSE(WinIsWindow(hab, other.hwnd));
    EXPECT_EQ(g_child_destroyed_on.load(), other.tid);  // done, and on its thread, before the call returned
    EXPECT_NE(other.tid, current_tid());
    // The child was still linked to its parent when it handled WM_DESTROY, just as when both
    // belong to one thread.
    EXPECT_EQ(g_child_parent_at_destroy.load(), parent);
}

// ---- Relations ----

TEST_F(WindowTest, QueriesOfTheTree) {
    const HWND top = create(HWND_DESKTOP);
    // Shares id 5 with window below. Both are inserted at the bottom, so this one stays above, and
    // WinWindowFromID must find it first.
    const HWND sibling = create(top, 5, HWND_BOTTOM);
    const HWND owner_inside = create(sibling);
    // Its owner lies one level deeper than the window itself. The frame owner is found by climbing
    // from owner_inside to its parent, sibling, which shares the parent top with this window.
    const HWND window = create(top, 5, HWND_BOTTOM, owner_inside);
    const HWND owned_by_sibling = create(top, 6, HWND_BOTTOM, sibling);
    const HWND grandchild = create(window, 9);
    const HWND other_top = create(HWND_DESKTOP);

    EXPECT_EQ(WinQueryWindow(top, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(window, QW_PARENT), top);
    EXPECT_EQ(WinQueryWindow(window, QW_OWNER), owner_inside);
    EXPECT_EQ(WinQueryWindow(top, QW_OWNER), NULLHANDLE);
    // The frame owner is the owner, or its ancestor that is a sibling of the window.
    EXPECT_EQ(WinQueryWindow(window, QW_FRAMEOWNER), sibling);
    EXPECT_EQ(WinQueryWindow(owned_by_sibling, QW_FRAMEOWNER), sibling);
    EXPECT_EQ(WinQueryWindow(top, QW_FRAMEOWNER), NULLHANDLE);

    EXPECT_EQ(WinWindowFromID(top, 5), sibling);  // the first of two in z-order
    EXPECT_EQ(WinWindowFromID(top, 6), owned_by_sibling);
    EXPECT_EQ(WinWindowFromID(top, 9), NULLHANDLE);  // a grandchild is not a child
    EXPECT_EQ(WinWindowFromID(top, 77), NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(0xDEADBEEF, 5), NULLHANDLE);

    // WinIsChild accepts a descendant at any depth: the grandchild reaches top by way of window.
    // WinWindowFromID above looks at direct children only.
    EXPECT_TRUE(WinIsChild(grandchild, top));
    EXPECT_TRUE(WinIsChild(window, top));
    EXPECT_TRUE(WinIsChild(top, HWND_DESKTOP));
    EXPECT_FALSE(WinIsChild(top, window));
    EXPECT_FALSE(WinIsChild(grandchild, other_top));
    EXPECT_FALSE(WinIsChild(sibling, window));

    EXPECT_TRUE(WinIsWindow(hab, grandchild));
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
    EXPECT_FALSE(WinIsWindow(hab, 0xDEADBEEF));

    EXPECT_EQ(WinQueryDesktopWindow(hab, NULLHANDLE), HWND_DESKTOP);
    EXPECT_EQ(WinQueryObjectWindow(HWND_DESKTOP), HWND_OBJECT);
    const HWND object_child = create(HWND_OBJECT);
    ASSERT_NE(object_child, NULLHANDLE);
    EXPECT_EQ(WinQueryWindow(object_child, QW_PARENT), HWND_OBJECT);
    // The desktop and the object window are the roots of separate trees, so a child of one is not
    // a descendant of the other.
    EXPECT_FALSE(WinIsChild(object_child, HWND_DESKTOP));
}

// ---- Window words ----

TEST_F(WindowTest, ApplicationWordsAreBoundedByTheClass) {
    const HWND hwnd = create(HWND_DESKTOP);  // 16 bytes of words
    ASSERT_NE(hwnd, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_USER), 0u);  // words start cleared

    enum Size { ushort = 2, ulong = 4, ptr = 8 };
    // A value fits if index plus size is at most 16. For a ULONG, 12 + 4 = 16 fits and 13 + 4 = 17
    // does not; for a USHORT the limit lies between 14 and 15, for a pointer between 8 and 9. The
    // negative index must be refused at each size.
    const struct {
        LONG index;
        Size size;
        bool fits;
    } cases[] = {
        {QWL_USER, ulong, true}, {12, ulong, true},     {13, ulong, false}, {16, ulong, false},
        {14, ushort, true},      {15, ushort, false},   {8, ptr, true},     {9, ptr, false},
        {-100, ulong, false},    {-100, ushort, false}, {-100, ptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.size << " bytes");
        // Refilled for each case, so that a write left by the case before cannot hide or imitate a
        // change made by this one.
        for (LONG i = 0; i < 16; i += 4) ASSERT_TRUE(WinSetWindowULong(hwnd, i, 0xA5A5A5A5u));
        BOOL set = FALSE;
        std::uint64_t read = 0;
        switch (c.size) {
            case ushort:
                set = WinSetWindowUShort(hwnd, c.index, 0x1234);
                read = WinQueryWindowUShort(hwnd, c.index);
                break;
            case ulong:
                set = WinSetWindowULong(hwnd, c.index, 0x12345678u);
                read = WinQueryWindowULong(hwnd, c.index);
                break;
            case ptr:
                set = WinSetWindowPtr(hwnd, c.index,
                                      reinterpret_cast<PVOID>(std::uintptr_t{0x0123456789ABCDEFu}));
                read = reinterpret_cast<std::uintptr_t>(WinQueryWindowPtr(hwnd, c.index));
                break;
        }
        const std::uint64_t written = c.size == ushort  ? 0x1234u
                                      : c.size == ulong ? 0x12345678u
                                                        : 0x0123456789ABCDEFu;
        EXPECT_EQ(set != FALSE, c.fits);
        // A refused read gives 0, and not the fill pattern or part of it.
        EXPECT_EQ(read, c.fits ? written : 0u);
        if (!c.fits) {
            // A refused write must change nothing, including the bytes that would have been in
            // range. A ULONG at index 13 would cover bytes 13 to 15 before running over the end.
            for (LONG i = 0; i < 16; i += 4) EXPECT_EQ(WinQueryWindowULong(hwnd, i), 0xA5A5A5A5u);
        }
    }
}

TEST_F(WindowTest, ReservedWords) {
    // Asks for 24 bytes of words because the restore size checked below occupies bytes 16 to 19,
    // beyond the 16 bytes that kRecording has.
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Styled", recording_proc,
                                 CS_SYNCPAINT | CS_CLIPSIBLINGS | CS_SIZEREDRAW | CS_HITTEST, 24));
    const HWND parent = create(HWND_DESKTOP);
    const HWND hwnd = track(WinCreateWindow(parent, "WindowTest.Styled", "", WS_VISIBLE | 0x0100u, 0, 0, 5, 5,
                                            NULLHANDLE, HWND_TOP, 31, nullptr, nullptr));
    ASSERT_NE(hwnd, NULLHANDLE);

    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 31);
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_ID, 32));
    // Looking the window up by its new id shows that the word is the id the tree search uses, not
    // a separate copy.
    EXPECT_EQ(WinWindowFromID(parent, 32), hwnd);

    // The class's clip and sync-paint bits join the window's; its other bits do not.
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), WS_VISIBLE | 0x0100u | WS_SYNCPAINT | WS_CLIPSIBLINGS);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_HMQ), hmq);
    EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)), recording_proc);

    // The frame's restore size lives in its words, two USHORTs side by side.
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_CXRESTORE, 300));
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_CYRESTORE, 200));
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CXRESTORE), 300);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CYRESTORE), 200);
    // Reads both halves at once to pin down the layout: the width is the low half and the height
    // the high half, so 300 and 200 give 200 * 65536 + 300 = 13107500.
    EXPECT_EQ(WinQueryWindowULong(hwnd, 16), MAKEULONG(300, 200));

    // A whole 64-bit pointer fits in QWL_USER.
    int object = 0;
    ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &object));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &object);
}

// Takes over WM_TEST and leaves the rest to the procedure it replaces, the usual shape of a
// subclass.
MRESULT subclass_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TEST) return MRFROMLONG(LONGFROMMP(mp1) + 100);
    return recording_proc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedure) {
    const HWND hwnd = create(HWND_DESKTOP);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(1), MPVOID)), 2u);
    // The return value is the procedure that was in place. A subclass needs it to pass messages
    // on, and the test uses it to check both the replacement and the way back.
    EXPECT_EQ(WinSubclassWindow(hwnd, subclass_proc), recording_proc);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(1), MPVOID)), 101u);
    EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)), subclass_proc);
    EXPECT_EQ(WinSubclassWindow(hwnd, recording_proc), subclass_proc);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(1), MPVOID)), 2u);
}

// ---- Text ----

std::vector<ULONG> g_params_status;  // fsStatus of each WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS
std::string g_text_set;

MRESULT text_watching_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SETWINDOWPARAMS || msg == WM_QUERYWINDOWPARAMS) {
        const auto* params = static_cast<const WNDPARAMS*>(mp1);
        // Noted before the default procedure gets the structure, so the record holds what the
        // caller asked for.
        g_params_status.push_back(params->fsStatus);
        // Built from the pointer and the count together, so a wrong cchText gives a wrong string
        // even if the text is correctly terminated.
        if (msg == WM_SETWINDOWPARAMS) g_text_set.assign(params->pszText, params->cchText);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Keeps no text, but answers every query with "Custom".
MRESULT own_text_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYWINDOWPARAMS) {
        auto* params = static_cast<WNDPARAMS*>(mp1);
        const std::string text = "Custom";
        if (params->fsStatus & WPM_TEXT) {
            // On entry cchText is the size of the buffer including the NUL, on return the number
            // of characters copied. With a size of 4, the smaller of 6 and 3 is taken and the
            // caller gets "Cus".
            const std::size_t n = std::min<std::size_t>(text.size(), params->cchText - 1);
            text.copy(params->pszText, n);
            // std::string::copy writes no terminator, so it has to be added by hand.
            params->pszText[n] = '\0';
            params->cchText = static_cast<ULONG>(n);
        } else if (params->fsStatus & WPM_CCHTEXT) {
            // A query for the length alone has no buffer to fit into, so the full length of 6 is
            // reported and not a shortened one.
            params->cchText = static_cast<ULONG>(text.size());
        }
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.TextWatching", text_watching_proc, 0, 0));
    const HWND hwnd = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.TextWatching", "Initial");
    ASSERT_NE(hwnd, NULLHANDLE);
    g_params_status.clear();

    EXPECT_EQ(window_text(hwnd, 64), "Initial");  // the default keeps the creation text
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 7);
    // Reading the text takes one message with WPM_TEXT, reading the length one with WPM_CCHTEXT.
    // The length is thus asked for directly, without fetching the text first.
    EXPECT_EQ(g_params_status, (std::vector<ULONG>{WPM_TEXT, WPM_CCHTEXT}));

    g_params_status.clear();
    EXPECT_TRUE(WinSetWindowText(hwnd, "Changed text"));
    EXPECT_EQ(g_params_status, std::vector<ULONG>{WPM_TEXT});
    EXPECT_EQ(g_text_set, "Changed text");
    EXPECT_EQ(window_text(hwnd, 64), "Changed text");
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 12);
    EXPECT_EQ(window_text(hwnd, 5), "Chan");  // the count includes the terminating NUL
    // A count of 1 leaves room for the terminating NUL only.
    EXPECT_EQ(window_text(hwnd, 1), "");

    EXPECT_TRUE(WinSetWindowText(hwnd, ""));
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 0);
    EXPECT_EQ(window_text(hwnd, 64), "");
}

TEST_F(WindowTest, AClassThatAnswersTextQueriesItselfIsBelieved) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.OwnText", own_text_proc, 0, 0));
    // The creation text differs from what the procedure answers, so a query served from stored
    // text would return "Initial" and fail.
    const HWND hwnd = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.OwnText", "Initial");
    ASSERT_NE(hwnd, NULLHANDLE);
    EXPECT_EQ(window_text(hwnd, 64), "Custom");
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 6);
    EXPECT_EQ(window_text(hwnd, 4), "Cus");
}

// ---- Enumeration ----

TEST_F(WindowTest, EnumerationGoesTopToBottomAndSkipsDestroyedWindows) {
    const HWND parent = create(HWND_DESKTOP);
    const HWND a = create(parent, 0, HWND_BOTTOM);
    const HWND b = create(parent, 0, HWND_BOTTOM);
    const HWND c = create(parent, 0, HWND_BOTTOM);
    const HWND d = create(parent, 0, HWND_BOTTOM);

    // The children stand as a, b, c, d from top to bottom, since each was inserted at the bottom.
    const HENUM henum = WinBeginEnumWindows(parent);
    ASSERT_NE(henum, NULLHANDLE);
    EXPECT_EQ(WinGetNextWindow(henum), a);
    // Destroyed after the enumeration began but before its turn came. The handle must not be
    // returned later, so d follows b.
    ASSERT_TRUE(WinDestroyWindow(c));
    EXPECT_EQ(WinGetNextWindow(henum), b);
    ASSERT_TRUE(WinDestroyWindow(b));  // already returned: no effect on the rest
    EXPECT_EQ(WinGetNextWindow(henum), d);
    EXPECT_EQ(WinGetNextWindow(henum), NULLHANDLE);
    EXPECT_TRUE(WinEndEnumWindows(henum));

    // An ended enumeration handle is dead: asking for the next window yields NULLHANDLE and ending
    // it a second time fails.
    EXPECT_EQ(WinGetNextWindow(henum), NULLHANDLE);
    EXPECT_FALSE(WinEndEnumWindows(henum));
    EXPECT_EQ(WinBeginEnumWindows(0xDEADBEEF), NULLHANDLE);
}

// ---- Handles ----

TEST_F(WindowTest, StaleAndMadeUpHandlesFailEverywhere) {
    const HWND live = create(HWND_DESKTOP);
    const HWND destroyed = create(HWND_DESKTOP);
    ASSERT_TRUE(WinDestroyWindow(destroyed));
    // The live window serves as a witness. If one of the bad handles were resolved to it, this 77
    // would be overwritten by the 5 written in the loop, or a message would turn up in g_seen.
    ASSERT_TRUE(WinSetWindowULong(live, QWL_USER, 77));
    g_seen.clear();

    // Adding 0x10000 leaves the low 16 bits of a handle alone and changes the part above them. The
    // last two rows thus name a slot that is in use, but with a generation that does not match,
    // and must fail like any other bad handle.
    const struct {
        const char* what;
        HWND hwnd;
    } cases[] = {
        {"destroyed", destroyed},
        {"zero", NULLHANDLE},
        {"made up", 0xDEADBEEF},
        {"live slot, other generation", live + 0x10000u},
        {"desktop slot, other generation", HWND_DESKTOP + 0x10000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WinSendMsg(c.hwnd, WM_TEST, MPFROMLONG(1), MPVOID), nullptr);
        // A post to no window at all is a window-less post to the caller's own queue.
        if (c.hwnd != NULLHANDLE) {
            EXPECT_FALSE(WinPostMsg(c.hwnd, WM_TEST, MPVOID, MPVOID));
        }
        EXPECT_EQ(WinQueryWindow(c.hwnd, QW_PARENT), NULLHANDLE);
        EXPECT_FALSE(WinSetWindowULong(c.hwnd, QWL_USER, 5));
        EXPECT_EQ(WinQueryWindowULong(c.hwnd, QWL_USER), 0u);
        char buffer[16];
        EXPECT_EQ(WinQueryWindowText(c.hwnd, sizeof buffer, buffer), 0);
        EXPECT_EQ(WinQueryWindowTextLength(c.hwnd), 0);
        EXPECT_FALSE(WinDestroyWindow(c.hwnd));
    }
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(WinQueryWindowULong(live, QWL_USER), 77u);
    EXPECT_TRUE(WinIsWindow(hab, live));
    QMSG qmsg{};
    // Looks for messages of the live window only, so a post through one of the bad handles that
    // reached it after all would be found here.
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, live, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowTest, HandlesOfDestroyedWindowsAreNotReusedSoon) {
    std::set<HWND> handles;
    // Each window is destroyed before the next is created, so a freed slot is available every
    // time. This is the situation in which a handle would come back at once if nothing but the
    // slot number went into it.
    for (int i = 0; i < 1000; ++i) {
        const HWND hwnd = create(HWND_DESKTOP);
        ASSERT_NE(hwnd, NULLHANDLE);
        // Inserting into the set reports false for a handle that is already there, which is how a
        // repeat is noticed.
        EXPECT_TRUE(handles.insert(hwnd).second)
            << "handle " << hwnd << " came back after " << i << " windows";
        ASSERT_TRUE(WinDestroyWindow(hwnd));
    }
}

// ---- Default procedure ----

TEST_F(WindowTest, WmCloseByDefaultPostsWmQuitToTheWindowsQueue) {
    const HWND hwnd = create(HWND_DESKTOP);
    EXPECT_EQ(WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID), nullptr);
    QMSG qmsg{};
    // Takes the quit message out of the queue. If it stayed, the later check that this queue is
    // empty would find it.
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_QUIT));

    // For another thread's window the quit goes to that thread's queue, not the caller's.
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Default", WinDefWindowProc, 0, 0));
    UiThread other("WindowTest.Default", HWND_DESKTOP);
    ASSERT_NE(other.hwnd, NULLHANDLE);
    // Calls the default procedure directly instead of sending the message, so it runs on this
    // thread. The procedure has to choose the queue by the window and not by the thread it happens
    // to run on.
    WinDefWindowProc(other.hwnd, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    // The wait is bounded, and a timeout ends the test here. Without it, get() on the next line
    // would block for as long as the other thread kept running without its quit message.
    ASSERT_EQ(other.ended.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(other.ended.get(), static_cast<ULONG>(WM_QUIT));
}

}  // namespace
