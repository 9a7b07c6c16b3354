// The table statements:
//   ACCELTABLE id [load options] BEGIN key, command [, option]... END
//     key: "c" (a character: AF_CHAR unless VIRTUALKEY or SCANCODE is given) or a number
//     (a VK_ name with VIRTUALKEY); options VIRTUALKEY, SHIFT, CONTROL, ALT, CHAR, SCANCODE,
//     LONEKEY, SYSCOMMAND, HELP
//   STRINGTABLE [load options] BEGIN id [,] "text" ... END
//   HELPTABLE id BEGIN HELPITEM window, subtable, extended-help panel ... END
//   HELPSUBTABLE id [SUBITEMSIZE n] BEGIN HELPSUBITEM id, panel [, word]... END
#include <pm/resources.h>

#include <algorithm>
#include <array>

#include "parser.h"
#include "table_formats.h"

namespace rc {
namespace {

// Ties an option word of ACCELTABLE to the flag bit it sets in an accelerator's fs.
struct AccelOption {
    std::string_view keyword;
    std::uint16_t flag;
};

const std::array<AccelOption, 9> kAccelOptions = {{
    {"CHAR", AF_CHAR},
    {"VIRTUALKEY", AF_VIRTUALKEY},
    {"SCANCODE", AF_SCANCODE},
    {"SHIFT", AF_SHIFT},
    {"CONTROL", AF_CONTROL},
    {"ALT", AF_ALT},
    {"LONEKEY", AF_LONEKEY},
    {"SYSCOMMAND", AF_SYSCOMMAND},
    {"HELP", AF_HELP},
}};

}  // namespace

// Reads key, command and options for each entry, collects them in script order and adds the table
// as one resource after END.
void Parser::accel_table() {
    const Location where = take().where;
    const std::uint16_t id = resource_id();
    skip_load_options();
    expect_begin();
    std::vector<Accelerator> accelerators;
    while (!accept_end()) {
        // Without this test a missing END would be reported as a missing key.
        if (peek().kind == TokenKind::End) fail("expected END");
        // Tested before the entry is read, so exactly 65535 entries are accepted and the next one
        // fails.
        if (accelerators.size() == 0xFFFF) fail("more than 65535 accelerators");
        Accelerator accel;
        const bool character = at_string();
        if (character) {
            // The place is noted before text() consumes the key, so that the error points at the
            // key and not at what follows it.
            const Location at = peek().where;
            const std::string key = text("a key");
            if (key.size() != 1) fail_at(at, "expected one character as the key");
            // Going through unsigned char keeps keys from 0x80 up positive: the byte 0x82 stays
            // 0x82 instead of widening to 0xFF82 where char is signed.
            accel.key = static_cast<unsigned char>(key[0]);
        } else {
            accel.key = word("a key (\"c\" or a VK_ name)");
        }
        expect_punct(',', "after the key");
        accel.cmd = word("a command id");
        while (accept_punct(',')) {
            const auto option = std::ranges::find_if(
                kAccelOptions, [&](const AccelOption& o) { return peek().is_name(o.keyword); });
            if (option == kAccelOptions.end()) {
                fail(
                    "expected an accelerator option: VIRTUALKEY, SHIFT, CONTROL, ALT, CHAR, SCANCODE, "
                    "LONEKEY, "
                    "SYSCOMMAND or HELP");
            }
            take();
            // Flags are combined with OR, so the order of options does not matter and repeating
            // one changes nothing.
            accel.fs = static_cast<std::uint16_t>(accel.fs | option->flag);
        }
        // This has to wait until the options are read, as one of them may say that the key is no
        // character. "a", 100, CONTROL ends with AF_CHAR and AF_CONTROL; a key written as a number
        // gets AF_CHAR only from the word CHAR.
        if (character && (accel.fs & (AF_VIRTUALKEY | AF_SCANCODE)) == 0)
            accel.fs = static_cast<std::uint16_t>(accel.fs | AF_CHAR);
        accelerators.push_back(accel);
    }
    add(RT_ACCELTABLE, id, where, write_accel_table(accelerators));
}

// Adds no resource itself: the strings gather in strings_, which outlives the statement, so ids
// must be unique across all STRINGTABLE blocks one parser reads.
void Parser::string_table() {
    take();
    skip_load_options();
    expect_begin();
    while (!accept_end()) {
        if (peek().kind == TokenKind::End) fail("expected END");
        const Location where = peek().where;
        const std::int64_t id = expression();
        if (id < 0 || id > 65535) fail_at(where, "expected a string id from 0 to 65535");
        // The result is ignored because the comma between id and text is optional.
        accept_punct(',');
        const Location text_at = peek().where;
        std::string value = text("the string");
        // The limit applies to the bytes of the converted string, as its length is stored in a
        // single byte.
        if (value.size() > kMaxStringBytes) {
            fail_at(text_at, "string of " + std::to_string(value.size()) + " bytes is too long: at most " +
                                 std::to_string(kMaxStringBytes) + " fit its length byte");
        }
        // The range test above makes this narrowing lossless; without it 65537 would pass as
        // string 1.
        const auto key = static_cast<std::uint16_t>(id);
        if (const auto first = string_places_.find(key); first != string_places_.end()) {
            fail_at(where, "duplicate string " + std::to_string(id) + "; the first is at " +
                               first->second.file + ":" + std::to_string(first->second.line) + ":" +
                               std::to_string(first->second.column));
        }
        // Both maps get the same key together: one holds the text, the other the place that a
        // later duplicate's error names.
        string_places_.emplace(key, where);
        strings_.emplace(key, std::move(value));
    }
}

void Parser::help_table() {
    const Location where = take().where;
    const std::uint16_t id = resource_id();
    skip_load_options();
    expect_begin();
    std::vector<HelpItem> items;
    while (!accept_end()) {
        // This also stops at the end of the input, so the loop needs no separate test for a
        // missing END.
        if (!accept_name("HELPITEM")) fail("expected HELPITEM or END");
        HelpItem item;
        const Location at = peek().where;
        item.window = word("a window id");
        // Refused here because a zero window id would cut the table short and hide the items after
        // it.
        if (item.window == 0) fail_at(at, "a help item's window id cannot be 0: 0 ends the table");
        expect_punct(',', "after the window id");
        item.subtable = word("a help subtable id");
        expect_punct(',', "after the subtable id");
        item.extended_panel = word("an extended-help panel id");
        items.push_back(item);
    }
    add(RT_HELPTABLE, id, where, write_help_table(items));
}

// Items are rows of equal length, so the word count is settled before the first one is read. Load
// options must come before SUBITEMSIZE.
void Parser::help_subtable() {
    const Location where = take().where;
    const std::uint16_t id = resource_id();
    skip_load_options();
    // An item has an id and a panel unless SUBITEMSIZE asks for more.
    std::uint16_t item_words = 2;
    if (accept_name("SUBITEMSIZE")) {
        const Location at = peek().where;
        item_words = word("the item size in words");
        if (item_words < 2) fail_at(at, "expected an item size of at least 2 words (id and panel)");
    }
    expect_begin();
    std::vector<std::vector<std::uint16_t>> items;
    while (!accept_end()) {
        if (!accept_name("HELPSUBITEM")) fail("expected HELPSUBITEM or END");
        const Location at = peek().where;
        std::vector<std::uint16_t> words{word("an item id")};
        if (words[0] == 0) fail_at(at, "a help subitem's id cannot be 0: 0 ends the table");
        while (accept_punct(',')) words.push_back(word("a panel id or word"));
        // The id counts as a word: with SUBITEMSIZE 3, HELPSUBITEM 10, 20, 30 fits and HELPSUBITEM
        // 10, 20 is refused. A row of another length would shift the ones after it.
        if (words.size() != item_words) {
            fail_at(at, "expected " + std::to_string(item_words) +
                            " words in this item (SUBITEMSIZE), found " + std::to_string(words.size()));
        }
        items.push_back(std::move(words));
    }
    add(RT_HELPSUBTABLE, id, where, write_help_subtable(item_words, items));
}

}  // namespace rc
