// The platform's id of the calling thread.
#pragma once

#include <pm/pm.h>

namespace test_support {

inline TID current_tid() {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ptib2->tib2_ultid;
}

}  // namespace test_support
