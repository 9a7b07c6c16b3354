// Where the container's views place their records. The icon view puts each record's icon over
// its text in rows that wrap at the area's width (with CV_MINI the small icon beside the text).
// The name and text views put their records one under another, and with CV_FLOW start a further
// column to the right when one is full. The tree view shows the top-level records and, under
// each expanded one, its children indented by cxTreeIndent, each behind an expand box when it
// has children of its own. The icon, name and text views show the top-level records only.
//
// The placing is kept until something it depends on changes (records, view, texts, size, font),
// so that painting, hit-testing and the keyboard measure no text.
#include <algorithm>
#include <cstring>

#include "controls/container.h"
#include "pm/gpi.h"

namespace pm::controls {

View view_of(ULONG window_attr) {
    if ((window_attr & CV_TREE) != 0) return View::kTree;
    if ((window_attr & CV_ICON) != 0) return View::kIcon;
    if ((window_attr & CV_NAME) != 0) return View::kName;
    if ((window_attr & (CV_TEXT | CV_DETAIL)) != 0) return View::kText;
    return View::kIcon;
}

bool is_expanded(const RECORDCORE* record) { return (record->flRecordAttr & CRA_EXPANDED) != 0; }

RECTL inside_area(HWND hwnd) {
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    const LONG left = rect.xLeft + kCnrBorder, bottom = rect.yBottom + kCnrBorder;
    const LONG right = std::max(rect.xRight - kCnrBorder, left),
               top = std::max(rect.yTop - kCnrBorder, bottom);
    const LONG bar = std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), right - left);
    return RECTL{left, bottom, right - bar, top};
}

namespace {

LONG font_height(HWND hwnd) {
    const HPS hps = WinGetPS(hwnd);
    FONTMETRICS metrics{};
    const bool measured = hps != NULLHANDLE && GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    return measured ? std::max<LONG>(metrics.lMaxBaselineExt, 1) : 1;
}

// One line of text, measured with the layout.
LONG title_height(const Container& cnr) {
    if ((cnr.info.flWindowAttr & CA_CONTAINERTITLE) == 0) return 0;
    const LONG separator = (cnr.info.flWindowAttr & CA_TITLESEPARATOR) != 0 ? 1 : 0;
    return cnr.layout.line + 2 * kCnrMargin + separator;
}

}  // namespace

RECTL title_rect(HWND hwnd, const Container& cnr) {
    const RECTL inside = inside_area(hwnd);
    const LONG bottom = std::max(inside.yTop - title_height(cnr), inside.yBottom);
    return RECTL{inside.xLeft, bottom, inside.xRight, inside.yTop};
}

RECTL records_area(HWND hwnd, const Container& cnr) {
    const RECTL inside = inside_area(hwnd);
    return RECTL{inside.xLeft, inside.yBottom, inside.xRight, title_rect(hwnd, cnr).yBottom};
}

namespace {

const char* text_of(View view, const RECORDCORE* record) {
    const char* text = nullptr;
    switch (view) {
        case View::kIcon: text = record->pszIcon; break;
        case View::kName: text = record->pszName; break;
        case View::kText: text = record->pszText; break;
        case View::kTree: text = record->pszTree; break;
    }
    return text != nullptr ? text : "";
}

// The icon the view draws for a record: the normal one in the large icon view, the mini one
// (else the normal one, shrunk) where icons are small, none in the text view and in a tree view
// asked for with CV_TEXT.
bool shows_icons(const Container& cnr, const Layout& layout) {
    return layout.view != View::kText &&
           !(layout.view == View::kTree && (cnr.info.flWindowAttr & CV_TEXT) != 0);
}

HPOINTER icon_of(const Container& cnr, const Layout& layout, const RECORDCORE* record) {
    if (!shows_icons(cnr, layout)) return NULLHANDLE;
    if (!layout.mini) return record->hptrIcon;
    const HPOINTER icon = record->hptrMiniIcon != NULLHANDLE ? record->hptrMiniIcon : record->hptrIcon;
    return cnr.minis->mini_of(icon);
}

LONG tree_indent(const Container& cnr) { return std::max<LONG>(cnr.info.cxTreeIndent, kCnrExpanderSize + 4); }

// Places cells one under another, starting a new column when flowing and the column is full.
class ColumnPlacer {
  public:
    ColumnPlacer(Layout& layout, LONG area_height, bool flow, LONG spacing)
        : layout_(layout), area_height_(area_height), flow_(flow), spacing_(spacing) {}
    RECTL place(LONG indent, LONG cx, LONG cy) {
        if (flow_ && y_ != -kCnrMargin && y_ - cy < -area_height_) {
            x_ += column_cx_ + 2 * kCnrMargin;
            y_ = -kCnrMargin;
            column_cx_ = 0;
        }
        const RECTL rect{x_ + indent, y_ - cy, x_ + indent + cx, y_};
        column_cx_ = std::max(column_cx_, indent + cx);
        y_ -= cy + spacing_;
        layout_.height = std::max(layout_.height, -rect.yBottom + kCnrMargin);
        return rect;
    }

