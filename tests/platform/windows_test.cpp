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

namespace {

constexpr ULONG WM_TEST = WM_USER + 1;
constexpr PCSZ kRecording = "WindowTest.Recording";

TID currentTid() {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ptib2->tib2_ultid;
}

struct Seen {
    HWND hwnd;
    ULONG msg;
    bool operator==(const Seen&) const = default;
};

// Messages the main thread's recording windows got, in order.
std::vector<Seen> g_seen;

std::size_t countSeen(HWND hwnd, ULONG msg) {
    std::size_t n = 0;
    for (const Seen& s : g_seen) n += s.hwnd == hwnd && s.msg == msg ? 1 : 0;
    return n;
}

// Notes every message; answers WM_TEST with mp1 + 1.
MRESULT recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    g_seen.push_back({hwnd, msg});
    if (msg == WM_TEST) return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT answerOne(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return msg == WM_TEST ? MRFROMLONG(1) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT answerTwo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return msg == WM_TEST ? MRFROMLONG(2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A second thread with its own anchor block, queue and one window, in a message loop until WM_QUIT.
class UiThread {
  public:
    UiThread(PCSZ windowClass, HWND parent) {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        std::promise<ULONG> loopEnded;
        ended = loopEnded.get_future();
        thread_ = std::thread([this, windowClass, parent, ready = std::move(ready),
                               loopEnded = std::move(loopEnded)]() mutable {
            hab = WinInitialize(0);
            hmq = WinCreateMsgQueue(hab, 0);
            hwnd = WinCreateWindow(parent, windowClass, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0, nullptr,
                                   nullptr);
            tid = currentTid();
            ready.set_value();
            QMSG qmsg{};
            while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
            loopEnded.set_value(qmsg.msg);
            WinDestroyWindow(hwnd);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
        started.wait();
    }
    ~UiThread() {
        WinPostQueueMsg(hmq, WM_QUIT, MPVOID, MPVOID);  // fails harmlessly when the loop has ended
        thread_.join();
    }
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
    TID tid = 0;
    std::future<ULONG> ended;  // the message that ended the loop

  private:
    std::thread thread_;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen.clear();
        hab = WinInitialize(0);
        ASSERT_NE(hab, NULLHANDLE);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, NULLHANDLE);
        ASSERT_TRUE(WinRegisterClass(hab, kRecording, recordingProc, 0, 16));
    }
    void TearDown() override {
        for (const HWND hwnd : made_) {
            if (WinIsWindow(hab, hwnd)) WinDestroyWindow(hwnd);
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HWND create(HWND parent, ULONG id = 0, HWND behind = HWND_TOP, HWND owner = NULLHANDLE, PCSZ cls = kRecording,
                PCSZ text = "") {
        return track(WinCreateWindow(parent, cls, text, 0, 0, 0, 10, 10, owner, behind, id, nullptr, nullptr));
    }
    HWND track(HWND hwnd) {
        if (hwnd != NULLHANDLE) made_.push_back(hwnd);
        return hwnd;
    }

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;

  private:
    std::vector<HWND> made_;
};

std::vector<HWND> topToBottom(HWND parent) {
    std::vector<HWND> order;
    for (HWND w = WinQueryWindow(parent, QW_TOP); w != NULLHANDLE; w = WinQueryWindow(w, QW_NEXT)) order.push_back(w);
    return order;
}

std::vector<HWND> bottomToTop(HWND parent) {
    std::vector<HWND> order;
    for (HWND w = WinQueryWindow(parent, QW_BOTTOM); w != NULLHANDLE; w = WinQueryWindow(w, QW_PREV)) {
        order.push_back(w);
    }
    return order;
}

std::string className(HWND hwnd, LONG cch) {
    std::vector<char> buffer(static_cast<std::size_t>(cch) + 1, '\x7F');
    const LONG n = WinQueryClassName(hwnd, cch, buffer.data());
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer.data()));
    return buffer.data();
}

std::string windowText(HWND hwnd, LONG cch) {
    std::vector<char> buffer(static_cast<std::size_t>(cch) + 1, '\x7F');
    const LONG n = WinQueryWindowText(hwnd, cch, buffer.data());
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer.data()));
    return buffer.data();
}

// ---- Classes ----

TEST_F(WindowTest, ReRegisteringAClassAffectsNewWindowsOnly) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Replaced", answerOne, 0, 4));
    const HWND before = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.Replaced");
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Replaced", answerTwo, CS_SIZEREDRAW, 12));
    const HWND after = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.Replaced");
    ASSERT_NE(before, NULLHANDLE);
    ASSERT_NE(after, NULLHANDLE);

