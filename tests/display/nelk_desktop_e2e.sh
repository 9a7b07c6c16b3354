#!/usr/bin/env bash
# Nelk end to end on the SDL2 display under Xvfb: a copy of the program in a folder of its own,
# with its help library beside it, driven by the real pointer and keyboard (xdotool) and read back
# from the X server. Where things lie comes from the same copy run first on the headless display
# with the same steps: its dumps give the windows' rectangles, its screenshots the pixels a box
# must show. The SDL run must match them, in real time.
#
#   quickhelp  the main window shows, centred and active (no start-up box); resting the pointer on
#              each described control shows the pop-up about 800 ms later (not at 300 ms, there
#              by 1500 ms) and resting on the client's background hides it; File "Exit" in its
#              pull-down shows its description, a Help item (no description) shows none.
#   windows    F1 shows the help viewer, Esc closes it; "Dialog" opens the modal "Text" dialog,
#              which refuses a click on the main window's "Exit"; "Return" ends it.
#   resize     dragging the sizing corner grows the frame and moves and grows "Exit" in
#              proportion.
#   exits      every way of ending the program ends it with code 0.
#   idle       with the pop-up shown over the entry field and the pointer at rest, once the
#              field's cursor has stopped blinking, a minute passes without one thread of the
#              program waking (no voluntary context switch in /proc) and the screen stays as it was.
#
# Usage: nelk_desktop_e2e.sh GROUP NELK NELK_HLP SEND_WM_DELETE
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

group=$1
program=$2
library=$3
send_wm_delete=$4

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed" >&2; exit 1; }
[[ -x $program && -f $library && -x $send_wm_delete ]] ||
    { echo "FAIL: no program ($program), help library ($library) or send_wm_delete ($send_wm_delete)" >&2; exit 1; }

source "$(dirname "$0")/xvfb_session.sh"
start_xvfb 24

mkdir "$tmp/nelk"
cp "$program" "$library" "$tmp/nelk/"

# Colours of the default scheme.
desktop=0,128,128
active_title=0,0,128
pale_yellow=255,255,204
white=255,255,255

# --- the headless twin

# Runs the copy on the headless display with the steps on standard input; its dumps and shots
# land in $tmp/nelk/.
run_headless() {
    cat >"$tmp/twin.pm"
    (cd "$tmp/nelk" && PM_DISPLAY=headless PM_SCRIPT="$tmp/twin.pm" timeout 20 ./nelk) >"$tmp/headless.out" 2>&1 ||
        fail "the headless run failed: $(cat "$tmp/headless.out")"
}

