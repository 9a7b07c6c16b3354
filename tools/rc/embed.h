// The C++ source that links a resource file into a program as its module 0: the names are
// those pm/resources.h fixes, which the platform declares weak.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace rc {

std::string embed_source(std::span<const std::uint8_t> resource_file);

}  // namespace rc
