// WinLoadMenu: a menu template resource made into the frame's action bar by WinCreateMenu.
#include "pm/ctl_menu.h"
#include "res/resource_table.h"

// The template's own size is what WinCreateMenu reads within, so it must fit the resource.
extern "C" HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
    pm::res::Bytes bytes;
    if (pm::res::find_resource(hmod, RT_MENU, idMenu, &bytes) != NO_ERROR) return NULLHANDLE;
    pm::res::ByteReader reader(bytes);
    const std::uint16_t size = reader.u16();
    if (!reader.ok() || size > bytes.size()) return NULLHANDLE;
    return WinCreateMenu(hwndFrame, bytes.data());
}
