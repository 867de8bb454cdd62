#!/usr/bin/env bash
# Starts Velmora: `scripts/run.sh [FILE]` opens its window on X11 or Wayland;
# `scripts/run.sh --info` prints what the platform reports (storage roots, language,
# version) and needs no display. Without a display (neither DISPLAY nor WAYLAND_DISPLAY),
# it says so on the error stream and prints the report.
# VELMORA_BIN names a built velmora to run (then nothing is installed or built); otherwise
# what is missing is installed and a Release build is made in build-release/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${VELMORA_BIN:-}" ]; then
  bash "$ROOT/scripts/deps.sh"
  build_tree "$ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
  VELMORA_BIN="$ROOT/build-release/velmora"
fi

for argument in "$@"; do
  if [ "$argument" = "--info" ]; then exec "$VELMORA_BIN" --info; fi
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): printing the report instead of opening the window" >&2
  exec "$VELMORA_BIN" --info
fi
# On a Wayland session Qt's Wayland platform, with X11 (XWayland) as the fallback.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM="wayland;xcb"
fi
exec "$VELMORA_BIN" "$@"
