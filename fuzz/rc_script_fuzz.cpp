// Fuzz target: resource scripts, through the whole compiler (preprocessor, parser, every format
// writer). The input is the script; it may include "ids.h" and name "a.xpm" and "p.xpm", fixed
// files below. A script is either refused with a CompileError or compiled into a resource file
// that reads back by the container's rules and that the dumper decodes without a fault.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "compiler.h"
#include "dump.h"
#include "formats/resource_file.h"
#include "fuzz_support.h"

namespace {

const std::map<std::string, std::string> kFiles = {
    {"ids.h", "#ifndef IDS_H\n#define IDS_H\n#define ID_MAIN 10004\n#define ID_OK 1\n#endif\n"},
    {"a.xpm", "static char *a[] = {\"3 2 2 1\", \". c #FF0000\", \"x c #00FF00\", \".x.\", \"x.x\"};"},
    {"p.xpm", "static char *p[] = {\"2 2 2 1 1 0\", \". c None\", \"x c #0000FF\", \".x\", \"x.\"};"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const rc::FileReader read = [&](const std::string& path) -> std::optional<std::string> {
        if (path == "main.rc") return script;
        const auto found = kFiles.find(path);
        if (found == kFiles.end()) return std::nullopt;
        return found->second;
    };
    std::vector<std::uint8_t> file;
    try {
        file = rc::compile_script("main.rc", {}, read);
    } catch (const rc::CompileError& error) {
        FUZZ_CHECK(!error.message().empty());
        return 0;
    }
    std::string fault;
    FUZZ_CHECK(formats::read_resource_file(file, &fault).has_value());
    try {
        rc::dump_resource_file(file);
    } catch (const rc::DumpError& error) {
        std::fprintf(stderr, "dump of a compiled file failed: %s\n", error.what());
        FUZZ_CHECK(false);
    }
    return 0;
}
