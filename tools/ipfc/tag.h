// A tag of the source: ':' name, attributes, '.'. Names of tags and attributes are read in
// lower case; a value is a word up to a blank or '.', or quoted with ' or " (then it may hold
// blanks and '.').
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "source.h"

namespace ipfc {

struct Attribute {
    std::string name;
    std::optional<std::string> value;  // nothing for a bare attribute (":ul compact.")
    Position where;
};

struct Tag {
    std::string name;
    std::vector<Attribute> attributes;
    Position where;  // of its ':'
};

// The tag that starts at the ':' under the source's cursor, moving past its '.'.
Tag read_tag(Source& source);

}  // namespace ipfc
