// The value set control: its control data, the item messages, selection and notifications by
// pointer and keyboard, and how it draws colours, bitmaps, icons, the selection frame and the
// focus.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/clock.h"
#include "core/pointer.h"
#include "gfx/colors.h"
#include "input/input.h"
#include "recording_owner.h"
#include "support/platform_fixture.h"
#include "support/screen_probe.h"

namespace {

using pm::core::Clock;
using test_support::Box;
using test_support::kCanvasRgb;
using test_support::kOwnerX;
using test_support::kOwnerY;
using test_support::pixels_box;
using test_support::screen_pixel;

// Drives a value set inside a recording owner window and judges it from outside: by its answers to
// messages, by the WM_CONTROL notices the owner collected and by pixels read from the screen.
// Tests create the control with make or make_grid, which store its handle in set; the sending
// helpers use that handle, so creation comes first. click and key inject input and pump the queue
// before they return, and show does the same for painting before pixels are read. Expected
// positions come from item_on_desktop, which works from the constants here and does not ask the
// control.
constexpr USHORT kId = 77;
constexpr LONG kSetX = 20, kSetY = 20;
// Three rows by four columns over 200 by 150 pixels: cells of 50 by 50, each item 44 by 44
// inside the room its selection frame takes.
constexpr USHORT kRows = 3, kColumns = 4;
// kCell is 200 / 4 and also 150 / 3, and nothing recomputes it, so a change to the size or the
// grid has to change it too. kRoom is, on each side of an item, one pixel of ground, where the
// focus dots go, and two pixels of frame.
constexpr LONG kSetCx = 200, kSetCy = 150, kCell = 50, kRoom = 3;

const std::uint32_t kGround = pm::gfx::rgb_of(SYSCLR_DIALOGBACKGROUND);

// Serves for two things: a notification the owner received, and a bare grid position from
// selected(), which leaves id and code at 0.
struct Notice {
    USHORT id;
    USHORT code;
    USHORT row;
    USHORT column;
    bool operator==(const Notice&) const = default;
};
constexpr LONG kOwnerFill = 0x40E0A0;

// Found by GoogleTest through the argument's namespace, so a failed comparison prints the four
// numbers and not raw bytes.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << "{" << n.id << ", " << n.code << ", " << n.row << ", " << n.column << "}";
}

// Packs the row into the low half and the column into the high half: row 2, column 3 is
// 0x00030002. Both count from 1.
MPARAM at(USHORT row, USHORT column) { return MPFROM2SHORT(row, column); }

