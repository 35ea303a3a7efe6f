#!/usr/bin/env bash
# Regular-expression search speed against the peers, in one run on one file.
#
#   bench/regex.sh [BUILD_DIR] [MB]      (defaults: build 100)
#
# Generates texts of MB megabytes (Japanese prose with ASCII, LF line breaks)
# in two shapes, lines of 20-120 bytes ("long") and of 10-60 bytes ("short",
# about 3 million lines per 100 MB), in Shift-JIS and as EUC-JP twins, into
# BUILD_DIR/bench-data unless they are there. For five patterns it prints
# - the whole `torvel-text grep -c` (reading, detection, matching) beside
#   `rg -c --encoding shift_jis`, the common tool that reads Shift-JIS right,
#   with the peak resident memory of both (goal: at most half rg's time, and
#   at most rg's memory plus the file's size), on both shapes; then the same
#   on the EUC-JP twins beside `rg -c --encoding euc-jp`;
# - the matching alone over the text in memory (bench/regex_bench, every row
#   through bmreFind) beside `LC_ALL=C grep -c` on the same bytes;
# and the line counts of "@", where C-locale grep also counts the 0x40 trail
# bytes of double-byte characters. Every command writes into a pipe: GNU grep
# stops at its first match when its output is /dev/null. Times are the best
# of RUNS runs (default 3), in seconds.
set -euo pipefail

build=${1:-build}
. "$(dirname "$0")/support/common.sh"
mb=${2:-$(bench_mb 100)}
runs=$(bench_runs 3)
tool=$build/tools/torvel-text
gen=$build/bench/gentext_tool
bench=$build/bench/regex_bench
for prog in "$tool" "$gen" "$bench"; do
  [[ -x $prog ]] || { echo "regex.sh: $prog is missing; build it first" >&2; exit 2; }
done
for peer in rg grep iconv; do
  command -v "$peer" >/dev/null || { echo "regex.sh: $peer is not installed" >&2; exit 2; }
done

data_dir=$(bench_data regex)
# text_file SHAPE CODE: the generated file, made once.
text_file() {
  local f=$data_dir/regex-$1-$2-${mb}mb.txt
  [[ -f $f ]] || "$gen" --mb "$mb" --code "$2" --lines "$1" "$f"
  echo "$f"
}
data=$(text_file long sjis)

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# shellcheck source=bench/support/best_of.sh
source "$(dirname "$0")/support/best_of.sh"

count_of() { { "$@" || true; } | cat; }

# peak_kb CMD...: the peak resident memory of the command in KiB.
peak_kb() {
  { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null || true; } | tail -1
}


names=(ascii_word japanese_word digits alternation dot_star_word)
patterns=(needle 時計台 '[0-9]+' '東京|大阪|名古屋' '.*時計台')

# whole_runs FILE RG_ENCODING: torvel-text grep -c beside rg on one file.
whole_runs() {
  local file=$1 enc=$2 size p ours peer n_ours n_peer m_ours m_peer
  size=$(($(stat -c %s "$file") / 1024))
  echo "file: $file ($(stat -c %s "$file") bytes, $(wc -l <"$file") lines), best of $runs runs"
  printf '%9s %9s %6s %9s %9s %6s %9s %9s  %s\n' torvel_s rg_s ratio torv_MiB rg_MiB \
    mem_ok torvel_n rg_n pattern
  for p in "${patterns[@]}"; do
    ours=$(best_of "$tool" grep -c "$p" "$file")
    peer=$(best_of rg -c --encoding "$enc" "$p" "$file")
    n_ours=$(count_of "$tool" grep -c "$p" "$file")
    n_peer=$(count_of rg -c --encoding "$enc" "$p" "$file")
    m_ours=$(peak_kb "$tool" grep -c "$p" "$file")
    m_peer=$(peak_kb rg -c --encoding "$enc" "$p" "$file")
    printf '%9s %9s %6s %9s %9s %6s %9s %9s  %s\n' "$ours" "$peer" "$(ratio "$ours" "$peer")" \
      $((m_ours / 1024)) $((m_peer / 1024)) "$([[ $m_ours -le $((m_peer + size)) ]] && echo yes || echo NO)" \
      "$n_ours" "${n_peer:-0}" "$p"
  done
}

echo "== whole run: torvel-text grep -c  vs  rg -c --encoding shift_jis (goal: ratio <= 0.50;"
echo "   mem_ok: our peak RSS <= rg's + the file size)"
for shape in long short; do
  whole_runs "$(text_file "$shape" sjis)" shift_jis
  echo
done
echo "== the EUC-JP twins: torvel-text grep -c  vs  rg -c --encoding euc-jp"
for shape in long short; do
  whole_runs "$(text_file "$shape" euc)" euc-jp
  echo
done

echo "== matching alone in memory (regex_bench)  vs  LC_ALL=C grep -E -c"
for shape in long short; do
data=$(text_file "$shape" sjis)
echo "file: $data"
csv=$(REGEX_BENCH_FILE=$data "$bench" --benchmark_filter='^MatchLines/' "${gbench_smoke_args[@]}" \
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
done

echo
echo "== lines with \"@\": false hits inside double-byte characters"
n_ours=$(count_of "$tool" grep -c @ "$data")
n_rg=$(count_of rg -c --encoding shift_jis @ "$data")
n_c=$(LC_ALL=C count_of grep -c @ "$data")
printf 'torvel-text grep -c: %s   rg: %s   LC_ALL=C grep: %s (%s false, %sx the true count)\n' \
  "$n_ours" "$n_rg" "$n_c" "$((n_c - n_ours))" "$(ratio "$n_c" "$n_ours")"
