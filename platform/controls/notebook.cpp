// The notebook control (WC_NOTEBOOK): its BKM_* messages, which page is on top and what happens
// to the page windows when that changes. Geometry is in notebook_layout.cpp, drawing in
// notebook_paint.cpp, the pointer and the keyboard in notebook_input.cpp, the page model in
// notebook_pages.cpp.
//
// Page windows: the top page's window is shown (placed and sized to the page area with
// BKA_AUTOPAGESIZE, again whenever the notebook is sized) and every other page's is hidden. Only
// page windows that are children of the notebook are handled so; the platform has no way to give
// a window another parent, so a page window made elsewhere is recorded and answered for but left
// where and as it is. Deleting a page hides its window; the notebook never destroys one, but its
// children go with it.
//
// The owner hears of every turn (BKN_PAGESELECTED), after the new page is on top; the notice is
// the last thing a turn does, since the owner may destroy the notebook while it handles it.
#include "controls/notebook.h"

#include <algorithm>
#include <memory>

#include "controls/controls.h"

namespace pm::controls {

namespace {

ULONG page_of(MPARAM mp) { return LONGFROMMP(mp); }
void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }
MRESULT answer(bool done) { return MRFROMLONG(done ? TRUE : FALSE); }

bool is_own_child(HWND hwnd, HWND window) {
    return window != NULLHANDLE && WinQueryWindow(window, QW_PARENT) == hwnd;
}

// Does the focus lie in window or one of its descendants?
bool holds_focus(HWND window) {
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    return window != NULLHANDLE && focus != NULLHANDLE && WinIsChild(focus, window);
}

// Hides a page window of the notebook's, first taking the focus out of it to the notebook.
void hide_page_window(HWND hwnd, HWND window) {
    if (!is_own_child(hwnd, window)) return;
    if (holds_focus(window)) WinSetFocus(HWND_DESKTOP, hwnd);
    WinShowWindow(window, FALSE);
}

// Shows the top page's window, on the page area when the page sizes it.
void show_top_window(HWND hwnd, Notebook& book) {
    const NotebookPage* top = book.pages.find(book.top);
    if (top == nullptr || !is_own_child(hwnd, top->window)) return;
    if ((top->style & BKA_AUTOPAGESIZE) == 0) {
        WinShowWindow(top->window, TRUE);
        return;
    }
    const RECTL page = layout_of(hwnd, book).page;
    WinSetWindowPos(top->window, NULLHANDLE, page.xLeft, page.yBottom, page.xRight - page.xLeft,
                    page.yTop - page.yBottom, SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

// After the tabs' contents changed: measured again at the next use, everything redrawn.
void tabs_changed(HWND hwnd, Notebook& book) {
    book.measured_tab = SIZEL{};
    show_top_window(hwnd, book);
    repaint(hwnd);
}

}  // namespace

ULONG turn_target(const Notebook& book, bool forward) {
    return book.pages.neighbour(book.top, forward ? BKA_NEXT : BKA_PREV);
}

bool turn_to(HWND hwnd, Notebook& book, ULONG page) {
    if (book.pages.find(page) == nullptr) return false;
    if (page == book.top) return true;
    const ULONG previous = book.top;
    const NotebookPage* before = book.pages.find(previous);
    const HWND old_window = before != nullptr ? before->window : NULLHANDLE;
    const HWND new_window = book.pages.find(page)->window;
    book.top = page;
    show_top_window(hwnd, book);
    if (old_window != new_window) hide_page_window(hwnd, old_window);
    repaint(hwnd);
    PAGESELECTNOTIFY notice{hwnd, previous, page};
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (owner != NULLHANDLE) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BKN_PAGESELECTED), &notice);
    return WinIsWindow(WinQueryAnchorBlock(hwnd), hwnd) != FALSE;
}

namespace {

// ---- Window messages ----

MRESULT on_create(HWND hwnd) {
    WinSetWindowPtr(hwnd, 0,
                    std::make_unique<Notebook>().release());  // owned through the word until WM_DESTROY
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    const std::unique_ptr<Notebook> book(notebook_of(hwnd));
    if (book) release_button(hwnd, *book);
    WinSetWindowPtr(hwnd, 0, nullptr);
    return nullptr;
}

MRESULT on_paint(HWND hwnd, Notebook& book) {
    paint_notebook(hwnd, book);
    return nullptr;
}

MRESULT on_enable(HWND hwnd) {
    repaint(hwnd);
    return nullptr;
}

MRESULT on_size(HWND hwnd, Notebook& book) {
    show_top_window(hwnd, book);
    repaint(hwnd);
    return nullptr;
}

MRESULT on_set_focus(HWND hwnd, Notebook& book, MPARAM mp2) {
    book.has_focus = SHORT1FROMMP(mp2) != 0;
    if (!book.has_focus) release_button(hwnd, book);
    repaint(hwnd);
    return nullptr;
}

MRESULT on_pres_param_changed(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
    tabs_changed(hwnd, book);
    return result;
}

// ---- Pages ----

MRESULT on_insert_page(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    const ULONG id = book.pages.insert(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), page_of(mp1));
    if (id == 0) return MRFROMLONG(0);
    if (book.top == 0) book.top = id;
    tabs_changed(hwnd, book);
    return MRFROMLONG(id);
}

