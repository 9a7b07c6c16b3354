// Byte-by-byte checks of each binary format the compiler writes, on small cases.
#include <pm/pm.h>

#include <optional>

#include "compile_support.h"
#include "dialog_format.h"

namespace {

using rc_test::Bytes;
using rc_test::compile;
using rc_test::put16;
using rc_test::put32;
using rc_test::put_text;
using rc_test::resource;

// Compiles small scripts and compares the resources with bytes put together by hand, so that
// order, offsets and padding are checked along with the values. The expected bytes are appended in
// the order of the format, and the small writers here add one piece of it at a time, such as a
// 30-byte dialog item, a string bundle or the headers of a bitmap. Offsets count from the start of
// the resource, so a change in the size of one part moves the numbers of the parts after it. One
// test calls the dialog writer directly, and another compiles a script from disk and checks chosen
// fields.
void put_item(Bytes& out, unsigned children, unsigned cch_class, unsigned off_class, unsigned cch_text,
              unsigned off_text, std::uint32_t style, std::array<int, 4> box, unsigned id, unsigned off_pres,
              unsigned off_ctl) {
    put16(out, 0);
    put16(out, children);
    put16(out, cch_class);
    put16(out, off_class);
    put16(out, cch_text);
    put16(out, off_text);
    put32(out, style);
    for (const int v : box) put16(out, static_cast<unsigned>(v) & 0xFFFF);
    put16(out, id);
    put16(out, off_pres);
    put16(out, off_ctl);
}

TEST(Formats, DialogWithFrameClientAndButton) {
    // The button is a child of the client, which is a child of the frame, so each of the first two
    // items has one child and the items follow depth first. Offsets and sizes come from walking
    // the parts in order.
    const Bytes file = compile(R"(
        DLGTEMPLATE 5
        BEGIN
            FRAME "T", 5, 1, 2, 3, 4, WS_VISIBLE, FCF_TITLEBAR
            BEGIN
                WINDOW "", FID_CLIENT, 0, 0, 0, 0, "C", 0
                BEGIN
                    PUSHBUTTON "B", 7, 10, 20, 30, -40, NOT WS_TABSTOP
                        PRESPARAMS PP_FONTNAMESIZE, "8.Helv"
                END
            END
        END)");
    Bytes expected;
    // 14 for the header and 3 * 30 for the items make 104. The block of 19 bytes ends at 123, the
    // texts of 2, 1 and 2 bytes at 128, and the frame data of 6 at 134. The block and the frame
    // data fall on fitting offsets, so there is no padding.
    put16(expected, 134);  // cbTemplate
    put16(expected, 0);
    put16(expected, 850);
    put16(expected, 14);
    put16(expected, 1);
    put16(expected, 0xFFFF);
    put16(expected, 0);
    // Items at 14, 44, 74; from 104 the pres-param block, then the texts "T", "" and "B", then
    // from 128 the frame data (flags, "C") whose tail is the client's class name.
    put_item(expected, 1, 0, 1, 1, 123, WS_VISIBLE, {1, 2, 3, 4}, 5, 0, 128);
    // The class name is at 132, which is the frame data's 128 plus its 4 bytes of flags. "C" is
    // therefore written once and used by both; a second copy would make the template 2 bytes
    // longer. The empty text still has an offset, 125, to a NUL of its own.
    put_item(expected, 1, 1, 132, 0, 125, 0, {0, 0, 0, 0}, FID_CLIENT, 0, 0);
    // A predefined class has name length 0 and its number in place of the offset, here 3 for a
    // button. NOT WS_TABSTOP takes that bit out of the statement's default style, and the height
    // of -40 is stored as the 16-bit 0xFFD8.
    put_item(expected, 0, 0, 3, 1, 126, WS_VISIBLE | BS_PUSHBUTTON, {10, 20, 30, -40}, 7, 104, 0);
    // The count leaves out its own 4 bytes: 4 for the id, 4 for the size and 7 for "8.Helv" with
    // its NUL.
    put32(expected, 15);
    put32(expected, PP_FONTNAMESIZE);
    put32(expected, 7);
    put_text(expected, "8.Helv");
    put_text(expected, "T");
    put_text(expected, "");
    put_text(expected, "B");
    put32(expected, FCF_TITLEBAR);
    put_text(expected, "C");
    EXPECT_EQ(resource(file, RT_DIALOG, 5), expected);
}

TEST(Formats, DialogPresParamsGatherAndControlData) {
    const Bytes file = compile(R"(
        DLGTEMPLATE 1 BEGIN
            CONTROL "x", 2, 0, 0, 1, 1, "Cls", WS_VISIBLE
                PRESPARAMS PP_FOREGROUNDCOLORINDEX, CLR_RED
                PRESPARAMS PP_BACKGROUNDCOLOR, 0x00FF8000
                CTLDATA 8, 0xABCD, "z"
        END)");
    Bytes expected;
    // The parts are the header, one item, the block, "x", "Cls" and the control data, 84 bytes in
    // all. They give the offsets in the item: the block at 44, the text at 72, the class name at
    // 74 and the control data at 78.
    put16(expected, 14 + 30 + 28 + 2 + 4 + 6);
    for (const unsigned v : {0u, 850u, 14u, 1u, 0xFFFFu, 0u}) put16(expected, v);
    put_item(expected, 0, 3, 74, 1, 72, WS_VISIBLE, {0, 0, 1, 1}, 2, 44, 78);
    // Two PRESPARAMS statements end in one block with one count: two entries of 4 + 4 + 4 bytes.
    // They keep the order of the script.
    put32(expected, 24);
    put32(expected, PP_FOREGROUNDCOLORINDEX);
    put32(expected, 4);
    put32(expected, CLR_RED);
    put32(expected, PP_BACKGROUNDCOLOR);
    put32(expected, 4);
    put32(expected, 0x00FF8000);
    put_text(expected, "x");
    put_text(expected, "Cls");
    // Numbers in CTLDATA become 16-bit words, and a string its bytes and a NUL, one after the
    // other without padding between them.
    put16(expected, 8);
    put16(expected, 0xABCD);
    put_text(expected, "z");
    EXPECT_EQ(resource(file, RT_DIALOG, 1), expected);
}

// Each block on a multiple of 4 and each control data on an even offset, with zeros before
// them: 2 after the items (74 to 76), 1 after the texts (97 to 98), 1 after the frame data (103
// to 104).
TEST(Formats, DialogPadsBlocksToFourAndControlDataToTwo) {
    const Bytes file = compile(R"(
        DLGTEMPLATE 2 BEGIN
            FRAME "ab", 2, 0, 0, 1, 1, WS_VISIBLE, FCF_TITLEBAR
            BEGIN
                CONTROL "c", 3, 0, 0, 1, 1, WC_BUTTON, WS_VISIBLE
                    PRESPARAMS PP_FOREGROUNDCOLORINDEX, CLR_RED
                    CTLDATA 4, 0x1234
            END
        END)");
    Bytes expected;
    put16(expected, 108);
    for (const unsigned v : {0u, 850u, 14u, 1u, 0xFFFFu, 0u}) put16(expected, v);
    // The block takes 76 to 92, "ab" starts at 92 and "c" at 95, and the texts end at 97. The
    // frame data is moved on to 98 and ends at 103, so the button's control data starts at 104 and
    // the template ends at 108.
    put_item(expected, 1, 0, 1, 2, 92, WS_VISIBLE, {0, 0, 1, 1}, 2, 0, 98);
    put_item(expected, 0, 0, 3, 1, 95, WS_VISIBLE, {0, 0, 1, 1}, 3, 76, 104);
    put16(expected, 0);  // padding
    put32(expected, 12);
    put32(expected, PP_FOREGROUNDCOLORINDEX);
    put32(expected, 4);
    put32(expected, CLR_RED);
    put_text(expected, "ab");
    put_text(expected, "c");
    expected.push_back(0);  // padding
    put32(expected, FCF_TITLEBAR);
    // No client gives a class name here, so the frame data holds an empty one after its flags: a
    // single NUL, which makes the data 5 bytes long and the next offset odd.
    put_text(expected, "");
    expected.push_back(0);  // padding
    put16(expected, 4);
    put16(expected, 0x1234);
    EXPECT_EQ(resource(file, RT_DIALOG, 2), expected);
}

// The 65535-byte limit counts the padding. One item: 14 + 30, a block of 16, the text and its
// NUL, then the control data on an even offset.
TEST(Formats, DialogLimitCountsThePadding) {
    const struct {
        std::size_t text;
        std::size_t control_data;
        std::optional<std::size_t> control_data_at;  // none: refused
    } cases[] = {
        {65471, 3, 65532},         // the text ends at 65532: no padding
        {65472, 1, 65534},         // the text ends at 65533: one byte of padding, and it fits
        {65472, 2, std::nullopt},  // 65535 without the padding, 65536 with it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << c.text << ", control data " << c.control_data);
        // The item is filled in directly, without a script, so that the text can have the exact
        // length that brings the template to its limit.
        rc::DialogItem item;
        item.text = std::string(c.text, 'a');
        item.class_number = 3;
        // One entry with a value of 4 bytes makes the block 4 + 4 + 4 + 4 = 16 bytes. It runs from
        // 44 to 60, so the text with its NUL ends at 61 + text, which is 65532 for 65471.
        item.pres_params = {{PP_FOREGROUNDCOLORINDEX, {1, 0, 0, 0}}};
        item.control_data = Bytes(c.control_data, 7);
        const auto bytes = rc::write_dialog(item);
        ASSERT_EQ(bytes.has_value(), c.control_data_at.has_value());
        if (!bytes) continue;
        EXPECT_EQ(bytes->size(), 65535u);
        // The size is a 16-bit field, so 65535 is the largest template it can describe.
        EXPECT_EQ((*bytes)[0] | (*bytes)[1] << 8, 65535);
        // The offset of the control data is at byte 28 of an item, and the first item starts at
        // 14.
        EXPECT_EQ((*bytes)[14 + 28] | (*bytes)[14 + 29] << 8, static_cast<int>(*c.control_data_at));
    }
}

// The program's two templates (tests/tools/scripts/templates.rc). 10004: 14 + 8 items of 30 end
// at 254; 2 bytes of padding put the three pres-param blocks of 16 at 256, 272 and 288; the
// texts (28 + 8 + 6 and five empty ones) end at 351; 1 byte of padding puts the frame data
// (flags and "MainWindow", 15) at 352, so 367. 10027: the 3 items end at 104, the two blocks at
// 136, the texts (5 + 8 + 1) at 150, the frame data at 165; no padding.
TEST(Formats, ProgramTemplateSizes) {
    const Bytes file = rc::compile_script(RC_SCRIPTS "/templates.rc", {});
    const struct {
        std::uint16_t id;
        std::size_t size;
        std::size_t first_block;  // the client's, the first item with one
        std::size_t frame_data;
        std::vector<std::size_t> padding;
    } templates[] = {
        {10004, 367, 256, 352, {254, 255, 351}},
        {10027, 165, 104, 150, {}},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.id);
        const Bytes bytes = resource(file, RT_DIALOG, t.id);
        ASSERT_EQ(bytes.size(), t.size);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(t.size));
        // The client is the second item, at 14 + 30 = 44, and the offset of its presentation
        // parameters is at byte 26 of it.
        EXPECT_EQ(bytes[14 + 30 + 26] | bytes[14 + 30 + 27] << 8, static_cast<int>(t.first_block));
        EXPECT_EQ(bytes[14 + 28] | bytes[14 + 29] << 8, static_cast<int>(t.frame_data));
        // The sizes alone would not show what stands in the gaps; these bytes must be zero.
        for (const std::size_t at : t.padding) EXPECT_EQ(bytes[at], 0) << "padding at " << at;
    }
}