    EXPECT_EQ(LONGFROMMR(WinSendMsg(before, WM_TEST, MPVOID, MPVOID)), 1u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(after, WM_TEST, MPVOID, MPVOID)), 2u);
    EXPECT_FALSE(WinSetWindowULong(before, 8, 5));
    EXPECT_TRUE(WinSetWindowULong(after, 8, 5));

    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(hab, "WindowTest.Replaced", &info));
    EXPECT_EQ(info.pfnWindowProc, answerTwo);
    EXPECT_EQ(info.flClassStyle, CS_SIZEREDRAW);
    EXPECT_EQ(info.cbWindowData, 12u);
}

TEST_F(WindowTest, RegisterClassRejectsBadArguments) {
    const struct {
        const char* what;
        PCSZ name;
        PFNWP proc;
        ULONG cbWindowData;
    } cases[] = {
        {"no name", nullptr, answerOne, 0},
        {"empty name", "", answerOne, 0},
        {"no procedure", "WindowTest.NoProc", nullptr, 0},
        {"predefined class 0", WC_PREDEFINED(0), answerOne, 0},
        {"4 GB of window words", "WindowTest.Huge", answerOne, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WinRegisterClass(hab, c.name, c.proc, 0, c.cbWindowData));
        CLASSINFO info{};
        if (c.name != nullptr) {
            EXPECT_FALSE(WinQueryClassInfo(hab, c.name, &info));
        }
    }
}

TEST_F(WindowTest, ClassNameOfPredefinedAndNamedClasses) {
    // WC_BUTTON may be registered already; put it back afterwards.
    CLASSINFO saved{};
    const bool hadButton = WinQueryClassInfo(hab, WC_BUTTON, &saved);

    ASSERT_TRUE(WinRegisterClass(hab, WC_BUTTON, answerOne, 0, 0));
    const HWND button = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, WC_BUTTON);
    ASSERT_NE(button, NULLHANDLE);
    EXPECT_EQ(className(button, 16), "#3");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(button, WM_TEST, MPVOID, MPVOID)), 1u);

    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Named", answerOne, 0, 0));
    const HWND named = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.Named");
    EXPECT_EQ(className(named, 64), "WindowTest.Named");
    EXPECT_EQ(className(named, 5), "Wind");  // the count includes the terminating NUL
    char buffer[16];
    EXPECT_EQ(WinQueryClassName(0xDEADBEEF, sizeof buffer, buffer), 0);

    WinDestroyWindow(button);
    if (hadButton) {
        WinRegisterClass(hab, WC_BUTTON, saved.pfnWindowProc, saved.flClassStyle, saved.cbWindowData);
    }
}

// ---- Creation ----

struct CreateRecord {
    int calls = 0;
    HWND hwnd = NULLHANDLE;
    MPARAM mp1 = nullptr;
    CREATESTRUCT cs{};
    std::string text, cls;
    HWND parentDuring = NULLHANDLE;
};
CreateRecord g_create;

