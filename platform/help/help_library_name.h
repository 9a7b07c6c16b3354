// Finding a help library by the file name an application gives (WinCreateHelpInstance,
// HM_SET_HELP_LIBRARY_NAME), and the HMERR_ code that tells why one was refused.
#pragma once

#include "formats/help_library.h"
#include "pm/types.h"

namespace pm::help {

// The library name names, beside the executable, else in the current folder. A file found
// beside the executable is the one used, readable or not; no name (NULL or "") is missing.
Opened open_named_library(PCSZ name);

// HMERR_OPEN_LIB_FILE for a library missing or unreadable, HMERR_READ_LIB_FILE for one cut
// short, HMERR_INVALID_LIB_FILE for any other refusal; 0 for none.
ULONG error_code_of(OpenError error);

}  // namespace pm::help
