// The run-time's heavier paths at scale, on the headless display, in microseconds per operation:
// templates made in memory and put in as module 0's resources, clients of a class whose
// procedure is the run-time's common client procedure.
//
//   build/bench/runtime_bench
//
// BM_LoadThousandControls: a frame, its client and 1,000 controls (statics and push buttons)
// built from one template, then destroyed; the pair is timed, since every load needs its destroy.
// BM_ScaleChildren/n: ZeqScaleChildren moving and sizing the n children (10 to 10,000) of a
// shown client, between two client sizes in turn, so that every call moves every child.
// BM_RedirectToModalFullRegistry: ZeqRedirectToModal for a control in a registered frame that is
// not the modal one, with the registry at its 2,048 frames and the frame in its last slot, so
// both registry look-ups (the control, then its frame) read every slot. It runs last: the
// registry never takes a frame again once its high-water mark is full.
// BM_RedirectToModalTwoFrames: the same with only the two frames registered, for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "modal/zeq_modal.h"
#include "pm/pm.h"
#include "quickhelp/zeq_quickhelp.h"
#include "support/child_count.h"
#include "support/resource_file.h"
#include "support/zeq_template_builder.h"
#include "window/zeq_client.h"
#include "window/zeq_instance.h"
#include "window/zeq_load.h"
#include "window/zeq_runtime.h"
#include "window/zeq_scale.h"

namespace {

using runtime_test::BuildTemplate;
using runtime_test::TemplateItem;

constexpr PCSZ kClientClass = "Bench.Client";
constexpr SHORT kTemplateId = 1;
constexpr USHORT kFrameId = 101;  // no menu, accelerators or icon of this id
constexpr int kControls = 1000;
constexpr int kColumns = 40;

MRESULT ClientMessage(ZeqInstance* pInst) {
    return ZeqDefClientProc(pInst->hwnd, pInst->msg, pInst->mp1, pInst->mp2);
}

MRESULT fnwpClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ZeqFrameMessage(hwnd, msg, mp1, mp2, ClientMessage);
}

// The calling thread's anchor block and queue, for the whole run: the benchmarks run on it.
class Session {
  public:
    Session() {
        setenv("PM_DISPLAY", "headless", 0);
        fAppQuickHelp = FALSE;  // the program's globals (nelk_app) have quick help on; not timed here
        hab_ = WinInitialize(0);
        if (hab_ != NULLHANDLE) hmq_ = WinCreateMsgQueue(hab_, 0);
        if (hmq_ == NULLHANDLE) return;
        ZeqInitRuntime();
        ok_ = WinRegisterClass(hab_, kClientClass, fnwpClient, 0, 8);
    }
    ~Session() {
        if (hmq_ != NULLHANDLE) WinDestroyMsgQueue(hmq_);
        if (hab_ != NULLHANDLE) WinTerminate(hab_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return ok_; }
    HAB hab() const { return hab_; }

  private:
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    bool ok_ = false;
};

std::optional<Session> g_session;

// A hidden titled frame, its client and cControls children in rows of kColumns, statics and
// push buttons in turn.
std::vector<TemplateItem> ControlsTemplate(int cControls) {
    std::vector<TemplateItem> aItems;
    aItems.push_back({1,
                      WC_FRAME,
                      "",
                      "Thousand",
                      WS_CLIPSIBLINGS,
                      10,
                      10,
                      kColumns * 10 + 8,
                      220,
                      kFrameId,
                      {},
                      runtime_test::LongValue(static_cast<LONG>(FCF_TITLEBAR))});
    aItems.push_back({static_cast<USHORT>(cControls),
                      nullptr,
                      kClientClass,
                      "",
                      WS_VISIBLE,
                      0,
                      0,
                      0,
                      0,
                      FID_CLIENT,
                      {},
                      {}});
    for (int i = 0; i < cControls; ++i) {
        const auto x = static_cast<SHORT>(4 + i % kColumns * 10);
        const auto y = static_cast<SHORT>(4 + i / kColumns * 8);
        const auto id = static_cast<USHORT>(1 + i);
        if (i % 2 == 0)
            aItems.push_back({0, WC_STATIC, "", "s", WS_VISIBLE | SS_TEXT, x, y, 9, 7, id, {}, {}});
        else
            aItems.push_back({0, WC_BUTTON, "", "b", WS_VISIBLE | BS_PUSHBUTTON, x, y, 9, 7, id, {}, {}});
    }
    return aItems;
}

// Module 0 holds the template of cControls children while this lives.
class ControlsResources {
  public:
    explicit ControlsResources(int cControls = kControls)
        : resources_(test_support::resource_file(
              {{RT_DIALOG, kTemplateId, BuildTemplate(ControlsTemplate(cControls))}})) {}
    static HWND load() { return ZeqLoadWindow(kTemplateId, NULLHANDLE, HWND_DESKTOP, NULLHANDLE, nullptr); }

