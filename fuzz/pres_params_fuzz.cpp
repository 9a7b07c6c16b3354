// Fuzz target: presentation-parameter blocks (PRESPARAMS), as resources hold them and as
// WinCreateWindow takes them.
//
// The input is a block as read from a resource. read_pres_params must give back exactly the
// entries of an independent walk of the layout (a ULONG count, then ULONG id, ULONG cb and cb
// bytes per entry), each with a non-zero id and a non-empty value copied from inside the input.
// Then the input, its count cut down to what the input holds (a block in memory carries its
// extent in its count), is given to WinCreateWindow as pPresParams, in a heap buffer of exactly
// that size so that AddressSanitizer sees any read past it; the window must answer
// WinQueryPresParam with the same entries.
#include <pm/pm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/pres_params.h"
#include "fuzz_support.h"

namespace {

constexpr PCSZ kClass = "Fuzz.PresParams";
constexpr std::size_t kHeaderBytes = 4;       // the block's count
constexpr std::size_t kEntryHeaderBytes = 8;  // an entry's id and cb
constexpr std::size_t kMaxQueried = 8;        // entries queried back from the window per input

std::uint32_t load(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// An entry as the walk below finds it: its id and where its value lies in the input.
struct Found {
    ULONG id;
    std::size_t at;
    std::size_t cb;
};

// The entries of the block, in order of first appearance of their id, the last value of an id
// winning; entries with id 0 or cb 0 left out; the walk ends at the first entry whose header or
// value does not fit both in the count and in the input.
std::vector<Found> walk(const std::uint8_t* data, std::size_t size) {
    std::vector<Found> found;
    if (size < kHeaderBytes) return found;
    const std::uint64_t count = load(data);
    const std::uint64_t limit = kHeaderBytes + std::min<std::uint64_t>(count, size - kHeaderBytes);
    std::uint64_t at = kHeaderBytes;
    while (at + kEntryHeaderBytes <= limit) {
        const ULONG id = load(data + at);
        const std::uint64_t cb = load(data + at + 4);
        at += kEntryHeaderBytes;
        if (at + cb > limit) break;
        if (id != 0 && cb != 0) {
            const auto same = std::ranges::find(found, id, &Found::id);
            if (same != found.end()) {
                same->at = at;
                same->cb = cb;
            } else {
                found.push_back({id, at, cb});
            }
        }
        at += cb;
    }
    return found;
}

void check_read(const std::uint8_t* data, std::size_t size, const std::vector<pm::core::PresParam>& params,
                const std::vector<Found>& expected) {
    FUZZ_CHECK(params.size() == expected.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& param = params[i];
        FUZZ_CHECK(param.id != 0);
        FUZZ_CHECK(!param.value.empty());
        FUZZ_CHECK(param.value.size() <= size - kHeaderBytes - kEntryHeaderBytes);
        for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(params[j].id != param.id);
        FUZZ_CHECK(param.id == expected[i].id);
        FUZZ_CHECK(param.value.size() == expected[i].cb);
        FUZZ_CHECK(std::memcmp(param.value.data(), data + expected[i].at, expected[i].cb) == 0);
    }
}

// An id below 64 that the block does not set, or 0 when it sets them all.
ULONG unset_id(const std::vector<pm::core::PresParam>& params) {
    for (ULONG id = 1; id < 64; ++id) {
        if (std::ranges::find(params, id, &pm::core::PresParam::id) == params.end()) return id;
    }
    return 0;
}

void check_window(const std::uint8_t* data, std::size_t size,
                  const std::vector<pm::core::PresParam>& params) {
    // The block in memory: the input with its count no larger than the bytes after it.
    const std::size_t count =
        size < kHeaderBytes ? 0 : std::min<std::size_t>(load(data), size - kHeaderBytes);
    std::vector<std::uint8_t> block(kHeaderBytes + count);
    const auto count_bytes = static_cast<std::uint32_t>(count);
    std::memcpy(block.data(), &count_bytes, sizeof count_bytes);
    if (count != 0) std::memcpy(block.data() + kHeaderBytes, data + kHeaderBytes, count);

    const auto from_memory = pm::core::read_pres_params(block.data());
    FUZZ_CHECK(from_memory.size() == params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        FUZZ_CHECK(from_memory[i].id == params[i].id && from_memory[i].value == params[i].value);
    }

    const HWND hwnd = WinCreateWindow(HWND_OBJECT, kClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                      nullptr, block.data());
    FUZZ_CHECK(hwnd != NULLHANDLE);

    std::vector<std::uint8_t> buffer;
    for (std::size_t i = 0; i < std::min(params.size(), kMaxQueried); ++i) {
        const auto& param = params[i];
        buffer.assign(param.value.size() + 1, 0xA5);
        ULONG id = 0;
        const ULONG got = WinQueryPresParam(hwnd, param.id, 0, &id, static_cast<ULONG>(buffer.size()),
                                            buffer.data(), QPF_NOINHERIT);
        FUZZ_CHECK(got == param.value.size() && id == param.id);
        FUZZ_CHECK(std::memcmp(buffer.data(), param.value.data(), got) == 0 && buffer[got] == 0xA5);
        // Asked for as a colour index: the RGB value, or nothing when the value names no colour.
        ULONG rgb = 0;
        const ULONG as_rgb =
            WinQueryPresParam(hwnd, param.id, 0, nullptr, sizeof rgb, &rgb, QPF_ID1COLORINDEX);
        FUZZ_CHECK(as_rgb == 0 || (as_rgb == sizeof rgb && param.value.size() == sizeof(LONG)));
        // A buffer shorter than the value gets its first bytes.
        const ULONG half = static_cast<ULONG>(param.value.size() / 2);
        if (half != 0) {
            buffer.assign(param.value.size(), 0xA5);
            FUZZ_CHECK(WinQueryPresParam(hwnd, param.id, 0, nullptr, half, buffer.data(), QPF_NOINHERIT) ==
                       half);
            FUZZ_CHECK(std::memcmp(buffer.data(), param.value.data(), half) == 0 && buffer[half] == 0xA5);
        }
    }
    if (const ULONG missing = unset_id(params); missing != 0) {
        ULONG value = 0;
        FUZZ_CHECK(WinQueryPresParam(hwnd, missing, 0, nullptr, sizeof value, &value, 0) == 0);
    }

    const auto font = std::ranges::find(params, ULONG{PP_FONTNAMESIZE}, &pm::core::PresParam::id);
    const std::string expected_font =
        font == params.end() ? std::string{}
                             : std::string(font->value.begin(), std::ranges::find(font->value, '\0'));
    FUZZ_CHECK(pm::core::font_name_size(hwnd) == expected_font);

    FUZZ_CHECK(WinDestroyWindow(hwnd));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& platform = fuzz_support::platform();
    FUZZ_CHECK(WinRegisterClass(platform.hab, kClass, WinDefWindowProc, 0, 0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto params = pm::core::read_pres_params(std::span(data, size));
    check_read(data, size, params, walk(data, size));
    check_window(data, size, params);
    return 0;
}
