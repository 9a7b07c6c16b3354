// The fixture of tests that need an anchor block and a queue on the test's thread.
#pragma once

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <vector>

namespace test_support {

// SetUp makes the anchor block and the queue; TearDown destroys the windows made through
// create_window or track that still exist, then the queue and the anchor block.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_NE(hab, NULLHANDLE);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, NULLHANDLE);
    }
    void TearDown() override {
        for (const HWND hwnd : made_) {
            if (WinIsWindow(hab, hwnd)) WinDestroyWindow(hwnd);
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // A 10 by 10 window at (0, 0), destroyed in TearDown.
    HWND create_window(HWND parent, PCSZ window_class, ULONG id = 0, HWND behind = HWND_TOP,
                       HWND owner = NULLHANDLE, PCSZ text = "") {
        return track(WinCreateWindow(parent, window_class, text, 0, 0, 0, 10, 10, owner, behind, id, nullptr,
                                     nullptr));
    }
    // Has TearDown destroy hwnd (unless it is NULLHANDLE) if it still exists then.
    HWND track(HWND hwnd) {
        if (hwnd != NULLHANDLE) made_.push_back(hwnd);
        return hwnd;
    }

    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;

  private:
    std::vector<HWND> made_;
};

}  // namespace test_support
