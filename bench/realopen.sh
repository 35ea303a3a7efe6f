#!/usr/bin/env bash
# Opening a 100 MB EUC-JP file in the real program, on a real X server, in
# three shapes of text (lines of 20-120 bytes; of 10-60 bytes, about 3
# million lines; and the real-shaped text of Japanese manual pages, 3 million
# lines with their share of ASCII: gentext_tool --lines man), beside
# `iconv -f EUC-JP -t CP932 FILE | cat >/dev/null` on the same file in the
# same run:
#  1. from the start of `torvel FILE` to the first paint of its window, with
#     word wrap on (the default), on all cores and under `taskset -c 0-3`
#     (goals: no slower than iconv on all cores, within 1.5 times iconv on
#     four);
#  2. the program's peak resident memory (VmHWM of /proc/PID/status) once the
#     window has painted, against the file's size (goal: at most 2 times the
#     size, for the short lines).
# Times come from the program's window log (TORVEL_WINDOW_LOG). Each figure
# is the best of $RUNS runs (default 3).
#
# usage: bench/realopen.sh [BUILD_DIR] [DISPLAY]   (defaults: build, an Xvfb
#        of its own on a free display; MB=n for another size than 100,
#        SHAPES="man short" for some of the shapes, CORES="all" for some of
#        the core sets)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
. "$root/bench/support/xserver.sh"
. "$root/bench/support/program.sh"
runs=$(bench_runs 3)
mb=$(bench_mb "${MB:-100}")

cmake --build "$build" --target torvel gentext_tool >/dev/null
bin="$build/app/torvel"
data=$(bench_data realopen)

trap stop_x EXIT
start_x "${2:-}"
unset QT_QPA_PLATFORM

now_ns() { date +%s%N; }
ms() { awk -v ns="$1" 'BEGIN {printf "%.0f", ns / 1e6}'; }
min_of() { sort -n | head -1; }

best_iconv_ns() {
  local file=$1 best="" t0 t
  shift
  for _ in $(seq "$runs"); do
    t0=$(now_ns)
    "$@" iconv -f EUC-JP -t CP932 "$file" | cat >/dev/null
    t=$(($(now_ns) - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

# open_once FILE PREFIX...: starts the program on FILE as a fresh user,
# waits for the window's first paint, prints "nanoseconds VmHWM_KiB".
open_once() {
  local file=$1 user pid t0 painted hwm i
  shift
  program_user "$data"
  t0=$(now_ns)
  program_start "$@" "$bin" "$file"
  program_painted realopen.sh
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$user"
  echo "$((painted - t0)) $hwm"
}

echo "display $DISPLAY, best of $runs runs"
printf '%-6s %-10s %9s %9s %6s %11s %6s\n' shape cores iconv_ms torvel_ms ratio peak_MiB x_file
for shape in ${SHAPES:-long short man}; do
  euc="$data/euc-${mb}mb-$shape.txt"
  [ -s "$euc" ] || "$build/bench/gentext_tool" --mb "$mb" --code euc --lines "$shape" "$euc"
  size=$(stat -c %s "$euc")
  for cores in ${CORES:-all 0-3}; do
    prefix=()
    [ "$cores" = all ] || prefix=(taskset -c "$cores")
    iconv_ns=$(best_iconv_ns "$euc" "${prefix[@]}")
    results=$(for _ in $(seq "$runs"); do open_once "$euc" "${prefix[@]}"; done)
    open_ns=$(cut -d' ' -f1 <<<"$results" | min_of)
    hwm_kib=$(cut -d' ' -f2 <<<"$results" | min_of)
    printf '%-6s %-10s %9s %9s %6s %11s %6s\n' "$shape" "$cores" "$(ms "$iconv_ns")" \
      "$(ms "$open_ns")" "$(ratio "$open_ns" "$iconv_ns")" "$((hwm_kib / 1024))" \
      "$(ratio "$((hwm_kib * 1024))" "$size")"
  done
done
echo "goals: ratio <= 1.00 on all cores, <= 1.50 on cores 0-3; x_file <= 2.00 (short lines);"
echo "man: the real-shaped text (3 million lines per 100 MB, the ASCII share of Japanese manual pages)"
