/* The whole window-system API. */
#ifndef PM_PM_H
#define PM_PM_H

#include "pm/controls.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/help.h"
#include "pm/messages.h"
#include "pm/resources.h"
#include "pm/shl.h"
#include "pm/types.h"
#include "pm/win.h"

#endif
