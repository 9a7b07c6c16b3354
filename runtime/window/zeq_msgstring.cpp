// String-table entries in the message-string format, split into alarm, style and text.
#include "window/zeq_msgstring.h"

#include <cstdlib>
#include <cstring>

namespace {

// The narrowing wraps: "40960" comes back as -24576, the same 16 bits.
SHORT ZeqEntryNumber(PCSZ pszField) { return static_cast<SHORT>(std::strtol(pszField, NULL, 10)); }

}  // namespace

BOOL ZeqParseMessageString(PSZ pszEntry, PZEQMSGSTRING pmsgstr) {
    PCHAR pchColon = std::strchr(pszEntry, ':');
    if (pchColon == NULL) return FALSE;
    // Both separators are found before either is overwritten, so a failed parse leaves the entry
    // whole.
    PCHAR pchBlank = std::strchr(pchColon + 1, ' ');
    if (pchBlank == NULL) return FALSE;
    *pchColon = '\0';
    *pchBlank = '\0';
    pmsgstr->sAlarm = ZeqEntryNumber(pszEntry);
    pmsgstr->sStyle = ZeqEntryNumber(pchColon + 1);
    // Valid only while the caller's buffer lives; empty when the blank ends the entry.
    pmsgstr->pszText = pchBlank + 1;
    return TRUE;
}
