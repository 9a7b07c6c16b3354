// WinCreateHelpInstance, WinDestroyHelpInstance, WinAssociateHelpInstance and
// WinQueryHelpInstance: the HELPINIT read, the help table and library found, and the ties
// between frames and instances.
#include <algorithm>
#include <vector>

#include "help/help_instances.h"
#include "help/help_library_name.h"
#include "pm/pm.h"

using namespace pm::help;

extern "C" HWND WinCreateHelpInstance(HAB, PHELPINIT phinitHMInitStructure) {
    if (phinitHMInitStructure == nullptr) return NULLHANDLE;
    HELPINIT& init = *phinitHMInitStructure;
    if (init.cb != HELPINIT_CB_OLD && init.cb != sizeof(HELPINIT)) return NULLHANDLE;
    init.ulReturnCode = 0;
    std::optional<HelpTable> table =
        help_table_of(reinterpret_cast<std::uintptr_t>(init.phtHelpTable), init.hmodHelpTableModule);
    if (!table) {
        init.ulReturnCode = HMERR_HELPTABLE_UNDEFINE;
        return NULLHANDLE;
    }
    // A library that cannot be opened or read still gives an instance, with the reason in
    // ulReturnCode: it has no panels, and the caller is expected to end it.
    Opened opened = open_named_library(init.pszHelpLibraryName);
    init.ulReturnCode = error_code_of(opened.error);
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
