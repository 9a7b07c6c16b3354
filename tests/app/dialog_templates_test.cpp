// The two window templates as DosGetResource gives them: the DLGTEMPLATE header, then the
// DLGTITEMs walked depth first as the run-time walks them (an item, then its cChildren children,
// each with its subtree), every item decoded through its offsets and compared with the window it
// stands for.
#include <gtest/gtest.h>
#include <pm/pm.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linked_resources.h"
#include "nelk_ids.h"

namespace {

using app_test::Bytes;
using app_test::Reader;
using app_test::resource_bytes;

constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kItemBytes = 30;

// A predefined class's number (WC_BUTTON is 3).
USHORT class_number(PCSZ predefined) {
    return static_cast<USHORT>(reinterpret_cast<std::uintptr_t>(predefined));
}

// One window of a template, as listed or as decoded.
struct Window {
    unsigned depth;
    USHORT children;
    USHORT class_number;     // 0 when the class has a name
    std::string class_name;  // "" for a predefined class
    std::string text;
    ULONG style;
    SHORT x, y, cx, cy;
    USHORT id;
    std::optional<LONG> background;  // the colour index of its one PP_BACKGROUNDCOLORINDEX entry
    std::optional<ULONG> frame_flags = std::nullopt;
    std::string client_class = "";  // the class name in a frame's control data
};

// The PRESPARAMS block of one PP_BACKGROUNDCOLORINDEX entry: cb of the entries 12, then id,
// length 4 and the colour index.
Bytes background_block(LONG colour) {
    Bytes block;
    test_support::put32(block, 12);
    test_support::put32(block, PP_BACKGROUNDCOLORINDEX);
    test_support::put32(block, 4);
    test_support::put32(block, static_cast<std::uint32_t>(colour));
    return block;
}

bool present(std::uint32_t offset) { return offset != 0 && offset != 0xFFFF; }

// Decodes templates, keeping the smallest offset any item points at, to see that the data
// lies past the items.
class TemplateWalk {
  public:
    explicit TemplateWalk(const Bytes& bytes) : in_(bytes) {}

    // The item at at and its subtree, depth first; the offset of the item after the subtree.
    std::size_t walk(std::size_t at, unsigned depth) {
        Window w{};
        w.depth = depth;
        EXPECT_EQ(in_.u16(at), 0u) << "fsItemStatus of the item at " << at;
        w.children = static_cast<USHORT>(in_.u16(at + 2));
        const std::uint32_t cch_class = in_.u16(at + 4);
        const std::uint32_t off_class = in_.u16(at + 6);
        if (cch_class == 0) {
            w.class_number = static_cast<USHORT>(off_class);
        } else {
            w.class_name = in_.text(pointed(off_class));
            EXPECT_EQ(cch_class, w.class_name.size()) << "cchClassName of " << w.class_name;
        }
        w.text = in_.text(pointed(in_.u16(at + 10)));
        EXPECT_EQ(in_.u16(at + 8), w.text.size()) << "cchText of \"" << w.text << "\"";
        w.style = in_.u32(at + 12);
        w.x = static_cast<SHORT>(in_.u16(at + 16));
        w.y = static_cast<SHORT>(in_.u16(at + 18));
        w.cx = static_cast<SHORT>(in_.u16(at + 20));
        w.cy = static_cast<SHORT>(in_.u16(at + 22));
        w.id = static_cast<USHORT>(in_.u16(at + 24));
        if (const std::uint32_t off = in_.u16(at + 26); present(off)) {
            EXPECT_EQ(off % 4, 0u) << "the block of item " << w.id << " at " << off;
            w.background = static_cast<LONG>(in_.u32(pointed(off) + 12));
            EXPECT_EQ(in_.slice(off, 16), background_block(*w.background)) << "the block of item " << w.id;
        }
        if (const std::uint32_t off = in_.u16(at + 28); present(off)) {
            EXPECT_EQ(off % 2, 0u) << "the control data of item " << w.id << " at " << off;
            w.frame_flags = in_.u32(pointed(off));
            w.client_class = in_.text(off + 4);
        }
        windows_.push_back(w);
        std::size_t next = at + kItemBytes;
        for (USHORT i = 0; i < w.children; ++i) next = walk(next, depth + 1);
        return next;
    }

    const std::vector<Window>& windows() const { return windows_; }
    std::size_t lowest_offset() const { return lowest_; }
    bool ok() const { return in_.ok(); }

  private:
    std::size_t pointed(std::size_t offset) {
        lowest_ = std::min(lowest_, offset);
        return offset;
    }

