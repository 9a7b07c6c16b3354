// Window construction from templates made in memory and put in as module 0's resources: the
// tree and its order of events, the focus after WM_INITDLG, the frame's flags and resources,
// controls' places, static images, presentation parameters with their font sizes, and templates
// that cannot be loaded because their data does not lie inside the resource.
#include "window/zeq_load.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "modal/zeq_modal.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "support/zeq_template_builder.h"
#include "window/zeq_presparams.h"
#include "window/zeq_runtime.h"
#include "window_rect.h"

namespace {

using runtime_test::BuildTemplate;
using runtime_test::ByteVector;
using runtime_test::FieldAt;
using runtime_test::LongValue;
using runtime_test::PresParam;
using runtime_test::PresParamBlock;
using runtime_test::StringValue;
using runtime_test::TemplateItem;
using test_support::Resource;

constexpr PCSZ kClientClass = "Zeq.LoadTest.Client";
constexpr USHORT kFrameId = 100;      // has a menu, an accelerator table and an icon
constexpr USHORT kBareFrameId = 101;  // has none of them
// Both the menu template and the accelerator table use this id, so the F3 key and the "~File" item
// stand for the same command.
constexpr USHORT kMenuItemId = 110;
constexpr SHORT kTemplateId = 1;

// What the test client saw of one message, and the state of the tree at that moment.
struct Event {
    // The window that got the message. Both clients of a nested template share one class and one
    // event list, so tests tell them apart by this handle.
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    HWND hwndFirstChild;  // the client's topmost child
    BOOL fTopRegistered;  // the top window of the tree is in the registry
    // Visibility of the client's own parent frame, which for a nested client is the nested frame
    // and not the top window.
    BOOL fFrameVisible;
    SWP swpFrame;
    // Read before the client moves the focus itself, so it shows where the focus was when the
    // message arrived.
    HWND hwndFocus;
};

// Global because the window procedure has no way to reach the fixture. SetUp empties it, and a
// test that loads several templates clears it between loads if it counts events.
std::vector<Event> aEvents;
MRESULT mrInitDlg = MRFROMLONG(FALSE);  // what the client answers to WM_INITDLG
USHORT idFocusInInitDlg = 0;            // the client's child it focuses in WM_INITDLG, 0 for none

// Records a snapshot for each creation, dialog initialisation and show message, then answers. The
// snapshot is taken while the load is still running, which is how the tests see states that are
// gone once ZeqLoadWindow returns.
MRESULT fnwpRecordingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE || msg == WM_INITDLG || msg == WM_SHOW) {
        const HWND hwndFrame = WinQueryWindow(hwnd, QW_PARENT);
        HWND hwndTop = hwndFrame;
        // Climbs until the parent is the desktop or the object window. For a nested client this
        // passes its own frame and ends at the outermost frame, the one whose registration is of
        // interest.
        while (hwndTop != NULLHANDLE && WinQueryWindow(hwndTop, QW_PARENT) != HWND_DESKTOP &&
               WinQueryWindow(hwndTop, QW_PARENT) != HWND_OBJECT)
            hwndTop = WinQueryWindow(hwndTop, QW_PARENT);
        // The snapshot is complete before the focus call below runs, so a focus set by this very
        // message does not show up in its own event.
        Event event{hwnd,
                    msg,
                    mp1,
                    mp2,
                    WinQueryWindow(hwnd, QW_TOP),
                    ZeqIsAppFrame(hwndTop),
                    WinIsWindowVisible(hwndFrame),
                    {},
                    WinQueryFocus(HWND_DESKTOP)};
        WinQueryWindowPos(hwndFrame, &event.swpFrame);
        aEvents.push_back(event);
    }
    if (msg == WM_INITDLG) {
        if (idFocusInInitDlg != 0) WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, idFocusInInitDlg));
        // The answer goes straight back without default processing. Every other message, WM_CREATE
        // among them, gets the default answer, which lets creation go on.
        return mrInitDlg;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Builds a menu with one text item. The leading 20 is the size of the whole buffer: four header
// words (8), three item words (6), "~File" (5) and its NUL (1). A longer label needs a larger
// number here.
ByteVector MenuTemplate() {
    ByteVector ab;
    test_support::put16(ab, 20);
    test_support::put16(ab, 0);
    test_support::put16(ab, 850);
    test_support::put16(ab, 1);
    test_support::put16(ab, MIS_TEXT);
    test_support::put16(ab, 0);
    test_support::put16(ab, kMenuItemId);
    for (const char ch : std::string("~File")) ab.push_back(static_cast<unsigned char>(ch));
    // Iterating over the string leaves out its terminator, so it is added by hand.
    ab.push_back(0);
    return ab;
}

// A table with one entry, which maps the virtual key F3 to kMenuItemId.
ByteVector AccelTable() {
    ByteVector ab;
    test_support::put16(ab, 1);
    test_support::put16(ab, 850);
    test_support::put16(ab, AF_VIRTUALKEY);
    test_support::put16(ab, VK_F3);
    test_support::put16(ab, kMenuItemId);
    return ab;
}

// Makes a two-colour bitmap with every pixel set to palette entry 1. The tests look only at its
// size, so the contents need not differ.
ByteVector Bitmap(unsigned cx, unsigned cy) {
    test_support::Image image;
    image.cx = cx;
    image.cy = cy;
    image.palette = {0x000000, 0xFFFFFF};
    image.values.assign(cx * cy, 1);
    return test_support::bitmap_file(image);
}

// Every resource but the templates: the placeholders 2, bitmaps 57 (5 x 3) and 313 (7 x 2),
// pointer 58, and the menu, accelerators and icon of frame kFrameId.
std::vector<Resource> CommonResources() {
    // The bitmaps differ in size so that a test can tell from the size alone which one was loaded.
    // Ids 57 (0x0039) and 313 (0x0139) share their low byte: a loader that dropped the high byte
    // would show 5 by 3 where 7 by 2 is expected.
    return {
        {RT_POINTER, 2, test_support::solid_pointer(32, 32, 0xCCCCCC)},
        {RT_POINTER, 58, test_support::solid_pointer(32, 32, 0x00FF00)},
        {RT_POINTER, kFrameId, test_support::solid_pointer(32, 32, 0xFF0000)},
        {RT_BITMAP, 2, Bitmap(32, 32)},
        {RT_BITMAP, 57, Bitmap(5, 3)},
        {RT_BITMAP, 313, Bitmap(7, 2)},
        {RT_MENU, kFrameId, MenuTemplate()},
        {RT_ACCELTABLE, kFrameId, AccelTable()},
    };
}