# The dump line of the first window in dump $1 (a name in $tmp/nelk/) that matches the extended
# expression $2.
window_of() {
    grep -E -m1 -- "$2" "$tmp/nelk/$1.json" || fail "no window matching $2 in $1.json"
}
# A window's rectangle (desktop coordinates, y up) as "X Y CX CY".
rect_of() {
    local line
    line=$(window_of "$@")
    [[ $line =~ \"rect\":\ \[(-?[0-9]+),\ (-?[0-9]+),\ ([0-9]+),\ ([0-9]+)\] ]] || fail "no rect in $line"
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}
shown_in() { window_of "$@" | grep -q '"visible": true'; }
# The title bar (class #9) of the frame whose line matches $2 in dump $1.
title_bar_of() {
    local hwnd
    hwnd=$(window_of "$1" "$2" | sed -E 's/.*"hwnd": ([0-9]+),.*/\1/')
    rect_of "$1" "\"class\": \"#9\", .*\"parent\": $hwnd,"
}
# A desktop rectangle "X Y CX CY" as the box of host pixels "X ROW CX CY" (rows from the top).
host_box() {
    local x y cx cy
    read -r x y cx cy <<<"$1"
    echo "$x $((768 - y - cy)) $cx $cy"
}
# A desktop rectangle's centre, as "X Y".
centre_of() {
    local x y cx cy
    read -r x y cx cy <<<"$1"
    echo "$((x + cx / 2)) $((y + cy / 2))"
}

# --- the SDL run

start_nelk() {
    (cd "$tmp/nelk" && exec env -u WAYLAND_DISPLAY -u PM_SCRIPT PM_DISPLAY=sdl ./nelk) \
        >"$tmp/client.out" 2>"$tmp/client.err" &
    client_pid=$!
    find_host_window
    # Xvfb runs no window manager: give the host window the keyboard as one would.
    xdotool windowfocus "$host_window"
}

# Moves the real pointer to desktop point ($1, $2).
point() { xdotool mousemove --window "$host_window" "$1" $((767 - $2)); }
click_at() { point "$1" "$2" && xdotool click 1; }
alive() { kill -0 "$client_pid" 2>/dev/null; }

# Is the active title bar, in a new grab "screen", the title bar rectangle $1 (desktop) less its
# one-pixel edge?
title_active() {
    local x row cx cy
    read -r x row cx cy <<<"$(host_box "$1")"
    grab screen
    [[ $(colour_box screen "$active_title") == "$((x + 1)) $((row + 1)) $((cx - 2)) $((cy - 2))" ]]
}
expect_active_title() {
    wait_for 30 title_active "$1" ||
        fail "$2: the active title bar is at ($(colour_box screen "$active_title")), not inside ($(host_box "$1"))"
}

# Does box $3 ("X ROW CX CY", host pixels) of grab $1 match the headless shot $2 exactly?
same_pixels() {
    local n
    # shellcheck disable=SC2086  # the box's four numbers
    n=$(differing_pixels "$1" "$tmp/nelk/$2" $3)
    [[ $n == 0 ]]
}
grab_matches() { grab screen && same_pixels screen "$@"; }
expect_like_twin() {
    wait_for 20 grab_matches "$1" "$2" ||
        fail "$3: $(differing_pixels screen "$tmp/nelk/$1" $2) pixels of ($2) differ from the headless run"
}

# --- start-up, checked in every run: the main window, active and centred

printf 'dump layout.json\n' | run_headless
frame=$(rect_of layout '"id": 10004,')
frame_title=$(title_bar_of layout '"id": 10004,')
client=$(rect_of layout '"class": "MainWindow",')
bar=$(rect_of layout '"id": 32773,')
read -r bar_x bar_y _ bar_cy <<<"$bar"
file_at="$((bar_x + 10)) $((bar_y + bar_cy / 2))"
sysmenu_at=$(centre_of "$(rect_of layout '"id": 32770,')")

# The pull-downs, opened once headless: File, then Help (the pointer on the action bar opens it),
# then the system menu.
run_headless <<EOF
move $file_at
click 1
wait 300
dump file.json
shot file.png
move $((bar_x + 40)) $((bar_y + bar_cy / 2))
wait 300
dump help.json
shot help.png
key Esc
key Esc
move $sysmenu_at
click 1
wait 300
dump sysmenu.json
EOF
file_pull=$(rect_of file '"id": 10006,')
help_pull=$(rect_of help '"id": 10008,')
shown_in file '"id": 10006,' && shown_in help '"id": 10008,' || fail "the headless run showed no pull-down"
# A pull-down's lines lie from the top, inside a two-pixel edge; File has one.
read -r fpx fpy fpcx fpcy <<<"$file_pull"
line_cy=$((fpcy - 4))
exit_line_at="$((fpx + fpcx / 2)) $((fpy + fpcy - 2 - line_cy / 2))"
read -r hpx hpy hpcx hpcy <<<"$help_pull"
help_line_at="$((hpx + hpcx / 2)) $((hpy + hpcy - 2 - line_cy / 2))"
# The system menu: Restore, Move, Size, Minimize, Maximize, Hide, a separator (6 pixels), Close.
read -r spx spy spcx spcy <<<"$(rect_of sysmenu '"id": 32775,')"
close_line_at="$((spx + spcx / 2)) $((spy + spcy - 2 - 6 * line_cy - 6 - line_cy / 2))"

expect_started() {
    # No start-up box: the main frame's title bar is the active one.
    expect_active_title "$frame_title" "start-up"
    # The pointer out of the way, at the desktop's top-right corner (moved once the program is
    # up, so that it sees the move); then the frame is all there is on the desktop below it.
    point 1023 767
    local x row cx cy fx fy fcx fcy
    read -r fx fy fcx fcy <<<"$frame"
    frame_size_is() {
        grab screen
        read -r x row cx cy <<<"$(colour_box screen "!$desktop" "0 32 1024 736")"
        ((cx == fcx && cy == fcy))
    }
    wait_for 20 frame_size_is || fail "start-up: the frame is ${cx}x$cy on the screen, not ${fcx}x$fcy"
    ((2 * x + cx >= 1022 && 2 * x + cx <= 1026 && 2 * row + cy >= 766 && 2 * row + cy <= 770)) ||
        fail "start-up: the ${cx}x$cy frame lies at ($x, $row), not centred on 1024x768"
    echo "start-up: the ${cx}x$cy frame at ($x, $row), centred, its title bar active"
}

# --- quickhelp

# Is the pop-up shown in box $2 (host pixels) of grab $1 as in the headless shot $3: pale yellow
# inside, a black outline at the bottom, and the twin's pixels exactly?
popup_in() {
    local x row cx cy
    read -r x row cx cy <<<"$2"
    [[ $(rgb_at "$1" $((x + 1)) $((row + cy / 2))) == "${pale_yellow//,/ }" &&
        $(rgb_at "$1" $((x + cx / 2)) $((row + cy - 1))) == "0 0 0" ]] && same_pixels "$1" "$3" "$2"
}

# Rests the pointer on desktop point $1 ("X Y") and expects the pop-up of twin shot $2 in box $3
# (host pixels) about 800 ms later: not at 300 ms, there by 1500 ms.
expect_popup() {
    local what=$4 start elapsed
    # shellcheck disable=SC2086  # the point's two numbers
    point $1
    start=$(date +%s%N)
    sleep 0.3
    grab early
    popup_in early "$3" "$2" && fail "$what: the pop-up is there 300 ms after the pointer came to rest"
    # Grabs until one taken by 1500 ms shows it.
    while :; do
        elapsed=$((($(date +%s%N) - start) / 1000000))
        grab screen
        popup_in screen "$3" "$2" && break
        ((elapsed <= 1500)) || fail "$what: no pop-up ($3) like the headless run's by 1500 ms"
        sleep 0.05
    done
    echo "$what: the pop-up ($3) in a grab at $elapsed ms"
}

group_quickhelp() {
    # The described controls of the main window (ids with a STRINGTABLE entry in
    # resources/nelk.rc), and a place on the client's background, away from every control,
    # where only the frame's id (10004, no entry) applies.
    local ids=(10005 10023 10024 10025 10003 10022)
    local names=("the check picture button" "the cross picture button" "the question picture button"
        "the entry field" "Dialog" "Exit")
    local bg_at i centres=()
    read -r x y _ _ <<<"$client"
    bg_at="$((x + 60)) $((y + 20))"
    for i in "${!ids[@]}"; do
        centres[i]=$(centre_of "$(rect_of layout "\"id\": ${ids[i]},")")
    done
    for i in "${!ids[@]}"; do
        printf 'move %s\nwait 1000\nmove %s\nwait 1000\ndump qh%s.json\nshot qh%s.png\n' \
            "$bg_at" "${centres[i]}" "$i" "$i"
        printf 'move %s\nwait 1000\ndump bg%s.json\nshot bg%s.png\n' "$bg_at" "$i" "$i"
    done | run_headless

    start_nelk
    expect_started
    local box
    for i in "${!ids[@]}"; do
        shown_in "qh$i" '"class": "QuickHelp",' || fail "the headless run showed no pop-up over ${names[i]}"
        ! shown_in "bg$i" '"class": "QuickHelp",' || fail "the headless run kept the pop-up over the background"
        box=$(host_box "$(rect_of "qh$i" '"class": "QuickHelp",')")
        point $bg_at
        sleep 0.3
        expect_popup "${centres[i]}" "qh$i.png" "$box" "${names[i]}"
        # The background: the pop-up goes, and what was under it shows again.
        point $bg_at
        expect_like_twin "bg$i.png" "$box" "the background after ${names[i]}"
    done

    # The menus: File opened with a click on the action bar, its "Exit" line rested on; then
    # Help, opened by the pointer on the action bar, and its first line (no description).
    run_headless <<EOF
move $file_at
click 1
wait 300
move $exit_line_at
wait 1000
dump exit_line.json
shot exit_line.png
move $((bar_x + 40)) $((bar_y + bar_cy / 2))
wait 1000
move $help_line_at
wait 1000
dump help_line.json
shot help_line.png
EOF
    shown_in exit_line '"class": "QuickHelp",' || fail "the headless run showed no pop-up over File \"Exit\""
    ! shown_in help_line '"class": "QuickHelp",' || fail "the headless run showed a pop-up over a Help line"
    click_at $file_at
    expect_like_twin file.png "$(host_box "$file_pull")" "the File pull-down"
    expect_popup "$exit_line_at" exit_line.png "$(host_box "$(rect_of exit_line '"class": "QuickHelp",')")" 'File "Exit"'
    point $((bar_x + 40)) $((bar_y + bar_cy / 2))
    expect_like_twin help.png "$(host_box "$help_pull")" "the Help pull-down"
    # As long as the twin: the pop-up's tick over the action bar (no entry for its id) stops the
    # timer that "Help" started. Until then a tick over the Help pull-down (its id, 10008, has an
    # entry) would show "Help"'s own description there.
    sleep 1
    point $help_line_at
    sleep 1.2
    grab screen
    # The pull-down and the place below the pointer where a pop-up would show.
    local px prow
    read -r px y _ _ <<<"$help_line_at"
    prow=$((767 - y))
    read -r x row _ _ <<<"$(host_box "$help_pull")"
    same_pixels screen help_line.png "$x $row $((px + 250 - x)) $((prow + 41 - row))" ||
        fail "the Help pull-down, rested on its first line, differs from the headless run"
    [[ $(colour_box screen "$pale_yellow" "$px $((prow + 24)) 250 17") == none ]] ||
        fail "a pop-up over the Help pull-down's first line, which has no description"
    echo "menus: File \"Exit\" described, the first Help line not"
    xdotool key Escape Escape
    "$send_wm_delete" "$host_window" || fail "could not send WM_DELETE_WINDOW"
    expect_exit 50 0 "closed after the quick-help checks"
}

# --- windows

group_windows() {
    local dialog_rect ex ey ecx ecy
    read -r ex ey ecx ecy <<<"$(rect_of layout '"id": 10022,')"
    # A point of "Exit" that the "Text" dialog does not cover: its right end.
    local exit_right_at="$((ex + ecx - 8)) $((ey + ecy / 2))"
    local dialog_at
    dialog_at=$(centre_of "$(rect_of layout '"id": 10003,')")
    run_headless <<EOF
key F1
wait 300
dump viewer.json
shot viewer.png
key Esc
wait 300
dump viewer_closed.json
move $dialog_at
click 1
wait 300
dump dialog.json
shot dialog.png
move $exit_right_at
click 1
wait 300
dump refused.json
shot refused.png
EOF
    shown_in viewer '"class": "#1", "id": 0, "text": "Nelk",' || fail "the headless run showed no help viewer"
    shown_in dialog '"id": 10027,' && shown_in refused '"id": 10027,' ||
        fail "the headless run showed no \"Text\" dialog, or lost it on the click on \"Exit\""
    local viewer viewer_title dialog_title return_at
    viewer=$(rect_of viewer '"class": "#1", "id": 0, "text": "Nelk",')
    viewer_title=$(title_bar_of viewer '"class": "#1", "id": 0, "text": "Nelk",')
    dialog_rect=$(rect_of dialog '"id": 10027,')
    dialog_title=$(title_bar_of dialog '"id": 10027,')
    return_at=$(centre_of "$(rect_of dialog '"id": 10031,')")

    start_nelk
    expect_started

    xdotool key F1
    expect_active_title "$viewer_title" "F1"
    expect_like_twin viewer.png "$(host_box "$viewer")" "the help viewer"
    echo "F1: the help viewer ($(host_box "$viewer")), titled as headless"
    xdotool key Escape
    expect_active_title "$frame_title" "Esc in the help viewer"
    # Where the viewer was, only the main frame is left on the desktop.
    [[ $(colour_box screen "!$desktop" "$(host_box "$viewer")") == "$(host_box "$frame")" ]] ||
        fail "Esc: something besides the main frame is left where the viewer was"
    echo "Esc: the viewer closed"

    click_at $dialog_at
    expect_active_title "$dialog_title" '"Dialog"'
    expect_like_twin dialog.png "$(host_box "$dialog_rect")" 'the "Text" dialog'
    click_at $exit_right_at
    sleep 1
    alive || fail "the program ended on a click on \"Exit\" behind the modal dialog"
    expect_active_title "$dialog_title" 'a click on "Exit" behind the dialog'
    expect_like_twin refused.png "$(host_box "$dialog_rect")" 'the "Text" dialog after the refused click'
    echo "dialog: shown; the click on \"Exit\" refused"
    click_at $return_at
    expect_active_title "$frame_title" '"Return"'
    echo "dialog: ended by \"Return\""

    "$send_wm_delete" "$host_window" || fail "could not send WM_DELETE_WINDOW"
    expect_exit 50 0 "closed after the window checks"
}

# --- resize

group_resize() {
    local exit_rect before after x row cx cy
    exit_rect=$(rect_of layout '"id": 10022,')
    start_nelk
    expect_started
    read -r x row cx cy <<<"$(host_box "$exit_rect")"
    before=$(colour_box screen "$white" "$((x - 3)) $((row - 3)) $((cx + 6)) $((cy + 6))")
    [[ $before != none ]] || fail "no \"Exit\" button at ($x, $row)"

    # The sizing corner dragged 100 pixels right and 50 down, in ten moves as a hand would.
    local fx fy fcx fcy
    read -r fx fy fcx fcy <<<"$frame"
    local corner_x=$((fx + fcx - 2)) corner_y=$((fy + 1)) step
    point "$corner_x" "$corner_y"
    xdotool mousedown 1
    for step in 10 20 30 40 50 60 70 80 90 100; do
        point $((corner_x + step)) $((corner_y - step / 2))
        sleep 0.02
    done
    xdotool mouseup 1
    point 1023 767
    local new_frame="$fx $((fy - 50)) $((fcx + 100)) $((fcy + 50))"
    # The title bar grows with the frame; the frame's left and top edges stay.
    local tx ty tcx tcy
    read -r tx ty tcx tcy <<<"$frame_title"
    expect_active_title "$tx $ty $((tcx + 100)) $tcy" "the resized frame's title bar"
    read -r x row cx cy <<<"$(colour_box screen "!$desktop" "0 32 1024 736")"
    [[ "$x $row $cx $cy" == "$(host_box "$new_frame")" ]] ||
        fail "the resized frame is at ($x $row $cx $cy) on the screen, not ($(host_box "$new_frame"))"

    # The client keeps its insets in the frame; "Exit", relative to the client, scales with it.
    local c0x c0row c0cx c0cy c1x c1row c1cx c1cy b0x b0row b0cx b0cy
    read -r c0x c0row c0cx c0cy <<<"$(host_box "$client")"
    c1x=$c0x c1row=$c0row c1cx=$((c0cx + 100)) c1cy=$((c0cy + 50))
    read -r b0x b0row b0cx b0cy <<<"$before"
    local ex=$((c1x + (b0x - c0x) * c1cx / c0cx)) erow=$((c1row + (b0row - c0row) * c1cy / c0cy))
    local ecx=$((b0cx * c1cx / c0cx)) ecy=$((b0cy * c1cy / c0cy))
    after=$(colour_box screen "$white" "$((ex - 4)) $((erow - 4)) $((ecx + 8)) $((ecy + 8))")
    near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }
    local b1x b1row b1cx b1cy
    read -r b1x b1row b1cx b1cy <<<"$after"
    [[ $after != none ]] && near "$b1x" "$ex" && near "$b1row" "$erow" && near "$b1cx" "$ecx" && near "$b1cy" "$ecy" ||
        fail "\"Exit\" ($before in a ${c0cx}x$c0cy client) is at ($after) in the ${c1cx}x$c1cy client, not in proportion at ($ex $erow $ecx $ecy)"
    echo "resize: the frame grew to $(host_box "$new_frame"); \"Exit\" from ($before) to ($after)"

    "$send_wm_delete" "$host_window" || fail "could not send WM_DELETE_WINDOW"
    expect_exit 50 0 "closed after the resize"
}

# --- exits

group_exits() {
    local exit_at
    exit_at=$(centre_of "$(rect_of layout '"id": 10022,')")
    local ways=("F3" "File Exit by keyboard" "File Exit by mouse" '"Exit"' "Alt+F4"
        "the system menu's Close" "WM_DELETE_WINDOW")
    local way
    for way in "${ways[@]}"; do
        start_nelk
        expect_started
        case $way in
            F3) xdotool key F3 ;;
            "File Exit by keyboard") xdotool key alt+f && sleep 0.2 && xdotool key e ;;
            "File Exit by mouse") click_at $file_at && sleep 0.3 && click_at $exit_line_at ;;
            '"Exit"') click_at $exit_at ;;
            Alt+F4) xdotool key alt+F4 ;;
            "the system menu's Close") click_at $sysmenu_at && sleep 0.3 && click_at $close_line_at ;;
            WM_DELETE_WINDOW) "$send_wm_delete" "$host_window" || fail "could not send WM_DELETE_WINDOW" ;;
        esac
        expect_exit 50 0 "$way"
        echo "$way: ended with code 0"
    done
}

