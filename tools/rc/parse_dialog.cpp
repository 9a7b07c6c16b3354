// DLGTEMPLATE id [load options] BEGIN item END, where an item is one of
//   DIALOG "text", id, x, y, cx, cy [, style [, frame flags]]
//   FRAME "text", id, x, y, cx, cy, style, frame flags
//   WINDOW | CONTROL "text", id, x, y, cx, cy, class [, style]
//   PUSHBUTTON | DEFPUSHBUTTON | AUTOCHECKBOX | AUTORADIOBUTTON | ENTRYFIELD | LTEXT | CTEXT
//     | RTEXT | GROUPBOX "text", id, x, y, cx, cy [, style]
//   LISTBOX id, x, y, cx, cy [, style]
//   ICON pointer id, id, x, y, cx, cy [, style]
// followed by any PRESPARAMS id, values and CTLDATA values, then BEGIN children END.
#include <pm/pm.h>

#include <array>

#include "parser.h"

namespace rc {
namespace {

constexpr int kMaxDepth = 32;

std::uint16_t class_number(PCSZ predefined) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(predefined));
}

// The statements with a class and styles of their own; a written style adds to those.
struct Shorthand {
    std::string_view keyword;
    PCSZ class_;
    std::uint32_t style;
};

const std::array<Shorthand, 11> kShorthands = {{
    {"PUSHBUTTON", WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    {"DEFPUSHBUTTON", WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE},
    {"AUTOCHECKBOX", WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE},
    {"AUTORADIOBUTTON", WC_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE},
    {"ENTRYFIELD", WC_ENTRYFIELD, ES_LEFT | WS_TABSTOP | WS_VISIBLE},
    {"LTEXT", WC_STATIC, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE},
    {"CTEXT", WC_STATIC, SS_TEXT | DT_CENTER | DT_TOP | WS_GROUP | WS_VISIBLE},
    {"RTEXT", WC_STATIC, SS_TEXT | DT_RIGHT | DT_TOP | WS_GROUP | WS_VISIBLE},
    {"LISTBOX", WC_LISTBOX, WS_TABSTOP | WS_VISIBLE},
    {"GROUPBOX", WC_STATIC, SS_GROUPBOX | WS_VISIBLE},
    {"ICON", WC_STATIC, SS_ICON | WS_VISIBLE},
}};

const Shorthand* shorthand(const Token& token) {
    for (const auto& entry : kShorthands) {
        if (token.is_name(entry.keyword)) return &entry;
    }
    return nullptr;
}

}  // namespace

void Parser::dialog_template() {
    const Location where = take().where;
    const std::uint16_t id = resource_id();
    skip_load_options();
    expect_begin();
    const DialogItem top = dialog_item(0);
    if (!accept_end()) fail("expected END: a dialog template holds one top window");
    auto bytes = write_dialog(top);
    if (!bytes) fail_at(where, "dialog template larger than 65535 bytes");
    add(RT_DIALOG, id, where, std::move(*bytes));
}

DialogItem Parser::dialog_item(int depth) {
    if (depth >= kMaxDepth) fail("windows nested deeper than 32 levels");
    const Token& keyword = peek();
    if (keyword.kind != TokenKind::Name)
        fail("expected a window statement (DIALOG, FRAME, CONTROL, PUSHBUTTON, ...)");
    const bool frame = keyword.is_name("DIALOG") || keyword.is_name("FRAME");
    const bool generic = keyword.is_name("WINDOW") || keyword.is_name("CONTROL");
    const Shorthand* kind = shorthand(keyword);
    if (!frame && !generic && kind == nullptr) {
        fail(std::string("unknown keyword '") + keyword.text +
             "': expected a window statement (DIALOG, FRAME, WINDOW, CONTROL, "
             "PUSHBUTTON, DEFPUSHBUTTON, AUTOCHECKBOX, AUTORADIOBUTTON, ENTRYFIELD, LTEXT, CTEXT, RTEXT, "
             "LISTBOX, "
             "GROUPBOX, ICON)");
    }
    take();

    DialogItem item;
    if (keyword.is_name("ICON")) {
        item.text = std::string(1, '#').append(std::to_string(word("a pointer id")));
        expect_punct(',', "after the pointer id");
    } else if (!keyword.is_name("LISTBOX")) {
        item.text = text("the window text");
        expect_punct(',', "after the text");
    }
    item.id = word("a window id");
    expect_punct(',', "after the id");
    item.x = coordinate("x");
    expect_punct(',', "after x");
    item.y = coordinate("y");
    expect_punct(',', "after y");
    item.cx = coordinate("cx");
    expect_punct(',', "after cx");
    item.cy = coordinate("cy");

    if (frame) {
        item.class_number = class_number(WC_FRAME);
        const bool full = keyword.is_name("FRAME");
        if (full || peek().is_punct(',')) {
            expect_punct(',', "before the style");
            item.style = style().over(0);
            if (full || peek().is_punct(',')) {
                expect_punct(',', "before the frame flags");
                item.frame_flags = dword("frame flags");
            }
        }
    } else if (generic) {
        expect_punct(',', "before the class");
        if (at_string()) {
            item.class_name = text("a class name");
            if (item.class_name.empty()) fail("expected a class name, not \"\"");
        } else {
            item.class_number = word("a class (WC_ name or number)");
        }
        if (accept_punct(',')) item.style = style().over(0);
    } else {
        item.class_number = class_number(kind->class_);
        item.style = accept_punct(',') ? style().over(kind->style) : kind->style;
    }

    item_extras(item);
    if (at_begin()) {
        take();
        while (!accept_end()) {
            if (peek().kind == TokenKind::End) fail("expected END");
            item.children.push_back(dialog_item(depth + 1));
        }
    }
    return item;
}

// PRESPARAMS id, value... (numbers as ULONGs, or one string with its NUL; several gather in
// one block) and CTLDATA values.
void Parser::item_extras(DialogItem& item) {
    while (true) {
        if (accept_name("PRESPARAMS")) {
            PresParam param;
            param.id = dword("a presentation parameter id");
            expect_punct(',', "after the presentation parameter id");
            do {
                if (at_string()) {
                    const std::string value = text("a value");
                    param.value.insert(param.value.end(), value.begin(), value.end());
                    param.value.push_back(0);
                } else {
                    const std::uint32_t value = dword("a value");
                    for (int shift = 0; shift < 32; shift += 8)
                        param.value.push_back(static_cast<std::uint8_t>(value >> shift));
                }
            } while (accept_punct(','));
            item.pres_params.push_back(std::move(param));
        } else if (peek().is_name("CTLDATA")) {
            if (item.control_data) fail("CTLDATA given twice");
            take();
            item.control_data = control_data();
        } else {
            return;
        }
    }
}

// Numbers as USHORT words and strings with their NUL, in order.
std::vector<std::uint8_t> Parser::control_data() {
    std::vector<std::uint8_t> bytes;
    do {
        if (at_string()) {
            const std::string value = text("control data");
            bytes.insert(bytes.end(), value.begin(), value.end());
            bytes.push_back(0);
        } else {
            const std::uint16_t value = word("a control data word");
            bytes.push_back(static_cast<std::uint8_t>(value));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    } while (accept_punct(','));
    return bytes;
}

}  // namespace rc
