// The utility routines for the CUA controls, checked message by message on recording stand-ins
// (slider, notebook, value set, container) that are children of a run-time client, with a
// bitmap and a pointer in module 0's resources: the slider's scale from its list, notebook
// pages inserted, bound at a page client's WM_INITDLG and turned to, value set items, and a
// container's view and record emphasis.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/pointer.h"
#include "recording_control.h"
#include "support/platform_fixture.h"
#include "support/resource_file.h"
#include "window/zeq_client.h"
#include "window/zeq_instance.h"
#include "window/zeq_utils.h"

namespace {

using runtime_test::Mp;
using runtime_test::RecorderAnswer;
using runtime_test::recorders;
using runtime_test::Sent;

// Clients of this class play both parts: the holder that owns the four controls, and the page
// client that binds itself to the notebook.
constexpr PCSZ kClientClass = "ZeqUtilsControlsTest.Client";
constexpr SHORT kSliderId = 201;
constexpr SHORT kNotebookId = 202;
constexpr SHORT kValueSetId = 203;
constexpr SHORT kContainerId = 204;
constexpr SHORT kBitmapId = 7;   // 3 x 2
constexpr SHORT kPointerId = 8;  // 4 x 4
constexpr SHORT kMissingId = 9;  // no such resource

// Stand-ins for values that only exist once a routine has run: what the routine loaded from
// kBitmapId or kPointerId, and the page client's frame.
constexpr std::uintptr_t kLoadedBitmap = 0xB17B17B1;
// ExpectSent compares these markers with the expected mp2 of each message, so a row that expects
// an ordinary number there must not use one of these values.
constexpr std::uintptr_t kLoadedPointer = 0x9017E9;
constexpr std::uintptr_t kPageFrame = 0xF4A3E;

// ClientMessage reads this at WM_CREATE, so a test must set it before it calls Client. SetUp
// clears it before it builds the holder, which is why the holder has no page and is not bound.
ZeqNotebookPage* pPageForNextClient = nullptr;  // the `pNotebookPage` a new client gets

// A client that passes everything to the common procedure and, as a notebook page does, binds
// itself to its page once that procedure has taken in WM_INITDLG.
MRESULT ClientMessage(ZeqInstance* pInst) {
    const ULONG msg = pInst->msg;
    // The page goes into the instance at creation, so it is already there when Client sends
    // WM_INITDLG and the binding below looks for it.
    if (msg == WM_CREATE) {
        pInst->hab = WinQueryAnchorBlock(pInst->hwnd);
        pInst->pNotebookPage = pPageForNextClient;
    }
    // The common procedure runs first and its answer is kept: the binding adds to the handling of
    // WM_INITDLG without changing what the sender gets back.
    const MRESULT mr = ZeqDefClientProc(pInst->hwnd, msg, pInst->mp1, pInst->mp2);
    if (msg == WM_INITDLG && pInst->pNotebookPage != nullptr) ZeqBindNotebookPage(pInst);
    return mr;
}

MRESULT fnwpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // ClientMessage takes its window, message and parameters from a ZeqInstance, so the raw
    // arguments go through ZeqFrameMessage instead of straight to it.
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClientMessage);
}

test_support::ByteVector Resources() {
    using test_support::Image;
    // Six pixel indexes for 3 x 2 pixels, into a table of two colours. The size is what ExpectSent
    // later recognises the loaded bitmap by, so a change here needs the same change there.
    const Image bitmap{{'B', 'M'}, 3, 2, 1, {0x000000, 0xFFFFFF}, {0, 1, 0, 1, 0, 1}};
    // Entries sorted by type, then id, as a resource file must have them.
    return test_support::resource_file({{RT_POINTER, kPointerId, test_support::solid_pointer(4, 4, 0x336699)},
                                        {RT_BITMAP, kBitmapId, test_support::bitmap_file(bitmap)}});
}