TEST(Formats, MenuWithSubmenuAndSeparator) {
    const Bytes file = compile(R"(
        MENU 3
        BEGIN
            SUBMENU "~F", 10
            BEGIN
                MENUITEM "~X\tF3", 11
                MENUITEM SEPARATOR, 12
            END
            MENUITEM "A", 13, MIS_TEXT, MIA_DISABLED
            MENUITEM SEPARATOR
        END)");
    Bytes expected;
    // A menu starts with its size, a 0, the code page and the number of its own items; the
    // submenu's two are not among the 3. The size covers the submenu: 8 + 9 for the "~F" item + 26
    // + 8 for "A" + 6 for the separator = 57.
    for (const unsigned v : {57u, 0u, 850u, 3u}) put16(expected, v);
    for (const unsigned v : {MIS_TEXT | MIS_SUBMENU, 0u, 10u}) put16(expected, v);
    put_text(expected, "~F");
    // The submenu is a whole menu with a header of its own, placed directly after the text of the
    // item that opens it. Its 26 bytes are 8 + 12 for "~X", the tab and "F3" + 6 for the
    // separator.
    for (const unsigned v : {26u, 0u, 850u, 2u}) put16(expected, v);
    for (const unsigned v : {MIS_TEXT, 0u, 11u}) put16(expected, v);
    put_text(expected, "~X\tF3");
    // A separator is only its three words of style, attribute and id, without even a NUL, so a
    // reader must look at the style before it expects a text. The one without an id below gets 0.
    for (const unsigned v : {MIS_SEPARATOR, 0u, 12u}) put16(expected, v);
    for (const unsigned v : {MIS_TEXT, MIA_DISABLED, 13u}) put16(expected, v);
    put_text(expected, "A");
    for (const unsigned v : {MIS_SEPARATOR, 0u, 0u}) put16(expected, v);
    EXPECT_EQ(resource(file, RT_MENU, 3), expected);
}

