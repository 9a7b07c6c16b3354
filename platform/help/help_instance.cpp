#include "help/help_instance.h"

#include <string>
#include <utility>

#include "core/window.h"
#include "help/help_library_name.h"
#include "pm/pm.h"

namespace pm::help {

Instance::Instance(HWND hwnd, HelpLibrary library, HelpTable table, std::string title)
    : hwnd_(hwnd), library_(std::move(library)), table_(std::move(table)), title_(std::move(title)) {}

Viewer& Instance::open_viewer() {
    if (!viewer_) viewer_ = std::make_unique<Viewer>(library_, title_, hwnd_);
    return *viewer_;
}

bool Instance::show(std::uint16_t id) {
    // Checked first, so that a panel that is not there opens no viewer.
    return library_.has_panel(id) && open_viewer().show_panel(id);
}

HWND Instance::set_active_frame() {
    if (set_active_ != NULLHANDLE && !WinIsWindow(NULLHANDLE, set_active_)) set_active_ = NULLHANDLE;
    return set_active_;
}

HWND Instance::help_key_frame(HWND frame) {
    const HWND set = set_active_frame();
    return set != NULLHANDLE ? set : frame;
}

// The frame HM_SET_ACTIVE_WINDOW set while it exists; else the active window when it is served
// by this instance (an associated frame, or one owned by such a frame), else the frame the help
// key was last answered in while that still is.
HWND Instance::active_frame() {
    if (const HWND set = set_active_frame()) return set;
    const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    if (active != NULLHANDLE && WinQueryHelpInstance(active) == hwnd_) {
        last_frame_ = active;
        return active;
    }
    if (last_frame_ != NULLHANDLE && WinQueryHelpInstance(last_frame_) == hwnd_) return last_frame_;
    return NULLHANDLE;
}

ULONG Instance::display_help(MPARAM mp1, MPARAM mp2) {
    // Panels are found by resource id only: the library holds no panel names.
    if (LONGFROMMP(mp2) != HM_RESOURCEID || LONGFROMMP(mp1) > 0xFFFF) return HMERR_PANEL_NOT_FOUND;
    const auto id = static_cast<std::uint16_t>(LONGFROMMP(mp1));
    if (id == 0) {
        open_viewer().show_help_for_help();
        return 0;
    }
    return show(id) ? 0 : HMERR_PANEL_NOT_FOUND;
}

ULONG Instance::extended_help() {
    const HWND frame = active_frame();
    if (frame == NULLHANDLE) return HMERR_NO_FRAME_WND_IN_CHAIN;
    const HelpTableEntry* entry = table_.entry(WinQueryWindowUShort(frame, QWS_ID));
    if (entry == nullptr || entry->extended_panel == 0) {
        WinSendMsg(client_of(frame), HM_EXT_HELP_UNDEFINED, MPVOID, MPVOID);
        return 0;
    }
    return show(entry->extended_panel) ? 0 : HMERR_PANEL_NOT_FOUND;
}

ULONG Instance::keys_help() {
    const HWND frame = active_frame();
    if (frame == NULLHANDLE) return HMERR_NO_FRAME_WND_IN_CHAIN;
    const ULONG panel = LONGFROMMR(WinSendMsg(client_of(frame), HM_QUERY_KEYS_HELP, MPVOID, MPVOID));
    if (panel == 0) return HMERR_HELPITEM_NOT_FOUND;
    if (panel > 0xFFFF || !show(static_cast<std::uint16_t>(panel))) return HMERR_PANEL_NOT_FOUND;
    return 0;
}

ULONG Instance::help_index() {
    if (library_.index().empty()) return HMERR_INDEX_NOT_FOUND;
    open_viewer().show_index();
    return 0;
}

ULONG Instance::help_contents() {
    if (library_.contents().empty()) return HMERR_CONTENT_NOT_FOUND;
    open_viewer().show_contents();
    return 0;
}

ULONG Instance::dismiss() {
    if (viewer_) viewer_->dismiss();
    return 0;
}

ULONG Instance::set_title(PCSZ title) {
    title_ = title != nullptr ? title : "";
    if (viewer_) viewer_->set_title(title_);
    return 0;
}

ULONG Instance::set_active_window(HWND active, HWND relative) {
    const HWND frame = active != NULLHANDLE ? enclosing_frame(active) : NULLHANDLE;
    if ((active != NULLHANDLE && frame == NULLHANDLE) ||
        (relative != NULLHANDLE && !WinIsWindow(NULLHANDLE, relative)))
        return HMERR_INVALID_ASSOC_APP_WND;
    set_active_ = frame;
    if (relative != NULLHANDLE) open_viewer().place_over(relative);
    return 0;
}

ULONG Instance::load_table(std::uintptr_t table, HMODULE module) {
    std::optional<HelpTable> loaded = help_table_of(table, module);
    if (!loaded) return HMERR_HELPTABLE_UNDEFINE;
    table_ = std::move(*loaded);
    return 0;
}

ULONG Instance::set_library(PCSZ name) {
    Opened opened = open_named_library(name);
    if (opened.error != OpenError::none) return error_code_of(opened.error);
    // The viewer reads the library it was made for: it closes, and the next page opens a new
    // one over the new library.
    viewer_.reset();
    library_ = std::move(*opened.library);
    return 0;
}

void Instance::report_error(ULONG code) {
    if (const HWND frame = active_frame()) WinSendMsg(client_of(frame), HM_ERROR, MPFROMLONG(code), MPVOID);
}

HWND client_of(HWND frame) {
    const HWND client = WinWindowFromID(frame, FID_CLIENT);
    return client != NULLHANDLE ? client : frame;
}

bool is_of_class(HWND hwnd, PCSZ window_class) {
    // Its number is the low half of window_class.
    const std::string wanted =
        core::predefined_class_name(static_cast<USHORT>(reinterpret_cast<std::uintptr_t>(window_class)));
    char name[8] = {};
    return WinQueryClassName(hwnd, sizeof name, name) == static_cast<LONG>(wanted.size()) && wanted == name;
}

HWND enclosing_frame(HWND hwnd) {
    for (HWND window = hwnd; window != NULLHANDLE; window = WinQueryWindow(window, QW_PARENT)) {
        if (is_of_class(window, WC_FRAME)) return window;
    }
    return NULLHANDLE;
}

}  // namespace pm::help
