/*
 * Turns the text of an automation script into steps, one line at a time. parse_line is the path
 * both entries share: it checks the line's bytes, splits it into tokens and has LineParser fill a
 * Step from them. parse_script runs it over a text already in memory, while ScriptReader feeds it
 * from a file through one fixed buffer, so a long script need not be held whole. Errors rise as
 * plain strings without a place, and parse_line puts the script's name and line number in front.
 * The first error ends the reading in both entries.
 */
#include "automation/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace pm::automation {

using input::Key;

namespace {

// A word or a quoted text of one line, escapes resolved.
struct Token {
    std::string text;
    // Kept because the text alone cannot tell "5" in quotes from a bare 5: steps that want numbers
    // or key names refuse the quoted form, and type insists on it.
    bool quoted = false;
    bool raw_non_ascii = false;  // quoted text with bytes >= 0x80 written as they are
};

// The line's bytes for an error message: quoted, at most 40 of them, unprintable ones as \xHH.
std::string shown(std::string_view bytes) {
    // Counts bytes of input, not of output: 40 bytes that all need an escape give 160 characters
    // between the quotes.
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // The quote and the backslash are escaped too, as \x22 and \x5C, so that a quote in the
        // message can only be one of the delimiters.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    if (bytes.size() > kShown) out += "...";
    return out + "\"";
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Reads a quoted text starting at line[i] == '"'; leaves i after the closing quote.
bool read_quoted(std::string_view line, std::size_t& i, Token& token, std::string& error) {
    token.quoted = true;
    // The first ++i steps over the opening quote. Running off the end of the line leaves the loop
    // for the missing-quote error below it.
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            ++i;
            // After the closing quote the line may end, go on with a blank or start a comment;
            // "a"b is refused here rather than read as two tokens.
            if (i < line.size() && !is_blank(line[i]) && line[i] != '#') {
                error = "text right after the closing quote: " + shown(line.substr(i));
                return false;
            }
            return true;
        }
        if (c == '\t') {
            error = "a tab in quoted text (write \\t)";
            return false;
        }
        if (c != '\\') {
            // Set by bytes as they stand in the script, not by \xHH escapes, so parse_type can
            // refuse the one and take the other.
            if (static_cast<unsigned char>(c) >= 0x80) token.raw_non_ascii = true;
            token.text += c;
            continue;
        }
        // A backslash as the line's last byte has nothing to escape; the break leaves the loop and
        // the line is reported as lacking its closing quote.
        if (++i == line.size()) break;
        switch (line[i]) {
            case '"': token.text += '"'; break;
            case '\\': token.text += '\\'; break;
            case 'n': token.text += '\n'; break;
            case 't': token.text += '\t'; break;
            case 'x': {
                // i stands on the x. Each digit's position is tested against the line's length
                // before it is read, and a closing quote in either place counts as a missing
                // digit.
                const auto high = i + 1 < line.size() ? hex_digit(line[i + 1]) : std::nullopt;
                const auto low = i + 2 < line.size() ? hex_digit(line[i + 2]) : std::nullopt;
                if (!high || !low) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                // For \x41 the digits are 4 and 1, so 4 * 16 + 1 = 65, the letter A. Adding 2 to i
                // leaves it on the last digit, and the loop's own ++i moves past it.
                const int byte = *high * 16 + *low;
                if (byte == 0) {
                    error = "\\x00 is not a character";
                    return false;
                }
                token.text += static_cast<char>(byte);
                i += 2;
                break;
            }
            default:
                // Starts one byte back so that the message has the backslash as well; shown writes
                // \q as "\x5Cq".
                error = "unknown escape " + shown(line.substr(i - 1, 2)) +
                        " (the escapes are \\\" \\\\ \\n \\t \\xHH)";
                return false;
        }
    }
    error = "missing closing quote";
    return false;
}