TEST(Formats, AcceleratorTable) {
    const Bytes file = compile(R"(
        ACCELTABLE 4
        BEGIN
            VK_F3, 100, VIRTUALKEY
            VK_F10, 101, VIRTUALKEY, SHIFT
            "a", 102
            "b", 103, CONTROL, ALT
        END)");
    Bytes expected;
    put16(expected, 4);
    put16(expected, 850);
    // An entry is three words: options, key and id. VK_F3 is 0x22 and VK_F10 0x29. A quoted
    // character without a kind gets AF_CHAR, and SHIFT, CONTROL and ALT add their bits to the
    // first word.
    for (const unsigned v : {AF_VIRTUALKEY, 0x22u, 100u, AF_VIRTUALKEY | AF_SHIFT, 0x29u, 101u, AF_CHAR,
                             unsigned{'a'}, 102u, AF_CHAR | AF_CONTROL | AF_ALT, unsigned{'b'}, 103u}) {
        put16(expected, v);
    }
    EXPECT_EQ(resource(file, RT_ACCELTABLE, 4), expected);
}

// A bundle: code page, then 16 length-prefixed texts; ids without a string are length 1.
Bytes bundle(const std::map<int, std::string>& texts, int bundle_id) {
    Bytes out;
    put16(out, 850);
    // Bundle n covers the ids from (n - 1) * 16 to n * 16 - 1, so bundle 627 holds 10016 to 10031.
    for (int id = (bundle_id - 1) * 16; id < bundle_id * 16; ++id) {
        const auto found = texts.find(id);
        const std::string text = found == texts.end() ? "" : found->second;
        // The length counts the NUL, which is why an empty string is the two bytes 1 and 0.
        out.push_back(static_cast<std::uint8_t>(text.size() + 1));
        put_text(out, text);
    }
    return out;
}

