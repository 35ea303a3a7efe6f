#!/usr/bin/env bash
# Line store against iconv, in one run:
#  1. loading the 100 MB Shift-JIS LF text into TSonStrings, beside
#     `iconv -f EUC-JP -t CP932` of its EUC-JP twin into a pipe (goal: at most
#     half the iconv time);
#  2. peak resident memory of a process that loads that file and holds it
#     (goal: at most 2.5 times the file size);
#  3. a file of one line without a line break, 25 MB and 100 MB: load, take
#     the text out, convert, put back and save (goal: linear, about 4x);
#  4. the row-edit benchmarks (linestore_bench).
#
# usage: bench/linestore.sh [BUILD_DIR]      (default: build; data goes into
#        BUILD_DIR/bench-data/linestore and is generated once)
set -euo pipefail
# Both shapes of text, one after the other: lines of 20-120 bytes ("long")
# and of 10-60 bytes ("short", about 3 million lines per 100 MB).
if [ -z "${SHAPE:-}" ]; then
  for shape in long short; do
    echo "######## text of $shape lines"
    SHAPE=$shape bash "$0" "$@"
    echo
  done
  exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 5)
mb=$(bench_mb 100)

cmake --build "$build" --target gentext_tool linestore_tool linestore_bench >/dev/null
bin="$build/bench"
data=$(bench_data linestore)

sjis="$data/sjis100-$SHAPE.txt" euc="$data/euc100-$SHAPE.txt"
one100="$data/oneline100-$SHAPE.txt" one25="$data/oneline25-$SHAPE.txt"
[ -s "$sjis" ] || "$bin/gentext_tool" --mb "$mb" --code sjis --lines "$SHAPE" --seed 1 "$sjis"
[ -s "$euc" ] || "$bin/gentext_tool" --mb "$mb" --code euc --lines "$SHAPE" --seed 1 "$euc"
[ -s "$one100" ] || "$bin/linestore_tool" oneline "$sjis" "$one100"
[ -s "$one25" ] || head -c $(($(stat -c %s "$one100") / 4)) "$one100" >"$one25"

. "$root/bench/support/timing.sh"
# Best value of a "name value" field printed by linestore_tool over $runs runs.
best_field() {
  local field="$1"; shift
  for _ in $(seq "$runs"); do "$@"; done |
    awk -v f="$field" '{ for (i = 1; i < NF; i++) if ($i == f) print $(i + 1) }' |
    sort -g | head -1
}

size_sjis=$(stat -c %s "$sjis")
size_euc=$(stat -c %s "$euc")
echo "data: $sjis ($size_sjis bytes), $euc ($size_euc bytes)"
echo

echo "== 1. load 100 MB Shift-JIS LF vs iconv EUC-JP -> CP932"
iconv_s=$(best_seconds "iconv -f EUC-JP -t CP932 '$euc' | cat >/dev/null")
load_process_s=$(best_seconds "'$bin/linestore_tool' load '$sjis'")
load_inner_s=$(best_field load_seconds "$bin/linestore_tool" load "$sjis")
echo "iconv (peer):                 ${iconv_s} s"
echo "TSonStrings.LoadFromFile:     ${load_inner_s} s in process, ${load_process_s} s whole process"
echo "ratio load/iconv:             $(ratio "$load_inner_s" "$iconv_s") (in process)," \
  "$(ratio "$load_process_s" "$iconv_s") (whole process); goal <= 0.50"
echo

echo "== 2. peak resident memory, loading and holding the 100 MB file"
rss_kb=$(/usr/bin/time -v "$bin/linestore_tool" load "$sjis" 2>&1 >/dev/null |
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
echo "peak RSS:                     $((rss_kb / 1024)) MiB for $((size_sjis >> 20)) MiB of text"
echo "ratio RSS/file size:          $(ratio "$((rss_kb * 1024))" "$size_sjis"); goal <= 2.50"
echo

echo "== 3. one line without a line break: load, GetText, detect, convert, SetText, save"
out="$data/roundtrip.out"
t25=$(best_field total "$bin/linestore_tool" roundtrip "$one25" "$out")
t100=$(best_field total "$bin/linestore_tool" roundtrip "$one100" "$out")
rm -f "$out"
"$bin/linestore_tool" roundtrip "$one100" "$out" | sed 's/^/100 MB phases (s): /'
rm -f "$out"
echo "25 MB:  ${t25} s   100 MB: ${t100} s"
echo "ratio 100 MB/25 MB:           $(ratio "$t100" "$t25"); size ratio" \
  "$(ratio "$(stat -c %s "$one100")" "$(stat -c %s "$one25")") (linear: about the same)"
echo

echo "== 4. row edits in a million-row store"
shown_elsewhere linestore_bench ||
  "$bin/linestore_bench" --benchmark_color=false 2>/dev/null | sed -n '/^Benchmark/,$p'
