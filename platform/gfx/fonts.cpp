// Fonts: names, the cache, and each font's glyphs, advances and metrics (see fonts.h).
#include "gfx/fonts.h"

#include <cairo-ft.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "formats/code_page_850.h"
#include "gfx/font_faces.h"

namespace pm::gfx {
namespace {

// Parses font names and builds and caches the fonts they stand for. A name becomes a FontName,
// whose cache key finds a Font or makes one; the constructor gets a scaled font through
// fontconfig, then maps the 256 code page bytes to glyphs, measures their advances and last fills
// in the metrics, which depend on both. The cache is shared by all threads under one lock and
// drops no entry, so the references handed out stay valid. Empty and malformed names end at the
// system font.
constexpr std::string_view kSystemFontName = "10.System Proportional";
// Also keeps the nominal size, in tenths of a point, within a SHORT: 999 gives 9990.
constexpr LONG kMaxPoints = 999;
constexpr USHORT kCodePage = 850;
constexpr SHORT kFirstChar = 0x20;
constexpr SHORT kLastChar = 0xFF;
constexpr unsigned char kDefaultChar = '?';

// How often each lower-case letter and the blank occur in a thousand characters of English
// text: the average character width is the advance averaged with these weights.
constexpr std::array<int, 26> kLetterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                                56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
// With the letters' 834 this makes the weights add up to 1000.
constexpr int kBlankWeight = 166;

LONG round_to_long(double value) { return static_cast<LONG>(std::lround(value)); }

// Cuts the text to 31 characters so that the terminating zero fits the 32-character field.
void copy_name(std::span<CHAR, 32> field, std::string_view text) {
    const std::size_t length = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), length, field.begin());
    field[length] = '\0';
}

// Strips ".word" from the end of text, ignoring case, and leaves text alone when it returns false.
// Something must remain before the dot: "Helv.Bold" becomes "Helv", but ".Bold" stays as it is.
bool ends_with_word(std::string_view& text, std::string_view word) {
    if (text.size() <= word.size() + 1 || text[text.size() - word.size() - 1] != '.') return false;
    if (!same_face(text.substr(text.size() - word.size()), word)) return false;
    text.remove_suffix(word.size() + 1);
    return true;
}

// Old-platform weight classes run from 1 to 9 with 5 for a normal face; TrueType's from 100 to
// 900 with 400 for normal.
USHORT weight_class(FT_UShort truetype) {
    // 500 (medium) counts as normal too. Other classes are divided by 100 and clamped: 700 gives
    // 7, 1000 gives 9, and 0 gives 1.
    if (truetype == 400 || truetype == 500) return 5;
    return static_cast<USHORT>(std::clamp(truetype / 100, 1, 9));
}

// Returns null if any step fails. The size is in the font matrix and the device matrix is the
// identity, so extents come back in pixels. The pattern and face owners may release on return
// because cairo keeps what the scaled font needs.
ScaledFontPtr make_scaled_font(const FontName& name, double pixel_size) {
    FcPatternPtr pattern = match_face(name, pixel_size);
    if (!pattern) return nullptr;
    FontFacePtr face(cairo_ft_font_face_create_for_pattern(pattern.get()));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, pixel_size, pixel_size);
    cairo_matrix_init_identity(&identity);
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(),
                                     kAntialiasText ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_subpixel_order(options.get(), CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_FULL);
    // Makes cairo round the metrics to whole pixels, which the integer advances rely on.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    ScaledFontPtr scaled(cairo_scaled_font_create(face.get(), &size, &identity, options.get()));
    if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return scaled;
}

// Points, one character per style, then the face in lower case: "8.Helv.Bold" gives "8b-helv".
// Names differing only in case share a Font, whose metrics show the spelling of the first request.
std::string cache_key(const FontName& name) {
    std::string key = std::to_string(name.points);
    key += name.bold ? 'b' : '-';
    key += name.italic ? 'i' : '-';
    for (const char c : name.face) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// A number that tells the public fonts apart: one per face and size. Bold and italic forms are
// made on request and are not in the list.
LONG match_number(const FontName& name) {
    // 0 stands for a font outside the public list; the + 1 below keeps the first public font from
    // getting it too.
    if (name.bold || name.italic) return 0;
    const std::span<const std::string_view> faces = public_faces();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (!same_face(faces[f], name.face)) continue;
        const std::span<const LONG> sizes = public_sizes(faces[f]);
        const auto size = std::ranges::find(sizes, name.points);
        if (size == sizes.end()) return 0;
        // Sixteen numbers are set aside per face. "10.System Proportional" is face 0, size 1,
        // giving 2; "8.Helv" is face 3, size 0, giving 49.
        return static_cast<LONG>(f * 16 + static_cast<std::size_t>(size - sizes.begin()) + 1);
    }
    return 0;
}

}  // namespace

