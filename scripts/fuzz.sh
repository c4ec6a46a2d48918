#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for the given number of seconds, one job per target, side by side. A memory blow-up past 2 GiB
# or an input slower than 2 s counts as a finding, like a crash. Corpora grow in
# BUILD/corpus/TARGET, seeded from the contents under tests/ and examples/; findings land in
# BUILD/findings/TARGET/ and the logs in BUILD/logs/. Usage: scripts/fuzz.sh [SECONDS [TARGET...]]
# (600 s and every target by default), with TABVINE_FUZZ_BUILD naming the build folder
# (build-fuzz by default). A finding, once mended, goes under fuzz/regressions/TARGET/, where the
# suite replays it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${TABVINE_FUZZ_BUILD:-$here/build-fuzz}"
seconds="${1:-600}"
shift || true

"$here/scripts/setup.sh" clang libfuzzer-14-dev libclang-rt-14-dev

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$here"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTABVINE_FUZZ=ON -DTABVINE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${TABVINE_JOBS:-4}" --target "${targets[@]}"

# Seeds: every content file of the tests and examples, the regression inputs, and for the
# formula and CSV targets (whose first byte is a selector) a few hand-made inputs.
seed() {
  local target="$1" corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  case "$target" in
    set_content_fuzz) find "$here/tests" "$here/examples" -name '*.xml' -exec cp {} "$corpus/" \; ;;
    formula_fuzz)
      printf '\001COL(1)-COL(0)' >"$corpus/seed1"
      printf '\004(CELL(0,1)/CELL(0,0))*100' >"$corpus/seed2"
      printf '\007SUM(C0:3)+ROW(1)' >"$corpus/seed3"
      ;;
    csv_import_fuzz)
      printf '\022Item,A\r\nTotal,1,2,hello,1,02/02/2020,1\r\n"1,5",x,"7 z"\n' >"$corpus/seed1"
      find "$here/tests" -name '*.csv' -exec cp {} "$corpus/" \;
      ;;
  esac
  if [ -d "$here/fuzz/regressions/$target" ]; then cp "$here/fuzz/regressions/$target"/* "$corpus/" 2>/dev/null || true; fi
}

mkdir -p "$build/logs"
pids=()
for target in "${targets[@]}"; do
  seed "$target"
  mkdir -p "$build/findings/$target"
  dict=()
  base="${target%_fuzz}"
  [ -f "$here/fuzz/$base.dict" ] && dict=(-dict="$here/fuzz/$base.dict")
  "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=2 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" "${dict[@]}" "$build/corpus/$target" \
    >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "${targets[$i]}: finding, see $build/logs/${targets[$i]}.log and $build/findings/${targets[$i]}/"
    status=1
  fi
done
for target in "${targets[@]}"; do
  echo "$target: $(grep -E 'stat::number_of_executed_units|cov:' "$build/logs/$target.log" | tail -2 | tr '\n' ' ')"
done
exit $status
