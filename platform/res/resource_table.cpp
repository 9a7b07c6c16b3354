// The resource table of module 0: the linked resource file read by the formats' reader, which
// checks it against the rules of pm/resources.h, and the binary search by type and id.
#include "res/resource_table.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "formats/resource_file.h"

// The build links these in (tools/rc writes them); a program without resources has neither.
extern "C" const unsigned char pm_module0_resources[] __attribute__((weak));
extern "C" const unsigned long pm_module0_resources_size __attribute__((weak));

namespace pm::res {

namespace {

using formats::ResourceEntry;
using formats::sorts_before;

// The entries of a file that keeps every rule; none for one that breaks any.
std::vector<ResourceEntry> read_entries(Bytes file) {
    return formats::read_resource_file(file, nullptr).value_or(std::vector<ResourceEntry>{});
}

Bytes linked_file() {
    if (&pm_module0_resources == nullptr || &pm_module0_resources_size == nullptr) return {};
    return Bytes(pm_module0_resources, pm_module0_resources_size);
}

struct Table {
    std::mutex lock;
    std::vector<ResourceEntry> entries = read_entries(linked_file());
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

APIRET find_resource(HMODULE hmod, ULONG type, ULONG id, Bytes* bytes) {
    if (hmod != NULLHANDLE) return ERROR_INVALID_MODULE;
    if (type > 0xFFFF || id > 0xFFFF) return ERROR_RESOURCE_NOT_FOUND;
    const ResourceEntry key{static_cast<std::uint16_t>(type), static_cast<std::uint16_t>(id), {}};
    std::lock_guard guard(table().lock);
    const std::vector<ResourceEntry>& entries = table().entries;
    const auto found = std::lower_bound(entries.begin(), entries.end(), key, sorts_before);
    if (found == entries.end() || sorts_before(key, *found)) return ERROR_RESOURCE_NOT_FOUND;
    *bytes = found->bytes;
    return NO_ERROR;
}

void use_module0_resources(Bytes file) {
    std::vector<ResourceEntry> entries = read_entries(file);
    std::lock_guard guard(table().lock);
    table().entries = std::move(entries);
}

}  // namespace pm::res
