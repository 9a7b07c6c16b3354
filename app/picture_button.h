/* The main window's three picture push buttons (BS_USERBUTTON): the application draws each one
 * when it sends BN_PAINT. */
#ifndef PICTURE_BUTTON_H
#define PICTURE_BUTTON_H

#include "pm/pm.h"
#include "window/zeq_instance.h"

/* For BN_PAINT (the record's `usNotify`), with the USERBUTTON at `mp2`: bitmap `idBitmap` of
 * `hmodResources` stretched over the whole button, halftoned when the button is disabled; a
 * black border when it is the default button; the button's text, if any, centred over the
 * picture. Any other notification does nothing. */
VOID PaintPictureButton(ZeqInstance* pInst, USHORT idBitmap);

#endif