class ValueSet : public test_support::PlatformTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the lines below would run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(PlatformTest::SetUp());
        // The clicks are kept apart by advancing the clock by hand, which needs virtual time.
        ASSERT_EQ(Clock::mode(), pm::core::ClockMode::virtual_time) << "run with PM_DISPLAY=headless";
        pm::controls::register_value_set(hab);
        Clock::advance(std::chrono::seconds(10));  // no double click with an earlier test's click
        owner = track(recording.create(hab, 300, 250, kCanvasRgb));
        ASSERT_NE(owner, NULLHANDLE);
        // Plays the owner's part for owner-drawn items: it fills the rectangle with a colour the
        // tests can look for and answers TRUE. The record is copied because the tests read it long
        // after the message has returned. Other messages get no answer from here.
        recording.answer = [this](HWND, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
            if (msg != WM_DRAWITEM) return std::nullopt;
            auto* item = static_cast<OWNERITEM*>(mp2);
            drawn_items.push_back(*item);
            WinFillRect(item->hps, &item->rclItem, kOwnerFill);
            return MRFROMLONG(TRUE);
        };
        test_support::park_pointer();
    }

    // A value set of rows by columns in the owner; NULLHANDLE when its creation failed.
    HWND make(ULONG style = 0, const void* control_data = nullptr) {
        // Overwrites set, so the helpers below talk to the newest control. The const_cast is there
        // because the control data parameter is not const.
        set = track(WinCreateWindow(owner, WC_VALUESET, "", WS_VISIBLE | style, kSetX, kSetY, kSetCx, kSetCy,
                                    owner, HWND_TOP, kId, const_cast<void*>(control_data), nullptr));
        return set;
    }
    HWND make_grid(ULONG style = 0) {
        // A local is enough: the control has to take the rows and columns out of it during
        // creation, as the record is gone once make returns.
        const VSCDATA data{sizeof(VSCDATA), kRows, kColumns};
        return make(style, &data);
    }

    LONG send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) const {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(set, msg, mp1, mp2)));
    }
    // What the run-time sends: the attribute first, then the value.
    void set_item(USHORT row, USHORT column, USHORT attribute, MPARAM value) const {
        // The order matters. Turning on a different content attribute drops the item's value, so a
        // value sent first would be lost.
        EXPECT_EQ(send(VM_SETITEMATTR, at(row, column), MPFROM2SHORT(attribute, TRUE)), TRUE);
        EXPECT_EQ(send(VM_SETITEM, at(row, column), value), TRUE);
    }
    void disable(USHORT row, USHORT column) const {
        send(VM_SETITEMATTR, at(row, column), MPFROM2SHORT(VIA_DISABLED, TRUE));
    }
    Notice selected() const {
        // Undoes the packing of at(): an answer of 0x00030002 becomes row 2, column 3. An answer
        // of 0 means nothing is selected and gives row 0, column 0.
        const LONG answer = send(VM_QUERYSELECTEDITEM);
        return Notice{0, 0, static_cast<USHORT>(answer & 0xFFFF), static_cast<USHORT>(answer >> 16)};
    }

    // The item's rectangle on the desktop, from the grid's arithmetic.
    static RECTL item_on_desktop(USHORT row, USHORT column) {
        // The y axis points up while rows count down from the top, hence the subtraction from the
        // top edge. For row 2, column 3, measured from the owner's corner: left is 20 + 100 + 3 =
        // 123, top is 20 + 150 - 50 - 3 = 117, right is 167 and bottom is 73. Right and top are
        // one past the last pixel.
        const LONG left = kOwnerX + kSetX + (column - 1) * kCell + kRoom;
        const LONG top = kOwnerY + kSetY + kSetCy - (row - 1) * kCell - kRoom;
        return RECTL{left, top - (kCell - 2 * kRoom), left + kCell - 2 * kRoom, top};
    }
    static POINTL middle_of(USHORT row, USHORT column) {
        const RECTL rect = item_on_desktop(row, column);
        return POINTL{(rect.xLeft + rect.xRight) / 2, (rect.yBottom + rect.yTop) / 2};
    }

    void pump() const { ASSERT_TRUE(test_support::pump_all(hab)); }
    // For a double click both presses are injected with no clock advance between them, so they
    // fall at the same virtual time. The advance after the pump keeps the next call from pairing
    // with this one.
    void click(POINTL where, bool twice = false) const {
        pm::input::pointer_moved(where);
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            pm::input::button_pressed(1);
            pm::input::button_released(1);
        }
        pump();
        Clock::advance(std::chrono::seconds(10));  // the next click is a click of its own
    }
    void key(USHORT virtual_key) const {
        // Space is the one key here that also carries a character; the others send 0.
        pm::input::key_pressed(virtual_key, 0, virtual_key == VK_SPACE ? ' ' : 0);
        pm::input::key_released(virtual_key, 0, virtual_key == VK_SPACE ? ' ' : 0);
        pump();
    }
    // Call it after the last change and before reading pixels: the pump lets the pending painting
    // happen, and parking the pointer afterwards undoes what a click did to its position.
    void show() const {
        pump();
        test_support::park_pointer();
    }

    // The WM_CONTROL the owner got, in order.
    std::vector<Notice> notices() const {
        std::vector<Notice> out;
        for (const test_support::OwnerMessage& m : recording.received(WM_CONTROL)) {
            // The second parameter holds row and column in the same halves as at(). Focus notices
            // arrive with both at 0.
            out.push_back({m.id(), m.code(), SHORT1FROMMP(m.mp2), SHORT2FROMMP(m.mp2)});
        }
        return out;
    }

    test_support::RecordingOwner recording;
    std::vector<OWNERITEM> drawn_items;  // WM_DRAWITEM records as the owner received them
    HWND owner = NULLHANDLE;
    HWND set = NULLHANDLE;
};

// ---- Control data ----

