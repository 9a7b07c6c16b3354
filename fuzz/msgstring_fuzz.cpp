// Fuzz target: string-table entries in the message-string format ("ALARM:STYLE TEXT"), split by
// the parser ZeqMessageBox uses.
//
// The input is an entry's bytes, cut to the 255 characters ZeqMessageBox's buffer holds and
// ended with a NUL as WinLoadString ends it, in a heap block of exactly that size so that
// AddressSanitizer sees any access past it. A refused entry must be left as it was; an accepted
// one must have had its first colon and the first blank after it turned into NULs, and its text
// must be the rest of the entry after that blank. A field of at most four digits (after blanks
// and a sign) must read as its value.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "window/zeq_msgstring.h"

namespace {

constexpr std::size_t kMaxEntry = 255;  // ZeqMessageBox's buffer less its NUL

// The value of a field that is short enough to read by hand: white space, a sign, one to four
// digits and nothing else; false for any other field.
bool small_number(const std::string& field, long& value) {
    std::size_t at = 0;
    while (at < field.size() && std::isspace(static_cast<unsigned char>(field[at]))) ++at;
    bool negative = false;
    if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
    const std::size_t digits = field.size() - at;
    if (digits == 0 || digits > 4) return false;
    long number = 0;
    for (; at < field.size(); ++at) {
        if (field[at] < '0' || field[at] > '9') return false;
        number = number * 10 + (field[at] - '0');
    }
    value = negative ? -number : number;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t length = size < kMaxEntry ? size : kMaxEntry;
    const auto entry = std::make_unique<char[]>(length + 1);
    std::memcpy(entry.get(), data, length);
    entry[length] = '\0';
    const std::string before(entry.get());  // up to the first NUL, as the parser sees it
    const auto original = std::make_unique<char[]>(length + 1);
    std::memcpy(original.get(), entry.get(), length + 1);

    ZEQMSGSTRING msgstr{};
    if (!ZeqParseMessageString(entry.get(), &msgstr)) {
        FUZZ_CHECK(std::memcmp(entry.get(), original.get(), length + 1) == 0);
        const std::size_t colon = before.find(':');
        FUZZ_CHECK(colon == std::string::npos || before.find(' ', colon + 1) == std::string::npos);
        return 0;
    }

    const std::size_t colon = before.find(':');
    FUZZ_CHECK(colon != std::string::npos);
    const std::size_t blank = before.find(' ', colon + 1);
    FUZZ_CHECK(blank != std::string::npos);
    FUZZ_CHECK(msgstr.pszText == entry.get() + blank + 1);
    FUZZ_CHECK(std::strcmp(msgstr.pszText, before.c_str() + blank + 1) == 0);
    for (std::size_t at = 0; at <= length; ++at) {
        const char expected = at == colon || at == blank ? '\0' : original[at];
        FUZZ_CHECK(entry[at] == expected);
    }

    long value = 0;
    if (small_number(before.substr(0, colon), value)) FUZZ_CHECK(msgstr.sAlarm == value);
    if (small_number(before.substr(colon + 1, blank - colon - 1), value)) FUZZ_CHECK(msgstr.sStyle == value);
    return 0;
}