MRESULT createProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        ++g_create.calls;
        g_create.hwnd = hwnd;
        g_create.mp1 = mp1;
        g_create.cs = *static_cast<const CREATESTRUCT*>(mp2);
        g_create.text = g_create.cs.pszText != nullptr ? g_create.cs.pszText : "(null)";
        g_create.cls = g_create.cs.pszClass != nullptr ? g_create.cs.pszClass : "(null)";
        g_create.parentDuring = WinQueryWindow(hwnd, QW_PARENT);
        return MRFROMLONG(FALSE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, CreateSendsWmCreateWithTheArguments) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.CreateProbe", createProbeProc, 0, 0));
    const HWND parent = create(HWND_DESKTOP);
    const HWND owner = create(HWND_DESKTOP);
    const HWND sibling = create(parent);
    int ctlData = 0;
    int presParams = 0;
    g_create = {};

    const HWND hwnd = track(WinCreateWindow(parent, "WindowTest.CreateProbe", "Caption", WS_VISIBLE | 0x0100u, 11,
                                            22, 33, 44, owner, sibling, 42, &ctlData, &presParams));
    ASSERT_NE(hwnd, NULLHANDLE);
    ASSERT_EQ(g_create.calls, 1);
    EXPECT_EQ(g_create.hwnd, hwnd);
    EXPECT_EQ(g_create.mp1, &ctlData);
    EXPECT_EQ(g_create.parentDuring, parent);  // already in the tree
    const CREATESTRUCT& cs = g_create.cs;
    EXPECT_EQ(cs.pCtlData, &ctlData);
    EXPECT_EQ(cs.pPresParams, &presParams);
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
MRESULT refusingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    g_seen.push_back({hwnd, msg});
    if (msg == WM_CREATE) {
        WinSetWindowPtr(hwnd, QWL_USER, new std::string("resource"));
        return MRFROMLONG(TRUE);
    }
    if (msg == WM_DESTROY) {
        delete static_cast<std::string*>(WinQueryWindowPtr(hwnd, QWL_USER));
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, TrueFromWmCreateRefusesTheWindowButStillSendsWmDestroy) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Refusing", refusingProc, 0, sizeof(void*)));
    const HWND parent = create(HWND_DESKTOP);
    g_seen.clear();

    EXPECT_EQ(create(parent, 0, HWND_TOP, NULLHANDLE, "WindowTest.Refusing"), NULLHANDLE);
    ASSERT_EQ(g_seen.size(), 2u);
    const HWND refused = g_seen[0].hwnd;
    EXPECT_EQ(g_seen, (std::vector<Seen>{{refused, WM_CREATE}, {refused, WM_DESTROY}}));
    EXPECT_FALSE(WinIsWindow(hab, refused));
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE);
}

TEST_F(WindowTest, CreateFailsOnBadArguments) {
    const HWND parent = create(HWND_DESKTOP);
    const HWND child = create(parent);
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
    EXPECT_EQ(topToBottom(parent), std::vector<HWND>{child});
}

TEST_F(WindowTest, CreateNeedsAQueueOnTheCallingThread) {
    HWND noAnchor = 1;
    HWND noQueue = 1;
    std::thread([&] {
        noAnchor = WinCreateWindow(HWND_DESKTOP, kRecording, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0, nullptr,
                                   nullptr);
        const HAB other = WinInitialize(0);
        noQueue = WinCreateWindow(HWND_DESKTOP, kRecording, "", 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0, nullptr,
                                  nullptr);
        WinTerminate(other);
    }).join();
    EXPECT_EQ(noAnchor, NULLHANDLE);
    EXPECT_EQ(noQueue, NULLHANDLE);

    // Nor on this thread once its queue is gone.
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_EQ(create(HWND_DESKTOP), NULLHANDLE);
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
    EXPECT_EQ(topToBottom(parent), expected);
    EXPECT_EQ(bottomToTop(parent), std::vector<HWND>(expected.rbegin(), expected.rend()));
}

// ---- Destruction ----

struct DestroyRecord {
    HWND hwnd;
    std::vector<HWND> ancestors;  // parent first, up to the desktop
    bool operator==(const DestroyRecord&) const = default;
};
std::vector<DestroyRecord> g_destroyed;

MRESULT destroyRecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        DestroyRecord record{hwnd, {}};
        for (HWND w = WinQueryWindow(hwnd, QW_PARENT); w != NULLHANDLE; w = WinQueryWindow(w, QW_PARENT)) {
            record.ancestors.push_back(w);
        }
        g_destroyed.push_back(record);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, DestroyGoesWindowFirstThenChildrenThenOwnedWindows) {
    constexpr PCSZ cls = "WindowTest.DestroyRecording";
    ASSERT_TRUE(WinRegisterClass(hab, cls, destroyRecordingProc, 0, 0));
    const auto make = [&](HWND parent, HWND owner = NULLHANDLE) {
        return create(parent, 0, HWND_BOTTOM, owner, cls);
    };
    const HWND w = make(HWND_DESKTOP);
    const HWND c1 = make(w);
    const HWND c1a = make(c1);
    const HWND c1b = make(c1);
    const HWND c2 = make(w);
    const HWND owned = make(HWND_DESKTOP, w);
    const HWND unrelated = make(HWND_DESKTOP);
    g_destroyed.clear();

    ASSERT_TRUE(WinDestroyWindow(w));
    const std::vector<DestroyRecord> expected{
        {w, {HWND_DESKTOP}},          {c1, {w, HWND_DESKTOP}}, {c1a, {c1, w, HWND_DESKTOP}},
        {c1b, {c1, w, HWND_DESKTOP}}, {c2, {w, HWND_DESKTOP}}, {owned, {HWND_DESKTOP}},
    };
    EXPECT_EQ(g_destroyed, expected);
    for (const HWND gone : {w, c1, c1a, c1b, c2, owned}) EXPECT_FALSE(WinIsWindow(hab, gone));
    EXPECT_TRUE(WinIsWindow(hab, unrelated));
}