TEST(Formats, StringBundlesAcrossBoundaries) {
    // 15 is the last id of bundle 1 and 16 the first of bundle 2. Strings 16 and 31 come from
    // different tables and must still meet in one bundle. The script also leaves out the comma
    // after 16, and puts two strings on one line.
    const Bytes file = compile(R"(
        STRINGTABLE
        BEGIN
            15, "fifteen"
            16 "sixteen"
        END
        STRINGTABLE BEGIN 31, "thirty-one" 10031, "-1:00000 back" END)");
    EXPECT_EQ(resource(file, RT_STRING, 1), bundle({{15, "fifteen"}}, 1));
    EXPECT_EQ(resource(file, RT_STRING, 2), bundle({{16, "sixteen"}, {31, "thirty-one"}}, 2));
    EXPECT_EQ(resource(file, RT_STRING, 627), bundle({{10031, "-1:00000 back"}}, 627));
    std::string fault;
    const auto all = formats::read_resource_file(file, &fault);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 3u);  // no bundle without strings
}

TEST(Formats, HelpTableAndSubtable) {
    const Bytes file = compile(R"(
        HELPTABLE 10000
        BEGIN
            HELPITEM 10000, 10000, 10000
            HELPITEM 10027, 10000, 10000
            HELPITEM 10004, 10000, 10004
        END
        HELPSUBTABLE 10000
        BEGIN
            HELPSUBITEM 10000, 10000
            HELPSUBITEM 10004, 10004
        END
        HELPSUBTABLE 7 SUBITEMSIZE 3 BEGIN HELPSUBITEM 1, 2, 3 END)");
    Bytes table;
    // An item takes 8 bytes: the window, the subtable's id with 0xFFFF in the word after it, and
    // the help panel. The items keep the script's order, 10027 before 10004, and a word of 0 ends
    // the table, so 3 * 8 + 2 = 26 bytes.
    for (const auto& [window, panel] : {std::pair{10000u, 10000u}, {10027u, 10000u}, {10004u, 10004u}}) {
        put16(table, window);
        put32(table, 0xFFFF0000u | 10000u);
        put16(table, panel);
    }
    put16(table, 0);
    EXPECT_EQ(table.size(), 26u);
    EXPECT_EQ(resource(file, RT_HELPTABLE, 10000), table);

    Bytes subtable;
    // The first word is the size of an item in words, 2 unless SUBITEMSIZE says otherwise. The
    // items follow, and a 0 ends them.
    for (const unsigned v : {2u, 10000u, 10000u, 10004u, 10004u, 0u}) put16(subtable, v);
    EXPECT_EQ(subtable.size(), 12u);
    EXPECT_EQ(resource(file, RT_HELPSUBTABLE, 10000), subtable);

    Bytes wide;
    for (const unsigned v : {3u, 1u, 2u, 3u, 0u}) put16(wide, v);
    EXPECT_EQ(resource(file, RT_HELPSUBTABLE, 7), wide);
}

