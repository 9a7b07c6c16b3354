// Fuzz target: the resource file of module 0 and every loader of the resources in it.
//
// The first byte chooses what the rest of the input is: for 0, the whole resource file (its
// header and entries); otherwise one resource, of the type the byte names, put as id 1 (and, for
// a string bundle, ids 0 to 15) in a well-formed file. Each loader is then called on it in a
// heap copy of exactly its size, so that AddressSanitizer sees any read past it, and what each
// gives back is checked: strings cut to the buffer and NUL-terminated, sizes that agree, bitmaps
// of the size asked for; loaded pointers are drawn in every mode, shown and destroyed; help tables
// are read with their subtables.
#include <pm/pm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "gfx/bitmaps.h"
#include "help/help_tables.h"
#include "res/resource_table.h"

namespace {

constexpr USHORT kTypes[] = {RT_POINTER,    RT_BITMAP, RT_MENU,      RT_STRING,
                             RT_ACCELTABLE, RT_RCDATA, RT_HELPTABLE, RT_HELPSUBTABLE};
constexpr ULONG kIds[] = {0, 1, 2, 10004};

HWND g_frame = NULLHANDLE;
HBITMAP g_canvas = NULLHANDLE;

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A well-formed file holding body as resource (type, 1).
std::vector<unsigned char> file_of(USHORT type, std::span<const unsigned char> body) {
    std::vector<unsigned char> out{'N', 'R', 'E', 'S'};
    put16(out, 1);
    put16(out, 1);
    put16(out, type);
    put16(out, 1);
    put32(out, 20);
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void check_raw(USHORT type, ULONG id) {
    ULONG size = 0;
    const APIRET queried = DosQueryResourceSize(NULLHANDLE, type, id, &size);
    PVOID bytes = nullptr;
    const APIRET got = DosGetResource(NULLHANDLE, type, id, &bytes);
    FUZZ_CHECK(queried == got);
    if (got != NO_ERROR) return;
    volatile unsigned char sum = 0;
    for (ULONG i = 0; i < size; ++i)
        sum = static_cast<unsigned char>(sum + static_cast<const unsigned char*>(bytes)[i]);
    FUZZ_CHECK(DosFreeResource(bytes) == NO_ERROR);
}

void check_strings(ULONG bundle) {
    for (ULONG id = (bundle - 1) * 16; id < bundle * 16; ++id) {
        for (const LONG cch_max : {1, 4, 256}) {
            char buffer[256];
            std::memset(buffer, 'x', sizeof buffer);
            const LONG length = WinLoadString(0, NULLHANDLE, id, cch_max, buffer);
            FUZZ_CHECK(length >= 0 && length < cch_max);
            FUZZ_CHECK(buffer[length] == '\0');
        }
    }
}

void check_bitmap(ULONG id) {
    for (const auto& [cx, cy] : {std::pair<LONG, LONG>{0, 0}, {5, 3}}) {
        const HBITMAP hbm = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, id, cx, cy);
        if (hbm == NULLHANDLE) continue;
        LONG width = 0, height = 0;
        FUZZ_CHECK(GpiQueryBitmapSize(hbm, &width, &height));
        FUZZ_CHECK(width > 0 && height > 0);
        if (cx != 0) FUZZ_CHECK(width == cx && height == cy);
        FUZZ_CHECK(GpiDeleteBitmap(hbm));
    }
}

void check_pointer(ULONG id) {
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, id);
    if (hptr == NULLHANDLE) return;
    const HPS hps = pm::gfx::create_bitmap_presentation_space(g_canvas);
    for (const ULONG fs : {DP_NORMAL, DP_HALFTONED, DP_INVERTED})
        FUZZ_CHECK(WinDrawPointer(hps, -3, 2, hptr, fs));
    WinReleasePS(hps);
    FUZZ_CHECK(WinSetPointer(HWND_DESKTOP, hptr));
    FUZZ_CHECK(WinDestroyPointer(hptr));
    FUZZ_CHECK(WinQueryPointer(HWND_DESKTOP) == SPTR_ARROW);
}

void check_loaders(ULONG id) {
    for (const USHORT type : kTypes) check_raw(type, id);
    if (id > 0) check_strings(id);
    const HACCEL haccel = WinLoadAccelTable(0, NULLHANDLE, id);
    if (haccel != NULLHANDLE) FUZZ_CHECK(WinDestroyAccelTable(haccel));
    const HWND menu = WinLoadMenu(g_frame, NULLHANDLE, id);
    if (menu != NULLHANDLE) FUZZ_CHECK(WinDestroyWindow(menu));
    check_bitmap(id);
    check_pointer(id);
    // A help table names its subtables by id; a subtable put in as id 1 serves a table of id 1.
    if (const auto table = pm::help::load_help_table(NULLHANDLE, 0xFFFF0000u | id)) {
        for (const auto& entry : table->entries) FUZZ_CHECK(table->entry(entry.window_id) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::platform();
    FRAMECDATA data{sizeof(FRAMECDATA), 0, 0, 0};
    g_frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 100, 100, NULLHANDLE, HWND_TOP, 1, &data,
                              nullptr);
    FUZZ_CHECK(g_frame != NULLHANDLE);
    const std::vector<ULONG> ground(16 * 16, 0x336699);
    g_canvas = GpiCreateBitmapFromPixels(16, 16, ground.data());
    FUZZ_CHECK(g_canvas != NULLHANDLE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const unsigned char> rest(data + 1, size - 1);
    const std::vector<unsigned char> file = data[0] == 0
                                                ? std::vector<unsigned char>(rest.begin(), rest.end())
                                                : file_of(kTypes[(data[0] - 1) % std::size(kTypes)], rest);
    // Exactly the file's size on the heap: a read past it is a read past a heap block.
    const auto copy = std::make_unique<unsigned char[]>(file.size());
    std::copy(file.begin(), file.end(), copy.get());
    pm::res::use_module0_resources(std::span<const unsigned char>(copy.get(), file.size()));
    for (const ULONG id : kIds) check_loaders(id);
    pm::res::use_module0_resources({});
    return 0;
}