TEST_F(ValueSet, ControlDataSizesTheGridAndBadDataFailsTheCreation) {
    struct Case {
        const char* name;
        std::vector<unsigned char> data;  // empty: no control data
        bool created;
        USHORT rows, columns;
    };
    const auto bytes = [](ULONG cb, USHORT rows, USHORT columns) {
        // The vector has one spare byte in front, and the record is copied in with memcpy because
        // that address is not aligned for a VSCDATA. The reader must start at data() + 1.
        std::vector<unsigned char> out(sizeof(VSCDATA) + 1);  // + 1: read from an odd address
        const VSCDATA data{cb, rows, columns};
        std::memcpy(out.data() + 1, &data, sizeof data);
        return out;
    };
    const std::vector<Case> cases = {
        {"none: one item", {}, true, 1, 1},
        {"3 by 4, unaligned", bytes(sizeof(VSCDATA), 3, 4), true, 3, 4},
        {"longer record", bytes(sizeof(VSCDATA) + 8, 2, 5), true, 2, 5},
        {"short record", bytes(sizeof(VSCDATA) - 2, 3, 4), false, 0, 0},
        {"no rows", bytes(sizeof(VSCDATA), 0, 4), false, 0, 0},
        {"no columns", bytes(sizeof(VSCDATA), 4, 0), false, 0, 0},
        {"one long column", bytes(sizeof(VSCDATA), 0xFFFF, 1), true, 0xFFFF, 1},
        {"too many items", bytes(sizeof(VSCDATA), 0xFFFF, 0xFFFF), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without control data has an empty vector, where data() + 1 would not be a valid
        // pointer, so it passes null.
        const HWND made = make(0, c.data.empty() ? nullptr : c.data.data() + 1);
        ASSERT_EQ(made != NULLHANDLE, c.created);
        if (!c.created) continue;
        // The last item exists; one past it on either side does not.
        EXPECT_EQ(send(VM_SETITEMATTR, at(c.rows, c.columns), MPFROM2SHORT(VIA_TEXT, TRUE)), TRUE);
        // For the column of 0xFFFF rows the sum 0x10000 is narrowed to USHORT and becomes row 0.
        // That is off the grid as well, since rows count from 1, so FALSE is still the right
        // answer.
        EXPECT_EQ(send(VM_SETITEMATTR, at(c.rows + 1, c.columns), MPFROM2SHORT(VIA_TEXT, TRUE)), FALSE);
        EXPECT_EQ(send(VM_SETITEMATTR, at(c.rows, c.columns + 1), MPFROM2SHORT(VIA_TEXT, TRUE)), FALSE);
        pump();  // it paints, whatever its size
        WinDestroyWindow(made);
    }
}

// ---- Item messages ----

TEST_F(ValueSet, ItemMessagesAnswerAsTheItemsAttributesSay) {
    ASSERT_NE(make_grid(VS_COLORINDEX), NULLHANDLE);
    // A writable array and not a literal, because it is overwritten once the item has been set.
    // The new word has the same four letters, so it fits.
    char source[] = "Blue";
    set_item(1, 1, VIA_TEXT, MPFROMP(source));
    std::strcpy(source, "Gone");  // the item keeps its own copy
    set_item(1, 2, VIA_RGB, MPFROMLONG(0x123456));
    send(VM_SETITEM, at(2, 2), MPFROMLONG(CLR_RED));  // the style's colour index

    // The rows run in order against one control, so they share its state. The refused negative
    // size must leave the metrics alone: the size query after it still expects 44 by 44, packed as
    // 0x002C002C with the width in the low half.
    struct Case {
        const char* name;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
        LONG answer;
    };
    const std::vector<Case> cases = {
        {"a text item's attributes", VM_QUERYITEMATTR, at(1, 1), MPVOID, VIA_TEXT},
        {"an item keeps the style's content", VM_QUERYITEMATTR, at(3, 4), MPVOID, VIA_COLORINDEX},
        {"a colour item's value", VM_QUERYITEM, at(1, 2), MPVOID, 0x123456},
        {"a colour index", VM_QUERYITEM, at(2, 2), MPVOID, CLR_RED},
        {"row 0", VM_QUERYITEMATTR, at(0, 1), MPVOID, 0},
        {"past the last column", VM_QUERYITEM, at(1, 5), MPVOID, 0},
        {"set past the last row", VM_SETITEM, at(4, 1), MPFROMLONG(1), FALSE},
        {"attribute past the last row", VM_SETITEMATTR, at(4, 1), MPFROM2SHORT(VIA_RGB, TRUE), FALSE},
        {"metrics: spacing", VM_SETMETRICS, MPFROMSHORT(VMA_ITEMSPACING), MPFROM2SHORT(0, 0), TRUE},
        {"metrics: unknown", VM_SETMETRICS, MPFROMSHORT(9), MPFROM2SHORT(1, 1), FALSE},
        {"metrics: negative", VM_SETMETRICS, MPFROMSHORT(VMA_ITEMSIZE), MPFROM2SHORT(-1, 4), FALSE},
        {"the shared item size", VM_QUERYMETRICS, MPFROMSHORT(VMA_ITEMSIZE), MPVOID,
         static_cast<LONG>((kCell - 2 * kRoom) | ((kCell - 2 * kRoom) << 16))},
        {"nothing selected", VM_QUERYSELECTEDITEM, MPVOID, MPVOID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(send(c.msg, c.mp1, c.mp2), c.answer);
    }

    // A text comes back cut to the buffer and terminated; the answer is its length.
    for (const auto& [size, text] :
         std::vector<std::pair<ULONG, std::string>>{{16, "Blue"}, {3, "Bl"}, {1, ""}}) {
        SCOPED_TRACE(size);
        // The old contents make a missing terminator show. With a size of 3 the item writes B, l
        // and a NUL; without the NUL the string would read "Bltouched". A size of 1 has room for
        // the terminator alone, so the answer is 0.
        char buffer[16] = "untouched";
        VSTEXT query{buffer, size};
        EXPECT_EQ(send(VM_QUERYITEM, at(1, 1), MPFROMP(&query)), static_cast<LONG>(text.size()));
        EXPECT_EQ(std::string(buffer), text);
    }
}

TEST_F(ValueSet, ContentAttributesReplaceEachOtherAndStateAttributesAdd) {
    ASSERT_NE(make_grid(), NULLHANDLE);
    set_item(1, 1, VIA_ICON, MPFROMLONG(0x1234));
    EXPECT_EQ(send(VM_SETITEMATTR, at(1, 1), MPFROM2SHORT(VIA_DISABLED, TRUE)), TRUE);
    EXPECT_EQ(send(VM_QUERYITEMATTR, at(1, 1)), static_cast<LONG>(VIA_ICON | VIA_DISABLED));
    // A new content drops the old content's value but keeps the state.
    send(VM_SETITEMATTR, at(1, 1), MPFROM2SHORT(VIA_RGB, TRUE));
    EXPECT_EQ(send(VM_QUERYITEMATTR, at(1, 1)), static_cast<LONG>(VIA_RGB | VIA_DISABLED));
    // The icon's 0x1234 must not survive as a colour.
    EXPECT_EQ(send(VM_QUERYITEM, at(1, 1)), 0);
    send(VM_SETITEMATTR, at(1, 1), MPFROM2SHORT(VIA_DISABLED, FALSE));
    EXPECT_EQ(send(VM_QUERYITEMATTR, at(1, 1)), static_cast<LONG>(VIA_RGB));
    // Turning the same content on again keeps the value.
    send(VM_SETITEM, at(1, 1), MPFROMLONG(0xABCDEF));
    send(VM_SETITEMATTR, at(1, 1), MPFROM2SHORT(VIA_RGB, TRUE));
    EXPECT_EQ(send(VM_QUERYITEM, at(1, 1)), 0xABCDEF);
}

TEST_F(ValueSet, SelectItemRefusesDisabledAndOffGridItemsAndNotifiesMoves) {
    ASSERT_NE(make_grid(), NULLHANDLE);
    disable(2, 2);
    EXPECT_EQ(send(VM_SELECTITEM, at(2, 3)), TRUE);
    EXPECT_EQ(send(VM_SELECTITEM, at(2, 3)), TRUE);  // no move, no notice
    EXPECT_EQ(send(VM_SELECTITEM, at(2, 2)), FALSE);
    EXPECT_EQ(send(VM_SELECTITEM, at(0, 0)), FALSE);
    EXPECT_EQ(send(VM_SELECTITEM, at(3, 5)), FALSE);
    // The refused requests leave the selection where the last good one put it.
    EXPECT_EQ(selected(), (Notice{0, 0, 2, 3}));
    // Selecting by message notifies the owner just as a click does, but once: the repeat and the
    // three refusals add nothing.
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, VN_SELECT, 2, 3}}));
}

