// The container control (WC_CONTAINER): its record messages, its settings (CNRINFO), emphasis and
// what it tells its owner. The record store is in container_records.cpp, the views' placing in
// container_layout.cpp, the pointer and keyboard in container_input.cpp, the drawing in
// container_paint.cpp.
//
// Emphasis: CRA_SELECTED and CRA_CURSORED are the user's; CRA_TARGET and CRA_INUSE are only
// drawn as the application sets them. One record at most is cursored. Every change of a record's
// emphasis, by the user or by CM_SETRECORDEMPHASIS, sends CN_EMPHASIS for that record, after all
// the changes are made: notifications are the last thing a handler does, since the owner may
// destroy the container or change its records while it handles one.
#include "controls/container.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "controls/controls.h"

namespace pm::controls {

namespace {

// Reads window word 0, which on_create fills and on_destroy clears, so the result is null before
// creation and after destruction. Callers must allow for that.
Container* container_of(HWND hwnd) { return static_cast<Container*>(WinQueryWindowPtr(hwnd, 0)); }
ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// The handle is tested first, since a window that is gone has no word to read. The second test
// compares addresses only and reads nothing through cnr, which may already have been deleted by a
// WM_DESTROY handled inside the owner's reply.
bool survived(HWND hwnd, const Container& cnr) {
    return WinIsWindow(WinQueryAnchorBlock(hwnd), hwnd) != FALSE && container_of(hwnd) == &cnr;
}

// Sends a CN_* code to the owner; false when the container did not survive it.
bool notify(HWND hwnd, const Container& cnr, USHORT code, MPARAM mp2) {
    // Owner and id are read before the send, because the window may not exist afterwards. Without
    // an owner nothing is sent and the result is still that of survived. The send is synchronous,
    // so callers can pass the address of a notice on their own stack as mp2. After a false result
    // neither cnr nor anything it owns may be touched.
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (owner != NULLHANDLE) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
    return survived(hwnd, cnr);
}

// The bits the emphasis messages deal in. CM_SETRECORDEMPHASIS refuses a request with any other
// bit, while CM_QUERYRECORDEMPHASIS merely masks others out. CRA_COLLAPSED is outside the set, so
// it cannot be changed as an emphasis.
constexpr ULONG kEmphasisBits = CRA_SELECTED | CRA_TARGET | CRA_CURSORED | CRA_INUSE;

// Queries answer -1 for a bad request, because null is already a valid answer meaning that there
// is no such record.
MRESULT error_record() { return reinterpret_cast<MRESULT>(static_cast<std::intptr_t>(-1)); }

}  // namespace

bool is_multiple_selection(HWND hwnd) { return (style_of(hwnd) & CCS_MULTIPLESEL) != 0; }
// A style with none of the three selection bits counts as single selection. With CCS_EXTENDSEL
// alone both this and is_multiple_selection are false, so extended selection is the case where
// neither holds.
bool is_single_selection(HWND hwnd) {
    return (style_of(hwnd) & CCS_SINGLESEL) != 0 || (style_of(hwnd) & (CCS_MULTIPLESEL | CCS_EXTENDSEL)) == 0;
}

// Walks the whole tree, children included, and adds an entry to changed for each record it
// deselects. A null keep matches no record, so everything is deselected. Nothing is sent here; the
// caller passes the list to notify_emphasis when its own work is done.
void deselect_all_but(HWND hwnd, Container& cnr, const RECORDCORE* keep, EmphasisChanges& changed) {
    for (PRECORDCORE r = cnr.records.first(); r != nullptr; r = cnr.records.next_in_tree(r)) {
        if (r == keep || (r->flRecordAttr & CRA_SELECTED) == 0) continue;
        r->flRecordAttr &= ~CRA_SELECTED;
        changed.emplace_back(r, CRA_SELECTED);
    }
    if (!changed.empty()) WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Switches the emphasis bits of one record on or off and appends what really changed to changed,
// without telling the owner. In a single selection container where A is selected, selecting B
// clears A first and then sets B, leaving the entries A: CRA_SELECTED and B: CRA_SELECTED. The
// record must not be null, as its attributes are read without a test.
void set_emphasis(HWND hwnd, Container& cnr, PRECORDCORE record, bool on, ULONG emphasis,
                  EmphasisChanges& changed) {
    if (on && (emphasis & CRA_SELECTED) != 0 && is_single_selection(hwnd))
        deselect_all_but(hwnd, cnr, record, changed);
    // The old cursor record gives up its bit before the new one gets it, which keeps at most one
    // record cursored. When the record is the cursor already, nothing needs clearing.
    if (on && (emphasis & CRA_CURSORED) != 0 && cnr.cursor != nullptr && cnr.cursor != record) {
        cnr.cursor->flRecordAttr &= ~CRA_CURSORED;
        changed.emplace_back(cnr.cursor, CRA_CURSORED);
    }
    const ULONG before = record->flRecordAttr;
    record->flRecordAttr = on ? before | emphasis : before & ~emphasis;
    // cnr.cursor is brought into line with the record's bit whichever way it went. Switching off
    // only CRA_SELECTED on the cursored record leaves its CRA_CURSORED bit, and so the cursor, in
    // place.
    if ((record->flRecordAttr & CRA_CURSORED) != 0)
        cnr.cursor = record;
    else if (cnr.cursor == record)
        cnr.cursor = nullptr;
    // Only bits that differ count as changes. If the record was already selected and both
    // CRA_SELECTED and CRA_CURSORED are switched on, flipped holds CRA_CURSORED alone; asking for
    // what is already set gives 0 and adds no entry.
    const ULONG flipped = before ^ record->flRecordAttr;
    if (flipped == 0) return;
    // One notice per record, naming every bit that changed.
    const auto known =
        std::find_if(changed.begin(), changed.end(), [record](const auto& c) { return c.first == record; });
    // The record may already be in the list when a caller passes the same list through several
    // calls, so its new bits are joined to the entry found.
    if (known != changed.end())
        known->second |= flipped;
    else
        changed.emplace_back(record, flipped);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Sends the collected changes in the order they were made. It stops at the first notice the
// container does not survive and returns false. The list must belong to the caller and not to the
// container, since it is still being walked after each send.
bool notify_emphasis(HWND hwnd, const Container& cnr, const EmphasisChanges& changed) {
    for (const auto& [record, bits] : changed) {
        NOTIFYRECORDEMPHASIS notice{hwnd, record, bits};
        if (!notify(hwnd, cnr, CN_EMPHASIS, &notice)) return false;
    }
    return true;
}

// The notice tells the owner whether a key or the pointer opened the record. As with notify, a
// false result means cnr is gone.
bool notify_enter(HWND hwnd, const Container& cnr, PRECORDCORE record, bool by_key) {
    NOTIFYRECORDENTER notice{hwnd, static_cast<ULONG>(by_key ? TRUE : FALSE), record};
    return notify(hwnd, cnr, CN_ENTER, &notice);
}

namespace {

// ---- Window messages ----

MRESULT on_create(HWND hwnd) {
    auto* cnr = std::make_unique<Container>().release();  // owned through the window word until WM_DESTROY
    cnr->minis = std::make_unique<MiniIcons>();
    cnr->info.cb = sizeof(CNRINFO);
    cnr->info.flWindowAttr = CV_ICON;
    cnr->info.cyLineSpacing = 2;
    cnr->info.cxTreeIndent = 16;
    cnr->info.cxTreeLine = 1;
    cnr->info.slBitmapOrIcon = SIZEL{kCnrIconSize, kCnrIconSize};
    cnr->info.slTreeBitmapOrIcon = SIZEL{kCnrMiniIconSize, kCnrMiniIconSize};
    // From here on container_proc finds the state. A message that arrives before this line goes to
    // WinDefWindowProc.
    WinSetWindowPtr(hwnd, 0, cnr);
    create_scroll_bar(hwnd, *cnr);
    // FALSE lets the creation of the window go on; TRUE would cancel it.
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    // Takes back the ownership that on_create released into the window word. The word is cleared
    // before the object is deleted at the end of the function, so later messages find no state and
    // survived reports false to any handler still waiting on the owner.
    const std::unique_ptr<Container> cnr(container_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    return nullptr;
}

MRESULT on_size(HWND hwnd, Container& cnr) {
    place_scroll_bar(hwnd, cnr);
    invalidate_layout(hwnd, cnr);
    return nullptr;
}

MRESULT on_set_focus(HWND hwnd, Container& cnr, MPARAM mp2) {
    const bool gaining = SHORT1FROMMP(mp2) != 0;
    // A repeated message for the state already held sends no notice and repaints nothing.
    if (cnr.has_focus == gaining) return nullptr;
    cnr.has_focus = gaining;
    EmphasisChanges changed;
    // A container that gains the focus without a cursor gets one, so that the keyboard has a place
    // to start: the first selected record in layout order, else the first record laid out. An
    // empty layout leaves the cursor null.
    if (gaining && cnr.cursor == nullptr) {
        const Layout& layout = layout_of(hwnd, cnr);
        const auto selected = std::find_if(layout.cells.begin(), layout.cells.end(), [](const Cell& cell) {
            return (cell.record->flRecordAttr & CRA_SELECTED) != 0;
        });
        if (selected != layout.cells.end())
            set_emphasis(hwnd, cnr, selected->record, true, CRA_CURSORED, changed);
        else if (!layout.cells.empty())
            set_emphasis(hwnd, cnr, layout.cells.front().record, true, CRA_CURSORED, changed);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    // The focus notice goes out before the emphasis notices, and those are sent only if the
    // container is still there. On losing the focus the list is empty, so no CN_EMPHASIS follows.
    if (!notify(hwnd, cnr, gaining ? CN_SETFOCUS : CN_KILLFOCUS, MPFROMHWND(hwnd))) return nullptr;
    notify_emphasis(hwnd, cnr, changed);
    return nullptr;
}

MRESULT on_enable(HWND hwnd, const Container& cnr) {
    // The scroll bar is a window of its own, so it has to be enabled or disabled along with the
    // container.
    WinEnableWindow(cnr.vert_scroll, WinIsWindowEnabled(hwnd));
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return nullptr;
}

// A new font changes every text's width and the line height.
MRESULT on_pres_param_changed(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    // The default handling runs first and supplies the result. The parameter that changed is not
    // examined, so a new colour also discards the layout.
    const MRESULT result = WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
    invalidate_layout(hwnd, cnr);
    return result;
}

// ---- Record messages ----

MRESULT on_alloc_record(Container& cnr, MPARAM mp1, MPARAM mp2) {
    return MRFROMP(cnr.records.allocate(LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
}

MRESULT on_insert_record(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    // A missing or too short RECORDINSERT is refused before any of its other fields is read. 0
    // means that the insertion failed; success returns the number of records now in the container,
    // not just those added.
    const auto* insert = static_cast<const RECORDINSERT*>(mp2);
    if (insert == nullptr || insert->cb < sizeof(RECORDINSERT)) return MRFROMLONG(0);
    if (!cnr.records.insert(static_cast<PRECORDCORE>(mp1), insert->cRecordsInsert, insert->pRecordOrder,
                            insert->pRecordParent)) {
        return MRFROMLONG(0);
    }
    // A parent shows its new children only once it is expanded.
    if (insert->pRecordParent != nullptr && !is_expanded(insert->pRecordParent)) {
        insert->pRecordParent->flRecordAttr |= CRA_COLLAPSED;
    }
    invalidate_layout(hwnd, cnr);
    return MRFROMLONG(cnr.records.inserted_count());
}

// The cursor does not stay on a record that has left the container.
void forget_removed(Container& cnr) {
    // Asks the record store, so it gives the right answer only after the removal has been made.
    if (cnr.cursor != nullptr && !cnr.records.contains(cnr.cursor)) cnr.cursor = nullptr;
}

MRESULT on_remove_record(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    const USHORT count = SHORT1FROMMP(mp2);
    const USHORT flags = SHORT2FROMMP(mp2);
    // A null array is an error only when records are counted in it; with a count of 0 it is passed
    // on to the store. Failure is -1 here, because 0 is a proper result once the container is
    // empty.
    if (count > 0 && mp1 == nullptr) return MRFROMLONG(-1);
    if (!cnr.records.remove(static_cast<const PRECORDCORE*>(mp1), count, (flags & CMA_FREE) != 0)) {
        return MRFROMLONG(-1);
    }
    forget_removed(cnr);
    invalidate_layout(hwnd, cnr);
    return MRFROMLONG(cnr.records.inserted_count());
}

MRESULT on_free_record(Container& cnr, MPARAM mp1, MPARAM mp2) {
    return MRFROMLONG(cnr.records.free(static_cast<const PRECORDCORE*>(mp1), SHORT1FROMMP(mp2)) ? TRUE
                                                                                                : FALSE);
}

MRESULT on_query_record(const Container& cnr, MPARAM mp1, MPARAM mp2) {
    const USHORT command = SHORT1FROMMP(mp2);
    const Records& records = cnr.records;
    // CMA_FIRST and CMA_LAST need no reference record, so they are answered before mp1 is looked
    // at.
    if (command == CMA_FIRST) return MRFROMP(records.first());
    if (command == CMA_LAST) return MRFROMP(records.last());
    const auto* record = static_cast<const RECORDCORE*>(mp1);
    // The record comes from the application, so its membership is checked before its node is
    // looked up. Below this point null means that there is no such neighbour.
    if (!records.contains(record)) return error_record();
    const RecordNode& node = records.node(record);
    switch (command) {
        case CMA_NEXT: return MRFROMP(node.next);
        case CMA_PREV: return MRFROMP(node.prev);
        case CMA_FIRSTCHILD: return MRFROMP(node.first_child);
        case CMA_LASTCHILD: return MRFROMP(node.last_child);
        case CMA_PARENT: return MRFROMP(node.parent);
        default: return error_record();
    }
}

// The records are searched in item order, parents before their children.
MRESULT on_query_record_emphasis(const Container& cnr, MPARAM mp1, MPARAM mp2) {
    const ULONG emphasis = LONGFROMMP(mp2) & kEmphasisBits;
    const auto* after = static_cast<const RECORDCORE*>(mp1);
    // mp1 holds either a record or the constant CMA_FIRST in place of a pointer. It is compared as
    // an address and must be recognised before it is treated as a record.
    const bool from_start =
        after == reinterpret_cast<const RECORDCORE*>(static_cast<std::uintptr_t>(CMA_FIRST));
    if (emphasis == 0 || (!from_start && !cnr.records.contains(after))) return error_record();
    // The search starts after the given record, so an application can list all matches by passing
    // each result back in. A record matches only if it has every requested bit: asking for
    // CRA_SELECTED and CRA_CURSORED together skips one that is merely selected.
    PRECORDCORE r = from_start ? cnr.records.first() : cnr.records.next_in_tree(after);
    while (r != nullptr && (r->flRecordAttr & emphasis) != emphasis) r = cnr.records.next_in_tree(r);
    return MRFROMP(r);
}

MRESULT on_set_record_emphasis(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    auto* record = static_cast<PRECORDCORE>(mp1);
    const ULONG emphasis = SHORT2FROMMP(mp2);
    // The whole request is refused if any bit is unsupported, so a record is never partly changed.
    if (!cnr.records.contains(record) || emphasis == 0 || (emphasis & ~kEmphasisBits) != 0)
        return MRFROMLONG(FALSE);
    EmphasisChanges changed;
    set_emphasis(hwnd, cnr, record, SHORT1FROMMP(mp2) != 0, emphasis, changed);
    notify_emphasis(hwnd, cnr, changed);
    return MRFROMLONG(TRUE);
}

MRESULT on_invalidate_record(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    const auto* records = static_cast<const PRECORDCORE*>(mp1);
    const USHORT count = SHORT1FROMMP(mp2);
    // A null array stands for all records, whatever the count. Otherwise the named records are
    // only checked for membership, and the whole layout is discarded either way.
    if (records != nullptr) {
        for (USHORT i = 0; i < count; ++i) {
            if (!cnr.records.contains(records[i])) return MRFROMLONG(FALSE);
        }
    }
    invalidate_layout(hwnd, cnr);
    return MRFROMLONG(TRUE);
}

// ---- Settings ----

MRESULT on_query_cnr_info(const Container& cnr, MPARAM mp1, MPARAM mp2) {
    if (mp1 == nullptr) return MRFROMLONG(0);
    // Works on a copy so that the record count can be filled in at the time of asking. At most the
    // caller's buffer size is copied, which may cut the structure short, and the result is the
    // number of bytes written.
    CNRINFO info = cnr.info;
    info.cRecords = cnr.records.inserted_count();
    const std::size_t bytes = std::min<std::size_t>(LONGFROMMP(mp2), sizeof info);
    std::memcpy(mp1, &info, bytes);
    return MRFROMLONG(bytes);
}

// Takes over only the fields named in the mask and leaves the rest as they were. Negative spacing,
// indent and line widths become 0, so a cyLineSpacing of -5 is stored as 0. Mask bits not tested
// here are ignored, and the result is still TRUE.
MRESULT on_set_cnr_info(HWND hwnd, Container& cnr, MPARAM mp1, MPARAM mp2) {
    const auto* from = static_cast<const CNRINFO*>(mp1);
    const ULONG fields = LONGFROMMP(mp2);
    if (from == nullptr) return MRFROMLONG(FALSE);
    CNRINFO& info = cnr.info;
    if ((fields & CMA_PSORTRECORD) != 0) info.pSortRecord = from->pSortRecord;
    if ((fields & CMA_PFIELDINFOLAST) != 0) info.pFieldInfoLast = from->pFieldInfoLast;
    if ((fields & CMA_FLWINDOWATTR) != 0) info.flWindowAttr = from->flWindowAttr;
    if ((fields & CMA_LINESPACING) != 0) info.cyLineSpacing = std::max<LONG>(from->cyLineSpacing, 0);
    if ((fields & CMA_CXTREEINDENT) != 0) info.cxTreeIndent = std::max<LONG>(from->cxTreeIndent, 0);
    if ((fields & CMA_CXTREELINE) != 0) info.cxTreeLine = std::max<LONG>(from->cxTreeLine, 0);
    if ((fields & CMA_CNRTITLE) != 0) info.pszCnrTitle = from->pszCnrTitle;
    if ((fields & CMA_DELTA) != 0) info.cDelta = from->cDelta;
    if ((fields & CMA_SLBITMAPORICON) != 0) info.slBitmapOrIcon = from->slBitmapOrIcon;
    // Happens whenever the view attributes are set, even to the value they had, and before the
    // layout is discarded.
    if ((fields & CMA_FLWINDOWATTR) != 0) cnr.scroll = 0;  // a new view starts at its top
    invalidate_layout(hwnd, cnr);
    return MRFROMLONG(TRUE);
}

MRESULT container_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return on_create(hwnd);
    Container* const state = container_of(hwnd);
    // Covers messages that arrive before on_create has stored the state or after on_destroy has
    // cleared it.
    if (state == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Container& cnr = *state;
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: paint_container(hwnd, cnr); return nullptr;
        case WM_SIZE: return on_size(hwnd, cnr);
        // Both messages share one handler, which gets msg to tell a double click from a single
        // press.
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return on_button_down(hwnd, cnr, msg, mp1, mp2);
        case WM_CHAR: return on_char(hwnd, cnr, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(hwnd, cnr, mp2);
        case WM_ENABLE: return on_enable(hwnd, cnr);
        case WM_VSCROLL: return on_vscroll(hwnd, cnr, mp2);
        case WM_PRESPARAMCHANGED: return on_pres_param_changed(hwnd, cnr, mp1, mp2);
        case WM_QUERYDLGCODE: return MRFROMLONG(0);  // an ordinary tab stop that keeps its arrow keys
        case CM_ALLOCRECORD: return on_alloc_record(cnr, mp1, mp2);
        case CM_INSERTRECORD: return on_insert_record(hwnd, cnr, mp1, mp2);
        case CM_REMOVERECORD: return on_remove_record(hwnd, cnr, mp1, mp2);
        case CM_FREERECORD: return on_free_record(cnr, mp1, mp2);
        case CM_QUERYRECORD: return on_query_record(cnr, mp1, mp2);
        case CM_QUERYRECORDEMPHASIS: return on_query_record_emphasis(cnr, mp1, mp2);
        case CM_SETRECORDEMPHASIS: return on_set_record_emphasis(hwnd, cnr, mp1, mp2);
        case CM_INVALIDATERECORD: return on_invalidate_record(hwnd, cnr, mp1, mp2);
        case CM_ARRANGE: invalidate_layout(hwnd, cnr); return MRFROMLONG(TRUE);
        case CM_QUERYCNRINFO: return on_query_cnr_info(cnr, mp1, mp2);
        case CM_SETCNRINFO: return on_set_cnr_info(hwnd, cnr, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void register_container(HAB hab) {
    // Reserves window words for one pointer at offset 0, the place container_of reads.
    // CS_SIZEREDRAW has the whole window repainted when its size changes.
    WinRegisterClass(hab, WC_CONTAINER, container_proc, CS_SIZEREDRAW, sizeof(void*));
}

}  // namespace pm::controls