// The page that comes on top when the top one goes: the one after the pages removed from
// `index`, else the one before them.
ULONG successor_at(const Notebook& book, std::size_t index) {
    if (book.pages.empty()) return 0;
    return book.pages.at(std::min(index, book.pages.count() - 1)).id;
}

MRESULT on_delete_page(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    const ULONG page = page_of(mp1);
    const ULONG how = LONGFROMMP(mp2);
    std::vector<NotebookPage> removed;
    std::size_t index = 0;
    if (how == BKA_ALL) {
        removed = book.pages.take_all();
    } else if (how == BKA_SINGLE || how == BKA_TAB) {
        const auto at = book.pages.index_of(page);
        if (!at) return answer(false);
        index = *at;
        removed = book.pages.erase(page, how == BKA_TAB);
    } else {
        return answer(false);
    }
    const bool top_removed =
        std::any_of(removed.begin(), removed.end(), [&](const NotebookPage& p) { return p.id == book.top; });
    if (top_removed) book.top = successor_at(book, index);
    for (const NotebookPage& gone : removed) hide_page_window(hwnd, gone.window);
    tabs_changed(hwnd, book);
    return answer(true);
}

MRESULT on_query_page_id(const Notebook& book, MPARAM mp1, MPARAM mp2) {
    const auto which =
        static_cast<USHORT>(SHORT1FROMMP(mp2) & (BKA_FIRST | BKA_LAST | BKA_NEXT | BKA_PREV | BKA_TOP));
    if (which == BKA_TOP) return MRFROMLONG(book.top);
    return MRFROMLONG(book.pages.neighbour(page_of(mp1), which));
}

MRESULT on_set_page_data(Notebook& book, MPARAM mp1, MPARAM mp2) {
    NotebookPage* page = book.pages.find(page_of(mp1));
    if (page == nullptr) return answer(false);
    page->data = LONGFROMMP(mp2);
    return answer(true);
}

MRESULT on_query_page_data(const Notebook& book, MPARAM mp1) {
    const NotebookPage* page = book.pages.find(page_of(mp1));
    return MRFROMLONG(page != nullptr ? page->data : 0);
}

MRESULT on_set_page_window(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    NotebookPage* page = book.pages.find(page_of(mp1));
    const HWND window = HWNDFROMMP(mp2);
    if (page == nullptr || (window != NULLHANDLE && !WinIsWindow(WinQueryAnchorBlock(hwnd), window))) {
        return answer(false);
    }
    const HWND old_window = page->window;
    const bool on_top = page->id == book.top;
    page->window = window;
    if (old_window != window) hide_page_window(hwnd, old_window);
    if (on_top) {
        show_top_window(hwnd, book);
    } else {
        hide_page_window(hwnd, window);
    }
    return answer(true);
}

MRESULT on_query_page_window(const Notebook& book, MPARAM mp1) {
    const NotebookPage* page = book.pages.find(page_of(mp1));
    return MRFROMLONG(page != nullptr ? page->window : NULLHANDLE);
}

MRESULT on_set_tab_text(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    NotebookPage* page = book.pages.find(page_of(mp1));
    if (page == nullptr) return answer(false);
    const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
    page->tab_text = text != nullptr ? text : "";
    tabs_changed(hwnd, book);
    return answer(true);
}

MRESULT on_set_tab_bitmap(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    NotebookPage* page = book.pages.find(page_of(mp1));
    if (page == nullptr) return answer(false);
    page->tab_bitmap = static_cast<HBITMAP>(LONGFROMMP(mp2));
    tabs_changed(hwnd, book);
    return answer(true);
}

MRESULT on_query_tab_bitmap(const Notebook& book, MPARAM mp1) {
    const NotebookPage* page = book.pages.find(page_of(mp1));
    return MRFROMLONG(page != nullptr ? page->tab_bitmap : NULLHANDLE);
}

MRESULT on_set_status_text(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    NotebookPage* page = book.pages.find(page_of(mp1));
    if (page == nullptr) return answer(false);
    const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
    page->status_text = text != nullptr ? text : "";
    if (page->id == book.top) repaint(hwnd);
    return answer(true);
}

// Copies text into the BOOKTEXT's buffer, cut to fit and NUL-terminated; the length copied.
// Without a buffer, the length of the whole text.
MRESULT copy_out(const std::string& text, MPARAM mp2) {
    auto* out = static_cast<BOOKTEXT*>(PVOIDFROMMP(mp2));
    if (out == nullptr || out->pString == nullptr || out->textLen == 0) return MRFROMLONG(text.size());
    const std::size_t copied = std::min<std::size_t>(text.size(), out->textLen - 1);
    text.copy(out->pString, copied);
    out->pString[copied] = '\0';
    return MRFROMLONG(copied);
}

