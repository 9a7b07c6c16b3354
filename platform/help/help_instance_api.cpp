// WinCreateHelpInstance, WinDestroyHelpInstance, WinAssociateHelpInstance and
// WinQueryHelpInstance: the HELPINIT read, the help table and library found, and the ties
// between frames and instances.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "help/help_instances.h"
#include "pm/pm.h"

namespace {

using namespace pm::help;

// phtHelpTable names a resource in its low 32 bits; no table named is an empty table, and every
// help key then goes to the application.
std::optional<HelpTable> help_table_of(const HELPINIT& init) {
    if (init.phtHelpTable == nullptr) return HelpTable{};
    const auto reference = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(init.phtHelpTable));
    return load_help_table(init.hmodHelpTableModule, reference);
}

// The library beside the executable, else in the current folder. A file found beside the
// executable is the one used, readable or not.
Opened open_named_library(PCSZ name) {
    if (name == nullptr || *name == '\0') return {OpenError::missing, std::nullopt};
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = executable.parent_path() / name;
        if (std::filesystem::exists(beside, error)) return open_library(beside);
    }
    return open_library(name);
}

ULONG return_code_of(OpenError error) {
    switch (error) {
        case OpenError::none:
            return 0;
        case OpenError::missing:
            return HMERR_OPEN_LIB_FILE;
        case OpenError::truncated:
            return HMERR_READ_LIB_FILE;
        default:
            return HMERR_INVALID_LIB_FILE;
    }
}

// The window itself when it is a frame, else the nearest frame among its parents.
HWND enclosing_frame(HWND hwnd) {
    for (HWND window = hwnd; window != NULLHANDLE; window = WinQueryWindow(window, QW_PARENT)) {
        if (is_of_class(window, WC_FRAME)) return window;
    }
    return NULLHANDLE;
}

}  // namespace

extern "C" HWND WinCreateHelpInstance(HAB, PHELPINIT phinitHMInitStructure) {
    if (phinitHMInitStructure == nullptr) return NULLHANDLE;
    HELPINIT& init = *phinitHMInitStructure;
    if (init.cb != HELPINIT_CB_OLD && init.cb != sizeof(HELPINIT)) return NULLHANDLE;
    init.ulReturnCode = 0;
    std::optional<HelpTable> table = help_table_of(init);
    if (!table) {
        init.ulReturnCode = HMERR_HELPTABLE_UNDEFINE;
        return NULLHANDLE;
    }
    // A library that cannot be opened or read still gives an instance, with the reason in
    // ulReturnCode: it has no panels, and the caller is expected to end it.
    Opened opened = open_named_library(init.pszHelpLibraryName);
    init.ulReturnCode = return_code_of(opened.error);
    HelpLibrary library = opened.library ? std::move(*opened.library) : HelpLibrary{};
    std::string title = init.pszHelpWindowTitle != nullptr ? init.pszHelpWindowTitle : library.title();
    const HWND instance = make_instance(std::move(library), std::move(*table), std::move(title));
    if (instance == NULLHANDLE) init.ulReturnCode = HMERR_HELP_INSTANCE_UNDEFINE;
    return instance;
}

extern "C" BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    if (find_instance(hwndHelpInstance) == nullptr) return FALSE;
    return WinDestroyWindow(hwndHelpInstance);
}

extern "C" BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
    if (!is_of_class(hwndApp, WC_FRAME)) return FALSE;
    if (hwndHelpInstance != NULLHANDLE && find_instance(hwndHelpInstance) == nullptr) return FALSE;
    associate(hwndHelpInstance, hwndApp);
    return TRUE;
}

extern "C" HWND WinQueryHelpInstance(HWND hwndApp) {
    // From the window's frame along the frames' owners; each window is tried once, so a cycle
    // of owners ends.
    std::vector<HWND> tried;
    for (HWND window = hwndApp; window != NULLHANDLE;) {
        const HWND frame = enclosing_frame(window);
        const HWND from = frame != NULLHANDLE ? frame : window;
        if (std::find(tried.begin(), tried.end(), from) != tried.end()) break;
        tried.push_back(from);
        if (frame != NULLHANDLE) {
            if (const HWND instance = associated_instance(frame)) return instance;
        }
        window = WinQueryWindow(from, QW_OWNER);
    }
    return NULLHANDLE;
}