// Shared ground for all the tests below: a client window holding four recording controls, and the
// comparison of what they were sent. A test sets the answers in `recorders`, calls one routine
// with the client or a control, then passes the expected messages to ExpectSent.
class ZeqControlUtilsTest : public test_support::PlatformTest {
  protected:
    // The order matters: the window class must exist before Client uses it, and the client before
    // Recorder, which makes its windows children of hwndClient.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(runtime_test::ResetRecorders(hab));
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, fnwpClient, 0, 8));
        pPageForNextClient = nullptr;
        resources.emplace(Resources());
        // The client that holds the controls, with its creation parameter taken in.
        hwndClient = Client(&iHolderParam);
        ASSERT_NE(hwndClient, NULLHANDLE);
        hwndSlider = Recorder(kSliderId);
        hwndNotebook = Recorder(kNotebookId);
        hwndValueSet = Recorder(kValueSetId);
        hwndContainer = Recorder(kContainerId);
    }
    // The test releases the bitmaps and pointers that ExpectSent found in the messages, before the
    // base fixture shuts down. The module's resources go last.
    void TearDown() override {
        for (const HBITMAP hbm : ahbmLoaded) GpiDeleteBitmap(hbm);
        for (const HPOINTER hptr : ahptrLoaded) WinDestroyPointer(hptr);
        PlatformTest::TearDown();
        resources.reset();
    }

    // A frame with a client of kClientClass that has taken in WM_INITDLG with `mp2`.
    HWND Client(MPARAM mp2) {
        // With creation flags of 0 the frame gets no standard controls, so the client is created
        // separately below, with the id FID_CLIENT. The frame has no WS_VISIBLE style and stays
        // hidden.
        FRAMECDATA fcd = {sizeof(FRAMECDATA), 0, 0, 0};
        const HWND hwndFrame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200,
                                                     NULLHANDLE, HWND_TOP, 100, &fcd, nullptr));
        const HWND hwnd = WinCreateWindow(hwndFrame, kClientClass, "", WS_VISIBLE, 0, 0, 300, 200, hwndFrame,
                                          HWND_TOP, FID_CLIENT, nullptr, nullptr);
        // WM_INITDLG is sent by hand because WinCreateWindow does not send it. `mp2` is the
        // creation parameter: the address of iHolderParam for the holder, the notebook's handle
        // for a page. The send is synchronous, so a page is already bound when Client returns.
        if (hwnd != NULLHANDLE) WinSendMsg(hwnd, WM_INITDLG, MPVOID, mp2);
        return hwnd;
    }

    HWND Recorder(SHORT id) {
        // The control is a child of the client under the given id, which is how the routines that
        // take a client and an id can find it.
        return WinCreateWindow(hwndClient, runtime_test::kRecorderClass, "", WS_VISIBLE, 0, 0, 50, 50,
                               hwndClient, HWND_TOP, static_cast<ULONG>(id), nullptr, nullptr);
    }

    // What `hwnd` was sent, expected: `aExpected` addressed to it, with the stand-ins for loaded
    // bitmaps and pointers replaced by what was sent once that is checked to be the resource.
    void ExpectSent(HWND hwnd, std::vector<Sent> aExpected, std::uintptr_t hwndPageFrame = 0) {
        for (std::size_t i = 0; i < aExpected.size(); ++i) {
            Sent& expected = aExpected[i];
            expected.hwnd = hwnd;
            // The frame exists only after the page client is built, so the rows name it by a
            // marker and the caller passes the real handle.
            if (expected.mp2 == kPageFrame) expected.mp2 = hwndPageFrame;
            if (i >= recorders.aSent.size()) continue;
            const std::uintptr_t mp2Sent = recorders.aSent[i].mp2;
            if (expected.mp2 == kLoadedBitmap) {
                // The handle is noted before the checks, so TearDown releases the bitmap even when
                // its size turns out wrong.
                ahbmLoaded.push_back(static_cast<HBITMAP>(mp2Sent));
                LONG cx = 0, cy = 0;
                EXPECT_TRUE(GpiQueryBitmapSize(static_cast<HBITMAP>(mp2Sent), &cx, &cy)) << "not a bitmap";
                EXPECT_EQ(cx, 3);
                EXPECT_EQ(cy, 2);
                expected.mp2 = mp2Sent;
            } else if (expected.mp2 == kLoadedPointer) {
                ahptrLoaded.push_back(static_cast<HPOINTER>(mp2Sent));
                const auto pImage = pm::core::pointer_image(static_cast<HPOINTER>(mp2Sent));
                // The assertion leaves ExpectSent at once, because the next line reads through
                // pImage. The comparison of the whole list is then skipped.
                ASSERT_NE(pImage, nullptr) << "not a pointer";
                EXPECT_EQ(pImage->cx, 4);
                expected.mp2 = mp2Sent;
            }
        }
        // The whole list is compared, so an extra message, another order or a message to a
        // different control fails too.
        EXPECT_EQ(recorders.aSent, aExpected);
    }

    std::optional<test_support::ModuleResources> resources;
    // Its value is not used. Its address is the holder's creation parameter, which the bind test
    // expects to find again in the page client.
    int iHolderParam = 0;
    HWND hwndClient = NULLHANDLE;
    HWND hwndSlider = NULLHANDLE;
    HWND hwndNotebook = NULLHANDLE;
    HWND hwndValueSet = NULLHANDLE;
    HWND hwndContainer = NULLHANDLE;
    std::vector<HBITMAP> ahbmLoaded;
    std::vector<HPOINTER> ahptrLoaded;
};

