// The entry field (WC_ENTRYFIELD): its window procedure, its state's upkeep (scrolling, repaint,
// notifications, the blinking cursor) and the window and EM_ messages. Keyboard and pointer
// input are in entry_field_input.cpp, the text editing in entry_field_text.cpp, the look in
// entry_field_paint.cpp.
#include "controls/entry_field.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "controls/control_data.h"
#include "controls/controls.h"
#include "core/copy_text.h"
#include "pm/gpi.h"

namespace pm::controls {

namespace {

// One mode for the whole process, not one per field. It is atomic because fields on different
// threads may read and set it.
std::atomic<bool> g_insert_mode{true};

// FIXME: the platform has no clipboard yet; cut, copy and paste share this one within the process.
std::mutex g_clipboard_lock;
// Read and written only with g_clipboard_lock held.
std::string g_clipboard;

// Null until on_create has stored the pointer and again once on_destroy has cleared it;
// entry_field_proc relies on this to send such messages to the default procedure.
EntryField* field_of(HWND hwnd) { return static_cast<EntryField*>(WinQueryWindowPtr(hwnd, 0)); }

// A presentation space of the window for measuring, released at the end of the scope.
class MeasuringPs {
  public:
    explicit MeasuringPs(HWND hwnd) : hps_(WinGetPS(hwnd)) {}
    ~MeasuringPs() { WinReleasePS(hps_); }
    // A copy would release the same presentation space a second time.
    MeasuringPs(const MeasuringPs&) = delete;
    MeasuringPs& operator=(const MeasuringPs&) = delete;
    HPS get() const { return hps_; }

