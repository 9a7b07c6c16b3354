// WinMessageBox: a dialog-bordered frame with an icon, the wrapped text and a row of push
// buttons, run by the platform's modal loop on the caller's thread (see pm/ctl_msgbox.h for the
// contract). The text and the icon are static windows of the client, above the buttons in
// z-order and outside their group, so the keys walk the buttons alone. The box's state lives on
// WinMessageBox's stack; the client finds it through its window word and only marks it done, so
// WinMessageBox decides when the box goes away.
#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "controls/modal_loop.h"
#include "pm/pm.h"

namespace pm::controls {
namespace {

constexpr PCSZ kClientClass = "PM_MessageBoxClient";
constexpr LONG kMargin = 12;
constexpr LONG kIconSize = 32;
constexpr LONG kMaxTextWidth = 320;
constexpr LONG kButtonGap = 8;
constexpr LONG kMinButtonWidth = 72;
constexpr LONG kDlgBorder = 3;

struct ButtonKind {
    ULONG id;
    PCSZ text;
};

constexpr ButtonKind kOk{MBID_OK, "~OK"}, kCancel{MBID_CANCEL, "~Cancel"}, kAbort{MBID_ABORT, "~Abort"},
    kRetry{MBID_RETRY, "~Retry"}, kIgnore{MBID_IGNORE, "~Ignore"}, kYes{MBID_YES, "~Yes"},
    kNo{MBID_NO, "~No"}, kHelp{MBID_HELP, "~Help"}, kEnter{MBID_ENTER, "~Enter"};

std::vector<ButtonKind> buttons_of(ULONG style) {
    std::vector<ButtonKind> set;
    switch (style & 0x000Fu) {
        case MB_OKCANCEL: set = {kOk, kCancel}; break;
        case MB_RETRYCANCEL: set = {kRetry, kCancel}; break;
        case MB_ABORTRETRYIGNORE: set = {kAbort, kRetry, kIgnore}; break;
        case MB_YESNO: set = {kYes, kNo}; break;
        case MB_YESNOCANCEL: set = {kYes, kNo, kCancel}; break;
        case MB_CANCEL: set = {kCancel}; break;
        case MB_ENTER: set = {kEnter}; break;
        case MB_ENTERCANCEL: set = {kEnter, kCancel}; break;
        default: set = {kOk}; break;
    }
    if ((style & MB_HELP) != 0) set.push_back(kHelp);
    return set;
}

ULONG icon_of(ULONG style) { return style & 0x00F0u; }

struct Box {
    ULONG style = 0;
    std::string text;
    std::vector<HWND> buttons;
    std::vector<ULONG> ids;
    ULONG default_id = MBID_OK;
    bool has_cancel = false;
    bool done = false;
    ULONG result = 0;
    HWND owner = NULLHANDLE;
};

Box* box_of(HWND client) { return static_cast<Box*>(WinQueryWindowPtr(client, 0)); }

void finish(Box& box, ULONG id) {
    if (box.done) return;
    box.done = true;
    box.result = id;
}

// The answer for Esc, closing and WM_QUIT: Cancel when there is one.
ULONG cancel_result(const Box& box) { return box.has_cancel ? ULONG{MBID_CANCEL} : box.default_id; }

// --- drawing -------------------------------------------------------------------------------

void draw_circle(HPS hps, LONG x, LONG y, LONG size, LONG color) {
    GpiSetColor(hps, color);
    POINTL corner{x, y};
    GpiMove(hps, &corner);
    POINTL opposite{x + size - 1, y + size - 1};
    GpiBox(hps, DRO_FILL, &opposite, size, size);
}

void fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    RECTL rect{x0, y0, x1, y1};
    WinFillRect(hps, &rect, color);
}

// A glyph drawn twice, one pixel apart, for a bolder stroke than the text font gives.
void draw_glyph(HPS hps, RECTL area, PCSZ glyph, LONG color) {
    for (const LONG dx : {0, 1}) {
        RECTL at{area.xLeft + dx, area.yBottom, area.xRight + dx, area.yTop};
        WinDrawText(hps, -1, glyph, &at, color, CLR_BACKGROUND, DT_CENTER | DT_VCENTER);
    }
}

// The icons: a question mark on blue, an exclamation sign on yellow, an "i" in a circle and a
// red stop sign, each kIconSize square with (x, y) its lower left corner.
void draw_icon(HPS hps, ULONG icon, LONG x, LONG y) {
    const LONG mid = x + kIconSize / 2;
    switch (icon) {
        case MB_ICONQUESTION:
            draw_circle(hps, x, y, kIconSize, CLR_DARKBLUE);
            draw_glyph(hps, RECTL{x, y, x + kIconSize, y + kIconSize}, "?", CLR_WHITE);
            break;
        case MB_ICONEXCLAMATION:
            draw_circle(hps, x, y, kIconSize, CLR_YELLOW);
            fill(hps, mid - 2, y + 12, mid + 2, y + 27, CLR_BLACK);
            fill(hps, mid - 2, y + 5, mid + 2, y + 9, CLR_BLACK);
            break;
        case MB_ICONASTERISK:
            draw_circle(hps, x, y, kIconSize, CLR_BLUE);
            draw_circle(hps, x + 3, y + 3, kIconSize - 6, CLR_WHITE);
            fill(hps, mid - 2, y + 7, mid + 2, y + 19, CLR_BLUE);
            fill(hps, mid - 2, y + 22, mid + 2, y + 26, CLR_BLUE);
            break;
        case MB_ICONHAND:
            draw_circle(hps, x, y, kIconSize, CLR_RED);
            fill(hps, x + 6, y + kIconSize / 2 - 3, x + kIconSize - 6, y + kIconSize / 2 + 3, CLR_WHITE);
            break;
        default: break;
    }
}

// The ground, for the client and for its icon.
void paint_ground(HWND hwnd, HPS hps) {
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
}

MRESULT on_paint(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    paint_ground(hwnd, hps);
    WinEndPaint(hps);
    return nullptr;
}

// The icon is an SS_ICON static whose painting is the box's: the icons are drawn shapes, not
// pointer pictures, so the box draws its own into the static's window; everything else (dialog
// code, hit testing, its place in the window tree) stays the static's. Every static has the same
// procedure, so one saved pointer serves every box.
std::atomic<PFNWP> g_static_proc{nullptr};

MRESULT icon_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        paint_ground(hwnd, hps);
        if (const Box* box = box_of(WinQueryWindow(hwnd, QW_PARENT)))
            draw_icon(hps, icon_of(box->style), 0, 0);
        WinEndPaint(hps);
        return nullptr;
    }
    const PFNWP static_proc = g_static_proc.load();
    return static_proc != nullptr ? static_proc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// --- behaviour -----------------------------------------------------------------------------

