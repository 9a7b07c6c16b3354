// Round trip: a script with every kind of resource compiled, dumped, and compared with the dump
// kept beside it (scripts/roundtrip.dump), so a change in any format or in the dump shows up.
// Cut short anywhere, the file is refused with a message that names what no longer fits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler.h"
#include "dump.h"
#include "formats/resource_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderBytes = 8, kEntryBytes = 12;  // the file's header; one table entry

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Bytes compiled() { return rc::compile_script(RC_SCRIPTS "/roundtrip.rc", {}); }

// The message the dump refuses bytes with; "dumped: " and the dump when it dumps them.
std::string dump_or_refusal(const Bytes& bytes) {
    try {
        return "dumped: " + rc::dump_resource_file(bytes);
    } catch (const rc::DumpError& error) {
        return error.what();
    }
}

// Each resource's name as its dump heads it ("RT_DIALOG 10027"), in the file's order.
std::vector<std::string> resource_names(const std::string& dump) {
    std::vector<std::string> names;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("RT_")) names.push_back(line.substr(0, line.find(',')));
    }
    return names;
}

TEST(RoundTrip, CompileThenDumpMatchesTheExpectedText) {
    EXPECT_EQ(rc::dump_resource_file(compiled()), read_text(RC_SCRIPTS "/roundtrip.dump"));
}

// What the reader must refuse the file cut at `cut` for: the first of its parts that no longer
// fits; empty when everything its table lists is still inside.
std::string what_no_longer_fits(const Bytes& file, const std::vector<formats::ResourceEntry>& resources,
                                std::size_t cut) {
    if (cut < kHeaderBytes) return "not a resource file: expected \"NRES\"";
    if (cut < kHeaderBytes + kEntryBytes * resources.size())
        return "the entries run past the end of the file";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const auto end =
            static_cast<std::size_t>(resources[i].bytes.data() + resources[i].bytes.size() - file.data());
        if (end > cut) return "entry " + std::to_string(i) + " lies outside the file";
    }
    return "";
}

// A file cut anywhere is refused for what no longer fits, or, still holding all it lists, dumped
// whole. (The last resource ends where the file does, so here every cut loses something.)
TEST(RoundTrip, FileCutAnywhereIsRefusedNamingWhatNoLongerFits) {
    const Bytes bytes = compiled();
    const std::string whole = rc::dump_resource_file(bytes);
    std::string fault;
    const auto resources = formats::read_resource_file(bytes, &fault);
    ASSERT_TRUE(resources) << fault;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::string lost = what_no_longer_fits(bytes, *resources, cut);
        EXPECT_EQ(dump_or_refusal(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))),
                  lost.empty() ? "dumped: " + whole : lost)
            << "cut at " << cut << " of " << bytes.size();
    }
}

// Every byte of these resources is part of their format (headers, texts, templates up to
// cbTemplate, palettes, pixels), so each resource cut short, its table entry made to match, is
// refused with a message that names it and what runs past its end.
TEST(RoundTrip, ResourceCutShortIsRefusedNamingIt) {
    const Bytes bytes = compiled();
    const std::vector<std::string> names = resource_names(rc::dump_resource_file(bytes));
    std::string fault;
    const auto resources = formats::read_resource_file(bytes, &fault);
    ASSERT_TRUE(resources) << fault;
    ASSERT_EQ(names.size(), resources->size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t size_at = kHeaderBytes + kEntryBytes * i + 8;
        for (std::uint32_t size = 0; size < (*resources)[i].bytes.size(); ++size) {
            Bytes cut = bytes;
            for (int b = 0; b < 4; ++b)
                cut[size_at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(size >> 8 * b);
            const std::string message = dump_or_refusal(cut);
            EXPECT_TRUE(message.starts_with(names[i] + ": ") &&
                        message.find("past the end") != std::string::npos)
                << names[i] << " cut to " << size << " bytes: " << message;
        }
    }
}

// The tool refuses a cut file with the dump's message, file first, exit status 1 and nothing on
// standard output: no part of a dump.
TEST(RoundTrip, ToolRefusesACutFileWithItsMessageAndPrintsNoDump) {
    const fs::path dir = fs::temp_directory_path() / ("rc_roundtrip_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const Bytes bytes = compiled();
    const Bytes cut(bytes.begin(), bytes.end() - 1);
    const fs::path file = dir / "cut.res";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    const std::string command = std::string(RC_TOOL) + " --dump " + file.string() + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(read_text(dir / "out"), "");
    EXPECT_EQ(read_text(dir / "err"), file.string() + ": error: " + dump_or_refusal(cut) + "\n");
    fs::remove_all(dir);
}

}  // namespace
