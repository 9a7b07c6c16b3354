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
