// Writing a tool's output file so that it is either the whole new file or left as it was: the
// bytes go to a temporary file beside it (NAME.tmpXXXXXX), which is flushed to the disk and
// renamed over it. On any failure only that temporary file is removed; a tool never removes a
// file it did not create. An output that is a folder or another file that is not a regular one
// (a device, a FIFO), or the same file as one of the inputs, is refused before anything is
// written.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tool_files {

using Paths = std::span<const std::filesystem::path>;

// Why output cannot be written to, as "OUTPUT: error: why"; nothing when it can.
std::optional<std::string> output_problem(const std::filesystem::path& output, Paths inputs);

// Writes bytes to output; the message of the first failure ("OUTPUT: error: ..."), or nothing.
std::optional<std::string> write_output(const std::filesystem::path& output,
                                        std::span<const unsigned char> bytes, Paths inputs);

// As write_output, but an output that already holds exactly these bytes is not touched, so a
// build that changes nothing rebuilds nothing.
std::optional<std::string> write_output_if_changed(const std::filesystem::path& output,
                                                   std::span<const unsigned char> bytes, Paths inputs);

}  // namespace tool_files