// ---- Pointer and keyboard ----

TEST_F(ValueSet, ButtonOneSelectsTakesTheFocusAndDoubleClickChooses) {
    ASSERT_NE(make_grid(), NULLHANDLE);
    disable(1, 1);
    pump();
    click(middle_of(2, 3));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), set);
    // The press takes the focus before it selects, and the owner hears of them in that order.
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, VN_SETFOCUS, 0, 0}, {kId, VN_SELECT, 2, 3}}));

    recording.forget();
    click(middle_of(2, 3));  // the same item again
    click(middle_of(1, 1));  // a disabled one
    // The item in row 3, column 1 ends at 67 from the owner's left edge and its cell at 70. The
    // click at 68 lands in the frame's room, which shows that hits go by cell and not by the drawn
    // item.
    const RECTL gap = item_on_desktop(3, 1);
    click(POINTL{gap.xRight + 1, gap.yBottom + 2});  // between two items' frames: still item (3, 1)
    click(middle_of(3, 4), true);
    // The repeated click and the disabled item leave no trace. In the double click the first press
    // selects and the second one enters, so both notices name row 3, column 4.
    EXPECT_EQ(notices(),
              (std::vector<Notice>{{kId, VN_SELECT, 3, 1}, {kId, VN_SELECT, 3, 4}, {kId, VN_ENTER, 3, 4}}));
    EXPECT_EQ(selected(), (Notice{0, 0, 3, 4}));
}

