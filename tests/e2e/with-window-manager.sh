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

if ! start_window_manager "$settings_dir"; then
    stop_desktop_settings
    rm -rf "$settings_dir"
    exit 1
fi

"$@"
status=$?

stop_window_manager
stop_desktop_settings
rm -rf "$settings_dir"
exit $status
