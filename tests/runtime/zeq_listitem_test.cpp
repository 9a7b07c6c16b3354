// Owner-drawn list items in columns: items drawn into a canvas window's presentation space and
// read back from the screen (text is drawn without antialiasing, so ink is exactly the foreground
// colour), their colours and selection state, measuring, and the common client procedure routing
// WM_DRAWITEM and WM_MEASUREITEM from a real owner-drawn list box.
#include "window/zeq_listitem.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/colors.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"
#include "window/zeq_client.h"
#include "window/zeq_instance.h"

namespace {

using test_support::Box;

constexpr PCSZ kClientClass = "ZeqListItemTest.Client";
constexpr USHORT kListId = 201;
constexpr USHORT kButtonId = 202;
constexpr USHORT kNoSuchId = 299;

// The canvas the items are drawn on, in desktop coordinates.
constexpr LONG kCanvasX = 400, kCanvasY = 100, kCanvasCx = 500, kCanvasCy = 60;
constexpr LONG kItemBottom = 10;

// The list box's colours, RGB values unlike each other and the canvas.
constexpr LONG kBack = 0x204060, kFore = 0xF0E0D0;
constexpr LONG kHiliteBack = 0x602020, kHiliteFore = 0x20F020;
constexpr LONG kDisabledBack = 0x505050, kDisabledFore = 0xA0A0A0;

MRESULT ClientMessage(ZeqInstance* pInst) {
    if (pInst->msg == WM_PAINT) {
        WinEndPaint(WinBeginPaint(pInst->hwnd, NULLHANDLE, nullptr));
        return 0;
    }
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}

MRESULT fnwpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClientMessage);
}

std::uint32_t Rgb(LONG lColor, pm::gfx::ColorRole role) { return pm::gfx::rgb_of(lColor, role); }
std::uint32_t BackRgb(LONG lColor) { return Rgb(lColor, pm::gfx::ColorRole::kBackground); }
std::uint32_t ForeRgb(LONG lColor) { return Rgb(lColor, pm::gfx::ColorRole::kForeground); }