TEST_F(ValueSet, RightToLeftPutsColumnOneAtTheRightForPointerAndArrows) {
    ASSERT_NE(make_grid(VS_RIGHTTOLEFT), NULLHANDLE);
    // middle_of knows nothing of the style and gives a place on the screen; under VS_RIGHTTOLEFT
    // the leftmost place holds column 4.
    click(middle_of(1, 1));  // the leftmost cell
    EXPECT_EQ(selected(), (Notice{0, 0, 1, 4}));
    // The arrow follows the screen: one cell to the right is one column less, from 4 to 3.
    key(VK_RIGHT);
    EXPECT_EQ(selected(), (Notice{0, 0, 1, 3}));
}

TEST_F(ValueSet, KeysMoveTheSelectionSkippingDisabledItemsAndStoppingAtEdges) {
    ASSERT_NE(make_grid(), NULLHANDLE);
    // Row 1: enabled, disabled, enabled, disabled. Column 1, row 2 disabled.
    disable(1, 2);
    disable(1, 4);
    disable(2, 1);
    // Injected keys go to the window with the focus, and no click has given it to the control in
    // this test.
    WinSetFocus(HWND_DESKTOP, set);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), set);
    // Row and column are where the selection must be after the key. A step starts where the one
    // before it ended, so inserting or moving one changes what the later ones have to expect.
    struct Step {
        const char* name;
        USHORT virtual_key;
        USHORT row, column;
    };
    const std::vector<Step> steps = {
        {"a first arrow selects the first selectable item", VK_DOWN, 1, 1},
        {"Left at the edge", VK_LEFT, 1, 1},
        {"Right over a disabled item", VK_RIGHT, 1, 3},
        {"Right with only disabled items beyond", VK_RIGHT, 1, 3},
        {"Down", VK_DOWN, 2, 3},
        {"End", VK_END, 2, 4},
        {"Home skips the disabled first item", VK_HOME, 2, 2},
        {"Up onto a disabled item and beyond the top: stays", VK_UP, 2, 2},
        {"Down", VK_DOWN, 3, 2},
        {"Down at the bottom", VK_DOWN, 3, 2},
        {"Left", VK_LEFT, 3, 1},
        {"Up over the disabled item", VK_UP, 1, 1},
        {"End of row 1 skips the disabled last item", VK_END, 1, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        key(step.virtual_key);
        EXPECT_EQ(selected(), (Notice{0, 0, step.row, step.column}));
    }
    // One VN_SELECT per move, none for the keys that went nowhere.
    LONG moves = 0;
    // Taking the focus also sent a notice, so the codes have to be told apart.
    for (const Notice& n : notices()) moves += n.code == VN_SELECT ? 1 : 0;
    // Of the thirteen steps four go nowhere: Left at the edge, Right with disabled items beyond,
    // Up from row 2 and Down at the bottom. 13 - 4 = 9.
    EXPECT_EQ(moves, 9);

    recording.forget();
    // Both keys choose the item the last step left selected, and neither moves the selection.
    key(VK_ENTER);
    key(VK_SPACE);
    EXPECT_EQ(notices(), (std::vector<Notice>{{kId, VN_ENTER, 1, 3}, {kId, VN_ENTER, 1, 3}}));
}

TEST_F(ValueSet, DisabledValueSetIgnoresPointerAndKeys) {
    ASSERT_NE(make_grid(WS_DISABLED), NULLHANDLE);
    click(middle_of(2, 2));
    WinSetFocus(HWND_DESKTOP, set);
    key(VK_DOWN);
    key(VK_ENTER);
    EXPECT_EQ(selected(), (Notice{0, 0, 0, 0}));
    // Focus notices are allowed, since WinSetFocus was called directly; a selection or an enter is
    // not. An empty list passes too.
    for (const Notice& n : notices()) EXPECT_TRUE(n.code == VN_SETFOCUS || n.code == VN_KILLFOCUS) << n;
}

// ---- Drawing ----

