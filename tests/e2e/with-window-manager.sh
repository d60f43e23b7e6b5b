#!/bin/sh
# Runs a command on the current X display with openbox as its window manager, and stops
# openbox afterwards. Plug-in editors outside a framework host die with BadAtom when no window
# manager runs. Use it under xvfb-run, with a 24-bit screen:
#   xvfb-run -a -s "-screen 0 1920x1200x24" tests/e2e/with-window-manager.sh COMMAND ARGS...
set -u

if ! command -v openbox >/dev/null 2>&1; then
    echo "with-window-manager.sh: openbox is not installed" >&2
    exit 127
fi

. "$(dirname "$0")/display-setup.sh"
settings_dir=$(mktemp -d "${TMPDIR:-/tmp}/vantor-settings.XXXXXX") || exit 1
start_desktop_settings "$settings_dir"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!

# The window manager is ready once it has announced itself on the root window; a loaded
# two-core machine may take many times its usual fraction of a second (up to about 30 s here).
if command -v xprop >/dev/null 2>&1; then
    if ! poll_until "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"; then
        echo "openbox did not take the screen" >&2
        kill "$wm" 2>/dev/null
        stop_desktop_settings
        rm -rf "$settings_dir"
        exit 1
    fi
else
    sleep 1   # without xprop (x11-utils) there is nothing to ask: a pause has to do
fi

"$@"
status=$?

kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
stop_desktop_settings
rm -rf "$settings_dir"
exit $status
