// The help-library reader: a file written by tools/ipfc (help_format.h), checked as a whole
// when it is opened and then held in memory for the help manager and its viewer.
//
// A file is refused, with the first reason found, when it is missing or unreadable, shorter
// than its header, has another magic or version, has a table, text or body that lies past its
// end, has a panel table whose ids are not strictly ascending or whose levels are not 1..3, a
// contents table that does not list each panel once, a body whose runs are unknown or do not
// nest, a link to a panel it does not hold, or an index entry without text or for a panel it
// does not hold. A
// body nests when lists and links are closed in the order they were opened and by its end, a
// list's first run is list_item or list_end, a link holds only text and line breaks, and no
// text run is empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/help_document.h"

namespace pm::help {

struct Opened;

// Why a file was refused; none (0) when it was not, so every reason is a non-zero code.
enum class OpenError : std::uint8_t {
    none = 0,
    missing,    // no such file, not a regular file, or it cannot be read
    truncated,  // shorter than the header
    bad_magic,
    bad_version,
    bad_offset,       // a table, text or body past the end of the file
    bad_panel_table,  // ids not ascending or zero, a level out of range, contents not a permutation
    bad_runs,         // an unknown run or field, or runs that do not nest
    bad_link,         // a link to a panel the file does not hold
    bad_index,        // an index entry without text or for a panel the file does not hold
};

class HelpLibrary {
  public:
    const std::string& title() const { return title_; }
    bool has_panel(std::uint16_t id) const { return panel(id) != nullptr; }
    // The panel with resource id `id`; nullptr when there is none.
    const Panel* panel(std::uint16_t id) const;
    // Every panel in the source's order, for a contents panel (heading and level of each).
    std::span<const Panel> contents() const { return panels_; }
    // The index, sorted case-insensitively; each secondary entry follows its primary entry.
    const std::vector<IndexEntry>& index() const { return index_; }

  private:
    friend Opened read_library(std::span<const unsigned char> bytes);

    std::string title_;
    std::vector<Panel> panels_;
    std::vector<std::pair<std::uint16_t, std::size_t>> by_id_;  // (id, position in panels_), by id
    std::vector<IndexEntry> index_;
};

struct Opened {
    OpenError error = OpenError::none;
    std::optional<HelpLibrary> library;  // set exactly when error is none
};

Opened open_library(const std::filesystem::path& path);
Opened read_library(std::span<const unsigned char> bytes);

}  // namespace pm::help
