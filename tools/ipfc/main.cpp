// ipfc [-o out.hlp] source.ipf: compiles a help source into a help library (docs/help.md).
// Without -o the library goes beside the source, as NAME.hlp. On any error the tool says what
// and where on standard error and exits with status 1, leaving the output as it was: the library
// is written whole or not at all, and an output that is the source itself is refused. A library
// whose bytes would not change is not rewritten, so a build that changes nothing rebuilds nothing.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "compiler.h"
#include "formats/help_writer.h"
#include "input_file.h"
#include "output_file.h"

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

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::fputs("usage: ipfc [-o out.hlp] source.ipf\n", stderr);
        return 1;
    }
    const fs::path inputs[] = {arguments->source};
    if (const auto problem = tool_files::output_problem(arguments->output, inputs)) return fail(*problem);
    const std::string source_name = arguments->source.string();
    const tool_files::FileText source = tool_files::read_input(arguments->source);
    if (!source.text) return fail(source_name + ": error: cannot read the file: " + source.reason);
    const ipfc::CompileResult result = ipfc::compile(*source.text);
    if (!result.document) {
        return fail(source_name + ":" + std::to_string(result.where.line) + ":" +
                    std::to_string(result.where.column) + ": error: " + result.error);
    }
    if (const auto problem = tool_files::write_output_if_changed(
            arguments->output, pm::help::write_library(*result.document), inputs)) {
        return fail(*problem);
    }
    return 0;
}
