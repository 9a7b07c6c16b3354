// Font metrics of a presentation space, and the list of public fonts.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "gfx/fonts.h"
#include "gfx/presentation_space.h"

using pm::gfx::LockedSpace;

namespace {

constexpr LONG kMetricsSize = sizeof(FONTMETRICS);

// Copies what fits of metrics into a record of length bytes (the caller may know a shorter one).
void copy_metrics(const FONTMETRICS& metrics, LONG length, void* to) {
    if (length > 0) std::memcpy(to, &metrics, static_cast<std::size_t>(std::min(length, kMetricsSize)));
}

}  // namespace

extern "C" BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
    LockedSpace space(hps);
    if (!space || lMetricsLength < 0 || (lMetricsLength > 0 && pfmMetrics == nullptr)) return FALSE;
    copy_metrics(space->font->metrics(), lMetricsLength, pfmMetrics);
    return TRUE;
}

// Public fonts are our faces in the sizes of public_sizes; there are no private fonts. Records
// are lMetricsLength bytes apart. A query without a face name lists every public face.
extern "C" LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts,
                              LONG lMetricsLength, PFONTMETRICS afmMetrics) {
    {
        const LockedSpace space(hps);
        if (!space) return GPI_ALTERROR;
    }
    if (plReqFonts == nullptr || *plReqFonts < 0 || lMetricsLength < 0) return GPI_ALTERROR;
    if (*plReqFonts > 0 && lMetricsLength > 0 && afmMetrics == nullptr) return GPI_ALTERROR;
    if ((flOptions & (QF_PUBLIC | QF_PRIVATE)) == 0) return GPI_ALTERROR;
    if ((flOptions & QF_PUBLIC) == 0) {  // there are no private fonts
        *plReqFonts = 0;
        return 0;
    }

    const std::string_view named[] = {pszFacename != nullptr ? pszFacename : ""};
    const std::span<const std::string_view> faces =
        pszFacename != nullptr ? std::span<const std::string_view>(named) : pm::gfx::public_faces();
    LONG available = 0;
    LONG returned = 0;
    auto* records = reinterpret_cast<unsigned char*>(afmMetrics);
    for (const std::string_view face : faces) {
        for (const LONG points : pm::gfx::public_sizes(face)) {
            ++available;
            if (returned >= *plReqFonts) continue;
            const pm::gfx::Font& font = pm::gfx::font_for(pm::gfx::FontName{points, std::string(face)});
            copy_metrics(
                font.metrics(), lMetricsLength,
                records + static_cast<std::size_t>(returned) * static_cast<std::size_t>(lMetricsLength));
            ++returned;
        }
    }
    *plReqFonts = returned;
    return available - returned;
}