class ZeqListItemTest : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, kClientClass, fnwpClient, 0, 8));
        ASSERT_TRUE(test_support::register_canvas(hab));
        FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
        hwndFrame = track(WinCreateWindow(HWND_DESKTOP, WC_FRAME, "List items", WS_VISIBLE, 20, 300, 300, 200,
                                          NULLHANDLE, HWND_TOP, 10004, &fcd, nullptr));
        ASSERT_NE(hwndFrame, NULLHANDLE);
        hwndClient = WinCreateWindow(hwndFrame, kClientClass, "", WS_VISIBLE, 0, 0, 300, 200, hwndFrame,
                                     HWND_TOP, FID_CLIENT, nullptr, nullptr);
        ASSERT_NE(ZeqQueryInstance(hwndClient), nullptr);
        hwndList = WinCreateWindow(hwndClient, WC_LISTBOX, "", WS_VISIBLE | LS_NOADJUSTPOS, 10, 10, 200, 100,
                                   hwndClient, HWND_TOP, kListId, nullptr, nullptr);
        ASSERT_NE(hwndList, NULLHANDLE);
        ASSERT_NE(WinCreateWindow(hwndClient, WC_BUTTON, "", WS_VISIBLE | BS_PUSHBUTTON, 220, 10, 60, 20,
                                  hwndClient, HWND_TOP, kButtonId, nullptr, nullptr),
                  NULLHANDLE);
        hwndCanvas =
            track(WinCreateWindow(HWND_DESKTOP, test_support::kCanvasClass, "", WS_VISIBLE, kCanvasX,
                                  kCanvasY, kCanvasCx, kCanvasCy, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr));
        ASSERT_NE(hwndCanvas, NULLHANDLE);
        ASSERT_EQ(WinSendMsg(hwndList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("")), nullptr);
        test_support::park_pointer();
        ASSERT_TRUE(test_support::pump_all(hab));
        const HPS hps = WinGetPS(hwndCanvas);
        GpiQueryFontMetrics(hps, sizeof fmCanvas, &fmCanvas);
        WinReleasePS(hps);
        cx = fmCanvas.lAveCharWidth + 3;
        // The item is 5 pixels (an odd number) higher than the text, so that centring the text in it
        // and in it without its bottom row give different places.
        cyItem = fmCanvas.lMaxAscender + fmCanvas.lMaxDescender + 5;
    }

    void SetColors(bool fDisabledToo) {
        const std::pair<ULONG, LONG> aParams[] = {
            {PP_BACKGROUNDCOLOR, kBack},
            {PP_FOREGROUNDCOLOR, kFore},
            {PP_HILITEBACKGROUNDCOLOR, kHiliteBack},
            {PP_HILITEFOREGROUNDCOLOR, kHiliteFore},
            {PP_DISABLEDBACKGROUNDCOLOR, kDisabledBack},
            {PP_DISABLEDFOREGROUNDCOLOR, kDisabledFore},
        };
        for (auto [id, lValue] : aParams) {
            if (!fDisabledToo && (id == PP_DISABLEDBACKGROUNDCOLOR || id == PP_DISABLEDFOREGROUNDCOLOR))
                continue;
            ASSERT_TRUE(WinSetPresParam(hwndList, id, sizeof lValue, &lValue));
        }
    }

    // Item 0 of the list box gets the text; the canvas is cleared and the item drawn on it through
    // the control id usId. The record as the routine left it.
    OWNERITEM Draw(const std::string& strText, RECTL rclItem, ULONG fsState = 0, ULONG fsStateOld = 0,
                   USHORT usId = kListId, MRESULT* pmr = nullptr) {
        EXPECT_TRUE(WinSendMsg(hwndList, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP(strText.c_str())));
        const HPS hps = WinGetPS(hwndCanvas);
        RECTL rclAll{0, 0, kCanvasCx, kCanvasCy};
        WinFillRect(hps, &rclAll, test_support::kCanvasRgb);
        OWNERITEM item{hwndList, hps, fsState, 0, fsStateOld, 0, rclItem, 0, 0};
        const MRESULT mr = ZeqDrawListItem(hwndClient, MPFROMSHORT(usId), &item);
        if (pmr != nullptr) *pmr = mr;
        WinReleasePS(hps);
        return item;
    }

    RECTL Item(LONG xLeftCells, LONG xRightCells) const {
        return RECTL{xLeftCells * cx, kItemBottom, xRightCells * cx, kItemBottom + cyItem};
    }

    // The canvas pixel (canvas coordinates).
    std::uint32_t Pixel(LONG x, LONG y) const {
        return test_support::screen_pixel(kCanvasX + x, kCanvasY + y);
    }

    // The box of the pixels of colour rgb in canvas columns [x0, x1), in canvas coordinates.
    Box Ink(LONG x0, LONG x1, std::uint32_t rgb) const {
        const RECTL area{kCanvasX + std::max<LONG>(x0, 0), kCanvasY, kCanvasX + std::min(x1, kCanvasCx),
                         kCanvasY + kCanvasCy};
        Box box = test_support::pixels_box(area, [rgb](std::uint32_t px) { return px == rgb; });
        if (box.empty()) return box;
        return Box{box.x0 - kCanvasX, box.y0 - kCanvasY, box.x1 - kCanvasX, box.y1 - kCanvasY};
    }

    HWND hwndFrame = NULLHANDLE;
    HWND hwndClient = NULLHANDLE;
    HWND hwndList = NULLHANDLE;
    HWND hwndCanvas = NULLHANDLE;
    FONTMETRICS fmCanvas{};
    LONG cx = 0;  // a column character cell of the canvas's font
    LONG cyItem = 0;
};

// ---- Columns ----

enum class Run { kLeft, kRight, kDots };

// Text drawn in cells [cellFrom, cellTo) of the canvas.
struct Drawn {
    LONG cellFrom, cellTo;
    Run run;
};

struct ColumnCase {
    const char* pszName;
    std::string strText;
    LONG xLeftCells, xRightCells;  // the item
    std::vector<Drawn> aDrawn;     // left to right; nothing is drawn elsewhere on the canvas
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.pszName; }