  private:
    HPS hps_;
};

// The order matters: the limit is set before the text so that it is already in force, and the text
// before the selection, which refers to positions in it. No notification is sent from here, since
// after_edit is not called.
MRESULT on_create(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    auto field = std::make_unique<EntryField>(hwnd);
    ENTRYFDATA data{};
    const bool has_data = read_control_data(mp1, data);
    if (has_data) field->text.set_limit(data.cchEditLimit);
    const auto* create = static_cast<const CREATESTRUCT*>(mp2);
    if (create != nullptr && create->pszText != nullptr) field->text.set_text(create->pszText);
    if (has_data) field->text.select(data.ichMinSel, data.ichMaxSel);
    // TRUE from WM_CREATE cancels the window's creation; the field is still owned by the
    // unique_ptr here and is freed on return.
    if (!WinSetWindowPtr(hwnd, 0, field.get())) return MRFROMLONG(TRUE);
    field.release();  // owned through the window word until WM_DESTROY
    return MRFROMLONG(FALSE);
}

MRESULT on_destroy(HWND hwnd) {
    // Takes ownership back from the window word, so the field is freed when this returns. The word
    // is cleared first, and the timer is stopped while the object still exists.
    const std::unique_ptr<EntryField> field(field_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (field != nullptr) field->stop_blinking();
    return nullptr;
}

MRESULT on_paint(EntryField& field) {
    const HPS hps = WinBeginPaint(field.hwnd(), NULLHANDLE, nullptr);
    // For an ES_UNREADABLE field this is the row of asterisks, so the painter never receives the
    // real characters through this string.
    const std::string shown = field.shown_text();
    paint_entry_field(hps, field.hwnd(), field.view(shown));
    WinEndPaint(hps);
    return nullptr;
}

MRESULT on_set_window_params(EntryField& field, const WNDPARAMS* params) {
    if (params == nullptr || (params->fsStatus & WPM_TEXT) == 0) return MRFROMLONG(FALSE);
    const std::string_view text =
        params->pszText != nullptr ? std::string_view(params->pszText, params->cchText) : "";
    const EntryFieldText::Edit edit = field.text.set_text(text);
    field.first_char = 0;
    field.after_edit(edit);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_window_params(EntryField& field, WNDPARAMS* params) {
    if (params == nullptr) return MRFROMLONG(FALSE);
    const std::string& text = field.text.text();
    if (params->fsStatus & WPM_TEXT) {
        const auto room = static_cast<LONG>(std::min<ULONG>(params->cchText, 0x7FFFFFFF));
        params->cchText = static_cast<ULONG>(core::copy_text(text, room, params->pszText));
    } else if (params->fsStatus & WPM_CCHTEXT) {
        params->cchText = static_cast<ULONG>(text.size());
    }
    if ((params->fsStatus & WPM_CTLDATA) && params->pCtlData != nullptr &&
        params->cbCtlData >= sizeof(ENTRYFDATA)) {
        const ENTRYFDATA data{sizeof(ENTRYFDATA), static_cast<USHORT>(field.text.limit()),
                              static_cast<USHORT>(field.text.selection_min()),
                              static_cast<USHORT>(field.text.selection_max())};
        std::memcpy(params->pCtlData, &data, sizeof data);
    }
    if (params->fsStatus & WPM_CBCTLDATA) params->cbCtlData = sizeof(ENTRYFDATA);
    if (params->fsStatus & WPM_CBPRESPARAMS) params->cbPresParams = 0;
    return MRFROMLONG(TRUE);
}

MRESULT on_size(EntryField& field) {
    // An empty edit changes no text: it scrolls to the cursor, repaints and restarts the blinking,
    // and can send EN_SCROLL but not EN_CHANGE.
    field.after_edit({});
    return nullptr;
}

// A disabled field shows no cursor; enabled again, it shows it at once if it has the focus.
MRESULT on_enable(EntryField& field) {
    if (field.enabled()) {
        field.input_seen();
    } else {
        // input_seen returns at once for a disabled field, so the timer has to be stopped and the
        // cursor hidden here.
        field.stop_blinking();
        field.cursor_shown = false;
    }
    WinInvalidateRect(field.hwnd(), nullptr, FALSE);
    return nullptr;
}

// New colours show at once; a new font moves the character boundaries, so the cursor is
// scrolled into view again.
MRESULT on_pres_param_changed(EntryField& field, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(field.hwnd(), WM_PRESPARAMCHANGED, mp1, mp2);
    field.after_edit({});
    return result;
}

// Reading the flag clears it, so a second query answers FALSE until another edit sets it.
MRESULT on_query_changed(EntryField& field) {
    const bool changed = field.changed;
    field.changed = false;
    return MRFROMLONG(changed ? TRUE : FALSE);
}

MRESULT on_query_sel(const EntryField& field) {
    return MRFROM2SHORT(field.text.selection_min(), field.text.selection_max());
}

MRESULT on_set_sel(EntryField& field, MPARAM mp1) {
    field.text.select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    field.after_edit({});
    return MRFROMLONG(TRUE);
}

MRESULT on_set_text_limit(EntryField& field, MPARAM mp1) {
    field.text.set_limit(SHORT1FROMMP(mp1));
    return MRFROMLONG(TRUE);
}

// FALSE means that nothing was cut, or that after_edit broke off during its notifications.
MRESULT on_cut(EntryField& field) { return MRFROMLONG(cut_selection(field) ? TRUE : FALSE); }

// Answers TRUE even where copy_selection declines, as with no selection or an ES_UNREADABLE field.
MRESULT on_copy(const EntryField& field) {
    copy_selection(field);
    return MRFROMLONG(TRUE);
}

MRESULT on_clear(EntryField& field) {
    // Without a selection erase_forward must not be reached, as there would be nothing marked to
    // clear. Unlike a cut, this leaves the shared clipboard as it was.
    if (field.read_only() || !field.text.has_selection()) return MRFROMLONG(FALSE);
    field.after_edit(field.text.erase_forward());
    return MRFROMLONG(TRUE);
}

MRESULT on_paste(EntryField& field) { return MRFROMLONG(paste(field) ? TRUE : FALSE); }

MRESULT on_query_first_char(const EntryField& field) { return MRFROMSHORT(field.first_char); }

MRESULT on_set_first_char(EntryField& field, MPARAM mp1) {
    // A position past the end is held to the text's size: 50 in a text of 10 characters gives 10.
    // The cursor is not brought into view, so the next after_edit on an ES_AUTOSCROLL field may
    // scroll again.
    field.first_char = std::min<std::size_t>(SHORT1FROMMP(mp1), field.text.size());
    WinInvalidateRect(field.hwnd(), nullptr, FALSE);
    field.notify(EN_SCROLL);
    return MRFROMLONG(TRUE);
}

MRESULT on_query_read_only(const EntryField& field) { return MRFROMLONG(field.read_only() ? TRUE : FALSE); }

MRESULT on_set_read_only(EntryField& field, MPARAM mp1) {
    const bool was = field.read_only();
    const ULONG style = field.style();
    WinSetWindowULong(field.hwnd(), QWL_STYLE,
                      LONGFROMMP(mp1) != 0 ? style | ES_READONLY : style & ~ES_READONLY);
    return MRFROMLONG(was ? TRUE : FALSE);
}

// The new mode applies to the other entry fields of the process too, though only this one's cursor
// is invalidated.
MRESULT on_set_insert_mode(EntryField& field, MPARAM mp1) {
    const bool was = insert_mode();
    set_insert_mode(LONGFROMMP(mp1) != 0);
    field.invalidate_cursor();
    return MRFROMLONG(was ? TRUE : FALSE);
}

MRESULT entry_field_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // WM_CREATE is handled before the lookup because the field does not exist yet. The handlers
    // below can then take it by reference, as a null one has already gone to the default
    // procedure.
    if (msg == WM_CREATE) return on_create(hwnd, mp1, mp2);
    EntryField* field = field_of(hwnd);
    if (field == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_DESTROY: return on_destroy(hwnd);
        case WM_PAINT: return on_paint(*field);
        case WM_SIZE: return on_size(*field);
        case WM_ENABLE: return on_enable(*field);
        case WM_PRESPARAMCHANGED: return on_pres_param_changed(*field, mp1, mp2);
        case WM_SETWINDOWPARAMS: return on_set_window_params(*field, static_cast<const WNDPARAMS*>(mp1));
        case WM_QUERYWINDOWPARAMS: return on_query_window_params(*field, static_cast<WNDPARAMS*>(mp1));
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
        case WM_CHAR: return on_char(*field, mp1, mp2);
        case WM_BUTTON1DOWN: return on_button1_down(*field, mp1, mp2);
        case WM_BUTTON1UP: return on_button1_up(*field, mp1, mp2);
        case WM_BUTTON1DBLCLK: return on_button1_dblclk(*field, mp1, mp2);
        case WM_MOUSEMOVE: return on_mouse_move(*field, mp1, mp2);
        case WM_SETFOCUS: return on_set_focus(*field, mp1, mp2);
        case WM_TIMER: return on_timer(*field, mp1, mp2);
        case EM_QUERYCHANGED: return on_query_changed(*field);
        case EM_QUERYSEL: return on_query_sel(*field);
        case EM_SETSEL: return on_set_sel(*field, mp1);
        case EM_SETTEXTLIMIT: return on_set_text_limit(*field, mp1);
        case EM_CUT: return on_cut(*field);
        case EM_COPY: return on_copy(*field);
        case EM_CLEAR: return on_clear(*field);
        case EM_PASTE: return on_paste(*field);
        case EM_QUERYFIRSTCHAR: return on_query_first_char(*field);
        case EM_SETFIRSTCHAR: return on_set_first_char(*field, mp1);
        case EM_QUERYREADONLY: return on_query_read_only(*field);
        case EM_SETREADONLY: return on_set_read_only(*field, mp1);
        case EM_SETINSERTMODE: return on_set_insert_mode(*field, mp1);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

bool insert_mode() { return g_insert_mode.load(); }
void set_insert_mode(bool insert) { g_insert_mode.store(insert); }

std::string EntryField::shown_text() const {
    // One asterisk per byte keeps offsets the same as in the real text, so the cursor, selection
    // and first_char need no translation: "abc" with the cursor at 2 is "***" with the cursor at
    // 2.
    if (style() & ES_UNREADABLE) return std::string(text.size(), '*');
    return text.text();
}

// The caller passes the result of shown_text, so painting and measuring work from the same
// characters, asterisks included.
EntryFieldView EntryField::view(const std::string& shown) const {
    EntryFieldView view;
    view.style = style();
    view.text = shown;
    view.first_char = first_char;
    view.cursor = text.cursor();
    view.selection_min = text.selection_min();
    view.selection_max = text.selection_max();
    view.focused = focused;
    view.enabled = enabled();
    view.cursor_shown = cursor_shown;
    view.overtype = !insert_mode();
    return view;
}

bool EntryField::notify(USHORT code) {
    const HWND owner = WinQueryWindow(hwnd_, QW_OWNER);
    if (owner != NULLHANDLE) {
        const USHORT id = WinQueryWindowUShort(hwnd_, QWS_ID);
        // Sent rather than posted, so the owner has finished handling the code before this
        // returns. A field without an owner sends nothing.
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd_));
    }
    return alive();
}

// The window record keeps a copy of the text, so that what reads it there (the dump) sees it.
void EntryField::mirror_text() {
    WNDPARAMS params{};
    params.fsStatus = WPM_TEXT;
    params.cchText = static_cast<ULONG>(text.size());
    params.pszText = const_cast<PSZ>(text.text().c_str());
    // Calls the default procedure directly. Sending the message to the window would reach
    // on_set_window_params, whose after_edit would call back into here.
    WinDefWindowProc(hwnd_, WM_SETWINDOWPARAMS, &params, MPVOID);
}

void EntryField::scroll_to_cursor() {
    if ((style() & ES_AUTOSCROLL) == 0) {
        // Without ES_AUTOSCROLL the view does not follow the cursor; first_char is only pulled
        // back when the text has become shorter than it.
        first_char = std::min(first_char, text.size());
        return;
    }
    const MeasuringPs ps(hwnd_);
    const std::string shown = shown_text();
    first_char = EntryFieldLayout(ps.get(), hwnd_, view(shown)).first_char_showing_cursor();
}

// The common end of edits, selection changes and resizes. The changed flag, the mirrored text and
// the scroll position are settled before the owner hears anything, so an owner that queries the
// field from its handler gets the new state. Notifications go out as EN_SCROLL, EN_CHANGE,
// EN_OVERFLOW, and the first false from notify ends the sequence and is passed on.
bool EntryField::after_edit(EntryFieldText::Edit edit) {
    const std::size_t first_before = first_char;
    if (edit.changed) {
        changed = true;
        mirror_text();
    }
    scroll_to_cursor();
    WinInvalidateRect(hwnd_, nullptr, FALSE);
    input_seen();
    if (first_char != first_before && !notify(EN_SCROLL)) return false;
    if (edit.changed && !notify(EN_CHANGE)) return false;
    if (edit.overflow && !notify(EN_OVERFLOW)) return false;
    return true;
}

void EntryField::invalidate_cursor() {
    const MeasuringPs ps(hwnd_);
    const std::string shown = shown_text();
    RECTL rect = EntryFieldLayout(ps.get(), hwnd_, view(shown)).cursor_rect();
    // Widened by a pixel on each side of the computed cursor rectangle.
    rect.xLeft -= 1;
    rect.xRight += 1;
    WinInvalidateRect(hwnd_, &rect, FALSE);
}

void EntryField::input_seen() {
    // Without the focus, or disabled, no timer is started and the cursor is not turned on.
    if (!focused || !enabled()) return;
    last_input_ms_ = WinGetCurrentTime(WinQueryAnchorBlock(hwnd_));
    if (!cursor_shown) {
        cursor_shown = true;
        invalidate_cursor();
    }
    // Restarted, so that the cursor stays shown for a whole period after each input.
    WinStartTimer(WinQueryAnchorBlock(hwnd_), hwnd_, kCursorTimer,
                  static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE)));
    blinking_ = true;
}

void EntryField::blink() {
    // A tick that arrives without the focus or after blinking has ended changes nothing on screen
    // and just stops the timer.
    if (!focused || !blinking_) return stop_blinking();
    if (WinGetCurrentTime(WinQueryAnchorBlock(hwnd_)) - last_input_ms_ >= kBlinkForMs) {
        // After kBlinkForMs without input the cursor stays on steadily; the timer runs again only
        // from the next input_seen.
        stop_blinking();
        cursor_shown = true;
    } else {
        cursor_shown = !cursor_shown;
    }
    invalidate_cursor();
}

// Leaves cursor_shown alone, so a caller that wants the cursor steady or hidden sets it
// afterwards.
void EntryField::stop_blinking() {
    WinStopTimer(WinQueryAnchorBlock(hwnd_), hwnd_, kCursorTimer);
    blinking_ = false;
}

bool cut_selection(EntryField& field) {
    if (field.read_only() || !field.text.has_selection()) return false;
    // Copied first, because erasing removes the selection that copy_selection reads.
    copy_selection(field);
    return field.after_edit(field.text.erase_forward());
}

void copy_selection(const EntryField& field) {
    // Declining leaves the clipboard's earlier contents in place. Masked text is not copied, so it
    // cannot be pasted in the clear into another field.
    if (!field.text.has_selection() || (field.style() & ES_UNREADABLE)) return;
    const std::lock_guard guard(g_clipboard_lock);
    g_clipboard.assign(field.text.selected());
}

bool paste(EntryField& field) {
    if (field.read_only()) return false;
    std::string chars;
    {
        // The text is copied out and the lock released before after_edit, which sends messages to
        // the owner. A handler that copied or pasted on this thread would otherwise lock the same
        // non-recursive mutex again.
        const std::lock_guard guard(g_clipboard_lock);
        chars = g_clipboard;
    }
    return field.after_edit(field.text.replace_selection(chars));
}

void register_entry_field(HAB hab) {
    // The window words hold just the EntryField pointer at offset 0, where field_of reads it.
    WinRegisterClass(hab, WC_ENTRYFIELD, entry_field_proc, CS_SIZEREDRAW, sizeof(EntryField*));
}

}  // namespace pm::controls
