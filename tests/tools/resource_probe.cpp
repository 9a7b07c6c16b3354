// Linked with scripts/probe.rc by nelk_add_resources: its module 0 must hold the compiled
// string bundle and bitmap. Exits 0 when it does.
#include <pm/pm.h>

#include <cstdio>
#include <cstring>

#include "scripts/ids.h"

int main() {
    PVOID bundle = nullptr;
    ULONG size = 0;
    if (DosGetResource(0, RT_STRING, ID_MAIN / 16 + 1, &bundle) != 0 ||
        DosQueryResourceSize(0, RT_STRING, ID_MAIN / 16 + 1, &size) != 0) {
        std::fprintf(stderr, "resource_probe: no string bundle\n");
        return 1;
    }
    // Bundle 626 starts at id 10000; id 10004 is the fifth entry, after four empty ones.
    const auto* bytes = static_cast<const unsigned char*>(bundle);
    const char text[] = "-1:00000 main window";
    const bool found = size > 2 + 4 * 2 + 1 + sizeof text && bytes[0] == 0x52 && bytes[1] == 0x03 &&
                       bytes[10] == sizeof text && std::memcmp(bytes + 11, text, sizeof text) == 0;
    DosFreeResource(bundle);
    PVOID bitmap = nullptr;
    const bool has_bitmap =
        DosGetResource(0, RT_BITMAP, 2, &bitmap) == 0 && std::memcmp(bitmap, "BM", 2) == 0;
    if (bitmap != nullptr) DosFreeResource(bitmap);
    if (!found || !has_bitmap) {
        std::fprintf(stderr, "resource_probe: the linked resources differ from scripts/probe.rc\n");
        return 1;
    }
    return 0;
}
