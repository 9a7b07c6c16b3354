// Drawing a tour's contact sheet (laid out by SheetLayout) into one PNG, with cairo.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sheet_layout.h"

namespace tour {

struct PictureSize {
    int width = 0, height = 0;
};

// The size of a PNG file; nothing when it cannot be read as one.
std::optional<PictureSize> png_size(const std::string& path);

// Draws the title, then for each cell its screenshot (a PNG of the layout's screen size) and its
// lines of text (UTF-8, at most SheetLayout::kTextLines, the first in bold; a line too long for
// the cell is cut with "..."), and writes the sheet to `path`. False, and `error` says why, when
// a screenshot cannot be read or the sheet cannot be written.
bool draw_sheet(const SheetLayout& layout, const std::string& title,
                const std::vector<std::string>& screenshots,
                const std::vector<std::vector<std::string>>& lines, const std::string& path,
                std::string& error);

}  // namespace tour
