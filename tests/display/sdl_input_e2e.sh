#!/usr/bin/env bash
# The SDL2 display's input end to end, under Xvfb: the probe (input_probe) shows a window at
# (100, 200), 300 x 200 on the desktop; xdotool moves the real pointer into it, clicks the left
# and the right button, types "ab", presses Tab and Alt+d; the probe prints each message its
# window gets. The script expects WM_MOUSEMOVE and the button messages at the point in the
# window's coordinates (the desktop point minus the window's origin, y upwards), one WM_CHAR
# press with its character and one release for each typed letter, VK_TAB for Tab and the
# character 'd' with KC_ALT for Alt+d; then it closes the host window and expects code 0.
#
# Usage: sdl_input_e2e.sh PROBE SEND_WM_DELETE
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

probe=$1
send_wm_delete=$2

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed" >&2; exit 1; }
[[ -x $probe && -x $send_wm_delete ]] ||
    { echo "FAIL: no probe ($probe) or send_wm_delete ($send_wm_delete)" >&2; exit 1; }

source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 24

# The probe's window on the desktop (origin lower-left), and the desktop's height.
win_x=100 win_y=200 win_cx=300 win_cy=200
screen_cy=768
# A desktop point inside the window, and the same point in the window's coordinates.
desk_x=250 desk_y=300
local_x=$((desk_x - win_x)) local_y=$((desk_y - win_y))
((local_x > 0 && local_x < win_cx && local_y > 0 && local_y < win_cy)) || fail "the point is outside the window"

env -u WAYLAND_DISPLAY PM_DISPLAY=sdl "$probe" >"$tmp/client.out" 2>"$tmp/client.err" &
client_pid=$!
wait_for 100 grep -qx ready "$tmp/client.out" || fail "the probe did not get ready"
window=$(xdotool search --name '^Nelk$' | head -n1) || true
[[ -n $window ]] || fail "no host window titled Nelk"
# Xvfb runs no window manager: give the host window the keyboard as one would.
xdotool windowfocus "$window"

# Waits up to five seconds for the probe to print the line $1 (a whole line).
expect_line() {
    wait_for 50 grep -qxF -- "$1" "$tmp/client.out" || fail "the probe never printed \"$1\""
}
# The number of lines of the probe's output that match the extended expression $1 in full.
count_lines() {
    grep -cxE -- "$1" "$tmp/client.out" || true
}

# The host window shows the desktop one to one, y downwards.
xdotool mousemove --window "$window" "$desk_x" $((screen_cy - 1 - desk_y))
expect_line "mousemove $local_x $local_y"

xdotool click 1
for message in button1down button1up button1click; do expect_line "$message $local_x $local_y"; done
# The right button is the platform's button 2.
xdotool click 3
for message in button2down button2up button2click; do expect_line "$message $local_x $local_y"; done

# A WM_CHAR line: "char FLAGS SCAN CHAR VK". KC_CHAR 0x0001, KC_VIRTUALKEY 0x0002, KC_SCANCODE
# 0x0004, KC_ALT 0x0020, KC_KEYUP 0x0040.
has_flag() { (($1 & $2)); }
# The WM_CHAR lines whose field $1 (4: character, 5: virtual key) is $2, as "FLAGS SCAN VK".
chars_where() {
    awk -v field="$1" -v value="$2" '$1 == "char" && $field == value { print $2, $3, $5 }' "$tmp/client.out"
}
# Are there at least $3 WM_CHAR lines whose field $1 is $2?
at_least() { (($(chars_where "$1" "$2" | wc -l) >= $3)); }

# Expects exactly one press (KC_CHAR, KC_SCANCODE with scan code $2, no virtual key) and one
# release of character $1.
expect_one_char() {
    local character=$1 scan=$2 presses=0 releases=0 flags code vk
    wait_for 50 at_least 4 "$character" 2 || fail "no press and release of character $character"
    sleep 0.2  # time for a second, wrong press to show
    while read -r flags code vk; do
        if has_flag "$flags" 0x0040; then
            ((releases += 1))
            continue
        fi
        ((presses += 1))
        has_flag "$flags" 0x0001 || fail "the press of character $character has no KC_CHAR ($flags)"
        has_flag "$flags" 0x0004 && ((code == scan)) ||
            fail "the press of character $character has scan code $code ($flags), not $scan"
        ((vk == 0)) || fail "the press of character $character has virtual key $vk"
    done < <(chars_where 4 "$character")
    ((presses == 1 && releases == 1)) ||
        fail "character $character: $presses presses and $releases releases, not one each"
}

xdotool type --delay 50 "ab"
expect_one_char 97 0x1E  # a
expect_one_char 98 0x30  # b

# VK_TAB (6): a press with KC_VIRTUALKEY and scan code 0x0F, and a release.
xdotool key Tab
wait_for 50 at_least 5 6 2 || fail "no press and release of VK_TAB"
sleep 0.2
(($(chars_where 5 6 | wc -l) == 2)) || fail "Tab gave more than a press and a release: $(chars_where 5 6)"
read -r flags code _ <<<"$(chars_where 5 6 | head -n1)"
has_flag "$flags" 0x0002 && ! has_flag "$flags" 0x0040 && ((code == 0x0F)) ||
    fail "the Tab press is \"$flags $code\""

# Alt+d: the letter, with KC_ALT, once (SDL sends no text with Alt held, or the key's own).
xdotool key alt+d
expect_one_char 100 0x20
read -r flags _ <<<"$(chars_where 4 100 | head -n1)"
has_flag "$flags" 0x0020 || fail "the press of Alt+d has no KC_ALT ($flags)"

# No pointer message anywhere else than at the point: the pointer did not move after the first
# move, and every button message came there.
strays=$(grep -E '^(mousemove|button)' "$tmp/client.out" | grep -vxE "[a-z0-9]+ $local_x $local_y" || true)
[[ -z $strays ]] || fail "pointer messages elsewhere than at ($local_x, $local_y): $strays"
(($(count_lines 'button1dblclk .*') == 0)) || fail "a double click from one click"

"$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for 50 bash -c "! kill -0 $client_pid 2>/dev/null" || fail "the probe did not end after the close"
code=0
wait "$client_pid" || code=$?
client_pid=
((code == 0)) || fail "the probe ended with code $code"
grep -qx quit "$tmp/client.out" || fail "the probe's loop did not end on WM_QUIT"
echo "--- what the probe saw"
cat "$tmp/client.out"
echo "ok"
