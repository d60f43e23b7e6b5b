#!/bin/sh
# Runs a test executable under valgrind's memcheck, failing on any error it reports (a read of
# memory nothing wrote, a read past a block). A whole suite under valgrind takes too long; ctest
# runs one focused filter through this (see tests/gui/CMakeLists.txt).
#
# Without valgrind it exits 77 (ctest: skipped) with the reason; test.sh installs it (the test
# packages of tools/scripts/common.sh).
set -u

if ! command -v valgrind >/dev/null 2>&1; then
    echo "SKIPPED: valgrind is not installed; this test runs its filter under valgrind's memcheck" >&2
    exit 77
fi

# Fair scheduling: by default valgrind lets a thread that loops on calls take its lock back at
# once, and the thread racing it (an instance's close, say) starves for many minutes.
exec valgrind --tool=memcheck --error-exitcode=99 --quiet --fair-sched=yes "$@"
