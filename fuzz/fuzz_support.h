// What the fuzz targets share: a check that stops the run when an invariant does not hold, and
// the headless window system on the fuzzing thread for targets that go through the public API.
#pragma once

#include <pm/pm.h>

#include <cstdio>
#include <cstdlib>

// Unlike assert, also checked in optimised builds; libFuzzer reports the abort as a crash and
// keeps the input.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz_support {

// The anchor block and queue of the fuzzing thread (libFuzzer calls LLVMFuzzerInitialize and
// every LLVMFuzzerTestOneInput on the same thread), on the headless display.
struct Platform {
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
};

// Brings the window system up once; call from LLVMFuzzerInitialize.
inline const Platform& platform() {
    static const Platform up = [] {
        setenv("PM_DISPLAY", "headless", 1);
        Platform p;
        p.hab = WinInitialize(0);
        FUZZ_CHECK(p.hab != NULLHANDLE);
        p.hmq = WinCreateMsgQueue(p.hab, 0);
        FUZZ_CHECK(p.hmq != NULLHANDLE);
        return p;
    }();
    return up;
}

}  // namespace fuzz_support