// Counts all descendants by recursion. The parent itself is not included, so a window without
// children gives 0.
LONG CountWindows(HWND hwndParent) {
    LONG c = 0;
    const HENUM henum = WinBeginEnumWindows(hwndParent);
    for (HWND hwnd; (hwnd = WinGetNextWindow(henum)) != NULLHANDLE;) c += 1 + CountWindows(hwnd);
    WinEndEnumWindows(henum);
    return c;
}

// Covers both roots, because a frame can be loaded below the desktop or below the object window
// and a leftover could sit under either.
LONG CountAllWindows() { return CountWindows(HWND_DESKTOP) + CountWindows(HWND_OBJECT); }

// The enumeration runs from the topmost sibling to the lowest, so the result shows the z-order as
// well as which children exist.
std::vector<USHORT> ChildIds(HWND hwndParent) {
    std::vector<USHORT> aid;
    const HENUM henum = WinBeginEnumWindows(hwndParent);
    for (HWND hwnd; (hwnd = WinGetNextWindow(henum)) != NULLHANDLE;)
        aid.push_back(WinQueryWindowUShort(hwnd, QWS_ID));
    WinEndEnumWindows(henum);
    return aid;
}

using runtime_test::Converted;
using runtime_test::Rect;
using runtime_test::RectOf;

// Frame creation flags travel as the frame item's control data, not as part of its window style.
ByteVector FrameFlags(ULONG fl) { return LongValue(static_cast<LONG>(fl)); }

// Place and size are in dialog units; tests pass the same numbers through Converted to get the
// expected pixels. WS_VISIBLE is set on purpose, as the loader is expected to leave the frame
// hidden all the same.
TemplateItem Frame(USHORT cChildren, ULONG flFrame, USHORT id = kFrameId) {
    return {cChildren, WC_FRAME, "", "Frame title",      WS_VISIBLE | WS_CLIPSIBLINGS, 10, 20, 120,
            80,        id,       {}, FrameFlags(flFrame)};
}

// The class is given by name, with a null system class. The rectangle is empty because the
// client's final place comes from the frame's layout, not from the template.
TemplateItem Client(USHORT cChildren, ULONG flStyle = WS_VISIBLE) {
    return {cChildren, nullptr, kClientClass, "", flStyle, 0, 0, 0, 0, FID_CLIENT, {}, {}};
}

// Returns the raw value, including any NUL and padding bytes, so comparisons must spell those out.
// A parameter that is not set gives an empty string. Inheritance is off, so a value set only on an
// owner does not count.
std::string PresParamText(HWND hwnd, ULONG id) {
    char sz[128] = {};
    const ULONG cb = WinQueryPresParam(hwnd, id, 0, nullptr, sizeof sz - 1, sz, QPF_NOINHERIT);
    return std::string(sz, cb);
}

// Fixture that swaps the resources of module 0 for each load and remembers the windows it made.
// Windows go first at the end of a test, then the resources, then the platform.
class ZeqLoad : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        // The base class has to succeed first, since the class registration below uses its anchor
        // block hab.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ZeqInitRuntime();
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, fnwpRecordingClient, 0, 0));
        // These globals outlive a single test, so each test starts from an empty list, a FALSE
        // answer and no focus change.
        aEvents.clear();
        mrInitDlg = MRFROMLONG(FALSE);
        idFocusInInitDlg = 0;
    }
    void TearDown() override {
        for (const HWND hwnd : ahwndLoaded) {
            // Runs for every kept handle, including plain controls and frames below the object
            // window that are not in the registry.
            ZeqUnregisterFrame(hwnd);
            WinDestroyWindow(hwnd);
        }
        resources.reset();
        PlatformTest::TearDown();
    }

    // Module 0 holds the common resources and the templates, in the file's order.
    void Install(std::vector<Resource> aTemplates) {
        // Starts from a fresh copy of the common resources each time, so nothing from an earlier
        // call is carried over.
        std::vector<Resource> aResources = CommonResources();
        for (Resource& r : aTemplates) aResources.push_back(std::move(r));
        std::ranges::sort(aResources, [](const Resource& a, const Resource& b) {
            return a.type != b.type ? a.type < b.type : a.id < b.id;
        });
        // The old set is taken out before the new one goes in, which lets one test install several
        // templates in turn. Windows from earlier loads are still alive at this point.
        resources.reset();
        resources.emplace(test_support::resource_file(aResources));
    }

    // Replaces all resources with the common ones plus this single template, then loads it. A
    // refused template comes back as NULLHANDLE, which the caller has to check.
    HWND Load(const ByteVector& abTemplate, HWND hwndParent = HWND_DESKTOP, HWND hwndOwner = NULLHANDLE,
              PVOID pCreateParams = nullptr) {
        Install({{RT_DIALOG, kTemplateId, abTemplate}});
        return Keep(ZeqLoadWindow(kTemplateId, NULLHANDLE, hwndParent, hwndOwner, pCreateParams));
    }

    // Passes the handle through and notes it for TearDown. A NULLHANDLE is not stored, so the
    // result of a failed load can be handed in directly.
    HWND Keep(HWND hwnd) {
        if (hwnd != NULLHANDLE) ahwndLoaded.push_back(hwnd);
        return hwnd;
    }

    // Optional so that the set can be replaced in the middle of a test and dropped in TearDown
    // before the base class shuts down.
    std::optional<test_support::ModuleResources> resources;
    std::vector<HWND> ahwndLoaded;
};