TEST_F(ValueSet, ColourItemsFillTheirItemAndDisabledOnesAreHalftoned) {
    ASSERT_NE(make_grid(VS_RGB), NULLHANDLE);
    set_item(1, 1, VIA_RGB, MPFROMLONG(0x00C000));
    // An item's own content attribute takes over from the style's, here a colour index in a VS_RGB
    // control.
    set_item(1, 2, VIA_COLORINDEX, MPFROMLONG(CLR_BLUE));
    set_item(1, 3, VIA_RGB, MPFROMLONG(0x000000));  // black, not colour index 0
    set_item(1, 4, VIA_RGB, MPFROMLONG(0xC00000));
    disable(1, 4);
    show();
    const auto only = [](std::uint32_t rgb) { return [rgb](std::uint32_t p) { return p == rgb; }; };
    // The whole owner is searched and not just the item, so a pixel of the colour painted outside
    // the item would widen the box and fail the comparison.
    const RECTL search{kOwnerX, kOwnerY, kOwnerX + 300, kOwnerY + 250};
    const auto box_of = [](const RECTL& r) { return Box{r.xLeft, r.yBottom, r.xRight, r.yTop}; };
    const auto same = [](const Box& a, const Box& b) {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    };
    EXPECT_TRUE(same(pixels_box(search, only(0x00C000)), box_of(item_on_desktop(1, 1))));
    EXPECT_TRUE(same(pixels_box(search, only(pm::gfx::rgb_of(CLR_BLUE))), box_of(item_on_desktop(1, 2))));
    EXPECT_EQ(screen_pixel(middle_of(1, 3).x, middle_of(1, 3).y), 0x000000u);
    // The disabled item: its colour and the ground, pixel by pixel in a checkerboard.
    const POINTL middle = middle_of(1, 4);
    // Which of the two colours falls on the middle pixel is left open, so either phase passes. The
    // diagonal neighbour must match the first pixel, which tells a checkerboard from vertical
    // stripes.
    const std::uint32_t here = screen_pixel(middle.x, middle.y);
    const std::uint32_t next = screen_pixel(middle.x + 1, middle.y);
    EXPECT_TRUE((here == 0xC00000u && next == kGround) || (here == kGround && next == 0xC00000u))
        << std::hex << here << " " << next;
    EXPECT_EQ(screen_pixel(middle.x + 1, middle.y + 1), here);
    // Between the items, the ground.
    const RECTL first = item_on_desktop(1, 1);
    EXPECT_EQ(screen_pixel(first.xRight + 1, first.yBottom + 5), kGround);
}

TEST_F(ValueSet, SelectionFrameSurroundsTheItemAndFocusAddsDots) {
    ASSERT_NE(make_grid(VS_RGB), NULLHANDLE);
    // Items filled in yellow stand out from both the black frame and the ground.
    for (USHORT row = 1; row <= kRows; ++row) {
        for (USHORT column = 1; column <= kColumns; ++column)
            send(VM_SETITEM, at(row, column), MPFROMLONG(0xFFFF00));
    }
    send(VM_SELECTITEM, at(2, 2));
    show();
    const RECTL item = item_on_desktop(2, 2);
    const LONG mid_y = (item.yBottom + item.yTop) / 2;
    const std::uint32_t black = 0x000000u;
    // Left of the item: a pixel of ground, then the 2-pixel black frame, then the ground again.
    EXPECT_EQ(screen_pixel(item.xLeft - 1, mid_y), kGround);
    EXPECT_EQ(screen_pixel(item.xLeft - 2, mid_y), black);
    EXPECT_EQ(screen_pixel(item.xLeft - 3, mid_y), black);
    // This pixel already belongs to the room of the item to the left, which has no frame.
    EXPECT_EQ(screen_pixel(item.xLeft - 4, mid_y), kGround);
    EXPECT_EQ(screen_pixel(item.xRight + 2, mid_y), black);
    EXPECT_EQ(screen_pixel((item.xLeft + item.xRight) / 2, item.yTop + 1), black);
    // No frame round an item that is not selected.
    const RECTL other = item_on_desktop(2, 3);
    // mid_y can be used again because this item is in the same row.
    EXPECT_EQ(screen_pixel(other.xLeft - 3, mid_y), kGround);

    // With the focus, every other pixel of the ring between frame and item is dotted.
    WinSetFocus(HWND_DESKTOP, set);
    show();
    int dots = 0;
    // Walks the column of pixels just left of the item, which was plain ground without the focus.
    // The item is 44 pixels high, so 22 dots are expected, whichever pixel the pattern starts on.
    for (LONG y = item.yBottom; y < item.yTop; ++y) dots += screen_pixel(item.xLeft - 1, y) == black ? 1 : 0;
    EXPECT_EQ(dots, (item.yTop - item.yBottom) / 2);

    // A disabled value set draws its frame in dark grey.
    WinEnableWindow(set, FALSE);
    show();
    EXPECT_EQ(screen_pixel(item.xLeft - 2, mid_y), pm::gfx::rgb_of(CLR_DARKGRAY));
}

