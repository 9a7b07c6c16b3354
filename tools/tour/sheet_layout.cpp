/*
 * Works out the geometry of the contact sheet. The constructor reduces all steps to one cut of the
 * screen and one scale, and the methods derive their sizes and positions from those two on each
 * call. Sizes are rounded to whole pixels before they are added up, while positions stay
 * fractional.
 */
#include "sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace tour {

namespace {

constexpr int kColumns = 4;
constexpr int kGap = 16;        // between cells
constexpr int kCutMargin = 12;  // screen round the windows and the pointer
constexpr int kPictureGap = 6;  // between a picture and its text
// A larger cut is scaled down to fit.
constexpr double kLargestPictureWidth = 640;
constexpr double kLargestPictureHeight = 480;

// Every window and pointer position of the steps, with a margin, within the screen.
DesktopRect cut_for(const std::vector<StepReading>& steps, int screen_width, int screen_height) {
    // The bounds start inside out, so the first rectangle taken replaces them. With no steps they
    // stay inside out and the check at the end sees it.
    std::int64_t left = screen_width, bottom = screen_height, right = 0, top = 0;
    const auto take = [&](std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy) {
        left = std::min(left, x);
        bottom = std::min(bottom, y);
        right = std::max(right, x + cx);
        top = std::max(top, y + cy);
    };
    for (const StepReading& step : steps) {
        // One pixel wide and high, because right and top are exclusive: a pointer at x 100 takes
        // up 100 to 101.
        take(step.pointer_x, step.pointer_y, 1, 1);
        for (const DesktopRect& window : step.windows) take(window.x, window.y, window.cx, window.cy);
    }
    // The margin goes on before the clamp, so a window at x 5 starts the cut at 0, not at -7.
    left = std::max<std::int64_t>(0, left - kCutMargin);
    bottom = std::max<std::int64_t>(0, bottom - kCutMargin);
    right = std::min<std::int64_t>(screen_width, right + kCutMargin);
    top = std::min<std::int64_t>(screen_height, top + kCutMargin);
    // Falling back to the whole screen keeps the cut's size above zero for a real screen size; the
    // constructor divides by it.
    if (right <= left || top <= bottom) return {0, 0, screen_width, screen_height};
    return {left, bottom, right - left, top - bottom};
}

}  // namespace

// scale_ is computed from cut_, and members are initialised in the order the class declares them,
// so cut_ must stay declared before scale_. A cut of 1000 by 500 gives min(1, 0.64, 0.96), so its
// picture is 640 by 320.
SheetLayout::SheetLayout(const std::vector<StepReading>& steps, int screen_width, int screen_height)
    : cells_(steps.size()),
      screen_width_(screen_width),
      screen_height_(screen_height),
      cut_(cut_for(steps, screen_width, screen_height)),
      scale_(std::min({1.0, kLargestPictureWidth / static_cast<double>(cut_.cx),
                       kLargestPictureHeight / static_cast<double>(cut_.cy)})) {}

int SheetLayout::picture_width() const {
    return static_cast<int>(std::lround(static_cast<double>(cut_.cx) * scale_));
}
int SheetLayout::picture_height() const {
    return static_cast<int>(std::lround(static_cast<double>(cut_.cy) * scale_));
}
int SheetLayout::cell_height() const { return picture_height() + kPictureGap + kTextLines * kLineHeight; }

int SheetLayout::width() const {
    const int columns = static_cast<int>(std::min<std::size_t>(kColumns, std::max<std::size_t>(cells_, 1)));
    return 2 * kMargin + columns * picture_width() + (columns - 1) * kGap;
}

int SheetLayout::height() const {
    // Rounds up: 5 cells make (5 + 3) / 4 = 2 rows. No cells make 0 rows, for which the max below
    // keeps the gaps from going negative.
    const int rows = static_cast<int>((cells_ + kColumns - 1) / kColumns);
    return 2 * kMargin + kTitleHeight + rows * cell_height() + std::max(rows - 1, 0) * kGap;
}

SheetPoint SheetLayout::picture_origin(std::size_t cell) const {
    const int column = static_cast<int>(cell % kColumns);
    const int row = static_cast<int>(cell / kColumns);
    return {static_cast<double>(kMargin + column * (picture_width() + kGap)),
            static_cast<double>(kMargin + kTitleHeight + row * (cell_height() + kGap))};
}

SheetPoint SheetLayout::sheet_point(std::size_t cell, std::int64_t x, std::int64_t y) const {
    const SheetPoint origin = picture_origin(cell);
    // Desktop rows count upwards from the bottom, picture rows downwards from the top.
    return {origin.x + static_cast<double>(x - cut_.x) * scale_,
            origin.y + static_cast<double>(cut_.y + cut_.cy - 1 - y) * scale_};
}

SheetPoint SheetLayout::text_origin(std::size_t cell, int line) const {
    const SheetPoint origin = picture_origin(cell);
    return {origin.x, origin.y + picture_height() + kPictureGap + (line + 1) * kLineHeight - 5};
}

}  // namespace tour