TEST_F(WindowTest, NothingReachesADestroyedWindow) {
    const HWND doomed = create(HWND_DESKTOP);
    const HWND control = create(HWND_DESKTOP);
    for (const HWND hwnd : {doomed, control}) {
        ASSERT_TRUE(WinPostMsg(hwnd, WM_TEST, MPVOID, MPVOID));
        ASSERT_EQ(WinStartTimer(hab, hwnd, 1, 10), 1u);
    }
    ASSERT_TRUE(WinDestroyWindow(doomed));
    g_seen.clear();

    EXPECT_EQ(WinSendMsg(doomed, WM_TEST, MPFROMLONG(1), MPVOID), nullptr);
    EXPECT_TRUE(g_seen.empty());

    pm::core::Clock::advance(std::chrono::milliseconds(50));
    std::vector<Seen> queued;
    QMSG qmsg{};
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        queued.push_back({qmsg.hwnd, qmsg.msg});
        WinDispatchMsg(hab, &qmsg);
    }
    EXPECT_EQ(queued, (std::vector<Seen>{{control, WM_TEST}, {control, WM_TIMER}}));
    EXPECT_EQ(g_seen, queued);
}

TEST_F(WindowTest, OnlyTheCreatingThreadDestroysAWindowAndTheDesktopStays) {
    const HWND hwnd = create(HWND_DESKTOP);
    BOOL plainThread = TRUE;
    BOOL threadWithQueue = TRUE;
    std::thread([&] {
        plainThread = WinDestroyWindow(hwnd);
        const HAB other = WinInitialize(0);
        const HMQ queue = WinCreateMsgQueue(other, 0);
        threadWithQueue = WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(queue);
        WinTerminate(other);
    }).join();
    EXPECT_FALSE(plainThread);
    EXPECT_FALSE(threadWithQueue);
    EXPECT_TRUE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(countSeen(hwnd, WM_DESTROY), 0u);

    EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
    EXPECT_FALSE(WinDestroyWindow(HWND_OBJECT));
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
    EXPECT_TRUE(WinIsWindow(hab, HWND_OBJECT));
}

// Destroys its parent from its own WM_DESTROY.
MRESULT parentDestroyingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        g_seen.push_back({hwnd, msg});
        WinDestroyWindow(WinQueryWindow(hwnd, QW_PARENT));
        return nullptr;
    }
    return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, WmDestroyThatDestroysTheParentIsSurvived) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.ParentDestroying", parentDestroyingProc, 0, 0));
    for (const bool destroyParent : {true, false}) {
        SCOPED_TRACE(destroyParent ? "destroying the parent" : "destroying the child");
        const HWND parent = create(HWND_DESKTOP);
        const HWND child = create(parent, 0, HWND_TOP, NULLHANDLE, "WindowTest.ParentDestroying");
        ASSERT_NE(child, NULLHANDLE);
        g_seen.clear();

        EXPECT_TRUE(WinDestroyWindow(destroyParent ? parent : child));
        EXPECT_FALSE(WinIsWindow(hab, child));
        EXPECT_EQ(countSeen(child, WM_DESTROY), 1u);
        const bool parentLives = WinIsWindow(hab, parent) != FALSE;
        EXPECT_EQ(countSeen(parent, WM_DESTROY), parentLives ? 0u : 1u);
        if (destroyParent) {
            EXPECT_FALSE(parentLives);
        }
        if (parentLives) {
            EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE);
        }
    }
}

std::atomic<TID> g_childDestroyedOn{0};
std::atomic<HWND> g_childParentAtDestroy{NULLHANDLE};

