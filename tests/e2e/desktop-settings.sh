# Sourced by the scripts that run tests on a private X server (POSIX sh).
#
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
    command -v dump_xsettings >/dev/null 2>&1 || return 0
    settings_tries=0
    until dump_xsettings >/dev/null 2>&1; do
        settings_tries=$((settings_tries + 1))
        if [ "$settings_tries" -ge 300 ] || ! kill -0 "$settings_pid" 2>/dev/null; then
            return 0
        fi
        sleep 0.05
    done
}

stop_desktop_settings() {
    [ -n "$settings_pid" ] && kill "$settings_pid" 2>/dev/null
    settings_pid=""
}
