// The predefined window classes (frame, title bar, min/max buttons, button, static, entry field,
// list box, scroll bar, menu, slider, value set, notebook, container). They are registered once,
// with the first anchor block, under their class numbers (WC_FRAME, WC_BUTTON, ...), and drawn by
// the platform in one 3-D look: light grey raised faces, black text, dark title
// bar when active.
#pragma once

#include "pm/win.h"

namespace pm::controls {

// Registers every predefined class; called by the first WinInitialize.
void register_controls(HAB hab);

// One per control file.
void register_button(HAB hab);
void register_static(HAB hab);
void register_scroll_bar(HAB hab);
void register_entry_field(HAB hab);
void register_list_box(HAB hab);
void register_frame(HAB hab);
void register_menu(HAB hab);
void register_slider(HAB hab);
void register_value_set(HAB hab);
void register_notebook(HAB hab);
void register_container(HAB hab);

}  // namespace pm::controls
