// Reading the resources this test program carries as its module 0, compiled from the
// program's own script (resources/nelk.rc): a resource's bytes copied out through
// DosGetResource, and little-endian reads that report a read past the end instead of making it.
#pragma once

#include <pm/pm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/resource_file.h"

namespace app_test {

using Bytes = test_support::ByteVector;

// The bytes of resource (type, id) of module 0; empty when there is no such resource.
inline Bytes resource_bytes(ULONG type, ULONG id) {
    PVOID data = nullptr;
    ULONG size = 0;
    if (DosGetResource(NULLHANDLE, type, id, &data) != 0) return {};
    const auto* first = static_cast<const unsigned char*>(data);
    Bytes bytes;
    if (DosQueryResourceSize(NULLHANDLE, type, id, &size) == 0) bytes.assign(first, first + size);
    DosFreeResource(data);
    return bytes;
}

// Reads at offsets; a read that does not lie wholly inside the bytes gives 0 (or "") and leaves
// the reader bad for good.
class Reader {
  public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint32_t u8(std::size_t at) { return fits(at, 1) ? bytes_[at] : 0; }
    std::uint32_t u16(std::size_t at) { return fits(at, 2) ? bytes_[at] | bytes_[at + 1] << 8 : 0; }
    std::uint32_t u32(std::size_t at) { return fits(at, 4) ? u16(at) | u16(at + 2) << 16 : 0; }
    // The NUL-terminated string at at, without its NUL.
    std::string text(std::size_t at) {
        std::string out;
        for (std::size_t i = at; fits(i, 1); ++i) {
            if (bytes_[i] == 0) return out;
            out += static_cast<char>(bytes_[i]);
        }
        return {};
    }
    Bytes slice(std::size_t at, std::size_t size) {
        if (!fits(at, size)) return {};
        return Bytes(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    bool ok() const { return ok_; }

  private:
    bool fits(std::size_t at, std::size_t size) {
        if (at > bytes_.size() || size > bytes_.size() - at) ok_ = false;
        return ok_;
    }

    const Bytes& bytes_;
    bool ok_ = true;
};

}  // namespace app_test
