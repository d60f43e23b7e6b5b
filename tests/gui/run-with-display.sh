#!/bin/sh
# Runs a command on a private X server (24-bit screen) with a window manager, so tests that open
# real windows, menus or drags behave as on a desktop. ctest runs each display test through it
# (the test executable's launcher), so every test gets a server of its own.
#
# Without Xvfb or openbox it exits 77 (ctest: skipped) with the reason, unless the run must test
# the editor for real: with VANTOR_REQUIRE_DISPLAY=1 (test.sh, and so CI, sets it) it fails.
# Listing the tests (--gtest_list_tests, as ctest does to find them) needs no display.
set -u

for arg in "$@"; do
    [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

required=0
case "${VANTOR_REQUIRE_DISPLAY:-0}" in
    ""|0) ;;
    *) required=1 ;;
esac

for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        if [ "$required" -eq 1 ]; then
            echo "FAILED: $tool is not installed; display tests need Xvfb and openbox (VANTOR_REQUIRE_DISPLAY=1)" >&2
            exit 1
        fi
        echo "SKIPPED: $tool is not installed; display tests need Xvfb and openbox" >&2
        exit 77
    fi
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/vantor-display.XXXXXX") || exit 1
xvfb_pid=""

. "$(dirname "$0")/../e2e/display-setup.sh"

cleanup() {
    stop_desktop_settings
    stop_window_manager
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# Display numbers start high: the framework connects to ":0.0" whenever DISPLAY is unset, so a
# private server on display 0 would be picked up by every other test process running beside
# this one, and they would die with it when it stops. They start above the range xvfb-run
# takes (it counts up from 99 for the end-to-end editor cases running beside these): two
# scripts racing for one number could leave this one talking to a server whose authority it
# does not hold.
number=500
while :; do
    if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
        Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp 2>"$workdir/xvfb.log" &
        xvfb_pid=$!
        # Ours once its socket is there and the lock names our server: with tests running side
        # by side, another script's server may have taken the same number a moment earlier.
        owned="[ -e /tmp/.X11-unix/X$number ] && [ \"\$(tr -d ' ' < /tmp/.X$number-lock 2>/dev/null)\" = $xvfb_pid ]"
        poll_until "$owned || ! kill -0 $xvfb_pid 2>/dev/null"
        if kill -0 "$xvfb_pid" 2>/dev/null && eval "$owned"; then
            echo "$number" >"$workdir/display"
            break
        fi
        # Lost the race for this number to another server (or it did not come up): next one.
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    fi
    number=$((number + 1))
    if [ "$number" -gt 900 ]; then
        echo "Xvfb did not start:" >&2
        cat "$workdir/xvfb.log" >&2
        exit 1
    fi
done

DISPLAY=":$(head -n 1 "$workdir/display")"
export DISPLAY
start_desktop_settings "$workdir"

# openbox takes the screen before the first window maps.
start_window_manager "$workdir" || exit 1

"$@"
exit $?
