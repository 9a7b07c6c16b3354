// The parser: the preprocessed tokens of a script, statement by statement, into resources in
// their binary formats. Statements: DLGTEMPLATE, MENU, ACCELTABLE, STRINGTABLE, HELPTABLE,
// HELPSUBTABLE, BITMAP, POINTER (docs/resources.md has the language).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dialog_format.h"
#include "menu_format.h"
#include "preprocessor.h"
#include "token.h"

namespace rc {

struct Resource {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::vector<std::uint8_t> bytes;
};

// Resources sorted by type, then id. Throws CompileError.
std::vector<Resource> parse_script(const std::vector<Token>& tokens,
                                   const std::vector<std::string>& include_dirs, const FileReader& read);

// The parser's state and its shared pieces: the token cursor, numbers and strings, and the
// resources found so far. Statements are parsed in parse_*.cpp.
class Parser {
  public:
    Parser(const std::vector<Token>& tokens, const std::vector<std::string>& include_dirs,
           const FileReader& read);
    std::vector<Resource> run();

  private:
    // A style: bits to set and bits that NOT names ask to clear from the implied ones.
    struct Style {
        std::uint32_t set = 0;
        std::uint32_t cleared = 0;
        std::uint32_t over(std::uint32_t implied) const { return (implied | set) & ~cleared; }
    };

    // Cursor.
    const Token& peek(std::size_t ahead = 0) const;
    const Token& take();
    bool accept_punct(char c);
    bool accept_name(std::string_view name);
    void expect_punct(char c, const std::string& what);
    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] static void fail_at(const Location& where, const std::string& what);
    bool at_begin() const;
    void expect_begin();
    bool accept_end();

    // Numbers and strings.
    std::int64_t expression();
    std::int64_t additive();
    std::int64_t term();
    // The part after an operator or '(' at `where`, one level deeper; too deep is an error.
    std::int64_t nested(const Location& where, std::int64_t (Parser::*part)());
    Style style();
    std::uint16_t word(const std::string& what);
    std::int16_t coordinate(const std::string& what);
    std::uint32_t dword(const std::string& what);
    std::string text(const std::string& what);
    bool at_string() const;
    void skip_load_options();

    // Resources.
    std::uint16_t resource_id();
    void add(std::uint16_t type, std::uint16_t id, const Location& where, std::vector<std::uint8_t> bytes);

    // Statements.
    void dialog_template();
    DialogItem dialog_item(int depth);
    void item_extras(DialogItem& item);
    std::vector<std::uint8_t> control_data();
    void menu();
    std::vector<MenuItem> menu_items(int depth);
    void accel_table();
    void string_table();
    void help_table();
    void help_subtable();
    void image(std::uint16_t type);

    const std::vector<Token>& tokens_;
    const std::vector<std::string>& include_dirs_;
    const FileReader& read_;
    std::size_t pos_ = 0;
    int nesting_ = 0;  // of the expression being parsed
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::pair<Location, std::vector<std::uint8_t>>>
        resources_;
    std::map<std::uint16_t, std::string> strings_;
    std::map<std::uint16_t, Location> string_places_;
};

}  // namespace rc
