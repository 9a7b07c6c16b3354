// The small table resources: accelerator tables, string bundles and help tables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

struct Accelerator {
    std::uint16_t fs = 0;
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
};

// ACCELTABLE: cAccel, code page 850, the ACCELs.
std::vector<std::uint8_t> write_accel_table(const std::vector<Accelerator>& accelerators);

// The bundle that holds string id: id / 16 + 1.
constexpr std::uint16_t bundle_of(std::uint16_t id) { return static_cast<std::uint16_t>(id / 16 + 1); }
// Most bytes a string may have: its length byte counts the NUL too.
constexpr std::size_t kMaxStringBytes = 254;

// RT_STRING bundle: code page 850, then for each of the bundle's 16 ids a length byte (text and
// NUL) and the text with its NUL; an id without a string is length 1 and a NUL. strings maps
// ids to code page 850 texts of at most kMaxStringBytes; ids of other bundles are left out.
std::vector<std::uint8_t> write_string_bundle(std::uint16_t bundle,
                                              const std::map<std::uint16_t, std::string>& strings);

struct HelpItem {
    std::uint16_t window = 0;
    std::uint16_t subtable = 0;
    std::uint16_t extended_panel = 0;
};

// RT_HELPTABLE: per item USHORT window, ULONG 0xFFFF0000 | subtable, USHORT panel; USHORT 0.
std::vector<std::uint8_t> write_help_table(const std::vector<HelpItem>& items);

// RT_HELPSUBTABLE: USHORT words per item, the items' words, USHORT 0.
std::vector<std::uint8_t> write_help_subtable(std::uint16_t item_words,
                                              const std::vector<std::vector<std::uint16_t>>& items);

}  // namespace rc
