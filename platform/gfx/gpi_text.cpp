// Text at the current position, and the box it takes.
#include <cstdint>
#include <string_view>

#include "gfx/colors.h"
#include "gfx/fonts.h"
#include "gfx/presentation_space.h"
#include "gfx/text_draw.h"

using pm::gfx::LockedSpace;
using pm::gfx::PresentationSpace;

namespace {

LONG char_string(PresentationSpace& space, LONG count, PCCH text) {
    if (count < 0 || (count > 0 && text == nullptr)) return GPI_ERROR;
    const std::string_view run(text, static_cast<std::size_t>(count));
    const std::int64_t advance =
        pm::gfx::draw_text(space, space.position.x, space.position.y, run, pm::gfx::rgb_of(space.color));
    space.position.x = pm::gfx::saturate(space.position.x + advance);
    return GPI_OK;
}

}  // namespace

extern "C" LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString) {
    LockedSpace space(hps);
    if (!space) return GPI_ERROR;
    return char_string(*space, lCount, pchString);
}

extern "C" LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCCH pchString) {
    LockedSpace space(hps);
    if (!space || pptlPoint == nullptr) return GPI_ERROR;
    space->position = *pptlPoint;
    return char_string(*space, lCount, pchString);
}

// The points are relative to the start of the text on its baseline: the top and bottom of the
// font's box at the start and at the end, and the point where text that follows would start.
extern "C" BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints) {
    LockedSpace space(hps);
    if (!space || lCount1 < 0 || lCount2 < 0 || (lCount1 > 0 && pchString == nullptr)) return FALSE;
    if (lCount2 > 0 && aptlPoints == nullptr) return FALSE;
    const pm::gfx::Font& font = *space->font;
    const LONG advance = pm::gfx::saturate(font.advance(
        std::string_view(pchString == nullptr ? "" : pchString, static_cast<std::size_t>(lCount1))));
    const POINTL box[TXTBOX_COUNT] = {
        {0, font.ascender()},          // TXTBOX_TOPLEFT
        {0, -font.descender()},        // TXTBOX_BOTTOMLEFT
        {advance, font.ascender()},    // TXTBOX_TOPRIGHT
        {advance, -font.descender()},  // TXTBOX_BOTTOMRIGHT
        {advance, 0},                  // TXTBOX_CONCAT
    };
    for (LONG i = 0; i < lCount2 && i < TXTBOX_COUNT; ++i) aptlPoints[i] = box[i];
    return TRUE;
}