MRESULT crossThreadChildProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_DESTROY) {
        g_childParentAtDestroy = WinQueryWindow(hwnd, QW_PARENT);
        g_childDestroyedOn = currentTid();
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, AnotherThreadsChildGoesWithTheParentOnItsOwnThread) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.CrossThreadChild", crossThreadChildProc, 0, 0));
    const HWND parent = create(HWND_DESKTOP);
    UiThread other("WindowTest.CrossThreadChild", parent);
    ASSERT_NE(other.hwnd, NULLHANDLE);
    ASSERT_EQ(WinQueryWindow(other.hwnd, QW_PARENT), parent);
    g_childDestroyedOn = 0;

    ASSERT_TRUE(WinDestroyWindow(parent));
    EXPECT_FALSE(WinIsWindow(hab, other.hwnd));
    EXPECT_EQ(g_childDestroyedOn.load(), other.tid);  // done, and on its thread, before the call returned
    EXPECT_NE(other.tid, currentTid());
    EXPECT_EQ(g_childParentAtDestroy.load(), parent);
}

// ---- Relations ----

TEST_F(WindowTest, QueriesOfTheTree) {
    const HWND top = create(HWND_DESKTOP);
    const HWND sibling = create(top, 5, HWND_BOTTOM);
    const HWND ownerInside = create(sibling);
    const HWND window = create(top, 5, HWND_BOTTOM, ownerInside);
    const HWND ownedBySibling = create(top, 6, HWND_BOTTOM, sibling);
    const HWND grandchild = create(window, 9);
    const HWND otherTop = create(HWND_DESKTOP);

    EXPECT_EQ(WinQueryWindow(top, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(window, QW_PARENT), top);
    EXPECT_EQ(WinQueryWindow(window, QW_OWNER), ownerInside);
    EXPECT_EQ(WinQueryWindow(top, QW_OWNER), NULLHANDLE);
    // The frame owner is the owner, or its ancestor that is a sibling of the window.
    EXPECT_EQ(WinQueryWindow(window, QW_FRAMEOWNER), sibling);
    EXPECT_EQ(WinQueryWindow(ownedBySibling, QW_FRAMEOWNER), sibling);
    EXPECT_EQ(WinQueryWindow(top, QW_FRAMEOWNER), NULLHANDLE);

    EXPECT_EQ(WinWindowFromID(top, 5), sibling);  // the first of two in z-order
    EXPECT_EQ(WinWindowFromID(top, 6), ownedBySibling);
    EXPECT_EQ(WinWindowFromID(top, 9), NULLHANDLE);  // a grandchild is not a child
    EXPECT_EQ(WinWindowFromID(top, 77), NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(0xDEADBEEF, 5), NULLHANDLE);

    EXPECT_TRUE(WinIsChild(grandchild, top));
    EXPECT_TRUE(WinIsChild(window, top));
    EXPECT_TRUE(WinIsChild(top, HWND_DESKTOP));
    EXPECT_FALSE(WinIsChild(top, window));
    EXPECT_FALSE(WinIsChild(grandchild, otherTop));
    EXPECT_FALSE(WinIsChild(sibling, window));

    EXPECT_TRUE(WinIsWindow(hab, grandchild));
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
    EXPECT_FALSE(WinIsWindow(hab, 0xDEADBEEF));

    EXPECT_EQ(WinQueryDesktopWindow(hab, NULLHANDLE), HWND_DESKTOP);
    EXPECT_EQ(WinQueryObjectWindow(HWND_DESKTOP), HWND_OBJECT);
    const HWND objectChild = create(HWND_OBJECT);
    ASSERT_NE(objectChild, NULLHANDLE);
    EXPECT_EQ(WinQueryWindow(objectChild, QW_PARENT), HWND_OBJECT);
    EXPECT_FALSE(WinIsChild(objectChild, HWND_DESKTOP));
}

// ---- Window words ----

TEST_F(WindowTest, ApplicationWordsAreBoundedByTheClass) {
    const HWND hwnd = create(HWND_DESKTOP);  // 16 bytes of words
    ASSERT_NE(hwnd, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_USER), 0u);  // words start cleared

    enum Size { ushort = 2, ulong = 4, ptr = 8 };
    const struct {
        LONG index;
        Size size;
        bool fits;
    } cases[] = {
        {QWL_USER, ulong, true}, {12, ulong, true},   {13, ulong, false}, {16, ulong, false},
        {14, ushort, true},      {15, ushort, false}, {8, ptr, true},     {9, ptr, false},
        {-100, ulong, false},    {-100, ushort, false}, {-100, ptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.size << " bytes");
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
                set = WinSetWindowPtr(hwnd, c.index, reinterpret_cast<PVOID>(std::uintptr_t{0x0123456789ABCDEFu}));
                read = reinterpret_cast<std::uintptr_t>(WinQueryWindowPtr(hwnd, c.index));
                break;
        }
        const std::uint64_t written = c.size == ushort ? 0x1234u : c.size == ulong ? 0x12345678u : 0x0123456789ABCDEFu;
        EXPECT_EQ(set != FALSE, c.fits);
        EXPECT_EQ(read, c.fits ? written : 0u);
        if (!c.fits) {
            for (LONG i = 0; i < 16; i += 4) EXPECT_EQ(WinQueryWindowULong(hwnd, i), 0xA5A5A5A5u);
        }
    }
}

