#!/usr/bin/env bash
# The whole stack on the SDL2 display under Xvfb: the program makes a window through the
# window system, paints it, and the compositor shows it in the host window. This script reads
# the screen back from the X server, checks colours at chosen points of the desktop and of the
# painted window, closes the host window as a window manager would, and expects the program to
# end with code 0.
#
# Usage: nelk_window_e2e.sh PROGRAM SEND_WM_DELETE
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

# The program's window: 380 x 220, centred, a title strip 22 pixels high along its top, its
# face bare to the right of the entry field.
left=$(((1024 - 380) / 2))
top=$((768 - (768 - 220) / 2 - 220))
shown() {
    xwd -root -silent >"$tmp/screen.xwd" && convert "$tmp/screen.xwd" -depth 8 "rgb:$tmp/screen.rgb" &&
        [[ $(pixel $((left + 300)) $((top + 60))) == "204 204 204" ]]
}
wait_for 50 shown || fail "the window's face never showed (at $((left + 300)), $((top + 60)): $(pixel $((left + 300)) $((top + 60))))"
expect_pixel "the desktop" 5 5 "0 128 128"
expect_pixel "the desktop beside the window" $((left - 3)) $((top + 50)) "0 128 128"
expect_pixel "the window's border" "$left" $((top + 100)) "0 0 0"
expect_pixel "the entry field" $((left + 240)) $((top + 58)) "255 255 204"
read -r -a title <<<"$(pixel $((left + 10)) $((top + 10)))"
((title[2] > 100 && title[0] < 60 && title[1] < 60)) || fail "the title strip is (${title[*]}), not dark blue"

"$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for 50 bash -c "! kill -0 $client_pid 2>/dev/null" || fail "the program did not end after the close"
code=0
wait "$client_pid" || code=$?
client_pid=
((code == 0)) || fail "the program ended with code $code"
echo "ok"
