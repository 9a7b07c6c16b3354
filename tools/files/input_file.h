// A tool's input file read whole: the bytes of a regular file, or why there are none. Anything
// else (a folder, a FIFO, a device) is refused without a blocking read, so a tool never waits
// on one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tool_files {

enum class ReadFault {
    none,
    missing,      // no such file
    not_regular,  // a folder, a FIFO, a device
    unreadable,   // it exists but cannot be opened or read
};

struct FileText {
    FileText(std::string bytes) : text(std::move(bytes)) {}
    // For readers that know only "found" or "not found" (files held in memory).
    FileText(std::optional<std::string> bytes)
        : text(std::move(bytes)), fault(text ? ReadFault::none : ReadFault::missing) {}
    FileText(ReadFault why, std::string words) : fault(why), reason(std::move(words)) {}

    std::optional<std::string> text;  // set exactly when fault is none
    ReadFault fault = ReadFault::none;
    std::string reason;  // the system's words for an unreadable file
};

FileText read_input(const std::filesystem::path& path);

}  // namespace tool_files
