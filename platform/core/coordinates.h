// The range of window positions and sizes the platform keeps.
//
// A position lies within -kMaxCoordinate..kMaxCoordinate and a size within 0..kMaxCoordinate,
// so that a position plus a size, or one position less another, still fits a LONG. Sums over a
// chain of windows can go past that; they are worked out wide and brought back into range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "pm/types.h"

namespace pm::core {

constexpr LONG kMaxCoordinate = (LONG{1} << 30) - 1;

// A window that keeps a restore place (a frame) is at most this wide and high: its restore words
// and the sizes WM_SIZE carries hold 16 bits, signed. WinQuerySysValue gives it as
// SV_CXMAXTRACK and SV_CYMAXTRACK.
constexpr LONG kMaxTrackSize = std::numeric_limits<SHORT>::max();

constexpr LONG clamped_position(std::int64_t position) {
    return static_cast<LONG>(std::clamp<std::int64_t>(position, -kMaxCoordinate, kMaxCoordinate));
}

constexpr LONG clamped_size(std::int64_t size, LONG most = kMaxCoordinate) {
    return static_cast<LONG>(std::clamp<std::int64_t>(size, 0, most));
}

// A wide result as the nearest LONG.
constexpr LONG saturated(std::int64_t value) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace pm::core
