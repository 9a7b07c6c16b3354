// The resource table of module 0: reading the linked resource file, checking it against the
// rules of pm/resources.h, and the binary search by type and id.
#include "res/resource_table.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

// The build links these in (tools/rc writes them); a program without resources has neither.
extern "C" const unsigned char pm_module0_resources[] __attribute__((weak));
extern "C" const unsigned long pm_module0_resources_size __attribute__((weak));

namespace pm::res {

namespace {

constexpr unsigned char kMagic[4] = {'N', 'R', 'E', 'S'};
constexpr std::uint16_t kVersion = 1;

struct Entry {
    std::uint16_t type;
    std::uint16_t id;
    Bytes bytes;
};

bool before(const Entry& a, const Entry& b) { return a.type != b.type ? a.type < b.type : a.id < b.id; }

// The entries of a file that keeps every rule; none for one that breaks any.
std::vector<Entry> read_entries(Bytes file) {
    ByteReader header(file);
    const Bytes magic = header.span(sizeof kMagic);
    const std::uint16_t version = header.u16();
    const std::uint16_t count = header.u16();
    if (!header.ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0 || version != kVersion) return {};
    std::vector<Entry> entries;
    entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t type = header.u16();
        const std::uint16_t id = header.u16();
        const std::uint32_t offset = header.u32();
        const std::uint32_t size = header.u32();
        if (!header.ok() || !inside(file, offset, size)) return {};
        const Entry entry{type, id, file.subspan(offset, size)};
        if (!entries.empty() && !before(entries.back(), entry)) return {};  // unsorted or a duplicate
        entries.push_back(entry);
    }
    return entries;
}

Bytes linked_file() {
    if (&pm_module0_resources == nullptr || &pm_module0_resources_size == nullptr) return {};
    return Bytes(pm_module0_resources, pm_module0_resources_size);
}

struct Table {
    std::mutex lock;
    std::vector<Entry> entries = read_entries(linked_file());
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

APIRET find_resource(HMODULE hmod, ULONG type, ULONG id, Bytes* bytes) {
    if (hmod != NULLHANDLE) return ERROR_INVALID_MODULE;
    if (type > 0xFFFF || id > 0xFFFF) return ERROR_RESOURCE_NOT_FOUND;
    const Entry key{static_cast<std::uint16_t>(type), static_cast<std::uint16_t>(id), {}};
    std::lock_guard guard(table().lock);
    const std::vector<Entry>& entries = table().entries;
    const auto found = std::lower_bound(entries.begin(), entries.end(), key, before);
    if (found == entries.end() || before(key, *found)) return ERROR_RESOURCE_NOT_FOUND;
    *bytes = found->bytes;
    return NO_ERROR;
}

void use_module0_resources(Bytes file) {
    std::vector<Entry> entries = read_entries(file);
    std::lock_guard guard(table().lock);
    table().entries = std::move(entries);
}

}  // namespace pm::res
