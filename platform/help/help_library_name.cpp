/*
 * Opens a help library by name, preferring a file in the running program's directory to the name
 * as given, and turns the outcome into an HMERR_ code.
 */
#include "help/help_library_name.h"

#include <filesystem>
#include <system_error>

#include "pm/help.h"

namespace pm::help {

Opened open_named_library(PCSZ name) {
    if (name == nullptr || *name == '\0') return {OpenError::missing, std::nullopt};
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = executable.parent_path() / name;
        // A file found here is final: if it fails to open, the plain name is not tried. An
        // absolute name replaces the directory when joined.
        if (std::filesystem::exists(beside, error)) return open_library(beside);
    }
    return open_library(name);
}

ULONG error_code_of(OpenError error) {
    switch (error) {
        case OpenError::none: return 0;
        case OpenError::missing: return HMERR_OPEN_LIB_FILE;
        case OpenError::truncated: return HMERR_READ_LIB_FILE;
        default: return HMERR_INVALID_LIB_FILE;
    }
}

}  // namespace pm::help
