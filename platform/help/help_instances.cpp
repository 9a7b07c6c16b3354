/*
 * Keeps the help instances in one mutex-guarded registry and turns messages to their windows into
 * calls on Instance objects. make_instance creates the window first and files its Instance under
 * that handle; instance_proc then looks the object up for each message and replies with the
 * method's code, until WM_DESTROY leads to forget. The lookups, associate and shown_pages take the
 * lock themselves and the mutex is not recursive, so they must not be called with it held.
 */
#include "help/help_instances.h"

#include <map>
#include <mutex>
#include <utility>

#include "pm/pm.h"

namespace pm::help {

namespace {

constexpr PCSZ kInstanceClass = "PM.HelpInstance";

struct Registry {
    std::mutex lock;
    std::map<HWND, std::unique_ptr<Instance>> instances;
    // Keyed by frame, so a frame has at most one instance, while an instance may serve several
    // frames.
    std::map<HWND, HWND> associations;  // frame -> instance
};

Registry& registry() {
    static Registry instance;
    return instance;
}

MRESULT result(ULONG code) { return MRFROMLONG(code); }

// The window is going: its instance leaves the registry, its frames are untied, and then it
// ends, taking its viewer along, outside the lock.
MRESULT forget(HWND hwnd) {
    std::unique_ptr<Instance> gone;
    {
        std::lock_guard guard(registry().lock);
        auto& instances = registry().instances;
        if (const auto found = instances.find(hwnd); found != instances.end()) {
            gone = std::move(found->second);
            instances.erase(found);
        }
        // Ties are searched by value because the map is keyed by frame; doing it under the same
        // lock keeps other threads from seeing a tie to an instance already removed.
        std::erase_if(registry().associations, [hwnd](const auto& tie) { return tie.second == hwnd; });
    }
    return nullptr;
}

// Messages that arrive while WinCreateWindow still runs, or after forget, find no instance and get
// the default handling. The lock is already released when a method runs, and has to be:
// extended_help, for one, reaches associated_instance through WinQueryHelpInstance and would
// deadlock on it.
MRESULT instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Instance* instance = find_instance(hwnd);
    if (instance == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case HM_DISPLAY_HELP: return result(instance->display_help(mp1, mp2));
        case HM_EXT_HELP: return result(instance->extended_help());
        case HM_KEYS_HELP: return result(instance->keys_help());
        case HM_HELP_INDEX: return result(instance->help_index());
        case HM_HELP_CONTENTS: return result(instance->help_contents());
        case HM_DISMISS_WINDOW: return result(instance->dismiss());
        case HM_SET_HELP_WINDOW_TITLE:
            return result(instance->set_title(static_cast<PCSZ>(PVOIDFROMMP(mp1))));
        case HM_SET_ACTIVE_WINDOW:
            return result(instance->set_active_window(HWNDFROMMP(mp1), HWNDFROMMP(mp2)));
        case HM_LOAD_HELP_TABLE:
            return result(instance->load_table(reinterpret_cast<std::uintptr_t>(mp1), LONGFROMMP(mp2)));
        case HM_SET_HELP_LIBRARY_NAME:
            return result(instance->set_library(static_cast<PCSZ>(PVOIDFROMMP(mp1))));
        case HM_ERROR: instance->report_error(LONGFROMMP(mp1)); return nullptr;
        case WM_DESTROY: return forget(hwnd);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

HWND make_instance(HelpLibrary library, HelpTable table, std::string title) {
    WinRegisterClass(NULLHANDLE, kInstanceClass, instance_proc, 0, 0);
    // The window comes before the Instance, which needs the handle. On failure nothing has been
    // registered, and library and table end with the parameters.
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, kInstanceClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM,
                                      0, nullptr, nullptr);
    if (hwnd == NULLHANDLE) return NULLHANDLE;
    auto instance = std::make_unique<Instance>(hwnd, std::move(library), std::move(table), std::move(title));
    std::lock_guard guard(registry().lock);
    registry().instances.emplace(hwnd, std::move(instance));
    return hwnd;
}

Instance* find_instance(HWND hwnd) {
    std::lock_guard guard(registry().lock);
    const auto found = registry().instances.find(hwnd);
    return found != registry().instances.end() ? found->second.get() : nullptr;
}

void associate(HWND instance, HWND frame) {
    std::lock_guard guard(registry().lock);
    // Frames destroyed since are dropped on the way, so that ties do not pile up.
    std::erase_if(registry().associations,
                  [](const auto& tie) { return !WinIsWindow(NULLHANDLE, tie.first); });
    if (instance == NULLHANDLE) {
        registry().associations.erase(frame);
    } else {
        registry().associations[frame] = instance;
    }
}

HWND associated_instance(HWND frame) {
    std::lock_guard guard(registry().lock);
    const auto found = registry().associations.find(frame);
    return found != registry().associations.end() ? found->second : NULLHANDLE;
}

// Gives one entry per instance, in handle order, even when its viewer shows nothing. The lock is
// held throughout, so forget cannot remove an instance during the walk.
std::vector<ShownPage> shown_pages() {
    std::vector<ShownPage> shown;
    std::lock_guard guard(registry().lock);
    for (const auto& [hwnd, instance] : registry().instances) {
        ShownPage entry{hwnd, std::nullopt, std::nullopt};
        const Viewer* viewer = instance->viewer();
        if (viewer != nullptr && viewer->visible()) {
            entry.page = viewer->page();
            if (viewer->page() == Page::panel) entry.panel = viewer->panel_id();
        }
        shown.push_back(entry);
    }
    return shown;
}

}  // namespace pm::help
