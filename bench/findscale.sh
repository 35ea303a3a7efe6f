#!/usr/bin/env bash
# Find and replace at scale, each figure beside its peer in the same run:
#  1. app_find_bench: Replace All of "そして" by nothing in 106 MB of about 3
#     million short lines shaped like the sources of manual pages (gentext_tool
#     --lines man: half of the lines plain ASCII, 46% of the bytes ASCII) and
#     in 20 MB of four lines of 5 MB, beside opening the same file (goal:
#     Replace All no slower than the open); Find Next inside a 5 MB line
#     (goal: 10 ms at most); the count of all hits in the find dialog's
#     slices, with the longest slice (goal: within a frame, 16 ms);
#  2. paint_find_bench: a page with 100 hits shown beside the page with none
#     (goal: at most twice as long).
#
# usage: bench/findscale.sh [BUILD_DIR]   (default: build; the data goes into
#        BUILD_DIR/bench-data/findscale and is generated once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 3)
short_mb=$(bench_mb 106)
long_mb=$(bench_mb 20)

cmake --build "$build" --target gentext_tool app_find_bench paint_find_bench >/dev/null
bin="$build/bench"
data=$(bench_data findscale)
short="$data/man-$short_mb.txt"
long="$data/long-$long_mb.txt"
[ -s "$short" ] || "$bin/gentext_tool" --mb "$short_mb" --lines man "$short"
if [ ! -s "$long" ]; then
  "$bin/gentext_tool" --mb "$long_mb" --lines short "$long.src"
  # The lines joined by blanks into four.
  lines=$(wc -l <"$long.src")
  LC_ALL=C awk -v per=$(((lines + 3) / 4)) \
    '{ printf "%s%s", $0, (NR % per == 0 ? "\n" : " ") }' "$long.src" >"$long"
  rm -f "$long.src"
fi

export QT_QPA_PLATFORM=offscreen
echo "== Replace All, Find Next and the count (ms; best of $runs)"
TORVEL_BENCH_FIND_SHORT="$short" TORVEL_BENCH_FIND_LONG="$long" "$bin/app_find_bench" \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  "${gbench_smoke_args[@]}" 2>/dev/null | grep -E '^(BM_|-|Benchmark)' | grep -v '_mean\|_stddev\|_cv'
echo
echo "== a page with every hit shown (ms)"
"$bin/paint_find_bench" "${gbench_smoke_args[@]}" 2>/dev/null | grep -E '^(BM_|-|Benchmark)'
