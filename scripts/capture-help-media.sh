#!/usr/bin/env bash
# Captures the help's pictures and the guided tutorial's animations from our own editor
# and writes them into Data/GUI/Common/ ("help_*.png", "tuto_*.gif"), where they are
# committed: rerun it when the editor's look changes, then check and commit the files.
#   scripts/capture-help-media.sh [output folder]       (default: Data/GUI/Common)
# It builds the capture program (not part of the ordinary build) and the screenshot
# harness, draws the projects screen with the harness, then runs the capture on the real
# core under a virtual X server with EGL on Mesa's software rasteriser, as
# scripts/screens.sh does for its GL samples. Last, it runs the check of the shipped
# files (every picture there, within its limits).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="${1:-$ROOT/Data/GUI/Common}"
"$ROOT/scripts/deps.sh"
build_tree "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$ROOT/build" --target velmora_capture_help_media velmora_screens velmora_capturehelpmedia_tests \
  -j "$JOBS" >/dev/null
mkdir -p "$OUT"

SCREENS="$(mktemp -d)"
trap 'rm -rf "$SCREENS"' EXIT
for sample in ProjectsScreen ProjectsScreenFolder; do
  QT_QPA_PLATFORM=offscreen "$ROOT/build/velmora_screens" --only "$sample" --out "$SCREENS" >/dev/null
done

VELMORA_HELP_MEDIA_OUT="$OUT" VELMORA_HELP_MEDIA_SCREENS="$SCREENS" \
VELMORA_DATA_PATH="${VELMORA_DATA_PATH:-$ROOT/Data}" VELMORA_REQUIRE_GL=1 \
QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=xcb_egl LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT/build/Tools/velmora_capture_help_media" |
  grep -E '\.(png|gif):|^\[  (FAILED|PASSED)'

if [ "$OUT" = "$ROOT/Data/GUI/Common" ]; then
  QT_QPA_PLATFORM=offscreen "$ROOT/build/Tools/velmora_capturehelpmedia_tests" --gtest_filter='ShippedHelpMedia*.*'
fi