// ---- Slider ----

Sent Tick(SHORT sPosition, SHORT sLength) {
    // The window is left 0 in this and the other message builders, because ExpectSent fills in the
    // control's handle.
    return {0, SLM_SETTICKSIZE, Mp(MPFROM2SHORT(sPosition, sLength)), 0, ""};
}
// The string is expected in the text field and mp2 as 0, so the test does not depend on the
// address the routine passes.
Sent ScaleText(SHORT sPosition, const char* psz) {
    return {0, SLM_SETSCALETEXT, Mp(MPFROMSHORT(sPosition)), 0, psz};
}

struct SliderRow {
    const char* pszName;
    SHORT sTickLen;
    SHORT cTicks;
    const char* pszList;
    std::vector<Sent> aExpected;
};

// GoogleTest calls this when it prints a parameter. Without it a failing row would be shown as raw
// bytes.
void PrintTo(const SliderRow& row, std::ostream* pos) { *pos << row.pszName; }

// GoogleTest builds a new fixture for each row, so recorded messages, windows and loaded handles
// do not carry over from one row to the next.
class ZeqSliderScaleTest : public ZeqControlUtilsTest, public ::testing::WithParamInterface<SliderRow> {};

TEST_P(ZeqSliderScaleTest, Row) {
    const SliderRow& row = GetParam();
    // The routine gets a writable copy, so that the check at the end can tell whether it wrote
    // into the caller's list.
    std::string strList(row.pszList);

    ZeqSetSliderScale(hwndClient, kSliderId, row.sTickLen, row.cTicks, strList.data());

    ExpectSent(hwndSlider, row.aExpected);
    // The comparison covers the string's full length, so a NUL left in place of a separator would
    // be noticed.
    EXPECT_EQ(strList, row.pszList) << "the caller's list changed";
}

