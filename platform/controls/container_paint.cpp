// How a container looks: its records on the entry-field colour inside a
// 2-pixel sunken border, left of the scroll bar, each with its icon and its text in black; the
// texts of selected records in the highlight colours, a dotted frame round the cursored record's
// text while the container has the focus, a plain frame round a CRA_TARGET record's. In the tree
// view an expand box (a "+" or a "-") stands before each record that has children and, with
// CA_TREELINE, lines join the children to their parent's box. The title (CA_CONTAINERTITLE)
// stands centred above the records, over a line with CA_TITLESEPARATOR. Disabled containers draw
// their texts in dark grey. The scroll bar is a child window that draws itself.
#include <algorithm>

#include "controls/container.h"
#include "controls/control_look.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

constexpr LONG kLineColor = SYSCLR_BUTTONDARK;

void draw_text(HPS hps, const CellParts& parts, const RECORDCORE* record, ULONG placement,
               const FieldColors& colors) {
    const bool selected = (record->flRecordAttr & CRA_SELECTED) != 0;
    const LONG back = selected ? colors.hilite_back : colors.back;
    const LONG text = selected ? colors.hilite_text : colors.text;
    fill_rect(hps, parts.text_rect, back);
    RECTL rect{parts.text_rect.xLeft + kCnrMargin, parts.text_rect.yBottom,
               parts.text_rect.xRight - kCnrMargin, parts.text_rect.yTop};
    WinDrawText(hps, -1, parts.text, &rect, text, back, placement | DT_VCENTER);
}

void draw_expander(HPS hps, RECTL box, bool expanded, const FieldColors& colors) {
    fill_rect(hps, box, colors.back);
    WinDrawBorder(hps, &box, 1, 1, kLineColor, colors.back, DB_STANDARD);
    const LONG middle_x = (box.xLeft + box.xRight) / 2, middle_y = (box.yBottom + box.yTop) / 2;
    GpiSetColor(hps, colors.text);
    draw_line(hps, box.xLeft + 2, middle_y, box.xRight - 3, middle_y);
    if (!expanded) draw_line(hps, middle_x, box.yBottom + 2, middle_x, box.yTop - 3);
}

// The lines from the parent's expand box down to the child's middle and across to its box, icon
// or text.
void draw_tree_lines(HPS hps, HWND hwnd, Container& cnr, const Cell& cell, const CellParts& parts) {
    const RECTL from =
        parts_of(hwnd, cnr, cnr.layout.cells[static_cast<std::size_t>(cell.parent_cell)]).expander;
    const RECTL rect = window_rect(hwnd, cnr, cell.rect);
    const LONG x = (from.xLeft + from.xRight) / 2, y = (rect.yBottom + rect.yTop) / 2;
    const bool boxed = parts.expander.xRight > parts.expander.xLeft;
    const LONG end =
        boxed ? parts.expander.xLeft : (parts.icon != NULLHANDLE ? parts.icon_at.x : parts.text_rect.xLeft);
    GpiSetColor(hps, kLineColor);
    draw_line(hps, x, from.yBottom - 1, x, y);
    draw_line(hps, x, y, end - 1, y);
}

}  // namespace

void paint_container(HWND hwnd, Container& cnr) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    if (hps == NULLHANDLE) return;
    Layout& layout = layout_of(hwnd, cnr);
    RECTL whole{};
    WinQueryWindowRect(hwnd, &whole);
    const RECTL area = records_area(hwnd, cnr);
    const FieldColors colors = field_colors(hwnd, WinIsWindowEnabled(hwnd) != FALSE);
    const ULONG placement = layout.view == View::kIcon && !layout.mini ? DT_CENTER : DT_LEFT;
    const bool tree_lines = layout.view == View::kTree && (cnr.info.flWindowAttr & CA_TREELINE) != 0;
    fill_rect(hps, area, colors.back);
    for (const Cell& cell : layout.cells) {
        const RECTL rect = window_rect(hwnd, cnr, cell.rect);
        if (rect.yTop <= area.yBottom || rect.yBottom >= area.yTop) continue;
        const CellParts parts = parts_of(hwnd, cnr, cell);
        if (tree_lines && cell.parent_cell >= 0) draw_tree_lines(hps, hwnd, cnr, cell, parts);
        if (parts.expander.xRight > parts.expander.xLeft)
            draw_expander(hps, parts.expander, is_expanded(cell.record), colors);
        if (parts.icon != NULLHANDLE) {
            const ULONG halftone = (cell.record->flRecordAttr & CRA_INUSE) != 0 ? DP_HALFTONED : DP_NORMAL;
            WinDrawPointer(hps, parts.icon_at.x, parts.icon_at.y, parts.icon, halftone);
        }
        draw_text(hps, parts, cell.record, placement, colors);
        const bool selected = (cell.record->flRecordAttr & CRA_SELECTED) != 0;
        if ((cell.record->flRecordAttr & CRA_TARGET) != 0) {
            RECTL frame = parts.text_rect;
            WinDrawBorder(hps, &frame, 1, 1, colors.text, colors.back, DB_STANDARD);
        }
        if (cnr.has_focus && cell.record == cnr.cursor) {
            draw_focus_rect(hps, parts.text_rect, selected ? colors.hilite_text : colors.text);
        }
    }
    const RECTL title = title_rect(hwnd, cnr);
    if (title.yTop > title.yBottom) {
        const bool separator = (cnr.info.flWindowAttr & CA_TITLESEPARATOR) != 0;
        fill_rect(hps, title, colors.back);
        RECTL text{title.xLeft + kCnrMargin, title.yBottom + (separator ? 1 : 0), title.xRight - kCnrMargin,
                   title.yTop};
        if (cnr.info.pszCnrTitle != nullptr) {
            WinDrawText(hps, -1, cnr.info.pszCnrTitle, &text, colors.text, colors.back,
                        DT_CENTER | DT_VCENTER);
        }
        if (separator)
            fill_rect(hps, RECTL{title.xLeft, title.yBottom, title.xRight, title.yBottom + 1}, kLineColor);
    }
    draw_field_border(hps, whole);  // last: it covers what a partly shown cell drew beyond the area
    WinEndPaint(hps);
}

}  // namespace pm::controls
