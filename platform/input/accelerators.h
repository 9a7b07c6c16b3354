// Accelerator tables and their translation in the message loop.
#pragma once

#include "pm/win.h"

namespace pm::input {

// The message loop's first key translator (core/key_translators.h), for each WM_CHAR the thread
// takes with PM_REMOVE, after the input hooks let it pass: when the accelerator table of the active frame (or
// else the queue's) has an entry for the key, or the key is one the system itself translates (F1 to WM_HELP;
// Alt with F4, F5, F7, F8, F9, F10 to SC_CLOSE, SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE; F10
// and Alt pressed alone to SC_APPMENU; Alt+Space and Shift+Esc to SC_SYSMENU), rewrites message into the
// WM_COMMAND / WM_SYSCOMMAND / WM_HELP for the frame, with CMDSRC_ACCELERATOR, and returns true.
bool translate_accelerator(HAB hab, QMSG& message);

}  // namespace pm::input
