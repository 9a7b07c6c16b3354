/*
 * Puts a window's class, style and text into words for a reader. A class written as "#" and a
 * number is looked up among the predefined ones, with the style deciding for buttons; other
 * classes keep their own name. Texts lose their mnemonic mark and are then converted to UTF-8.
 */
#include "window_names.h"

#include <pm/pm.h>

#include <charconv>
#include <optional>

#include "formats/code_page_850.h"

namespace tour {

namespace {

struct PredefinedKind {
    PCSZ window_class;
    const char* kind;
};

// WC_BUTTON is not listed, since its wording depends on the style; window_kind handles it before
// it searches here.
const PredefinedKind kPredefinedKinds[] = {
    {WC_FRAME, "frame"},
    {WC_COMBOBOX, "combination box"},
    {WC_MENU, "menu"},
    {WC_STATIC, "static"},
    {WC_ENTRYFIELD, "entry field"},
    {WC_LISTBOX, "list box"},
    {WC_SCROLLBAR, "scroll bar"},
    {WC_TITLEBAR, "title bar"},
    {WC_MLE, "multi-line entry field"},
    {WC_SPINBUTTON, "spin button"},
    {WC_CONTAINER, "container"},
    {WC_SLIDER, "slider"},
    {WC_VALUESET, "value set"},
    {WC_NOTEBOOK, "notebook"},
    {WC_MINMAX, "minimize and maximize buttons"},
};

// The number of a predefined class as the dump writes it ("#3"), or nothing for any other name.
std::optional<unsigned> predefined_number(std::string_view class_name) {
    if (!class_name.starts_with('#')) return std::nullopt;
    unsigned number = 0;
    const char* end = class_name.data() + class_name.size();
    const auto [stop, error] = std::from_chars(class_name.data() + 1, end, number);
    // The digits must reach the end of the name: "#3" gives 3, while "#" and "#3x" give nothing
    // and are treated as registered names.
    if (error != std::errc() || stop != end || class_name.size() == 1) return std::nullopt;
    return number;
}

// The WC_ constants are numbers dressed as string pointers and must not be read as text. The
// number is in the low 16 bits, which the cast keeps: 0xFFFF0003 gives 3.
unsigned number_of(PCSZ window_class) {
    return static_cast<USHORT>(reinterpret_cast<std::uintptr_t>(window_class));
}

std::string button_kind(std::uint32_t style) {
    // The mask removes the style bits that don't select the type of button, which would otherwise
    // keep the cases from matching.
    switch (style & BS_PRIMARYSTYLES) {
        case BS_PUSHBUTTON: return "push button";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return "check box";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return "radio button";
        case BS_3STATE:
        case BS_AUTO3STATE: return "three-state check box";
        case BS_USERBUTTON: return "user-drawn button";
        default: return "button";
    }
}

}  // namespace

std::string window_kind(std::string_view class_name, std::uint32_t style) {
    const std::optional<unsigned> number = predefined_number(class_name);
    if (!number) return std::string(class_name) + " window";
    if (*number == number_of(WC_BUTTON)) return button_kind(style);
    for (const PredefinedKind& predefined : kPredefinedKinds) {
        if (*number == number_of(predefined.window_class)) return predefined.kind;
    }
    return "window of class " + std::string(class_name);
}

std::string shown_text(std::string_view text) {
    std::string shown;
    bool marked = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair gives one tilde and leaves `marked` alone; only the first single tilde is
        // dropped. "~File" gives "File", "A~~B" gives "A~B" and "~a~b" gives "a~b".
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') {
            ++i;
        } else if (text[i] == '~' && !marked) {
            marked = true;
            continue;
        }
        shown += text[i];
    }
    return formats::cp850_to_utf8(shown);
}

}  // namespace tour