TEST_F(ValueSet, BitmapsAreCentredOrScaledAndStayTheApplications) {
    std::vector<ULONG> pixels(10 * 6, 0xFF00FFu);
    const HBITMAP bitmap = GpiCreateBitmapFromPixels(10, 6, pixels.data());
    ASSERT_NE(bitmap, NULLHANDLE);
    const RECTL search{kOwnerX, kOwnerY, kOwnerX + 300, kOwnerY + 250};
    const auto magenta = [](std::uint32_t p) { return p == 0xFF00FFu; };
    // Both rounds use one bitmap with a new control each time, so the bitmap has to outlive the
    // first control for the second round to work.
    for (const bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "VS_SCALEBITMAPS" : "own size");
        ASSERT_NE(make_grid(scaled ? VS_SCALEBITMAPS : 0), NULLHANDLE);
        set_item(3, 2, VIA_BITMAP, MPFROMLONG(bitmap));
        show();
        const RECTL item = item_on_desktop(3, 2);
        const Box ink = pixels_box(search, magenta);
        if (scaled) {
            EXPECT_EQ(ink.x0, item.xLeft);
            EXPECT_EQ(ink.x1, item.xRight);
            EXPECT_EQ(ink.y0, item.yBottom);
            EXPECT_EQ(ink.y1, item.yTop);
        } else {
            EXPECT_EQ(ink.x1 - ink.x0, 10);
            EXPECT_EQ(ink.y1 - ink.y0, 6);
            // The box's middle is compared doubled, as the sum of its edges, which avoids
            // rounding. From the owner's left edge the item runs from 73 to 117, sum 190, and a
            // centred bitmap 10 wide from 90 to 100, also 190.
            EXPECT_EQ(ink.mid_x2(), item.xLeft + item.xRight);
            EXPECT_EQ(ink.mid_y2(), item.yBottom + item.yTop);
        }
        WinDestroyWindow(set);
        LONG cx = 0, cy = 0;
        EXPECT_TRUE(GpiQueryBitmapSize(bitmap, &cx, &cy))
            << "the value set destroyed the application's bitmap";
    }
    GpiDeleteBitmap(bitmap);
}

TEST_F(ValueSet, TextsAndIconsAreCentredInTheirItems) {
    // A pointer whose only colour is a 10 by 10 square in the middle of its 32 by 32 cell.
    pm::core::PointerImage image;
    image.cx = image.cy = 32;
    image.pixels.assign(32 * 32, pm::core::PointerPixel::kTransparent);
    image.colours.assign(32 * 32, 0);
    // Pixels 11 to 20 make ten, and the edges 11 and 21 add up to 32, so the square is exactly
    // centred in the cell. Centring the cell in an item therefore centres the square too.
    for (int y = 11; y < 21; ++y) {
        for (int x = 11; x < 21; ++x) {
            image.pixels[static_cast<std::size_t>(y * 32 + x)] = pm::core::PointerPixel::kColour;
            image.colours[static_cast<std::size_t>(y * 32 + x)] = 0x00FF80;
        }
    }
    const HPOINTER pointer = pm::core::create_pointer(image);
    ASSERT_NE(pointer, NULLHANDLE);
    ASSERT_NE(make_grid(VS_ITEMBORDER), NULLHANDLE);
    set_item(1, 1, VIA_TEXT, MPFROMP("Ab"));
    set_item(2, 3, VIA_ICON, MPFROMLONG(pointer));
    show();
    const std::uint32_t dark = pm::gfx::rgb_of(SYSCLR_BUTTONDARK),
                        light = pm::gfx::rgb_of(SYSCLR_BUTTONLIGHT);

    // The text's ink, black, centred in the item within a pixel or two of the glyphs' own shape.
    const RECTL text_item = item_on_desktop(1, 1);
    // Searching inside the item alone keeps black elsewhere on the screen out of the box.
    const Box text = pixels_box(text_item, [](std::uint32_t p) { return p == 0x000000u; });
    ASSERT_FALSE(text.empty());
    // The coordinates are doubled, so the tolerances of 4 and 6 mean 2 and 3 pixels.
    EXPECT_NEAR(text.mid_x2(), text_item.xLeft + text_item.xRight, 4);
    EXPECT_NEAR(text.mid_y2(), text_item.yBottom + text_item.yTop, 6);

    const RECTL icon_item = item_on_desktop(2, 3);
    const Box icon = pixels_box(icon_item, [](std::uint32_t p) { return p == 0x00FF80u; });
    // A width of 10 also shows that the icon was not stretched to the 44 pixel item.
    EXPECT_EQ(icon.x1 - icon.x0, 10);
    EXPECT_EQ(icon.mid_x2(), icon_item.xLeft + icon_item.xRight);
    EXPECT_EQ(icon.mid_y2(), icon_item.yBottom + icon_item.yTop);

    // The item border: a sunken edge, dark at the left, light at the right.
    const LONG mid_y = (icon_item.yBottom + icon_item.yTop) / 2;
    // The border lies on the item's own outermost pixels, not in the room round it; xRight - 1 is
    // the last column inside.
    EXPECT_EQ(screen_pixel(icon_item.xLeft, mid_y), dark);
    EXPECT_EQ(screen_pixel(icon_item.xRight - 1, mid_y), light);

    WinDestroyWindow(set);
    EXPECT_TRUE(WinDestroyPointer(pointer)) << "the value set destroyed the application's pointer";
}

