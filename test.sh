#!/usr/bin/env bash
# Builds everything (plug-in, render host, tests, benchmarks) and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/scripts/common.sh"

vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_TEST_PACKAGES[@]}"
vantor_configure
cmake --build "$VANTOR_BUILD" -j "$VANTOR_JOBS"
ctest --test-dir "$VANTOR_BUILD" --output-on-failure -j "$VANTOR_JOBS" --timeout 600