// Frame, client, a static without a tab stop, two tab-stop controls and a nested frame whose
// client has no children.
constexpr USHORT kLabelId = 1, kEntryId = 2, kButtonId = 3, kNestedFrameId = 4;
// Items stand in depth-first order and each starts with the number of its direct children. The
// outer client's 4 covers the label, entry field, button and nested frame; the last Client belongs
// to the nested frame's count of 1.
std::vector<TemplateItem> TreeWithNestedFrame(ULONG flClientStyle = WS_VISIBLE) {
    return {
        Frame(1, FCF_TITLEBAR),
        Client(4, flClientStyle),
        {0, WC_STATIC, "", "label", WS_VISIBLE | SS_TEXT, 4, 40, 40, 8, kLabelId, {}, {}},
        {0, WC_ENTRYFIELD, "", "", WS_VISIBLE | WS_TABSTOP, 4, 28, 60, 10, kEntryId, {}, {}},
        {0, WC_BUTTON, "", "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 4, 40, 12, kButtonId, {}, {}},
        {1, WC_FRAME, "", "nested", WS_VISIBLE, 60, 4, 40, 30, kNestedFrameId, {}, {}},
        Client(0),
    };
}

TEST_F(ZeqLoad, EventsComeInTheOrderOfConstruction) {
    // Only its address matters: it is passed as the creation parameter and has to arrive unchanged
    // in mp2 of the top client's WM_INITDLG.
    int iMarker = 0;
    const HWND hwndFrame = Load(BuildTemplate(TreeWithNestedFrame()), HWND_DESKTOP, NULLHANDLE, &iMarker);
    ASSERT_NE(hwndFrame, NULLHANDLE);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    const HWND hwndNested = WinWindowFromID(hwndClient, kNestedFrameId);
    const HWND hwndNestedClient = WinWindowFromID(hwndNested, FID_CLIENT);
    const HWND hwndEntry = WinWindowFromID(hwndClient, kEntryId);
    ASSERT_NE(hwndNestedClient, NULLHANDLE);

    // Two WM_CREATE, two WM_INITDLG and one WM_SHOW. The nested client gets no WM_SHOW although
    // its style has WS_VISIBLE.
    ASSERT_EQ(aEvents.size(), 5u);
    const Rect rcConverted = Converted(10, 20, 120, 80);
    // The client is created before any of its controls, inside a hidden, unregistered frame.
    EXPECT_EQ(aEvents[0].hwnd, hwndClient);
    EXPECT_EQ(aEvents[0].msg, ULONG{WM_CREATE});
    // With no child yet at WM_CREATE, the client must have been created ahead of its controls.
    EXPECT_EQ(aEvents[0].hwndFirstChild, NULLHANDLE);
    EXPECT_FALSE(aEvents[0].fFrameVisible);
    EXPECT_FALSE(aEvents[0].fTopRegistered);
    EXPECT_EQ(aEvents[1].hwnd, hwndNestedClient);
    EXPECT_EQ(aEvents[1].msg, ULONG{WM_CREATE});
    // The nested frame's client gets its WM_INITDLG (0, 0) before the top frame is registered.
    EXPECT_EQ(aEvents[2].hwnd, hwndNestedClient);
    EXPECT_EQ(aEvents[2].msg, ULONG{WM_INITDLG});
    EXPECT_EQ(aEvents[2].mp1, MPVOID);
    EXPECT_EQ(aEvents[2].mp2, MPVOID);
    EXPECT_FALSE(aEvents[2].fTopRegistered);
    // The top client's WM_INITDLG: registered, positioned, every control there, no focus yet.
    const Event& initdlg = aEvents[3];
    EXPECT_EQ(initdlg.hwnd, hwndClient);
    EXPECT_EQ(initdlg.msg, ULONG{WM_INITDLG});
    EXPECT_EQ(HWNDFROMMP(initdlg.mp1), hwndEntry) << "the first tab item";
    EXPECT_EQ(initdlg.mp2, MPFROMP(&iMarker));
    EXPECT_TRUE(initdlg.fTopRegistered);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Rect{initdlg.swpFrame.x, initdlg.swpFrame.y, initdlg.swpFrame.cx, initdlg.swpFrame.cy}),
              rcConverted);
    // Controls go below their older siblings, a frame above them.
    EXPECT_EQ(ChildIds(hwndClient), (std::vector<USHORT>{kNestedFrameId, kLabelId, kEntryId, kButtonId}));
    // The client answers FALSE here, so the entry field may only get the focus after this message
    // has returned; the WM_SHOW event below then finds it there.
    EXPECT_NE(initdlg.hwndFocus, hwndEntry);
    // Then the focus, then WM_SHOW (TRUE); the frame stays hidden.
    EXPECT_EQ(aEvents[4].hwnd, hwndClient);
    EXPECT_EQ(aEvents[4].msg, ULONG{WM_SHOW});
    EXPECT_EQ(LONGFROMMP(aEvents[4].mp1), ULONG{TRUE});
    EXPECT_EQ(aEvents[4].hwndFocus, hwndEntry);
    EXPECT_FALSE(aEvents[4].fFrameVisible);
    EXPECT_FALSE(WinIsWindowVisible(hwndFrame));

    // Nobody positions a nested frame, and only the top window is registered.
    EXPECT_EQ(RectOf(hwndNested), (Rect{0, 0, 0, 0}));
    EXPECT_FALSE(ZeqIsAppFrame(hwndNested));
    EXPECT_TRUE(ZeqIsAppFrame(hwndFrame));
}

// Style 0 applies to the outer client only. The nested client keeps WS_VISIBLE, so the test also
// shows that its style alone brings no WM_SHOW.
TEST_F(ZeqLoad, AnInvisibleClientGetsNoShow) {
    ASSERT_NE(Load(BuildTemplate(TreeWithNestedFrame(0))), NULLHANDLE);
    ASSERT_FALSE(aEvents.empty());
    EXPECT_EQ(aEvents.back().msg, ULONG{WM_INITDLG});
    EXPECT_TRUE(std::ranges::none_of(aEvents, [](const Event& e) { return e.msg == WM_SHOW; }));
}