// Colours are numbered in the order of their lines, so "." is index 0 and "#" is index 1. The two
// rows differ, so a picture written upside down would be noticed.
const char* const kTwoByTwo = R"(/* XPM */
static char *two[] = {
"2 2 2 1",
". c #FF0000",
"# c #0000FF",
".#",
"#."
};)";

// A palette entry is stored as blue, green, red: 0xFF0000 becomes the bytes 0, 0, 0xFF.
void put_rgb(Bytes& out, std::uint32_t rgb) {
    out.push_back(static_cast<std::uint8_t>(rgb));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
}

// Unused entries are written as black, so the palette takes 48 bytes however few colours the
// picture has, and the offset of the pixels does not depend on them.
void put_palette16(Bytes& out, std::initializer_list<std::uint32_t> colours) {
    for (const auto rgb : colours) put_rgb(out, rgb);
    for (std::size_t i = colours.size(); i < 16; ++i) put_rgb(out, 0);
}

// The first five fields make 14 bytes and the five from the value 12 on make 12, together the 26
// that follow the type. off_bits counts from the start of the whole resource, not from these
// headers.
void put_headers(Bytes& out, unsigned type, int hot_x, int hot_y, std::uint32_t off_bits, unsigned cx,
                 unsigned cy, unsigned bits) {
    put16(out, type);
    put32(out, 26);
    put16(out, static_cast<unsigned>(hot_x));
    put16(out, static_cast<unsigned>(hot_y));
    put32(out, off_bits);
    put32(out, 12);
    put16(out, cx);
    put16(out, cy);
    put16(out, 1);
    put16(out, bits);
}