  private:
    Layout& layout_;
    LONG area_height_;
    bool flow_;
    LONG spacing_;
    LONG x_ = kCnrMargin;
    LONG y_ = -kCnrMargin;
    LONG column_cx_ = 0;
};

// Places cells side by side, wrapping to a new row at the area's width.
class RowPlacer {
  public:
    RowPlacer(Layout& layout, LONG area_width, LONG spacing)
        : layout_(layout), area_width_(area_width), spacing_(spacing) {}
    RECTL place(LONG cx, LONG cy) {
        if (x_ != kCnrMargin && x_ + cx > area_width_ - kCnrMargin) {
            x_ = kCnrMargin;
            y_ -= row_cy_ + spacing_ + kCnrMargin;
            row_cy_ = 0;
        }
        const RECTL rect{x_, y_ - cy, x_ + cx, y_};
        x_ += cx + 4 * kCnrMargin;  // clear of the next icon, which would seem to belong to this text
        row_cy_ = std::max(row_cy_, cy);
        layout_.height = std::max(layout_.height, -rect.yBottom + kCnrMargin);
        return rect;
    }

  private:
    Layout& layout_;
    LONG area_width_;
    LONG spacing_;
    LONG x_ = kCnrMargin;
    LONG y_ = -kCnrMargin;
    LONG row_cy_ = 0;
};

LONG text_width(HPS hps, const char* text, LONG widest) {
    const auto length = static_cast<LONG>(std::strlen(text));
    if (length == 0) return 0;
    POINTL box[TXTBOX_COUNT]{};
    GpiQueryTextBox(hps, length, text, TXTBOX_COUNT, box);
    return std::clamp<LONG>(box[TXTBOX_CONCAT].x, 0, std::max<LONG>(widest, 0));
}

void place_records(HWND hwnd, Container& cnr, Layout& layout) {
    const RECTL area = records_area(hwnd, cnr);
    const LONG area_cx = area.xRight - area.xLeft, area_cy = area.yTop - area.yBottom;
    const LONG spacing = std::max<LONG>(cnr.info.cyLineSpacing, 0);
    const bool icons = shows_icons(cnr, layout);
    const LONG icon_cx = icons ? kCnrMiniIconSize + kCnrMargin : 0;
    const LONG row_cy = std::max(layout.line, icons ? kCnrMiniIconSize : 0);
    const LONG widest = area_cx - 4 * kCnrMargin;
    const HPS hps = WinGetPS(hwnd);
    const auto add = [&](PRECORDCORE record, RECTL rect, LONG text_cx, LONG parent_cell) {
        layout.cells.push_back(Cell{record, rect, text_cx, parent_cell});
    };
    if (layout.view == View::kIcon) {
        RowPlacer rows(layout, area_cx, spacing);
        for (PRECORDCORE r = cnr.records.first(); r != nullptr; r = cnr.records.node(r).next) {
            const LONG text_cx = text_width(hps, text_of(layout.view, r), widest);
            const LONG boxed = text_cx + 2 * kCnrMargin;
            const RECTL rect =
                layout.mini ? rows.place(icon_cx + boxed, row_cy)
                            : rows.place(std::max(kCnrIconSize, boxed), kCnrIconSize + 2 + layout.line);
            add(r, rect, text_cx, -1);
        }
    } else if (layout.view == View::kTree) {
        ColumnPlacer column(layout, area_cy, false, spacing);
        const LONG indent = tree_indent(cnr);
        std::vector<LONG> parents;  // the cells of the records above the current level
        PRECORDCORE r = cnr.records.first();
        while (r != nullptr) {
            const LONG depth = static_cast<LONG>(parents.size());
            const LONG text_cx = text_width(hps, text_of(layout.view, r), widest - depth * indent);
            const RECTL rect =
                column.place(depth * indent, indent + icon_cx + text_cx + 2 * kCnrMargin, row_cy);
            add(r, rect, text_cx, parents.empty() ? -1 : parents.back());
            const RecordNode& node = cnr.records.node(r);
            if (is_expanded(r) && node.first_child != nullptr) {
                parents.push_back(static_cast<LONG>(layout.cells.size()) - 1);
                r = node.first_child;
                continue;
            }
            while (r != nullptr && cnr.records.node(r).next == nullptr) {
                r = cnr.records.node(r).parent;
                if (!parents.empty()) parents.pop_back();
            }
            if (r != nullptr) r = cnr.records.node(r).next;
        }
    } else {
        ColumnPlacer column(layout, area_cy, (cnr.info.flWindowAttr & CV_FLOW) != 0, spacing);
        for (PRECORDCORE r = cnr.records.first(); r != nullptr; r = cnr.records.node(r).next) {
            const LONG text_cx = text_width(hps, text_of(layout.view, r), widest - icon_cx);
            add(r, column.place(0, icon_cx + text_cx + 2 * kCnrMargin, row_cy), text_cx, -1);
        }
    }
    WinReleasePS(hps);
}

}  // namespace

