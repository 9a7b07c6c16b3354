/* The controls demonstration: a main window whose client holds an owner-drawn list of columns
 * and a notebook of two pages (a slider and a value set; a container of records), each filled
 * through the run-time's routines. */
#ifndef CONTROLS_DEMO_H
#define CONTROLS_DEMO_H

#include "pm/pm.h"
#include "window/zeq_instance.h"

extern HAB habMain;           /* the user-interface thread's anchor block */
extern HMODULE hmodResources; /* the module of the resources: 0, the executable */
extern HWND hwndRecordsPage;  /* the client of the records page, once it is built */

/* The main window's client, class "DemoWindow". */
MRESULT fnwpDemoWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* A notebook page's client, class "DemoPage". */
MRESULT fnwpDemoPage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* WM_PAINT of both client classes: the background in the client's colour, then the common
 * client procedure. */
MRESULT PaintDemoBackground(ZeqInstance* pInst);

/* The records page: its container filled with a small tree of records. */
VOID FillRecords(HWND hwndPage);

#endif
