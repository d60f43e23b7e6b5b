# Shared by the scripts that run tests on a private X server (POSIX sh, sourced).

# Waits for a condition (a shell command) for up to about 30 s: a server, window manager or
# settings daemon starting on a loaded two-core machine may take many times its usual fraction
# of a second.
poll_until() {
    tries=0
    while ! eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -ge 300 ] && return 1
        sleep 0.1
    done
    return 0
}

# A desktop runs an XSETTINGS daemon; a bare Xvfb has none, and then the framework asks
# gsettings for the display's scale and theme on every plug-in load, starting two child
# processes each time: about half the CPU an editor session costs. xsettingsd answers as a
# default desktop does (scale 1, a light theme), so nothing the tests see changes. Without it
# installed the tests still run, only slower.
settings_pid=""

# $1: a folder for its configuration file.
start_desktop_settings() {
    command -v xsettingsd >/dev/null 2>&1 || return 0
    printf 'Gdk/WindowScalingFactor 1\nNet/ThemeName "Adwaita"\n' >"$1/xsettingsd.conf"
    xsettingsd -c "$1/xsettingsd.conf" >/dev/null 2>&1 &
    settings_pid=$!
    # Ready once it owns the settings selection. Should it never be, a load only asks
    # gsettings as before.
    if command -v dump_xsettings >/dev/null 2>&1; then
        poll_until "dump_xsettings >/dev/null 2>&1 || ! kill -0 $settings_pid 2>/dev/null" || :
    fi
}

stop_desktop_settings() {
    [ -n "$settings_pid" ] && kill "$settings_pid" 2>/dev/null
    settings_pid=""
}

# Starts openbox on $DISPLAY and waits until it has taken the screen: it has announced itself
# on the root window. On a loaded machine it has been seen to give up at once, unable to open a
# server that had just come up: it is started again, a few times. $1: a folder for its log.
# Sets wm_pid; returns 1, with the log on stderr, when it never takes the screen.
wm_pid=""

start_window_manager() {
    if ! command -v xprop >/dev/null 2>&1; then
        openbox --sm-disable >"$1/openbox.log" 2>&1 &
        wm_pid=$!
        sleep 1   # without xprop (x11-utils) there is nothing to ask: a pause has to do
        return 0
    fi
    announced="xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
    attempt=0
    while :; do
        openbox --sm-disable >"$1/openbox.log" 2>&1 &
        wm_pid=$!
        poll_until "$announced || ! kill -0 \$wm_pid 2>/dev/null"
        eval "$announced" && return 0
        stop_window_manager
        attempt=$((attempt + 1))
        if [ "$attempt" -ge 5 ]; then
            echo "openbox did not take the screen:" >&2
            cat "$1/openbox.log" >&2
            return 1
        fi
        sleep 1
    done
}

stop_window_manager() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    wm_pid=""
}
