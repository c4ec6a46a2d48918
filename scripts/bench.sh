#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: scripts/bench.sh [NAME_PART] [benchmark flags...]
# With NAME_PART only the benchmark programs whose name contains it run (csv, print, redisplay...).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TABVINE_BENCH_BUILD:-$here/build-bench}"
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTABVINE_BENCH=ON
filter="${1:-}"
[ $# -gt 0 ] && shift
for program in "$build"/bench/*_bench; do
  case "$(basename "$program")" in *"$filter"*) "$program" "$@" ;; esac
done