  private:
    test_support::ModuleResources resources_;
};

void BM_LoadThousandControls(benchmark::State& state) {
    if (!g_session->ok()) return state.SkipWithError("could not set up the platform");
    const ControlsResources resources;
    const HWND hwndFirst = ControlsResources::load();
    if (hwndFirst == NULLHANDLE ||
        test_support::child_count(WinWindowFromID(hwndFirst, FID_CLIENT)) != kControls ||
        !ZeqIsAppFrame(hwndFirst)) {
        return state.SkipWithError("the template did not give a registered frame with 1,000 controls");
    }
    WinDestroyWindow(hwndFirst);
    if (WinIsWindow(g_session->hab(), hwndFirst) || ZeqIsAppFrame(hwndFirst)) {
        return state.SkipWithError("the frame was not destroyed and unregistered");
    }
    bool ok = true;
    for (auto _ : state) {
        const HWND hwndFrame = ControlsResources::load();
        ok = ok && hwndFrame != NULLHANDLE;
        WinDestroyWindow(hwndFrame);
    }
    if (!ok) state.SkipWithError("a load failed");
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_LoadThousandControls)->Unit(benchmark::kMicrosecond);

// Adds cControls statics and push buttons in turn to the client, in rows of kColumns, as the
// template places them: a template holds too few for the largest benchmark.
bool add_controls(HWND hwndClient, int cControls) {
    for (int i = 0; i < cControls; ++i) {
        const bool fStatic = i % 2 == 0;
        const HWND hwnd = WinCreateWindow(hwndClient, fStatic ? WC_STATIC : WC_BUTTON, fStatic ? "s" : "b",
                                          WS_VISIBLE | (fStatic ? SS_TEXT : BS_PUSHBUTTON),
                                          4 + i % kColumns * 10, 4 + i / kColumns * 8, 9, 7, hwndClient,
                                          HWND_BOTTOM, static_cast<ULONG>(1 + i), nullptr, nullptr);
        if (hwnd == NULLHANDLE) return false;
    }
    return true;
}

void BM_ScaleChildren(benchmark::State& state) {
    if (!g_session->ok()) return state.SkipWithError("could not set up the platform");
    const auto cChildren = static_cast<int>(state.range(0));
    const ControlsResources resources(0);
    const HWND hwndFrame = ControlsResources::load();
    const HWND hwndClient = WinWindowFromID(hwndFrame, FID_CLIENT);
    if (hwndClient == NULLHANDLE || !add_controls(hwndClient, cChildren) ||
        test_support::child_count(hwndClient) != cChildren) {
        WinDestroyWindow(hwndFrame);
        return state.SkipWithError("the client did not get the controls asked for");
    }
    WinShowWindow(hwndFrame, TRUE);
    const HWND hwndLast = WinWindowFromID(hwndClient, static_cast<USHORT>(cChildren));
    const MPARAM mpSizes[2] = {MPFROMLONG(MAKEULONG(400, 300)), MPFROMLONG(MAKEULONG(500, 380))};
    SWP swpBefore{}, swpAfter{};
    WinQueryWindowPos(hwndLast, &swpBefore);
    ZeqScaleChildren(hwndClient, mpSizes[0], mpSizes[1]);
    WinQueryWindowPos(hwndLast, &swpAfter);
    if (swpAfter.x <= swpBefore.x || swpAfter.cx <= swpBefore.cx) {
        WinDestroyWindow(hwndFrame);
        return state.SkipWithError("the children did not grow with the client");
    }
    int i = 1;  // the client is now of the second size
    for (auto _ : state) {
        ZeqScaleChildren(hwndClient, mpSizes[i], mpSizes[i ^ 1]);
        i ^= 1;
    }
    WinQueryWindowPos(hwndLast, &swpBefore);
    ZeqScaleChildren(hwndClient, mpSizes[i], mpSizes[i ^ 1]);
    WinQueryWindowPos(hwndLast, &swpAfter);
    WinDestroyWindow(hwndFrame);
    if (swpAfter.x == swpBefore.x && swpAfter.cx == swpBefore.cx)
        state.SkipWithError("the children stopped moving");
    state.SetItemsProcessed(state.iterations() * cChildren);
}
BENCHMARK(BM_ScaleChildren)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame made for the registry's benchmarks: invisible, without controls.
HWND bare_frame() {
    return WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 100, 80, NULLHANDLE, HWND_TOP, 1, nullptr,
                           nullptr);
}

