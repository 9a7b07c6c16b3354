// The shift keys as the keyboard reports them, for tests that inject key strokes.
#pragma once

#include <pm/pm.h>

#include "input/input.h"

namespace test_support {

using pm::input::Key;

constexpr Key kShift{VK_SHIFT, 0x2A, 0};
constexpr Key kCtrl{VK_CTRL, 0x1D, 0};
constexpr Key kAlt{VK_ALT, 0x38, 0};

}  // namespace test_support
