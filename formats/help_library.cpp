/*
 * Turns the bytes of a help library into a checked HelpLibrary, or into the first error met.
 * open_library maps a file and hands it to read_library, which works in a fixed order: header,
 * title, panel records, contents, bodies, links, index. The order matters, because the header
 * check bounds the tables for the later readers, and the ascending panel ids let contents, links
 * and index entries be looked up by binary search. Text is copied out on the way, so the result
 * does not depend on the bytes it came from.
 */
#include "formats/help_library.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "formats/byte_reader.h"
#include "formats/code_page_850.h"
#include "formats/help_format.h"

namespace pm::help {
namespace {

using formats::ByteReader;
using formats::Bytes;
using formats::inside;

// Counts and offsets as the file states them. read_header checks the ranges of the three tables;
// the title's range is left to text_at.
struct Header {
    std::uint16_t panel_count = 0;
    std::uint32_t index_count = 0;
    std::uint32_t title_offset = 0;
    std::uint32_t title_size = 0;
    std::uint32_t panels_at = 0;
    std::uint32_t contents_at = 0;
    std::uint32_t index_at = 0;
};

// Reads every field before judging any of them. The reader gives zeros past the end, so ok() comes
// first: a file of three bytes is truncated, not one with a bad magic.
OpenError read_header(Bytes file, Header& header) {
    ByteReader in(file);
    const Bytes magic = in.span(format::kMagic.size());
    const std::uint16_t version = in.u16();
    header.panel_count = in.u16();
    header.index_count = in.u32();
    header.title_offset = in.u32();
    header.title_size = in.u32();
    header.panels_at = in.u32();
    header.contents_at = in.u32();
    header.index_at = in.u32();
    if (!in.ok()) return OpenError::truncated;
    if (!std::ranges::equal(magic, format::kMagic)) return OpenError::bad_magic;
    if (version != format::kVersion) return OpenError::bad_version;
    // The products are taken in 64 bits: 0x10000000 index entries of 18 bytes make 0x120000000,
    // which 32 bits would wrap to 0x20000000 and so let a far too large table pass.
    const bool tables_inside =
        inside(file, header.panels_at, std::uint64_t{header.panel_count} * format::kPanelRecordSize) &&
        inside(file, header.contents_at, std::uint64_t{header.panel_count} * format::kContentsRecordSize) &&
        inside(file, header.index_at, std::uint64_t{header.index_count} * format::kIndexRecordSize);
    return tables_inside ? OpenError::none : OpenError::bad_offset;
}

// The text at [offset, offset + size) of the file; false when it lies past the end.
bool text_at(Bytes file, std::uint32_t offset, std::uint32_t size, std::string& text) {
    if (!inside(file, offset, size)) return false;
    const Bytes bytes = file.subspan(offset, size);
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Follows the brackets of one body, run by run (the rules in help_library.h).
class Nesting {
  public:
    // Both guards stand before the switch so that they hold for every kind of run. After a false
    // the state may be half changed, so the caller must give the body up.
    bool accept(const Run& run) {
        // Right after list_start only an item or the list's end may come: an empty list passes,
        // text outside an item does not.
        if (expect_item_ && run.kind != RunKind::list_item && run.kind != RunKind::list_end) return false;
        // A link holds only text and line breaks, so links cannot nest, and a link cannot reach
        // across a paragraph, item or list boundary.
        if (in_link_ && run.kind != RunKind::text && run.kind != RunKind::line_break &&
            run.kind != RunKind::link_end) {
            return false;
        }
        switch (run.kind) {
            case RunKind::list_start: return open_list();
            case RunKind::list_item: return item();
            case RunKind::list_end: return close_list();
            case RunKind::link_start: return open_link();
            // The exchange yields the old state: a link_end with no link open is refused, and an
            // open link is closed in the same step.
            case RunKind::link_end: return std::exchange(in_link_, false);
            default: return true;
        }
    }
    // accept sees only the runs that are there, so a bracket left open shows up only here, after
    // the last run.
    bool closed() const { return lists_ == 0 && !in_link_; }

  private:
    bool open_list() {
        ++lists_;
        expect_item_ = true;
        return true;
    }
    bool open_link() {
        in_link_ = true;
        return true;
    }
    bool item() {
        expect_item_ = false;
        return lists_ != 0;
    }
    bool close_list() {
        // Clearing the flag lets the outer item go on with text after an empty inner list has
        // ended.
        expect_item_ = false;
        if (lists_ == 0) return false;
        --lists_;
        return true;
    }

    // Depth alone is enough, since list_end does not say which kind of list it closes.
    std::size_t lists_ = 0;
    bool in_link_ = false;
    bool expect_item_ = false;
};

// The next run of a body, false when its kind or a field is unknown or it runs past the end.
bool read_run(ByteReader& in, Run& run) {
    // At the end of the bytes this gives 0, which lies below the first kind and is refused by the
    // same range test.
    const std::uint8_t kind = in.u8();
    if (kind < static_cast<std::uint8_t>(RunKind::paragraph) ||
        kind > static_cast<std::uint8_t>(RunKind::link_end)) {
        return false;
    }
    run.kind = static_cast<RunKind>(kind);
    if (run.kind == RunKind::list_start) {
        const std::uint8_t list = in.u8();
        if (list < static_cast<std::uint8_t>(ListKind::unordered) ||
            list > static_cast<std::uint8_t>(ListKind::simple)) {
            return false;
        }
        run.list = static_cast<ListKind>(list);
    } else if (run.kind == RunKind::link_start) {
        run.target = in.u16();
    } else if (run.kind == RunKind::text) {
        const std::uint8_t emphasis = in.u8();
        if (emphasis > static_cast<std::uint8_t>(Emphasis::underline)) return false;
        run.emphasis = static_cast<Emphasis>(emphasis);
        // The size is read first, then that many bytes. The span is empty both for a size of 0 and
        // for a size larger than what is left, so one test refuses both.
        const Bytes text = in.span(in.u16());
        if (text.empty()) return false;
        run.text.assign(text.begin(), text.end());
    }
    // Catches a link_start cut short, whose target would otherwise read as 0.
    return in.ok();
}

// An empty body is valid and gives no runs. Each pass consumes at least the kind byte or returns,
// so the loop ends.
OpenError read_body(Bytes body, std::vector<Run>& runs) {
    ByteReader in(body);
    Nesting nesting;
    while (in.at() < body.size()) {
        Run run;
        if (!read_run(in, run) || !nesting.accept(run)) return OpenError::bad_runs;
        runs.push_back(std::move(run));
    }
    return nesting.closed() ? OpenError::none : OpenError::bad_runs;
}

// The panel records: the panels by id (each body still in `bodies`), in by_id order.
OpenError read_panel_table(Bytes file, const Header& header, std::vector<Panel>& panels,
                           std::vector<Bytes>& bodies) {
    // read_header has already shown that the whole table lies in the file, so these reads need no
    // ok().
    ByteReader in(file, header.panels_at);
    for (std::size_t i = 0; i < header.panel_count; ++i) {
        Panel panel;
        panel.id = in.u16();
        const std::uint16_t level = in.u16();
        const std::uint32_t heading_offset = in.u32();
        const std::uint32_t heading_size = in.u32();
        const std::uint32_t body_offset = in.u32();
        const std::uint32_t body_size = in.u32();
        // Ids must rise strictly, which rules out duplicates and lets find_position search the
        // vector: 3, 7, 7 fails at the third record.
        if (panel.id == 0 || (!panels.empty() && panel.id <= panels.back().id) || level < 1 ||
            level > format::kMaxLevel) {
            return OpenError::bad_panel_table;
        }
        // Narrowed only after the range test; a level of 257 would otherwise turn into 1.
        panel.level = static_cast<std::uint8_t>(level);
        if (!text_at(file, heading_offset, heading_size, panel.heading) ||
            !inside(file, body_offset, body_size)) {
            return OpenError::bad_offset;
        }
        // Only a view of the body is kept. Both vectors grow together, so bodies[i] belongs to
        // panels[i].
        bodies.push_back(file.subspan(body_offset, body_size));
        panels.push_back(std::move(panel));
    }
    return OpenError::none;
}

// Position in `by_id` of panel `id`, or by_id.size() when there is none.
std::size_t find_position(std::span<const Panel> by_id, std::uint16_t id) {
    // lower_bound stops at the first id not below the wanted one, so the match still has to be
    // tested: looking for 5 among 3 and 7 stops at 7.
    const auto found = std::ranges::lower_bound(by_id, id, {}, &Panel::id);
    return found != by_id.end() && found->id == id ? static_cast<std::size_t>(found - by_id.begin())
                                                   : by_id.size();
}

// The contents table as positions in by_id, false unless it names each panel once.
bool read_contents(Bytes file, const Header& header, std::span<const Panel> by_id,
                   std::vector<std::size_t>& order) {
    ByteReader in(file, header.contents_at);
    std::vector<bool> listed(by_id.size(), false);
    for (std::size_t i = 0; i < by_id.size(); ++i) {
        const std::size_t position = find_position(by_id, in.u16());
        // As many entries are read as there are panels; with unknown and repeated ids refused,
        // each panel must turn up exactly once.
        if (position == by_id.size() || listed[position]) return false;
        listed[position] = true;
        order.push_back(position);
    }
    return in.ok();
}

// Needs the runs of every panel in place, since a link may lead to a panel with a higher id than
// its own.
bool links_resolve(std::span<const Panel> by_id) {
    for (const Panel& panel : by_id) {
        for (const Run& run : panel.runs) {
            if (run.kind == RunKind::link_start && find_position(by_id, run.target) == by_id.size())
                return false;
        }
    }
    return true;
}

// The primary text may be empty, which marks a primary entry, but its offset must still not exceed
// the file's size. The entry's own text may not be empty.
OpenError read_index(Bytes file, const Header& header, std::span<const Panel> by_id,
                     std::vector<IndexEntry>& index) {
    ByteReader in(file, header.index_at);
    for (std::size_t i = 0; i < header.index_count; ++i) {
        IndexEntry entry;
        const std::uint32_t text_offset = in.u32();
        const std::uint32_t text_size = in.u32();
        const std::uint32_t primary_offset = in.u32();
        const std::uint32_t primary_size = in.u32();
        entry.panel = in.u16();
        if (!text_at(file, text_offset, text_size, entry.text) ||
            !text_at(file, primary_offset, primary_size, entry.primary)) {
            return OpenError::bad_offset;
        }
        if (entry.text.empty() || find_position(by_id, entry.panel) == by_id.size())
            return OpenError::bad_index;
        index.push_back(std::move(entry));
    }
    return OpenError::none;
}

// A character of code page 850 text with the case of Latin letters folded, for sorting.
char32_t folded(char byte) {
    const char32_t character = formats::cp850_to_unicode(static_cast<unsigned char>(byte));
    // The second range holds the accented capitals, each 0x20 below its small letter: 0xC9 becomes
    // 0xE9. 0xD7 is the multiplication sign, which has no case.
    const bool upper = (character >= U'A' && character <= U'Z') ||
                       (character >= 0xC0 && character <= 0xDE && character != 0xD7);
    return upper ? character + 0x20 : character;
}

// -1, 0 or 1 as a sorts before, with or after b, ignoring case.
int compare_folded(std::string_view a, std::string_view b) {
    // The order is that of the folded code points, and a text sorts before its own extensions:
    // "Print" before "printer".
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return folded(x) <=> folded(y); });
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Primary entries by their text; a secondary entry right after its primary, by its own text.
bool index_order(const IndexEntry& a, const IndexEntry& b) {
    // An entry is grouped under its primary text, or under its own when it is a primary. "copying"
    // under "Files" thus sorts in the group "Files", ahead of a primary "Fonts".
    const std::string_view a_group = a.primary.empty() ? a.text : a.primary;
    const std::string_view b_group = b.primary.empty() ? b.text : b.primary;
    if (const int group = compare_folded(a_group, b_group); group != 0) return group < 0;
    if (a.primary.empty() != b.primary.empty()) return a.primary.empty();
    if (const int text = compare_folded(a.text, b.text); text != 0) return text < 0;
    return a.panel < b.panel;
}

}  // namespace

// by_id_ pairs each id with a position in panels_, which is in contents order. The pointer leads
// into the library's own vector and is good only as long as that is.
const Panel* HelpLibrary::panel(std::uint16_t id) const {
    const auto found =
        std::ranges::lower_bound(by_id_, id, {}, &std::pair<std::uint16_t, std::size_t>::first);
    return found != by_id_.end() && found->first == id ? &panels_[found->second] : nullptr;
}

// The file is mapped, not read: the reader checks the header and the sizes it states against the
// file's size before it looks further, so only the pages the header and tables point at are ever
// read, and a huge file with a bad header costs its first page. (A library is rebuilt by rename,
// never cut short in place, so the mapping stays whole while it is read.)
Opened open_library(const std::filesystem::path& path) {
    // O_NONBLOCK: a FIFO by the library's name must be refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {OpenError::missing, std::nullopt};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {OpenError::missing, std::nullopt};
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of 0, so an empty file goes on as an empty span and is reported as
    // truncated. The mapping outlives the descriptor, which can be closed at once.
    void* const mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return {OpenError::missing, std::nullopt};
    Opened opened = read_library({static_cast<const unsigned char*>(mapped), size});
    if (mapped != nullptr) ::munmap(mapped, size);
    return opened;
}

Opened read_library(std::span<const unsigned char> bytes) {
    Header header;
    if (const OpenError error = read_header(bytes, header); error != OpenError::none)
        return {error, std::nullopt};

    HelpLibrary library;
    if (!text_at(bytes, header.title_offset, header.title_size, library.title_)) {
        return {OpenError::bad_offset, std::nullopt};
    }
    std::vector<Panel> by_id;
    std::vector<Bytes> bodies;
    if (const OpenError error = read_panel_table(bytes, header, by_id, bodies); error != OpenError::none) {
        return {error, std::nullopt};
    }
    std::vector<std::size_t> order;
    if (!read_contents(bytes, header, by_id, order)) return {OpenError::bad_panel_table, std::nullopt};
    // Bodies wait until the panel and contents tables have passed, so an error there is reported
    // before one in the runs.
    for (std::size_t i = 0; i < by_id.size(); ++i) {
        if (const OpenError error = read_body(bodies[i], by_id[i].runs); error != OpenError::none) {
            return {error, std::nullopt};
        }
    }
    if (!links_resolve(by_id)) return {OpenError::bad_link, std::nullopt};
    if (const OpenError error = read_index(bytes, header, by_id, library.index_); error != OpenError::none) {
        return {error, std::nullopt};
    }
    // Stable, so entries that compare equal keep the order they have in the file.
    std::ranges::stable_sort(library.index_, index_order);

    // Moves the panels into contents order and notes where each one lands. With ids 5 and 9 and
    // contents 9, 5, order is 1, 0 and by_id_ gets (9, 0) and (5, 1).
    for (const std::size_t position : order) {
        library.by_id_.emplace_back(by_id[position].id, library.panels_.size());
        library.panels_.push_back(std::move(by_id[position]));
    }
    // Back into id order for the binary search in panel(); the positions travel with their ids.
    std::ranges::sort(library.by_id_);
    return {OpenError::none, std::move(library)};
}

}  // namespace pm::help
