// WinLoadString: one string of a bundle of 16 (pm/resources.h gives the layout).
#include <algorithm>

#include "res/resource_table.h"

namespace {

constexpr ULONG kStringsPerBundle = 16;

// The text of entry index of bundle, up to its NUL; false for a bundle whose lengths run past
// its end. The whole bundle is checked, so a malformed one gives none of its strings.
bool string_of(pm::res::Bytes bundle, ULONG index, pm::res::Bytes* text) {
    pm::res::ByteReader reader(bundle);
    reader.u16();  // the code page: the text is passed on as it is
    for (ULONG i = 0; i < kStringsPerBundle; ++i) {
        const pm::res::Bytes entry = reader.span(reader.u8());
        if (i == index) *text = entry;
    }
    if (!reader.ok()) return false;
    const auto nul = std::find(text->begin(), text->end(), 0);
    *text = text->first(static_cast<std::size_t>(nul - text->begin()));
    return true;
}

}  // namespace

// hab may be any value. An empty string (an id of the bundle without text) copies nothing.
extern "C" LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    if (cchMax < 1 || pchBuffer == nullptr) return 0;
    pchBuffer[0] = '\0';
    pm::res::Bytes bundle;
    pm::res::Bytes text;
    if (id > 0xFFFF ||
        pm::res::find_resource(hmod, RT_STRING, id / kStringsPerBundle + 1, &bundle) != NO_ERROR ||
        !string_of(bundle, id % kStringsPerBundle, &text)) {
        return 0;
    }
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(cchMax) - 1);
    std::copy_n(text.begin(), length, pchBuffer);
    pchBuffer[length] = '\0';
    return static_cast<LONG>(length);
}
