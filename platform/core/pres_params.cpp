// Presentation parameters: storage, inherited queries and change notices (see pres_params.h).
#include "core/pres_params.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "gfx/colors.h"

using namespace pm::core;

namespace {

constexpr std::size_t kHeaderBytes = sizeof(ULONG);           // the block's count
constexpr std::size_t kEntryHeaderBytes = 2 * sizeof(ULONG);  // an entry's id and cb

// An owner chain longer than the window table is a loop; no walk goes further.
constexpr std::size_t kMaxChain = 0x10000;

ULONG read_ulong(std::span<const unsigned char> bytes, std::size_t at) {
    ULONG value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

const PresParam* own_param(const Window& window, ULONG id) {
    for (const PresParam& param : window.pres_params) {
        if (param.id == id) return &param;
    }
    return nullptr;
}

void store(std::vector<PresParam>& params, ULONG id, std::vector<unsigned char> value) {
    const auto it = std::ranges::find(params, id, &PresParam::id);
    if (it != params.end()) {
        it->value = std::move(value);
    } else {
        params.push_back({id, std::move(value)});
    }
}

// The window whose attributes window inherits next: its owner, unless that is none, gone or the
// desktop. Lock held.
const Window* inherits_from(const Window& window) {
    if (window.owner == NULLHANDLE || window.owner == HWND_DESKTOP) return nullptr;
    return find_window(window.owner);
}

// What one step of a query matches: an attribute id and whether its value, a colour index, is
// to be given back as RGB.
struct Wanted {
    ULONG id = 0;
    bool index_to_rgb = false;
};

// The value the query gives back for param: its bytes, or the RGB value of the colour index it
// holds. Empty when an index was to be converted but the value is not a known index.
std::span<const unsigned char> answer(const PresParam& param, bool index_to_rgb, ULONG& rgb) {
    if (!index_to_rgb) return param.value;
    if (param.value.size() != sizeof(LONG)) return {};
    LONG index;
    std::memcpy(&index, param.value.data(), sizeof index);
    const std::optional<ULONG> resolved = pm::gfx::color_index_to_rgb(index);
    if (!resolved) return {};
    rgb = *resolved;
    return {reinterpret_cast<const unsigned char*>(&rgb), sizeof rgb};
}

// Windows that get WM_PRESPARAMCHANGED when attribute id of window changes: the window first,
// then those that inherit the attribute from it, nearer ones first. Lock held.
std::vector<HWND> change_recipients(const Window& window, ULONG id) {
    std::vector<std::pair<std::size_t, HWND>> inheritors;  // (steps up the owner chain, window)
    window_table().for_each([&](std::uint32_t, const Window& other) {
        if (&other == &window || own_param(other, id) != nullptr) return;
        std::size_t steps = 1;
        for (const Window* up = inherits_from(other); up != nullptr && steps <= kMaxChain;
             up = inherits_from(*up), ++steps) {
            if (up == &window) {
                inheritors.emplace_back(steps, other.hwnd);
                return;
            }
            if (own_param(*up, id) != nullptr) return;  // a nearer window has its own
        }
    });
    std::ranges::stable_sort(inheritors, {}, &std::pair<std::size_t, HWND>::first);
    std::vector<HWND> recipients{window.hwnd};
    for (const auto& [steps, hwnd] : inheritors) recipients.push_back(hwnd);
    return recipients;
}

void notify_change(const std::vector<HWND>& recipients, ULONG id) {
    for (const HWND hwnd : recipients) WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPVOID);
}

}  // namespace

