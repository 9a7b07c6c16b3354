// Opening a display that must fail, for the tests of the display choice.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/display_choice.h"

namespace test_support {

// Opens the display the environment names, expecting a failure, and returns its reason, which
// must be one line.
inline std::string failure_reason() {
    std::string error = "left over";
    std::unique_ptr<pm::core::Display> display = pm::display::open_display(error);
    EXPECT_EQ(display, nullptr) << "opened the " << display->name() << " display";
    EXPECT_EQ(error.find('\n'), std::string::npos) << "not one line: " << error;
    return error;
}

}  // namespace test_support
