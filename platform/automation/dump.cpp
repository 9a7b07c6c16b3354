#include "automation/dump.h"

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "controls/menu.h"
#include "core/idle.h"
#include "core/painting.h"
#include "core/switch_list.h"
#include "core/window.h"
#include "help/help_instances.h"
#include "input/input.h"

// AddressSanitizer and ThreadSanitizer put an allocator of their own in place of glibc's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PM_DUMP_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PM_DUMP_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef PM_DUMP_SANITIZER_ALLOCATOR
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's sanitizer headers leave this one out; its run-time has the function all the same.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace pm::automation {

namespace {

// Bytes the process's allocator has handed out and not had back: under a sanitizer its own
// allocator's count, else glibc's (small blocks in use plus blocks mapped by themselves).
long long memory_in_use() {
#ifdef PM_DUMP_SANITIZER_ALLOCATOR
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

void append_number(std::string& out, long long value) { out += std::to_string(value); }

void append_handle(std::string& out, std::string_view name, LHANDLE handle) {
    out += '"';
    out += name;
    out += "\": ";
    append_number(out, static_cast<long long>(handle));
}

void append_rect(std::string& out, LONG x, LONG y, LONG cx, LONG cy) {
    out += '[';
    append_number(out, x);
    out += ", ";
    append_number(out, y);
    out += ", ";
    append_number(out, cx);
    out += ", ";
    append_number(out, cy);
    out += ']';
}

// A menu window as the windows' walk met it: where its "items" go in the text, and what they
// need of it. The items are read once the walk has let go of the window-manager lock, because
// their rectangles are measured through the menu's own presentation space.
struct MenuEntry {
    std::size_t at;
    HWND hwnd;
    bool showing;
    POINTL origin;  // its lower-left corner in desktop coordinates
};

bool is_menu(const core::Window& window) {
    const auto menu_class = static_cast<USHORT>(reinterpret_cast<std::uintptr_t>(WC_MENU));
    return window.window_class != nullptr && window.window_class->number == menu_class;
}

void append_window(std::string& out, const core::Window& window, std::vector<MenuEntry>& menus) {
    const POINTL at = core::offset_in(window, nullptr);
    const bool showing = core::is_showing(window);
    out += "    {";
    append_handle(out, "hwnd", window.hwnd);
    out += ", \"class\": ";
    out += json_string(window.window_class != nullptr ? std::string_view(window.window_class->name) : "");
    out += ", \"id\": ";
    append_number(out, window.id);
    out += ", \"text\": ";
    out += json_string(window.text);
    out += ", ";
    append_handle(out, "parent", window.parent != nullptr ? window.parent->hwnd : NULLHANDLE);
    out += ", ";
    append_handle(out, "owner", window.owner);
    out += ", \"rect\": ";
    append_rect(out, at.x, at.y, window.cx, window.cy);
    out += ", \"visible\": ";
    out += showing ? "true" : "false";
    out += ", \"enabled\": ";
    out += (window.style & WS_DISABLED) == 0 ? "true" : "false";
    out += ", \"style\": ";
    append_number(out, window.style);
    if (is_menu(window)) menus.push_back(MenuEntry{out.size(), window.hwnd, showing, at});
    out += '}';
}

// Every window below root, depth first: a window, then its children from the top down.
void append_tree(std::string& out, const core::Window& root, bool& first, std::vector<MenuEntry>& menus) {
    const core::Window* window = root.first_child;
    while (window != nullptr) {
        out += first ? "\n" : ",\n";
        first = false;
        append_window(out, *window, menus);
        if (window->first_child != nullptr) {
            window = window->first_child;
            continue;
        }
        while (window != &root && window->next == nullptr) window = window->parent;
        window = window != &root ? window->next : nullptr;
    }
}

// The menu's "items" field: each item's id, text as stored, checked, disabled and highlighted
// attributes, and its rectangle in desktop coordinates while the menu is shown (null otherwise).
// Read from the menu's state, not through its messages, so that neither the menu (in menu mode
// too) nor its owner sees anything of the dump.
void append_items(std::string& out, const MenuEntry& entry) {
    out += ", \"items\": [";
    const controls::Menu* menu = controls::menu_of(entry.hwnd);
    if (menu != nullptr) {
        std::vector<RECTL> rects;
        if (entry.showing) rects = controls::item_rects(entry.hwnd, *menu);
        for (LONG index = 0; controls::valid_index(*menu, index); ++index) {
            const controls::MenuItem& item = controls::item_at(*menu, index);
            const USHORT attributes = controls::reported_attributes(*menu, index);
            out += index == 0 ? "{" : ", {";
            out += "\"id\": ";
            append_number(out, item.id);
            out += ", \"text\": ";
            out += json_string(item.text);
            out += ", \"checked\": ";
            out += (attributes & MIA_CHECKED) != 0 ? "true" : "false";
            out += ", \"disabled\": ";
            out += (attributes & MIA_DISABLED) != 0 ? "true" : "false";
            out += ", \"highlighted\": ";
            out += (attributes & MIA_HILITED) != 0 ? "true" : "false";
            out += ", \"rect\": ";
            if (entry.showing) {
                const RECTL& r = rects[static_cast<std::size_t>(index)];
                append_rect(out, entry.origin.x + r.xLeft, entry.origin.y + r.yBottom, r.xRight - r.xLeft,
                            r.yTop - r.yBottom);
            } else {
                out += "null";
            }
            out += '}';
        }
    }
    out += ']';
}

// The dump's text with each menu's "items" put in its place.
std::string with_menu_items(const std::string& text, const std::vector<MenuEntry>& menus) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const MenuEntry& entry : menus) {
        out.append(text, copied, entry.at - copied);
        append_items(out, entry);
        copied = entry.at;
    }
    out.append(text, copied);
    return out;
}

