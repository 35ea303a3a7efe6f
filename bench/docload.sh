#!/usr/bin/env bash
# Opening a ~100 MB EUC-JP file (LF line breaks) in a document window until
# its first page is painted (app_docload_bench: TMain::EditLoad and one paint,
# offscreen), beside `iconv -f EUC-JP -t CP932 FILE | cat >/dev/null` on the
# same file in the same run, for both shapes of text: lines of 20-120 bytes
# and of 10-60 bytes (about 3 million lines). Goal: within 2.5 times iconv.
# Then the same text as UTF-8 beside `iconv -f UTF-8 -t CP932` (for
# information). Each figure is the best of $RUNS runs (default 3).
# bench/realopen.sh measures the real program on an X server.
#
# usage: bench/docload.sh [BUILD_DIR]   (default: build; the data goes into
#        BUILD_DIR/bench-data/docload and is generated once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 3)
mb=$(bench_mb 100)

cmake --build "$build" --target gentext_tool app_docload_bench >/dev/null
bin="$build/bench"
data=$(bench_data docload)
best_iconv_ms() { # source code, file
  local best="" start end t
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    iconv -f "$1" -t CP932 "$2" | cat >/dev/null
    end=$(date +%s%N)
    t=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

best_open_ms() {
  awk -F, -v name="$1" '$1 ~ name && $1 !~ /_(mean|median|stddev|cv)"$/ {
      if (best == "" || $3 < best) best = $3 }
      END { if (best == "") exit 1; printf "%d", best }' "$csv"
}

for shape in long short; do
  euc="$data/euc100-$shape.txt"
  [ -s "$euc" ] || "$bin/gentext_tool" --mb "$mb" --code euc --lines "$shape" --seed 1 "$euc"
  utf8="$data/utf8-100-$shape.txt"
  [ -s "$utf8" ] || iconv -f EUC-JP -t UTF-8 "$euc" >"$utf8"
  csv="$data/bench-$shape.csv"
  TORVEL_BENCH_EUC="$euc" "$bin/app_docload_bench" --benchmark_repetitions="$runs" \
    --benchmark_format=csv 2>/dev/null >"$csv"
  iconv_ms=$(best_iconv_ms EUC-JP "$euc")
  open_ms=$(best_open_ms 'BM_OpenEucToFirstPaint/')
  unwrapped_ms=$(best_open_ms 'BM_OpenEucUnwrappedToFirstPaint/')
  echo "file: $euc ($(stat -c %s "$euc") bytes, $(wc -l <"$euc") lines)"
  echo "iconv -f EUC-JP -t CP932:        ${iconv_ms} ms"
  echo "open in a window to first paint: ${open_ms} ms"
  echo "  the same without word wrap:    ${unwrapped_ms} ms (for information)"
  echo "ratio: $(ratio "$open_ms" "$iconv_ms") (goal: at most 2.5)"

  TORVEL_BENCH_EUC="$utf8" "$bin/app_docload_bench" --benchmark_repetitions="$runs" \
    --benchmark_filter=BM_OpenEucToFirstPaint --benchmark_format=csv 2>/dev/null >"$csv"
  iconv_utf8_ms=$(best_iconv_ms UTF-8 "$utf8")
  open_utf8_ms=$(best_open_ms 'BM_OpenEucToFirstPaint/')
  echo "file: $utf8 ($(stat -c %s "$utf8") bytes), the same text in UTF-8"
  echo "iconv -f UTF-8 -t CP932:         ${iconv_utf8_ms} ms"
  echo "open in a window to first paint: ${open_utf8_ms} ms"
  echo "ratio: $(ratio "$open_utf8_ms" "$iconv_utf8_ms") (for information)"
  echo
done
