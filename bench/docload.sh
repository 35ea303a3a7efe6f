#!/usr/bin/env bash
# Opening a ~100 MB EUC-JP file (LF line breaks) in a document window until
# its first page is painted (app_docload_bench: TMain::EditLoad and one paint,
# offscreen), beside `iconv -f EUC-JP -t CP932 FILE | cat >/dev/null` on the
# same file in the same run, for both shapes of text: lines of 20-120 bytes
# and of 10-60 bytes (about 3 million lines). Goal: within 2.5 times iconv.
# Each figure is the best of $RUNS runs (default 3). bench/realopen.sh
# measures the real program on an X server.
#
# usage: bench/docload.sh [BUILD_DIR]   (default: build; the data goes into
#        BUILD_DIR/bench-data/docload and is generated once)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${RUNS:-3}"

cmake --build "$build" --target gentext_tool app_docload_bench >/dev/null
bin="$build/bench"
data="$build/bench-data/docload"
mkdir -p "$data"
best_iconv_ms() {
  local best="" start end t
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    iconv -f EUC-JP -t CP932 "$euc" | cat >/dev/null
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
  [ -s "$euc" ] || "$bin/gentext_tool" --mb 100 --code euc --lines "$shape" --seed 1 "$euc"
  csv="$data/bench-$shape.csv"
  TORVEL_BENCH_EUC="$euc" "$bin/app_docload_bench" --benchmark_repetitions="$runs" \
    --benchmark_format=csv 2>/dev/null >"$csv"
  iconv_ms=$(best_iconv_ms)
  open_ms=$(best_open_ms 'BM_OpenEucToFirstPaint/')
  unwrapped_ms=$(best_open_ms 'BM_OpenEucUnwrappedToFirstPaint/')
  echo "file: $euc ($(stat -c %s "$euc") bytes, $(wc -l <"$euc") lines)"
  echo "iconv -f EUC-JP -t CP932:        ${iconv_ms} ms"
  echo "open in a window to first paint: ${open_ms} ms"
  echo "  the same without word wrap:    ${unwrapped_ms} ms (for information)"
  awk -v a="$open_ms" -v b="$iconv_ms" 'BEGIN { printf "ratio: %.2f (goal: at most 2.5)\n\n", a / b }'
done
