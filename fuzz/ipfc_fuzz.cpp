// Fuzz target: help source, through the help compiler (tools/ipfc).
//
// The input is the source's bytes. The compiler gives an error, with its place on a line of the
// input, or a document the platform opens: written out as a library and read back, it holds the
// same title and the same panels in the same order, and as many index entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler.h"
#include "formats/help_library.h"
#include "formats/help_writer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const ipfc::CompileResult compiled = ipfc::compile(source);
    if (!compiled.document) {
        FUZZ_CHECK(!compiled.error.empty());
        const auto lines = static_cast<int>(std::ranges::count(source, '\n')) + 1;
        FUZZ_CHECK(compiled.where.line >= 1 && compiled.where.line <= lines);
        FUZZ_CHECK(compiled.where.column >= 1);
        return 0;
    }
    FUZZ_CHECK(compiled.error.empty());
    const pm::help::Document& document = *compiled.document;
    const pm::help::Opened opened = pm::help::read_library(pm::help::write_library(document));
    FUZZ_CHECK(opened.error == pm::help::OpenError::none && opened.library);
    FUZZ_CHECK(opened.library->title() == document.title);
    FUZZ_CHECK(std::ranges::equal(opened.library->contents(), document.panels));
    FUZZ_CHECK(opened.library->index().size() == document.index.size());
    return 0;
}
