// Where everything goes on a tour's contact sheet: a title, then the steps' screenshots in a grid
// of four columns, each cut to the part of the screen the tour's windows and pointer use (the
// same part for all, scaled down only when it is large), with lines of text below each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "step_reading.h"

namespace tour {

struct SheetPoint {
    double x = 0, y = 0;  // pixels of the sheet, from its top-left corner
};

class SheetLayout {
  public:
    // Lines of text under each screenshot: the caption and two lines of details.
    static constexpr int kTextLines = 3;

    // For the steps' screenshots of a screen of this size.
    SheetLayout(const std::vector<StepReading>& steps, int screen_width, int screen_height);

    int width() const;
    int height() const;
    std::size_t cells() const { return cells_; }
    int screen_width() const { return screen_width_; }
    int screen_height() const { return screen_height_; }

    // The part of the screenshots shown, in desktop coordinates, and the scale it is shown at.
    const DesktopRect& cut() const { return cut_; }
    double scale() const { return scale_; }
    // A cell's picture: its top-left corner and its size.
    SheetPoint picture_origin(std::size_t cell) const;
    int picture_width() const;
    int picture_height() const;
    // Where a point of the desktop lands in the picture of a cell.
    SheetPoint sheet_point(std::size_t cell, std::int64_t x, std::int64_t y) const;
    // The baseline of a line of text under a cell's picture; a line is as wide as the picture.
    SheetPoint text_origin(std::size_t cell, int line) const;

    static constexpr int kMargin = 16;
    static constexpr int kTitleHeight = 36;
    static constexpr int kLineHeight = 18;

  private:
    int cell_height() const;

    std::size_t cells_;
    int screen_width_;
    int screen_height_;
    DesktopRect cut_;
    double scale_;
};

}  // namespace tour