// Pixels start 26 + 48 = 74 bytes after the headers begin. base is where the bitmap starts in its
// resource, and must be added for a bitmap inside an array. At 4 bits a pixel, "#." is 0x10 and
// ".#" is 0x01. The bitmap is 74 + 8 = 82 bytes long.
Bytes two_by_two_bitmap(std::uint32_t base) {
    Bytes out;
    put_headers(out, 0x4D42, 0, 0, base + 74, 2, 2, 4);
    put_palette16(out, {0xFF0000, 0x0000FF});
    // Bottom row "#." first, then the top row ".#"; each padded to 4 bytes.
    out.insert(out.end(), {0x10, 0, 0, 0, 0x01, 0, 0, 0});
    return out;
}

TEST(Formats, TwoByTwoBitmap) {
    const Bytes file = compile({{"main.rc", "BITMAP 2 \"two.xpm\""}, {"two.xpm", kTwoByTwo}});
    EXPECT_EQ(resource(file, RT_BITMAP, 2), two_by_two_bitmap(0));
}

TEST(Formats, BitmapArrayOfTwoDisplays) {
    const Bytes file = compile({{"main.rc", "BITMAP 9 \"two.xpm\" \"two.xpm\""}, {"two.xpm", kTwoByTwo}});
    Bytes expected;
    put16(expected, 0x4142);
    put32(expected, 40);
    // The place of the next element: this 14-byte array header and the 82-byte bitmap after it.
    // The last element has 0 here, which ends the chain.
    put32(expected, 14 + 82);
    put16(expected, 0);
    put16(expected, 0);
    const Bytes first = two_by_two_bitmap(14);
    expected.insert(expected.end(), first.begin(), first.end());
    put16(expected, 0x4142);
    put32(expected, 40);
    put32(expected, 0);
    // The display size of the second element; the first has 0 by 0.
    put16(expected, 1024);
    put16(expected, 768);
    // The second element starts at 96 and its bitmap after the 14-byte array header, so its pixels
    // are found at 110 + 74 = 184.
    const Bytes second = two_by_two_bitmap(96 + 14);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(resource(file, RT_BITMAP, 9), expected);
}

