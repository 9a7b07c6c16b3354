// Writing a help library file (help_format.h) from a document in memory; tools/ipfc's output
// and the tests' way to make files.
#pragma once

#include <vector>

#include "formats/help_document.h"

namespace pm::help {

// The file's bytes. The document is written as it is: whether it makes a readable library
// (unique ids, links to panels it holds, runs that nest) is the reader's check, so tests can
// write broken libraries too. Text longer than one run holds is split over several runs.
std::vector<unsigned char> write_library(const Document& document);

}  // namespace pm::help
