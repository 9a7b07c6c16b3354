/*
 * Converts between resource entries and the bytes of a resource file. The writer goes over the
 * entries twice, first for the table with computed offsets, then for the bytes, and both passes
 * must round offsets alike. The reader takes the header and table in one forward pass and stops at
 * the first broken rule. The entries it returns are views into the file's bytes, so those must
 * outlive them.
 */
#include "formats/resource_file.h"

#include <algorithm>
#include <array>

#include "formats/byte_writer.h"

namespace formats {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'N', 'R', 'E', 'S'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kEntryBytes = 12;
constexpr std::size_t kResourceAlignment = 4;

std::size_t aligned(std::size_t offset) {
    // Rounds up to the next multiple: 21 becomes 24, while 24 stays 24.
    return (offset + kResourceAlignment - 1) / kResourceAlignment * kResourceAlignment;
}

}  // namespace

std::vector<std::uint8_t> write_resource_file(std::span<const ResourceEntry> entries) {
    ByteWriter out;
    out.append(kMagic);
    out.u16(kVersion);
    out.u16(static_cast<std::uint16_t>(entries.size()));
    // Offsets are worked out ahead of the data. With two entries the table ends at 8 + 24 = 32; a
    // first resource of 5 bytes lies at 32 and ends at 37, so the second starts at 40.
    std::size_t offset = kHeaderBytes + kEntryBytes * entries.size();
    for (const ResourceEntry& entry : entries) {
        offset = aligned(offset);
        out.u16(entry.type);
        out.u16(entry.id);
        out.u32(static_cast<std::uint32_t>(offset));
        out.u32(static_cast<std::uint32_t>(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    for (const ResourceEntry& entry : entries) {
        out.pad_to(aligned(out.size()));
        out.append(entry.bytes);
    }
    return out.take();
}

std::optional<std::vector<ResourceEntry>> read_resource_file(Bytes file, std::string* fault) {
    const auto fail = [fault](std::string what) -> std::optional<std::vector<ResourceEntry>> {
        if (fault != nullptr) *fault = std::move(what);
        return std::nullopt;
    };
    ByteReader header(file);
    const Bytes magic = header.span(kMagic.size());
    const std::uint16_t version = header.u16();
    const std::uint16_t count = header.u16();
    // One check after the three reads covers a file too short for its header as well.
    if (!header.ok() || !std::ranges::equal(magic, kMagic))
        return fail("not a resource file: expected \"NRES\"");
    if (version != kVersion) return fail("unknown resource file version " + std::to_string(version));
    // Checked before the loop, so that the entry reads below stay inside the file.
    if (!inside(file, kHeaderBytes, std::uint64_t{count} * kEntryBytes)) {
        return fail("the entries run past the end of the file");
    }
    std::vector<ResourceEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ResourceEntry entry;
        entry.type = header.u16();
        entry.id = header.u16();
        const std::uint32_t offset = header.u32();
        const std::uint32_t size = header.u32();
        // This must precede subspan, whose behaviour is undefined for a range outside the file.
        if (!inside(file, offset, size)) return fail("entry " + std::to_string(i) + " lies outside the file");
        entry.bytes = file.subspan(offset, size);
        // Comparing with the previous entry alone is enough: strict order between neighbours
        // orders the whole list and rules out duplicates.
        if (!entries.empty() && !sorts_before(entries.back(), entry)) {
            return fail("entry " + std::to_string(i) + " is out of order or a duplicate");
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace formats
