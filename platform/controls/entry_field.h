// The entry field's per-window state and the handlers its procedure forwards to. The state is
// made at WM_CREATE, kept in window word 0 and freed at WM_DESTROY; all of it is touched only by
// the thread that owns the window. The owner hears of changes through WM_CONTROL (EN_*), sent
// synchronously: a handler never touches the state after a notification that destroyed the
// window.
#pragma once

#include <string>

#include "controls/entry_field_look.h"
#include "controls/entry_field_text.h"
#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

// The blinking cursor's timer: one of the system's ids, clear of the application's.
constexpr ULONG kCursorTimer = 0xFFFF;
// The cursor stops blinking (and stays shown) this long after the last input.
constexpr ULONG kBlinkForMs = 30'000;

class EntryField {
  public:
    explicit EntryField(HWND hwnd) : hwnd_(hwnd) {}

    HWND hwnd() const { return hwnd_; }
    ULONG style() const { return WinQueryWindowULong(hwnd_, QWL_STYLE); }
    bool read_only() const { return (style() & ES_READONLY) != 0; }
    bool enabled() const { return (style() & WS_DISABLED) == 0; }

    EntryFieldText text;
    std::size_t first_char = 0;
    bool changed = false;  // since the last EM_QUERYCHANGED
    bool focused = false;
    bool cursor_shown = false;
    bool tracking = false;  // button 1 is selecting with the pointer captured

    // The state as the look sees it, and the layout measured now.
    EntryFieldView view(const std::string& shown) const;
    std::string shown_text() const;

    // Tells the owner; false when the field is gone afterwards.
    bool notify(USHORT code);
    // After the cursor, the selection or the text changed: scrolls the cursor into view (with
    // ES_AUTOSCROLL), repaints, and tells the owner of a change or an overflow. False when the
    // field is gone afterwards.
    bool after_edit(EntryFieldText::Edit edit);
    // Repaints the cursor's area only.
    void invalidate_cursor();

    // The blinking cursor: shown steadily and blinking again after input; stopped unfocused or
    // disabled.
    void input_seen();
    void blink();
    void stop_blinking();

  private:
    bool alive() const { return WinQueryWindowPtr(hwnd_, 0) == this; }
    void mirror_text();
    void scroll_to_cursor();

    HWND hwnd_;
    bool blinking_ = false;
    ULONG last_input_ms_ = 0;
};

// The system's insert mode, which every entry field shares (true: insert, false: overtype).
bool insert_mode();
void set_insert_mode(bool insert);

// Keyboard, pointer, focus and timer handlers (entry_field_input.cpp).
MRESULT on_char(EntryField& field, MPARAM mp1, MPARAM mp2);
MRESULT on_button1_down(EntryField& field, MPARAM mp1, MPARAM mp2);
MRESULT on_button1_up(EntryField& field, MPARAM mp1, MPARAM mp2);
MRESULT on_button1_dblclk(EntryField& field, MPARAM mp1, MPARAM mp2);
MRESULT on_mouse_move(EntryField& field, MPARAM mp1, MPARAM mp2);
MRESULT on_set_focus(EntryField& field, MPARAM mp1, MPARAM mp2);
MRESULT on_timer(EntryField& field, MPARAM mp1, MPARAM mp2);

// The edits the keyboard and the EM_ messages share; false when the field is gone afterwards.
bool cut_selection(EntryField& field);
void copy_selection(const EntryField& field);
bool paste(EntryField& field);

}  // namespace pm::controls
