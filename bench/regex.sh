#!/usr/bin/env bash
# Regular-expression search speed against the peers, in one run on one file.
#
#   bench/regex.sh [BUILD_DIR] [MB]      (defaults: build 100)
#
# Generates a Shift-JIS text of MB megabytes (Japanese prose with ASCII, LF
# line breaks) into BUILD_DIR/bench-data unless it is there, then for five
# patterns prints
# - the whole `torvel-text grep -c` (reading, detection, matching) beside
#   `rg -c --encoding shift_jis`, the common tool that reads Shift-JIS right;
# - the matching alone over the text in memory (bench/regex_bench, every row
#   through bmreFind) beside `LC_ALL=C grep -c` on the same bytes;
# and the line counts of "@", where C-locale grep also counts the 0x40 trail
# bytes of double-byte characters. Every command writes into a pipe: GNU grep
# stops at its first match when its output is /dev/null. Times are the best
# of RUNS runs (default 3), in seconds.
set -euo pipefail

build=${1:-build}
mb=${2:-100}
runs=${RUNS:-3}
tool=$build/tools/torvel-text
gen=$build/bench/gentext_tool
bench=$build/bench/regex_bench
for prog in "$tool" "$gen" "$bench"; do
  [[ -x $prog ]] || { echo "regex.sh: $prog is missing; build it first" >&2; exit 2; }
done
for peer in rg grep iconv; do
  command -v "$peer" >/dev/null || { echo "regex.sh: $peer is not installed" >&2; exit 2; }
done

data=$build/bench-data/regex-sjis-${mb}mb.txt
mkdir -p "$build/bench-data"
[[ -f $data ]] || "$gen" --mb "$mb" --code sjis "$data"

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# shellcheck source=bench/best_of.sh
source "$(dirname "$0")/best_of.sh"

count_of() { { "$@" || true; } | cat; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

names=(ascii_word japanese_word digits alternation dot_star_word)
patterns=(needle 時計台 '[0-9]+' '東京|大阪|名古屋' '.*時計台')

echo "file: $data ($(stat -c %s "$data") bytes), best of $runs runs"
echo
echo "== whole run: torvel-text grep -c  vs  rg -c --encoding shift_jis"
printf '%10s %10s %8s %10s %10s  %s\n' torvel_s rg_s ratio torvel_n rg_n pattern
for i in "${!patterns[@]}"; do
  p=${patterns[$i]}
  ours=$(best_of "$tool" grep -c "$p" "$data")
  peer=$(best_of rg -c --encoding shift_jis "$p" "$data")
  n_ours=$(count_of "$tool" grep -c "$p" "$data")
  n_peer=$(count_of rg -c --encoding shift_jis "$p" "$data")
  printf '%10s %10s %8s %10s %10s  %s\n' "$ours" "$peer" "$(ratio "$ours" "$peer")" \
    "$n_ours" "${n_peer:-0}" "$p"
done

echo
echo "== matching alone in memory (regex_bench)  vs  LC_ALL=C grep -E -c"
csv=$(REGEX_BENCH_FILE=$data "$bench" --benchmark_filter='^MatchLines/' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null)
printf '%10s %10s %8s %10s %10s  %s\n' match_s grep_s ratio lines grep_n pattern
for i in "${!patterns[@]}"; do
  p=${patterns[$i]}
  # The median row of the benchmark's aggregates; real_time is in ms.
  row=$(awk -F, -v name="\"MatchLines/${names[$i]}_median\"" '$1 == name' <<<"$csv")
  ms=$(cut -d, -f3 <<<"$row")
  lines=$(awk -F, '{ print $NF }' <<<"$row")
  ours=$(awk -v m="$ms" 'BEGIN { printf "%.3f", m / 1000 }')
  sp=$(sjis "$p")
  peer=$(LC_ALL=C best_of grep -E -c "$sp" "$data")
  n_peer=$(LC_ALL=C count_of grep -E -c "$sp" "$data")
  printf '%10s %10s %8s %10s %10s  %s\n' "$ours" "$peer" "$(ratio "$ours" "$peer")" \
    "${lines:-?}" "$n_peer" "$p"
done

echo
echo "== lines with \"@\": false hits inside double-byte characters"
n_ours=$(count_of "$tool" grep -c @ "$data")
n_rg=$(count_of rg -c --encoding shift_jis @ "$data")
n_c=$(LC_ALL=C count_of grep -c @ "$data")
printf 'torvel-text grep -c: %s   rg: %s   LC_ALL=C grep: %s (%s false, %sx the true count)\n' \
  "$n_ours" "$n_rg" "$n_c" "$((n_c - n_ours))" "$(ratio "$n_c" "$n_ours")"
