// The value set's items: their attributes and values. Nothing here knows about windows or
// drawing.
#include "controls/value_set.h"

namespace pm::controls {

// The cast precedes the product because two USHORTs multiply as int, which 65535 by 65535 would
// overflow.
ValueItems::ValueItems(USHORT rows, USHORT columns, ULONG attributes)
    : rows_(rows),
      columns_(columns),
      items_(static_cast<std::size_t>(rows) * columns, ValueItem{attributes, {}, 0}) {}

// The item must be valid: at() indexes without a range check.
void ValueItems::set_attributes(Item item, ULONG attributes, bool on) {
    ValueItem& target = at(item);
    const ULONG content_before = target.attributes & kContentAttributes;
    if (!on) {
        target.attributes &= ~attributes;
    } else if ((attributes & kContentAttributes) != 0) {
        target.attributes = (target.attributes & ~kContentAttributes) | attributes;
    } else {
        target.attributes |= attributes;
    }
    // Turning on VIA_DISABLED alone, or VIA_TEXT on a text item, leaves the content bits equal and
    // keeps the value; going from VIA_TEXT to VIA_ICON drops the text.
    if ((target.attributes & kContentAttributes) == content_before) return;
    target.text.clear();
    target.value = 0;
}

void ValueItems::set_value(Item item, MPARAM value) {
    ValueItem& target = at(item);
    if ((target.attributes & VIA_TEXT) != 0) {
        const char* text = static_cast<const char*>(value);
        // A std::string cannot be assigned a null pointer, so null becomes an empty text.
        target.text = text != nullptr ? text : "";
        return;
    }
    target.value = LONGFROMMP(value);
}

}  // namespace pm::controls