// Semicolons separate the tokens, and empty tokens take no tick. A token starting with a tilde
// gives length 0 and no text, a single blank gives half the length, and any other token the full
// length with its text. With length 7 the blank gives 7 / 2 = 3, and with -5 it gives -2. The walk
// ends when either the tokens or the ticks run out.
const SliderRow kSliderRows[] = {
    {"TildeDigitTildeBlankNumber",
     8,
     5,
     "~;0;~; ;10",
     {Tick(0, 0), Tick(1, 8), ScaleText(1, "0"), Tick(2, 0), Tick(3, 4), ScaleText(3, " "), Tick(4, 8),
      ScaleText(4, "10")}},
    {"FewerTokensThanTicks", 8, 5, "1;2", {Tick(0, 8), ScaleText(0, "1"), Tick(1, 8), ScaleText(1, "2")}},
    {"MoreTokensThanTicks", 6, 2, "a;b;c", {Tick(0, 6), ScaleText(0, "a"), Tick(1, 6), ScaleText(1, "b")}},
    {"EmptyTokensDoNotCount",
     7,
     4,
     ";;a;; ;;~b;",
     {Tick(0, 7), ScaleText(0, "a"), Tick(1, 3), ScaleText(1, " "), Tick(2, 0)}},
    {"OnlyASingleBlankIsAHalfTick",
     8,
     3,
     "  ;~; x",
     {Tick(0, 8), ScaleText(0, "  "), Tick(1, 0), Tick(2, 8), ScaleText(2, " x")}},
    {"NegativeLengthHalvesTowardZero", -5, 1, " ", {Tick(0, -2), ScaleText(0, " ")}},
    {"EmptyList", 8, 5, "", {}},
    {"OnlySeparators", 8, 5, ";;;", {}},
    {"NoTicks", 8, 0, "a;b", {}},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ZeqSliderScaleTest, ::testing::ValuesIn(kSliderRows),
                         [](const ::testing::TestParamInfo<SliderRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

// ---- Notebook ----

constexpr ULONG kNewPage = 0x4711;
// An arbitrary value that must come back unchanged as mp2 of BKM_SETPAGEDATA.
constexpr ULONG kPageData = 0xDA7A;

Sent Book(ULONG msg, ULONG ulPage, std::uintptr_t mp2, const char* pszText = "") {
    return {0, msg, Mp(MPFROMLONG(ulPage)), mp2, pszText};
}

// Each row passes a bitmap id, a tab text and a status text whatever its style, so the rows show
// that the style bits alone decide which of them are sent.
struct InsertRow {
    const char* pszName;
    USHORT usStyle;
    SHORT idBitmap;
    std::vector<Sent> aExpected;
};

void PrintTo(const InsertRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqInsertNotebookPageTest : public ZeqControlUtilsTest,
                                  public ::testing::WithParamInterface<InsertRow> {};

TEST_P(ZeqInsertNotebookPageTest, Row) {
    const InsertRow& row = GetParam();
    // The recording notebook gives this id as its answer to the insertion. The later messages must
    // carry it, which shows that the routine uses the answer.
    recorders.ulNewPageId = kNewPage;
    char szTab[] = "Tab", szStatus[] = "Status";

    const MRESULT mr = ZeqInsertNotebookPage(hwndNotebook, NULLHANDLE, row.idBitmap, row.usStyle, szTab,
                                             szStatus, kPageData);

    // The routine returns the answer to its last message, the one that sets the page data.
    EXPECT_EQ(mr, RecorderAnswer(BKM_SETPAGEDATA));
    ExpectSent(hwndNotebook, row.aExpected);
}

Sent Insert(USHORT usStyle) { return {0, BKM_INSERTPAGE, 0, Mp(MPFROM2SHORT(usStyle, BKA_LAST)), ""}; }
const Sent kSetPageData = Book(BKM_SETPAGEDATA, kNewPage, kPageData);

// The routine adds BKA_AUTOPAGESIZE (0x0100) to the caller's style: BKA_MAJOR, 0x0040, is inserted
// as 0x0140, and with BKA_TEXT, 0x0400, as 0x0540. The bitmap comes before the tab text, then the
// status text, and the page data last. A bitmap that cannot be loaded is still sent, as 0.
const InsertRow kInsertRows[] = {
    {"NoTab", BKA_MAJOR, kBitmapId, {Insert(0x0140), kSetPageData}},
    {"Text",
     BKA_MAJOR | BKA_TEXT,
     kBitmapId,
     {Insert(0x0540), Book(BKM_SETTABTEXT, kNewPage, 0, "Tab"), kSetPageData}},
    {"Bitmap",
     BKA_BITMAP,
     kBitmapId,
     {Insert(0x0900), Book(BKM_SETTABBITMAP, kNewPage, kLoadedBitmap), kSetPageData}},
    {"MissingBitmap",
     BKA_BITMAP,
     kMissingId,
     {Insert(0x0900), Book(BKM_SETTABBITMAP, kNewPage, 0), kSetPageData}},
    {"StatusText",
     BKA_STATUSTEXTON,
     kBitmapId,
     {Insert(0x0101), Book(BKM_SETSTATUSLINETEXT, kNewPage, 0, "Status"), kSetPageData}},
    {"Everything",
     BKA_AUTOPAGESIZE | BKA_BITMAP | BKA_TEXT | BKA_STATUSTEXTON,
     kBitmapId,
     {Insert(0x0D01), Book(BKM_SETTABBITMAP, kNewPage, kLoadedBitmap),
      Book(BKM_SETTABTEXT, kNewPage, 0, "Tab"), Book(BKM_SETSTATUSLINETEXT, kNewPage, 0, "Status"),
      kSetPageData}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqInsertNotebookPageTest, ::testing::ValuesIn(kInsertRows),
                         [](const ::testing::TestParamInfo<InsertRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

Sent QueryFirstPage() { return {0, BKM_QUERYPAGEID, 0, Mp(MPFROM2SHORT(BKA_FIRST, 0)), ""}; }
// The notebook is asked for one page at a time, each found from the id of the page before it.
Sent QueryPageAfter(ULONG ulPage) { return Book(BKM_QUERYPAGEID, ulPage, Mp(MPFROM2SHORT(BKA_NEXT, 0))); }

// sPageIndex counts from 0. With the ids 0x101, 0x102 and 0x103, index 2 takes three queries: the
// first page, the one after 0x101 and the one after 0x102, which is 0x103.
struct BindRow {
    const char* pszName;
    USHORT usStyle;
    SHORT sPageIndex;
    ULONG ulPageId;  // the page it is bound to
    std::vector<Sent> aExpected;
};

void PrintTo(const BindRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqBindNotebookPageTest : public ZeqControlUtilsTest, public ::testing::WithParamInterface<BindRow> {};

TEST_P(ZeqBindNotebookPageTest, AtWmInitDlg) {
    const BindRow& row = GetParam();
    recorders.aulPageIds = {0x101, 0x102, 0x103};
    char szTab[] = "Tab", szStatus[] = "Status";
    // The notebook handle and page id start empty and are filled in by the binding. The other
    // fields are what the binding works from.
    ZeqNotebookPage page = {NULLHANDLE, 0, row.usStyle, kBitmapId, szTab, szStatus, row.sPageIndex};
    pPageForNextClient = &page;

    // The page client is built with the notebook as its creation parameter.
    const HWND hwndPage = Client(MPFROMHWND(hwndNotebook));
    ASSERT_NE(hwndPage, NULLHANDLE);

    EXPECT_EQ(page.hwndNotebook, hwndNotebook);
    EXPECT_EQ(page.ulPageId, row.ulPageId);
    // The page client was given the notebook's handle in WM_INITDLG, but after the binding its
    // creation parameter is that of the client holding the notebook, so page and holder share the
    // same data.
    EXPECT_EQ(ZeqQueryInstance(hwndPage)->pCreateParams, &iHolderParam)
        << "not the holder's creation parameter";
    // The notebook must be given the page's frame, which is the parent of the page client, and not
    // the client itself.
    ExpectSent(hwndNotebook, row.aExpected, WinQueryWindow(hwndPage, QW_PARENT));
}

// Binding works on a page that is already in the notebook, so no insertion is expected. The tab
// and status texts are set as the style asks, and the page window comes last.
const BindRow kBindRows[] = {
    {"FirstPageWithoutTabs",
     BKA_MAJOR,
     0,
     0x101,
     {QueryFirstPage(), Book(BKM_SETPAGEWINDOWHWND, 0x101, kPageFrame)}},
    {"SecondPageWithText",
     BKA_TEXT,
     1,
     0x102,
     {QueryFirstPage(), QueryPageAfter(0x101), Book(BKM_SETTABTEXT, 0x102, 0, "Tab"),
      Book(BKM_SETPAGEWINDOWHWND, 0x102, kPageFrame)}},
    {"ThirdPageWithEverything",
     BKA_MAJOR | BKA_BITMAP | BKA_TEXT | BKA_STATUSTEXTON,
     2,
     0x103,
     {QueryFirstPage(), QueryPageAfter(0x101), QueryPageAfter(0x102),
      Book(BKM_SETTABBITMAP, 0x103, kLoadedBitmap), Book(BKM_SETTABTEXT, 0x103, 0, "Tab"),
      Book(BKM_SETSTATUSLINETEXT, 0x103, 0, "Status"), Book(BKM_SETPAGEWINDOWHWND, 0x103, kPageFrame)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqBindNotebookPageTest, ::testing::ValuesIn(kBindRows),
                         [](const ::testing::TestParamInfo<BindRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

TEST_F(ZeqControlUtilsTest, TurnToNotebookPageNeedsABinding) {
    EXPECT_FALSE(ZeqTurnToNotebookPage(NULLHANDLE));
    EXPECT_FALSE(ZeqTurnToNotebookPage(hwndSlider)) << "a window without a record";
    EXPECT_FALSE(ZeqTurnToNotebookPage(hwndClient)) << "a client that is no page";
    // A refused call must not reach any of the controls, so the shared list is still empty here.
    EXPECT_EQ(recorders.aSent, std::vector<Sent>{});

    // A page client bound to the second page.
    recorders.aulPageIds = {0x101, 0x102};
    ZeqNotebookPage page = {NULLHANDLE, 0, 0, 0, nullptr, nullptr, 1};
    pPageForNextClient = &page;
    const HWND hwndPage = Client(MPFROMHWND(hwndNotebook));
    // The turn below is checked against this page id, so there is no point in going on if the
    // binding went wrong.
    ASSERT_EQ(page.ulPageId, 0x102u);
    // Drops the queries and the page window message that the binding caused, so that the turn is
    // the one message left to compare.
    recorders.aSent.clear();

    EXPECT_TRUE(ZeqTurnToNotebookPage(hwndPage));
    ExpectSent(hwndNotebook, {Book(BKM_TURNTOPAGE, 0x102, 0)});
}

// ---- Value set ----

char szItemText[] = "Item";
const MPARAM kItem = MPFROM2SHORT(2, 3);  // row 2, column 3

// The low half of mp2 names the attribute and the high half, TRUE, switches it on.
Sent ItemAttr(USHORT usAttr) { return {0, VM_SETITEMATTR, Mp(kItem), Mp(MPFROM2SHORT(usAttr, TRUE)), ""}; }
// What mp2 means depends on the item's attribute: the text's address, a colour index, or a pointer
// or bitmap handle. The attribute therefore has to be set before the item.
Sent Item(std::uintptr_t mp2) { return {0, VM_SETITEM, Mp(kItem), mp2, ""}; }

// pfnRoutine is a plain function pointer, so the lambdas in the rows cannot capture anything. The
// item and its text are at namespace scope for that reason.
struct ValueSetRow {
    const char* pszName;
    MRESULT (*pfnRoutine)(HWND hwnd);
    MRESULT mrExpected;
    std::vector<Sent> aExpected;
};

void PrintTo(const ValueSetRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqValueSetTest : public ZeqControlUtilsTest, public ::testing::WithParamInterface<ValueSetRow> {};

TEST_P(ZeqValueSetTest, Row) {
    const ValueSetRow& row = GetParam();
    EXPECT_EQ(row.pfnRoutine(hwndClient), row.mrExpected);
    ExpectSent(hwndValueSet, row.aExpected);
}

// Setting an attribute takes one message, setting a value two: colour 7 is sent as attribute
// 0x0010, then as item value 7. When a resource is missing both messages still go out, with 0 as
// the value.
const ValueSetRow kValueSetRows[] = {
    {"Attr",
     [](HWND h) { return ZeqSetValueSetAttr(h, kValueSetId, kItem, VIA_DISABLED); },
     RecorderAnswer(VM_SETITEMATTR),
     {ItemAttr(0x0040)}},
    {"Text",
     [](HWND h) { return ZeqSetValueSetText(h, kValueSetId, kItem, szItemText); },
     RecorderAnswer(VM_SETITEM),
     {ItemAttr(0x0004), Item(Mp(szItemText))}},
    {"Color",
     [](HWND h) { return ZeqSetValueSetColor(h, kValueSetId, kItem, 7); },
     RecorderAnswer(VM_SETITEM),
     {ItemAttr(0x0010), Item(7)}},
    {"Icon",
     [](HWND h) { return ZeqSetValueSetIcon(h, kValueSetId, kItem, kPointerId, NULLHANDLE); },
     RecorderAnswer(VM_SETITEM),
     {ItemAttr(0x0002), Item(kLoadedPointer)}},
    {"MissingIcon",
     [](HWND h) { return ZeqSetValueSetIcon(h, kValueSetId, kItem, kMissingId, NULLHANDLE); },
     RecorderAnswer(VM_SETITEM),
     {ItemAttr(0x0002), Item(0)}},
    // The bitmap routine answers what releasing its presentation space gave.
    {"Bitmap",
     [](HWND h) { return MRFROMLONG(ZeqSetValueSetBitmap(h, kValueSetId, kItem, kBitmapId, NULLHANDLE)); },
     MRFROMLONG(TRUE),
     {ItemAttr(0x0001), Item(kLoadedBitmap)}},
    {"MissingBitmap",
     [](HWND h) { return MRFROMLONG(ZeqSetValueSetBitmap(h, kValueSetId, kItem, kMissingId, NULLHANDLE)); },
     MRFROMLONG(TRUE),
     {ItemAttr(0x0001), Item(0)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqValueSetTest, ::testing::ValuesIn(kValueSetRows),
                         [](const ::testing::TestParamInfo<ValueSetRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

// ---- Container ----

struct ViewRow {
    const char* pszName;
    ULONG flBefore;
    ULONG flView;
    ULONG flAfter;
};

void PrintTo(const ViewRow& row, std::ostream* pos) { *pos << row.pszName; }

class ZeqContainerViewTest : public ZeqControlUtilsTest, public ::testing::WithParamInterface<ViewRow> {};

TEST_P(ZeqContainerViewTest, Row) {
    const ViewRow& row = GetParam();
    // The recording container answers the query from this record, so these are the attributes the
    // routine starts from.
    recorders.cnri.flWindowAttr = row.flBefore;
    recorders.cnri.cRecords = 5;

    EXPECT_EQ(ZeqSetContainerView(hwndClient, kContainerId, row.flView), RecorderAnswer(CM_SETCNRINFO));

    // One record, filled by the query and handed back with the new view.
    ASSERT_EQ(recorders.aSent.size(), 2u);
    // The address belongs to the routine's own record, so it is compared as a number and not read
    // through. Both messages must carry the same one.
    const std::uintptr_t pcnri = recorders.aSent[0].mp1;
    ASSERT_NE(pcnri, 0u);
    // CMA_FLWINDOWATTR limits the update to the window attributes, and the last field is the value
    // they had when the record was handed back.
    ExpectSent(hwndContainer, {{0, CM_QUERYCNRINFO, pcnri, sizeof(CNRINFO), ""},
                               {0, CM_SETCNRINFO, pcnri, CMA_FLWINDOWATTR, "", row.flAfter}});
}

// In the first row the view bits 0x7F and CA_TREELINE, 0x00400000, are cleared from 0xFFFFFFFF,
// which leaves 0xFFBFFF80. CV_NAME, 0x02, and CV_FLOW, 0x10, then make it 0xFFBFFF92. A container
// title survives a change of view, but tree lines must be asked for again.
const ViewRow kViewRows[] = {
    // Of all the bits only the seven views and the tree lines are cleared.
    {"OtherBitsKept", 0xFFFFFFFF, CV_NAME | CV_FLOW, 0xFFBFFF92},
    {"TreeToText", CV_TREE | CV_MINI | CA_TREELINE | CA_CONTAINERTITLE, CV_TEXT, CA_CONTAINERTITLE | CV_TEXT},
    {"TextToTreeWithLines", CV_TEXT | CV_DETAIL, CV_TREE | CA_TREELINE, CV_TREE | CA_TREELINE},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeqContainerViewTest, ::testing::ValuesIn(kViewRows),
                         [](const ::testing::TestParamInfo<ViewRow>& rowInfo) {
                             return rowInfo.param.pszName;
                         });

// CMA_ITEMORDER asks for the records in the container's item order and not in their z-order.
Sent QueryFirstRecord() { return {0, CM_QUERYRECORD, 0, Mp(MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)), ""}; }
Sent QueryRecordAfter(RECORDCORE& rec) {
    return {0, CM_QUERYRECORD, Mp(&rec), Mp(MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)), ""};
}
// The low half of mp2 says whether to set or clear, the high half which emphasis.
Sent Emphasis(RECORDCORE& rec, USHORT fSet, USHORT usEmphasis) {
    return {0, CM_SETRECORDEMPHASIS, Mp(&rec), Mp(MPFROM2SHORT(fSet, usEmphasis)), ""};
}

// Three records take seven messages: the first query, then an emphasis and a query for each
// record. The last query finds no record, which ends the walk, and its null answer is what the
// routine returns.
TEST_F(ZeqControlUtilsTest, AllRecordsEmphasisWalksTheRecordsInOrder) {
    RECORDCORE arec[3] = {};
    recorders.apRecords = {&arec[0], &arec[1], &arec[2]};

    EXPECT_EQ(ZeqSetAllRecordsEmphasis(hwndClient, kContainerId, CRA_SELECTED, TRUE), nullptr);

    ExpectSent(hwndContainer,
               {QueryFirstRecord(), Emphasis(arec[0], TRUE, CRA_SELECTED), QueryRecordAfter(arec[0]),
                Emphasis(arec[1], TRUE, CRA_SELECTED), QueryRecordAfter(arec[1]),
                Emphasis(arec[2], TRUE, CRA_SELECTED), QueryRecordAfter(arec[2])});
}

TEST_F(ZeqControlUtilsTest, AllRecordsEmphasisOfAnEmptyContainerOnlyAsks) {
    EXPECT_EQ(ZeqSetAllRecordsEmphasis(hwndClient, kContainerId, CRA_CURSORED, FALSE), nullptr);
    ExpectSent(hwndContainer, {QueryFirstRecord()});
}

// A record taken out while its emphasis changes is one the container no longer knows: the walk
// ends there instead of asking for the record after it for ever.
TEST_F(ZeqControlUtilsTest, AllRecordsEmphasisEndsAtARecordTakenOut) {
    // Two records, so that a walk that wrongly went on would be seen changing the second one.
    RECORDCORE arec[2] = {};
    recorders.apRecords = {&arec[0], &arec[1]};
    recorders.fRemoveOnEmphasis = true;

    // The container answers -1 when asked for the record after one it does not know. The walk must
    // treat that as an end as well as null, and it returns the -1, so the caller can tell a broken
    // walk from a complete one.
    EXPECT_EQ(ZeqSetAllRecordsEmphasis(hwndClient, kContainerId, CRA_SELECTED, FALSE),
              MRFROMP(reinterpret_cast<PRECORDCORE>(std::intptr_t{-1})));
    ExpectSent(hwndContainer,
               {QueryFirstRecord(), Emphasis(arec[0], FALSE, CRA_SELECTED), QueryRecordAfter(arec[0])});
}

}  // namespace
