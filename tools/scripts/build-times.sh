#!/usr/bin/env bash
# Measures how long a new user waits: a fresh clone of the repository into a temporary folder,
# built cold (CCACHE_DISABLE=1), then ./demo.sh and ./test.sh one after the other, each timed for
# wall-clock and CPU time (user + sys of everything it ran), and last an incremental rebuild
# after one panel's source was touched (`cmake --build`, everything).
#
#   tools/scripts/build-times.sh [-c CPUS] [-k] [-s] [REPO]
#     -c CPUS  run every command under `taskset -c CPUS` (e.g. 0,1 for a two-core machine);
#              the scripts then see as many cores as CPUS names
#     -k       keep the temporary clone (its path is printed)
#     -s       stop after ./demo.sh and ./test.sh (no incremental rebuild)
#     REPO     the repository to clone (default: the one this script is in), at its HEAD
#
# Prints one line per command and a closing table; the logs of each command stay in the clone's
# folder when -k is given. A cold build is tens of CPU-minutes: run it on an otherwise quiet
# machine for wall-clock figures that mean something (CPU figures vary far less with load).
set -euo pipefail

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; }

cpus=""
keep=0
incremental=1
while getopts "c:ksh" opt; do
    case "$opt" in
        c) cpus="$OPTARG" ;;
        k) keep=1 ;;
        s) incremental=0 ;;
        h) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
repo="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

work="$(mktemp -d "${TMPDIR:-/tmp}/vantor-build-times.XXXXXX")"
cleanup() { [ "$keep" -eq 1 ] && echo "Kept $work" || rm -rf "$work"; }
trap cleanup EXIT

git clone --quiet --no-hardlinks "$repo" "$work/vantor"
clone="$work/vantor"
echo "Measuring $(git -C "$clone" log -1 --format='%h %s' | cut -c1-72)"
echo "in $clone, $(nproc) cores${cpus:+, pinned to CPUs $cpus}, $(c++ --version | head -n 1)"

# Cold: no compiler cache. The clone's own build folder, and a home of its own so that demo.sh
# installs the plug-in there rather than into the user's ~/.vst.
export CCACHE_DISABLE=1
export HOME="$work/home"
mkdir -p "$HOME"
unset VANTOR_BUILD
# The scripts choose their number of jobs from the CPUs they may use (nproc counts those
# taskset leaves them), as on a machine with that many cores.
if [ -n "$cpus" ]; then
    pin=(taskset -c "$cpus")
else
    pin=()
fi

results=()

# measure NAME COMMAND...: runs COMMAND in the clone, its output in NAME.log; records the
# wall-clock time and the CPU time (user + sys) of COMMAND and all it started.
measure() {
    local name="$1"; shift
    local log="$work/$name.log" timing="$work/$name.time" status=0
    local TIMEFORMAT='%R %U %S'
    echo "== $name: $*"
    { time (cd "$clone" && "${pin[@]}" "$@" >"$log" 2>&1); } 2>"$timing" || status=$?
    local real user sys
    read -r real user sys < "$timing"
    local cpu
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", (u + s) / 60 }')
    local wall
    wall=$(awk -v r="$real" 'BEGIN { printf "%d min %02d s", r / 60, r % 60 }')
    local line
    line=$(printf '%-16s %14s wall %8s CPU-min  %s' "$name" "$wall" "$cpu" \
           "$([ "$status" -eq 0 ] && echo ok || echo "FAILED (exit $status, see $log)")")
    echo "$line"
    results+=("$line")
    if [ "$status" -ne 0 ]; then
        tail -n 30 "$log" >&2
        keep=1
    fi
    return 0
}

measure demo ./demo.sh "$work/demo.wav"
measure test ./test.sh

if [ "$incremental" -eq 1 ]; then
    # One panel's source changed, as while working on the editor.
    panel="gui/voice/FiltCtrlPanel.cpp"
    [ -f "$clone/$panel" ] || panel="$(cd "$clone" && ls gui/*/*Panel.cpp | head -n 1)"
    touch "$clone/$panel"
    measure incremental bash -c 'source tools/scripts/common.sh && cmake --build build -j "$VANTOR_JOBS"'
    results+=("  (touched $panel)")
fi

echo
echo "Cold build times (CCACHE_DISABLE=1${cpus:+, taskset -c $cpus}):"
printf '%s\n' "${results[@]}"
total=0
for name in demo test; do
    read -r _ user sys < "$work/$name.time"
    total=$(awk -v t="$total" -v u="$user" -v s="$sys" 'BEGIN { print t + u + s }')
done
awk -v t="$total" 'BEGIN { printf "demo + test      %8.1f CPU-min in all\n", t / 60 }'
