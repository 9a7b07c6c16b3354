/*
 * Keeps one process-wide table that starts out filled with stubs, so an early caller needs no null
 * check; activation then answers FALSE.
 */
#include "core/input_services.h"

namespace pm::core {

namespace {

void ignore_window(HWND) {}
BOOL refuse_activation(HWND, HWND) { return FALSE; }

InputServices g_services{ignore_window, ignore_window, ignore_window, refuse_activation};

}  // namespace

void set_input_services(const InputServices& services) { g_services = services; }

const InputServices& input_services() { return g_services; }

}  // namespace pm::core
