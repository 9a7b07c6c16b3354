// Fuzz target: `rc --dump`, the resource compiler's decoder of compiled files, on any bytes.
//
// The first byte chooses what the rest of the input is: for an even byte, the whole file; for an
// odd one, a type and an id (two bytes each, low byte first) and the bytes of one resource of
// them, put in a well-formed file, so that every decoder meets bytes of every shape. The dump
// refuses a file the container's reader refuses; otherwise it refuses the file with a message
// or gives one header line per resource, each followed by indented lines only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "dump.h"
#include "formats/resource_file.h"
#include "fuzz_support.h"

namespace {

std::size_t header_lines(const std::string& dump) {
    std::istringstream in(dump);
    std::size_t headers = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != ' ') ++headers;
    }
    return headers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::vector<std::uint8_t> file(rest.begin(), rest.end());
    if ((data[0] & 1) != 0) {
        if (rest.size() < 4) return 0;
        const formats::ResourceEntry entry{static_cast<std::uint16_t>(rest[0] | rest[1] << 8),
                                           static_cast<std::uint16_t>(rest[2] | rest[3] << 8),
                                           rest.subspan(4)};
        file = formats::write_resource_file(std::span(&entry, 1));
    }
    const auto entries = formats::read_resource_file(file, nullptr);
    std::string dump;
    try {
        dump = rc::dump_resource_file(file);
    } catch (const rc::DumpError& error) {
        FUZZ_CHECK(*error.what() != '\0');
        return 0;
    }
    FUZZ_CHECK(entries.has_value());
    FUZZ_CHECK(header_lines(dump) == entries->size());
    return 0;
}