class ZeqListColumns : public ZeqListItemTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ZeqListColumns, Geometry) {
    const ColumnCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetColors(true));
    MRESULT mr = nullptr;
    Draw(c.strText, Item(c.xLeftCells, c.xRightCells), 0, 0, kListId, &mr);
    EXPECT_EQ(LONGFROMMR(mr), static_cast<ULONG>(TRUE));
    const std::uint32_t rgbFore = ForeRgb(kFore);
    // Glyphs sit a pixel or two inside their advance; dots are a few pixels high, digits and
    // letters more than that.
    const LONG cxBearing = 2, cyDotsMax = 3;
    LONG xFree = 0;  // where the last run ended
    for (const Drawn& drawn : c.aDrawn) {
        const LONG x0 = drawn.cellFrom * cx, x1 = drawn.cellTo * cx;
        EXPECT_TRUE(Ink(xFree, x0, rgbFore).empty())
            << "ink before cell " << drawn.cellFrom << ": " << Ink(xFree, x0, rgbFore);
        const Box box = Ink(x0, x1, rgbFore);
        ASSERT_FALSE(box.empty()) << "cells " << drawn.cellFrom << ".." << drawn.cellTo;
        const LONG cyInk = box.y1 - box.y0;
        switch (drawn.run) {
            case Run::kLeft:
                EXPECT_LE(box.x0 - x0, cxBearing) << box;
                EXPECT_GT(cyInk, cyDotsMax) << box;
                break;
            case Run::kRight:
                EXPECT_LE(x1 - box.x1, cxBearing) << box;
                EXPECT_GE(box.x0, x0 + cx / 2) << "the blank's place is left empty: " << box;
                EXPECT_GT(cyInk, cyDotsMax) << box;
                break;
            case Run::kDots:
                EXPECT_LE(box.x0 - x0, cxBearing) << box;
                EXPECT_LE(cyInk, cyDotsMax) << box;
                break;
        }
        xFree = x1;
    }
    EXPECT_TRUE(Ink(xFree, kCanvasCx, rgbFore).empty()) << Ink(xFree, kCanvasCx, rgbFore);
}

const std::string kLong(259, 'W');  // with its end, past the routine's stack buffer

