/*
 * Keeps the process-wide table of window classes, in which a class is either predefined, told by a
 * nonzero number, or named, with number 0. Registration fills in a whole record first, then takes
 * wm_lock() and puts it in place of the one with the same key or at the end. Lookups hand out
 * shared pointers to const records, so a replaced record lives on while a window still holds it.
 */
#include "core/copy_text.h"
#include "core/window.h"

namespace pm::core {

namespace {

constexpr ULONG kMaxWindowWords = 4096;

// Predefined classes are passed as 0xFFFF in the high 16 bits and the number below.
bool is_predefined(PCSZ name, USHORT& number) {
    // The value is tested as a number before anything reads it as a string, since a predefined
    // class has no text behind it: 0xFFFF0003 gives number 3. The shift keeps all higher bits, so
    // a 64-bit address such as 0x7FFFFFFF0003 is not mistaken for one.
    const auto value = reinterpret_cast<uintptr_t>(name);
    if ((value >> 16) != 0xFFFFu) return false;
    number = static_cast<USHORT>(value & 0xFFFFu);
    return true;
}

std::vector<std::shared_ptr<const WindowClass>>& classes() {
    static std::vector<std::shared_ptr<const WindowClass>> table;
    return table;
}

}  // namespace

std::string predefined_class_name(USHORT number) {
    std::string name = "#";
    name += std::to_string(number);
    return name;
}

std::shared_ptr<const WindowClass> find_class(PCSZ name) {
    if (name == nullptr) return nullptr;
    USHORT number = 0;
    const bool predefined = is_predefined(name, number);
    if (predefined && number == 0) return nullptr;  // no such class; named classes carry number 0
    for (const auto& cls : classes()) {
        // A class named by the string "#3" has number 0 and so stays apart from predefined class
        // 3.
        if (predefined ? cls->number == number : (cls->number == 0 && cls->name == name)) return cls;
    }
    return nullptr;
}

}  // namespace pm::core

using namespace pm::core;

// Registering a name again replaces the class for windows created from then on; windows that
// exist keep the procedure they were made with.
extern "C" BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                                 ULONG cbWindowData) {
    if (pszClassName == nullptr || pfnWndProc == nullptr || cbWindowData > kMaxWindowWords) return FALSE;
    auto cls = std::make_shared<WindowClass>();
    USHORT number = 0;
    if (is_predefined(pszClassName, number)) {
        // Stored with number 0, it would pass for a class named "#0".
        if (number == 0) return FALSE;
        cls->name = predefined_class_name(number);
        cls->number = number;
    } else {
        if (*pszClassName == '\0') return FALSE;
        cls->name = pszClassName;
    }
    cls->proc = pfnWndProc;
    cls->style = flStyle;
    cls->window_words = cbWindowData;

    std::lock_guard guard(wm_lock());
    auto& table = classes();
    for (auto& existing : table) {
        if (existing->number == cls->number && existing->name == cls->name) {
            existing = std::move(cls);
            return TRUE;
        }
    }
    table.push_back(std::move(cls));
    return TRUE;
}

extern "C" BOOL WinQueryClassInfo(HAB, PCSZ pszClassName, PCLASSINFO pClassInfo) {
    if (pClassInfo == nullptr) return FALSE;
    std::lock_guard guard(wm_lock());
    const auto cls = find_class(pszClassName);
    if (!cls) return FALSE;
    pClassInfo->flClassStyle = cls->style;
    pClassInfo->pfnWindowProc = cls->proc;
    pClassInfo->cbWindowData = cls->window_words;
    return TRUE;
}

extern "C" LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch) {
    std::lock_guard guard(wm_lock());
    const Window* window = find_window(hwnd);
    if (window == nullptr) return 0;
    // Copied under the lock, which keeps the window from going away meanwhile.
    return copy_text(window->window_class->name, cchMax, pch);
}
