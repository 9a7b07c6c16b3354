// A second thread with its own anchor block, queue and one window, in a message loop until
// WM_QUIT. Free of GoogleTest, so that the benchmarks use it too.
#pragma once

#include <pm/pm.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "current_tid.h"

namespace test_support {

// The window is of window_class, which must be registered already, and a child of parent.
// before_loop runs on the thread after the window is made, just before the loop. The thread is
// started when the constructor returns and stopped by stop() or the destructor.
class UiThread {
  public:
    explicit UiThread(PCSZ window_class, HWND parent = HWND_DESKTOP, std::function<void()> before_loop = {},
                      LONG queue_size = 0) {
        std::promise<void> ready;
        std::future<void> started = ready.get_future();
        std::promise<ULONG> loop_ended;
        ended = loop_ended.get_future();
        thread_ = std::thread([this, window_class, parent, queue_size, before_loop = std::move(before_loop),
                               ready = std::move(ready), loop_ended = std::move(loop_ended)]() mutable {
            hab = WinInitialize(0);
            hmq = WinCreateMsgQueue(hab, queue_size);
            hwnd = WinCreateWindow(parent, window_class, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0,
                                   nullptr, nullptr);
            tid = current_tid();
            ready.set_value();
            if (before_loop) before_loop();
            QMSG qmsg{};
            while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
            loop_over_ = true;
            loop_ended.set_value(qmsg.msg);
            WinDestroyWindow(hwnd);
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
        started.wait();
    }
    ~UiThread() { stop(); }
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Posts WM_QUIT, waiting for room in a full queue, and joins the thread. A loop that has ended
    // already (its queue gone, so the post fails) is only joined.
    void stop() {
        if (!thread_.joinable()) return;
        while (!WinPostQueueMsg(hmq, WM_QUIT, MPVOID, MPVOID) && !loop_over_.load())
            std::this_thread::yield();
        thread_.join();
    }

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
    TID tid = 0;
    std::future<ULONG> ended;  // the message that ended the loop

  private:
    std::atomic<bool> loop_over_{false};
    std::thread thread_;
};

}  // namespace test_support
