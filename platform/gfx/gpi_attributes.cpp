// Colours and the current position of a presentation space.
#include "gfx/colors.h"
#include "gfx/presentation_space.h"

using pm::gfx::LockedSpace;

namespace {

// CLR_DEFAULT is kept as the colour it stands for, so queries give a table index.
LONG stored_color(LONG color, LONG default_color) { return color == CLR_DEFAULT ? default_color : color; }

}  // namespace

// A bad handle or colour is refused before anything is written, so the old colour stays. Setting
// CLR_DEFAULT stores CLR_NEUTRAL, which is what GpiQueryColor then returns.
extern "C" BOOL GpiSetColor(HPS hps, LONG lColor) {
    LockedSpace space(hps);
    if (!space || !pm::gfx::is_valid_color(lColor)) return FALSE;
    space->color = stored_color(lColor, CLR_NEUTRAL);
    return TRUE;
}

extern "C" LONG GpiQueryColor(HPS hps) {
    LockedSpace space(hps);
    return space ? space->color : CLR_ERROR;
}

// The default is CLR_BACKGROUND here, unlike the CLR_NEUTRAL of GpiSetColor.
extern "C" BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    LockedSpace space(hps);
    if (!space || !pm::gfx::is_valid_color(lColor)) return FALSE;
    space->back_color = stored_color(lColor, CLR_BACKGROUND);
    return TRUE;
}

extern "C" LONG GpiQueryBackColor(HPS hps) {
    LockedSpace space(hps);
    return space ? space->back_color : CLR_ERROR;
}

// Nothing is drawn; the point is the start of the next GpiLine, one corner of the next GpiBox and
// the baseline start of GpiCharString.
extern "C" BOOL GpiMove(HPS hps, PPOINTL pptlPoint) {
    LockedSpace space(hps);
    if (!space || pptlPoint == nullptr) return FALSE;
    space->position = *pptlPoint;
    return TRUE;
}

// GpiLine leaves its end point here and text moves x by its advance, while GpiBox changes nothing.
extern "C" BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
    LockedSpace space(hps);
    if (!space || pptlPoint == nullptr) return FALSE;
    *pptlPoint = space->position;
    return TRUE;
}
