# Shared by the end-to-end scripts: a scratch folder, an Xvfb server on a free display number,
# the program under test, and cleanup on every path. Source it after `set -euo pipefail`.
# The scripts keep the program's pid in client_pid and its output in $tmp/client.out and .err.

tmp=$(mktemp -d)
xvfb_pid=
client_pid=
cleanup() {
    [[ -n $client_pid ]] && kill "$client_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$tmp"/client.out "$tmp"/client.err "$tmp"/xvfb.err; do
        [[ -s $f ]] && { echo "--- ${f##*/}" >&2; cat "$f" >&2; }
    done
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Starts Xvfb at depth $1 on a free display number (Xvfb picks it and writes it to -displayfd).
start_xvfb() {
    local depth=$1
    : >"$tmp/displayno"
    Xvfb -displayfd 3 -screen 0 "1280x1024x$depth" -nolisten tcp 3>"$tmp/displayno" 2>"$tmp/xvfb.err" &
    xvfb_pid=$!
    wait_for 100 test -s "$tmp/displayno" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$tmp/displayno")"
}

stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# The SDL display's host window (titled Nelk, 1024 x 768): waits up to ten seconds for it and sets
# host_window. Its pixels are the desktop's one to one, rows from the top: desktop (x, y) is host
# pixel (x, 767 - y).
find_host_window() {
    wait_for 100 bash -c "xdotool search --name '^Nelk\$' >/dev/null 2>&1" || fail "no host window titled Nelk"
    host_window=$(xdotool search --name '^Nelk$' | head -n1)
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$host_window")"
    ((WIDTH == 1024 && HEIGHT == 768)) || fail "the host window is ${WIDTH}x$HEIGHT"
}

# Reads the host window's pixels back from the X server into $tmp/$1.rgb (1024 x 768, 8-bit RGB).
grab() {
    xwd -id "$host_window" -silent | convert xwd:- -depth 8 "rgb:$tmp/$1.rgb"
}

# The colour of host pixel ($2, $3) in grab $1, as "R G B".
rgb_at() {
    od -An -tu1 -j $((($3 * 1024 + $2) * 3)) -N3 "$tmp/$1.rgb" | xargs
}

# The smallest box holding every pixel of colour $2 ("R,G,B", not black; "!R,G,B" for every
# colour but that) in image $1 (a grab's name, or a PNG path), as "X Y CX CY" in host pixels, or
# "none". $3 (optional, "X Y CX CY") limits the search to that box.
colour_box() {
    local source=$1 colour=${2#!} area=${3:-0 0 1024 768} box x y cx cy
    read -r x y cx cy <<<"$area"
    [[ $source == *.png ]] || source="-size 1024x768 -depth 8 rgb:$tmp/$source.rgb"
    # The pixels sought become white, the rest black; a black border keeps the trim to them.
    local paint=(-fill black +opaque "rgb($colour)" -fill white -opaque "rgb($colour)")
    [[ $2 == !* ]] && paint=(-fill white +opaque "rgb($colour)" -fill black -opaque "rgb($colour)")
    # shellcheck disable=SC2086  # $source is an ImageMagick source, maybe with its size options
    box=$(convert $source -alpha off -crop "${cx}x$cy+$x+$y" +repage "${paint[@]}" \
        -bordercolor black -border 1 -format '%@' info: 2>/dev/null)
    # "%@" is the trim box of the bordered image, CXxCY+X+Y; 0x0 when nothing is left.
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "colour_box: unexpected \"$box\""
    if ((BASH_REMATCH[1] == 0 || BASH_REMATCH[2] == 0)); then
        echo none
    else
        echo "$((BASH_REMATCH[3] - 1 + x)) $((BASH_REMATCH[4] - 1 + y)) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    fi
}

# The number of pixels that differ between grab $1 and the PNG $2 (a 1024 x 768 screenshot) in
# the host-pixel box X Y CX CY ($3 to $6).
differing_pixels() {
    local crop="${5}x$6+$3+$4"
    convert -size 1024x768 -depth 8 "rgb:$tmp/$1.rgb" -crop "$crop" +repage "$tmp/crop-a.png"
    convert "$2" -alpha off -crop "$crop" +repage "$tmp/crop-b.png"
    compare -metric AE "$tmp/crop-a.png" "$tmp/crop-b.png" null: 2>&1 || true
}

# Waits up to $1 tenths of a second for the program to end by itself, then expects exit code $2.
expect_exit() {
    wait_for "$1" bash -c "! kill -0 $client_pid 2>/dev/null" || fail "the program did not end ($3)"
    local code=0
    wait "$client_pid" || code=$?
    client_pid=
    ((code == $2)) || fail "the program ended with code $code, not $2 ($3)"
}
