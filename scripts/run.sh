#!/usr/bin/env bash
# Installs what is missing, builds Release, and starts Velmora.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$ROOT/scripts/deps.sh"
build_tree "$ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
exec "$ROOT/build-release/velmora" "$@"
