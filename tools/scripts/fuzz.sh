#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and runs each of them for a while, starting from the seed corpus in tests/fuzz/corpus.
set -euo pipefail

usage ()
{
    cat <<'USAGE'
usage: tools/scripts/fuzz.sh [-s SECONDS] [-j JOBS] [-p RUNS] [TARGET...]

Builds the fuzz targets with clang in build-fuzz (-DVANTOR_FUZZ=ON -DVANTOR_SANITIZE=ON) and
runs each TARGET (default: all of them) for SECONDS seconds (default 60), RUNS of them at a
time (default 1, one after another).

  -s SECONDS  fuzzing time per target (default 60)
  -j JOBS     build jobs (default: the number of processors)
  -p RUNS     targets fuzzed at the same time, one processor each (default 1)
  -h          this text

Targets: state_chunk state_xml settings midi fx_order midifx_order scale base64_table

Each run starts from tests/fuzz/corpus/<target>; inputs that reach new code are kept in
build-fuzz/fuzz-corpus/<target>, so the repository's seeds stay as they are. An input that
crashes or breaks an invariant is written to build-fuzz/fuzz-findings/<target>/; replay it with
  build-fuzz/tools/vantor-fuzz/vantor-fuzz-replay <target> <file>
and keep it in tests/fuzz/findings/ until the fault is mended. The exit status is 1 when any
target found something.
USAGE
}

SECONDS_PER_TARGET=60
JOBS=""
RUNS=1
while getopts "s:j:p:h" opt; do
    case "$opt" in
        s) SECONDS_PER_TARGET="$OPTARG" ;;
        j) JOBS="$OPTARG" ;;
        p) RUNS="$OPTARG" ;;
        h) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ "$SECONDS_PER_TARGET" =~ ^[0-9]+$ && "$RUNS" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }

ALL_TARGETS=(state_chunk state_xml settings midi fx_order midifx_order scale base64_table)
TARGETS=("${@:-${ALL_TARGETS[@]}}")
for t in "${TARGETS[@]}"; do
    [[ " ${ALL_TARGETS[*]} " == *" $t "* ]] || { echo "unknown target '$t'" >&2; usage >&2; exit 2; }
done

VANTOR_BUILD="${VANTOR_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build-fuzz}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
JOBS="${JOBS:-$VANTOR_JOBS}"

vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" clang libclang-rt-dev libclang-rt-14-dev
vantor_configure -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
                 -DVANTOR_FUZZ=ON -DVANTOR_SANITIZE=ON -DBUILD_TESTING=OFF -DVANTOR_BUILD_BENCHMARKS=OFF
cmake --build "$VANTOR_BUILD" -j "$JOBS" --target vantor-fuzz-replay "${TARGETS[@]/#/vantor-fuzz-}"

# Halt on the first undefined behaviour, so that libFuzzer keeps the input that caused it.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"

# Each target keeps one processor for the whole run, and the framework pools every attribute
# and property name it has read for the life of the process; libFuzzer's leak check after every
# input that allocated more than it freed would then re-run nearly every input and scan the
# whole heap, which costs two to three times the input itself. Leaks are left to the sanitizer
# build, where the replay of the corpus (ctest -L fuzz) ends with a full leak check.
# No other process adds to a target's corpus folder during a run, so it is not re-read every
# second either (-reload=0): a grown state corpus is tens of megabytes.
fuzz_one ()
{
    local t="$1"
    local corpus="$VANTOR_BUILD/fuzz-corpus/$t"
    local findings="$VANTOR_BUILD/fuzz-findings/$t"
    local log="$VANTOR_BUILD/fuzz-logs/$t.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"

    local result="ok"
    "$VANTOR_BUILD/tools/vantor-fuzz/vantor-fuzz-$t" -max_total_time="$SECONDS_PER_TARGET" -timeout=60 \
        -rss_limit_mb=4096 -detect_leaks=0 -reload=0 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$VANTOR_ROOT/tests/fuzz/corpus/$t" >"$log" 2>&1 || result="FOUND SOMETHING (see $log and $findings)"
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    echo "$t: ${runs:-?} executions in $SECONDS_PER_TARGET s ($(( ${runs:-0} / (SECONDS_PER_TARGET > 0 ? SECONDS_PER_TARGET : 1) ))/s), $result"
}

status=0
summary=()
for ((i = 0; i < ${#TARGETS[@]}; i += RUNS)); do
    batch=("${TARGETS[@]:i:RUNS}")
    echo "== ${batch[*]}: $SECONDS_PER_TARGET s"
    results=()
    for t in "${batch[@]}"; do
        results+=("$(mktemp)")
        fuzz_one "$t" >"${results[-1]}" &
    done
    wait
    for r in "${results[@]}"; do
        line="$(cat "$r")"
        rm -f "$r"
        summary+=("$line")
        echo "   $line"
        [[ "$line" == *", ok" ]] || status=1
    done
done

echo
printf '%s\n' "${summary[@]}"
exit $status