TEST_F(ValueSet, ItemSizeAndSpacingLayTheItemsOutFromTheTopLeft) {
    ASSERT_NE(make_grid(VS_RGB), NULLHANDLE);
    // Width in the low half, height in the high half; the query answers in the same form.
    EXPECT_EQ(send(VM_SETMETRICS, MPFROMSHORT(VMA_ITEMSIZE), MPFROM2SHORT(20, 10)), TRUE);
    EXPECT_EQ(send(VM_SETMETRICS, MPFROMSHORT(VMA_ITEMSPACING), MPFROM2SHORT(4, 2)), TRUE);
    EXPECT_EQ(send(VM_QUERYMETRICS, MPFROMSHORT(VMA_ITEMSIZE)), 20 | (10 << 16));
    EXPECT_EQ(send(VM_QUERYMETRICS, MPFROMSHORT(VMA_ITEMSPACING)), 4 | (2 << 16));
    send(VM_SETITEM, at(2, 2), MPFROMLONG(0x20C0F0));
    show();
    // Cells of 26 by 16 (the item and its frame's room), 4 and 2 apart, from the top-left corner.
    const LONG left = kOwnerX + kSetX + (26 + 4) + kRoom;
    const LONG top = kOwnerY + kSetY + kSetCy - (16 + 2) - kRoom;
    const Box item =
        pixels_box(test_support::desktop_rect(set), [](std::uint32_t p) { return p == 0x20C0F0u; });
    EXPECT_EQ(item.x0, left);
    EXPECT_EQ(item.x1, left + 20);
    EXPECT_EQ(item.y0, top - 10);
    EXPECT_EQ(item.y1, top);
    // The first cell ends at 46 and the second begins at 50, so the click at 49 is between them,
    // though level with row 2.
    click(POINTL{left - kRoom - 1, top - 5});  // in the spacing before the cell: no item
    EXPECT_EQ(selected(), (Notice{0, 0, 0, 0}));
    click(POINTL{left + 10, top - 5});
    EXPECT_EQ(selected(), (Notice{0, 0, 2, 2}));
    // Back to sharing the window evenly.
    send(VM_SETMETRICS, MPFROMSHORT(VMA_ITEMSIZE), MPFROM2SHORT(0, 0));
    send(VM_SETMETRICS, MPFROMSHORT(VMA_ITEMSPACING), MPFROM2SHORT(0, 0));
    EXPECT_EQ(send(VM_QUERYMETRICS, MPFROMSHORT(VMA_ITEMSIZE)),
              (kCell - 2 * kRoom) | ((kCell - 2 * kRoom) << 16));
}

TEST_F(ValueSet, OwnerDrawItemsAreDrawnByTheOwnerInsideTheFrame) {
    ASSERT_NE(make_grid(VS_OWNERDRAW), NULLHANDLE);
    send(VM_SETITEM, at(2, 3), MPFROMLONG(0xBEEF));
    send(VM_SELECTITEM, at(2, 3));
    show();
    // One record per item, 3 * 4 = 12: the value and the selection were sent before the first
    // pump, so everything is drawn in a single pass.
    ASSERT_EQ(drawn_items.size(), std::size_t{kRows} * kColumns);
    // Points into drawn_items, which stays valid because no message is pumped after this that
    // could make the vector grow.
    const OWNERITEM* drawn = nullptr;
    for (const OWNERITEM& record : drawn_items) {
        // The item's id is its packed position, 0x00030002 here.
        if (record.idItem == static_cast<LONG>(LONGFROMMP(at(2, 3)))) drawn = &record;
    }
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->hwnd, set);
    EXPECT_EQ(drawn->hItem, 0xBEEFu);
    // TRUE marks the selected item, so the owner can draw it differently.
    EXPECT_EQ(drawn->fsState, static_cast<ULONG>(TRUE));
    EXPECT_EQ(drawn->fsAttribute, static_cast<ULONG>(VIA_OWNERDRAW));
    const RECTL item = item_on_desktop(2, 3);
    // The owner is given a rectangle in the control's own coordinates, so the desktop position
    // loses both offsets: left is 103 and top is 97.
    EXPECT_EQ(drawn->rclItem.xLeft, item.xLeft - kOwnerX - kSetX);
    EXPECT_EQ(drawn->rclItem.yTop, item.yTop - kOwnerY - kSetY);
    const LONG mid_y = (item.yBottom + item.yTop) / 2;
    // The leftmost pixel of the item has the owner's colour while the frame two pixels further
    // left is still black, so neither painted over the other.
    EXPECT_EQ(screen_pixel(item.xLeft, mid_y), static_cast<std::uint32_t>(kOwnerFill));
    EXPECT_EQ(screen_pixel(item.xLeft - 2, mid_y), 0x000000u);  // the value set's frame round it
}

}  // namespace