# --- idle

# Every thread of the program, one a line: "TID VOLUNTARY_SWITCHES NAME". A thread's voluntary
# context switches count the times it slept and was woken.
thread_switches() {
    local task
    for task in /proc/"$client_pid"/task/*; do
        echo "${task##*/} $(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status") $(<"$task/comm")"
    done
}
switches_sum() { awk '{ sum += $2 } END { print sum }' <<<"$1"; }

group_idle() {
    local field field_hwnd bg_at box x y
    field=$(centre_of "$(rect_of layout '"id": 10025,')")
    read -r x y _ _ <<<"$client"
    bg_at="$((x + 60)) $((y + 20))"
    printf 'move %s\nwait 1000\nmove %s\nwait 1000\ndump rest.json\nshot rest.png\n' "$bg_at" "$field" | run_headless
    shown_in rest '"class": "QuickHelp",' || fail "the headless run showed no pop-up over the entry field"
    box=$(host_box "$(rect_of rest '"class": "QuickHelp",')")
    field_hwnd=$(window_of rest '"id": 10025,' | sed -E 's/.*"hwnd": ([0-9]+),.*/\1/')
    grep -q "^  \"focus\": $field_hwnd,\$" "$tmp/nelk/rest.json" || fail "the entry field does not have the focus at start-up"

    start_nelk
    expect_started
    point $bg_at
    point $field
    expect_like_twin rest.png "$box" "the pop-up over the entry field"
    # The field has had the focus since start-up: its cursor blinks every 500 ms (SV_CURSORRATE)
    # until 30 s after the field's last input, and the last input of any kind was the pointer's
    # move above. The pop-up's timer parks at its first tick with the pointer unmoved.
    sleep 32
    local before after
    grab rest_start
    convert -size 1024x768 -depth 8 "rgb:$tmp/rest_start.rgb" "$tmp/rest_start.png"
    before=$(thread_switches)
    sleep 60
    after=$(thread_switches)
    [[ $after == "$before" ]] ||
        fail "the program woke in a minute at rest; threads (tid, voluntary context switches, name) before:
$before
and after:
$after"
    grab rest_end
    [[ $(differing_pixels rest_end "$tmp/rest_start.png" 0 0 1024 768) == 0 ]] ||
        fail "the screen changed during the minute at rest"
    echo "idle: $(wc -l <<<"$after") thread(s), $(switches_sum "$before") voluntary context switches before a minute at rest and $(switches_sum "$after") after"

    "$send_wm_delete" "$host_window" || fail "could not send WM_DELETE_WINDOW"
    expect_exit 50 0 "closed after the minute at rest"
}

case $group in
    quickhelp | windows | resize | exits | idle) "group_$group" ;;
    *) fail "unknown group $group" ;;
esac
echo "ok"
