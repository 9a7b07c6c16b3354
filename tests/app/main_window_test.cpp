// The main window requested from another thread: `MainWindowRequestShow` hands the work to the
// thread that owns `hmqMain`, which builds the window from template 10004 with the create
// parameters it was given, whole, and shows and activates it when its loop takes the call.
#include "main_window.h"

#include <gtest/gtest.h>
#include <pm/pm.h>

#include <cstdint>
#include <thread>

#include "modal/zeq_hooks.h"
#include "nelk.h"
#include "support/current_tid.h"
#include "support/screen_probe.h"
#include "window/zeq_instance.h"

namespace {

// The create parameters: a record of the test's own.
struct CreateRecord {
    char szText[8];
    ULONG ulValue;
};

TEST(MainWindowRequestShow, FromAnotherThreadTheWindowIsBuiltAndShownInTheQueuesThreadWithTheWholePointer) {
    habMain = WinInitialize(0);
    ASSERT_NE(habMain, NULLHANDLE);
    hmqMain = WinCreateMsgQueue(habMain, 0);
    ASSERT_NE(hmqMain, NULLHANDLE);
    ZeqInstallHooks(habMain, hmqMain);

    const CreateRecord record{"record", 0xC0FFEE};
    ASSERT_GT(reinterpret_cast<uintptr_t>(&record), uintptr_t{0xFFFFFFFF})
        << "the address has a high half to lose";
    ULONG ulResult = 99;
    std::thread([&] { ulResult = MainWindowRequestShow(const_cast<CreateRecord*>(&record)); }).join();
    EXPECT_EQ(ulResult, 0u);
    EXPECT_EQ(hwndMainFrame, NULLHANDLE) << "nothing is built before the queue's thread takes the call";

    ASSERT_TRUE(test_support::pump_all(habMain));
    ASSERT_NE(hwndMainFrame, NULLHANDLE);
    ASSERT_NE(hwndMainClient, NULLHANDLE);
    PID pid = 0;
    TID tid = 0;
    WinQueryWindowProcess(hwndMainFrame, &pid, &tid);
    EXPECT_EQ(tid, test_support::current_tid()) << "the window belongs to the queue's thread";
    EXPECT_TRUE(WinIsWindowVisible(hwndMainClient));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndMainFrame);

    // The client's WM_INITDLG got the record's address whole, and it reads as the record.
    const ZeqInstance* pInst = ZeqQueryInstance(hwndMainClient);
    ASSERT_NE(pInst, nullptr);
    EXPECT_EQ(pInst->pCreateParams, &record);
    const auto* pRecordSeen = static_cast<const CreateRecord*>(pInst->pCreateParams);
    EXPECT_STREQ(pRecordSeen->szText, "record");
    EXPECT_EQ(pRecordSeen->ulValue, 0xC0FFEEu);

    WinDestroyWindow(hwndMainFrame);
    EXPECT_EQ(hwndMainFrame, NULLHANDLE);
    WinDestroyMsgQueue(hmqMain);
    WinTerminate(habMain);
}

}  // namespace
