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
}

}  // namespace pm::controls