    Reader in_;
    std::vector<Window> windows_;
    std::size_t lowest_ = SIZE_MAX;
};

Window item(unsigned depth, USHORT children, PCSZ predefined, const char* text, ULONG style, SHORT x, SHORT y,
            SHORT cx, SHORT cy, USHORT id, std::optional<LONG> background = std::nullopt) {
    return Window{depth, children, class_number(predefined), "", text, style, x, y, cx, cy, id, background};
}

Window frame(const char* text, ULONG style, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT id, ULONG flags,
             const char* client_class) {
    Window w = item(0, 1, WC_FRAME, text, style, x, y, cx, cy, id);
    w.frame_flags = flags;
    w.client_class = client_class;
    return w;
}

Window client(const char* class_name, USHORT children) {
    return Window{1, children, 0, class_name, "",         WS_VISIBLE,
                  0, 0,        0, 0,          FID_CLIENT, SYSCLR_DIALOGBACKGROUND};
}

constexpr ULONG kFrameStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | WS_SYNCPAINT;

struct Template {
    const char* name;
    USHORT id;
    std::size_t size;
    std::vector<Window> windows;
};

// Sizes: the 14-byte header and 30 bytes an item; then the presentation-parameter blocks, 16
// bytes each, each at a multiple of 4; then each item's text and NUL; then a frame's control
// data (the flags and its client's class name with a NUL, where the client's class name points)
// at an even offset. The main window: 14 + 8 * 30 = 254, 2 bytes of padding to 256, 3 * 16
// (client, "~Dialog", "~Exit") to 304, 28 ("EXAMPLE of Flyhint with ZeQ") + 1 + 4 * 1 + 8 + 6 to
// 351, 1 byte of padding to 352, 15 = 367. The dialog: 14 + 3 * 30 = 104, 2 * 16 to 136, 5
// ("Text") + 1 + 8 ("~Return") to 150, 15 = 165, without padding.
const std::vector<Template> kTemplates = {
    {"main window",
     ID_MAIN_FRAME,
     367,
     {
         frame("EXAMPLE of Flyhint with ZeQ", kFrameStyle | FS_SIZEBORDER, 36, 70, 222, 89, ID_MAIN_FRAME,
               0x33, "MainWindow"),
         client("MainWindow", 6),
         item(2, 0, WC_BUTTON, "", WS_VISIBLE | WS_SYNCPAINT | BS_USERBUTTON, 2, 52, 16, 12, ID_BUTTON_CHECK),
         item(2, 0, WC_BUTTON, "", WS_VISIBLE | BS_USERBUTTON, 20, 52, 16, 12, ID_BUTTON_CROSS),
         item(2, 0, WC_BUTTON, "", WS_VISIBLE | BS_USERBUTTON, 38, 52, 16, 12, ID_BUTTON_QUESTION),
         item(2, 0, WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL, 58, 51,
              64, 12, ID_ENTRY_FIELD),
         item(2, 0, WC_BUTTON, "~Dialog", WS_VISIBLE | BS_PUSHBUTTON, 158, 50, 52, 12, ID_BUTTON_DIALOG,
              SYSCLR_BUTTONMIDDLE),
         item(2, 0, WC_BUTTON, "~Exit", WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON, 158, 35, 52, 12,
              ID_BUTTON_EXIT, SYSCLR_BUTTONMIDDLE),
     }},
    {"Text dialog",
     ID_TEXT_DIALOG,
     165,
     {
         frame("Text", kFrameStyle | FS_DLGBORDER, 84, 48, 104, 63, ID_TEXT_DIALOG, 0x03, "DialogBox1"),
         client("DialogBox1", 1),
         item(2, 0, WC_BUTTON, "~Return", WS_VISIBLE | BS_PUSHBUTTON, 16, 19, 56, 13, ID_BUTTON_RETURN,
              SYSCLR_BUTTONMIDDLE),
     }},
};

TEST(AppDialogTemplateTest, HeaderDescribesTheTemplateAndItsSize) {
    for (const Template& t : kTemplates) {
        SCOPED_TRACE(t.name);
        const Bytes bytes = resource_bytes(RT_DIALOG, t.id);
        ASSERT_FALSE(bytes.empty());
        Reader in(bytes);
        EXPECT_EQ(in.u16(0), bytes.size()) << "cbTemplate is the whole resource";
        EXPECT_EQ(bytes.size(), t.size);
        EXPECT_EQ(in.u16(2), 0u) << "type";
        EXPECT_EQ(in.u16(4), 850u) << "codepage";
        EXPECT_EQ(in.u16(6), kHeaderBytes) << "offadlgti";
        EXPECT_EQ(in.u16(8), 1u) << "fsTemplateStatus";
        EXPECT_EQ(in.u16(10), 0xFFFFu) << "iItemFocus: no item";
        EXPECT_EQ(in.u16(12), 0u) << "coffPresParams";
        EXPECT_TRUE(in.ok());
    }
}

TEST(AppDialogTemplateTest, ItemsDepthFirstAreTheWindowsListed) {
    for (const Template& t : kTemplates) {
        SCOPED_TRACE(t.name);
        const Bytes bytes = resource_bytes(RT_DIALOG, t.id);
        ASSERT_FALSE(bytes.empty());
        TemplateWalk walk(bytes);
        const std::size_t end = walk.walk(kHeaderBytes, 0);
        ASSERT_TRUE(walk.ok()) << "an offset or a string runs past the resource";
        EXPECT_EQ(end, kHeaderBytes + t.windows.size() * kItemBytes)
            << "the top item's subtree holds every item";
        EXPECT_GE(walk.lowest_offset(), end) << "texts, classes and data lie past the items";
        ASSERT_EQ(walk.windows().size(), t.windows.size());
        for (std::size_t i = 0; i < t.windows.size(); ++i) {
            const Window& got = walk.windows()[i];
            const Window& want = t.windows[i];
            SCOPED_TRACE(testing::Message() << "item " << i << ", id " << want.id);
            EXPECT_EQ(got.depth, want.depth);
            EXPECT_EQ(got.children, want.children);
            EXPECT_EQ(got.class_number, want.class_number);
            EXPECT_EQ(got.class_name, want.class_name);
            EXPECT_EQ(got.text, want.text);
            EXPECT_EQ(got.style, want.style) << std::hex << got.style << " for " << want.style;
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.cx, want.cx);
            EXPECT_EQ(got.cy, want.cy);
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.background, want.background);
            EXPECT_EQ(got.frame_flags, want.frame_flags);
            EXPECT_EQ(got.client_class, want.client_class);
        }
    }
}

}  // namespace
