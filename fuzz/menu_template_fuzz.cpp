// Fuzz target: menu templates (the layout is in pm/ctl_menu.h), as WinCreateMenu and menu
// resources take them.
//
// read_menu_template must agree with an independent walk of the layout on whether the template
// is good, and on every item (numbers, texts, nesting). A good template's bytes are then given
// to WinCreateMenu, in a heap buffer of exactly its cb so that AddressSanitizer sees any read
// past it, and the menu it makes must hold the same items, each pull-down a menu whose id is its
// item's and whose owner is the menu holding the item; a bad one must make no menu.
#include <pm/pm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/menu_template.h"
#include "fuzz_support.h"

namespace {

using pm::controls::TemplateItem;

constexpr PCSZ kParentClass = "Fuzz.MenuParent";

std::size_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::size_t>(bytes[at]) | (static_cast<std::size_t>(bytes[at + 1]) << 8);
}

// The walk: a template of cb bytes (at least its 8-byte header, version 0), then cItems items,
// each three words, a NUL-terminated text unless a separator (0x0004), and a nested template
// when a submenu (0x0010), all inside cb; no deeper than 32.
bool walk(std::span<const std::uint8_t> bytes, int depth, std::vector<TemplateItem>& items) {
    if (depth > 32 || bytes.size() < 2) return false;
    const std::size_t cb = word(bytes, 0);
    if (cb < 8 || cb > bytes.size() || word(bytes, 2) != 0) return false;
    const std::span<const std::uint8_t> own = bytes.first(cb);
    std::size_t at = 8;
    for (std::size_t count = word(own, 6); count > 0; --count) {
        if (at + 6 > cb) return false;
        TemplateItem item;
        item.style = static_cast<USHORT>(word(own, at));
        item.attribute = static_cast<USHORT>(word(own, at + 2));
        item.id = static_cast<USHORT>(word(own, at + 4));
        at += 6;
        if ((item.style & 0x0004) == 0) {
            std::size_t end = at;
            while (end < cb && own[end] != 0) ++end;
            if (end == cb) return false;
            item.text.assign(own.begin() + static_cast<std::ptrdiff_t>(at),
                             own.begin() + static_cast<std::ptrdiff_t>(end));
            at = end + 1;
        }
        if ((item.style & 0x0010) != 0) {
            if (!walk(own.subspan(at), depth + 1, item.submenu)) return false;
            at += word(own, at);
        }
        items.push_back(std::move(item));
    }
    return true;
}

void check_same(const std::vector<TemplateItem>& got, const std::vector<TemplateItem>& want) {
    FUZZ_CHECK(got.size() == want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        FUZZ_CHECK(got[i].style == want[i].style && got[i].attribute == want[i].attribute &&
                   got[i].id == want[i].id);
        FUZZ_CHECK(got[i].text == want[i].text);
        check_same(got[i].submenu, want[i].submenu);
    }
}

// The menu window holds the items, in order, with their pull-downs (collected in pull_downs).
void check_menu(HWND menu, const std::vector<TemplateItem>& items, std::vector<HWND>& pull_downs) {
    FUZZ_CHECK(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)) == items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), MPVOID));
        FUZZ_CHECK(id == items[i].id);
        if ((items[i].style & 0x0010) == 0) continue;
        MENUITEM record{};
        // Ids may repeat: the first item with this id here is the one MM_QUERYITEM finds.
        FUZZ_CHECK(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&record)));
        if (static_cast<std::size_t>(record.iPosition) != i) continue;
        FUZZ_CHECK(record.hwndSubMenu != NULLHANDLE);
        FUZZ_CHECK(WinQueryWindowUShort(record.hwndSubMenu, QWS_ID) == id);
        FUZZ_CHECK(WinQueryWindow(record.hwndSubMenu, QW_OWNER) == menu);
        pull_downs.push_back(record.hwndSubMenu);
        check_menu(record.hwndSubMenu, items[i].submenu, pull_downs);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto& platform = fuzz_support::platform();
    FUZZ_CHECK(WinRegisterClass(platform.hab, kParentClass, WinDefWindowProc, 0, 0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const std::optional<std::vector<TemplateItem>> read = pm::controls::read_menu_template(input);
    std::vector<TemplateItem> walked;
    const bool good = walk(input, 1, walked);
    FUZZ_CHECK(read.has_value() == good);
    if (good) check_same(*read, walked);
    if (size < 2 || word(input, 0) > size) return 0;

    const std::vector<std::uint8_t> exact(data, data + std::max<std::size_t>(2, word(input, 0)));
    const HWND parent = WinCreateWindow(HWND_OBJECT, kParentClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                        nullptr, nullptr);
    FUZZ_CHECK(parent != NULLHANDLE);
    const HWND menu = WinCreateMenu(parent, exact.data());
    FUZZ_CHECK((menu != NULLHANDLE) == good);
    std::vector<HWND> pull_downs;
    if (menu != NULLHANDLE) {
        FUZZ_CHECK(WinQueryWindowUShort(menu, QWS_ID) == FID_MENU);
        check_menu(menu, walked, pull_downs);
    }
    FUZZ_CHECK(WinDestroyWindow(parent));
    // The menu went with its parent, and its pull-downs with it.
    for (const HWND pull_down : pull_downs) FUZZ_CHECK(!WinIsWindow(fuzz_support::platform().hab, pull_down));
    return 0;
}
