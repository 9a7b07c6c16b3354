// Accelerator tables and their translation.
//
// A table is a copy of the caller's ACCELTABLE kept under a handle; the tables belong to the
// process, not to an anchor block (the program itself loads them with a made-up one), so
// WinCreateAccelTable does not examine its hab. A frame window's table is a field of its window
// record, which goes away with the window; the queue's table is a field of the calling thread's
// queue. The table store and the frames' fields are guarded by the window-manager lock; a
// queue's field is touched only by the queue's own thread. Destroying a table leaves the handle
// where it was set, but a destroyed table no longer translates or is reported by
// WinQueryAccelTable.
//
// Matching a WM_CHAR against an entry: key-downs, and for AF_LONEKEY entries only the release of
// a key pressed alone (KC_LONEKEY), which is how Alt alone reaches the action bar:
//   - AF_VIRTUALKEY: the virtual key (high word of mp2), when the message has KC_VIRTUALKEY;
//   - AF_SCANCODE: the scan code (high byte of mp1), when the message has KC_SCANCODE;
//   - AF_CHAR: the character (low word of mp2), letters without regard to case, when the message
//     has KC_CHAR, or when it has KC_CTRL or KC_ALT and a character: the platform reports the
//     character of a Ctrl or Alt combination without KC_CHAR;
//   - one kind per entry, taken in that order when an entry names several; an entry that names
//     none never matches;
//   - AF_SHIFT, AF_CONTROL and AF_ALT must equal KC_SHIFT, KC_CTRL and KC_ALT exactly.
// The first matching entry wins. The message becomes WM_SYSCOMMAND with AF_SYSCOMMAND, else
// WM_HELP with AF_HELP, else WM_COMMAND, for the target window, with mp1 the entry's command and
// mp2 MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE); its time and position are kept.
#include "input/accelerators.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/message_queue.h"
#include "core/painting.h"
#include "core/thread_state.h"
#include "core/window.h"
#include "gfx/handle_table.h"

using namespace pm::core;

namespace {

// Tables come from resources; no real one comes near this many entries.
constexpr USHORT kMaxEntries = 1024;

struct AccelTable {
    std::vector<ACCEL> entries;
};

using AccelTables = pm::HandleTable<AccelTable, 4096>;

// Window-manager lock held.
AccelTables& accel_tables() {
    static AccelTables tables;
    return tables;
}

// The keys the system translates for every frame after the frame's and the queue's tables.
constexpr ACCEL kSystemEntries[] = {
    {AF_VIRTUALKEY | AF_HELP, VK_F1, 0},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F4, SC_CLOSE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F5, SC_RESTORE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F7, SC_MOVE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F8, SC_SIZE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F9, SC_MINIMIZE},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_F10, SC_MAXIMIZE},
    {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F10, SC_APPMENU},
    {AF_VIRTUALKEY | AF_LONEKEY | AF_SYSCOMMAND, VK_ALT, SC_APPMENU},
    {AF_VIRTUALKEY | AF_ALT | AF_SYSCOMMAND, VK_SPACE, SC_SYSMENU},
    {AF_VIRTUALKEY | AF_SHIFT | AF_SYSCOMMAND, VK_ESC, SC_SYSMENU},
};

struct Key {
    USHORT flags;
    USHORT character;
    USHORT virtual_key;
    UCHAR scan_code;
};

// A key-down, or the release of a lone key.
bool translatable_key(const QMSG& message, Key& key) {
    if (message.msg != WM_CHAR) return false;
    key.flags = SHORT1FROMMP(message.mp1);
    if ((key.flags & KC_KEYUP) != 0 && (key.flags & KC_LONEKEY) == 0) return false;
    key.scan_code = CHAR4FROMMP(message.mp1);
    key.character = SHORT1FROMMP(message.mp2);
    key.virtual_key = SHORT2FROMMP(message.mp2);
    return true;
}

USHORT fold_case(USHORT character) {
    return character >= 'A' && character <= 'Z' ? static_cast<USHORT>(character - 'A' + 'a') : character;
}

bool same_shift_state(const ACCEL& entry, const Key& key) {
    const bool shift = (entry.fs & AF_SHIFT) != 0, control = (entry.fs & AF_CONTROL) != 0,
               alt = (entry.fs & AF_ALT) != 0;
    return shift == ((key.flags & KC_SHIFT) != 0) && control == ((key.flags & KC_CTRL) != 0) &&
           alt == ((key.flags & KC_ALT) != 0);
}

bool matches(const ACCEL& entry, const Key& key) {
    const bool lone_release = (key.flags & (KC_KEYUP | KC_LONEKEY)) == (KC_KEYUP | KC_LONEKEY);
    if (((entry.fs & AF_LONEKEY) != 0) != lone_release || !same_shift_state(entry, key)) return false;
    if ((entry.fs & AF_VIRTUALKEY) != 0) {
        return (key.flags & KC_VIRTUALKEY) != 0 && key.virtual_key == entry.key;
    }
    if ((entry.fs & AF_SCANCODE) != 0) {
        return (key.flags & KC_SCANCODE) != 0 && key.scan_code == entry.key;
    }
    if ((entry.fs & AF_CHAR) != 0) {
        const bool has_character =
            (key.flags & KC_CHAR) != 0 || ((key.flags & (KC_CTRL | KC_ALT)) != 0 && key.character != 0);
        return has_character && fold_case(key.character) == fold_case(entry.key);
    }
    return false;
}

