/*
 * Registers the predefined window classes by passing the caller's anchor block to each control's
 * own registration function in turn.
 */
#include "controls/controls.h"

namespace pm::controls {

void register_controls(HAB hab) {
    register_frame(hab);
    register_button(hab);
    register_static(hab);
    register_scroll_bar(hab);
    register_entry_field(hab);
    register_list_box(hab);
    register_menu(hab);
    register_slider(hab);
    register_value_set(hab);
    register_notebook(hab);
    register_container(hab);
}

}  // namespace pm::controls
