#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  ASan+UBSan (clang 16) in build-sanitize/, then the fuzz targets
# In the environment: VELMORA_WERROR=ON turns compiler warnings into errors (CI sets it);
# VELMORA_JOBS caps the parallel jobs (all cores by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$ROOT/scripts/deps.sh"

WERROR="-DVELMORA_WERROR=${VELMORA_WERROR:-OFF}"

if [ "${1:-}" = "--sanitize" ]; then
  BUILD="$ROOT/build-sanitize"
  build_tree "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 "$WERROR"
  # The GL driver's libraries keep dynamic TLS that the leak checker's walk of it can read
  # as garbage and crash on at exit; our own thread-locals are static TLS and still seen.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  (cd "$BUILD" && ctest --output-on-failure -j "$JOBS")
  FUZZ_SECONDS="${FUZZ_SECONDS:-60}"
  shopt -s nullglob
  for fuzzer in "$BUILD"/fuzz/*; do
    [ -x "$fuzzer" ] || continue
    corpus="$BUILD/fuzz-corpus/$(basename "$fuzzer")"
    mkdir -p "$corpus"
    echo "fuzz: $(basename "$fuzzer") for ${FUZZ_SECONDS}s"
    "$fuzzer" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
  done
else
  check_format
  BUILD="$ROOT/build"
  # The benchmarks are built (not run) so that they keep compiling against the code they measure.
  build_tree "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCH=ON "$WERROR"
  # One shader cache for the GL driver across the test programs: each test points its
  # cache folder at a temporary home, where Mesa would compile every shader anew.
  export MESA_SHADER_CACHE_DIR="$BUILD/mesa-shader-cache"
  (cd "$BUILD" && ctest --output-on-failure -j "$JOBS")
fi
