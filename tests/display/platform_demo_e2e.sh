#!/usr/bin/env bash
# The whole stack on the SDL2 display under Xvfb: the platform demonstration makes a frame
# window with controls through the window system, they paint, and the compositor shows them in
# the host window. This script reads the screen back from the X server, checks colours at
# chosen points of the desktop and of the painted window, closes the host window as a window
# manager would, and expects the program to end with code 0.
#
# Usage: platform_demo_e2e.sh PLATFORM_DEMO SEND_WM_DELETE
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

program=$1
send_wm_delete=$2

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }

source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 24

env -u WAYLAND_DISPLAY PM_DISPLAY=sdl "$program" >"$tmp/client.out" 2>"$tmp/client.err" &
client_pid=$!
wait_for 100 bash -c "xdotool search --name '^Nelk$' >/dev/null 2>&1" || fail "no host window titled Nelk"
window=$(xdotool search --name '^Nelk$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
((WIDTH == 1024 && HEIGHT == 768)) || fail "the host window is ${WIDTH}x$HEIGHT"

# The colour at desktop device pixel ($1, $2), rows from the top, as "R G B".
pixel() {
    od -An -tu1 -j $((((Y + $2) * 1280 + X + $1) * 3)) -N3 "$tmp/screen.rgb" | xargs
}
expect_pixel() {
    local what=$1 got
    got=$(pixel "$2" "$3")
    [[ $got == "$4" ]] || fail "$what at ($2, $3) is ($got), expected ($4)"
}

# The program's frame: 380 x 230, centred, a sizing border, a title bar along its top; its
# client's face bare to the right of the entry field.
left=$(((1024 - 380) / 2))
top=$((768 - (768 - 230) / 2 - 230))
shown() {
    xwd -root -silent >"$tmp/screen.xwd" && convert "$tmp/screen.xwd" -depth 8 "rgb:$tmp/screen.rgb" &&
        [[ $(pixel $((left + 330)) $((top + 50))) == "204 204 204" ]]
}
wait_for 50 shown || fail "the client's face never showed (at $((left + 330)), $((top + 50)): $(pixel $((left + 330)) $((top + 50))))"
expect_pixel "the desktop" 5 5 "0 128 128"
expect_pixel "the desktop beside the frame" $((left - 3)) $((top + 50)) "0 128 128"
expect_pixel "the frame's border" "$left" $((top + 100)) "255 255 255"
expect_pixel "the active title bar" $((left + 130)) $((top + 12)) "0 0 128"
expect_pixel "the entry field" $((left + 250)) $((top + 58)) "255 255 204"

"$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for 50 bash -c "! kill -0 $client_pid 2>/dev/null" || fail "the program did not end after the close"
code=0
wait "$client_pid" || code=$?
client_pid=
((code == 0)) || fail "the program ended with code $code"
echo "ok"
