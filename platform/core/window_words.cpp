// Window words: the class's bytes of application words at offsets 0 and up, and the reserved
// words at negative indexes (id, style, procedure, queue). Any thread may read or write them.
#include <cstring>

#include "core/message_queue.h"
#include "core/thread_state.h"
#include "core/window.h"

using namespace pm::core;

namespace {

// The application words at index, if the window has sizeof(T) bytes there.
template <typename T>
unsigned char* word_at(Window& window, LONG index) {
    // The sign is tested before the cast, because -1 plus a two-byte size would wrap round to 1
    // and pass. With 8 bytes of words, a USHORT fits at index 6 (6 + 2 = 8) but not at 7.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > window.words.size()) return nullptr;
    // Points into the window's own storage, so it may be used only while wm_lock() is held.
    return window.words.data() + index;
}

template <typename T>
T read_word(HWND hwnd, LONG index) {
    std::lock_guard guard(wm_lock());
    Window* window = find_window(hwnd);
    if (window == nullptr) return T{};
    T value{};
    // Copied bytewise because an index need not be aligned for T. A bad handle or index gives
    // zero, the same as a stored zero.
    if (const unsigned char* bytes = word_at<T>(*window, index)) std::memcpy(&value, bytes, sizeof value);
    return value;
}

// T follows from the value passed, so the caller's argument type sets how many bytes are written.
template <typename T>
BOOL write_word(HWND hwnd, LONG index, T value) {
    std::lock_guard guard(wm_lock());
    Window* window = find_window(hwnd);
    if (window == nullptr) return FALSE;
    unsigned char* bytes = word_at<T>(*window, index);
    if (bytes == nullptr) return FALSE;
    std::memcpy(bytes, &value, sizeof value);
    return TRUE;
}

}  // namespace

extern "C" USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    // The id is a field of the window record, not part of its words; other negative indexes fall
    // through to word_at and read as 0.
    if (index == QWS_ID) {
        std::lock_guard guard(wm_lock());
        const Window* window = find_window(hwnd);
        return window != nullptr ? window->id : 0;
    }
    return read_word<USHORT>(hwnd, index);
}

extern "C" BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    if (index == QWS_ID) {
        std::lock_guard guard(wm_lock());
        Window* window = find_window(hwnd);
        if (window == nullptr) return FALSE;
        window->id = us;
        return TRUE;
    }
    return write_word(hwnd, index, us);
}

extern "C" ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    if (index == QWL_STYLE || index == QWL_HMQ) {
        std::lock_guard guard(wm_lock());
        const Window* window = find_window(hwnd);
        if (window == nullptr) return 0;
        if (index == QWL_STYLE) return window->style;
        // The desktop and object windows are set up without a thread.
        if (window->thread == nullptr) return 0;
        // The thread's lock guards its queue pointer. It is taken after wm_lock(), the same order
        // as in window destruction; reversing it in one place could deadlock.
        std::lock_guard thread_guard(window->thread->lock);
        return window->thread->queue != nullptr ? window->thread->queue->hmq : NULLHANDLE;
    }
    return read_word<ULONG>(hwnd, index);
}

extern "C" BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    if (index == QWL_STYLE) {
        std::lock_guard guard(wm_lock());
        Window* window = find_window(hwnd);
        if (window == nullptr) return FALSE;
        // Replaces the whole style and only stores it: no message is sent and nothing is
        // repainted.
        window->style = ul;
        return TRUE;
    }
    // QWL_HMQ also ends here and is refused as a negative index, so the queue can be read but not
    // set.
    return write_word(hwnd, index, ul);
}

extern "C" PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    if (index == QWP_PFNWP) {
        std::lock_guard guard(wm_lock());
        const Window* window = find_window(hwnd);
        return window != nullptr ? reinterpret_cast<PVOID>(window->proc.load(std::memory_order_relaxed))
                                 : nullptr;
    }
    return read_word<PVOID>(hwnd, index);
}

extern "C" BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    if (index == QWP_PFNWP)
        return WinSubclassWindow(hwnd, reinterpret_cast<PFNWP>(p)) != nullptr ? TRUE : FALSE;
    return write_word(hwnd, index, p);
}
