// Old face names to installed faces, and the faces the font query offers.
#include "gfx/font_faces.h"

#include <array>
#include <cctype>
#include <string>

namespace pm::gfx {
namespace {

// Turns the platform's old face names into installed fonts through fontconfig, and lists the faces
// and sizes offered to a font query. match_face looks the name up in the alias table, builds a
// pattern from the family, style and size, lets fontconfig pick the nearest font and then forces
// the common rendering settings onto the result. public_sizes accepts a name that is an alias or
// an installed family. Names are compared without regard to case throughout.
struct FaceAlias {
    std::string_view old_name;
    const char* family;   // the installed face we want
    const char* generic;  // fontconfig's fallback when that face is missing
};

constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kSerif = "DejaVu Serif";

// "System VIO" is the platform's text-window font, fixed-pitch like a terminal's.
constexpr std::array kAliases = {
    FaceAlias{"Helv", kSans, "sans-serif"},
    FaceAlias{"Helvetica", kSans, "sans-serif"},
    FaceAlias{"System Proportional", kSans, "sans-serif"},
    FaceAlias{"WarpSans", kSans, "sans-serif"},
    FaceAlias{"Courier", kMono, "monospace"},
    FaceAlias{"Courier New", kMono, "monospace"},
    FaceAlias{"System Monospaced", kMono, "monospace"},
    FaceAlias{"System VIO", kMono, "monospace"},
    FaceAlias{"Tms Rmn", kSerif, "serif"},
    FaceAlias{"Times New Roman", kSerif, "serif"},
    FaceAlias{"Times", kSerif, "serif"},
};

// The position of a face here goes into the match number fonts.cpp computes, so inserting or
// reordering names changes the numbers of the others.
constexpr std::array<std::string_view, 9> kPublicFaces = {
    "System Proportional", "System Monospaced", "System VIO", "Helv", "Tms Rmn", "Courier",
    "Helvetica",           "Times New Roman",   "WarpSans",
};

// Kept in ascending order, as public_sizes promises. The position also goes into the match number,
// which leaves room for 16 sizes per face.
constexpr std::array<LONG, 6> kPublicSizes = {8, 10, 12, 14, 18, 24};

// Null means the name is no alias, and match_face then asks fontconfig for the name itself.
const FaceAlias* alias_of(std::string_view face) {
    for (const FaceAlias& alias : kAliases) {
        if (same_face(alias.old_name, face)) return &alias;
    }
    return nullptr;
}

const FcChar8* fc_string(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// The rendering settings, the same for every font whatever the system's fontconfig files say
// (see kAntialiasText): the face's own hinting, greyscale if antialiased, no embedded bitmaps.
void set_rendering(FcPattern* pattern) {
    // Each property is deleted before it is added, because FcPatternAdd appends to a list of
    // values and a value already there would stay first and win.
    FcPatternDel(pattern, FC_ANTIALIAS);
    FcPatternAddBool(pattern, FC_ANTIALIAS, kAntialiasText ? FcTrue : FcFalse);
    FcPatternDel(pattern, FC_HINTING);
    FcPatternAddBool(pattern, FC_HINTING, FcTrue);
    FcPatternDel(pattern, FC_HINT_STYLE);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_FULL);
    FcPatternDel(pattern, FC_AUTOHINT);
    FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
    FcPatternDel(pattern, FC_RGBA);
    FcPatternAddInteger(pattern, FC_RGBA, FC_RGBA_NONE);
    FcPatternDel(pattern, FC_EMBEDDED_BITMAP);
    FcPatternAddBool(pattern, FC_EMBEDDED_BITMAP, FcFalse);
}

}  // namespace

bool same_face(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for negative values, which a signed char gives
        // for bytes from 0x80 up.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

FcPatternPtr match_face(const FontName& name, double pixel_size) {
    FcPatternPtr wanted(FcPatternCreate());
    if (!wanted) return nullptr;
    const FaceAlias* alias = alias_of(name.face);
    if (alias != nullptr) {
        // Families are tried in the order added, so the generic one counts when the wanted face is
        // missing. "Helv" asks for DejaVu Sans, then sans-serif.
        FcPatternAddString(wanted.get(), FC_FAMILY, fc_string(alias->family));
        FcPatternAddString(wanted.get(), FC_FAMILY, fc_string(alias->generic));
    } else {
        const std::string face(name.face);
        FcPatternAddString(wanted.get(), FC_FAMILY, fc_string(face.c_str()));
        FcPatternAddString(wanted.get(), FC_FAMILY, fc_string("sans-serif"));
    }
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, name.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, name.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(wanted.get(), FC_PIXEL_SIZE, pixel_size);
    FcPatternAddDouble(wanted.get(), FC_DPI, kDeviceResolution);
    // Fontconfig needs this order: the configuration's rules first, then defaults for what is
    // still unset, then the match.
    if (!FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    FcPatternPtr found(FcFontMatch(nullptr, wanted.get(), &result));
    if (!found || result != FcResultMatch) return nullptr;
    // Applied to the matched font, after the configuration's rules have run, so that they cannot
    // override these settings.
    set_rendering(found.get());
    return found;
}

bool is_installed_family(std::string_view family) {
    FcPatternPtr wanted(FcPatternCreate());
    if (!wanted) return false;
    const std::string name(family);
    FcPatternAddString(wanted.get(), FC_FAMILY, fc_string(name.c_str()));
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the nearest font even when the family does not exist, so finding one
    // proves nothing; its family names must be compared with the one asked for.
    FcPatternPtr found(FcFontMatch(nullptr, wanted.get(), &result));
    if (!found || result != FcResultMatch) return false;
    FcChar8* matched = nullptr;
    // A font can carry several family names, for instance in different languages; the loop ends
    // when index i is past the last.
    for (int i = 0; FcPatternGetString(found.get(), FC_FAMILY, i, &matched) == FcResultMatch; ++i) {
        if (same_face(reinterpret_cast<const char*>(matched), family)) return true;
    }
    return false;
}

std::span<const LONG> public_sizes(std::string_view face) {
    // An alias counts as public without asking fontconfig, since match_face has a fallback for it.
    // Another name must be installed under exactly that name, or the result is empty.
    if (alias_of(face) != nullptr || is_installed_family(face)) return kPublicSizes;
    return {};
}

std::span<const std::string_view> public_faces() { return kPublicFaces; }

}  // namespace pm::gfx
