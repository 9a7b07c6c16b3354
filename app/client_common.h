/* What the application's two client windows do alike. */
#ifndef NELK_CLIENT_COMMON_H
#define NELK_CLIENT_COMMON_H

#include "window/zeq_instance.h"

/* A push button's command: its WM_COMMAND (0), or its BN_CLICKED or BN_DBLCLICKED. */
BOOL IsButtonPress(USHORT usNotify);

/* WM_PAINT: the background in the colour chosen at WM_INITDLG; the common procedure then
 * refreshes quick help. */
MRESULT PaintClientBackground(ZeqInstance* pInst);

#endif
