/*
 * Creates the two process-wide state objects on first use, and tests whether one window lies in
 * another's tree, false when either is gone.
 */
#include "input/input_state.h"

#include "core/window.h"

namespace pm::input {

Windows& windows() {
    static Windows state;
    return state;
}

DeviceState& device() {
    static DeviceState state;
    return state;
}

bool is_in_tree_of(HWND hwnd, HWND root) {
    const core::Window* window = core::find_window(hwnd);
    const core::Window* ancestor = core::find_window(root);
    return window != nullptr && ancestor != nullptr && core::is_in_tree(window, ancestor);
}

}  // namespace pm::input
