#!/usr/bin/env bash
# Builds Release and runs every benchmark under bench/, printing Google Benchmark JSON.
#   scripts/bench.sh [filter]   runs only the benchmarks whose name matches the regex
# Standard output carries only the JSON documents (one per benchmark executable, and one per
# benchmark family of bench_velmora, which runs each family in a process of its own); the
# installation and build output goes to standard error.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$ROOT/scripts/deps.sh" >&2
BUILD="$ROOT/build-release"
# The benchmarks of the screens link the tests' kits (recording doubles, the offscreen test
# environment), so the tree is configured with the tests; only the benchmarks are built.
compiler_args
cmake -S "$ROOT" -B "$BUILD" -G Ninja "${COMPILER_ARGS[@]}" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON >&2
cmake --build "$BUILD" --target benchmarks -j "$JOBS" >&2
# The benchmarks of GL views need OpenGL ES: they run under a virtual X server with the
# environment the GL tests run in (VELMORA_GUI_GL_ENVIRONMENT of cmake/GuiTests.cmake).
GL_BENCHMARKS=" bench_RenderViewBench bench_TutorialOverlayBench "
read -r -a GL_ENVIRONMENT <<<"$(sed -n '/^set(VELMORA_GUI_GL_ENVIRONMENT/,/)/p' "$ROOT/cmake/GuiTests.cmake" |
  tr -d '()' | sed 's/set//; s/VELMORA_GUI_GL_ENVIRONMENT//' | tr '\n' ' ')"
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  if [[ "$GL_BENCHMARKS" == *" $(basename "$b") "* ]]; then
    env "${GL_ENVIRONMENT[@]}" xvfb-run -a -s "-screen 0 1920x1200x24" \
      "$b" --benchmark_format=json ${1:+--benchmark_filter="$1"}
  else
    "$b" --benchmark_format=json ${1:+--benchmark_filter="$1"}
  fi
done
