#!/usr/bin/env bash
# Builds the VST3 plug-in and the standalone application, installs the plug-in
# into ~/.vst3 and starts the standalone application.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

"$root/scripts/setup.sh"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --config Release --target Orvane_VST3 Orvane_Standalone -j "$(nproc)"

artefacts="$build/Orvane_artefacts/Release"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvane!.vst3"
cp -R "$artefacts/VST3/Orvane!.vst3" "$HOME/.vst3/"
echo "VST3 plug-in installed: $HOME/.vst3/Orvane!.vst3"
echo "Standalone application: $artefacts/Standalone/Orvane!"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No desktop session found (DISPLAY is not set): the standalone application needs one to open its window."
    echo "Start it from a desktop session with: \"$artefacts/Standalone/Orvane!\""
    exit 0
fi

exec "$artefacts/Standalone/Orvane!"
