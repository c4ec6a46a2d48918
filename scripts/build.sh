#!/usr/bin/env bash
# Configures and builds into a build folder: build.sh DIR [extra cmake options...]
# TABVINE_JOBS caps the parallel compile jobs (default: every core).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
"$here/scripts/setup.sh"
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "${TABVINE_JOBS:-$(nproc)}"
