// Whether a string is a plain unsigned decimal number.
#include "window/zeq_utils.h"

BOOL ZeqIsDigits(PSZ psz) {
    if (psz == NULL || *psz == '\0') return FALSE;
    for (; *psz != '\0'; ++psz) {
        if (*psz < '0' || *psz > '9') return FALSE;
    }
    return TRUE;
}
