#include "controls/menu.h"
