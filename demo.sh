#!/usr/bin/env bash
# Builds the plug-in and the render host, installs VANTOR.so into ~/.vst/ and renders a
# short demo phrase through the render host into demo.wav.
set -euo pipefail
source "$(dirname "$0")/tools/scripts/common.sh"

vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}"
vantor_configure
cmake --build "$VANTOR_BUILD" -j "$VANTOR_JOBS" --target Vantor_VST vantor-render

plugin="$(find "$VANTOR_BUILD/Vantor_artefacts" -name 'VANTOR.so' | head -n 1)"
mkdir -p "$HOME/.vst"
# A new file renamed over the old one: a host that has the old one loaded keeps running on it
# (writing into it would change the code under its feet). The copy keeps the build's time, so
# it is older than any scan made after it: a host that trusts its scan only when the plug-in is
# older than the scan by a whole second would otherwise refuse a scan made right after installing.
cp -p "$plugin" "$HOME/.vst/.VANTOR.so.new"
mv -f "$HOME/.vst/.VANTOR.so.new" "$HOME/.vst/VANTOR.so"
echo "Installed $HOME/.vst/VANTOR.so"

out="${1:-$VANTOR_ROOT/demo.wav}"
"$VANTOR_BUILD/tools/vantor-render/vantor-render" "$HOME/.vst/VANTOR.so" \
    --midi "$VANTOR_ROOT/resources/demo/demo.mid" --tempo 110 --play --out "$out"
echo "Rendered $out"
