// Presentation parameters: attributes (colours, a font) that a window carries by id and that the
// windows it owns inherit.
//
// Each window keeps its own attributes in its record (Window::pres_params), guarded by the
// window-manager lock like every other window field. A query looks at the window, then, unless
// told not to, along its owner chain (the owner, the owner's owner, ...) up to a window without
// owner or the desktop, whose attributes are not inherited; the nearest window that has the
// attribute wins. Setting or removing an attribute sends WM_PRESPARAMCHANGED, after the lock is
// released, to the window and to every window that inherits that attribute from it, each on its
// own thread. Queries take the lock, scan a few attributes per window and never allocate.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/window.h"

namespace pm::core {

// The entries of a PRESPARAMS block, in order: a ULONG byte count of the entries, then entries of
// ULONG id, ULONG cb and cb bytes of value. The count is taken as given, but nothing outside
// `block` is read: the walk stops at the first entry that does not fit in the count or in
// `block`. Entries with id 0 or without bytes are left out; a later entry with an id replaces an
// earlier one.
std::vector<PresParam> read_pres_params(std::span<const unsigned char> block);
// The same for a block in memory whose extent is its own count (4 + cb bytes); none for nullptr.
std::vector<PresParam> read_pres_params(const void* block);

// The window's effective PP_FONTNAMESIZE ("8.Helv"), its own or inherited; "" when none. The
// first takes the lock, the second needs it held.
std::string font_name_size(HWND hwnd);
std::string font_name_size(const Window& window);

}  // namespace pm::core
