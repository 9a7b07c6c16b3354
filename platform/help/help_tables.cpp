/*
 * Turns help table resources into vectors in memory and gives up on the whole table at the first
 * fault, so a caller gets a complete table or none. help_table_of passes a reference to
 * load_help_table, which finds the table's bytes and hands read_help_table a callback that fetches
 * each subtable from the same module. Lookups then scan the vectors from the front, so the first
 * of two equal ids wins.
 */
#include "help/help_tables.h"

#include <algorithm>

#include "res/resource_table.h"

namespace pm::help {

namespace {

// A table's or subtable's reference names a resource: 0xFFFF in the high half, the id in the low.
constexpr std::uint32_t kResourceReference = 0xFFFF0000u;
// An item's first two words are its id and its panel; more are allowed and skipped.
constexpr std::uint16_t kItemWords = 2;

std::optional<std::vector<HelpSubtableItem>> read_subtable(res::Bytes bytes) {
    res::ByteReader reader(bytes);
    const std::uint16_t item_words = reader.u16();
    if (!reader.ok() || item_words < kItemWords) return std::nullopt;
    std::vector<HelpSubtableItem> items;
    for (;;) {
        const std::uint16_t id = reader.u16();
        // Checked before the id is compared, so that bytes running out is not mistaken for the
        // ending 0, whatever a failed read returns.
        if (!reader.ok()) return std::nullopt;
        if (id == 0) return items;
        const std::uint16_t panel = reader.u16();
        // With items of 4 words, 2 * (4 - 2) = 4 bytes are skipped. The minimum checked above
        // keeps the difference from going negative and becoming a huge size.
        reader.span(std::size_t{2} * (item_words - kItemWords));
        if (!reader.ok()) return std::nullopt;
        items.push_back({id, panel});
    }
}

}  // namespace

std::optional<std::uint16_t> HelpTableEntry::panel_of(std::uint16_t topic) const {
    const auto item = std::find_if(items.begin(), items.end(),
                                   [topic](const HelpSubtableItem& i) { return i.id == topic; });
    if (item == items.end()) return std::nullopt;
    return item->panel;
}

// The pointer leads into entries, so it holds only while this table lives and its entries are left
// unchanged.
const HelpTableEntry* HelpTable::entry(std::uint16_t window_id) const {
    const auto found = std::find_if(entries.begin(), entries.end(), [window_id](const HelpTableEntry& e) {
        return e.window_id == window_id;
    });
    return found != entries.end() ? &*found : nullptr;
}

std::optional<HelpTable> read_help_table(res::Bytes table, const SubtableSource& subtables) {
    res::ByteReader reader(table);
    HelpTable read;
    for (;;) {
        const std::uint16_t window_id = reader.u16();
        if (!reader.ok()) return std::nullopt;
        if (window_id == 0) return read;
        const std::uint32_t subtable = reader.u32();
        const std::uint16_t extended_panel = reader.u16();
        if (!reader.ok() || (subtable & kResourceReference) != kResourceReference) return std::nullopt;
        // The cast keeps the low half: 0xFFFF0102 asks for subtable 0x0102.
        const std::optional<res::Bytes> subtable_bytes = subtables(static_cast<std::uint16_t>(subtable));
        if (!subtable_bytes) return std::nullopt;
        std::optional<std::vector<HelpSubtableItem>> items = read_subtable(*subtable_bytes);
        if (!items) return std::nullopt;
        read.entries.push_back({window_id, extended_panel, std::move(*items)});
    }
}

std::optional<HelpTable> load_help_table(HMODULE module, std::uint32_t reference) {
    res::Bytes table;
    if ((reference & kResourceReference) != kResourceReference ||
        res::find_resource(module, RT_HELPTABLE, reference & 0xFFFFu, &table) != NO_ERROR) {
        return std::nullopt;
    }
    // The callback is used only during this call, and its nullopt for a subtable not found refuses
    // the table.
    return read_help_table(table, [module](std::uint16_t subtable) -> std::optional<res::Bytes> {
        res::Bytes bytes;
        if (res::find_resource(module, RT_HELPSUBTABLE, subtable, &bytes) != NO_ERROR) return std::nullopt;
        return bytes;
    });
}

std::optional<HelpTable> help_table_of(std::uintptr_t parameter, HMODULE module) {
    if (parameter == 0) return HelpTable{};
    return load_help_table(module, static_cast<std::uint32_t>(parameter));
}

}  // namespace pm::help
