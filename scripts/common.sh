# Shared by the scripts: the repo root, the core count, a configure+build helper and the
# formatting check.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# compiler_args: the compiler every tree is made with, as CMake arguments in COMPILER_ARGS:
# clang 16 (scripts/deps.sh installs it; it compiles the test batches a third faster than
# GCC), the same for what is run, tested and measured; the default compiler only where it
# is missing. A tree made with another compiler is configured anew.
compiler_args() {
  COMPILER_ARGS=()
  if command -v clang++-16 >/dev/null 2>&1; then
    COMPILER_ARGS=(-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16)
  fi
}

# build_tree <dir> <cmake args...>: configure once (or when the cache is gone), then build.
build_tree() {
  local dir="$1"; shift
  compiler_args
  # A tree made with another compiler starts from an empty cache: left to CMake, it would
  # drop the cache itself and configure once without the options given here.
  if [ ${#COMPILER_ARGS[@]} -gt 0 ] && [ -f "$dir/CMakeCache.txt" ] &&
    ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S "$ROOT" -B "$dir" -G Ninja "${COMPILER_ARGS[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# check_format: every tracked C++ file under Source/ and bench/ must match .clang-format.
# Prints the files that do not, and fails.
check_format() {
  local files
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files="$(git -C "$ROOT" ls-files -- 'Source/*.h' 'Source/*.cpp' 'bench/*.h' 'bench/*.cpp')"
  else
    files="$(cd "$ROOT" && find Source bench -name '*.h' -o -name '*.cpp' | sort)"
  fi
  [ -n "$files" ] || return 0
  local out status=0
  out="$(cd "$ROOT" && printf '%s\n' "$files" |
    xargs -d '\n' clang-format --dry-run --Werror 2>&1)" || status=$?
  if [ "$status" -ne 0 ]; then
    local bad
    bad="$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)"
    if [ -n "$bad" ]; then
      echo "format: these files differ from .clang-format (fix with clang-format -i):" >&2
      sed 's/^/  /' <<<"$bad" >&2
    else
      printf 'format: clang-format failed:\n%s\n' "$out" >&2
    fi
    return 1
  fi
  echo "format: $(wc -l <<<"$files") files match .clang-format"
}
