// Splitting string entries in the message-string format: which entries are accepted, the alarm,
// style and text each gives, and what the split leaves in the entry.
#include "window/zeq_msgstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct EntryCase {
    const char* pszEntry;
    bool fAccepted;
    SHORT sAlarm;
    SHORT sStyle;
    const char* pszText;
};

const EntryCase kCases[] = {
    {"-1:00000 open a dialog box", true, ZEQ_NO_ALARM, 0, "open a dialog box"},
    {"2:32 Disk full: free some space", true, 2, 32, "Disk full: free some space"},
    {" -1:+17 Signed", true, -1, 17, "Signed"},
    {"x:1 Letters", true, 0, 1, "Letters"},
    {":0 Nothing before", true, 0, 0, "Nothing before"},
    {"1:0 ", true, 1, 0, ""},
    {"1:2  two blanks", true, 1, 2, " two blanks"},
    {"1: 2 3 text", true, 1, 0, "2 3 text"},      // the first blank after the colon ends the style
    {"70000:65537 wide", true, 4464, 1, "wide"},  // the low 16 bits
    {"1:2:3 colons", true, 1, 2, "colons"},
    {"No colon here", false, 0, 0, nullptr},
    {"-1:00000", false, 0, 0, nullptr},
    {"-1:", false, 0, 0, nullptr},
    {"a b:1", false, 0, 0, nullptr},  // a blank before the colon does not count
    {"", false, 0, 0, nullptr},
};

TEST(ZeqParseMessageString, SplitsAlarmStyleAndTextOrRefusesLeavingTheEntry) {
    for (const EntryCase& c : kCases) {
        SCOPED_TRACE(c.pszEntry);
        CHAR szEntry[256];
        std::strcpy(szEntry, c.pszEntry);
        ZEQMSGSTRING msgstr{7, 7, nullptr};
        const BOOL fAccepted = ZeqParseMessageString(szEntry, &msgstr);
        ASSERT_EQ(fAccepted != FALSE, c.fAccepted);
        if (!c.fAccepted) {
            EXPECT_STREQ(szEntry, c.pszEntry);
            EXPECT_EQ(msgstr.sAlarm, 7);
            EXPECT_EQ(msgstr.pszText, nullptr);
            continue;
        }
        EXPECT_EQ(msgstr.sAlarm, c.sAlarm);
        EXPECT_EQ(msgstr.sStyle, c.sStyle);
        EXPECT_STREQ(msgstr.pszText, c.pszText);
        // The text lies in the entry, just past the blank that ended the style.
        const std::string strEntry(c.pszEntry);
        const std::size_t iBlank = strEntry.find(' ', strEntry.find(':') + 1);
        EXPECT_EQ(msgstr.pszText, szEntry + iBlank + 1);
        EXPECT_EQ(szEntry[iBlank], '\0');
        EXPECT_EQ(szEntry[strEntry.find(':')], '\0');
    }
}

}  // namespace
