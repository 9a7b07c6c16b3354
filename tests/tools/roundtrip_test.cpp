// Round trip: a script with every kind of resource compiled, dumped, and compared with the dump
// kept beside it (scripts/roundtrip.dump), so a change in any format or in the dump shows up.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "compiler.h"
#include "dump.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RoundTrip, CompileThenDumpMatchesTheExpectedText) {
    const auto bytes = rc::compile_script(RC_SCRIPTS "/roundtrip.rc", {});
    EXPECT_EQ(rc::dump_resource_file(bytes), read_text(RC_SCRIPTS "/roundtrip.dump"));
}

// Every resource of a file cut short is either still dumped or refused with a message.
TEST(RoundTrip, DumpOfTruncatedResourcesFailsCleanly) {
    auto bytes = rc::compile_script(RC_SCRIPTS "/roundtrip.rc", {});
    int refused = 0;
    for (std::size_t cut = 8; cut < bytes.size(); cut += 7) {
        std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        try {
            rc::dump_resource_file(shorter);
        } catch (const rc::DumpError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
