// Fuzz target: dialog templates given to the run-time's window construction.
//
// The input is an RT_DIALOG resource (id 1 of module 0, in a heap block of exactly its size so
// that AddressSanitizer sees any read past it), loaded with ZeqLoadWindow below the desktop.
// A template ZeqCheckTemplate refuses must give NULLHANDLE and create no window; whatever tree is
// built is destroyed again and must leave the desktop as it was. Items may
// name the client class "C", which is registered.
#include <pm/pm.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "modal/zeq_modal.h"
#include "res/resource_table.h"
#include "window/zeq_load.h"
#include "window/zeq_runtime.h"
#include "window/zeq_template.h"

namespace {

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

LONG count_windows(HWND parent) {
    LONG count = 0;
    const HENUM henum = WinBeginEnumWindows(parent);
    for (HWND hwnd; (hwnd = WinGetNextWindow(henum)) != NULLHANDLE;) count += 1 + count_windows(hwnd);
    WinEndEnumWindows(henum);
    return count;
}

LONG count_all_windows() { return count_windows(HWND_DESKTOP) + count_windows(HWND_OBJECT); }

// The desktop, unless the top window would be larger than the screen: a desktop window gets a
// backing surface (up to 4096 pixels each way) and is painted, which for one far larger than the
// screen only slows the search down. Below the object window the tree is built the same, without
// registration and focus.
HWND parent_for(PBYTE bytes, BOOL accepted) {
    if (!accepted) return HWND_DESKTOP;
    const DLGTITEM* top = ZeqTopItem(bytes);
    const LONG cx = ZeqDlgUnitsToPixelsX(top->cx);
    const LONG cy = ZeqDlgUnitsToPixelsY(top->cy);
    const bool fits = cx <= WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) &&
                      cy <= WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    return fits ? HWND_DESKTOP : HWND_OBJECT;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& platform = fuzz_support::platform();
    ZeqInitRuntime();
    FUZZ_CHECK(WinRegisterClass(platform.hab, "C", WinDefWindowProc, 0, 0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A resource file of one entry, RT_DIALOG 1, whose bytes are the input.
    std::vector<unsigned char> file{'N', 'R', 'E', 'S'};
    put16(file, 1);
    put16(file, 1);
    put16(file, RT_DIALOG);
    put16(file, 1);
    put32(file, 20);
    put32(file, static_cast<std::uint32_t>(size));
    file.insert(file.end(), data, data + size);
    const auto copy = std::make_unique<unsigned char[]>(file.size());
    std::copy(file.begin(), file.end(), copy.get());
    pm::res::use_module0_resources(std::span<const unsigned char>(copy.get(), file.size()));

    // The check reads the template in a block of exactly its size too.
    const auto bytes = std::make_unique<unsigned char[]>(size == 0 ? 1 : size);
    std::copy(data, data + size, bytes.get());
    const BOOL accepted = ZeqCheckTemplate(bytes.get(), static_cast<ULONG>(size));

    const LONG before = count_all_windows();
    const LONG frames_before = cAppFrames;
    const HWND hwnd = ZeqLoadWindow(1, NULLHANDLE, parent_for(bytes.get(), accepted), NULLHANDLE, nullptr);
    if (!accepted) {
        FUZZ_CHECK(hwnd == NULLHANDLE);
        FUZZ_CHECK(count_all_windows() == before);
        FUZZ_CHECK(cAppFrames == frames_before);
    }
    if (hwnd != NULLHANDLE) {
        ZeqUnregisterFrame(hwnd);
        FUZZ_CHECK(WinDestroyWindow(hwnd));
    }
    FUZZ_CHECK(count_all_windows() == before);
    pm::res::use_module0_resources({});
    return 0;
}