namespace pm::core {

std::vector<PresParam> read_pres_params(std::span<const unsigned char> block) {
    std::vector<PresParam> params;
    if (block.size() < kHeaderBytes) return params;
    // Entries lie in the count's bytes after it, and in block.
    const std::size_t end =
        kHeaderBytes + std::min<std::size_t>(read_ulong(block, 0), block.size() - kHeaderBytes);
    std::size_t at = kHeaderBytes;
    while (end - at >= kEntryHeaderBytes) {
        const ULONG id = read_ulong(block, at);
        const std::size_t cb = read_ulong(block, at + sizeof(ULONG));
        at += kEntryHeaderBytes;
        if (cb > end - at) break;
        if (id != 0 && cb != 0) store(params, id, {block.begin() + at, block.begin() + at + cb});
        at += cb;
    }
    return params;
}

std::vector<PresParam> read_pres_params(const void* block) {
    if (block == nullptr) return {};
    const auto* bytes = static_cast<const unsigned char*>(block);
    ULONG cb;
    std::memcpy(&cb, bytes, sizeof cb);
    return read_pres_params(std::span(bytes, kHeaderBytes + std::size_t{cb}));
}

std::string font_name_size(const Window& window) {
    const Window* w = &window;
    for (std::size_t steps = 0; w != nullptr && steps <= kMaxChain; w = inherits_from(*w), ++steps) {
        if (const PresParam* font = own_param(*w, PP_FONTNAMESIZE)) {
            const auto& value = font->value;
            return {value.begin(), std::ranges::find(value, '\0')};
        }
    }
    return {};
}

std::string font_name_size(HWND hwnd) {
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    return window != nullptr ? font_name_size(*window) : std::string{};
}

}  // namespace pm::core

extern "C" BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
    if (id == 0 || cbParam == 0 || pbParam == nullptr) return FALSE;
    const auto* bytes = static_cast<const unsigned char*>(pbParam);
    std::vector<unsigned char> value(bytes, bytes + cbParam);
    std::vector<HWND> recipients;
    {
        std::lock_guard guard(wm_lock());
        Window* window = find_window(hwnd);
        if (window == nullptr) return FALSE;
        store(window->pres_params, id, std::move(value));
        recipients = change_recipients(*window, id);
    }
    notify_change(recipients, id);
    return TRUE;
}

extern "C" BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
    std::vector<HWND> recipients;
    {
        std::lock_guard guard(wm_lock());
        Window* window = find_window(hwnd);
        if (window == nullptr) return FALSE;
        auto& params = window->pres_params;
        const auto it = std::ranges::find(params, id, &PresParam::id);
        if (it == params.end()) return FALSE;
        params.erase(it);
        recipients = change_recipients(*window, id);
    }
    notify_change(recipients, id);
    return TRUE;
}

// QPF_ID1COLORINDEX / QPF_ID2COLORINDEX say that id1 / id2 holds a colour index that the caller
// wants as RGB; only a value found under that id is converted. A caller that asks for an index
// attribute as id2 with QPF_ID1COLORINDEX (and id1 0) thus gets the index itself.
// A colour index that names no colour (or a value that is not 4 bytes) cannot be converted: the
// search goes on as if that attribute were not there. QPF_PURERGBCOLOR is accepted and changes
// nothing: every colour of the tables is a pure colour already.
extern "C" ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                                   ULONG fs) {
    if ((fs & ~QPF_VALIDFLAGS) != 0 || (id1 == 0 && id2 == 0) || (cbBuf != 0 && pbBuf == nullptr)) return 0;
    const std::array<Wanted, 2> wanted{
        {{id1, (fs & QPF_ID1COLORINDEX) != 0}, {id2, (fs & QPF_ID2COLORINDEX) != 0}}};

    std::lock_guard guard(wm_lock());
    const Window* w = find_window(hwnd);
    for (std::size_t steps = 0; w != nullptr && steps <= kMaxChain; ++steps) {
        for (const Wanted& want : wanted) {
            if (want.id == 0) continue;
            const PresParam* param = own_param(*w, want.id);
            if (param == nullptr) continue;
            ULONG rgb = 0;
            const std::span<const unsigned char> value = answer(*param, want.index_to_rgb, rgb);
            if (value.empty()) continue;
            const std::size_t copied = std::min<std::size_t>(cbBuf, value.size());
            if (copied != 0) std::memcpy(pbBuf, value.data(), copied);
            if (pulId != nullptr) *pulId = want.id;
            return static_cast<ULONG>(copied);
        }
        w = (fs & QPF_NOINHERIT) != 0 ? nullptr : inherits_from(*w);
    }
    return 0;
}