TEST_F(WindowTest, ReservedWords) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Styled", recordingProc, CS_SYNCPAINT | CS_CLIPSIBLINGS |
                                                                                CS_SIZEREDRAW | CS_HITTEST, 24));
    const HWND parent = create(HWND_DESKTOP);
    const HWND hwnd = track(WinCreateWindow(parent, "WindowTest.Styled", "", WS_VISIBLE | 0x0100u, 0, 0, 5, 5,
                                            NULLHANDLE, HWND_TOP, 31, nullptr, nullptr));
    ASSERT_NE(hwnd, NULLHANDLE);

    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 31);
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_ID, 32));
    EXPECT_EQ(WinWindowFromID(parent, 32), hwnd);

    // The class's clip and sync-paint bits join the window's; its other bits do not.
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), WS_VISIBLE | 0x0100u | WS_SYNCPAINT | WS_CLIPSIBLINGS);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_HMQ), hmq);
    EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)), recordingProc);

    // The frame's restore size lives in its words, two USHORTs side by side.
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_CXRESTORE, 300));
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_CYRESTORE, 200));
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CXRESTORE), 300);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_CYRESTORE), 200);
    EXPECT_EQ(WinQueryWindowULong(hwnd, 16), MAKEULONG(300, 200));

    // A whole 64-bit pointer fits in QWL_USER.
    int object = 0;
    ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &object));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &object);
}

MRESULT subclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TEST) return MRFROMLONG(LONGFROMMP(mp1) + 100);
    return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedure) {
    const HWND hwnd = create(HWND_DESKTOP);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(1), MPVOID)), 2u);
    EXPECT_EQ(WinSubclassWindow(hwnd, subclassProc), recordingProc);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(1), MPVOID)), 101u);
    EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP)), subclassProc);
    EXPECT_EQ(WinSubclassWindow(hwnd, recordingProc), subclassProc);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_TEST, MPFROMLONG(1), MPVOID)), 2u);
}

// ---- Text ----

std::vector<ULONG> g_paramsStatus;  // fsStatus of each WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS
std::string g_textSet;

MRESULT textWatchingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SETWINDOWPARAMS || msg == WM_QUERYWINDOWPARAMS) {
        const auto* params = static_cast<const WNDPARAMS*>(mp1);
        g_paramsStatus.push_back(params->fsStatus);
        if (msg == WM_SETWINDOWPARAMS) g_textSet.assign(params->pszText, params->cchText);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Keeps no text, but answers every query with "Custom".
MRESULT ownTextProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYWINDOWPARAMS) {
        auto* params = static_cast<WNDPARAMS*>(mp1);
        const std::string text = "Custom";
        if (params->fsStatus & WPM_TEXT) {
            const std::size_t n = std::min<std::size_t>(text.size(), params->cchText - 1);
            text.copy(params->pszText, n);
            params->pszText[n] = '\0';
            params->cchText = static_cast<ULONG>(n);
        } else if (params->fsStatus & WPM_CCHTEXT) {
            params->cchText = static_cast<ULONG>(text.size());
        }
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.TextWatching", textWatchingProc, 0, 0));
    const HWND hwnd = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.TextWatching", "Initial");
    ASSERT_NE(hwnd, NULLHANDLE);
    g_paramsStatus.clear();

    EXPECT_EQ(windowText(hwnd, 64), "Initial");  // the default keeps the creation text
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 7);
    EXPECT_EQ(g_paramsStatus, (std::vector<ULONG>{WPM_TEXT, WPM_CCHTEXT}));

    g_paramsStatus.clear();
    EXPECT_TRUE(WinSetWindowText(hwnd, "Changed text"));
    EXPECT_EQ(g_paramsStatus, std::vector<ULONG>{WPM_TEXT});
    EXPECT_EQ(g_textSet, "Changed text");
    EXPECT_EQ(windowText(hwnd, 64), "Changed text");
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 12);
    EXPECT_EQ(windowText(hwnd, 5), "Chan");  // the count includes the terminating NUL
    EXPECT_EQ(windowText(hwnd, 1), "");

    EXPECT_TRUE(WinSetWindowText(hwnd, ""));
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 0);
    EXPECT_EQ(windowText(hwnd, 64), "");
}