std::optional<FontName> parse_font_name(std::string_view text) {
    FontName name;
    const char* end = text.data() + text.size();
    const auto [dot, error] = std::from_chars(text.data(), end, name.points);
    // dot == end is tested before *dot, as nothing may follow the digits. A number too large for
    // LONG comes back as an error, and a negative one fails the range test.
    if (error != std::errc() || dot == end || *dot != '.' || name.points <= 0 || name.points > kMaxPoints) {
        return std::nullopt;
    }
    std::string_view face(dot + 1, static_cast<std::size_t>(end - dot - 1));
    // Repeats until neither word is found, so the styles may come in either order.
    // "8.Helv.Bold.Italic" loses Italic in the first pass and Bold in the second. "8.Bold" keeps
    // Bold as its face.
    for (bool more = true; more;) {
        more = false;
        if (ends_with_word(face, "Bold")) more = name.bold = true;
        if (ends_with_word(face, "Italic")) more = name.italic = true;
    }
    if (face.empty()) return std::nullopt;
    name.face = std::string(face);
    return name;
}

Font::Font(const FontName& name) {
    // A point is 1/72 inch: 12 points at 96 dots per inch are 16 pixels, 10 points are 13.33. The
    // fraction is kept for the scaled font.
    const double pixel_size = name.points * static_cast<double>(kDeviceResolution) / 72.0;
    scaled_font_ = make_scaled_font(name, pixel_size);
    if (!scaled_font_) {  // no face at all is installed: a font that draws nothing and measures 0
        copy_name(metrics_.szFamilyname, name.face);
        copy_name(metrics_.szFacename, name.face);
        metrics_.sNominalPointSize = static_cast<SHORT>(name.points * 10);
        return;
    }
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled_font_.get());
    if (face == nullptr) return;
    for (unsigned byte = 0; byte < glyphs_.size(); ++byte) {
        glyphs_[byte] = FT_Get_Char_Index(face, formats::cp850_to_unicode(static_cast<unsigned char>(byte)));
    }
    // Glyph 0 is FreeType's answer for a missing character, and '?' is drawn instead. This needs
    // its own pass, because bytes below '?' are looked up before its glyph is known.
    for (unsigned long& glyph : glyphs_) {
        if (glyph == 0) glyph = glyphs_[kDefaultChar];
    }
    // The face is given back before the advances are measured, since cairo then works with that
    // same face itself.
    cairo_ft_scaled_font_unlock_face(scaled_font_.get());
    for (std::size_t byte = 0; byte < glyphs_.size(); ++byte) {
        cairo_glyph_t glyph{glyphs_[byte], 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled_font_.get(), &glyph, 1, &extents);
        advances_[byte] = round_to_long(extents.x_advance);
    }
    // Comes last because it reads glyphs_ through ink and averages advances_.
    fill_metrics(name, pixel_size);
}