// Splits a line into tokens up to its comment. The line has no NUL or control bytes but tabs.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && is_blank(line[i])) ++i;
        // Reached between tokens, so a # inside quoted text does not start a comment. A line of
        // blanks or a comment alone succeeds with no tokens.
        if (i == line.size() || line[i] == '#') return true;
        Token token;
        if (line[i] == '"') {
            if (!read_quoted(line, i, token, error)) return false;
        } else {
            const std::size_t start = i;
            // A # ends a word even without a blank before it: wait 5#x gives the words wait and 5.
            // A file name with a blank or a # in it therefore has to be quoted.
            while (i < line.size() && !is_blank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote inside a word: " + shown(line.substr(start));
                    return false;
                }
                ++i;
            }
            token.text = std::string(line.substr(start, i - start));
        }
        tokens.push_back(std::move(token));
    }
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds the letters A to Z alone, so the result does not depend on the locale and bytes
        // from 0x80 up must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    // Strictly longer, so a bare suffix does not count: a.png passes for .png, but .png by itself
    // does not.
    return text.size() > suffix.size() &&
           equal_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

// A key's values stand in the order virtual key, scan code, character; a character of 0 marks a
// key that types none.
struct NamedKey {
    std::string_view name;
    Key key;
};

// Scan codes are those of the PC keyboard (set 1) the platform reports; the grey cursor
// keys have the platform's own codes 0x60 to 0x69.
constexpr std::array kNamedKeys = {
    NamedKey{"Tab", {VK_TAB, 0x0F, 0x09}},
    NamedKey{"Esc", {VK_ESC, 0x01, 0x1B}},
    NamedKey{"Enter", {VK_NEWLINE, 0x1C, 0x0D}},
    NamedKey{"Backspace", {VK_BACKSPACE, 0x0E, 0x08}},
    NamedKey{"Space", {VK_SPACE, 0x39, 0x20}},
    NamedKey{"Home", {VK_HOME, 0x60, 0}},
    NamedKey{"Up", {VK_UP, 0x61, 0}},
    NamedKey{"PageUp", {VK_PAGEUP, 0x62, 0}},
    NamedKey{"Left", {VK_LEFT, 0x63, 0}},
    NamedKey{"Right", {VK_RIGHT, 0x64, 0}},
    NamedKey{"End", {VK_END, 0x65, 0}},
    NamedKey{"Down", {VK_DOWN, 0x66, 0}},
    NamedKey{"PageDown", {VK_PAGEDOWN, 0x67, 0}},
    NamedKey{"Insert", {VK_INSERT, 0x68, 0}},
    NamedKey{"Delete", {VK_DELETE, 0x69, 0}},
    NamedKey{"F1", {VK_F1, 0x3B, 0}},
    NamedKey{"F2", {VK_F2, 0x3C, 0}},
    NamedKey{"F3", {VK_F3, 0x3D, 0}},
    NamedKey{"F4", {VK_F4, 0x3E, 0}},
    NamedKey{"F5", {VK_F5, 0x3F, 0}},
    NamedKey{"F6", {VK_F6, 0x40, 0}},
    NamedKey{"F7", {VK_F7, 0x41, 0}},
    NamedKey{"F8", {VK_F8, 0x42, 0}},
    NamedKey{"F9", {VK_F9, 0x43, 0}},
    NamedKey{"F10", {VK_F10, 0x44, 0}},
    NamedKey{"F11", {VK_F11, 0x57, 0}},
    NamedKey{"F12", {VK_F12, 0x58, 0}},
    NamedKey{"Shift", kShiftKey},
    NamedKey{"Ctrl", kCtrlKey},
    NamedKey{"Alt", kAltKey},
};

// The scan code of the key that types each printable ASCII character on a US keyboard.
constexpr std::array<UCHAR, 128> make_ascii_scan_codes() {
    // Works out each code as the row's first code plus the column: e is third in its row, so 0x10
    // + 2 = 0x12, and E shares it. The string pairs must stay equal in length and order, since one
    // index serves both. The backquote ends the third row because its code, 0x1E + 11 = 0x29,
    // follows on there, and the backslash opens the fourth. Characters not listed keep 0.
    std::array<UCHAR, 128> codes{};
    constexpr std::string_view kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    constexpr std::string_view kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    constexpr UCHAR kFirst[] = {0x02, 0x10, 0x1E, 0x2B};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t i = 0; i < kRows[row].size(); ++i) {
            const auto code = static_cast<UCHAR>(kFirst[row] + i);
            codes[static_cast<unsigned char>(kRows[row][i])] = code;
            codes[static_cast<unsigned char>(kShifted[row][i])] = code;
        }
    }
    codes[' '] = 0x39;
    return codes;
}
constexpr std::array<UCHAR, 128> kAsciiScanCodes = make_ascii_scan_codes();

