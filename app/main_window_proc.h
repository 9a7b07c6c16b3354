/* The main window's client, class "MainWindow": its window procedure, message handler and command
 * dispatcher, on the client's instance record (window/zeq_instance.h).
 *
 * The handler deals with creation, the dialog-style initialisation, destruction and painting
 * itself; commands, control notifications, scroll messages and WM_CLOSE go through the
 * run-time's message mapping to `MainWindowCommand`; everything else goes to `ZeqDefClientProc`.
 * All of it runs in the user-interface thread, which owns the main window. */
#ifndef MAIN_WINDOW_PROC_H
#define MAIN_WINDOW_PROC_H

#include "pm/pm.h"
#include "window/zeq_instance.h"

/* The window procedure of class "MainWindow": the run-time's frame procedure with
 * `MainWindowMessage` as the handler. */
MRESULT fnwpMainWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* The result of the message in the record's frame. WM_CREATE sets `hwndMainFrame` and
 * `hwndMainClient`, WM_DESTROY clears them. */
MRESULT MainWindowMessage(ZeqInstance* pInst);

/* Runs the routine of `usCmd` for `usNotify`; clears ZEQ_STATE_HANDLED for an id that has none
 * (the "~About" item, the entry field, 2 from WM_CLOSE). */
VOID MainWindowCommand(ZeqInstance* pInst);

#endif
