/*
 * Serializes a menu tree depth first into one buffer. Each pull-down is a complete template inside
 * its parent's, so a parent's cb also covers everything nested in it.
 */
#include "menu_format.h"

#include <pm/ctl_menu.h>

#include <limits>

#include "formats/byte_writer.h"

namespace rc {

using formats::ByteWriter;

namespace {

bool write_template(ByteWriter& out, const std::vector<MenuItem>& items) {
    const std::size_t start = out.size();
    out.u16(0);  // cb, patched below
    out.u16(0);  // version
    out.u16(850);
    out.u16(static_cast<std::uint16_t>(items.size()));
    for (const auto& item : items) {
        out.u16(item.style);
        out.u16(item.attribute);
        out.u16(item.id);
        if ((item.style & MIS_SEPARATOR) == 0) out.text(item.text);
        if ((item.style & MIS_SUBMENU) != 0 && !write_template(out, item.submenu)) return false;
        // Checked after each item, so the cast of cb below cannot truncate. It also catches a
        // pull-down whose item count overflowed 16 bits, since items take at least six bytes each.
        if (out.size() - start > std::numeric_limits<std::uint16_t>::max()) return false;
    }
    out.patch_u16(start, static_cast<std::uint16_t>(out.size() - start));
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> write_menu(const std::vector<MenuItem>& items) {
    ByteWriter out;
    if (items.size() > std::numeric_limits<std::uint16_t>::max() || !write_template(out, items))
        return std::nullopt;
    return out.take();
}

}  // namespace rc
