/*
 * Packs resources into one "NRES" file and reads such a file back. The writer puts down a header,
 * a table of entries and then the data, so every offset is worked out before any data is written;
 * the reader checks the table and returns views into the caller's buffer.
 */
#include "resource_file.h"

#include "formats/byte_writer.h"

namespace rc {

using formats::ByteWriter;

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kEntryBytes = 12;

// Low byte first: 34 12 gives 0x1234. There is no bounds check, so callers test the size
// beforehand.
std::uint32_t load(std::span<const std::uint8_t> file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + static_cast<std::size_t>(i)];
    return value;
}

}  // namespace

std::vector<std::uint8_t> write_resource_file(const std::vector<Resource>& resources) {
    ByteWriter out;
    for (const char c : std::string_view("NRES")) out.u8(static_cast<std::uint8_t>(c));
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(resources.size()));
    std::size_t offset = kHeaderBytes + kEntryBytes * resources.size();
    for (const auto& resource : resources) {
        // For resources of 5 and 3 bytes the data starts at 8 + 24 = 32; the first ends at 37, so
        // the second is placed at 40.
        offset = (offset + 3) / 4 * 4;
        out.u16(resource.type);
        out.u16(resource.id);
        out.u32(static_cast<std::uint32_t>(offset));
        out.u32(static_cast<std::uint32_t>(resource.bytes.size()));
        offset += resource.bytes.size();
    }
    for (const auto& resource : resources) {
        // Must round just as the offset loop does, or the table would point at the wrong bytes.
        out.pad_to((out.size() + 3) / 4 * 4);
        out.append(resource.bytes);
    }
    return out.take();
}

std::optional<std::vector<ResourceView>> read_resource_file(std::span<const std::uint8_t> file, std::string* fault) {
    const auto fail = [&](const std::string& what) {
        *fault = what;
        return std::nullopt;
    };
    if (file.size() < kHeaderBytes || std::string_view(reinterpret_cast<const char*>(file.data()), 4) != "NRES") {
        return fail("not a resource file: expected \"NRES\"");
    }
    if (load(file, 4, 2) != 1) return fail("unknown resource file version " + std::to_string(load(file, 4, 2)));
    const std::size_t count = load(file, 6, 2);
    if (file.size() < kHeaderBytes + kEntryBytes * count) return fail("the entries run past the end of the file");
    std::vector<ResourceView> resources;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + kEntryBytes * i;
        ResourceView view;
        view.type = static_cast<std::uint16_t>(load(file, at, 2));
        view.id = static_cast<std::uint16_t>(load(file, at + 2, 2));
        // Held in 64 bits so that the sum cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits and
        // pass the test.
        const std::uint64_t offset = load(file, at + 4, 4);
        const std::uint64_t size = load(file, at + 8, 4);
        if (offset + size > file.size()) return fail("entry " + std::to_string(i) + " lies outside the file");
        // Entries must ascend strictly by type, then id; an equal pair is caught by >=.
        if (!resources.empty() && std::pair(resources.back().type, resources.back().id) >= std::pair(view.type, view.id)) {
            return fail("entry " + std::to_string(i) + " is out of order or a duplicate");
        }
        // No bytes are copied: the views hold only as long as the caller keeps the file's buffer.
        view.bytes = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        resources.push_back(view);
    }
    return resources;
}

}  // namespace rc
