// The resource file of pm/resources.h: "NRES", version 1, a count, entries sorted by type and
// id (type, id, offset, size), then the resources, each starting at a multiple of 4.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "parser.h"

namespace rc {

// resources sorted by type, then id, no two alike.
std::vector<std::uint8_t> write_resource_file(const std::vector<Resource>& resources);

struct ResourceView {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::span<const std::uint8_t> bytes;
};

// The resources of a file; nothing, with what is wrong in *fault, for a file that breaks a rule.
std::optional<std::vector<ResourceView>> read_resource_file(std::span<const std::uint8_t> file, std::string* fault);

}  // namespace rc
