// The resource file of pm/resources.h, which the resource compiler writes and the platform binds
// in as module 0: magic "NRES", version 1, a count, the entries sorted by type and id (type, id,
// offset, size), then the resources' bytes, each lying wholly inside the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/byte_reader.h"

namespace formats {

struct ResourceEntry {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    Bytes bytes;
};

// The file's order: by type, then id.
inline bool sorts_before(const ResourceEntry& a, const ResourceEntry& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
}

// The file of entries sorted by type, then id, no two alike; each resource starts at a multiple
// of 4.
std::vector<std::uint8_t> write_resource_file(std::span<const ResourceEntry> entries);

// The entries of a file, their bytes inside it; nothing for a file that breaks a rule, with what
// is wrong in *fault unless fault is null.
std::optional<std::vector<ResourceEntry>> read_resource_file(Bytes file, std::string* fault);

}  // namespace formats
