// The static control's behaviour: its state, the picture handle (and the picture its text "#n"
// names, loaded at creation), the dialog code and mnemonic it answers, and repainting when what
// it shows changes. Drawing is in static_paint.cpp.
#include "controls/static_control.h"

#include <memory>
#include <string>

#include "controls/control_look.h"
#include "controls/controls.h"
#include "pm/gpi.h"
#include "pm/resources.h"

namespace pm::controls {

namespace {

StaticControl* control_of(HWND hwnd) { return static_cast<StaticControl*>(WinQueryWindowPtr(hwnd, 0)); }

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

void repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

MRESULT paint(HWND hwnd) {
    if (const StaticControl* control = control_of(hwnd)) {
        paint_static(hwnd, *control);
    } else {
        WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    }
    return nullptr;
}

// With SS_AUTOSIZE a static takes the size of its bitmap, keeping its upper left corner.
void fit_to_bitmap(HWND hwnd, HBITMAP bitmap) {
    LONG cx = 0, cy = 0;
    SWP swp{};
    if (!GpiQueryBitmapSize(bitmap, &cx, &cy) || !WinQueryWindowPos(hwnd, &swp)) return;
    WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - cy, cx, cy, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
}

// Shows picture from now on; a bitmap static with SS_AUTOSIZE takes its size.
void show(HWND hwnd, StaticControl& control, LHANDLE picture) {
    control.handle = picture;
    const ULONG style = style_of(hwnd);
    if (static_kind(style) == SS_BITMAP && (style & SS_AUTOSIZE) != 0 && picture != NULLHANDLE) {
        fit_to_bitmap(hwnd, picture);
    }
    repaint(hwnd);
}

// The number n of a text "#n": decimal digits, a 16-bit resource id.
bool picture_number(const std::string& text, ULONG* number) {
    if (text.size() < 2 || text.size() > 6 || text[0] != '#') return false;
    ULONG value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<ULONG>(text[i] - '0');
    }
    *number = value;
    return value <= 0xFFFF;
}

// The picture a kind of static names by number: bitmap or pointer n of the program's
// resources, which the static owns, or system pointer n, which nobody does.
void load_picture(HWND hwnd, StaticControl& control) {
    ULONG number = 0;
    if (!picture_number(static_text(hwnd), &number)) return;
    switch (static_kind(style_of(hwnd))) {
        case SS_BITMAP:
            control.loaded = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, number, 0, 0);
            show(hwnd, control, control.loaded);
            break;
        case SS_ICON:
            control.loaded = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, number);
            show(hwnd, control, control.loaded);
            break;
        case SS_SYSICON:
            show(hwnd, control, WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(number), FALSE));
            break;
        default: break;
    }
}

MRESULT create(HWND hwnd) {
    auto control = std::make_unique<StaticControl>();
    load_picture(hwnd, *control);
    WinSetWindowPtr(hwnd, 0, control.release());
    return MRFROMLONG(FALSE);
}

MRESULT destroy(HWND hwnd) {
    const std::unique_ptr<StaticControl> control(control_of(hwnd));
    WinSetWindowPtr(hwnd, 0, nullptr);
    if (control == nullptr || control->loaded == NULLHANDLE) return nullptr;
    if (static_kind(style_of(hwnd)) == SS_BITMAP) {
        GpiDeleteBitmap(control->loaded);
    } else {
        WinDestroyPointer(control->loaded);
    }
    return nullptr;
}

MRESULT set_handle(HWND hwnd, MPARAM mp1) {
    StaticControl* control = control_of(hwnd);
    if (control == nullptr) return MRFROMLONG(FALSE);
    show(hwnd, *control, static_cast<LHANDLE>(LONGFROMMP(mp1)));
    return MRFROMLONG(TRUE);
}

MRESULT query_handle(HWND hwnd) {
    const StaticControl* control = control_of(hwnd);
    return MRFROMLONG(control != nullptr ? control->handle : NULLHANDLE);
}

// Only the kinds that show their text have a mnemonic.
MRESULT match_mnemonic(HWND hwnd, MPARAM mp1) {
    const ULONG kind = static_kind(style_of(hwnd));
    if (kind != SS_TEXT && kind != SS_GROUPBOX) return MRFROMLONG(FALSE);
    return MRFROMLONG(matches_mnemonic(static_text(hwnd).c_str(), SHORT1FROMMP(mp1)) ? TRUE : FALSE);
}

MRESULT set_window_params(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
    repaint(hwnd);
    return result;
}

MRESULT changed(HWND hwnd) {
    repaint(hwnd);
    return nullptr;
}

MRESULT static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: return create(hwnd);
        case WM_DESTROY: return destroy(hwnd);
        case WM_PAINT: return paint(hwnd);
        case SM_SETHANDLE: return set_handle(hwnd, mp1);
        case SM_QUERYHANDLE: return query_handle(hwnd);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
        case WM_MATCHMNEMONIC: return match_mnemonic(hwnd, mp1);
        case WM_HITTEST: return MRFROMLONG(HT_TRANSPARENT);
        case WM_SETWINDOWPARAMS: return set_window_params(hwnd, msg, mp1, mp2);
        case WM_ENABLE: return changed(hwnd);
        case WM_PRESPARAMCHANGED: return changed(hwnd);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

std::string static_text(HWND hwnd) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(WinQueryWindowText(hwnd, length + 1, text.data())));
    return text;
}

void register_static(HAB hab) {
    WinRegisterClass(hab, WC_STATIC, static_proc, CS_SIZEREDRAW, sizeof(StaticControl*));
}

}  // namespace pm::controls