Layout& layout_of(HWND hwnd, Container& cnr) {
    Layout& layout = cnr.layout;
    if (layout.valid) return layout;
    layout.view = view_of(cnr.info.flWindowAttr);
    layout.mini = layout.view != View::kIcon || (cnr.info.flWindowAttr & CV_MINI) != 0;
    layout.line = font_height(hwnd);
    layout.height = 0;
    layout.cells.clear();
    place_records(hwnd, cnr, layout);
    layout.valid = true;
    update_scroll_bar(hwnd, cnr);
    return layout;
}

void invalidate_layout(HWND hwnd, Container& cnr) {
    cnr.layout.valid = false;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

RECTL window_rect(HWND hwnd, const Container& cnr, const RECTL& cell_rect) {
    const RECTL area = records_area(hwnd, cnr);
    const LONG top = area.yTop + cnr.scroll;
    return RECTL{area.xLeft + cell_rect.xLeft, top + cell_rect.yBottom, area.xLeft + cell_rect.xRight,
                 top + cell_rect.yTop};
}

CellParts parts_of(HWND hwnd, Container& cnr, const Cell& cell) {
    const Layout& layout = cnr.layout;
    const RECTL rect = window_rect(hwnd, cnr, cell.rect);
    CellParts parts;
    parts.text = text_of(layout.view, cell.record);
    parts.icon = icon_of(cnr, layout, cell.record);
    const LONG boxed = cell.text_cx + 2 * kCnrMargin;
    if (layout.view == View::kIcon && !layout.mini) {
        const LONG middle = (rect.xLeft + rect.xRight) / 2;
        parts.icon_at = POINTL{middle - kCnrIconSize / 2, rect.yTop - kCnrIconSize};
        parts.text_rect =
            RECTL{middle - boxed / 2, rect.yBottom, middle - boxed / 2 + boxed, rect.yBottom + layout.line};
        return parts;
    }
    LONG left = rect.xLeft;
    const LONG middle_y = (rect.yBottom + rect.yTop) / 2;
    if (layout.view == View::kTree) {
        const LONG indent = tree_indent(cnr);
        if (cnr.records.node(cell.record).first_child != nullptr) {
            const LONG x = left + (indent - kCnrExpanderSize) / 2, y = middle_y - kCnrExpanderSize / 2;
            parts.expander = RECTL{x, y, x + kCnrExpanderSize, y + kCnrExpanderSize};
        }
        left += indent;
    }
    if (shows_icons(cnr, layout)) {
        parts.icon_at = POINTL{left, middle_y - kCnrMiniIconSize / 2};
        left += kCnrMiniIconSize + kCnrMargin;
    }
    parts.text_rect = RECTL{left, rect.yBottom, left + boxed, rect.yTop};
    return parts;
}

LONG cell_index(const Layout& layout, const RECORDCORE* record) {
    if (record == nullptr) return -1;
    const auto found = std::find_if(layout.cells.begin(), layout.cells.end(),
                                    [record](const Cell& cell) { return cell.record == record; });
    return found != layout.cells.end() ? static_cast<LONG>(found - layout.cells.begin()) : -1;
}

}  // namespace pm::controls
