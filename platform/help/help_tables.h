// Help tables: which panel belongs to which window. A help table (RT_HELPTABLE) has an entry per
// frame id, naming the frame's subtable (RT_HELPSUBTABLE) and its extended-help panel; the
// subtable maps the ids of the frame's windows and menu items to panels. pm/resources.h gives
// both layouts.
//
// Both come from outside and are checked as a whole when read: an entry or item cut short, a
// table or subtable without its ending 0, a subtable reference without 0xFFFF in its high half,
// a subtable that is missing, or an item size under 2 words makes the table "cannot be loaded".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "pm/types.h"
#include "res/resource_table.h"

namespace pm::help {

struct HelpSubtableItem {
    std::uint16_t id = 0;
    std::uint16_t panel = 0;
};

struct HelpTableEntry {
    std::uint16_t window_id = 0;
    std::uint16_t extended_panel = 0;     // 0: the frame has none
    std::vector<HelpSubtableItem> items;  // its subtable's, in the resource's order

    // The panel of the first item for topic; nullopt when the subtable has none.
    std::optional<std::uint16_t> panel_of(std::uint16_t topic) const;
};

struct HelpTable {
    std::vector<HelpTableEntry> entries;  // in the resource's order

    // The first entry for window id; nullptr when there is none.
    const HelpTableEntry* entry(std::uint16_t window_id) const;
};

// The bytes of subtable id, or nullopt when there is no such subtable.
using SubtableSource = std::function<std::optional<res::Bytes>(std::uint16_t id)>;

// A table from its bytes and its subtables'; nullopt when it cannot be loaded.
std::optional<HelpTable> read_help_table(res::Bytes table, const SubtableSource& subtables);

// The help table named by reference (0xFFFF in the high half, the resource id in the low) with
// its subtables, from module's resources; nullopt for any other reference too.
std::optional<HelpTable> load_help_table(HMODULE module, std::uint32_t reference);

// The table a help-table parameter names (HELPINIT's phtHelpTable, HM_LOAD_HELP_TABLE's mp1): 0
// is no table, an empty one, and every help key then goes to the application; anything else is
// a reference in its low 32 bits (a table in memory cannot be loaded).
std::optional<HelpTable> help_table_of(std::uintptr_t parameter, HMODULE module);

}  // namespace pm::help
