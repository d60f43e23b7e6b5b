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
cp "$plugin" "$HOME/.vst/VANTOR.so"
echo "Installed $HOME/.vst/VANTOR.so"

out="${1:-$VANTOR_ROOT/demo.wav}"
"$VANTOR_BUILD/tools/vantor-render/vantor-render" "$HOME/.vst/VANTOR.so" \
    --midi "$VANTOR_ROOT/resources/demo/demo.mid" --tempo 110 --play --out "$out"
echo "Rendered $out"
