// DosGetResource, DosFreeResource and DosQueryResourceSize: a resource's bytes in place.
//
// A resource is handed out as a pointer into the resource file itself, which is read-only and
// never moves, so "freeing" it only ends the loan: each pointer given is counted, and
// DosFreeResource takes back one count of a pointer it gave and refuses any other.
#include <map>
#include <mutex>

#include "res/resource_table.h"

namespace {

struct Loans {
    std::mutex lock;
    std::map<const void*, unsigned long> counts;
};

Loans& loans() {
    static Loans instance;
    return instance;
}

}  // namespace

extern "C" APIRET DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PVOID* ppb) {
    if (ppb == nullptr) return ERROR_INVALID_PARAMETER;
    pm::res::Bytes bytes;
    if (const APIRET rc = pm::res::find_resource(hmod, idType, idName, &bytes); rc != NO_ERROR) return rc;
    // The caller only reads it: the type is the API's.
    void* pb = const_cast<unsigned char*>(bytes.data());
    std::lock_guard guard(loans().lock);
    ++loans().counts[pb];
    *ppb = pb;
    return NO_ERROR;
}

extern "C" APIRET DosFreeResource(PVOID pb) {
    std::lock_guard guard(loans().lock);
    const auto loan = loans().counts.find(pb);
    if (loan == loans().counts.end()) return ERROR_INVALID_PARAMETER;
    if (--loan->second == 0) loans().counts.erase(loan);
    return NO_ERROR;
}

extern "C" APIRET DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName, PULONG pulSize) {
    if (pulSize == nullptr) return ERROR_INVALID_PARAMETER;
    pm::res::Bytes bytes;
    if (const APIRET rc = pm::res::find_resource(hmod, idType, idName, &bytes); rc != NO_ERROR) return rc;
    *pulSize = static_cast<ULONG>(bytes.size());
    return NO_ERROR;
}
