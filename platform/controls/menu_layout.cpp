// Where a menu's items lie: side by side from the left on an action bar, the whole window for a
// title-bar button, one under another from the top in a pull-down, each line the font's height
// plus a little padding and a separator a thin line of its own.
#include <algorithm>

#include "controls/menu.h"

namespace pm::controls {

namespace {

constexpr LONG kLinePadding = 4;  // above and below a pull-down line's text, together
constexpr LONG kSeparatorHeight = 6;
constexpr LONG kActionBarPadding = 6;  // either side of an action-bar text
constexpr LONG kAcceleratorGap = 12;   // between a pull-down line's text and its accelerator text

// The text as drawn: "~" marks left out, "~~" drawn as one.
std::string shown_text(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && (i + 1 >= text.size() || text[i + 1] != '~')) continue;
        if (text[i] == '~') ++i;
        shown += text[i];
    }
    return shown;
}

// A presentation space of the menu for measuring its texts.
class Measure {
  public:
    explicit Measure(HWND hwnd) : hps_(WinGetPS(hwnd)) {}
    ~Measure() {
        if (hps_ != NULLHANDLE) WinReleasePS(hps_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    LONG width(const std::string& text) const {
        const std::string shown = shown_text(text);
        if (hps_ == NULLHANDLE || shown.empty()) return 0;
        POINTL box[TXTBOX_COUNT]{};
        GpiQueryTextBox(hps_, static_cast<LONG>(shown.size()), shown.data(), TXTBOX_COUNT, box);
        return box[TXTBOX_CONCAT].x;
    }
    LONG line_height() const {
        FONTMETRICS metrics{};
        if (hps_ == NULLHANDLE || !GpiQueryFontMetrics(hps_, sizeof metrics, &metrics)) return 16;
        return metrics.lMaxBaselineExt + kLinePadding;
    }

  private:
    HPS hps_;
};

LONG line_height(const MenuItem& item, const Measure& measure) {
    return (item.style & MIS_SEPARATOR) != 0 ? kSeparatorHeight : measure.line_height();
}

}  // namespace

MenuKind menu_kind(HWND hwnd) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    if ((style & MS_TITLEBUTTON) != 0) return MenuKind::kTitleButton;
    if ((style & MS_ACTIONBAR) != 0) return MenuKind::kActionBar;
    return MenuKind::kPullDown;
}

std::vector<RECTL> item_rects(HWND hwnd, const Menu& menu) {
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    std::vector<RECTL> rects;
    rects.reserve(menu.items.size());
    const Measure measure(hwnd);
    switch (menu_kind(hwnd)) {
        case MenuKind::kTitleButton: {
            const auto count = std::max<LONG>(1, static_cast<LONG>(menu.items.size()));
            for (LONG i = 0; i < static_cast<LONG>(menu.items.size()); ++i) {
                rects.push_back(RECTL{all.xRight * i / count, 0, all.xRight * (i + 1) / count, all.yTop});
            }
            break;
        }
        case MenuKind::kActionBar: {
            LONG x = 0;
            for (const MenuItem& item : menu.items) {
                const LONG width = measure.width(left_text(item)) + 2 * kActionBarPadding;
                rects.push_back(RECTL{x, 0, x + width, all.yTop});
                x += width;
            }
            break;
        }
        case MenuKind::kPullDown: {
            LONG top = all.yTop - kPullDownBorder;
            for (const MenuItem& item : menu.items) {
                const LONG height = line_height(item, measure);
                rects.push_back(RECTL{kPullDownBorder, top - height, all.xRight - kPullDownBorder, top});
                top -= height;
            }
            break;
        }
    }
    return rects;
}

LONG item_at_point(HWND hwnd, const Menu& menu, POINTL point) {
    const std::vector<RECTL> rects = item_rects(hwnd, menu);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RECTL& r = rects[i];
        if (point.x >= r.xLeft && point.x < r.xRight && point.y >= r.yBottom && point.y < r.yTop) {
            return static_cast<LONG>(i);
        }
    }
    return kNoItem;
}

Extent pull_down_size(HWND hwnd, const Menu& menu) {
    const Measure measure(hwnd);
    LONG widest = 0, height = 0;
    for (const MenuItem& item : menu.items) {
        height += line_height(item, measure);
        if ((item.style & MIS_SEPARATOR) != 0) continue;
        const std::string accelerator = right_text(item);
        LONG width = measure.width(left_text(item));
        if (!accelerator.empty()) width += kAcceleratorGap + measure.width(accelerator);
        widest = std::max(widest, width);
    }
    return Extent{2 * kPullDownBorder + kCheckRoom + widest + kArrowRoom, 2 * kPullDownBorder + height};
}

}  // namespace pm::controls
