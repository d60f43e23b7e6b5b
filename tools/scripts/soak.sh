#!/usr/bin/env bash
# Builds the soak tool and plays random MIDI and automation for a long time (an hour unless
# told otherwise), checking the output, release and state invariants throughout.
set -euo pipefail

usage ()
{
    cat <<'USAGE'
usage: tools/scripts/soak.sh [-s SECONDS] [-r SEED] [-- VANTOR-SOAK OPTIONS...]

Builds vantor-soak in the build folder (build, or $VANTOR_BUILD) and runs it for SECONDS of
wall-clock time (default 3600). Every sample must be finite and within the output clip; after
every round the output must fall silent once all notes are off and the pedals are up; the
state saved after every round must restore to the same document.

  -s SECONDS  wall-clock time of random play (default 3600)
  -r SEED     seed of the session (default: from the clock; printed, so a failure can be rerun)
  -h          this text

Options after -- go to vantor-soak as they are, e.g. -- --avoid synth_voicemode=2
(see vantor-soak's usage). A failing run writes the state at that moment to
soak-failure-<seed>.bin in the working folder.
USAGE
}

SOAK_SECONDS=3600
SEED="$(date +%s)"
while getopts "s:r:h" opt; do
    case "$opt" in
        s) SOAK_SECONDS="$OPTARG" ;;
        r) SEED="$OPTARG" ;;
        h) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ "$SOAK_SECONDS" =~ ^[0-9]+$ && "$SEED" =~ ^[0-9]+$ ]] || { usage >&2; exit 2; }

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}"
vantor_configure
cmake --build "$VANTOR_BUILD" -j "$VANTOR_JOBS" --target vantor-soak

echo "soak: $SOAK_SECONDS s, seed $SEED"
exec "$VANTOR_BUILD/tools/vantor-soak/vantor-soak" --seconds "$SOAK_SECONDS" --seed "$SEED" "$@"
