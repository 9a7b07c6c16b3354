// Code page 850 text in UTF-8, for the tools that print and draw window texts.
#include <gtest/gtest.h>

#include "formats/code_page_850.h"

namespace {

TEST(CodePage, TextInUtf8) {
    const struct {
        const char* cp850;
        const char* utf8;
    } cases[] = {
        {"Exit\tF3",
         "Exit\xE2\x97\x8B"
         "F3"},                                    // the tab is the code page's white circle
        {"caf\x82", "caf\xC3\xA9"},                // é: two bytes
        {"\xB0\x01", "\xE2\x96\x91\xE2\x98\xBA"},  // a shade and a face: three bytes each
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formats::cp850_to_utf8(c.cp850), c.utf8) << c.cp850;
}

}  // namespace