// Leaves key untouched when the name is none of the three, so that other named keys, such as Tab,
// cannot stand before a '+'.
bool modifier_of_name(std::string_view name, Key& key) {
    for (const auto& [modifier_name, modifier] :
         {NamedKey{"Shift", kShiftKey}, NamedKey{"Ctrl", kCtrlKey}, NamedKey{"Alt", kAltKey}}) {
        if (equal_ignoring_case(name, modifier_name)) {
            key = modifier;
            return true;
        }
    }
    return false;
}

// A whole number in [low, high] written as digits with an optional minus sign.
bool read_number(std::string_view word, std::int64_t low, std::int64_t high, std::int64_t& value,
                 std::string& error) {
    // A lone minus sign leaves no digits after it and is refused, as are an empty word and a
    // leading plus sign.
    const std::size_t digits_from = !word.empty() && word[0] == '-' ? 1 : 0;
    bool digits = word.size() > digits_from;
    for (std::size_t i = digits_from; i < word.size(); ++i)
        digits = digits && word[i] >= '0' && word[i] <= '9';
    if (!digits) {
        error = shown(word) + " is not a whole number";
        return false;
    }
    // The word is known to be digits by now, so a failure here means a number too large for 64
    // bits, which is reported as out of range. value may have been written even when the range
    // check fails; callers use it only after true.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high) {
        error =
            shown(word) + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
        return false;
    }
    return true;
}

// Borrows the tokens and the step, which must outlive it. There must be at least one token,
// because parse reads the first unasked; parse_line returns early for a line without any. A failed
// parse may leave the step partly filled.
class LineParser {
  public:
    LineParser(const std::vector<Token>& tokens, Step& step) : tokens_(tokens), step_(step) {}

    // Fills the step from the tokens after the step's name; false with error set when they are wrong.
    bool parse(std::string& error) {
        const std::string_view name = tokens_[0].text;
        if (tokens_[0].quoted) {
            error = "a step starts with its name, not with quoted text";
            return false;
        }
        // Step names are compared exactly, unlike the names of keys: Move is an unknown step,
        // while key TAB works.
        if (name == "move") return parse_move(error);
        if (name == "down") return parse_button(StepKind::down, error);
        if (name == "up") return parse_button(StepKind::up, error);
        if (name == "click") return parse_button(StepKind::click, error);
        if (name == "dblclick") return parse_button(StepKind::dblclick, error);
        if (name == "key") return parse_key(error);
        if (name == "type") return parse_type(error);
        if (name == "wait") return parse_wait(error);
        if (name == "shot") return parse_file(StepKind::shot, ".png", error);
        if (name == "dump") return parse_file(StepKind::dump, ".json", error);
        if (name == "help_error") return parse_help_error(error);
        error = "unknown step " + shown(name) +
                " (the steps are move, down, up, click, dblclick, key, type, wait, shot, dump, help_error)";
        return false;
    }

  private:
    // The step takes `count` words; error names its usage otherwise.
    bool words(std::size_t count, std::string_view usage, std::string& error) const {
        // The step's own name is the extra token in count + 1. A quoted argument fails as well, so
        // wait "5" gets the usage message.
        bool good = tokens_.size() == count + 1;
        for (std::size_t i = 1; good && i < tokens_.size(); ++i) good = !tokens_[i].quoted;
        if (!good) error = tokens_[0].text + " takes " + std::string(usage);
        return good;
    }
    std::string prefix() const { return tokens_[0].text + ": "; }

    bool parse_move(std::string& error) {
        if (!words(2, "two whole numbers: move X Y", error)) return false;
        std::int64_t x = 0, y = 0;
        // Stops at the first bad number, so that error tells of X when both are wrong. The step is
        // written only once both have passed.
        if (!read_number(tokens_[1].text, kMinCoordinate, kMaxCoordinate, x, error) ||
            !read_number(tokens_[2].text, kMinCoordinate, kMaxCoordinate, y, error)) {
            error = prefix() + error;
            return false;
        }
        step_.kind = StepKind::move;
        step_.x = static_cast<LONG>(x);
        step_.y = static_cast<LONG>(y);
        return true;
    }

