/*
 * Looks a symbol name up in a fixed table of name and character pairs, a compile-time constant. A
 * name that matches no entry gives an empty result, not an exception.
 */
#include "symbols.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ipfc {
namespace {

// In alphabetical order, as docs/help.md lists them.
constexpr std::array<std::pair<std::string_view, char32_t>, 48> kSymbols = {{
    {"amp", U'&'},      {"apos", U'\''},     {"asterisk", U'*'}, {"atsign", U'@'}, {"bsl", U'\\'},
    {"bxas", U'┴'},     {"bxcr", U'┼'},      {"bxde", U'┬'},     {"bxh", U'─'},    {"bxle", U'├'},
    {"bxll", U'└'},     {"bxlr", U'┘'},      {"bxri", U'┤'},     {"bxul", U'┌'},   {"bxur", U'┐'},
    {"bxv", U'│'},      {"caret", U'^'},     {"cent", U'¢'},     {"colon", U':'},  {"comma", U','},
    {"dash", U'-'},     {"degree", U'°'},    {"dollar", U'$'},   {"eq", U'='},     {"gt", U'>'},
    {"lbrc", U'{'},     {"lbrk", U'['},      {"lpar", U'('},     {"lt", U'<'},     {"numsign", U'#'},
    {"percent", U'%'},  {"period", U'.'},    {"plus", U'+'},     {"qmark", U'?'},  {"quot", U'"'},
    {"rbl", U'\u00A0'}, {"rbrc", U'}'},      {"rbrk", U']'},     {"rpar", U')'},   {"semi", U';'},
    {"slash", U'/'},    {"splitvbar", U'¦'}, {"sterling", U'£'}, {"tilde", U'~'},  {"us", U'_'},
    {"vbar", U'|'},     {"xclm", U'!'},      {"yen", U'¥'},
}};

}  // namespace

std::optional<char32_t> symbol(std::string_view name) {
    // A linear search that compares whole names, so it does not depend on the table's order. The
    // array size must match the number of entries: a larger one would leave entries with an empty
    // name, which an empty `name` would then find.
    const auto found = std::ranges::find(kSymbols, name, &std::pair<std::string_view, char32_t>::first);
    if (found == kSymbols.end()) return std::nullopt;
    return found->second;
}

}  // namespace ipfc
