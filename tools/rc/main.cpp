// rc, the resource compiler:
//   rc [-I dir]... [-o out.res] script.rc   compiles (out.res defaults to the script's name
//                                           with .res); nothing is written on error
//   rc --dump file.res                      prints a compiled file readably
//   rc --embed file.res out.cpp             writes the C++ source that links file.res (which must
//                                           be a resource file) in as module 0, only when it
//                                           changes
// Errors go to standard error as "file:line:column: error: ..."; the exit status is then 1. An
// output is written whole or not at all, and is never a folder or one of the inputs.
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler.h"
#include "diagnostics.h"
#include "dump.h"
#include "embed.h"
#include "formats/resource_file.h"
#include "input_file.h"
#include "output_file.h"

namespace {

int usage() {
    std::cerr << "usage: rc [-I dir]... [-o out.res] script.rc\n       rc --dump file.res\n"
                 "       rc --embed file.res out.cpp\n";
    return 2;
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

int fail(const std::string& message) {
    std::cerr << message << '\n';
    return 1;
}

// The bytes of a file given on the command line; nothing, with the message printed, when it
// cannot be read.
std::optional<std::string> read_argument(const std::string& path) {
    tool_files::FileText file = tool_files::read_input(path);
    if (!file.text) fail(path + ": error: cannot read the file: " + file.reason);
    return std::move(file.text);
}

int dump(const std::string& path) {
    const auto file = read_argument(path);
    if (!file) return 1;
    try {
        std::cout << rc::dump_resource_file(bytes_of(*file));
    } catch (const rc::DumpError& error) {
        return fail(path + ": error: " + error.what());
    }
    return 0;
}

// Only a resource file is embedded: anything else would be linked in as module 0 and refused
// by the platform only when the program starts. A build that changes nothing must rebuild
// nothing: the source is written only when it differs.
int embed(const std::string& resource_path, const std::string& source_path) {
    const auto file = read_argument(resource_path);
    if (!file) return 1;
    std::string fault;
    if (!formats::read_resource_file(bytes_of(*file), &fault))
        return fail(resource_path + ": error: " + fault);
    const std::string source = rc::embed_source(bytes_of(*file));
    const std::filesystem::path inputs[] = {resource_path};
    if (const auto problem = tool_files::write_output_if_changed(source_path, bytes_of(source), inputs))
        return fail(*problem);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--dump") return dump(args[1]);
    if (args.size() == 3 && args[0] == "--embed") return embed(args[1], args[2]);
    std::vector<std::string> include_dirs;
    std::string output;
    std::string script;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-I" && i + 1 < args.size()) {
            include_dirs.push_back(args[++i]);
        } else if (arg == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (arg.starts_with("-I") && arg.size() > 2) {
            include_dirs.push_back(arg.substr(2));
        } else if (arg.starts_with("-") || !script.empty()) {
            return usage();
        } else {
            script = arg;
        }
    }
    if (script.empty()) return usage();
    if (output.empty()) output = std::filesystem::path(script).replace_extension(".res").string();
    const std::filesystem::path inputs[] = {script};
    if (const auto problem = tool_files::output_problem(output, inputs)) return fail(*problem);
    try {
        const auto bytes = rc::compile_script(script, include_dirs);
        if (const auto problem = tool_files::write_output(output, bytes, inputs)) return fail(*problem);
    } catch (const rc::CompileError& error) {
        return fail(error.message());
    }
    return 0;
}