    bool parse_button(StepKind kind, std::string& error) {
        if (!words(1, "a button number, 1 to 3: " + tokens_[0].text + " N", error)) return false;
        std::int64_t button = 0;
        if (!read_number(tokens_[1].text, 1, 3, button, error)) {
            // Wraps read_number's message: click 4 gives click: button "4" is out of range (1 to
            // 3).
            error = prefix() + "button " + error;
            return false;
        }
        step_.kind = kind;
        step_.button = static_cast<int>(button);
        return true;
    }

    bool parse_key(std::string& error) {
        if (!words(1, "one key, with any modifiers joined by '+': key NAME, key Shift+F10", error))
            return false;
        const std::string_view combination = tokens_[1].text;
        const std::string empty_part = prefix() + shown(combination) + " has an empty part";
        // The key is after the last '+', unless the key is '+' itself ("+", "Ctrl++").
        std::string_view key_name = combination;
        std::string_view modifiers;
        // A final "++" means a separator followed by the plus key. Ctrl++ gives the key + and the
        // modifiers Ctrl; "++" alone has nothing before the separator and is refused.
        if (combination.size() >= 2 && combination.ends_with("++")) {
            key_name = combination.substr(combination.size() - 1);
            modifiers = combination.substr(0, combination.size() - 2);
            if (modifiers.empty()) {
                error = empty_part;
                return false;
            }
        } else if (const auto plus = combination.rfind('+');
                   plus != std::string_view::npos && combination != "+") {
            // Splits at the last '+': Shift+Ctrl+F10 gives the key F10 and the modifiers
            // Shift+Ctrl. Ctrl+ and +F10 each leave one side empty.
            key_name = combination.substr(plus + 1);
            modifiers = combination.substr(0, plus);
            if (modifiers.empty() || key_name.empty()) {
                error = empty_part;
                return false;
            }
        }
        step_.kind = StepKind::key;
        // Takes one name off the front in each round; more says whether a '+' followed it. Without
        // one, find gives npos and substr takes all that is left.
        for (bool more = !modifiers.empty(); more;) {
            const auto plus = modifiers.find('+');
            const std::string_view name = modifiers.substr(0, plus);
            more = plus != std::string_view::npos;
            if (more) modifiers.remove_prefix(plus + 1);
            // A '+' with nothing after it is an empty part too: in Shift++F10 the modifiers are
            // "Shift+", and the first round finds the rest empty.
            if (name.empty() || (more && modifiers.empty())) {
                error = empty_part;
                return false;
            }
            Key modifier;
            if (!modifier_of_name(name, modifier)) {
                error = prefix() + shown(name) + " is not a modifier (Shift, Ctrl, Alt)";
                return false;
            }
            // Compares keys rather than spellings, so Shift+SHIFT+F1 is caught as well.
            for (const Key& held : step_.modifiers) {
                if (held == modifier) {
                    error = prefix() + shown(name) + " is named twice";
                    return false;
                }
            }
            step_.modifiers.push_back(modifier);
        }
        if (!key_of_name(key_name, step_.key)) {
            error = prefix() + "unknown key " + shown(key_name) +
                    " (a name such as Tab, Esc, Enter, F1 to F12, Left, or one printable character)";
            return false;
        }
        // Goes through all the modifiers, so Ctrl+Shift+Tab becomes the back-tab key too. A
        // modifier may itself be the key, as in Ctrl+Shift, but not one that is already held, as
        // in Shift+Shift.
        for (const Key& held : step_.modifiers) {
            if (held == step_.key) {
                error = prefix() + shown(key_name) + " is named twice";
                return false;
            }
            // The keyboard reports Shift+Tab as the back-tab key, without a character.
            if (held.virtual_key == VK_SHIFT && step_.key.virtual_key == VK_TAB) {
                step_.key = Key{VK_BACKTAB, step_.key.scan_code, 0};
            }
        }
        return true;
    }

    bool parse_type(std::string& error) {
        // Does not use words(), which refuses quoted tokens. An empty quoted text is accepted and
        // gives a step with no characters.
        if (tokens_.size() != 2 || !tokens_[1].quoted) {
            error = "type takes one quoted text: type \"text\"";
            return false;
        }
        const Token& text = tokens_[1];
        // A script saved as UTF-8 holds such a character as two or more bytes, and each would be
        // taken for a character of its own.
        if (text.raw_non_ascii) {
            error = "type: a byte above 0x7F in the text (write code page 850 characters as \\xHH)";
            return false;
        }
        step_.kind = StepKind::type;
        step_.text = text.text;
        return true;
    }