MRESULT on_command(HWND hwnd, MPARAM mp1) {
    Box* box = box_of(hwnd);
    if (box == nullptr) return nullptr;
    const ULONG id = SHORT1FROMMP(mp1);
    if (std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end()) finish(*box, id);
    return nullptr;
}

// The Help button tells the owner, as a help request from the box; the box stays.
MRESULT on_help(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    Box* box = box_of(hwnd);
    if (box != nullptr && box->owner != NULLHANDLE && WinIsWindow(NULLHANDLE, box->owner))
        WinSendMsg(box->owner, WM_HELP, mp1, mp2);
    return nullptr;
}

MRESULT on_close(HWND hwnd) {
    if (Box* box = box_of(hwnd)) finish(*box, cancel_result(*box));
    return nullptr;
}

// Enter presses the button with the default emphasis: the style's default button until the keys
// move the focus, then the focused one.
void press_emphasised(const Box& box) {
    for (const HWND button : box.buttons) {
        const ULONG code = LONGFROMMR(WinSendMsg(button, WM_QUERYDLGCODE, MPVOID, MPVOID));
        if ((code & DLGC_DEFAULT) != 0) {
            WinSendMsg(button, BM_CLICK, MPVOID, MPVOID);
            return;
        }
    }
}

// Tab, Shift+Tab and the arrows move the focus among the buttons (left to right in z-order),
// wrapping; the default emphasis goes with the focus, as in the platform's dialogs.
void move_focus(HWND client, const Box& box, ULONG code) {
    const HWND to = WinEnumDlgItem(client, WinQueryFocus(HWND_DESKTOP), code);
    if (to == NULLHANDLE) return;
    for (const HWND button : box.buttons)
        WinSendMsg(button, BM_SETDEFAULT, MPFROMSHORT(button == to ? TRUE : FALSE), MPVOID);
    WinSetFocus(HWND_DESKTOP, to);
}

// The EDI_ code a focus-moving key walks by; none for other keys.
std::optional<ULONG> walk_code(USHORT vk) {
    switch (vk) {
        case VK_TAB: return EDI_NEXTTABITEM;
        case VK_BACKTAB: return EDI_PREVTABITEM;
        case VK_RIGHT:
        case VK_DOWN: return EDI_NEXTGROUPITEM;
        case VK_LEFT:
        case VK_UP: return EDI_PREVGROUPITEM;
        default: return std::nullopt;
    }
}

