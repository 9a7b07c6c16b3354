// MENU id [load options] BEGIN items END, where an item is one of
//   MENUITEM "text", id [, style [, attribute]]
//   MENUITEM SEPARATOR [, id]
//   SUBMENU "text", id [, style [, attribute]] BEGIN items END
// The style is MIS_TEXT unless it names another kind (MIS_BITMAP, MIS_SEPARATOR, MIS_OWNERDRAW);
// SUBMENU adds MIS_SUBMENU.
#include <pm/ctl_menu.h>
#include <pm/resources.h>

#include "parser.h"

namespace rc {
namespace {

constexpr int kMaxDepth = 32;  // as deep as the menu control accepts
constexpr std::uint32_t kKinds = MIS_BITMAP | MIS_SEPARATOR | MIS_OWNERDRAW;

}  // namespace

void Parser::menu() {
    const Location where = take().where;
    const std::uint16_t id = resource_id();
    skip_load_options();
    expect_begin();
    auto bytes = write_menu(menu_items(0));
    if (!bytes) fail_at(where, "menu template larger than 65535 bytes");
    add(RT_MENU, id, where, std::move(*bytes));
}

std::vector<MenuItem> Parser::menu_items(int depth) {
    if (depth >= kMaxDepth) fail("menus nested deeper than 32 levels");
    std::vector<MenuItem> items;
    while (!accept_end()) {
        const bool submenu = peek().is_name("SUBMENU");
        if (!submenu && !peek().is_name("MENUITEM")) {
            fail(peek().kind == TokenKind::Name
                     ? "unknown keyword '" + peek().text + "': expected MENUITEM, SUBMENU or END"
                     : "expected MENUITEM, SUBMENU or END");
        }
        take();
        MenuItem item;
        if (!submenu && accept_name("SEPARATOR")) {
            item.style = MIS_SEPARATOR;
            if (accept_punct(',')) item.id = word("a menu item id");
            items.push_back(std::move(item));
            continue;
        }
        item.text = text("the item text");
        expect_punct(',', "after the item text");
        item.id = word("a menu item id");
        Style style;
        if (accept_punct(',')) {
            style = this->style();
            if (accept_punct(',')) item.attribute = word("the item attributes");
        }
        const std::uint32_t implied =
            ((style.set & kKinds) == 0 ? MIS_TEXT : 0) | (submenu ? MIS_SUBMENU : 0);
        item.style = static_cast<std::uint16_t>(style.over(implied));
        if (submenu) {
            expect_begin();
            item.submenu = menu_items(depth + 1);
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace rc
