// Fuzz target: PM_SCRIPT files, run by the script driver against a small program on the headless
// display.
//
// The input is a script's bytes. The file reader the driver runs from agrees with the parser
// that reads the text whole: the same error, or the same steps. A good script of at most
// kMaxSteps steps and kMaxWaitMs of waits in all, whose shots and dumps are plain file names, is
// then run: a frame with a title bar, system menu, min/max buttons and sizing border, whose
// client holds an entry field and a push button and ticks a timer, all put back in place before
// each run, which writes its shots and dumps in a folder of its own (removed at the end). The driver runs an
// action a turn, and the program takes every message between turns, for at most kMaxTurns turns (a wait takes
// a turn for each tick it steps over). Afterwards the buttons and shift keys are let go and the capture
// ended, and the program's windows are all still there.
#include <pm/pm.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/script.h"
#include "automation/script_driver.h"
#include "fuzz_support.h"
#include "input/input.h"

namespace {

using pm::automation::Step;
using pm::automation::StepKind;

constexpr std::size_t kMaxSteps = 200;
constexpr std::uint64_t kMaxWaitMs = 60000;
constexpr int kMaxTurns = 5000;

HWND g_frame = NULLHANDLE;
HWND g_entry = NULLHANDLE;
HWND g_button = NULLHANDLE;
std::string g_folder;  // where the runs write their shots and dumps
std::string g_script;  // the file each input is written to

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL rect;
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rect);
        WinFillRect(hps, &rect, CLR_PALEGRAY);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Every message waiting; the WM_QUIT that closing the frame posts too.
void take_messages(HAB hab) {
    QMSG qmsg;
    while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        if (qmsg.msg != WM_QUIT) WinDispatchMsg(hab, &qmsg);
    }
}

// A shot or dump writes into the working directory, under a name of its own.
bool plain_name(const std::string& name) {
    return !name.empty() && name.size() <= 64 && name.find('/') == std::string::npos && name != "." &&
           name != "..";
}

bool runnable(const std::vector<Step>& steps) {
    if (steps.size() > kMaxSteps) return false;
    std::uint64_t waited = 0;
    for (const Step& step : steps) {
        if (step.kind == StepKind::wait) waited += step.ms;
        if ((step.kind == StepKind::shot || step.kind == StepKind::dump) && !plain_name(step.text))
            return false;
    }
    return waited <= kMaxWaitMs;
}

void put_back() {
    WinSetWindowPos(g_frame, HWND_TOP, 100, 100, 400, 250,
                    SWP_RESTORE | SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, g_entry);
}

void let_go() {
    for (int button = 1; button <= 3; ++button) pm::input::button_released(button);
    for (const pm::input::Key& key :
         {pm::automation::kShiftKey, pm::automation::kCtrlKey, pm::automation::kAltKey})
        pm::input::key_released(key.virtual_key, key.scan_code, key.character);
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzz_support::Platform& platform = fuzz_support::platform();
    char folder[] = "/tmp/script_run_fuzz.XXXXXX";
    FUZZ_CHECK(mkdtemp(folder) != nullptr);
    g_folder = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    g_script = g_folder + "/input.pm";
    FUZZ_CHECK(WinRegisterClass(platform.hab, "FuzzClient", client_proc, CS_SIZEREDRAW, 0));
    FRAMECDATA data{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 0, 0};
    g_frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Fuzz", WS_VISIBLE, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                              &data, nullptr);
    FUZZ_CHECK(g_frame != NULLHANDLE);
    const HWND client = WinCreateWindow(g_frame, "FuzzClient", "", WS_VISIBLE, 0, 0, 0, 0, g_frame,
                                        HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    g_entry = WinCreateWindow(client, WC_ENTRYFIELD, "some text", WS_VISIBLE | ES_AUTOSCROLL, 20, 120, 200,
                              24, client, HWND_TOP, 2, nullptr, nullptr);
    g_button = WinCreateWindow(client, WC_BUTTON, "~Push", WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 100, 30,
                               client, HWND_TOP, 3, nullptr, nullptr);
    FUZZ_CHECK(client != NULLHANDLE && g_entry != NULLHANDLE && g_button != NULLHANDLE);
    FUZZ_CHECK(WinStartTimer(platform.hab, client, 1, 300) != 0);
    put_back();
    take_messages(platform.hab);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pm::automation::ParseResult parsed = pm::automation::parse_script(text, g_script);
    std::ofstream(g_script, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));

    pm::automation::ScriptReader reader(g_script);
    std::vector<Step> read;
    for (Step step; reader.next(step);) read.push_back(step);
    FUZZ_CHECK(reader.error() == parsed.error);
    FUZZ_CHECK(pm::automation::check_script(g_script) == parsed.error);
    if (!parsed.ok()) return 0;
    FUZZ_CHECK(read == parsed.script.steps);
    if (!runnable(read)) return 0;

    const HAB hab = fuzz_support::platform().hab;
    put_back();
    take_messages(hab);
    // The run writes in a folder of its own; libFuzzer's paths stay relative to where it began.
    const std::string began = std::filesystem::current_path().string();
    FUZZ_CHECK(chdir(g_folder.c_str()) == 0);
    pm::automation::ScriptDriver driver(g_script);
    for (int turn = 0; turn < kMaxTurns && !driver.finished(); ++turn) {
        FUZZ_CHECK(driver.run_next());
        take_messages(hab);
    }
    FUZZ_CHECK(chdir(began.c_str()) == 0);
    let_go();
    take_messages(hab);
    FUZZ_CHECK(WinIsWindow(hab, g_frame) && WinIsWindow(hab, g_entry) && WinIsWindow(hab, g_button));
    return 0;
}