bool press_mnemonic(const Box& box, USHORT character) {
    for (const HWND button : box.buttons) {
        if (WinSendMsg(button, WM_MATCHMNEMONIC, MPFROMSHORT(character), MPVOID) != nullptr) {
            WinSendMsg(button, BM_CLICK, MPVOID, MPVOID);
            return true;
        }
    }
    return false;
}

MRESULT on_char(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    Box* box = box_of(hwnd);
    const USHORT flags = SHORT1FROMMP(mp1);
    if (box == nullptr || (flags & KC_KEYUP) != 0) return MRFROMLONG(FALSE);
    if ((flags & KC_VIRTUALKEY) != 0) {
        const USHORT vk = SHORT2FROMMP(mp2);
        if (vk == VK_ENTER || vk == VK_NEWLINE) {
            press_emphasised(*box);
            return MRFROMLONG(TRUE);
        }
        if (const std::optional<ULONG> code = walk_code(vk)) {
            move_focus(hwnd, *box, *code);
            return MRFROMLONG(TRUE);
        }
        if (vk == VK_ESC) {
            if (box->has_cancel) finish(*box, MBID_CANCEL);
            return MRFROMLONG(TRUE);
        }
    }
    if ((flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 &&
        press_mnemonic(*box, SHORT1FROMMP(mp2)))
        return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: return on_paint(hwnd);
        case WM_COMMAND: return on_command(hwnd, mp1);
        case WM_HELP: return on_help(hwnd, mp1, mp2);
        case WM_CLOSE: return on_close(hwnd);
        case WM_CHAR: return on_char(hwnd, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A box without MB_MOVEABLE refuses to be moved: its frame is subclassed to drop the moves.
// Every frame has the same procedure, so one saved pointer serves every box.
std::atomic<PFNWP> g_frame_proc{nullptr};

MRESULT fixed_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_TRACKFRAME:
            if ((SHORT1FROMMP(mp1) & TF_MOVE) == TF_MOVE) return MRFROMLONG(FALSE);
            break;
        case WM_SYSCOMMAND:
            if (SHORT1FROMMP(mp1) == SC_MOVE) return nullptr;
            break;
        default: break;
    }
    const PFNWP frame_proc = g_frame_proc.load();
    return frame_proc != nullptr ? frame_proc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// --- layout --------------------------------------------------------------------------------

struct Size {
    LONG cx = 0;
    LONG cy = 0;
};

// The text broken into lines no wider than kMaxTextWidth, as a word-breaking static breaks it:
// how many lines (at least one), how high each is, and the widest one's width.
struct TextSize {
    LONG cx = 0;
    LONG lines = 0;
    LONG line_height = 0;
};

TextSize measure_text(HPS hps, const std::string& text) {
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    TextSize size;
    size.line_height = std::max<LONG>(metrics.lMaxBaselineExt, 1);
    std::size_t at = 0;
    while (at < text.size()) {
        RECTL rect{0, 0, kMaxTextWidth, size.line_height};
        const auto rest = static_cast<LONG>(text.size() - at);
        const LONG used = WinDrawText(hps, rest, text.data() + at, &rect, SYSCLR_WINDOWSTATICTEXT,
                                      SYSCLR_DIALOGBACKGROUND, DT_QUERYEXTENT | DT_WORDBREAK | DT_TOP);
        if (used <= 0) break;
        ++size.lines;
        size.cx = std::max(size.cx, rect.xRight - rect.xLeft);
        at += static_cast<std::size_t>(used);
    }
    size.lines = std::max<LONG>(size.lines, 1);
    return size;
}

LONG button_width(HPS hps, PCSZ text) {
    RECTL rect{0, 0, 1000, 100};
    WinDrawText(hps, -1, text, &rect, SYSCLR_WINDOWTEXT, SYSCLR_DIALOGBACKGROUND,
                DT_QUERYEXTENT | DT_MNEMONIC);
    return std::max(kMinButtonWidth, rect.xRight - rect.xLeft + 2 * kMargin);
}

struct Layout {
    Size client;
    RECTL text{};  // the text static's place in the client
    LONG button_cx = 0;
    LONG button_cy = 0;
};

// The client width the title row needs so that the caption shows whole: the caption with a
// margin on either side, and the system-menu button (as wide as the title row is high).
LONG caption_width(HPS hps, PCSZ caption) {
    if (caption == nullptr || *caption == '\0') return 0;
    RECTL rect{0, 0, 2000, 100};
    WinDrawText(hps, -1, caption, &rect, SYSCLR_TITLETEXT, SYSCLR_ACTIVETITLE, DT_QUERYEXTENT);
    return rect.xRight - rect.xLeft + 2 * kMargin + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
}

// The text static is as wide as the room beside the icon, but no wider than the text was broken
// for, so that it breaks the text into the same lines.
Layout measure(const Box& box, PCSZ caption, const std::vector<ButtonKind>& kinds) {
    const HPS hps = WinGetPS(HWND_DESKTOP);
    const TextSize text = measure_text(hps, box.text);
    LONG button_cx = kMinButtonWidth;
    for (const ButtonKind& kind : kinds) button_cx = std::max(button_cx, button_width(hps, kind.text));
    const LONG title_cx = caption_width(hps, caption);
    WinReleasePS(hps);

    Layout layout;
    layout.button_cx = button_cx;
    layout.button_cy = text.line_height + 12;
    const bool icon = icon_of(box.style) != 0;
    const LONG text_left = kMargin + (icon ? kIconSize + kMargin : 0);
    const LONG text_cy = text.lines * text.line_height;
    const LONG body_cy = std::max(text_cy, icon ? kIconSize : 0);
    // Text shorter than the icon is centred against it.
    const LONG text_top_gap = icon && text_cy < kIconSize ? kMargin + (kIconSize - text_cy) / 2 : kMargin;
    const auto count = static_cast<LONG>(kinds.size());
    const LONG row_cx = count * button_cx + (count - 1) * kButtonGap;
    layout.client.cx = std::max(text_left + text.cx, row_cx) + kMargin;
    layout.client.cx = std::max({layout.client.cx, row_cx + 2 * kMargin, title_cx});
    layout.client.cy = kMargin + body_cy + kMargin + layout.button_cy + kMargin;
    const LONG text_cx = std::min(kMaxTextWidth, layout.client.cx - kMargin - text_left);
    const LONG text_top = layout.client.cy - text_top_gap;
    layout.text = RECTL{text_left, text_top - text_cy, text_left + text_cx, text_top};
    return layout;
}

// --- the box's life ------------------------------------------------------------------------

// Centred over the owner's frame, or the screen; kept on the screen.
POINTL place_of(HWND owner_frame, Size size) {
    RECTL over{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    const RECTL screen = over;
    SWP swp{};
    if (owner_frame != NULLHANDLE && WinQueryWindowPos(owner_frame, &swp) && WinIsWindowVisible(owner_frame))
        over = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    POINTL at{over.xLeft + (over.xRight - over.xLeft - size.cx) / 2,
              over.yBottom + (over.yTop - over.yBottom - size.cy) / 2};
    at.x = std::clamp(at.x, screen.xLeft, std::max(screen.xLeft, screen.xRight - size.cx));
    at.y = std::clamp(at.y, screen.yBottom, std::max(screen.yBottom, screen.yTop - size.cy));
    return at;
}

struct Created {
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
};

// The icon (when the style has one) and the text, at the top of the client's z-order. Neither is
// a tab stop nor starts a group, and the text shows its "~" as it is.
void create_statics(HWND client, const Box& box, const Layout& layout) {
    if (icon_of(box.style) != 0) {
        const HWND icon = WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_ICON, kMargin,
                                          layout.client.cy - kMargin - kIconSize, kIconSize, kIconSize,
                                          client, HWND_BOTTOM, MBID_ICON, nullptr, nullptr);
        const PFNWP old = WinSubclassWindow(icon, icon_proc);
        if (old != nullptr) g_static_proc = old;
    }
    const RECTL& at = layout.text;
    WinCreateWindow(client, WC_STATIC, box.text.c_str(),
                    WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, at.xLeft, at.yBottom,
                    at.xRight - at.xLeft, at.yTop - at.yBottom, client, HWND_BOTTOM, MBID_TEXT, nullptr,
                    nullptr);
}

Created create_box(HAB hab, HWND parent, Box& box, PCSZ caption, ULONG id, HWND owner_frame) {
    WinRegisterClass(hab, kClientClass, client_proc, CS_SIZEREDRAW, sizeof(void*));
    const std::vector<ButtonKind> kinds = buttons_of(box.style);
    const Layout layout = measure(box, caption, kinds);

    FRAMECDATA data{};
    data.cb = sizeof data;
    data.flCreateFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    Created made;
    made.frame =
        WinCreateWindow(parent, WC_FRAME, caption != nullptr ? caption : "", WS_CLIPSIBLINGS | WS_SAVEBITS, 0,
                        0, 0, 0, box.owner, HWND_TOP, id, &data, nullptr);
    if (made.frame == NULLHANDLE) return made;
    if ((box.style & MB_MOVEABLE) == 0) {
        const PFNWP old = WinSubclassWindow(made.frame, fixed_frame_proc);
        if (old != nullptr) g_frame_proc = old;
    }
    made.client = WinCreateWindow(made.frame, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, made.frame, HWND_TOP,
                                  FID_CLIENT, nullptr, nullptr);
    if (made.client == NULLHANDLE) return made;
    WinSetWindowPtr(made.client, 0, &box);
    create_statics(made.client, box, layout);

    const auto count = static_cast<LONG>(kinds.size());
    const LONG row_cx = count * layout.button_cx + (count - 1) * kButtonGap;
    LONG x = (layout.client.cx - row_cx) / 2;
    const ULONG def_index = std::min<ULONG>((box.style >> 8) & 0x0Fu, static_cast<ULONG>(count - 1));
    box.default_id = kinds[def_index].id;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The first button starts the group the arrows walk, which leaves out the statics above.
        ULONG style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0u);
        if (i == def_index) style |= BS_DEFAULT;
        if (kinds[i].id == MBID_HELP) style |= BS_HELP;
        // Each below the last, so that the z-order the keys walk runs left to right.
        const HWND button =
            WinCreateWindow(made.client, WC_BUTTON, kinds[i].text, style, x, kMargin, layout.button_cx,
                            layout.button_cy, made.client, HWND_BOTTOM, kinds[i].id, nullptr, nullptr);
        box.buttons.push_back(button);
        box.ids.push_back(kinds[i].id);
        if (kinds[i].id == MBID_CANCEL) box.has_cancel = true;
        x += layout.button_cx + kButtonGap;
    }

    const LONG title_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    const Size frame_size{layout.client.cx + 2 * kDlgBorder, layout.client.cy + 2 * kDlgBorder + title_cy};
    const POINTL at = place_of(owner_frame, frame_size);
    WinSetWindowPos(made.frame, HWND_TOP, at.x, at.y, frame_size.cx, frame_size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, box.buttons[def_index]);
    return made;
}

}  // namespace
}  // namespace pm::controls