const char* page_name(help::Page page) {
    switch (page) {
        case help::Page::panel: return "\"panel\"";
        case help::Page::contents: return "\"contents\"";
        case help::Page::index: return "\"index\"";
        case help::Page::help_for_help: return "\"help for help\"";
    }
    return "null";
}

// One {"instance", "page", "panel"} per help instance: the page its viewer shows and the panel
// on a panel page, each null when nothing is shown; and the array's closing bracket.
void append_help(std::string& out) {
    const std::vector<help::ShownPage> shown = help::shown_pages();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        out += i == 0 ? "\n    {" : ",\n    {";
        append_handle(out, "instance", shown[i].instance);
        out += ", \"page\": ";
        out += shown[i].page ? page_name(*shown[i].page) : "null";
        out += ", \"panel\": ";
        if (shown[i].panel) {
            append_number(out, *shown[i].panel);
        } else {
            out += "null";
        }
        out += '}';
    }
    out += shown.empty() ? "]" : "\n  ]";
}

// One {"title", "hwnd", "visible", "jumpable"} per switch-list entry, in the order they were
// added, and the array's closing bracket.
void append_switch_list(std::string& out) {
    const std::vector<SWENTRY> entries = core::switch_entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SWCNTRL& control = entries[i].swctl;
        out += i == 0 ? "\n    {\"title\": " : ",\n    {\"title\": ";
        out += json_string(control.szSwtitle);
        out += ", ";
        append_handle(out, "hwnd", control.hwnd);
        out += ", \"visible\": ";
        out += control.uchVisibility == SWL_VISIBLE ? "true" : "false";
        out += ", \"jumpable\": ";
        out += control.fbJump == SWL_JUMPABLE ? "true" : "false";
        out += '}';
    }
    out += entries.empty() ? "]" : "\n  ]";
}

}  // namespace

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte >= 0x7F) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string dump_json() {
    // The queries take the window-manager lock themselves.
    POINTL pointer{0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &pointer);
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    const HWND capture = WinQueryCapture(HWND_DESKTOP);
    const HWND sysmodal = WinQuerySysModalWindow(HWND_DESKTOP);
    // Taken before the dump's own text is built, so its size does not count.
    const long long memory = memory_in_use();
    const std::uint64_t wakeups = core::wakeup_count();

    std::string out = "{\n  \"pointer\": [";
    append_number(out, pointer.x);
    out += ", ";
    append_number(out, pointer.y);
    out += "],\n  ";
    append_handle(out, "focus", focus);
    out += ",\n  ";
    append_handle(out, "active", active);
    out += ",\n  ";
    append_handle(out, "capture", capture);
    out += ",\n  ";
    append_handle(out, "sysmodal", sysmodal);
    out += ",\n  \"alarms\": ";
    append_number(out, input::alarm_count());
    out += ",\n  \"help\": [";
    append_help(out);
    out += ",\n  \"windows\": [";
    bool first = true;
    std::vector<MenuEntry> menus;
    {
        std::lock_guard guard(core::wm_lock());
        for (const HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
            if (const core::Window* window = core::find_window(root)) append_tree(out, *window, first, menus);
        }
    }
    if (!menus.empty()) out = with_menu_items(out, menus);
    out += first ? "]" : "\n  ]";
    out += ",\n  \"switch_list\": [";
    append_switch_list(out);
    out += ",\n  \"memory\": ";
    append_number(out, memory);
    out += ",\n  \"wakeups\": ";
    append_number(out, static_cast<long long>(wakeups));
    out += "\n}\n";
    return out;
}

bool write_dump(const std::string& path, std::string& error) {
    const std::string json = dump_json();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(json.data(), 1, json.size(), file) == json.size();
    const int write_errno = errno;
    if (std::fclose(file) != 0 || !written) {
        error = std::strerror(written ? errno : write_errno);
        return false;
    }
    return true;
}

}  // namespace pm::automation
