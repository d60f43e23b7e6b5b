#!/usr/bin/env bash
# Builds everything (plug-in, render host, tests, benchmarks) and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/scripts/common.sh"

vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_TEST_PACKAGES[@]}"

# This run tests the editor on a real (virtual) display: a display test that cannot get Xvfb,
# openbox or the XTest extension fails instead of skipping, so a green run means they ran.
export VANTOR_REQUIRE_DISPLAY="${VANTOR_REQUIRE_DISPLAY:-1}"
vantor_configure
cmake --build "$VANTOR_BUILD" -j "$VANTOR_JOBS"
ctest --test-dir "$VANTOR_BUILD" --output-on-failure -j "$VANTOR_TEST_SLOTS" --timeout 600
