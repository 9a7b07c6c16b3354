// A compiled resource file as readable text: every resource's type, id and size, then its
// content decoded (dialog items, menu trees, accelerators, strings, help tables, bitmap
// headers). Texts are shown as in a script, code page 850 turned back into UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace rc {

// Thrown for a file or a resource that breaks its format.
class DumpError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string dump_resource_file(std::span<const std::uint8_t> file);

}  // namespace rc
