// The help compiler: help source (docs/help.md) in, a help library document out, or the first
// error with its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/help_document.h"
#include "source.h"

namespace ipfc {

struct CompileResult {
    std::optional<pm::help::Document> document;  // set when the source compiled
    Position where;                              // otherwise where the error is
    std::string error;                           // and what it is
};

CompileResult compile(std::string_view utf8_source);

}  // namespace ipfc
