#!/usr/bin/env bash
# What a CI run of a clone costs: a clean configure, build and test run, as .ci/run does
# them (warnings as errors, GL required, the benchmarks built), pinned to N cores.
#
#   scripts/cost.sh [--cores N] [--cpus LIST] --cache DIR CLONE
#
#   CLONE        a clone of the repository; its build/ is removed first
#   --cache DIR  the caches of the run: DIR/ccache (objects) and DIR/data (generated data),
#                either may be a link to a cache in use. An empty or missing DIR makes a
#                cold run; a DIR an earlier run filled, with CLONE a second clone in another
#                folder, a warm one.
#   --cores N    parallel jobs (VELMORA_JOBS), 2 by default
#   --cpus LIST  the cores to pin to (taskset -c), the first N by default; on a shared
#                machine pick idle ones
#
# Prints the CPU minutes (user + system, comparable on a busy machine) and the wall minutes
# (indicative only there) of configure, build and tests; the build steps and compiler
# calls; the build tree's size; ccache's hit rate; the twenty costliest build steps from
# .ninja_log. It measures, it checks nothing: it is not a test, and CI does not run it.
# The figures are also written to DIR/cost-<clone's folder name>.txt.
set -euo pipefail

cores=2
cpus=""
cache=""
clone=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --cache) cache="$2"; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    -*) echo "cost: unknown option $1" >&2; exit 2 ;;
    *) clone="$1"; shift ;;
  esac
done
if [ -z "$clone" ] || [ -z "$cache" ]; then
  echo "usage: scripts/cost.sh [--cores N] [--cpus LIST] --cache DIR CLONE" >&2
  exit 2
fi
[ -d "$clone/.git" ] || { echo "cost: $clone is not a clone" >&2; exit 2; }
clone="$(cd "$clone" && pwd)"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"
[ -n "$cpus" ] || cpus="0-$((cores - 1))"

if [ -n "$(ls -A "$cache/ccache" 2>/dev/null)" ]; then kind=warm; else kind=cold; fi
export CCACHE_DIR="$cache/ccache"
# Room for a whole build in a fresh cache; a filled one (perhaps shared) keeps its own limit.
[ "$kind" = warm ] || export CCACHE_MAXSIZE=20G
export VELMORA_DATA_CACHE="$cache/data"
export VELMORA_JOBS="$cores" VELMORA_WERROR=ON VELMORA_REQUIRE_GL=1 CI=true
mkdir -p "$CCACHE_DIR"
# Each compiler call's result, this run's alone (the cache folder may be shared).
export CCACHE_STATSLOG="$cache/ccache-$(basename "$clone").log"
rm -f "$CCACHE_STATSLOG"

build="$clone/build"
rm -rf "$build"
timings="$(mktemp)"
trap 'rm -f "$timings"' EXIT

# phase <name> <command...>: runs it pinned, appends "<name> wall user sys status".
phase() {
  local name="$1"; shift
  local status=0
  /usr/bin/time -o "$timings.one" -f "%e %U %S" taskset -c "$cpus" "$@" || status=$?
  echo "$name $(tail -n 1 "$timings.one") $status" >>"$timings"
  rm -f "$timings.one"
  return 0
}

# The same configure, build and test as scripts/test.sh under .ci/run.
phase configure cmake -S "$clone" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_BENCH=ON -DVELMORA_WERROR=ON -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
phase build cmake --build "$build" -j "$cores"
phase tests bash -c "cd '$build' && ctest -j '$cores' --output-on-failure >'$build/cost-ctest.log' 2>&1"

report="$cache/cost-$(basename "$clone").txt"
{
  echo "cost of $clone ($(git -C "$clone" rev-parse --short HEAD)), $kind, $cores jobs on cores $cpus"
  awk '{ cpu = ($3 + $4) / 60; wall = $2 / 60; tc += cpu; tw += wall
         printf "  %-9s %7.1f CPU-min (user %6.1f + sys %5.1f) %7.1f wall-min%s\n", $1, cpu,
           $3 / 60, $4 / 60, wall, ($5 == 0 ? "" : "   FAILED (" $5 ")") }
       END { printf "  %-9s %7.1f CPU-min %31s %7.1f wall-min\n", "total", tc, "", tw }' "$timings"
  if [ -f "$build/.ninja_log" ]; then
    # The last entry of each step: "<start ms> <end ms> <mtime> <output> <command hash>",
    # a line per output; the outputs of one step share its hash and are told once.
    steps="$(awk -F '\t' 'NR > 1 { last[$5] = $2 - $1; if (!($5 in name) || $4 ~ /\.o$/) name[$5] = $4 }
      END { for (h in last) print last[h] "\t" name[h] }' "$build/.ninja_log" | sort -rn)"
    echo "  build steps: $(wc -l <<<"$steps"), compiler calls: $(grep -c '\.o$' <<<"$steps" || true)"
  fi
  echo "  build tree: $(du -sh "$build" | cut -f1)"
  awk '/^# / { file = $2 } /^(direct|preprocessed)_cache_hit$/ { hit++ }
       /^cache_miss$/ { miss++; if (miss <= 10) missed = missed "\n    missed: " file }
       END { total = hit + miss
             printf "  ccache: %d hits, %d misses, %.1f %% hit%s\n", hit, miss,
               total ? 100 * hit / total : 0, missed }' "$CCACHE_STATSLOG" 2>/dev/null || true
  if [ -f "$build/cost-ctest.log" ]; then
    echo "  tests: $(grep -E 'tests passed|tests failed' "$build/cost-ctest.log" | tail -n 1)"
  fi
  if [ -n "${steps:-}" ]; then
    echo "  costliest build steps (s):"
    head -n 20 <<<"$steps" | awk -F '\t' '{ printf "    %7.1f  %s\n", $1 / 1000, $2 }'
  fi
} | tee "$report"
# Fails when a phase failed (the figures are printed all the same).
awk '$5 != 0 { failed = 1 } END { exit failed }' "$timings"
