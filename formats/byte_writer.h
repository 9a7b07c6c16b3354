// Little-endian bytes, appended one field at a time, as the resource formats and the help library
// lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace formats {

// Keeps one growing buffer, lower byte first whatever the host's own byte order. size() is
// therefore also the offset of the next field: a caller can write a zero where an offset belongs
// and patch it once that position is known.
class ByteWriter {
  public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void append(std::span<const std::uint8_t> more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    void append(std::string_view more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    // Text bytes and a NUL.
    void text(std::string_view text) {
        append(text);
        u8(0);
    }
    // Zero-fills up to size bytes in total, not by size more; a smaller size than the current one
    // cuts the buffer.
    void pad_to(std::size_t size) { bytes_.resize(size, 0); }
    // Overwrites bytes already written, so at + 1 must be below size().
    void patch_u16(std::size_t at, std::uint16_t value) {
        bytes_[at] = static_cast<std::uint8_t>(value);
        bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void patch_u32(std::size_t at, std::uint32_t value) {
        patch_u16(at, static_cast<std::uint16_t>(value));
        patch_u16(at + 2, static_cast<std::uint16_t>(value >> 16));
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Moves the buffer out without copying it and leaves the writer empty.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace formats