// Combines three sources: the ink of sample glyphs, the face's own tables scaled to pixels, and
// the advances already measured. It needs a valid scaled_font_.
void Font::fill_metrics(const FontName& name, double pixel_size) {
    FONTMETRICS& m = metrics_;
    copy_name(m.szFamilyname, name.face);
    copy_name(m.szFacename, name.face);
    m.usCodePage = kCodePage;

    // Ink of single glyphs, in whole pixels of the hinted outlines.
    const auto ink = [this](unsigned char c) {
        cairo_glyph_t glyph{glyphs_[c], 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled_font_.get(), &glyph, 1, &extents);
        return extents;
    };
    // Cairo's y runs downwards from the baseline, so the top of a glyph has a negative bearing:
    // -10 means 10 pixels of ascent.
    m.lLowerCaseAscent = round_to_long(-ink('d').y_bearing);
    const cairo_text_extents_t p = ink('p');
    // Height plus bearing is what hangs below the baseline: a height of 10 with a bearing of -7
    // gives 3.
    m.lLowerCaseDescent = round_to_long(p.height + p.y_bearing);

    FT_Face face = cairo_ft_scaled_font_lock_face(scaled_font_.get());
    // Converts font design units to pixels. At 16 pixels and 2048 units per em, an ascender of
    // 1900 units becomes 14.84, rounded to 15.
    const double scale = pixel_size / face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    m.lEmHeight = round_to_long(pixel_size);
    m.lMaxAscender = round_to_long(face->ascender * scale);
    // FreeType gives the descender as a negative number below the baseline; the metrics want a
    // positive depth.
    m.lMaxDescender = round_to_long(-face->descender * scale);
    m.lExternalLeading = hhea != nullptr ? std::max<LONG>(0, round_to_long(hhea->Line_Gap * scale)) : 0;
    // The part of the text box that exceeds the em. An ascender of 15 and a descender of 4 at an
    // em of 16 give 3.
    m.lInternalLeading = std::max<LONG>(0, m.lMaxAscender + m.lMaxDescender - m.lEmHeight);
    // Adds the rounded values rather than rounding the sum, so the box height equals ascender()
    // plus descender() exactly.
    m.lMaxBaselineExt = m.lMaxAscender + m.lMaxDescender;
    // At least one pixel thick and one below the baseline, so that at small sizes the underline
    // neither vanishes nor touches the baseline.
    m.lUnderscoreSize = std::max<LONG>(1, round_to_long(face->underline_thickness * scale));
    m.lUnderscorePosition = std::max<LONG>(1, round_to_long(-face->underline_position * scale));
    m.fsType = FT_IS_FIXED_WIDTH(face) ? FM_TYPE_FIXED : 0;
    m.fsSelection = static_cast<USHORT>(((face->style_flags & FT_STYLE_FLAG_ITALIC) ? FM_SEL_ITALIC : 0) |
                                        ((face->style_flags & FT_STYLE_FLAG_BOLD) ? FM_SEL_BOLD : 0));
    // A face need not have an OS/2 table. Without it these fields stay 0, except the x-height,
    // which is measured further down.
    if (os2 != nullptr) {
        m.lXHeight = round_to_long(os2->sxHeight * scale);
        m.usWeightClass = weight_class(os2->usWeightClass);
        m.usWidthClass = os2->usWidthClass;
        m.lSubscriptXSize = round_to_long(os2->ySubscriptXSize * scale);
        m.lSubscriptYSize = round_to_long(os2->ySubscriptYSize * scale);
        m.lSubscriptXOffset = round_to_long(os2->ySubscriptXOffset * scale);
        m.lSubscriptYOffset = round_to_long(os2->ySubscriptYOffset * scale);
        m.lSuperscriptXSize = round_to_long(os2->ySuperscriptXSize * scale);
        m.lSuperscriptYSize = round_to_long(os2->ySuperscriptYSize * scale);
        m.lSuperscriptXOffset = round_to_long(os2->ySuperscriptXOffset * scale);
        m.lSuperscriptYOffset = round_to_long(os2->ySuperscriptYOffset * scale);
        m.lStrikeoutSize = std::max<LONG>(1, round_to_long(os2->yStrikeoutSize * scale));
        m.lStrikeoutPosition = round_to_long(os2->yStrikeoutPosition * scale);
        m.sFamilyClass = os2->sFamilyClass;
        // Writes ten consecutive bytes starting at bFamilyType, so the panose members must follow
        // one another in the table's order without gaps.
        std::copy_n(os2->panose, 10, &m.panose.bFamilyType);
    }
    cairo_ft_scaled_font_unlock_face(scaled_font_.get());
    // Covers a missing OS/2 table as well as one that gives no x-height, by measuring the ink of
    // 'x'.
    if (m.lXHeight == 0) m.lXHeight = round_to_long(-ink('x').y_bearing);

    int weighted = kBlankWeight * advances_[' '];
    int weights = kBlankWeight;
    for (std::size_t letter = 0; letter < kLetterWeights.size(); ++letter) {
        weighted += kLetterWeights[letter] * advances_['a' + letter];
        weights += kLetterWeights[letter];
    }
    // Adding half the divisor rounds to nearest: with weights of 1000, a sum of 7500 gives 8 where
    // plain division would give 7.
    m.lAveCharWidth = (weighted + weights / 2) / weights;
    // Starts at the blank, so the bytes below 0x20 do not count towards the widest advance.
    m.lMaxCharInc = *std::max_element(advances_.begin() + kFirstChar, advances_.end());
    m.lEmInc = advances_['M'];

    m.sXDeviceRes = kDeviceResolution;
    m.sYDeviceRes = kDeviceResolution;
    // The last, default and break characters count from the first one.
    m.sFirstChar = kFirstChar;
    // 0xFF - 0x20 gives 223; in the same way '?' becomes 31 and the blank 0.
    m.sLastChar = kLastChar - kFirstChar;
    m.sDefaultChar = kDefaultChar - kFirstChar;
    m.sBreakChar = ' ' - kFirstChar;
    // In tenths of a point: a 10-point font reports 100. Minimum and maximum are the same, as each
    // Font has one fixed size.
    m.sNominalPointSize = static_cast<SHORT>(name.points * 10);
    m.sMinimumPointSize = m.sNominalPointSize;
    m.sMaximumPointSize = m.sNominalPointSize;
    m.lMatch = match_number(name);
}

const Font& font_for(const FontName& name) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Font>> cache;
    // Held while a font is built too, so two threads asking for the same new name get one Font;
    // other lookups wait meanwhile.
    std::lock_guard guard(lock);
    // Creates an empty entry for a new key. If building the Font throws, the entry stays null and
    // the next request tries again.
    std::unique_ptr<Font>& font = cache[cache_key(name)];
    if (!font) font = std::make_unique<Font>(name);
    return *font;
}

const Font& system_font() {
    // The dereference relies on kSystemFontName being well formed; a change to that constant must
    // still parse.
    static const Font& font = font_for(*parse_font_name(kSystemFontName));
    return font;
}

const Font& font_for(std::string_view name) {
    if (name.empty()) return system_font();
    const std::optional<FontName> parsed = parse_font_name(name);
    // Both calls end in the FontName overload, so falling back to the system font cannot recurse
    // into this function.
    return parsed ? font_for(*parsed) : system_font();
}

}  // namespace pm::gfx
