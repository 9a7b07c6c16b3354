/*
 * Parses a dump into a StepReading and puts a reading into words. read_step first checks the outer
 * shape (pointer, windows, help) and fails with a message when it is wrong; the helpers then
 * search the same flat list of windows, each for its own answer. Windows are tied together only by
 * number, a child's "parent" being the "hwnd" of another entry. Inside the entries nothing is an
 * error: a missing or mistyped field reads as 0, empty text or false.
 */
#include "step_reading.h"

#include <pm/pm.h>

#include <unordered_map>

#include "formats/code_page_850.h"
#include "json_reader.h"
#include "window_names.h"

namespace tour {

namespace {

using nelk_json::JsonReader;
using nelk_json::JsonValue;

// The run-time's quick-help pop-up: a child of the desktop of this class.
constexpr std::string_view kQuickHelpClass = "QuickHelp";
// The "parent" number of the windows that stand directly on the desktop; the search from the top,
// the quick help and the list for the contact sheet all start from it.
constexpr std::int64_t kDesktop = 1;

// Callers can't tell a missing field from one that holds 0. The kind is checked before the value
// is read, here and in the two functions below.
std::int64_t number_in(const JsonValue& object, std::string_view field) {
    const JsonValue* value = object.find(field);
    return value != nullptr && value->kind == JsonValue::Kind::number ? value->integer() : 0;
}

std::string string_in(const JsonValue& object, std::string_view field) {
    const JsonValue* value = object.find(field);
    return value != nullptr && value->kind == JsonValue::Kind::string ? value->string : std::string();
}

bool flag_in(const JsonValue& object, std::string_view field) {
    const JsonValue* value = object.find(field);
    return value != nullptr && value->kind == JsonValue::Kind::boolean && value->boolean;
}

// All or nothing: four numbers in the order x, y, cx, cy, which is the order DesktopRect declares
// its members in. Changing that order there would silently mix up the values here.
std::optional<DesktopRect> rect_in(const JsonValue& object) {
    const JsonValue* rect = object.find("rect");
    if (rect == nullptr || rect->kind != JsonValue::Kind::array || rect->array.size() != 4)
        return std::nullopt;
    for (const JsonValue& number : rect->array) {
        if (number.kind != JsonValue::Kind::number) return std::nullopt;
    }
    return DesktopRect{rect->array[0].integer(), rect->array[1].integer(), rect->array[2].integer(),
                       rect->array[3].integer()};
}

// A window without a usable rectangle is never hit, even when it is visible.
bool shown_at(const JsonValue& window, std::int64_t x, std::int64_t y) {
    const std::optional<DesktopRect> rect = rect_in(window);
    return flag_in(window, "visible") && rect && rect->contains(x, y);
}

// The deepest visible window that holds the point, as the window tree of the dump has it:
// among a window's children the topmost that holds it, and so on down.
const JsonValue* window_at(const JsonValue& windows, std::int64_t x, std::int64_t y) {
    // Grouping by parent in one pass keeps the order of the dump within each group, so the first
    // child that holds the point is the topmost one.
    std::unordered_map<std::int64_t, std::vector<const JsonValue*>> children;  // top first
    for (const JsonValue& window : windows.array) children[number_in(window, "parent")].push_back(&window);
    const auto child_at = [&](std::int64_t parent) -> const JsonValue* {
        // For a window without children, operator[] adds an empty list, the loop has nothing to
        // visit and the descent ends.
        for (const JsonValue* child : children[parent]) {
            if (shown_at(*child, x, y)) return child;
        }
        return nullptr;
    };
    const JsonValue* deepest = nullptr;
    // Goes down one level per round, for example from a frame to its client window to a button,
    // and stops when no child holds the point. Only hit windows are entered, so the children of an
    // invisible window are not considered, whatever their own flag says.
    for (const JsonValue* found = child_at(kDesktop); found != nullptr;
         found = child_at(number_in(*found, "hwnd"))) {
        deepest = found;
    }
    return deepest;
}

// The item of a menu that the pointer is on: the one whose rectangle holds the pointer, else the
// highlighted one; nullptr when there is neither or the dump lists no items.
const JsonValue* menu_item_at(const JsonValue& menu, std::int64_t x, std::int64_t y) {
    const JsonValue* items = menu.find("items");
    if (items == nullptr || items->kind != JsonValue::Kind::array) return nullptr;
    // Two passes, so that an item under the pointer wins over a highlighted one that comes earlier
    // in the list.
    for (const JsonValue& item : items->array) {
        const std::optional<DesktopRect> rect = rect_in(item);
        if (rect && rect->contains(x, y)) return &item;
    }
    for (const JsonValue& item : items->array) {
        if (flag_in(item, "highlighted")) return &item;
    }
    return nullptr;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "push button 10003", then the text in quotes when there is one.
std::string with_text(std::string words, const std::string& text) {
    if (!text.empty()) words.append(" ").append(quoted(text));
    return words;
}

// "menu item 10007 \"Exit\" (F3)": the text before the tab is the item's, after it its key.
std::string menu_item_words(const JsonValue& item) {
    const std::string text = string_in(item, "text");
    // Without a tab this is npos, and substr(0, npos) takes the whole text. The two halves go
    // through shown_text separately, so a mnemonic mark in one has no effect on the other.
    const std::size_t tab = text.find('\t');
    std::string words =
        with_text("menu item " + std::to_string(number_in(item, "id")), shown_text(text.substr(0, tab)));
    if (tab != std::string::npos) words.append(" (").append(shown_text(text.substr(tab + 1))).append(")");
    return words;
}

std::string window_words(const JsonValue& window) {
    // The cast keeps the low 32 bits of the style, so -2147483648 reads as 0x80000000.
    const std::string kind =
        window_kind(string_in(window, "class"), static_cast<std::uint32_t>(number_in(window, "style")));
    return with_text(kind + " " + std::to_string(number_in(window, "id")),
                     shown_text(string_in(window, "text")));
}

const JsonValue* window_with_handle(const JsonValue& windows, std::int64_t hwnd) {
    for (const JsonValue& window : windows.array) {
        if (number_in(window, "hwnd") == hwnd) return &window;
    }
    return nullptr;
}

// A client window stands for its frame: "the client area of frame 10004 \"...\"".
std::string resting_on(const JsonValue& windows, std::int64_t x, std::int64_t y) {
    const JsonValue* window = window_at(windows, x, y);
    if (window == nullptr) return "the desktop";
    // Asked of whatever window was hit, without looking at its class: having an "items" list is
    // what counts. It must come before the words for the window itself, or the pointer would be
    // reported on the menu as a whole.
    if (const JsonValue* item = menu_item_at(*window, x, y)) return menu_item_words(*item);
    // When the parent isn't in the list, the client window is described by its own words instead.
    if (number_in(*window, "id") == FID_CLIENT) {
        if (const JsonValue* frame = window_with_handle(windows, number_in(*window, "parent")))
            return "the client area of " + window_words(*frame);
    }
    return window_words(*window);
}

// The first visible pop-up decides. No value means that none is shown, while an empty text means
// one is shown without words; step_details tells the two apart.
std::optional<std::string> quick_help(const JsonValue& windows) {
    for (const JsonValue& window : windows.array) {
        if (number_in(window, "parent") == kDesktop && string_in(window, "class") == kQuickHelpClass &&
            flag_in(window, "visible")) {
            return formats::cp850_to_utf8(string_in(window, "text"));  // no mnemonic in it
        }
    }
    return std::nullopt;
}

// The first instance that names a page wins and later ones are not looked at. Only "panel" is
// completed with a number, as in "panel 10004"; other names are passed on as they are.
std::optional<std::string> help_page(const JsonValue& help) {
    for (const JsonValue& instance : help.array) {
        const std::string page = string_in(instance, "page");
        if (page == "panel") return "panel " + std::to_string(number_in(instance, "panel"));
        if (!page.empty()) return page;
    }
    return std::nullopt;
}

// Child windows are left out, and the order of the dump is kept. cut_for in the sheet layout takes
// its bounds from these rectangles.
std::vector<DesktopRect> desktop_windows(const JsonValue& windows) {
    std::vector<DesktopRect> shown;
    for (const JsonValue& window : windows.array) {
        const std::optional<DesktopRect> rect = rect_in(window);
        if (number_in(window, "parent") == kDesktop && flag_in(window, "visible") && rect)
            shown.push_back(*rect);
    }
    return shown;
}

}  // namespace

// `error` is written only on failure. The pointers taken below lead into `dump`, which is local,
// so the reading must hold strings and numbers of its own and no views into it.
std::optional<StepReading> read_step(std::string_view dump_text, std::string& error) {
    const std::optional<JsonValue> dump = JsonReader::parse(dump_text);
    if (!dump || dump->kind != JsonValue::Kind::object) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const JsonValue* pointer = dump->find("pointer");
    const JsonValue* windows = dump->find("windows");
    const JsonValue* help = dump->find("help");
    if (pointer == nullptr || pointer->array.size() != 2 ||
        pointer->array[0].kind != JsonValue::Kind::number ||
        pointer->array[1].kind != JsonValue::Kind::number) {
        error = "no \"pointer\" of two numbers";
        return std::nullopt;
    }
    if (windows == nullptr || windows->kind != JsonValue::Kind::array || help == nullptr ||
        help->kind != JsonValue::Kind::array) {
        error = "no \"windows\" or \"help\" list";
        return std::nullopt;
    }
    StepReading step;
    // The pointer's position has to be read first, as resting_on searches with it.
    step.pointer_x = pointer->array[0].integer();
    step.pointer_y = pointer->array[1].integer();
    step.resting_on = resting_on(*windows, step.pointer_x, step.pointer_y);
    step.quick_help = quick_help(*windows);
    step.alarms = number_in(*dump, "alarms");
    step.help_page = help_page(*help);
    step.windows = desktop_windows(*windows);
    return step;
}

// `alarms` is a running total, so the caller passes the total of the step before: 3 before and 5
// now give a single "beep", 5 and 5 give none. The result has two entries at least and four at
// most, the pointer and the quick help always first.
std::vector<std::string> step_details(const StepReading& step, std::int64_t alarms_before) {
    std::vector<std::string> details = {
        "pointer on " + step.resting_on,
        step.quick_help ? "quick help " + quoted(*step.quick_help) : "no quick help"};
    if (step.alarms > alarms_before) details.emplace_back("beep");
    if (step.help_page) details.push_back("help shows " + *step.help_page);
    return details;
}

}  // namespace tour
