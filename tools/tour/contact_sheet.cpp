/*
 * Draws the contact sheet on a cairo surface in memory and writes it out as a PNG at the end.
 * draw_sheet paints the background and title, then for each cell loads the screenshot, checks its
 * size, and draws the cut-out picture and the text below the cell's own origin points. SheetLayout
 * supplies the cell positions, the cut and the scale. A failure before the final write returns
 * without touching the output file.
 */
#include "contact_sheet.h"

#include <cairo.h>

#include <memory>

namespace tour {

namespace {

// Owners of the sheet's cairo objects.
template <auto Release>
struct Releaser {
    template <typename T>
    void operator()(T* object) const {
        Release(object);
    }
};
using CairoPtr = std::unique_ptr<cairo_t, Releaser<cairo_destroy>>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, Releaser<cairo_surface_destroy>>;

constexpr const char* kFace = "sans-serif";
constexpr double kTitleSize = 18;
constexpr double kTextSize = 13;

// On failure cairo returns a surface in an error state, not a null pointer, so the status has to
// be asked; the owner releases that surface too.
SurfacePtr read_png(const std::string& path) {
    SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return png;
}

void set_font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Measures with the font currently set on cr, so set_font must come first. The advance, unlike the
// inked width, includes trailing spaces.
double text_width(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Drops the last character: its UTF-8 bytes, continuation bytes first.
void drop_last_character(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have the form 10xxxxxx. For a character stored as C3 A9, A9 is
        // dropped and the loop goes on; C3 is dropped and ends it.
        if ((byte & 0xC0) != 0x80) return;
    }
}

// The text, or as much of it as fits in `width` followed by "...".
std::string fitted(cairo_t* cr, std::string text, double width) {
    // Text that fits is returned without dots. If not even one character fits, the result is "..."
    // alone, whatever its width.
    if (text_width(cr, text) <= width) return text;
    while (!text.empty() && text_width(cr, text + "...") > width) drop_last_character(text);
    return text + "...";
}

// The point is the left end of the baseline, not a top corner, which is why the title's y adds the
// font size to the margin.
void draw_text(cairo_t* cr, SheetPoint at, const std::string& text) {
    cairo_move_to(cr, at.x, at.y);
    cairo_show_text(cr, text.c_str());
}

void draw_picture(cairo_t* cr, const SheetLayout& layout, std::size_t cell, cairo_surface_t* screenshot) {
    const SheetPoint origin = layout.picture_origin(cell);
    const DesktopRect& cut = layout.cut();
    // Save and restore keep the clip, translation and scale from reaching the frame and the next
    // cells.
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    cairo_rectangle(cr, 0, 0, layout.picture_width(), layout.picture_height());
    cairo_clip(cr);
    // The clip was set before scaling, in sheet pixels; the source offset after it is in
    // screenshot pixels. The cut's y counts from the bottom: on a screen 480 high, a cut with y
    // 100 and cy 200 starts at row 480 - 100 - 200 = 180.
    cairo_scale(cr, layout.scale(), layout.scale());
    // The cut's top-left corner in the screenshot, whose rows count from the top.
    cairo_set_source_surface(cr, screenshot, static_cast<double>(-cut.x),
                             static_cast<double>(-(layout.screen_height() - cut.y - cut.cy)));
    cairo_paint(cr);
    cairo_restore(cr);

    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    // The half pixel keeps the line sharp and outside the picture: for an origin at x 20 it is
    // centred on 19.5 and covers column 19.
    cairo_rectangle(cr, origin.x - 0.5, origin.y - 0.5, layout.picture_width() + 1,
                    layout.picture_height() + 1);
    cairo_stroke(cr);
}

void draw_lines(cairo_t* cr, const SheetLayout& layout, std::size_t cell,
                const std::vector<std::string>& lines) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int line = 0; line < SheetLayout::kTextLines && static_cast<std::size_t>(line) < lines.size();
         ++line) {
        // Set before fitted measures the line, since the bold first line has other widths.
        set_font(cr, kTextSize, line == 0);
        draw_text(cr, layout.text_origin(cell, line), fitted(cr, lines[line], layout.picture_width()));
    }
}

}  // namespace

std::optional<PictureSize> png_size(const std::string& path) {
    const SurfacePtr png = read_png(path);
    if (!png) return std::nullopt;
    return PictureSize{cairo_image_surface_get_width(png.get()), cairo_image_surface_get_height(png.get())};
}

bool draw_sheet(const SheetLayout& layout, const std::string& title,
                const std::vector<std::string>& screenshots,
                const std::vector<std::vector<std::string>>& lines, const std::string& path,
                std::string& error) {
    const SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width(), layout.height()));
    const CairoPtr cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    set_font(cr.get(), kTitleSize, true);
    draw_text(cr.get(), {SheetLayout::kMargin, SheetLayout::kMargin + kTitleSize}, title);

    // screenshots and lines must each have an entry for every cell.
    for (std::size_t cell = 0; cell < layout.cells(); ++cell) {
        const SurfacePtr screenshot = read_png(screenshots[cell]);
        // The layout's cut is placed on a screen of this size; on another size it would show the
        // wrong part.
        if (!screenshot || cairo_image_surface_get_width(screenshot.get()) != layout.screen_width() ||
            cairo_image_surface_get_height(screenshot.get()) != layout.screen_height()) {
            error = screenshots[cell] + ": not a PNG of " + std::to_string(layout.screen_width()) + " x " +
                    std::to_string(layout.screen_height()) + " pixels";
            return false;
        }
        draw_picture(cr.get(), layout, cell, screenshot.get());
        draw_lines(cr.get(), layout, cell, lines[cell]);
    }

    // A cairo context keeps its first error and ignores later drawing, so one check covers all the
    // calls above.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("drawing the sheet: ") + cairo_status_to_string(cairo_status(cr.get()));
        return false;
    }
    if (const cairo_status_t written = cairo_surface_write_to_png(sheet.get(), path.c_str());
        written != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write: " + cairo_status_to_string(written);
        return false;
    }
    return true;
}

}  // namespace tour
