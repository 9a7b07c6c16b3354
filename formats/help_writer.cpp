/*
 * Turns a document into file bytes in two passes. The first writes the texts and bodies behind a
 * gap sized for the header and tables, because those tables hold offsets and sizes known only once
 * the data is laid out. The second builds the header and tables in a writer of their own and
 * copies them over the gap. Lists of places, indexed by position in the document, carry the
 * results of the first pass to the second.
 */
#include "formats/help_writer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "formats/byte_writer.h"
#include "formats/help_format.h"

namespace pm::help {
namespace {

using formats::ByteWriter;

// Where a piece of text or a body went in the data area that follows the tables.
struct Place {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

void write_run(ByteWriter& out, const Run& run) {
    if (run.kind != RunKind::text) {
        out.u8(static_cast<std::uint8_t>(run.kind));
        // Just these two kinds carry a field after the kind byte; adding one for another kind
        // changes how the following bytes must be read.
        if (run.kind == RunKind::list_start) out.u8(static_cast<std::uint8_t>(run.list));
        if (run.kind == RunKind::link_start) out.u16(run.target);
        return;
    }
    std::string_view rest = run.text;
    // An empty text writes no run at all, and a long one becomes several runs of the same
    // emphasis. The piece size goes out as 16 bits, so kMaxTextRun has to fit in them.
    while (!rest.empty()) {
        const std::string_view piece = rest.substr(0, format::kMaxTextRun);
        rest.remove_prefix(piece.size());
        out.u8(static_cast<std::uint8_t>(RunKind::text));
        out.u8(static_cast<std::uint8_t>(run.emphasis));
        out.u16(static_cast<std::uint16_t>(piece.size()));
        out.append(piece);
    }
}

Place write_text(ByteWriter& out, std::string_view text) {
    // The offset is taken before the append; an empty text still gets a valid offset, with size 0.
    const Place place{static_cast<std::uint32_t>(out.size()), static_cast<std::uint32_t>(text.size())};
    out.append(text);
    return place;
}

Place write_body(ByteWriter& out, const std::vector<Run>& runs) {
    // The size is measured from the writer's growth, since the bytes a run takes depend on its
    // kind and on splitting.
    const auto start = out.size();
    for (const Run& run : runs) write_run(out, run);
    return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(out.size() - start)};
}

}  // namespace

std::vector<unsigned char> write_library(const Document& document) {
    const auto panel_count = document.panels.size();
    const auto index_count = document.index.size();
    const std::size_t panels_at = format::kHeaderSize;
    const std::size_t contents_at = panels_at + panel_count * format::kPanelRecordSize;
    const std::size_t index_at = contents_at + panel_count * format::kContentsRecordSize;
    const std::size_t data_at = index_at + index_count * format::kIndexRecordSize;

    // The data area first, behind room for the header and the tables.
    ByteWriter out;
    // Padding comes before any text, so that out.size() is already an offset from the start of the
    // file.
    out.pad_to(data_at);
    const Place title = write_text(out, document.title);
    std::vector<Place> headings;
    std::vector<Place> bodies;
    for (const Panel& panel : document.panels) {
        headings.push_back(write_text(out, panel.heading));
        bodies.push_back(write_body(out, panel.runs));
    }
    std::vector<Place> texts;
    std::vector<Place> primaries;
    for (const IndexEntry& entry : document.index) {
        texts.push_back(write_text(out, entry.text));
        primaries.push_back(write_text(out, entry.primary));
    }
    std::vector<unsigned char> bytes = out.take();

    ByteWriter tables;
    for (const unsigned char byte : format::kMagic) tables.u8(byte);
    tables.u16(format::kVersion);
    tables.u16(static_cast<std::uint16_t>(panel_count));
    tables.u32(static_cast<std::uint32_t>(index_count));
    tables.u32(title.offset);
    tables.u32(title.size);
    tables.u32(static_cast<std::uint32_t>(panels_at));
    tables.u32(static_cast<std::uint32_t>(contents_at));
    tables.u32(static_cast<std::uint32_t>(index_at));

    std::vector<std::size_t> by_id(panel_count);
    for (std::size_t i = 0; i < panel_count; ++i) by_id[i] = i;
    // Positions are sorted rather than panels, so i still finds the matching heading and body.
    // Panels with ids 30, 10, 20 give the positions 1, 2, 0.
    std::ranges::stable_sort(by_id, {}, [&](std::size_t i) { return document.panels[i].id; });
    for (const std::size_t i : by_id) {
        const Panel& panel = document.panels[i];
        tables.u16(panel.id);
        tables.u16(panel.level);
        tables.u32(headings[i].offset);
        tables.u32(headings[i].size);
        tables.u32(bodies[i].offset);
        tables.u32(bodies[i].size);
    }
    // The contents table keeps the document's order, which the sorted panel table loses: 30, 10,
    // 20 in the same example.
    for (const Panel& panel : document.panels) tables.u16(panel.id);
    for (std::size_t i = 0; i < index_count; ++i) {
        tables.u32(texts[i].offset);
        tables.u32(texts[i].size);
        tables.u32(primaries[i].offset);
        tables.u32(primaries[i].size);
        tables.u16(document.index[i].panel);
    }
    const std::vector<unsigned char> head = tables.take();
    // The head has to fill exactly data_at bytes. A field added to a record without raising its
    // size constant would overwrite the start of the data area.
    std::ranges::copy(head, bytes.begin());
    return bytes;
}

}  // namespace pm::help