// A push button in hwndFrame, the window whose input a redirect is asked about.
HWND button_in(HWND hwndFrame) {
    return WinCreateWindow(hwndFrame, WC_BUTTON, "b", WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 40, 20, hwndFrame,
                           HWND_TOP, 1, nullptr, nullptr);
}

// The same redirect with only the modal frame and the target's frame registered (the high-water
// mark as the earlier benchmarks left it, a few slots), for comparison with the full registry.
void BM_RedirectToModalTwoFrames(benchmark::State& state) {
    if (!g_session->ok()) return state.SkipWithError("could not set up the platform");
    const HWND hwndModal = bare_frame();
    const HWND hwndFrame = bare_frame();
    const HWND hwndTarget = button_in(hwndFrame);
    ZeqRegisterFrame(hwndFrame);
    ZeqPushModal(hwndModal);
    const HAB hab = g_session->hab();
    bool redirected = hwndTarget != NULLHANDLE && ZeqIsAppFrame(hwndFrame) && cAppFrames < 16 &&
                      ZeqRedirectToModal(hab, hwndTarget) && WinQueryActiveWindow(HWND_DESKTOP) == hwndModal;
    if (redirected) {
        for (auto _ : state) redirected = ZeqRedirectToModal(hab, hwndTarget) && redirected;
    }
    ZeqPopModal(hwndModal);
    for (const HWND hwnd : {hwndModal, hwndFrame}) {
        ZeqUnregisterFrame(hwnd);
        WinDestroyWindow(hwnd);
    }
    if (!redirected) state.SkipWithError("the redirect did not bring the modal frame forward");
}
BENCHMARK(BM_RedirectToModalTwoFrames);

// The registry filled with frames made for it, once for the process (the high-water mark never
// goes down); the modal frame is pushed, and the target is a control in the frame of the last
// slot. NULLHANDLE when the registry could not be filled.
struct FullRegistry {
    HWND hwndModal = NULLHANDLE;
    HWND hwndTarget = NULLHANDLE;
};

FullRegistry fill_registry() {
    FullRegistry full;
    for (;;) {
        const HWND hwndFrame = bare_frame();
        if (hwndFrame == NULLHANDLE) return full;
        ZeqRegisterFrame(hwndFrame);
        if (!ZeqIsAppFrame(hwndFrame)) {  // dropped: the registry is full
            WinDestroyWindow(hwndFrame);
            break;
        }
    }
    if (cAppFrames != ZEQ_MAX_APP_FRAMES) return full;
    for (const HWND hwnd : ahwndAppFrames) {
        if (!WinIsWindow(g_session->hab(), hwnd)) return full;
    }
    const HWND hwndLastFrame = ahwndAppFrames[ZEQ_MAX_APP_FRAMES - 1];
    const HWND hwndTarget = button_in(hwndLastFrame);
    if (hwndTarget == NULLHANDLE) return full;
    ZeqPushModal(ahwndAppFrames[0]);
    if (iModalTop < 1 || ahwndModal[iModalTop] != ahwndAppFrames[0]) return full;
    full.hwndModal = ahwndAppFrames[0];
    full.hwndTarget = hwndTarget;
    return full;
}

void BM_RedirectToModalFullRegistry(benchmark::State& state) {
    if (!g_session->ok()) return state.SkipWithError("could not set up the platform");
    static const FullRegistry full = fill_registry();
    if (full.hwndTarget == NULLHANDLE)
        return state.SkipWithError("could not fill the registry and push a frame");
    const HAB hab = g_session->hab();
    if (!ZeqRedirectToModal(hab, full.hwndTarget) || WinQueryActiveWindow(HWND_DESKTOP) != full.hwndModal) {
        return state.SkipWithError("the redirect did not bring the modal frame forward");
    }
    bool redirected = true;
    for (auto _ : state) redirected = ZeqRedirectToModal(hab, full.hwndTarget) && redirected;
    if (!redirected) state.SkipWithError("a redirect let the input through");
}
BENCHMARK(BM_RedirectToModalFullRegistry);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_session.emplace();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_session.reset();
    return 0;
}
