#!/usr/bin/env bash
# The SDL2 display end to end: under Xvfb (at depth 24, where the window surface has the
# frame's own format, and at depth 16, where present converts), the probe opens the display
# through open_display with PM_DISPLAY=sdl and shows a known frame; this script finds the
# window, reads the screen back from the X server, checks colours at chosen points, checks that
# the probe slept while idle, closes the window with WM_DELETE_WINDOW and expects the probe to
# end with code 0. At depth 24 the probe also beeps into SDL's "disk" audio driver, and the
# script checks that a tone was written. A last run closes the window while the probe keeps
# pushing frames, so the close mostly arrives while Xlib waits for the X server's reply.
#
# Usage: sdl_display_e2e.sh PROBE SEND_WM_DELETE
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

probe=$1
send_wm_delete=$2

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
for tool in xdotool xwd xprop convert od; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

[[ -x $probe && -x $send_wm_delete ]] || { echo "FAIL: no probe ($probe) or send_wm_delete ($send_wm_delete)" >&2; exit 1; }

source "$(dirname "$0")/xvfb_session.sh"

# The colour at window pixel ($1, $2) in the screen read back, as "R G B".
pixel() {
    local x=$((win_x + $1)) y=$((win_y + $2))
    od -An -tu1 -j $(((y * screen_w + x) * 3)) -N3 "$tmp/screen.rgb" | xargs
}

# Checks the colour at window pixel ($1, $2) against "$3 $4 $5" within $tolerance a channel.
expect_pixel() {
    local what=$1 x=$2 y=$3
    local want=("$4" "$5" "$6") got
    read -r -a got <<<"$(pixel "$x" "$y")"
    for c in 0 1 2; do
        local d=$((got[c] - want[c]))
        ((d < 0)) && d=$((-d))
        ((d <= tolerance)) || fail "depth $depth: $what at ($x, $y) is (${got[*]}), expected (${want[*]})"
    done
}

# Closes the probe's window as a window manager would and expects the probe to end with code 0
# within five seconds.
close_and_expect_exit() {
    "$send_wm_delete" "$window" || fail "depth $depth: could not send WM_DELETE_WINDOW"
    local code=0
    wait_for 50 bash -c "! kill -0 $client_pid 2>/dev/null" ||
        fail "depth $depth ($mode): the probe did not end after the close"
    wait "$client_pid" || code=$?
    client_pid=
    ((code == 0)) || fail "depth $depth ($mode): the probe ended with code $code"
}

# Runs the probe at depth $1 in mode $2: "look" (pixels, idle, close), "beep" (the same and an
# alarm) or "busy" (close while presenting).
run_case() {
    depth=$1
    local mode=$2
    start_xvfb "$depth"

    local args=() audio_env=()
    if [[ $mode == beep ]]; then
        args=(--beep)
        audio_env=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$tmp/tone.raw")
    elif [[ $mode == busy ]]; then
        args=(--busy)
    fi
    env -u WAYLAND_DISPLAY PM_DISPLAY=sdl "${audio_env[@]}" "$probe" "${args[@]}" \
        >"$tmp/client.out" 2>"$tmp/client.err" &
    client_pid=$!
    wait_for 100 grep -qx ready "$tmp/client.out" || fail "depth $depth: the probe did not get ready"
    grep -m1 first-frame-ms "$tmp/client.out" | sed "s/^/depth $depth: /"

    window=$(xdotool search --name '^Nelk$' | head -n1) || true
    [[ -n $window ]] || fail "depth $depth: no window titled Nelk"
    eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
    win_x=$X win_y=$Y
    [[ $WIDTH == 1024 && $HEIGHT == 768 ]] || fail "depth $depth: the window is ${WIDTH}x$HEIGHT, not 1024x768"
    local hints
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q "minimum size: 1024 by 768" <<<"$hints" && grep -q "maximum size: 1024 by 768" <<<"$hints" ||
        fail "depth $depth: the window is resizable: $hints"

    if [[ $mode == busy ]]; then
        close_and_expect_exit
        stop_xvfb
        echo "depth $depth, closed while presenting: ok"
        return
    fi

    xwd -root -silent >"$tmp/screen.xwd"
    convert "$tmp/screen.xwd" -depth 8 "rgb:$tmp/screen.rgb"
    screen_w=1280
    [[ $(stat -c %s "$tmp/screen.rgb") == $((1280 * 1024 * 3)) ]] || fail "depth $depth: unexpected screen read-back"

    # At depth 16 the channels keep 5 or 6 bits, and the read-back maps them through Xvfb's
    # DirectColor colour map, whose ramps do not start at 0 (black reads back as 8): up to 10 off.
    tolerance=$((depth == 24 ? 0 : 12))
    expect_pixel "background" 300 40 128 128 128
    expect_pixel "red box, top-left corner" 16 16 255 0 0
    expect_pixel "red box, bottom-right corner" 79 63 255 0 0
    expect_pixel "background right of the red box" 80 30 128 128 128
    expect_pixel "background below the red box" 30 64 128 128 128
    expect_pixel "blue box" 512 392 0 0 255
    expect_pixel "green box" 999 719 0 255 0
    expect_pixel "white box, presented second" 640 140 255 255 255
    expect_pixel "white box clipped at the left edge" 0 767 255 255 255
    expect_pixel "yellow box, drawn but not reported as changed" 240 540 128 128 128

    # Idle: the probe sleeps in poll() and pumps only when host events come.
    sleep 1
    close_and_expect_exit
    local pumps
    pumps=$(sed -n 's/^pumps=//p' "$tmp/client.out")
    [[ -n $pumps ]] || fail "depth $depth: the probe did not report its wake-ups"
    ((pumps <= 20)) || fail "depth $depth: the probe woke $pumps times in about a second without input"

    if [[ $mode == beep ]]; then
        [[ -s $tmp/tone.raw ]] || fail "the alarm wrote no audio"
        local loud
        loud=$(od -An -v -td2 -w2 "$tmp/tone.raw" | awk '$1 > 4000 || $1 < -4000 { n++ } END { print n + 0 }')
        ((loud > 1000)) || fail "the alarm's audio holds no tone ($loud loud samples)"
    fi
    stop_xvfb
    echo "depth $depth: ok (pumps=$pumps)"
}

run_case 24 beep
run_case 16 look
run_case 24 busy
echo "PASS"
