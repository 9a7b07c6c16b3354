// What the compiler's tests share: scripts compiled from files held in memory, and one
// resource taken out of the result.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compiler.h"
#include "formats/resource_file.h"

namespace rc_test {

using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, std::string>;

// Compiles "main.rc" of files; the other files can be included or named as images.
inline Bytes compile(const Files& files) {
    return rc::compile_script("main.rc", {}, [&](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    });
}

inline Bytes compile(const std::string& script) { return compile(Files{{"main.rc", script}}); }

// The bytes of resource (type, id); empty, with a test failure, when it is missing.
inline Bytes resource(const Bytes& file, std::uint16_t type, std::uint16_t id) {
    std::string fault;
    const auto resources = formats::read_resource_file(file, &fault);
    EXPECT_TRUE(resources.has_value()) << fault;
    if (!resources) return {};
    for (const auto& entry : *resources) {
        if (entry.type == type && entry.id == id) return Bytes(entry.bytes.begin(), entry.bytes.end());
    }
    ADD_FAILURE() << "no resource " << type << " " << id;
    return {};
}

// Little-endian byte lists for expected layouts.
inline void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
inline void put_text(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace rc_test