TEST_F(ZeqLoad, FocusAfterInitDlgFollowsItsAnswer) {
    // One load with a given parent, owner and client behaviour, and the focus and registration
    // expected afterwards.
    struct Case {
        const char* pszName;
        ULONG ulAnswer;
        USHORT idClientFocus;
        HWND hwndParent;
        HWND hwndOwner;
        USHORT idExpected;  // 0: the focus stays where it was before the load
        BOOL fRegistered;
    };
    // The answers are chosen around the width of the test: 0x10000 has a low half of 0 and counts
    // as FALSE, while 0x0100 is non-zero in 16 bits but would be 0 if only a byte were looked at.
    // The last two rows involve the object window, where neither focus nor registration is
    // expected.
    const Case aCases[] = {
        {"TRUE keeps the client's choice", TRUE, kButtonId, HWND_DESKTOP, NULLHANDLE, kButtonId, TRUE},
        {"FALSE gives it to the first tab item", FALSE, kButtonId, HWND_DESKTOP, NULLHANDLE, kEntryId, TRUE},
        {"only the low 16 bits count", 0x10000, kButtonId, HWND_DESKTOP, NULLHANDLE, kEntryId, TRUE},
        {"any non-zero low half is TRUE", 0x0100, kButtonId, HWND_DESKTOP, NULLHANDLE, kButtonId, TRUE},
        {"below the object window", FALSE, 0, HWND_OBJECT, NULLHANDLE, 0, FALSE},
        {"owned by the object window", FALSE, 0, HWND_DESKTOP, HWND_OBJECT, 0, FALSE},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A separate window takes the focus before each load, so that "the focus stays where it
        // was" can be told from "nothing has the focus". It is new in each round because the last
        // load may have moved the focus.
        const HWND hwndBefore = Keep(WinCreateWindow(HWND_DESKTOP, WC_ENTRYFIELD, "", WS_VISIBLE, 500, 500,
                                                     50, 20, NULLHANDLE, HWND_TOP, 77, nullptr, nullptr));
        WinSetFocus(HWND_DESKTOP, hwndBefore);
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwndBefore);
        // Must be set before the load, since WM_INITDLG is answered while ZeqLoadWindow is still
        // running.
        mrInitDlg = MRFROMLONG(c.ulAnswer);
        idFocusInInitDlg = c.idClientFocus;

        const HWND hwndFrame = Load(BuildTemplate(TreeWithNestedFrame()), c.hwndParent, c.hwndOwner);
        ASSERT_NE(hwndFrame, NULLHANDLE);
        const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
        const HWND hwndExpected = c.idExpected == 0 ? hwndBefore : WinWindowFromID(hwndClient, c.idExpected);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndExpected);
        EXPECT_EQ(ZeqIsAppFrame(hwndFrame), c.fRegistered);
    }
}

// Checks that the frame control is created without the flags that would make it load resources,
// and that menu, accelerators and icon are attached by frame id when they exist. Their absence
// must not make the load fail.
TEST_F(ZeqLoad, FrameLoadsNoResourcesItselfAndGetsThoseOfItsId) {
    struct Case {
        USHORT idFrame;
        BOOL fResources;
    };
    const ULONG flAsked =
        FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE | FCF_SIZEBORDER;
    for (const Case& c : {Case{kFrameId, TRUE}, Case{kBareFrameId, FALSE}}) {
        SCOPED_TRACE(c.idFrame);
        const HWND hwndFrame = Load(BuildTemplate({Frame(1, flAsked, c.idFrame), Client(0)}));
        ASSERT_NE(hwndFrame, NULLHANDLE);
        // Of the flags asked for, FCF_MENU, FCF_TASKLIST, FCF_ICON and FCF_ACCELTABLE must be gone
        // and the plain frame controls must remain.
        EXPECT_EQ(pm::controls::frame_of(hwndFrame)->create_flags,
                  FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER);
        const ULONG flStyle = WinQueryWindowULong(hwndFrame, QWL_STYLE);
        // The template asks for WS_VISIBLE and does not ask for WS_PARENTCLIP. The loaded frame
        // has it the other way round, while WS_CLIPSIBLINGS passes through from the template.
        EXPECT_EQ(flStyle & WS_VISIBLE, 0u);
        EXPECT_EQ(flStyle & WS_PARENTCLIP, WS_PARENTCLIP);
        EXPECT_EQ(flStyle & WS_CLIPSIBLINGS, WS_CLIPSIBLINGS);

        const HWND hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);
        const HPOINTER hptrIcon =
            static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYICON, MPVOID, MPVOID)));
        if (c.fResources) {
            ASSERT_NE(hwndMenu, NULLHANDLE);
            // MenuTemplate holds one item, so a count of 1 shows that the resource was read and
            // not just an empty menu made.
            EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 1u);
            EXPECT_NE(WinQueryAccelTable(hab, hwndFrame), NULLHANDLE);
            EXPECT_NE(hptrIcon, NULLHANDLE);
        } else {
            EXPECT_EQ(hwndMenu, NULLHANDLE);
            EXPECT_EQ(WinQueryAccelTable(hab, hwndFrame), NULLHANDLE);
            EXPECT_EQ(hptrIcon, NULLHANDLE);
        }
        char szTitle[32] = {};
        WinQueryWindowText(WinWindowFromID(hwndFrame, FID_TITLEBAR), sizeof szTitle, szTitle);
        EXPECT_STREQ(szTitle, "Frame title");
        // The client fills what the frame controls leave.
        const RECTL rclClient = pm::controls::layout_frame(pm::controls::parts_of(hwndFrame)).client;
        EXPECT_EQ(RectOf(WinWindowFromID(hwndFrame, FID_CLIENT)),
                  (Rect{rclClient.xLeft, rclClient.yBottom, rclClient.xRight - rclClient.xLeft,
                        rclClient.yTop - rclClient.yBottom}));
    }
}

