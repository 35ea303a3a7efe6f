#!/usr/bin/env bash
# A document's UTF-8 file, opened and saved, beside `iconv -f UTF-8 -t CP932`
# of the same file, in one run. Shapes of ~100 MB of Shift-JIS text written as
# UTF-8 (about 150 MB): short lines (20-120 bytes, the ASCII share of
# Japanese text), lines of about 1 MB, four huge lines, and the short lines
# with emoji, both tilde forms and a YEN SIGN on every tenth line (the table
# at work). Opening (utf8doc_tool open: the document's load steps, read,
# survey, convert in place and cut into rows, word wrap off) and saving
# (open, then write the rows back through the table as the document saves,
# timed by the tool itself without the opening; the output is compared with
# the file) are each
# timed against iconv writing to /dev/null; the peak
# resident memory of opening is given against the file's size. Each figure
# is the best of $RUNS runs (default 5); iconv runs before and after ours.
# With CORES=0 (or any taskset list) everything runs on those cores only.
#
# usage: bench/utf8doc.sh [BUILD_DIR]   (data in BUILD_DIR/bench-data/utf8,
#        shared with bench/utf8.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 5)
mb=$(bench_mb 100)
pin=""
[ -n "${CORES:-}" ] && pin="taskset -c $CORES"

cmake --build "$build" --target gentext_tool utf8doc_tool >/dev/null
tool="$build/bench/utf8doc_tool"
data=$(bench_data utf8)
sjis="$data/short.sjis"
[ -s "$sjis" ] || "$build/bench/gentext_tool" --mb "$mb" --code sjis --seed 7 "$sjis"
[ -s "$data/short.utf8" ] || iconv -f CP932 -t UTF-8 "$sjis" >"$data/short.utf8"
[ -s "$data/long.utf8" ] ||
  awk '{ printf "%s%s", $0, (NR % 10000 ? " " : "\n") }' "$data/short.utf8" >"$data/long.utf8"
[ -s "$data/huge.utf8" ] ||
  awk '{ printf "%s%s", $0, (NR % 400000 ? " " : "\n") }' "$data/short.utf8" >"$data/huge.utf8"
[ -s "$data/emoji.utf8" ] ||
  awk '{ if (NR % 10 == 0) printf "%s 😀〜～¥👍🏻\n", $0; else print }' "$data/short.utf8" \
    >"$data/emoji.utf8"

. "$root/bench/support/timing.sh"

echo "cores: ${CORES:-all}"
for shape in short long huge emoji; do
  f="$data/$shape.utf8"
  out="$data/$shape.saved"
  peer=$(best_seconds "$pin iconv -f UTF-8 -t CP932 -c '$f' >/dev/null")
  open=$(best_seconds "$pin '$tool' open '$f'")
  save=""
  for _ in $(seq "$runs"); do
    t=$($pin "$tool" save "$f" "$out" | sed -n 's/.*save \([0-9.]*\) s/\1/p')
    if [ -z "$save" ] || awk -v a="$t" -v b="$save" 'BEGIN { exit !(a < b) }'; then save=$t; fi
  done
  after=$(best_seconds "$pin iconv -f UTF-8 -t CP932 -c '$f' >/dev/null")
  peer=$(smaller "$peer" "$after")
  cmp -s "$f" "$out" && same="byte-identical" || same="DIFFERS"
  report=$($pin "$tool" open "$f")
  peak=$(sed -n 's/.*peak \([0-9]*\) kB/\1/p' <<<"$report")
  size=$(stat -c %s "$f")
  printf '%-6s %s MB: open %6s s  save %6s s  iconv %6s s  open/iconv %s  save/iconv %s  peak %s x file  saved %s  (%s)\n' \
    "$shape" "$((size / 1000000))" "$open" "$save" "$peer" "$(ratio "$open" "$peer")" \
    "$(ratio "$save" "$peer")" "$(awk -v p="$peak" -v s="$size" 'BEGIN { printf "%.2f", p * 1024 / s }')" \
    "$same" "${report%%, peak*}"
done
