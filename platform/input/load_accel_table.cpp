// WinLoadAccelTable: an ACCELTABLE resource made into a table by WinCreateAccelTable, once its
// count of entries is known to fit the resource.
#include <cstddef>

#include "res/resource_table.h"

extern "C" HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable) {
    pm::res::Bytes bytes;
    if (pm::res::find_resource(hmod, RT_ACCELTABLE, idAccelTable, &bytes) != NO_ERROR) return NULLHANDLE;
    pm::res::ByteReader reader(bytes);
    const std::uint16_t count = reader.u16();
    if (!reader.ok() ||
        !pm::res::inside(bytes, offsetof(ACCELTABLE, aaccel), std::uint64_t{count} * sizeof(ACCEL))) {
        return NULLHANDLE;
    }
    // WinCreateAccelTable copies the entries and reads them as bytes, so the resource's
    // alignment does not matter, and it writes nothing.
    return WinCreateAccelTable(hab, reinterpret_cast<PACCELTABLE>(const_cast<unsigned char*>(bytes.data())));
}