TEST_F(ZeqLoad, ControlsGetTheirConvertedPlacesButAListBoxAdjustsItsHeight) {
    ByteVector abEntryData;  // ENTRYFDATA: a text limit of 5
    // Four words: the size of the data in bytes (8), the text limit (5) and a selection from 0 to
    // 0.
    for (const unsigned us : {8u, 5u, 0u, 0u}) test_support::put16(abEntryData, us);
    // The button's place is negative in both directions, which checks that coordinates are read as
    // signed. The entry field's text is longer than its limit, so the control data leaves a
    // visible trace.
    const std::vector<TemplateItem> aItems = {
        Frame(1, FCF_TITLEBAR),
        Client(4),
        {0, WC_STATIC, "", "text", WS_VISIBLE | SS_TEXT, 3, 50, 41, 9, 1, {}, {}},
        {0, WC_LISTBOX, "", "", WS_VISIBLE, 3, 10, 50, 37, 2, {}, {}},
        {0, WC_ENTRYFIELD, "", "abcdefgh", WS_VISIBLE, 60, 50, 45, 11, 3, {}, abEntryData},
        {0, WC_BUTTON, "", "OK", WS_VISIBLE | BS_PUSHBUTTON, -5, -3, 33, 13, 4, {}, {}},
    };
    const HWND hwndFrame = Load(BuildTemplate(aItems));
    ASSERT_NE(hwndFrame, NULLHANDLE);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    EXPECT_EQ(ChildIds(hwndClient), (std::vector<USHORT>{1, 2, 3, 4}));
    for (const TemplateItem& item : aItems) {
        // The frame and the client are placed by other rules, and the list box changes its own
        // height; it is compared with a reference further down.
        if (item.id == 2 || item.id == kFrameId || item.id == FID_CLIENT) continue;
        EXPECT_EQ(RectOf(WinWindowFromID(hwndClient, item.id)), Converted(item.x, item.y, item.cx, item.cy))
            << "control " << item.id;
    }

    // A list box placed at the converted rectangle and left to adjust it is the reference.
    const Rect rcList = Converted(3, 10, 50, 37);
    // Created only after the check of the child ids above, since id 99 would appear in that list.
    // It starts at size zero and is then sized in a separate step, which is when a list box rounds
    // its height to whole items.
    const HWND hwndReference = Keep(WinCreateWindow(hwndClient, WC_LISTBOX, "", 0, 0, 0, 0, 0, hwndClient,
                                                    HWND_BOTTOM, 99, nullptr, nullptr));
    WinSetWindowPos(hwndReference, NULLHANDLE, rcList.x, rcList.y, rcList.cx, rcList.cy, SWP_MOVE | SWP_SIZE);
    // If the converted height happened to fit whole items, both boxes would agree without any
    // adjustment and the comparison below would prove nothing.
    ASSERT_NE(RectOf(hwndReference).cy, rcList.cy) << "the case needs a height of no whole number of items";
    EXPECT_EQ(RectOf(WinWindowFromID(hwndClient, 2)), RectOf(hwndReference));

    // The control data reached the entry field.
    char szText[16] = {};
    WinQueryWindowText(WinWindowFromID(hwndClient, 3), sizeof szText, szText);
    // The text "abcdefgh" is cut to the limit of 5 from the control data.
    EXPECT_STREQ(szText, "abcde");
}

TEST_F(ZeqLoad, StaticImagesShowThePictureTheirTextNames) {
    struct Case {
        const char* pszName;
        ULONG flStyle;
        std::string strText;
        LONG cxBitmap, cyBitmap;  // the bitmap shown, 0 by 0 for none; for SS_ICON 1 by 1 for any
    };
    // Ids worked out: 0xFF 0x39 and the terminator give 0x0039, which is 57; 0xFF 0x39 0x01 gives
    // 57 + 256 = 313. The number 4294967353 is 2^32 + 57, so a parser that wrapped around would
    // show bitmap 57 instead of nothing.
    const Case aCases[] = {
        {"#57", SS_BITMAP, "#57", 5, 3},
        {"blanks and a sign", SS_BITMAP, "#  +57", 5, 3},
        {"0xFF and the id's low byte (the high byte 0 is the NUL)", SS_BITMAP, "\xFF\x39", 5, 3},
        {"0xFF and two bytes, low first", SS_BITMAP, std::string("\xFF\x39\x01", 3), 7, 2},
        {"a negative number", SS_BITMAP, "#-57", 0, 0},
        {"past 32 bits", SS_BITMAP, "#4294967353", 0, 0},
        {"no # in front", SS_BITMAP, "57", 0, 0},
        {"no text", SS_BITMAP, "", 0, 0},
        {"the kind with other style bits", SS_BITMAP | WS_GROUP, "#313", 7, 2},
        {"an icon", SS_ICON, "#58", 1, 1},
        {"an icon that is not there", SS_ICON, "#59", 0, 0},
    };
    // The client's child count is one per case plus one for the text static added after the loop.
    // It has to match the items that follow, or the template would not describe this tree.
    std::vector<TemplateItem> aItems = {Frame(1, FCF_TITLEBAR),
                                        Client(static_cast<USHORT>(std::size(aCases) + 1))};
    // Ids are given out in the order of the cases, and the checking loop restarts at 1 to walk
    // them in step.
    USHORT id = 1;
    for (const Case& c : aCases) {
        aItems.push_back({0, WC_STATIC, "", c.strText, WS_VISIBLE | c.flStyle, 2, 2, 20, 20, id++, {}, {}});
    }
    const USHORT idText = id;
    aItems.push_back({0, WC_STATIC, "", "#57", WS_VISIBLE | SS_TEXT, 2, 2, 20, 20, idText, {}, {}});
    const HWND hwndFrame = Load(BuildTemplate(aItems));
    ASSERT_NE(hwndFrame, NULLHANDLE);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);

    id = 1;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const HWND hwnd = WinWindowFromID(hwndClient, id++);
        const ULONG hImage = LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, MPVOID, MPVOID));
        if (c.cxBitmap == 0) {
            // A text that names no usable image leaves the static without a handle. The window
            // itself still exists and the load still succeeds.
            EXPECT_EQ(hImage, 0u);
        } else if ((c.flStyle & SS_KINDMASK) == SS_ICON) {
            // The bitmap size query does not apply to an icon, so any handle will do here.
            EXPECT_NE(hImage, 0u);
        } else {
            LONG cx = 0, cy = 0;
            ASSERT_TRUE(GpiQueryBitmapSize(hImage, &cx, &cy));
            EXPECT_EQ(cx, c.cxBitmap);
            EXPECT_EQ(cy, c.cyBitmap);
        }
    }
    // A text static keeps its text.
    char szText[8] = {};
    WinQueryWindowText(WinWindowFromID(hwndClient, idText), sizeof szText, szText);
    EXPECT_STREQ(szText, "#57");
    // The text "#57" names an image only for image statics; with SS_TEXT no bitmap may be
    // attached.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(WinWindowFromID(hwndClient, idText), SM_QUERYHANDLE, MPVOID, MPVOID)),
              0u);
}

