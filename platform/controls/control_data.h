// Control data given to WinCreateWindow may lie anywhere in a template, unaligned: the controls
// read it by copying, never in place.
#pragma once

#include <cstring>

#include "pm/types.h"

namespace pm::controls {

// True, with record filled, when there is control data and its leading cb covers the record.
template <class Record>
bool read_control_data(const void* data, Record& record) {
    if (data == nullptr) return false;
    USHORT cb = 0;
    std::memcpy(&cb, data, sizeof cb);
    if (cb < sizeof(Record)) return false;
    std::memcpy(&record, data, sizeof record);
    return true;
}

}  // namespace pm::controls
