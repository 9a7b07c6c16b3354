// rc, the resource compiler:
//   rc [-I dir]... [-o out.res] script.rc   compiles (out.res defaults to the script's name
//                                           with .res); nothing is written on error
//   rc --dump file.res                      prints a compiled file readably
//   rc --embed file.res out.cpp             writes the C++ source that links file.res in as
//                                           module 0, only when it changes
// Errors go to standard error as "file:line:column: error: ..."; the exit status is then 1.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "compiler.h"
#include "diagnostics.h"
#include "dump.h"
#include "embed.h"

namespace {

int usage() {
    std::cerr << "usage: rc [-I dir]... [-o out.res] script.rc\n       rc --dump file.res\n"
                 "       rc --embed file.res out.cpp\n";
    return 2;
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

int dump(const std::string& path) {
    const auto file = rc::read_disk_file(path);
    if (!file) {
        std::cerr << path << ": error: cannot read the file\n";
        return 1;
    }
    try {
        std::cout << rc::dump_resource_file(bytes_of(*file));
    } catch (const rc::DumpError& error) {
        std::cerr << path << ": error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

// Writes beside the target and renames, so the target is either the whole new file or untouched.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

// A build that changes nothing must rebuild nothing: the source is written only when it differs.
int embed(const std::string& resource_path, const std::string& source_path) {
    const auto file = rc::read_disk_file(resource_path);
    if (!file) {
        std::cerr << resource_path << ": error: cannot read the file\n";
        return 1;
    }
    const std::string source = rc::embed_source(bytes_of(*file));
    if (rc::read_disk_file(source_path) == source) return 0;
    if (!write_file(source_path, std::vector<std::uint8_t>(source.begin(), source.end()))) {
        std::cerr << source_path << ": error: cannot write the file\n";
        return 1;
    }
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
    try {
        const auto bytes = rc::compile_script(script, include_dirs);
        if (!write_file(output, bytes)) {
            std::cerr << output << ": error: cannot write the file\n";
            return 1;
        }
    } catch (const rc::CompileError& error) {
        std::cerr << error.message() << '\n';
        return 1;
    }
    return 0;
}
