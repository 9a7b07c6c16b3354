// Reading bytes from outside (resources, the resource file, help libraries): little-endian
// numbers taken one after another from a span, every read checked against its end.
//
// A read past the end gives 0 and leaves the reader failed for good, so a parser reads a whole
// record and asks ok() once, instead of checking each field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace formats {

using Bytes = std::span<const unsigned char>;

// Whether [offset, offset + length) lies inside bytes, without overflowing.
inline bool inside(Bytes bytes, std::uint64_t offset, std::uint64_t length) {
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

class ByteReader {
  public:
    explicit ByteReader(Bytes bytes, std::size_t at = 0) : bytes_(bytes), at_(at), ok_(at <= bytes.size()) {}

    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::int16_t s16() { return static_cast<std::int16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }

    // The next count bytes; empty (and failed) when fewer are left.
    Bytes span(std::size_t count) {
        if (!ok_ || !inside(bytes_, at_, count)) {
            ok_ = false;
            return {};
        }
        const Bytes taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }

  private:
    std::uint32_t take(std::size_t count) {
        std::uint32_t value = 0;
        const Bytes taken = span(count);
        for (std::size_t i = taken.size(); i > 0; --i) value = (value << 8) | taken[i - 1];
        return value;
    }

    Bytes bytes_;
    std::size_t at_;
    bool ok_;
};

}  // namespace formats
