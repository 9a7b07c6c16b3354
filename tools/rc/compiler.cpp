/*
 * Chains the compiler's stages: preprocessing gives tokens, parsing gives resources, and those are
 * written out as one resource file.
 */
#include "compiler.h"

#include "formats/resource_file.h"
#include "parser.h"

namespace rc {

std::vector<std::uint8_t> compile_script(const std::string& script,
                                         const std::vector<std::string>& include_dirs,
                                         const FileReader& read) {
    const std::vector<Token> tokens = preprocess(script, include_dirs, read);
    const std::vector<Resource> resources = parse_script(tokens, include_dirs, read);
    // The error is placed at the script's last token; exactly 65535 resources still pass.
    if (resources.size() > 0xFFFF) throw CompileError(tokens.back().where, "more than 65535 resources");
    std::vector<formats::ResourceEntry> entries;
    entries.reserve(resources.size());
    for (const Resource& resource : resources) {
        entries.push_back({resource.type, resource.id, resource.bytes});
    }
    return formats::write_resource_file(entries);
}

}  // namespace rc
