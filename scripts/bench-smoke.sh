#!/usr/bin/env bash
# Runs every benchmark once on its smallest input, so that one that no longer
# builds, aborts or cannot read its data fails the tests (the test command
# runs this): each Google Benchmark program of bench/ (one iteration of each
# benchmark, its data files generated small), then each script bench/*.sh in
# smoke mode (BENCH_SMOKE=1: tiny data, one run; the scripts that need an X
# server start an Xvfb of their own). The figures mean nothing here.
#
# usage: scripts/bench-smoke.sh [BUILD_DIR]   (default: build, built already)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
data="$build/bench-data/smoke/programs"
mkdir -p "$data"

# The data the programs read from the environment (the scripts name bigger
# files there in a full run).
gen="$build/bench/gentext_tool"
[ -s "$data/euc.txt" ] || "$gen" --mb 0.3 --code euc --lines short "$data/euc.txt"
[ -s "$data/sjis.txt" ] || "$gen" --mb 0.3 --code sjis --lines short "$data/sjis.txt"
export TORVEL_BENCH_EUC="$data/euc.txt" TORVEL_BENCH_SJIS="$data/sjis.txt"
export REGEX_BENCH_FILE="$data/sjis.txt"

failed=()
# run NAME CMD...: runs one benchmark, its output kept in the data folder.
run() {
  local name=$1 log="$data/$1.log" start rc=0
  shift
  start=$(date +%s%N)
  timeout 900 "$@" >"$log" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ] && grep -q 'ERROR OCCURRED' "$log"; then rc=error; fi
  printf '%-28s %6.1f s  %s\n' "$name" "$((($(date +%s%N) - start) / 1000000))e-3" \
    "$([ "$rc" = 0 ] && echo ok || echo "FAILED ($rc)")"
  if [ "$rc" != 0 ]; then
    failed+=("$name")
    tail -20 "$log" | sed 's/^/    /'
  fi
}

for source in "$root"/bench/*_bench.cpp; do
  name=$(basename "$source" .cpp)
  program="$build/bench/$name"
  if [ ! -x "$program" ]; then
    echo "$name: not built"
    failed+=("$name")
    continue
  fi
  QT_QPA_PLATFORM=offscreen run "$name" "$program" --benchmark_min_time=0
done
for script in "$root"/bench/*.sh; do
  BENCH_SMOKE=1 run "$(basename "$script")" bash "$script" "$build"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "benchmarks that failed: ${failed[*]} (their output: $data/NAME.log)"
  exit 1
fi
echo "every benchmark ran"
