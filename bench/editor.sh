#!/usr/bin/env bash
# Editor engine benchmarks, in one run:
#  1. editor_bench: SetText of 100 MB with wrapping on (and with AutoWrap)
#     beside the row store loading the same bytes (goal: within 2x); typing,
#     Enter and Undo in the middle of 10,000- and 1,000,000-row wrapped
#     documents (goal: under 20 us, the large one at most 2x the small one);
#     typing, and Enter and BackSpace by turns, in a 10 MB logical line
#     (goal: under 1 ms); the logical-line queries;
#  2. peak resident memory of a 100 MB document held with wrapping on, beside
#     the row store holding the same file (goal: under 3x the file size).
#
# usage: bench/editor.sh [BUILD_DIR]   (default: build; data goes into
#        BUILD_DIR/bench-data/editor and is generated once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
mb=$(bench_mb 100)
cmake --build "$build" --target editor_bench editor_mem_tool gentext_tool >/dev/null
bin="$build/bench"
data=$(bench_data editor)
doc="$data/doc100.txt"
[ -s "$doc" ] || "$bin/editor_mem_tool" gen "$doc" "$mb"

shown_elsewhere editor_bench || "$bin/editor_bench"

size_kib=$(( $(stat -c %s "$doc") / 1024 ))
read -r engine_kib engine_rows < <("$bin/editor_mem_tool" engine "$doc")
read -r store_kib store_rows < <("$bin/editor_mem_tool" store "$doc")
echo
echo "peak RSS, 100 MB document ($size_kib KiB):"
echo "  ZIvoVodu, WordWrap on:  $engine_kib KiB, $engine_rows rows, $(awk "BEGIN{printf \"%.2f\", $engine_kib/$size_kib}")x the file (goal < 3x)"
echo "  TSonStrings alone:      $store_kib KiB, $store_rows rows, $(awk "BEGIN{printf \"%.2f\", $store_kib/$size_kib}")x the file"
echo "  ratio engine/store:     $(awk "BEGIN{printf \"%.2f\", $engine_kib/$store_kib}")"

# The same on the generated Japanese prose in both shapes (lines of 20-120
# and of 10-60 bytes, LF line breaks).
for shape in long short; do
  prose="$data/prose100-$shape.txt"
  [ -s "$prose" ] || "$bin/gentext_tool" --mb "$mb" --code sjis --lines "$shape" --seed 1 "$prose"
  size_kib=$(( $(stat -c %s "$prose") / 1024 ))
  read -r engine_kib engine_rows < <("$bin/editor_mem_tool" engine "$prose")
  read -r given_kib given_rows < <("$bin/editor_mem_tool" given "$prose")
  read -r store_kib store_rows < <("$bin/editor_mem_tool" store "$prose")
  echo
  echo "peak RSS, 100 MB of $shape lines ($size_kib KiB):"
  echo "  ZIvoVodu, WordWrap on:  $engine_kib KiB, $engine_rows rows, $(awk "BEGIN{printf \"%.2f\", $engine_kib/$size_kib}")x the file (goal < 3x)"
  echo "  ZIvoVodu, text given:   $given_kib KiB, $given_rows rows, $(awk "BEGIN{printf \"%.2f\", $given_kib/$size_kib}")x the file, $(awk "BEGIN{printf \"%.1f\", ($given_kib-$size_kib)*1024/$given_rows}") bytes a row beyond the text"
  echo "  TSonStrings alone:      $store_kib KiB, $store_rows rows, $(awk "BEGIN{printf \"%.2f\", $store_kib/$size_kib}")x the file"
done
