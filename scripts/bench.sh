#!/usr/bin/env bash
# Builds Release and runs every benchmark under bench/, printing Google Benchmark JSON.
#   scripts/bench.sh [filter]   runs only the benchmarks whose name matches the regex
# Standard output carries only the JSON documents (one per benchmark executable); the
# installation and build output goes to standard error.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$ROOT/scripts/deps.sh" >&2
BUILD="$ROOT/build-release"
build_tree "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >&2
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_format=json ${1:+--benchmark_filter="$1"}
done
