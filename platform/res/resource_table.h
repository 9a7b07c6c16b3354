// The resource table of module 0: the resource file the build links into the program
// (pm/resources.h gives its layout and rules), validated once and searched by type and id.
//
// Threads: any thread may look resources up; the table is locked while it is searched or
// replaced. The bytes themselves are never written, so spans handed out stay readable for as
// long as the file they point into (the program's own table lives for the whole run).
#pragma once

#include "formats/byte_reader.h"
#include "pm/resources.h"

namespace pm::res {

// Resources are read with the formats' reader.
using formats::ByteReader;
using formats::Bytes;
using formats::inside;

// The bytes of resource (type, id) of module hmod in *bytes: NO_ERROR, ERROR_INVALID_MODULE for
// a module other than 0, or ERROR_RESOURCE_NOT_FOUND (also for types and ids above 16 bits).
APIRET find_resource(HMODULE hmod, ULONG type, ULONG id, Bytes* bytes);

// Puts file in as module 0's resource file in place of the linked one (tests and fuzzing);
// the caller keeps the bytes alive while they are in use. A file that breaks the rules leaves
// module 0 with no resources.
void use_module0_resources(Bytes file);

}  // namespace pm::res
