// What the container's record store (container_records.cpp), its behaviour (container.cpp), its
// input (container_input.cpp), the placing of its views (container_layout.cpp), its scroll bar
// (container_scroll.cpp), its mini icons (container_icons.cpp) and its drawing
// (container_paint.cpp) share.
//
// The state lives in a Container object owned by the window: made at WM_CREATE, kept at window
// word 0, destroyed at WM_DESTROY, and with it every record it allocated. Records are memory the
// container owns and the application writes; the pointers the application passes are looked up
// among the container's records before they are used, never dereferenced on trust.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

// ---- Records ----

// A record the container allocated, and where it is in the container's tree when inserted.
struct RecordNode {
    std::unique_ptr<std::byte[]> memory;  // the RECORDCORE and the application's bytes after it
    bool inserted = false;
    bool marked = false;  // set while a chain or a list of records is being checked
    PRECORDCORE parent = nullptr;
    PRECORDCORE prev = nullptr;
    PRECORDCORE next = nullptr;
    PRECORDCORE first_child = nullptr;
    PRECORDCORE last_child = nullptr;
};

constexpr ULONG kMaxRecordExtra = 0xFFFF;

class Records {
  public:
    // `count` zeroed records of sizeof(RECORDCORE) + extra bytes, chained through
    // preccNextRecord; null when count is 0, extra is more than kMaxRecordExtra or memory is
    // short (then none is kept).
    PRECORDCORE allocate(ULONG extra, ULONG count);

    // Is the record one of the container's (inserted or not) / inserted in it?
    bool owns(const RECORDCORE* record) const { return nodes_.contains(record); }
    bool contains(const RECORDCORE* record) const;

    // Inserts `count` records of the chain that starts at first, after `order` (CMA_FIRST,
    // CMA_END or an inserted record among the parent's children), under parent (null: the top
    // level). False, inserting none, when a record of the chain is not the container's, is
    // inserted already or comes twice, or the order or parent is not in the container.
    bool insert(PRECORDCORE first, ULONG count, PRECORDCORE order, PRECORDCORE parent);
    // Takes the records (and their descendants) out of the container, freeing them with
    // `free_them`; all of them when records is empty. False, removing none, when one is not in it.
    bool remove(const PRECORDCORE* records, ULONG count, bool free_them);
    // Frees records that are not inserted; false, freeing none, when one is not the container's
    // or is inserted.
    bool free(const PRECORDCORE* records, ULONG count);

    ULONG inserted_count() const { return inserted_count_; }

    // Item order in the tree; null where there is none. A record passed must be the container's.
    PRECORDCORE first() const { return first_; }
    PRECORDCORE last() const { return last_; }
    const RecordNode& node(const RECORDCORE* record) const { return nodes_.find(record)->second; }
    // The record after `record` in a walk of the whole tree (parents before their children).
    PRECORDCORE next_in_tree(const RECORDCORE* record) const;

  private:
    RecordNode& node_of(const RECORDCORE* record) { return nodes_.find(record)->second; }
    // Checks the records of a list and marks them; unmarks them before returning false.
    bool mark_all(const PRECORDCORE* records, ULONG count, bool want_inserted);
    void unmark(const PRECORDCORE* records, ULONG count);
    void link(PRECORDCORE record, PRECORDCORE after, PRECORDCORE parent);
    void unlink(PRECORDCORE record);
    // Marks the record and its descendants not inserted and, with free_them, frees them.
    void drop_subtree(PRECORDCORE record, bool free_them);

    std::unordered_map<const RECORDCORE*, RecordNode> nodes_;
    PRECORDCORE first_ = nullptr;
    PRECORDCORE last_ = nullptr;
    ULONG inserted_count_ = 0;
};

// ---- Views ----

enum class View { kIcon, kName, kText, kTree };

// The view flWindowAttr asks for: CV_TREE before CV_ICON before CV_NAME; CV_TEXT and CV_DETAIL
// (which is not drawn) as the text view; the icon view when none is set.
View view_of(ULONG window_attr);

// Where a shown record lies, in record-area coordinates: x from the area's left edge, y up from
// the top of the records (so every y is 0 or below) before scrolling.
struct Cell {
    PRECORDCORE record = nullptr;
    RECTL rect{};
    LONG text_cx = 0;       // the width of the record's text, no wider than the area
    LONG parent_cell = -1;  // the tree view's cell of the parent, -1 at the top level
};

// The parts of a cell in the container's coordinates, as now scrolled: the icon's lower-left
// corner and handle (none: NULLHANDLE), the text and its box (the part drawn in the selection
// colours), and the tree view's expand box (empty when the record has no children).
struct CellParts {
    POINTL icon_at{0, 0};
    HPOINTER icon = NULLHANDLE;
    const char* text = nullptr;
    RECTL text_rect{};
    RECTL expander{};
};