using namespace pm::controls;

extern "C" ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                               ULONG flStyle) {
    if (pszText == nullptr) return MBID_ERROR;
    Box box;
    box.style = flStyle;
    box.text = pszText;
    box.owner = (hwndOwner == HWND_DESKTOP) ? NULLHANDLE : hwndOwner;
    const HWND parent = hwndParent == NULLHANDLE ? HWND_DESKTOP : hwndParent;
    const HWND focus_before = WinQueryFocus(HWND_DESKTOP);
    const HWND owner_frame = top_frame_of(box.owner);

    const Created made = create_box(NULLHANDLE, parent, box, pszCaption, idWindow, owner_frame);
    if (made.client == NULLHANDLE) {
        if (made.frame != NULLHANDLE) WinDestroyWindow(made.frame);
        return MBID_ERROR;
    }
    const HAB hab = WinQueryAnchorBlock(made.frame);
    const bool system_modal = (flStyle & MB_SYSTEMMODAL) != 0;
    const HWND sysmodal_before = WinQuerySysModalWindow(HWND_DESKTOP);
    if (system_modal) WinSetSysModalWindow(HWND_DESKTOP, made.frame);
    OwnerDisabled owner_disabled(system_modal ? NULLHANDLE : owner_frame, made.frame);

    // A WM_QUIT ends the box as Cancel would (or with the default button when there is no
    // Cancel) and is posted again for the loop outside.
    const std::optional<QMSG> quit = run_modal_loop(hab, MSGF_MESSAGEBOX, made.frame, box.done);
    if (!box.done) finish(box, cancel_result(box));  // a WM_QUIT, or the frame gone

    owner_disabled.enable_again();
    if (system_modal) WinSetSysModalWindow(HWND_DESKTOP, sysmodal_before);
    if (WinIsWindow(hab, made.frame)) WinDestroyWindow(made.frame);
    if (focus_before != NULLHANDLE && WinIsWindow(hab, focus_before)) WinSetFocus(HWND_DESKTOP, focus_before);
    pass_quit_on(quit);
    return box.result;
}
