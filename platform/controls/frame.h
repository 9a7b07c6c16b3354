// What the frame window's files share: the state one frame keeps, the layout of its frame
// controls (frame_layout.cpp), moving and sizing (frame_track.cpp) and drawing (frame_paint.cpp).
//
// The state lives in a Frame object owned by the window: made at WM_CREATE, kept in the last
// eight bytes of the frame words, destroyed at WM_DESTROY. The icon handle is only borrowed.
#pragma once

#include <array>
#include <vector>

#include "pm/controls.h"
#include "pm/win.h"

namespace pm::controls {

// Where the frame keeps its Frame pointer, and how many window words frames have.
inline constexpr LONG kFrameStateWord = 0x50;
inline constexpr ULONG kFrameWindowWords = 0x58;

// A move or size in progress: by the pointer (captured) or by the keyboard (the frame has the
// focus). edges are TF_* flags; keyboard sizing has none until the first arrow picks one. A move
// takes the frame along at once; a size shows the new place as an outline (four thin windows
// over everything) and gives it to the frame once, when the track ends.
struct Track {
    bool active = false;
    bool keyboard = false;
    ULONG edges = 0;
    POINTL start_pointer{0, 0};
    POINTL offset{0, 0};  // keyboard: how far the arrows have gone so far
    SWP start{};
    SWP target{};          // sizing: the place the outline shows
    HWND outline[4] = {};  // sizing: bottom, top, left and right sides of the outline
    HWND focus_before = NULLHANDLE;
};

struct Frame {
    ULONG create_flags = 0;  // FCF_*
    HPOINTER icon = NULLHANDLE;
    bool active = false;
    bool passing_syscommand = false;  // a WM_SYSCOMMAND is on its way to the client
    Track track;
    std::vector<HWND> hidden_while_minimized;
};

inline Frame* frame_of(HWND hwnd) { return static_cast<Frame*>(WinQueryWindowPtr(hwnd, kFrameStateWord)); }

// How wide the frame's border is, from its FS_* style: 4, 3, 1 or 0 pixels.
LONG border_width(ULONG style);

// Which frame controls a frame has and what size its frame is: what its layout depends on.
struct FrameParts {
    LONG cx = 0, cy = 0;
    LONG border = 0;
    bool sys_menu = false, title_bar = false, menu = false, vert_scroll = false, horz_scroll = false,
         client = false;
    int min_max_buttons = 0;
};

// The rectangles (frame coordinates) of the frame controls, empty for those not there.
struct FrameLayout {
    RECTL sys_menu{}, title_bar{}, min_max{}, menu{}, vert_scroll{}, horz_scroll{}, client{};
};

// Lays out the frame controls in a frame of that size (SV_* sizes from WinQuerySysValue).
FrameLayout layout_frame(const FrameParts& parts);
// The parts of an actual frame window.
FrameParts parts_of(HWND frame);

// The frame controls present: the children with one of the FID_ ids.
std::vector<HWND> frame_controls(HWND frame);
// WM_QUERYFRAMECTLCOUNT, WM_FORMATFRAME (mp1 room for the positions, mp2 the client rectangle
// out, either may be null) and laying the controls out as those two messages say.
MRESULT query_frame_ctl_count(HWND frame);
MRESULT format_frame(HWND frame, PSWP swps, PRECTL client_rect);
void update_frame(HWND frame);

// Moving and sizing (frame_track.cpp). begin_track starts by the pointer from where it is now
// (TF_* edges), begin_keyboard_track by the keyboard (TF_MOVE, or 0 for sizing).
bool begin_track(HWND frame, Frame& state, ULONG edges);
bool begin_keyboard_track(HWND frame, Frame& state, ULONG edges);
// The tracking halves of the frame's pointer and key messages; false when no track is on.
bool track_pointer_moved(HWND frame, Frame& state);
bool track_button_up(HWND frame, Frame& state);
bool track_key(HWND frame, Frame& state, MPARAM mp1, MPARAM mp2);
// Ends a track without taking its size (the frame is going): the outline and the capture go.
void cancel_track(HWND frame, Frame& state);
// The sizing edges (TF_*) under a point of the frame, 0 off the sizing border.
ULONG sizing_edges_at(HWND frame, POINTL point);
// The pointer that shows those edges.
HPOINTER sizing_pointer(ULONG edges);

// The frame controls' classes: the title bar (title_bar.cpp) and the min/max buttons
// (frame_buttons.cpp); and the sizing outline's (frame_track.cpp).
void register_title_bar(HAB hab);
void register_frame_buttons(HAB hab);
void register_track_outline(HAB hab);

// The system menu (system_menu.cpp): the FID_SYSMENU title-bar button with its pull-down of
// window commands, and the greying out of those the frame cannot do now, before it opens.
HWND create_system_menu(HWND frame);
void update_system_menu(HWND frame, const Frame& state, HWND pull_down);

// Paints the frame: its border and whatever its controls leave uncovered.
void paint_frame(HWND hwnd, const Frame& state);

}  // namespace pm::controls
