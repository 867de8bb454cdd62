#!/usr/bin/env bash
# Writes a picture of every registered screen sample at each of its profiles:
#   scripts/screens.sh [output folder]        (default: build/screens/)
# The samples without GL run on Qt's offscreen platform, those with GL at the same time
# under a virtual X server (xvfb-run) with EGL on Mesa's software rasteriser. A failing
# sample is named on the error stream and makes the run fail; the others are still written.
# VELMORA_SCREENS_BIN names the harness program to run (then nothing is built).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="${1:-$ROOT/build/screens}"
if [ -z "${VELMORA_SCREENS_BIN:-}" ]; then
  build_tree "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$ROOT/build" --target velmora_screens -j "$JOBS" >/dev/null
  VELMORA_SCREENS_BIN="$ROOT/build/velmora_screens"
fi
mkdir -p "$OUT"

status=0
# The samples without GL run beside those with GL, at a low priority: the GL samples run on
# the real clock and spend most of it waiting between frames, time that the others fill
# without taking a core from them.
QT_QPA_PLATFORM=offscreen nice -n 10 "$VELMORA_SCREENS_BIN" --plain --out "$OUT" &
plain=$!

gl_samples="$(QT_QPA_PLATFORM=offscreen "$VELMORA_SCREENS_BIN" --gl --list 2>/dev/null | wc -l)"
if [ "$gl_samples" -gt 0 ] && ! command -v xvfb-run >/dev/null; then
  echo "screens: $gl_samples sample(s) need GL, and xvfb-run is missing" >&2
  status=1
elif [ "$gl_samples" -gt 0 ]; then
  # "Main" (the main window) starts the real core, which reads the checkout's shipped data.
  VELMORA_DATA_PATH="${VELMORA_DATA_PATH:-$ROOT/Data}" \
  QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=xcb_egl LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$VELMORA_SCREENS_BIN" --gl --out "$OUT" || status=1
fi
wait "$plain" || status=1
exit "$status"
