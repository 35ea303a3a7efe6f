#!/usr/bin/env bash
# Find and replace speed, in one run, on two shapes of about 1,000,000 rows
# (many short lines; long lines of 100 rows each at column 72):
#  1. find_bench: Find Next from the top to the only hit, on the last row,
#     plain (goal < 0.2 s) and with regular expressions (goal < 0.5 s);
#     Replace All of 100,000 hits without confirmation (goal < 1 s);
#  2. the same texts through `rg -c` and `LC_ALL=C grep -c` (counting the
#     lines with the search text), and the replacement through `sed`, for
#     scale. Peer times are the best of RUNS runs (default 3), in seconds.
#
# usage: bench/find.sh [BUILD_DIR]   (default: build; data goes into
#        BUILD_DIR/bench-data/find and is generated once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 3)
scale=1 hits=100000
[ "$smoke" = 1 ] && scale=0.01 hits=1000
cmake --build "$build" --target find_bench findtext_tool >/dev/null
bin="$build/bench"
data=$(bench_data find)
for shape in short long; do
  [ -s "$data/$shape-last.txt" ] || "$bin/findtext_tool" "$shape" 0 "$data/$shape-last.txt" "$scale"
  [ -s "$data/$shape-100k.txt" ] ||
    "$bin/findtext_tool" "$shape" "$hits" "$data/$shape-100k.txt" "$scale"
done

shown_elsewhere find_bench ||
  "$bin/find_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^(BM_|-|Benchmark)' | grep -v '_mean\|_stddev\|_cv'

# shellcheck source=bench/support/best_of.sh
source "$(dirname "$0")/support/best_of.sh"

echo
echo "== peers on the same files (seconds, best of $runs; whole run: reading the file included)"
printf '%-16s %8s %8s %8s %8s %8s\n' file rg_s rg_n grep_s grep_n sed_s
for f in short-last long-last short-100k long-100k; do
  file="$data/$f.txt"
  rg_s=$(best_of rg -c zqjv "$file")
  rg_n=$(rg -c zqjv "$file" || true)
  grep_s=$(LC_ALL=C best_of grep -c zqjv "$file")
  grep_n=$(LC_ALL=C grep -c zqjv "$file" || true)
  sed_s=$(LC_ALL=C best_of sed 's/zqjv/ZQJV!/g' "$file")
  printf '%-16s %8s %8s %8s %8s %8s\n' "$f" "$rg_s" "${rg_n:-0}" "$grep_s" "${grep_n:-0}" "$sed_s"
done