MRESULT on_query_tab_text(const Notebook& book, MPARAM mp1, MPARAM mp2) {
    const NotebookPage* page = book.pages.find(page_of(mp1));
    return page != nullptr ? copy_out(page->tab_text, mp2) : MRFROMLONG(0);
}

MRESULT on_query_status_text(const Notebook& book, MPARAM mp1, MPARAM mp2) {
    const NotebookPage* page = book.pages.find(page_of(mp1));
    return page != nullptr ? copy_out(page->status_text, mp2) : MRFROMLONG(0);
}

MRESULT on_set_dimensions(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    const SIZEL size{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    if (size.cx <= 0 || size.cy <= 0) return answer(false);
    switch (LONGFROMMP(mp2)) {
        case BKA_MAJORTAB: book.tab_size = size; break;
        case BKA_MINORTAB: return answer(true);  // minor pages show no tab of their own
        case BKA_PAGEBUTTON: book.button_size = size; break;
        default: return answer(false);
    }
    tabs_changed(hwnd, book);
    return answer(true);
}

MRESULT on_invalidate_tabs(HWND hwnd, Notebook& book) {
    tabs_changed(hwnd, book);
    return answer(true);
}

// mp2 TRUE: the page area of a notebook whose window would be the rectangle; FALSE: the window
// a page area of that size needs. The notebook's own size and place say how far apart they are.
MRESULT on_calc_page_rect(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2) {
    auto* rect = static_cast<RECTL*>(PVOIDFROMMP(mp1));
    if (rect == nullptr) return answer(false);
    RECTL window{};
    WinQueryWindowRect(hwnd, &window);
    const RECTL page = layout_of(hwnd, book).page;
    const LONG sign = LONGFROMMP(mp2) != FALSE ? 1 : -1;
    rect->xLeft += sign * (page.xLeft - window.xLeft);
    rect->yBottom += sign * (page.yBottom - window.yBottom);
    rect->xRight -= sign * (window.xRight - page.xRight);
    rect->yTop -= sign * (window.yTop - page.yTop);
    return answer(true);
}

MRESULT notebook_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(hwnd);
    Notebook* const state = notebook_of(hwnd);
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Notebook& book = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(hwnd, book);
        case WM_SIZE: return on_size(hwnd, book);
        case WM_SETFOCUS: return on_set_focus(hwnd, book, mp2);
        case WM_ENABLE: return on_enable(hwnd);
        case WM_PRESPARAMCHANGED: return on_pres_param_changed(hwnd, book, mp1, mp2);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return on_button_down(hwnd, book, mp1, mp2);
        case WM_MOUSEMOVE: return on_mouse_move(hwnd, book, mp1, mp2);
        case WM_BUTTON1UP: return on_button_up(hwnd, book, mp1);
        case WM_CHAR: return on_char(hwnd, book, mp1, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(0);  // an ordinary tab stop that keeps its arrow keys
        case BKM_INSERTPAGE: return on_insert_page(hwnd, book, mp1, mp2);
        case BKM_DELETEPAGE: return on_delete_page(hwnd, book, mp1, mp2);
        case BKM_TURNTOPAGE: return answer(turn_to(hwnd, book, page_of(mp1)));
        case BKM_QUERYPAGECOUNT: return MRFROMLONG(book.pages.count());
        case BKM_QUERYPAGEID: return on_query_page_id(book, mp1, mp2);
        case BKM_SETPAGEDATA: return on_set_page_data(book, mp1, mp2);
        case BKM_QUERYPAGEDATA: return on_query_page_data(book, mp1);
        case BKM_SETPAGEWINDOWHWND: return on_set_page_window(hwnd, book, mp1, mp2);
        case BKM_QUERYPAGEWINDOWHWND: return on_query_page_window(book, mp1);
        case BKM_SETTABTEXT: return on_set_tab_text(hwnd, book, mp1, mp2);
        case BKM_QUERYTABTEXT: return on_query_tab_text(book, mp1, mp2);
        case BKM_SETTABBITMAP: return on_set_tab_bitmap(hwnd, book, mp1, mp2);
        case BKM_QUERYTABBITMAP: return on_query_tab_bitmap(book, mp1);
        case BKM_SETSTATUSLINETEXT: return on_set_status_text(hwnd, book, mp1, mp2);
        case BKM_QUERYSTATUSLINETEXT: return on_query_status_text(book, mp1, mp2);
        case BKM_SETDIMENSIONS: return on_set_dimensions(hwnd, book, mp1, mp2);
        case BKM_CALCPAGERECT: return on_calc_page_rect(hwnd, book, mp1, mp2);
        case BKM_INVALIDATETABS: return on_invalidate_tabs(hwnd, book);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_notebook(HAB hab) {
    WinRegisterClass(hab, WC_NOTEBOOK, notebook_proc, CS_SIZEREDRAW | CS_CLIPCHILDREN, sizeof(void*));
}

}  // namespace pm::controls
