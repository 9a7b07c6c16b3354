// WinAlarm: a counted event that the display sounds.
#include <atomic>

#include "core/compositor.h"
#include "input/input.h"

namespace {

std::atomic<unsigned> g_alarms{0};

}  // namespace

namespace pm::input {

unsigned alarm_count() { return g_alarms.load(std::memory_order_relaxed); }

}  // namespace pm::input

extern "C" BOOL WinAlarm(HWND, ULONG rgfType) {
    if (rgfType > WA_ERROR) return FALSE;
    g_alarms.fetch_add(1, std::memory_order_relaxed);
    if (pm::core::Display* display = pm::core::Compositor::instance().display()) display->beep(rgfType);
    return TRUE;
}
