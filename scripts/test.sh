#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TABVINE_BUILD:-$here/build}"
"$here/scripts/build.sh" "$build" "$@"
ctest --test-dir "$build" -j "${TABVINE_JOBS:-$(nproc)}" --output-on-failure
