// An anchor block, a queue and one window on the calling thread, for as long as it lives. Free of
// GoogleTest, so that the benchmarks use it too.
#pragma once

#include <pm/pm.h>

namespace test_support {

// Registers window_class with proc and makes one object window of it.
class ThreadWindow {
  public:
    ThreadWindow(PCSZ window_class, PFNWP proc) {
        hab_ = WinInitialize(0);
        if (hab_ == NULLHANDLE) return;
        hmq_ = WinCreateMsgQueue(hab_, 0);
        if (hmq_ == NULLHANDLE || !WinRegisterClass(hab_, window_class, proc, 0, 0)) return;
        hwnd_ = WinCreateWindow(HWND_OBJECT, window_class, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                nullptr, nullptr);
    }
    ~ThreadWindow() {
        if (hwnd_ != NULLHANDLE) WinDestroyWindow(hwnd_);
        if (hmq_ != NULLHANDLE) WinDestroyMsgQueue(hmq_);
        if (hab_ != NULLHANDLE) WinTerminate(hab_);
    }
    ThreadWindow(const ThreadWindow&) = delete;
    ThreadWindow& operator=(const ThreadWindow&) = delete;

    bool ok() const { return hwnd_ != NULLHANDLE; }
    HAB hab() const { return hab_; }
    HMQ hmq() const { return hmq_; }
    HWND hwnd() const { return hwnd_; }

  private:
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND hwnd_ = NULLHANDLE;
};

}  // namespace test_support