// The first public Helv font is the size "XX.Helv" turns into.
void AssertHelvIsEightPoints() {
    FONTMETRICS fm{};
    // On input the room for one metrics record, on output the number of records filled in.
    LONG cFonts = 1;
    const HPS hps = WinGetPS(HWND_DESKTOP);
    GpiQueryFonts(hps, QF_PUBLIC, "Helv", &cFonts, sizeof fm, &fm);
    WinReleasePS(hps);
    ASSERT_EQ(cFonts, 1);
    // The nominal size is in tenths of a point, so 80 means 8 points.
    ASSERT_EQ(fm.sNominalPointSize, 80) << "the cases expect an 8-point Helv";
}

// Fills the value up with zero bytes to cb. Used where an entry keeps its length although its text
// became shorter: "8.Helv" has 6 bytes and gets 2 zeros to stay as long as "XX.Helv" with its NUL.
ByteVector Padded(const std::string& str, std::size_t cb) {
    ByteVector ab(str.begin(), str.end());
    ab.resize(cb, 0);
    return ab;
}

// The size is filled in within the entry's own length, so the entries behind it need not move.
// Source and expected block are therefore always equally long.
TEST_F(ZeqLoad, CopiedFontEntriesAskingForXXGetTheSystemSize) {
    AssertHelvIsEightPoints();
    struct Case {
        const char* pszName;
        ULONG id;
        ByteVector abValue;
        ByteVector abExpected;
    };
    // With a one-digit size the face name moves one byte to the left and the freed byte at the end
    // becomes 0; with 14 the prefix is as long as before. The 64 and 65 byte rows mark the longest
    // value still rewritten; a longer one is copied unchanged.
    const Case aCases[] = {
        {"XX.", PP_FONTNAMESIZE, StringValue("XX.Helv"), Padded("8.Helv", 8)},
        {"xx. in small letters", PP_FONTNAMESIZE, StringValue("xx.Helv"), Padded("8.Helv", 8)},
        {"mixed case", PP_FONTNAMESIZE, StringValue("xX.Helv"), Padded("8.Helv", 8)},
        {"a face without public fonts", PP_FONTNAMESIZE, StringValue("XX.NoSuchFace"),
         StringValue("14.NoSuchFace")},
        {"no NUL, a shorter prefix", PP_FONTNAMESIZE, ByteVector{'X', 'X', '.', 'H', 'e', 'l', 'v'},
         StringValue("8.Helv")},
        {"no NUL, as long a prefix", PP_FONTNAMESIZE, ByteVector{'X', 'X', '.', 'N', 'o', 'F'},
         ByteVector{'1', '4', '.', 'N', 'o', 'F'}},
        {"64 bytes", PP_FONTNAMESIZE, Padded("XX.Helv", 64), Padded("8.Helv", 64)},
        {"65 bytes", PP_FONTNAMESIZE, Padded("XX.Helv", 65), Padded("XX.Helv", 65)},
        {"a size given", PP_FONTNAMESIZE, StringValue("10.Helv"), StringValue("10.Helv")},
        {"no full stop", PP_FONTNAMESIZE, StringValue("XX,Helv"), StringValue("XX,Helv")},
        {"too short to ask", PP_FONTNAMESIZE, ByteVector{'X', 'X'}, ByteVector{'X', 'X'}},
        {"not a font entry", PP_USER, StringValue("XX.Helv"), StringValue("XX.Helv")},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A colour entry in front: the walk has to step over it.
        const ByteVector abBlock =
            PresParamBlock({{PP_FOREGROUNDCOLORINDEX, LongValue(CLR_RED)}, {c.id, c.abValue}});
        ByteVector abExpected =
            PresParamBlock({{PP_FOREGROUNDCOLORINDEX, LongValue(CLR_RED)}, {c.id, c.abExpected}});
        // The parameter is not const, hence the cast. The result is a separate block that the
        // caller owns and releases with free.
        auto* pCopy = reinterpret_cast<unsigned char*>(
            ZeqCopyPresParams(reinterpret_cast<PRESPARAMS*>(const_cast<unsigned char*>(abBlock.data()))));
        ASSERT_NE(pCopy, nullptr);
        // Compares the whole block, so the length field, the colour entry in front and the bytes
        // after the new text are checked as well.
        EXPECT_EQ(ByteVector(pCopy, pCopy + abBlock.size()), abExpected);
        std::free(pCopy);
    }
}

TEST_F(ZeqLoad, ABlockIsWalkedOnlyAsFarAsItsCb) {
    // Entries: a foreground index, then a background index that cb ends two bytes into, then a
    // font asking for its size that lies wholly past cb.
    ByteVector abBlock = PresParamBlock({{PP_FOREGROUNDCOLORINDEX, LongValue(CLR_RED)},
                                         {PP_BACKGROUNDCOLORINDEX, LongValue(CLR_BLUE)},
                                         {PP_FONTNAMESIZE, StringValue("XX.Helv")}});
    // 12 bytes are the complete foreground entry (id, length and a 4-byte value), 8 are the id and
    // length of the background entry and 2 are half of its value. The new cb is thus 22, though
    // the buffer goes on behind it.
    test_support::patch32(abBlock, 0, 12 + 8 + 2);
    const HWND hwnd = Keep(WinCreateWindow(HWND_OBJECT, WC_STATIC, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                           nullptr, nullptr));
    auto* pBlock = reinterpret_cast<PRESPARAMS*>(abBlock.data());
    PRESPARAMS* pCopy = ZeqCopyPresParams(pBlock);
    ASSERT_NE(pCopy, nullptr);
    // 4 bytes for the cb field itself and the 22 bytes it counts. The font entry past them is
    // neither copied nor rewritten.
    EXPECT_EQ(std::memcmp(pCopy, abBlock.data(), 4 + 22), 0)
        << "the copy is of cb bytes of entries, unchanged";
    ZeqApplyPresParams(hwnd, pCopy);
    // Released before the queries, so what they return must be held by the window and not by this
    // block.
    std::free(pCopy);
    LONG lColor = 0;
    EXPECT_EQ(
        WinQueryPresParam(hwnd, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof lColor, &lColor, QPF_NOINHERIT),
        sizeof lColor);
    EXPECT_EQ(lColor, CLR_RED);
    EXPECT_EQ(
        WinQueryPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof lColor, &lColor, QPF_NOINHERIT),
        0u);
    // An empty result shows that the entry past cb was not applied, although its bytes are intact
    // in the source buffer.
    EXPECT_EQ(PresParamText(hwnd, PP_FONTNAMESIZE), "");
    ZeqApplyPresParams(hwnd, nullptr);  // none: nothing to do
    // The colour set earlier is still there, so applying no block does not clear anything.
    EXPECT_EQ(
        WinQueryPresParam(hwnd, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof lColor, &lColor, QPF_NOINHERIT),
        sizeof lColor);
}

