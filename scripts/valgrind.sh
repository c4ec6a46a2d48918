#!/usr/bin/env bash
# Runs the whole suite under valgrind's memcheck: every test program, split into shards that run
# side by side, and the host program over each of its scripts. Fails when valgrind reports any
# error (an uninitialised value, a bad read or write, a definite leak; valgrind.supp names the
# few leaks of system libraries that are not ours); the reports are left in
# BUILD/valgrind/. Usage: scripts/valgrind.sh [extra cmake options...], with TABVINE_BUILD
# naming the build folder (build-valgrind by default).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TABVINE_BUILD:-$here/build-valgrind}"
"$here/scripts/build.sh" "$build" -DTABVINE_BENCH=OFF "$@"

logs="$build/valgrind"
rm -rf "$logs"
mkdir -p "$logs"
export memcheck="valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
  --show-leak-kinds=definite --num-callers=30 --suppressions=$here/scripts/valgrind.supp"
shards=4

jobs=()
for program in "$build"/tests/test_*; do
  [ -x "$program" ] || continue
  for ((shard = 0; shard < shards; ++shard)); do jobs+=("test $(basename "$program") $shard"); done
done
for script in "$here"/tests/host/*.script; do jobs+=("host $(basename "$script" .script)"); done

run_job() {
  local kind="$1" name="$2" shard="${3:-}"
  local log="$logs/$name${shard:+.$shard}.log"
  if [ "$kind" = test ]; then
    GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
      $memcheck --log-file="$log" "$build/tests/$name" --gtest_brief=1 >"$log.out" 2>&1
  else
    (cd "$build/tests/host" &&
      $memcheck --log-file="$log" "$build/tools/host/tabvine-host" --script "$here/tests/host/$name.script" \
        >"$log.out" 2>&1)
  fi
  local rc=$?
  if [ "$rc" -ne 0 ]; then echo "FAILED ($rc): $name${shard:+ shard $shard} (see $log)"; fi
  return 0
}
export -f run_job
export build here logs shards

start=$SECONDS
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -L1 bash -c 'run_job "$@"' _ | tee "$logs/failures"
echo "valgrind: ${#jobs[@]} runs in $((SECONDS - start)) s"
if [ -s "$logs/failures" ]; then exit 1; fi
echo "valgrind: no errors"