const ColumnCase kColumnCases[] = {
    {"WordLeftDigitsRight", "Abcd\xFF 12\xFF", 0, 20, {{0, 4, Run::kLeft}, {5, 8, Run::kRight}}},
    {"TextAfterTheLastEndIsNotDrawn",
     "Abcd\xFF 12\xFFtail",
     0,
     20,
     {{0, 4, Run::kLeft}, {5, 8, Run::kRight}}},
    {"OneEndBetweenTwoWords", "Abcd\xFF 12", 0, 20, {{0, 4, Run::kLeft}}},
    {"RightColumnTooWideIsDots", "Abcd\xFF 12\xFF", 0, 6, {{0, 4, Run::kLeft}, {5, 6, Run::kDots}}},
    {"LeftColumnTooWideIsCut",
     "Abcd\xFF"
     "12\xFF",
     0,
     6,
     {{0, 4, Run::kLeft}, {5, 6, Run::kLeft}}},
    {"ColumnEndingAtTheItemsEdge", "Abcd\xFF 12\xFF", 0, 8, {{0, 4, Run::kLeft}, {5, 8, Run::kRight}}},
    {"NoEndIsOneLeftColumn", "12 Abcd", 3, 20, {{3, 20, Run::kLeft}}},
    // The first column lies left of the canvas; the second starts at the canvas's edge.
    {"LongTextIsReadWhole", kLong + "\xFF 12\xFF", -260, 20, {{0, 3, Run::kRight}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqListColumns, ::testing::ValuesIn(kColumnCases),
                         [](const ::testing::TestParamInfo<ColumnCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// ---- Colours and selection state ----

struct ColorCase {
    const char* pszName;
    bool fParams;
    bool fDisabledParams;
    bool fDisabled;
    ULONG fsState, fsStateOld;
    LONG lBack, lFore;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.pszName; }

class ZeqListColors : public ZeqListItemTest, public ::testing::WithParamInterface<ColorCase> {};

// The fill and the text colour; the state fields end cleared (the emphasis is drawn here).
TEST_P(ZeqListColors, FillTextAndState) {
    const ColorCase& c = GetParam();
    if (c.fParams) {
        ASSERT_NO_FATAL_FAILURE(SetColors(c.fDisabledParams));
    }
    WinEnableWindow(hwndList, !c.fDisabled);
    const OWNERITEM item = Draw("Ab\xFF", Item(0, 20), c.fsState, c.fsStateOld);
    EXPECT_EQ(Pixel(15 * cx, kItemBottom + cyItem / 2), BackRgb(c.lBack));
    EXPECT_FALSE(Ink(0, 2 * cx, ForeRgb(c.lFore)).empty());
    EXPECT_EQ(item.fsState, 0u);
    EXPECT_EQ(item.fsStateOld, 0u);
}

const ColorCase kColorCases[] = {
    {"Normal", true, true, false, 0, 0, kBack, kFore},
    {"Selected", true, true, false, TRUE, 0, kHiliteBack, kHiliteFore},
    {"StillSelected", true, true, false, TRUE, TRUE, kHiliteBack, kHiliteFore},
    {"Deselected", true, true, false, 0, TRUE, kBack, kFore},
    {"Disabled", true, true, true, 0, 0, kDisabledBack, kDisabledFore},
    {"DisabledSelected", true, true, true, TRUE, 0, kHiliteBack, kHiliteFore},
    {"DisabledDeselected", true, true, true, 0, TRUE, kDisabledBack, kDisabledFore},
    {"DisabledWithoutItsColoursIsNormal", true, false, true, 0, 0, kBack, kFore},
    {"Defaults", false, false, false, 0, 0, SYSCLR_ENTRYFIELD, SYSCLR_WINDOWTEXT},
    {"DefaultsSelected", false, false, false, TRUE, 0, CLR_DARKGRAY, CLR_WHITE},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZeqListColors, ::testing::ValuesIn(kColorCases),
                         [](const ::testing::TestParamInfo<ColorCase>& caseInfo) {
                             return caseInfo.param.pszName;
                         });

// An item at y 0 is filled from y 1, its text placed as in the full rectangle.
TEST_F(ZeqListItemTest, BottomRowIsNotFilledButCountsForTheText) {
    ASSERT_NO_FATAL_FAILURE(SetColors(true));
    const LONG xBlank = 15 * cx;
    Draw("Abcd", RECTL{0, kItemBottom, 20 * cx, kItemBottom + cyItem});
    const Box boxRaised = Ink(0, 10 * cx, ForeRgb(kFore));
    EXPECT_EQ(Pixel(xBlank, kItemBottom), BackRgb(kBack));

    Draw("Abcd", RECTL{0, 0, 20 * cx, cyItem});
    EXPECT_EQ(Pixel(xBlank, 0), ULONG{test_support::kCanvasRgb});
    EXPECT_EQ(Pixel(xBlank, 1), BackRgb(kBack));
    EXPECT_EQ(Pixel(xBlank, cyItem - 1), BackRgb(kBack));
    const Box boxAtZero = Ink(0, 10 * cx, ForeRgb(kFore));
    ASSERT_FALSE(boxAtZero.empty());
    EXPECT_EQ(boxAtZero.y0, boxRaised.y0 - kItemBottom);
    EXPECT_EQ(boxAtZero.y1, boxRaised.y1 - kItemBottom);
}

// Other controls and ids that name no child: FALSE, nothing drawn, the state left for the control.
TEST_F(ZeqListItemTest, OnlyListBoxesAreDrawnAndMeasured) {
    for (const USHORT usId : {kButtonId, kNoSuchId}) {
        MRESULT mr = MRFROMLONG(TRUE);
        const OWNERITEM item = Draw("Abcd\xFF 12\xFF", Item(0, 20), TRUE, TRUE, usId, &mr);
        EXPECT_EQ(mr, nullptr) << usId;
        EXPECT_EQ(item.fsState, static_cast<ULONG>(TRUE));
        EXPECT_EQ(item.fsStateOld, static_cast<ULONG>(TRUE));
        const RECTL rclCanvas = test_support::desktop_rect(hwndCanvas);
        EXPECT_TRUE(test_support::pixels_box(rclCanvas, [](std::uint32_t px) {
                        return px != ULONG{test_support::kCanvasRgb};
                    }).empty());
        EXPECT_EQ(ZeqMeasureListItem(hwndClient, MPFROMSHORT(usId), MPFROMSHORT(0)), nullptr) << usId;
    }
    CHAR szClass[16] = "";
    WinQueryClassName(hwndList, sizeof szClass, szClass);
    EXPECT_STREQ(szClass, "#7");
}

// ---- Measuring ----

// Height the font's baseline extent, width a cell of the list box's own font for every byte.
TEST_F(ZeqListItemTest, MeasureCountsEveryByteInTheListsFont) {
    const char szFont[] = "14.Helv";
    ASSERT_TRUE(WinSetPresParam(hwndList, PP_FONTNAMESIZE, sizeof szFont, const_cast<char*>(szFont)));
    FONTMETRICS fmList{};
    const HPS hps = WinGetPS(hwndList);
    GpiQueryFontMetrics(hps, sizeof fmList, &fmList);
    WinReleasePS(hps);
    ASSERT_NE(fmList.lMaxBaselineExt, fmCanvas.lMaxBaselineExt) << "the list box's font is the default one";

    const struct {
        const char* pszText;
        LONG cCells;
    } aCases[] = {{"ab\xFF"
                   "c\xFF",
                   5},
                  {" 1 2", 4},
                  {"", 0}};
    for (const auto& c : aCases) {
        ASSERT_TRUE(WinSendMsg(hwndList, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP(c.pszText)));
        const MRESULT mr = ZeqMeasureListItem(hwndClient, MPFROMSHORT(kListId), MPFROMSHORT(0));
        EXPECT_EQ(SHORT1FROMMR(mr), fmList.lMaxBaselineExt) << c.pszText;
        EXPECT_EQ(SHORT2FROMMR(mr), c.cCells * (fmList.lAveCharWidth + 3)) << c.pszText;
    }
}

// ---- Through the common client procedure ----

// WM_MEASUREITEM and WM_DRAWITEM are answered by the routines, not by WinDefWindowProc.
TEST_F(ZeqListItemTest, ClientProcedureAnswersBoth) {
    ASSERT_TRUE(WinSendMsg(hwndList, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("ab\xFF")));
    const MRESULT mrMeasured = ZeqMeasureListItem(hwndClient, MPFROMSHORT(kListId), MPFROMSHORT(0));
    ASSERT_NE(mrMeasured, WinDefWindowProc(hwndClient, WM_MEASUREITEM, MPFROMSHORT(kListId), MPFROMSHORT(0)));
    EXPECT_EQ(ZeqDefClientProc(hwndClient, WM_MEASUREITEM, MPFROMSHORT(kListId), MPFROMSHORT(0)), mrMeasured);

    ASSERT_NO_FATAL_FAILURE(SetColors(true));
    const HPS hps = WinGetPS(hwndCanvas);
    OWNERITEM item{hwndList, hps, TRUE, 0, 0, 0, Item(0, 20), 0, 0};
    EXPECT_EQ(LONGFROMMR(ZeqDefClientProc(hwndClient, WM_DRAWITEM, MPFROMSHORT(kListId), &item)),
              static_cast<ULONG>(TRUE));
    WinReleasePS(hps);
    EXPECT_EQ(item.fsState, 0u);
    EXPECT_EQ(Pixel(15 * cx, kItemBottom + cyItem / 2), BackRgb(kHiliteBack));
    // Not a list box: FALSE.
    EXPECT_EQ(ZeqDefClientProc(hwndClient, WM_DRAWITEM, MPFROMSHORT(kButtonId), &item), nullptr);
}

// An owner-drawn list box whose owner is the client: its selected item is drawn in the selection
// colours and not inverted afterwards, its columns right-aligned.
TEST_F(ZeqListItemTest, OwnerDrawnListBoxDrawsThroughTheClient) {
    const HWND hwndOwnerDrawn =
        WinCreateWindow(hwndClient, WC_LISTBOX, "", WS_VISIBLE | LS_OWNERDRAW, 10, 120, 200, 60, hwndClient,
                        HWND_TOP, kListId + 10, nullptr, nullptr);
    ASSERT_NE(hwndOwnerDrawn, NULLHANDLE);
    const std::pair<ULONG, LONG> aParams[] = {{PP_BACKGROUNDCOLOR, kBack},
                                              {PP_FOREGROUNDCOLOR, kFore},
                                              {PP_HILITEBACKGROUNDCOLOR, kHiliteBack},
                                              {PP_HILITEFOREGROUNDCOLOR, kHiliteFore}};
    for (auto [id, lValue] : aParams)
        ASSERT_TRUE(WinSetPresParam(hwndOwnerDrawn, id, sizeof lValue, &lValue));
    for (const char* pszText : {"Abcd\xFF 12\xFF", "Efgh\xFF 34\xFF"})
        WinSendMsg(hwndOwnerDrawn, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(pszText));
    WinSendMsg(hwndOwnerDrawn, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    ASSERT_TRUE(test_support::pump_all(hab));

    FONTMETRICS fmList{};
    const HPS hps = WinGetPS(hwndOwnerDrawn);
    GpiQueryFontMetrics(hps, sizeof fmList, &fmList);
    WinReleasePS(hps);
    const RECTL rclList = test_support::desktop_rect(hwndOwnerDrawn);
    const Box boxSelected =
        test_support::pixels_box(rclList, [](std::uint32_t px) { return px == BackRgb(kHiliteBack); });
    ASSERT_FALSE(boxSelected.empty()) << "the selected item was inverted or drawn by the list box";
    EXPECT_EQ(boxSelected.y1 - boxSelected.y0, fmList.lMaxBaselineExt) << boxSelected;
    // The digits of the selected item end where its second column does: 8 cells from its start.
    const RECTL rclSelected{boxSelected.x0, boxSelected.y0, boxSelected.x1, boxSelected.y1};
    const Box boxText =
        test_support::pixels_box(rclSelected, [](std::uint32_t px) { return px == ForeRgb(kHiliteFore); });
    ASSERT_FALSE(boxText.empty());
    const LONG xColumnEnd = boxSelected.x0 + 8 * (fmList.lAveCharWidth + 3);
    EXPECT_LE(boxText.x1, xColumnEnd);
    EXPECT_GE(boxText.x1, xColumnEnd - 2);
}

}  // namespace