// Rewrites message for target when an entry matches the key.
bool translate_with(std::span<const ACCEL> entries, const Key& key, HWND target, QMSG& message) {
    for (const ACCEL& entry : entries) {
        if (!matches(entry, key)) continue;
        message.hwnd = target;
        message.msg = (entry.fs & AF_SYSCOMMAND) != 0 ? WM_SYSCOMMAND
                      : (entry.fs & AF_HELP) != 0     ? WM_HELP
                                                      : WM_COMMAND;
        message.mp1 = MPFROMSHORT(entry.cmd);
        message.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        return true;
    }
    return false;
}

// Window-manager lock held.
const AccelTable* find_table(HACCEL haccel) {
    return haccel != NULLHANDLE ? accel_tables().find(haccel) : nullptr;
}

// The calling thread's queue, or nullptr.
MessageQueue* own_queue(HAB hab) {
    if (!is_own_anchor(hab)) return nullptr;
    ThreadState* self = current_thread_if_any();
    return self != nullptr ? self->queue : nullptr;
}

}  // namespace

namespace pm::input {

bool translate_accelerator(HAB, QMSG& message) {
    Key key{};
    if (!translatable_key(message, key)) return false;
    const ThreadState* self = current_thread_if_any();
    const HACCEL queue_table =
        self != nullptr && self->queue != nullptr ? self->queue->accel_table : NULLHANDLE;

    std::lock_guard guard(wm_lock());
    Window* window = find_window(message.hwnd);
    const Window* top = window != nullptr ? top_level_of(*window) : nullptr;
    if (top == nullptr) return false;
    for (const HACCEL haccel : {top->accel_table, queue_table}) {
        const AccelTable* table = find_table(haccel);
        if (table != nullptr && translate_with(table->entries, key, top->hwnd, message)) return true;
    }
    return translate_with(kSystemEntries, key, top->hwnd, message);
}

}  // namespace pm::input

extern "C" HACCEL WinCreateAccelTable(HAB, PACCELTABLE pAccelTable) {
    if (pAccelTable == nullptr) return NULLHANDLE;
    // Read as bytes: the entries run past the one that ACCELTABLE declares.
    const auto* bytes = reinterpret_cast<const unsigned char*>(pAccelTable);
    USHORT count = 0;
    std::memcpy(&count, bytes + offsetof(ACCELTABLE, cAccel), sizeof count);
    if (count > kMaxEntries) return NULLHANDLE;
    auto table = std::make_unique<AccelTable>();
    table->entries.resize(count);
    if (count != 0)
        std::memcpy(table->entries.data(), bytes + offsetof(ACCELTABLE, aaccel), count * sizeof(ACCEL));

    std::lock_guard guard(wm_lock());
    return accel_tables().allocate(std::move(table));
}

extern "C" BOOL WinDestroyAccelTable(HACCEL haccel) {
    std::unique_ptr<AccelTable> table;
    {
        std::lock_guard guard(wm_lock());
        table = accel_tables().release(haccel);
    }
    return table != nullptr ? TRUE : FALSE;
}

// haccel NULLHANDLE takes the table away. A frame's table is set whatever hab says; the queue's
// (hwndFrame NULLHANDLE) needs hab to be the calling thread's, with a queue.
extern "C" BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame) {
    MessageQueue* queue = hwndFrame == NULLHANDLE ? own_queue(hab) : nullptr;
    if (hwndFrame == NULLHANDLE && queue == nullptr) return FALSE;

    std::lock_guard guard(wm_lock());
    if (haccel != NULLHANDLE && find_table(haccel) == nullptr) return FALSE;
    if (queue != nullptr) {
        queue->accel_table = haccel;
        return TRUE;
    }
    Window* frame = find_window(hwndFrame);
    if (frame == nullptr) return FALSE;
    frame->accel_table = haccel;
    return TRUE;
}

extern "C" HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame) {
    const MessageQueue* queue = hwndFrame == NULLHANDLE ? own_queue(hab) : nullptr;
    if (hwndFrame == NULLHANDLE && queue == nullptr) return NULLHANDLE;

    std::lock_guard guard(wm_lock());
    HACCEL haccel = NULLHANDLE;
    if (queue != nullptr) {
        haccel = queue->accel_table;
    } else if (const Window* frame = find_window(hwndFrame); frame != nullptr) {
        haccel = frame->accel_table;
    }
    return find_table(haccel) != nullptr ? haccel : NULLHANDLE;
}

// hab is not examined; hwnd must be a window and haccel a table.
extern "C" BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
    if (pqmsg == nullptr) return FALSE;
    Key key{};
    if (!translatable_key(*pqmsg, key)) return FALSE;

    std::lock_guard guard(wm_lock());
    const AccelTable* table = find_table(haccel);
    if (table == nullptr || find_window(hwnd) == nullptr) return FALSE;
    return translate_with(table->entries, key, hwnd, *pqmsg) ? TRUE : FALSE;
}