TEST_F(ZeqLoad, TemplatePresParamsReachTheWindowsWithFontSizesFilledIn) {
    AssertHelvIsEightPoints();
    // The frame is spelled out instead of using Frame() because it needs presentation parameters
    // of its own. Frame, client and static each carry a block, so all three kinds of window are
    // covered.
    const std::vector<TemplateItem> aItems = {
        {1, WC_FRAME, "", "f", 0, 0, 0, 100, 100, kBareFrameId,
         PresParamBlock({{PP_FONTNAMESIZE, StringValue("xx.Helv")}}), FrameFlags(FCF_TITLEBAR)},
        {1,
         nullptr,
         kClientClass,
         "",
         WS_VISIBLE,
         0,
         0,
         0,
         0,
         FID_CLIENT,
         PresParamBlock({{PP_BACKGROUNDCOLORINDEX, LongValue(SYSCLR_DIALOGBACKGROUND)}}),
         {}},
        {0,
         WC_STATIC,
         "",
         "t",
         WS_VISIBLE | SS_TEXT,
         0,
         0,
         20,
         8,
         5,
         PresParamBlock(
             {{PP_FOREGROUNDCOLORINDEX, LongValue(CLR_RED)}, {PP_FONTNAMESIZE, StringValue("XX.Helv")}}),
         {}},
    };
    const HWND hwndFrame = Load(BuildTemplate(aItems));
    ASSERT_NE(hwndFrame, NULLHANDLE);
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    const HWND hwndStatic = WinWindowFromID(hwndClient, 5);
    // The value has 8 bytes: "8.Helv", the NUL written in the literal and the terminator the
    // compiler adds to it.
    EXPECT_EQ(PresParamText(hwndFrame, PP_FONTNAMESIZE), std::string("8.Helv\0", 8));
    LONG lColor = 0;
    WinQueryPresParam(hwndClient, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof lColor, &lColor, QPF_NOINHERIT);
    EXPECT_EQ(lColor, SYSCLR_DIALOGBACKGROUND);
    WinQueryPresParam(hwndStatic, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof lColor, &lColor, QPF_NOINHERIT);
    EXPECT_EQ(lColor, CLR_RED);
    EXPECT_EQ(PresParamText(hwndStatic, PP_FONTNAMESIZE), std::string("8.Helv\0", 8));
}

TEST_F(ZeqLoad, TemplateIdsAreSignExtended) {
    const ByteVector abTemplate = BuildTemplate({Frame(1, FCF_TITLEBAR), Client(0)});
    // Two resources with the same contents; only their ids matter here.
    Install({{RT_DIALOG, 5, abTemplate}, {RT_DIALOG, 32768, abTemplate}});
    // As a 16-bit value -32768 has the bits 0x8000, the same as 32768. Sign extension turns it
    // into 0xFFFF8000, so the resource stored under 32768 must not be found.
    EXPECT_EQ(Keep(ZeqLoadWindow(static_cast<SHORT>(-32768), NULLHANDLE, HWND_DESKTOP, NULLHANDLE, nullptr)),
              NULLHANDLE);
    // An id with no resource gives NULLHANDLE, and the next line shows that a small positive id
    // still works.
    EXPECT_EQ(Keep(ZeqLoadWindow(6, NULLHANDLE, HWND_DESKTOP, NULLHANDLE, nullptr)), NULLHANDLE);
    EXPECT_NE(Keep(ZeqLoadWindow(5, NULLHANDLE, HWND_DESKTOP, NULLHANDLE, nullptr)), NULLHANDLE);
}

// Frame, client, a static with presentation parameters, an entry field with control data and
// an image static whose text is 0xFF and 57; the data first, then the items, then four bytes
// without a NUL (1, 1, 1, 1).
constexpr std::size_t kStaticItem = 2, kEntryItem = 3, kImageItem = 4;
constexpr std::size_t kTailBytes = 4;
// Makes a template with every kind of data a loader has to follow an offset to. The broken cases
// each start from a copy of it.
ByteVector WellFormed() {
    ByteVector abEntryData;
    for (const unsigned us : {8u, 5u, 0u, 0u}) test_support::put16(abEntryData, us);
    ByteVector ab = BuildTemplate(
        {
            Frame(1, FCF_TITLEBAR),
            Client(3),
            {0,
             WC_STATIC,
             "",
             "text",
             WS_VISIBLE | SS_TEXT,
             1,
             1,
             10,
             10,
             1,
             PresParamBlock({{PP_FOREGROUNDCOLORINDEX, LongValue(CLR_RED)}}),
             {}},
            {0, WC_ENTRYFIELD, "", "", WS_VISIBLE, 1, 20, 10, 10, 2, {}, abEntryData},
            {0, WC_STATIC, "", "\xFF\x39", WS_VISIBLE | SS_BITMAP, 1, 40, 10, 10, 3, {}, {}},
        },
        true);
    // Since none of these bytes is 0, a string that starts here runs to the end of the resource
    // without a terminator.
    ab.insert(ab.end(), kTailBytes, 0x01);
    return ab;
}

