// ipfc [-o out.hlp] source.ipf: compiles a help source into a help library (docs/help.md).
// Without -o the library goes beside the source, as NAME.hlp. On any error the tool says what
// and where on standard error, leaves no library behind (an older one is removed too, so a
// build cannot go on with it) and exits with status 1. A library whose bytes would not change
// is not rewritten, so a build that changes nothing rebuilds nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "compiler.h"
#include "formats/help_writer.h"

namespace {

namespace fs = std::filesystem;

struct Arguments {
    fs::path source;
    fs::path output;
};

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-o" && i + 1 < argc && arguments.output.empty()) {
            arguments.output = argv[++i];
        } else if (!argument.starts_with("-") && arguments.source.empty()) {
            arguments.source = argument;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.source.empty()) return std::nullopt;
    if (arguments.output.empty()) arguments.output = fs::path(arguments.source).replace_extension(".hlp");
    return arguments;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return text;
}

// Writes through a temporary file beside the output, so the output is whole or absent.
bool write_if_changed(const fs::path& path, const std::vector<unsigned char>& bytes) {
    if (const auto old = read_file(path);
        old && std::string_view(*old) ==
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        return true;
    }
    fs::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

int fail(const fs::path& output) {
    std::error_code error;
    fs::remove(output, error);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::fputs("usage: ipfc [-o out.hlp] source.ipf\n", stderr);
        return 1;
    }
    const std::string source_name = arguments->source.string();
    const std::optional<std::string> source = read_file(arguments->source);
    if (!source) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", source_name.c_str());
        return fail(arguments->output);
    }
    const ipfc::CompileResult result = ipfc::compile(*source);
    if (!result.document) {
        std::fprintf(stderr, "%s:%d:%d: error: %s\n", source_name.c_str(), result.where.line,
                     result.where.column, result.error.c_str());
        return fail(arguments->output);
    }
    if (!write_if_changed(arguments->output, pm::help::write_library(*result.document))) {
        std::fprintf(stderr, "%s: error: cannot write the file\n", arguments->output.string().c_str());
        return fail(arguments->output);
    }
    return 0;
}