TEST(Formats, PointerMasksAndHotSpot) {
    const Bytes file = compile({{"main.rc", "POINTER 3 \"p.xpm\""},
                                {"p.xpm",
                                 "static char *p[] = {\"2 2 3 1 0 0\", \". c None\", \"x c #00FF00\", "
                                 "\"r c #FF0000\", \".x\", \"xr\"};"}});
    Bytes expected;
    // The XPM's hot spot (0, 0) is the top-left pixel: (0, 1) from the lower-left.
    put_headers(expected, 0x4943, 0, 1, 106, 2, 4, 1);
    // The masks have two colours, so their palette is 6 bytes. Both sets of headers come before
    // any pixels: 26 + 6 for the masks and 26 + 48 for the colours put the first pixels at 106.
    // The mask bitmap is 2 by 4, as it holds the AND and XOR masks on top of each other: 4 rows of
    // 4 bytes, so the colour pixels start at 122.
    put_rgb(expected, 0x000000);
    put_rgb(expected, 0xFFFFFF);
    put_headers(expected, 0x4943, 0, 1, 106 + 16, 2, 2, 4);
    // The transparent character takes no palette entry, so green, the first real colour, has index
    // 0.
    put_palette16(expected, {0x00FF00, 0xFF0000});
    // AND mask, bottom row "xr" then top row ".x" (its left pixel transparent); XOR mask all 0.
    expected.insert(expected.end(), {0x00, 0, 0, 0, 0x80, 0, 0, 0});
    expected.insert(expected.end(), 8, 0);
    // Colour rows: "xr" is 0, 1; ".x" is 0 (transparent takes index 0), 0.
    expected.insert(expected.end(), {0x01, 0, 0, 0, 0x00, 0, 0, 0});
    EXPECT_EQ(resource(file, RT_POINTER, 3), expected);
}

TEST(Formats, PointerHotSpotDefaultsToTheCentre) {
    const Bytes file =
        compile({{"main.rc", "POINTER 3 \"p.xpm\""},
                 {"p.xpm", "static char *p[] = {\"4 2 1 1\", \". c None\", \"....\", \"....\"};"}});
    const Bytes pointer = resource(file, RT_POINTER, 3);
    ASSERT_GE(pointer.size(), 10u);
    // The hot spot follows the 2-byte type and the 4-byte size, at bytes 6 and 8. For a picture of
    // 4 by 2 it is (2, 1), half the width and half the height.
    EXPECT_EQ(pointer[6] | pointer[7] << 8, 2);
    EXPECT_EQ(pointer[8] | pointer[9] << 8, 1);
}

TEST(Formats, ResourceFileContainer) {
    // The script lists the menus out of order with the accelerator table between them, so the
    // directory comes out right only if it is sorted.
    const Bytes file = compile("MENU 9 BEGIN END\nACCELTABLE 1 BEGIN END\nMENU 2 BEGIN END");
    Bytes expected{'N', 'R', 'E', 'S'};
    put16(expected, 1);
    put16(expected, 3);
    // Sorted by type, then id; each resource at a multiple of 4 after the 8 + 3 * 12 header bytes.
    for (const auto& [type, id, offset, size] :
         {std::array{3u, 2u, 44u, 8u}, std::array{3u, 9u, 52u, 8u}, std::array{8u, 1u, 60u, 4u}}) {
        put16(expected, type);
        put16(expected, id);
        put32(expected, offset);
        put32(expected, size);
    }
    // Both empty menus have the same 8 bytes: the size, a 0, the code page and no items. Only the
    // directory tells them apart. The accelerator table after them is a count of 0 and the code
    // page.
    for (int menu = 0; menu < 2; ++menu) {
        for (const unsigned v : {8u, 0u, 850u, 0u}) put16(expected, v);
    }
    put16(expected, 0);
    put16(expected, 850);
    EXPECT_EQ(file, expected);
}

TEST(Formats, TextsAreCodePage850) {
    // Two of the characters arrive as UTF-8 and two as escapes of the script, \x01 in hexadecimal
    // and \101 in octal. That makes 7 characters in 7 bytes, so with the NUL the length byte is 8.
    const Bytes file = compile("STRINGTABLE BEGIN 1, \"Gr\xC3\xBC\xC3\x9F \\x01\\101\" END");
    const Bytes strings = resource(file, RT_STRING, 1);
    ASSERT_GE(strings.size(), 5u);
    // id 0 is empty (1, 0); id 1 holds "Gr" 0x81 (u umlaut) 0xE1 (sharp s) " " 0x01 "A".
    const Bytes text(strings.begin() + 4, strings.begin() + 4 + 9);
    EXPECT_EQ(text, (Bytes{8, 'G', 'r', 0x81, 0xE1, ' ', 0x01, 'A', 0}));
}

}  // namespace
