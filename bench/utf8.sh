#!/usr/bin/env bash
# UTF-8 conversion against iconv, in one run, on two shapes of a generated
# ~100 MB Japanese text: short lines (20-120 bytes, LF) and the same text as
# lines of about 1 MB. For each shape:
#  1. UTF-8 to Shift-JIS: `torvel-text convert --to sjis --eol lf` (detection,
#     the per-character table with the memory of paired forms, placeholders)
#     beside `iconv -f UTF-8 -t CP932`;
#  2. Shift-JIS to UTF-8: `torvel-text convert --from sjis --to utf8 --eol lf`
#     beside `iconv -f CP932 -t UTF-8`.
# Both sides read the file and write to a pipe into cat. Each figure is the
# best of $RUNS runs (default 5); iconv runs before and after ours.
#
# usage: bench/utf8.sh [BUILD_DIR]   (default: build; data goes into
#        BUILD_DIR/bench-data/utf8 and is generated once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 5)
mb=$(bench_mb 100)

cmake --build "$build" --target gentext_tool torvel-text >/dev/null
tt="$build/tools/torvel-text"
data=$(bench_data utf8)
sjis="$data/short.sjis" utf8="$data/short.utf8"
lsjis="$data/long.sjis" lutf8="$data/long.utf8"
[ -s "$sjis" ] || "$build/bench/gentext_tool" --mb "$mb" --code sjis --seed 7 "$sjis"
[ -s "$utf8" ] || iconv -f CP932 -t UTF-8 "$sjis" >"$utf8"
# Long lines: every 10000 line breaks but one become spaces.
[ -s "$lsjis" ] || awk '{ printf "%s%s", $0, (NR % 10000 ? " " : "\n") }' "$sjis" >"$lsjis"
[ -s "$lutf8" ] || iconv -f CP932 -t UTF-8 "$lsjis" >"$lutf8"

. "$root/bench/support/timing.sh"

compare() { # title, our command, iconv command
  local peer ours after
  peer=$(best_seconds "$3")
  ours=$(best_seconds "$2")
  after=$(best_seconds "$3")
  peer=$(smaller "$peer" "$after")
  printf '%-44s ours %7s s   iconv %7s s   ours/iconv %s\n' "$1" "$ours" "$peer" \
    "$(ratio "$ours" "$peer")"
}

echo "data: $utf8 ($(stat -c %s "$utf8") bytes), $lutf8 ($(stat -c %s "$lutf8") bytes)"
for shape in short long; do
  u="$data/$shape.utf8" s="$data/$shape.sjis"
  compare "$shape lines, UTF-8 -> Shift-JIS" "'$tt' convert --to sjis --eol lf '$u' | cat" \
    "iconv -f UTF-8 -t CP932 '$u' | cat"
  compare "$shape lines, Shift-JIS -> UTF-8" \
    "'$tt' convert --from sjis --to utf8 --eol lf '$s' | cat" "iconv -f CP932 -t UTF-8 '$s' | cat"
done