    bool parse_wait(std::string& error) {
        if (!words(1, "a time in milliseconds: wait MS", error)) return false;
        std::int64_t ms = 0;
        if (!read_number(tokens_[1].text, 0, kMaxWaitMs, ms, error)) {
            error = prefix() + error;
            return false;
        }
        step_.kind = StepKind::wait;
        step_.ms = static_cast<std::uint32_t>(ms);
        return true;
    }

    bool parse_help_error(std::string& error) {
        if (!words(1, "an error code as a whole number: help_error CODE", error)) return false;
        std::int64_t code = 0;
        // Read as 64 bits, so the whole unsigned 32-bit range fits: 4294967295 passes, and
        // 4294967296 is refused before the conversion.
        if (!read_number(tokens_[1].text, 0, 0xFFFFFFFF, code, error)) {
            error = prefix() + error;
            return false;
        }
        step_.kind = StepKind::help_error;
        step_.code = static_cast<ULONG>(code);
        return true;
    }

    bool parse_file(StepKind kind, std::string_view extension, std::string& error) {
        const std::string usage = "one file name ending in " + std::string(extension) + ": " +
                                  tokens_[0].text + " FILE" + std::string(extension);
        // The name may be a bare word or quoted, so the tokens are counted here instead of through
        // words().
        if (tokens_.size() != 2) {
            error = tokens_[0].text + " takes " + usage;
            return false;
        }
        const std::string& file = tokens_[1].text;
        for (const char c : file) {
            // Control bytes written directly were refused before this; the ones met here come from
            // escapes in a quoted name, such as \n or \x01.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                error = prefix() + "a control character in the file name";
                return false;
            }
        }
        if (!ends_with_ignoring_case(file, extension)) {
            error = prefix() + shown(file) + " does not end in " + std::string(extension);
            return false;
        }
        step_.kind = kind;
        step_.text = file;
        return true;
    }

    const std::vector<Token>& tokens_;
    Step& step_;
};

// Checks a line's bytes; tabs are blanks, any other control byte is refused.
bool check_bytes(std::string_view line, std::string& error) {
    // Tested before the bytes, so an overlong line is reported as that whatever it contains.
    if (line.size() > kMaxLineBytes) {
        error = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
        return false;
    }
    for (const char c : line) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // for a control byte below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            error = "a NUL byte in the line";
            return false;
        }
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            error = "a control byte " + shown(std::string_view(&c, 1)) + " in the line";
            return false;
        }
    }
    return true;
}

std::string located(std::string_view name, std::size_t line, const std::string& what) {
    return "PM_SCRIPT " + std::string(name) + ":" + std::to_string(line) + ": " + what;
}

}  // namespace

bool key_of_name(std::string_view name, Key& key) {
    if (name.size() == 1) {
        // A single character keeps its case, so a and A give different characters, whereas longer
        // names ignore it. The space is not accepted as a character here; its name is Space.
        const auto c = static_cast<unsigned char>(name[0]);
        if (c <= 0x20 || c >= 0x7F) return false;
        key = key_of_character(c);
        return true;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (equal_ignoring_case(name, named.name)) {
            key = named.key;
            return true;
        }
    }
    return false;
}

Key key_of_character(unsigned char character) {
    switch (character) {
        case '\n':
        case '\r': return Key{VK_NEWLINE, 0x1C, 0x0D};
        case '\t': return Key{VK_TAB, 0x0F, 0x09};
        case '\b': return Key{VK_BACKSPACE, 0x0E, 0x08};
        case 0x1B: return Key{VK_ESC, 0x01, 0x1B};
        case ' ': return Key{VK_SPACE, 0x39, 0x20};
        default: break;
    }
    // The table covers 128 codes, so bytes from 0x80 up get scan code 0. For 'a' the result is
    // virtual key 0, scan code 0x1E and the character itself; 'A' has the same scan code, and
    // nothing here says that Shift is held.
    const UCHAR scan_code = character < kAsciiScanCodes.size() ? kAsciiScanCodes[character] : 0;
    return Key{0, scan_code, character};
}

