#!/bin/sh
# Runs a command on a private X server (24-bit screen) with a window manager, so tests that open
# real windows, menus or drags behave as on a desktop. Exits 77 (ctest: skipped) with a message
# when Xvfb or openbox is not installed.
set -u

for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed; display tests need Xvfb and openbox" >&2
        exit 77
    fi
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/vantor-display.XXXXXX") || exit 1
xvfb_pid=""
wm_pid=""

cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# Display numbers start high: the framework connects to ":0.0" whenever DISPLAY is unset, so a
# private server on display 0 would be picked up by every other test process running beside
# this one, and they would die with it when it stops.
number=99
while :; do
    if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
        Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp 2>"$workdir/xvfb.log" &
        xvfb_pid=$!
        tries=0
        while [ ! -e "/tmp/.X11-unix/X$number" ] && kill -0 "$xvfb_pid" 2>/dev/null && [ "$tries" -lt 100 ]; do
            tries=$((tries + 1))
            sleep 0.1
        done
        if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$number" ]; then
            echo "$number" >"$workdir/display"
            break
        fi
        xvfb_pid=""   # lost the race for this number to another server: try the next one
    fi
    number=$((number + 1))
    if [ "$number" -gt 400 ]; then
        echo "Xvfb did not start:" >&2
        cat "$workdir/xvfb.log" >&2
        exit 1
    fi
done

DISPLAY=":$(head -n 1 "$workdir/display")"
export DISPLAY

openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5   # openbox takes the screen before the first window maps

"$@"
exit $?
