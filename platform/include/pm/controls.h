/* The predefined controls: what every control shares (dialog codes), and each control's own
 * header. */
#ifndef PM_CONTROLS_H
#define PM_CONTROLS_H

#include "pm/types.h"

/* WM_QUERYDLGCODE answers. */
#define DLGC_ENTRYFIELD 0x0001u
#define DLGC_BUTTON 0x0002u
#define DLGC_RADIOBUTTON 0x0004u
#define DLGC_STATIC 0x0008u
#define DLGC_DEFAULT 0x0010u
#define DLGC_PUSHBUTTON 0x0020u
#define DLGC_CHECKBOX 0x0040u
#define DLGC_SCROLLBAR 0x0080u
#define DLGC_MENU 0x0100u
#define DLGC_TABONCLICK 0x0200u
#define DLGC_MLE 0x0400u

#include "pm/ctl_button.h"
#include "pm/ctl_container.h"
#include "pm/ctl_dialog.h"
#include "pm/ctl_entryfield.h"
#include "pm/ctl_frame.h"
#include "pm/ctl_listbox.h"
#include "pm/ctl_menu.h"
#include "pm/ctl_msgbox.h"
#include "pm/ctl_notebook.h"
#include "pm/ctl_scrollbar.h"
#include "pm/ctl_slider.h"
#include "pm/ctl_static.h"
#include "pm/ctl_valueset.h"

#endif