struct Layout {
    bool valid = false;
    View view = View::kIcon;
    bool mini = false;        // small icons (always in the name and tree views)
    LONG line = 0;            // the height of a line of text (and of the title), 0 until laid out
    LONG height = 0;          // how far down the lowest cell reaches
    std::vector<Cell> cells;  // in the view's order
};

// ---- The control ----

class MiniIcons;

struct Container {
    Records records;
    CNRINFO info{};
    Layout layout;
    PRECORDCORE cursor = nullptr;  // the record with CRA_CURSORED, where the keyboard acts
    LONG scroll = 0;               // how many pixels the records are scrolled up
    bool has_focus = false;
    HWND vert_scroll = NULLHANDLE;
    std::unique_ptr<MiniIcons> minis;
};

// Geometry shared by behaviour and drawing, in the container's coordinates.
constexpr LONG kCnrBorder = 2;         // the sunken border round the records
constexpr LONG kCnrMargin = 3;         // between the area's edges and the cells, a text and its box
constexpr LONG kCnrIconSize = 32;      // the cell of an icon
constexpr LONG kCnrMiniIconSize = 16;  // the cell of a mini icon
constexpr LONG kCnrExpanderSize = 9;   // the tree view's expand box

// The area inside the border, left of the scroll bar; the title's band at its top (empty
// without CA_CONTAINERTITLE); the records' area below it.
RECTL inside_area(HWND hwnd);
RECTL title_rect(HWND hwnd, const Container& cnr);
RECTL records_area(HWND hwnd, const Container& cnr);

// Places the shown records for the current view and size, unless they are placed already;
// invalidate_layout makes the next call place them again (records, view, texts or size changed).
Layout& layout_of(HWND hwnd, Container& cnr);
void invalidate_layout(HWND hwnd, Container& cnr);
CellParts parts_of(HWND hwnd, Container& cnr, const Cell& cell);
// A cell's rectangle in the container's coordinates, as now scrolled.
RECTL window_rect(HWND hwnd, const Container& cnr, const RECTL& cell_rect);
// The index of the cell of a record, -1 when it is not shown.
LONG cell_index(const Layout& layout, const RECORDCORE* record);

// Does the record show its children?
bool is_expanded(const RECORDCORE* record);

// The scroll bar (container_scroll.cpp): made with the container, placed again when it is
// sized, showing how far the records are scrolled.
void create_scroll_bar(HWND hwnd, Container& cnr);
void place_scroll_bar(HWND hwnd, const Container& cnr);
// Keeps the scroll position in range and the bar in step with it; after any layout change.
void update_scroll_bar(HWND hwnd, Container& cnr);
bool set_scroll(HWND hwnd, Container& cnr, LONG scroll);
// Scrolls as little as shows the whole cell.
void scroll_into_view(HWND hwnd, Container& cnr, const RECTL& cell_rect);
MRESULT on_vscroll(HWND hwnd, Container& cnr, MPARAM mp2);

// Mini icons (container_icons.cpp): a pointer shrunk to kCnrMiniIconSize, made once per pointer
// and destroyed with the container.
class MiniIcons {
  public:
    MiniIcons() = default;
    MiniIcons(const MiniIcons&) = delete;
    MiniIcons& operator=(const MiniIcons&) = delete;
    ~MiniIcons();
    // The pointer itself when it is no larger than a mini icon; NULLHANDLE for no pointer.
    HPOINTER mini_of(HPOINTER pointer);

  private:
    std::vector<std::pair<HPOINTER, HPOINTER>> made_;  // (pointer, its mini icon)
};

// Emphasis (container.cpp). Sets or clears the emphasis bits of a record in the container; a
// selection in single selection clears the others, a cursor moves from the record that had it.
// The records whose emphasis changed are added to `changed` with the bits that changed.
using EmphasisChanges = std::vector<std::pair<PRECORDCORE, ULONG>>;
void set_emphasis(HWND hwnd, Container& cnr, PRECORDCORE record, bool on, ULONG emphasis,
                  EmphasisChanges& changed);
// Clears the selection of every record but keep (null: all).
void deselect_all_but(HWND hwnd, Container& cnr, const RECORDCORE* keep, EmphasisChanges& changed);
// Sends CN_EMPHASIS for each change; false when the container did not survive them.
bool notify_emphasis(HWND hwnd, const Container& cnr, const EmphasisChanges& changed);
// Sends CN_ENTER for the record (fKey TRUE for the Enter key); false when the container is gone.
bool notify_enter(HWND hwnd, const Container& cnr, PRECORDCORE record, bool by_key);
// The selection style: one record at most (CCS_SINGLESEL or no selection style), each record on
// its own (CCS_MULTIPLESEL), or a range with Ctrl toggling (CCS_EXTENDSEL).
bool is_single_selection(HWND hwnd);
bool is_multiple_selection(HWND hwnd);

// Input (container_input.cpp).
MRESULT on_button_down(HWND hwnd, Container& cnr, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT on_char(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2);

// Paints the container in response to WM_PAINT.
void paint_container(HWND hwnd, Container& cnr);

}  // namespace pm::controls
