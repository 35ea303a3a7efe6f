#!/usr/bin/env bash
# Character-code conversion against iconv, in one run, on a generated ~100 MB
# EUC-JP text with LF line breaks and its Shift-JIS twin:
#  1. opening the EUC-JP file as the editor does (TSonStrings.LoadFromFile,
#     GetText, DetectJCode, EucToSjis, SetText into Shift-JIS rows) beside
#     `iconv -f EUC-JP -t CP932 FILE | cat >/dev/null` (goal: no slower);
#     and the same with the text set back into the store that read the file;
#  2. EucToSjis alone on the bytes in memory beside the same iconv call
#     (goal: at least twice as fast);
#  3. for information: SjisToEuc (the save path) and DetectJCode.
# Each figure is the best of $RUNS runs (default 5); iconv runs before and
# after our benchmarks.
#
# usage: bench/jconvert.sh [BUILD_DIR]      (default: build; data goes into
#        BUILD_DIR/bench-data/jconvert and is generated once). A build
#        folder configured with -DTORVEL_QT=OFF builds the benchmark without
#        the Qt layers.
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

cmake --build "$build" --target gentext_tool jconvert_bench >/dev/null
bin="$build/bench"
data=$(bench_data jconvert)
euc="$data/euc100-$SHAPE.txt" sjis="$data/sjis100-$SHAPE.txt"
[ -s "$euc" ] || "$bin/gentext_tool" --mb "$mb" --code euc --lines "$SHAPE" --seed 1 "$euc"
[ -s "$sjis" ] || "$bin/gentext_tool" --mb "$mb" --code sjis --lines "$SHAPE" --seed 1 "$sjis"

. "$root/bench/support/timing.sh"

echo "data: $euc ($(stat -c %s "$euc") bytes), $sjis ($(stat -c %s "$sjis") bytes)"
echo

iconv_cmd="iconv -f EUC-JP -t CP932 '$euc' | cat >/dev/null"
iconv_s=$(best_seconds "$iconv_cmd")

# Best real time in seconds of each benchmark over $runs repetitions.
csv="$data/bench-$SHAPE.csv"
TORVEL_BENCH_EUC="$euc" TORVEL_BENCH_SJIS="$sjis" "$bin/jconvert_bench" "${gbench_smoke_args[@]}" \
  --benchmark_repetitions="$runs" --benchmark_format=csv 2>/dev/null >"$csv"
best_bench() {
  awk -F, -v name="\"$1/real_time\"" '
    $1 == name {
      t = $3; u = $5
      s = (u == "ns") ? t / 1e9 : (u == "us") ? t / 1e6 : (u == "ms") ? t / 1e3 : t
      if (best == "" || s < best) best = s
    }
    END { if (best == "") exit 1; printf "%.6f", best }' "$csv"
}
load_s=$(best_bench LoadEucDocument)
# The step counters of the fastest LoadEucDocument repetition.
phases=$(awk -F, -v name='"LoadEucDocument/real_time"' '
  NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i } }
  $1 == name && (best == "" || $3 < best) {
    best = $3
    line = sprintf("load %.3f s, GetText %.3f s, DetectJCode+EucToSjis %.3f s, SetText %.3f s",
                   $col["load_s"], $col["gettext_s"], $col["convert_s"], $col["settext_s"])
  }
  END { print line }' "$csv")
# The peer once more after ours, so that a machine busy with other work
# during one of the two passes does not tilt the ratio.
iconv_after=$(best_seconds "$iconv_cmd")
iconv_s=$(awk -v a="$iconv_s" -v b="$iconv_after" 'BEGIN { printf "%.3f", a < b ? a : b }')
same_s=$(best_bench LoadEucIntoSameStore)
same_settext=$(awk -F, -v name='"LoadEucIntoSameStore/real_time"' '
  NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i } }
  $1 == name && (best == "" || $3 < best) { best = $3; s = $col["settext_s"] }
  END { printf "%.3f", s }' "$csv")
euc2sjis_s=$(best_bench EucToSjisInMemory)
sjis2euc_s=$(best_bench SjisToEucInMemory)
detect_s=$(best_bench DetectJCodeInMemory)

printf '%-52s %8.3f s\n' "iconv -f EUC-JP -t CP932 FILE | cat (peer)" "$iconv_s"
echo
echo "== 1. open the EUC-JP file into Shift-JIS rows"
printf '%-52s %8.3f s\n' "LoadFromFile+GetText+DetectJCode+EucToSjis+SetText" "$load_s"
echo "steps: $phases"
echo "ratio ours/iconv: $(ratio "$load_s" "$iconv_s")   (goal <= 1.00)"
printf '%-52s %8.3f s\n' "the same, SetText back into the loading store" "$same_s"
echo "step: SetText into the store that holds the file's rows $same_settext s"
echo
echo "== 2. EucToSjis alone"
printf '%-52s %8.3f s\n' "EucToSjis" "$euc2sjis_s"
echo "ratio iconv/ours: $(ratio "$iconv_s" "$euc2sjis_s")   (goal >= 2.00)"
echo
echo "== 3. for information"
printf '%-52s %8.3f s\n' "SjisToEuc (Shift-JIS twin)" "$sjis2euc_s"
printf '%-52s %8.6f s\n' "DetectJCode (stops at the first deciding byte)" "$detect_s"