TEST_F(WindowTest, AClassThatAnswersTextQueriesItselfIsBelieved) {
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.OwnText", ownTextProc, 0, 0));
    const HWND hwnd = create(HWND_DESKTOP, 0, HWND_TOP, NULLHANDLE, "WindowTest.OwnText", "Initial");
    ASSERT_NE(hwnd, NULLHANDLE);
    EXPECT_EQ(windowText(hwnd, 64), "Custom");
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 6);
    EXPECT_EQ(windowText(hwnd, 4), "Cus");
}

// ---- Enumeration ----

TEST_F(WindowTest, EnumerationGoesTopToBottomAndSkipsDestroyedWindows) {
    const HWND parent = create(HWND_DESKTOP);
    const HWND a = create(parent, 0, HWND_BOTTOM);
    const HWND b = create(parent, 0, HWND_BOTTOM);
    const HWND c = create(parent, 0, HWND_BOTTOM);
    const HWND d = create(parent, 0, HWND_BOTTOM);

    const HENUM henum = WinBeginEnumWindows(parent);
    ASSERT_NE(henum, NULLHANDLE);
    EXPECT_EQ(WinGetNextWindow(henum), a);
    ASSERT_TRUE(WinDestroyWindow(c));
    EXPECT_EQ(WinGetNextWindow(henum), b);
    ASSERT_TRUE(WinDestroyWindow(b));  // already returned: no effect on the rest
    EXPECT_EQ(WinGetNextWindow(henum), d);
    EXPECT_EQ(WinGetNextWindow(henum), NULLHANDLE);
    EXPECT_TRUE(WinEndEnumWindows(henum));

    EXPECT_EQ(WinGetNextWindow(henum), NULLHANDLE);
    EXPECT_FALSE(WinEndEnumWindows(henum));
    EXPECT_EQ(WinBeginEnumWindows(0xDEADBEEF), NULLHANDLE);
}

// ---- Handles ----

TEST_F(WindowTest, StaleAndMadeUpHandlesFailEverywhere) {
    const HWND live = create(HWND_DESKTOP);
    const HWND destroyed = create(HWND_DESKTOP);
    ASSERT_TRUE(WinDestroyWindow(destroyed));
    ASSERT_TRUE(WinSetWindowULong(live, QWL_USER, 77));
    g_seen.clear();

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
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, live, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowTest, HandlesOfDestroyedWindowsAreNotReusedSoon) {
    std::set<HWND> handles;
    for (int i = 0; i < 1000; ++i) {
        const HWND hwnd = create(HWND_DESKTOP);
        ASSERT_NE(hwnd, NULLHANDLE);
        EXPECT_TRUE(handles.insert(hwnd).second) << "handle " << hwnd << " came back after " << i << " windows";
        ASSERT_TRUE(WinDestroyWindow(hwnd));
    }
}

// ---- Default procedure ----

TEST_F(WindowTest, WmCloseByDefaultPostsWmQuitToTheWindowsQueue) {
    const HWND hwnd = create(HWND_DESKTOP);
    EXPECT_EQ(WinSendMsg(hwnd, WM_CLOSE, MPVOID, MPVOID), nullptr);
    QMSG qmsg{};
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_QUIT));

    // For another thread's window the quit goes to that thread's queue, not the caller's.
    ASSERT_TRUE(WinRegisterClass(hab, "WindowTest.Default", WinDefWindowProc, 0, 0));
    UiThread other("WindowTest.Default", HWND_DESKTOP);
    ASSERT_NE(other.hwnd, NULLHANDLE);
    WinDefWindowProc(other.hwnd, WM_CLOSE, MPVOID, MPVOID);
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(other.ended.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(other.ended.get(), static_cast<ULONG>(WM_QUIT));
}

}  // namespace