namespace {

// One line of a script (its line break gone): false with the error located; true with has_step
// set when the line says something.
bool parse_line(std::string_view line, std::size_t number, std::string_view name, Step& step, bool& has_step,
                std::string& error) {
    has_step = false;
    // Lines may end in CR LF. The carriage return has to go before check_bytes, which would refuse
    // it as a control byte; just one is removed.
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<Token> tokens;
    std::string what;
    if (!check_bytes(line, what) || !tokenize(line, tokens, what)) {
        error = located(name, number, what);
        return false;
    }
    if (tokens.empty()) return true;
    // ScriptReader's callers pass the same Step again and again. Without the reset, the modifiers
    // of an earlier key step would still be in the list that parse_key adds to.
    step = Step();
    step.line = static_cast<int>(number);
    if (!LineParser(tokens, step).parse(what)) {
        error = located(name, number, what);
        return false;
    }
    has_step = true;
    return true;
}

}  // namespace

// An empty text gives a script without steps and no error. Lines count from 1, blank ones and
// comments included, so the numbers agree with an editor's.
ParseResult parse_script(std::string_view text, std::string_view name) {
    ParseResult result;
    result.script.name = std::string(name);
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A line break at the very end leaves an empty rest and ends the loop, so no extra line is
        // counted after it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        Step step;
        bool has_step = false;
        if (!parse_line(line, number, name, step, has_step, result.error)) {
            // Drops the steps already read, so that a script with an error cannot be run in part.
            result.script.steps.clear();
            return result;
        }
        if (has_step) result.script.steps.push_back(std::move(step));
    }
    return result;
}

// A failed open is kept in error_ rather than thrown; next then returns false at once, without
// touching the descriptor.
ScriptReader::ScriptReader(std::string path) : path_(std::move(path)), buffer_(kBufferBytes) {
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) error_ = "PM_SCRIPT " + path_ + ": cannot open the script: " + std::strerror(errno);
}

ScriptReader::~ScriptReader() {
    if (fd_ >= 0) close(fd_);
}

// False stands for the end of the script as well as for an error, and error() tells them apart. An
// error stays set, so later calls return false without reading on. Lines that say nothing are
// skipped.
bool ScriptReader::next(Step& step) {
    std::string_view line;
    while (error_.empty() && next_line(line)) {
        bool has_step = false;
        if (!parse_line(line, lines_, path_, step, has_step, error_)) return false;
        if (has_step) return true;
    }
    return false;
}

// The next line, without its line break, from the buffer; the buffer is refilled when it holds
// no whole line. A line longer than the buffer comes cut to the buffer's size: more than
// kMaxLineBytes, which its check refuses.
bool ScriptReader::next_line(std::string_view& line) {
    for (;;) {
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto newline = std::find(first, last, '\n');
        // No room is left and nothing can be moved to make some, so the line has to be handed out
        // cut. Its check then sets the error, and next does not go on to read the remainder as a
        // new line.
        const bool full = begin_ == 0 && end_ == buffer_.size();
        if (newline != last || at_end_ || full) {
            // At the end of the file a last line without a line break is still handed out; only
            // when no bytes remain is the reading over.
            if (first == last && at_end_) return false;
            line = std::string_view(&*first, static_cast<std::size_t>(newline - first));
            // Steps over the line break if there was one: with "wait 5" at the start of the buffer
            // the break is at 6, so begin_ becomes 7.
            begin_ = newline == last ? end_ : static_cast<std::size_t>(newline - buffer_.begin()) + 1;
            ++lines_;
            return true;
        }
        // Moves the unread bytes to the front to make room: with begin_ 10 and end_ 16, six bytes
        // move to 0 and end_ becomes 6. This overwrites what an earlier line's view points at, so
        // a line must be used up before the next call. As the buffer was not full, the read below
        // asks for at least one byte, and a result of 0 does mean the end of the file.
        std::copy(first, last, buffer_.begin());
        end_ -= begin_;
        begin_ = 0;
        const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        // An interrupted read is tried again; begin_ and end_ already describe the moved bytes, so
        // the next round starts from a consistent state.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error_ = "PM_SCRIPT " + path_ + ": cannot read the script: " + std::strerror(errno);
            return false;
        }
        if (got == 0) at_end_ = true;
        end_ += static_cast<std::size_t>(got);
    }
}

// Reads the script to its end or first error without keeping the steps: one Step is filled over
// and over. The result is empty when every line is well formed.
std::string check_script(const std::string& path) {
    ScriptReader reader(path);
    Step step;
    while (reader.next(step)) {
    }
    return reader.error();
}

}  // namespace pm::automation
