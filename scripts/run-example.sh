#!/usr/bin/env bash
# Builds the host program and runs it on the bundled example workpaper.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TABVINE_BUILD:-$here/build}"
"$here/scripts/build.sh" "$build" >&2
exec "$build/tools/host/tabvine-host" "$here/examples/workpaper.xml" "$@"