TEST_F(ZeqLoad, TemplatesWhoseDataLiesOutsideTheResourceBuildNothing) {
    using runtime_test::ItemField;
    using runtime_test::Patch16;
    const ByteVector abGood = WellFormed();
    const std::size_t cb = abGood.size();
    // The offset of the first item, stored low byte first in bytes 6 and 7 of the header.
    const std::size_t ulItemsAt = abGood[6] | abGood[7] << 8;
    auto fnField = [ulItemsAt](std::size_t iItem, ItemField field) {
        return FieldAt(iItem, field, ulItemsAt);
    };
    // Returns a function that writes one 16-bit field. It captures by value because it is called
    // later, from the case table, when the arguments here are gone.
    auto fnSet16 = [fnField](std::size_t iItem, ItemField field, std::size_t value) {
        return [=](ByteVector& ab) { Patch16(ab, fnField(iItem, field), static_cast<unsigned>(value)); };
    };
    // Reads an offset from the unbroken template, so cases can damage the data it leads to and not
    // just the offset.
    auto fnOffset = [&](std::size_t iItem, ItemField field) {
        return static_cast<std::size_t>(abGood[fnField(iItem, field)] | abGood[fnField(iItem, field) + 1]
                                                                            << 8);
    };
    const std::size_t offBlock = fnOffset(kStaticItem, runtime_test::kOffPresParams);
    const std::size_t offEntryData = fnOffset(kEntryItem, runtime_test::kOffCtlData);
    // The last place where a 4-byte value still fits, and also where a string finds no NUL.
    const std::size_t offTail = cb - kTailBytes;
    struct Case {
        const char* pszName;
        std::function<void(ByteVector&)> fnBreak;
        BOOL fLoads;
    };
    // Most limits are missed by a single byte or item. An item has 30 bytes, so 29 cut it short;
    // an offset of cb - 3 leaves 3 bytes for a 4-byte field, while offTail leaves exactly 4 and
    // loads. A block's cb of 0xFFFFFFFF would wrap to 3 if its 4-byte header were added in 32
    // bits.
    const Case aCases[] = {
        {"well formed", [](ByteVector&) {}, TRUE},
        {"0xFFFF offsets mean none",
         [&](ByteVector& ab) {
             fnSet16(kStaticItem, runtime_test::kOffPresParams, 0xFFFF)(ab);
             fnSet16(kEntryItem, runtime_test::kOffCtlData, 0xFFFF)(ab);
         },
         TRUE},
        {"frame flags in the last four bytes", fnSet16(0, runtime_test::kOffCtlData, offTail), TRUE},
        {"shorter than offadlgti", [](ByteVector& ab) { ab.resize(7); }, FALSE},
        {"offadlgti past the end", [&](ByteVector& ab) { Patch16(ab, 6, static_cast<unsigned>(cb)); }, FALSE},
        {"top item cut short", [&](ByteVector& ab) { ab.resize(ulItemsAt + 29); }, FALSE},
        {"top item counts a child too many", fnSet16(0, runtime_test::kChildren, 2), FALSE},
        {"client counts a child too many", fnSet16(1, runtime_test::kChildren, 4), FALSE},
        {"children counted as 0xFFFF", fnSet16(1, runtime_test::kChildren, 0xFFFF), FALSE},
        {"a tree deeper than the items", fnSet16(kImageItem, runtime_test::kChildren, 1), FALSE},
        {"class name past the end",
         [&](ByteVector& ab) {
             // The static is given by a system class and has no name of its own. The length makes
             // the loader treat the offset as that of a name.
             fnSet16(kStaticItem, runtime_test::kCchClassName, 3)(ab);
             fnSet16(kStaticItem, runtime_test::kOffClassName, cb)(ab);
         },
         FALSE},
        {"class name without its NUL", fnSet16(1, runtime_test::kOffClassName, offTail), FALSE},
        {"text past the end", fnSet16(kStaticItem, runtime_test::kOffText, cb), FALSE},
        {"text without its NUL", fnSet16(kStaticItem, runtime_test::kOffText, offTail), FALSE},
        {"image id past the end",
         [&](ByteVector& ab) {
             // The text begins with the marker 0xFF and is properly terminated by the last byte.
             // That byte is also the id's low half, so the high half would lie one byte past the
             // end.
             ab[cb - 2] = 0xFF;
             ab[cb - 1] = 0x00;
             fnSet16(kImageItem, runtime_test::kOffText, cb - 2)(ab);
         },
         FALSE},
        {"presentation parameters past the end", fnSet16(kStaticItem, runtime_test::kOffPresParams, cb - 3),
         FALSE},
        {"a block's cb past the end",
         [&](ByteVector& ab) {
             // The entries start 4 bytes into the block, so this length ends them at offBlock + 4
             // + (cb - offBlock - 3) = cb + 1, one byte too far.
             test_support::patch32(ab, offBlock, static_cast<std::uint32_t>(cb - offBlock - 3));
         },
         FALSE},
        {"a block's cb of 0xFFFFFFFF",
         [&](ByteVector& ab) { test_support::patch32(ab, offBlock, 0xFFFFFFFF); }, FALSE},
        {"frame flags past the end", fnSet16(0, runtime_test::kOffCtlData, cb - 3), FALSE},
        {"control data past the end", fnSet16(kEntryItem, runtime_test::kOffCtlData, cb - 1), FALSE},
        {"control data whose cb runs past the end",
         [&](ByteVector& ab) { Patch16(ab, offEntryData, static_cast<unsigned>(cb - offEntryData + 1)); },
         FALSE},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Each case damages its own copy, so the changes do not add up.
        ByteVector ab = abGood;
        c.fnBreak(ab);
        aEvents.clear();
        // Compared with the state just before the load and not with zero, because windows of the
        // cases that loaded stay alive until TearDown.
        const LONG cBefore = CountAllWindows();
        const LONG cFramesBefore = cAppFrames;
        const HWND hwnd = Load(ab);
        if (c.fLoads) {
            ASSERT_NE(hwnd, NULLHANDLE);
            EXPECT_EQ(ChildIds(WinWindowFromID(hwnd, FID_CLIENT)), (std::vector<USHORT>{1, 2, 3}));
            const HWND hwndImage = WinWindowFromID(WinWindowFromID(hwnd, FID_CLIENT), 3);
            LONG cx = 0, cy = 0;
            EXPECT_TRUE(GpiQueryBitmapSize(LONGFROMMR(WinSendMsg(hwndImage, SM_QUERYHANDLE, MPVOID, MPVOID)),
                                           &cx, &cy));
            // Bitmap 57 is 5 wide, so the image static's id was read correctly from its 0xFF text.
            EXPECT_EQ(cx, 5);
        } else {
            EXPECT_EQ(hwnd, NULLHANDLE);
            EXPECT_EQ(CountAllWindows(), cBefore);
            // No event means that not even a client was created and destroyed again. The faults in
            // later items must therefore be found before the client is built.
            EXPECT_TRUE(aEvents.empty());
            EXPECT_EQ(cAppFrames, cFramesBefore);
        }
    }
}

}  // namespace
