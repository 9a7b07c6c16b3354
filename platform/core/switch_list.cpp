// The switch list, and the shell's suggested frame position.
//
// One list for the process, guarded by the window-manager lock: every change checks the entry's
// window, and the window's destruction takes its entries out under that lock (window_tree.cpp),
// so an entry never outlives its window. Switch handles count up from 1 and are never reused.
#include "core/switch_list.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "core/window.h"

using namespace pm::core;

namespace {

constexpr std::size_t kTitleLength = sizeof(SWCNTRL::szSwtitle) - 1;  // 63

struct SwitchList {
    std::vector<SWENTRY> entries;
    HSWITCH next_handle = 1;
};

SwitchList& switch_list() {
    static SwitchList list;
    return list;
}

// The record as the list keeps it: the title cut to 63 characters, the rest of its field zero.
// False when the record is missing or its hwnd is not a window. Lock held.
bool stored_record(const SWCNTRL* given, SWCNTRL& stored) {
    if (given == nullptr || find_window(given->hwnd) == nullptr) return false;
    stored = *given;
    const std::size_t length = strnlen(given->szSwtitle, kTitleLength);
    std::memset(stored.szSwtitle + length, 0, sizeof(stored.szSwtitle) - length);
    return true;
}

// The entry of hswitch, or the list's end. Lock held.
std::vector<SWENTRY>::iterator find_entry(HSWITCH hswitch) {
    auto& entries = switch_list().entries;
    return std::find_if(entries.begin(), entries.end(),
                        [&](const SWENTRY& entry) { return entry.hswitch == hswitch; });
}

bool is_entry(std::vector<SWENTRY>::iterator entry) { return entry != switch_list().entries.end(); }

}  // namespace

namespace pm::core {

void remove_switch_entries_locked(HWND hwnd) {
    std::erase_if(switch_list().entries, [&](const SWENTRY& entry) { return entry.swctl.hwnd == hwnd; });
}

std::vector<SWENTRY> switch_entries() {
    std::lock_guard guard(wm_lock());
    return switch_list().entries;
}

}  // namespace pm::core

extern "C" HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl) {
    std::lock_guard guard(wm_lock());
    SWENTRY entry{};
    if (!stored_record(pswctl, entry.swctl)) return 0;
    SwitchList& list = switch_list();
    entry.hswitch = list.next_handle++;
    list.entries.push_back(entry);
    return entry.hswitch;
}

extern "C" ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* pswctl) {
    std::lock_guard guard(wm_lock());
    const auto entry = find_entry(hswitch);
    if (!is_entry(entry)) return ERROR_INVALID_HANDLE;
    SWCNTRL stored;
    if (!stored_record(pswctl, stored)) return ERROR_INVALID_PARAMETER;
    entry->swctl = stored;
    return NO_ERROR;
}

extern "C" ULONG WinRemoveSwitchEntry(HSWITCH hswitch) {
    std::lock_guard guard(wm_lock());
    const auto entry = find_entry(hswitch);
    if (!is_entry(entry)) return ERROR_INVALID_HANDLE;
    switch_list().entries.erase(entry);
    return NO_ERROR;
}

extern "C" ULONG WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl) {
    std::lock_guard guard(wm_lock());
    const auto entry = find_entry(hswitch);
    if (!is_entry(entry)) return ERROR_INVALID_HANDLE;
    if (pswctl == nullptr) return ERROR_INVALID_PARAMETER;
    *pswctl = entry->swctl;
    return NO_ERROR;
}

extern "C" HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid) {
    std::lock_guard guard(wm_lock());
    for (const SWENTRY& entry : switch_list().entries) {
        if (hwnd != NULLHANDLE ? entry.swctl.hwnd == hwnd : entry.swctl.idProcess == pid)
            return entry.hswitch;
    }
    return 0;
}

extern "C" ULONG WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG cb) {
    std::lock_guard guard(wm_lock());
    const auto& entries = switch_list().entries;
    constexpr std::size_t kHeader = offsetof(SWBLOCK, aswentry);  // cswentry
    if (pswblk != nullptr && cb >= kHeader) {
        const std::size_t count = std::min((cb - kHeader) / sizeof(SWENTRY), entries.size());
        // The entries lie past the one the record declares, so they are written through the
        // block's bytes rather than its array.
        auto* bytes = reinterpret_cast<unsigned char*>(pswblk);
        if (count > 0) std::memcpy(bytes + kHeader, entries.data(), count * sizeof(SWENTRY));
        pswblk->cswentry = static_cast<ULONG>(count);
    }
    return static_cast<ULONG>(entries.size());
}

extern "C" ULONG WinQueryTaskSizePos(HAB, ULONG, PSWP pswp) {
    constexpr LONG kStep = 32;
    static std::atomic<ULONG> calls{0};
    if (pswp == nullptr) return ERROR_INVALID_PARAMETER;
    const LONG screen_cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screen_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG cx = screen_cx * 3 / 4;
    const LONG cy = screen_cy * 3 / 4;
    // The places down the diagonal where the whole frame is still on the screen.
    const LONG places = std::min((screen_cx - cx) / kStep, (screen_cy - cy) / kStep) + 1;
    const LONG n =
        static_cast<LONG>(calls.fetch_add(1, std::memory_order_relaxed) % static_cast<ULONG>(places));
    *pswp = SWP{};
    pswp->fl = SWP_MOVE | SWP_SIZE;
    pswp->cx = cx;
    pswp->cy = cy;
    pswp->x = kStep * n;
    pswp->y = screen_cy - cy - kStep * n;
    pswp->hwndInsertBehind = HWND_TOP;
    return NO_ERROR;
}
