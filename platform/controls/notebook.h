// What the notebook's page model (notebook_pages.cpp), its behaviour (notebook.cpp), its geometry
// (notebook_layout.cpp), its drawing (notebook_paint.cpp) and its pointer and keyboard handling
// (notebook_input.cpp) share.
//
// The state lives in a Notebook object owned by the window: made at WM_CREATE, kept at window
// word 0, destroyed at WM_DESTROY. Pages are kept in notebook order and named by page ids, handles
// given out from a counter, so that removing a page renames no other.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pm/controls.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace pm::controls {

struct NotebookPage {
    ULONG id = 0;
    USHORT style = 0;  // BKA_MAJOR, BKA_MINOR, BKA_STATUSTEXTON, BKA_AUTOPAGESIZE
    ULONG data = 0;
    std::string tab_text;
    HBITMAP tab_bitmap = NULLHANDLE;  // the application's; shown in place of the text when set
    std::string status_text;
    HWND window = NULLHANDLE;

    // Every page but a minor one has a tab along the major edge.
    bool has_tab() const { return (style & BKA_MINOR) == 0; }
};

class NotebookPages {
  public:
    std::size_t count() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }
    NotebookPage& at(std::size_t index) { return pages_[index]; }
    const NotebookPage& at(std::size_t index) const { return pages_[index]; }

    // The page with that id, or nullptr.
    NotebookPage* find(ULONG id);
    const NotebookPage* find(ULONG id) const;
    // The index of the page with that id.
    std::optional<std::size_t> index_of(ULONG id) const;

    // Inserts a page first, last (BKA_FIRST, BKA_LAST) or next to an existing one (BKA_NEXT,
    // BKA_PREV); its id, or 0 for an unknown place or neighbour.
    ULONG insert(USHORT style, USHORT place, ULONG neighbour);
    // Removes the page (with BKA_TAB, the minor pages after it too) and gives the pages removed,
    // none when there is no such page.
    std::vector<NotebookPage> erase(ULONG id, bool with_minor_pages);
    // Removes every page and gives them.
    std::vector<NotebookPage> take_all() { return std::exchange(pages_, {}); }

    // BKA_FIRST / BKA_LAST, or the page next to or before `from` (BKA_NEXT / BKA_PREV); 0 for none.
    ULONG neighbour(ULONG from, USHORT which) const;
    // The page with a tab nearest before or after `from` (the major tab that holds `from` when
    // going back from a minor page); 0 for none.
    ULONG tab_neighbour(ULONG from, bool forward) const;

  private:
    ULONG new_id();

    std::vector<NotebookPage> pages_;
    ULONG last_id_ = 0;
};

enum class TurnButton { kNone, kBack, kForward };

struct Notebook {
    NotebookPages pages;
    ULONG top = 0;  // the page on top, 0 when there is none
    bool has_focus = false;
    TurnButton pressed = TurnButton::kNone;  // held with button 1, the pointer captured
    bool over_pressed = false;               // the pointer is over the pressed button
    SIZEL tab_size{};                        // BKM_SETDIMENSIONS BKA_MAJORTAB; 0 measures the tabs' contents
    SIZEL button_size{};                     // BKM_SETDIMENSIONS BKA_PAGEBUTTON; 0 takes a size from the font
    SIZEL measured_tab{};                    // the tabs' contents measured; 0 until measured again
};

Notebook* notebook_of(HWND hwnd);

// ---- Geometry (notebook_layout.cpp), in the notebook's coordinates ----

constexpr LONG kBackPageLines = 3;  // back pages showing behind the top one
constexpr LONG kBackPageStep = 2;   // pixels between two back pages' edges
constexpr LONG kSheetEdge = 2;      // the raised edge of the sheet, the tabs and the turn buttons

// Where the major tabs run: BKS_MAJORTABTOP along the top, every other style along the right.
bool tabs_on_top(HWND hwnd);

struct NotebookLayout {
    RECTL book;    // the top page and the back pages behind it, tabs excluded
    RECTL body;    // the top page's sheet, with its raised edge
    RECTL page;    // where the page window goes
    RECTL status;  // the status line, left of the turn buttons
    RECTL back;    // the turn buttons
    RECTL forward;
    LONG back_dx = 0, back_dy = 0;  // the direction back pages stick out of the body (-1, 0, 1)
};
NotebookLayout layout_of(HWND hwnd, Notebook& book);

// The size of a major tab: BKM_SETDIMENSIONS's, else the widest text or bitmap with a margin.
SIZEL tab_size(HWND hwnd, Notebook& book);
// The rectangle of the n-th tab (counting pages with tabs only), the top page's tab included.
RECTL tab_rect(HWND hwnd, Notebook& book, const NotebookLayout& layout, std::size_t nth);
// The page whose tab is under the point, or 0.
ULONG tab_at(HWND hwnd, Notebook& book, POINTL point);
// The turn button under the point.
TurnButton button_at(HWND hwnd, Notebook& book, POINTL point);

// ---- Behaviour (notebook.cpp) ----

// Brings the page on top, shows and sizes its window, hides the one before and tells the owner;
// false when there is no such page or the notebook did not survive the notice.
bool turn_to(HWND hwnd, Notebook& book, ULONG page);
// The page to turn to by a turn button (or Alt+PageUp / Alt+PageDown); 0 for none.
ULONG turn_target(const Notebook& book, bool forward);

// ---- Input (notebook_input.cpp) ----

MRESULT on_button_down(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2);
MRESULT on_mouse_move(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2);
MRESULT on_button_up(HWND hwnd, Notebook& book, MPARAM mp1);
MRESULT on_char(HWND hwnd, Notebook& book, MPARAM mp1, MPARAM mp2);
// Lets go of a turn button held with the pointer, without turning.
void release_button(HWND hwnd, Notebook& book);

// ---- Drawing (notebook_paint.cpp) ----

void paint_notebook(HWND hwnd, Notebook& book);

}  // namespace pm::controls
