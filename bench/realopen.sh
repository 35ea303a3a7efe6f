#!/usr/bin/env bash
# Opening a 100 MB EUC-JP file in the real program, on a real X server, in
# three shapes of text (lines of 20-120 bytes; of 10-60 bytes, about 3
# million lines; and the real-shaped text of Japanese manual pages, 3 million
# lines with their share of ASCII: gentext_tool --lines man; SHAPES=huge for
# a few huge lines, about 700 KB each), beside
# `iconv -f EUC-JP -t CP932 FILE | cat >/dev/null` on the same file in the
# same run:
#  1. from the start of `torvel FILE` to the first paint of its window, with
#     word wrap on (the default), on all cores and under `taskset -c 0-3`
#     (goals: no slower than iconv on all cores, within 1.5 times iconv on
#     four);
#  2. the program's peak resident memory (VmHWM of /proc/PID/status) once the
#     window has painted, against the file's size (goal: at most 2 times the
#     size, for the short lines).
#  3. the processor time the program took until then (goal: at most twice the
#     wall time on all cores);
#  4. with PEERS=1, on all cores: Kate (until its window is titled with the
#     file), `vim -es` reading the file as EUC-JP and quitting, and
#     `rg -c needle FILE`, each with its time and peak memory.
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
# waits for the window's first paint, prints "nanoseconds VmHWM_KiB cpu_ms".
open_once() {
  local file=$1 user pid t0 painted hwm cpu i
  shift
  program_user "$data"
  t0=$(now_ns)
  program_start "$@" "$bin" "$file"
  program_painted realopen.sh
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  cpu=$(program_cpu_ms "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$user"
  echo "$((painted - t0)) $hwm $cpu"
}

# peer_time NAME COMMAND...: the wall time and peak memory of a peer reading
# the file ("ms MiB"; the memory as /usr/bin/time measures it).
peer_time() {
  local out t0 t
  shift
  t0=$(now_ns)
  out=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1)
  t=$(($(now_ns) - t0))
  echo "$(ms "$t") $((out / 1024))"
}

# kate_once FILE: Kate started on FILE as a fresh user, until its window is
# titled with the file's name ("ms MiB").
kate_once() {
  local file=$1 home t0 kpid ms hwm
  home=$(mktemp -d "$data/kate.XXXXXX")
  t0=$(now_ns)
  HOME="$home" XDG_CONFIG_HOME="$home/cfg" XDG_DATA_HOME="$home/data" kate -n "$file" >/dev/null 2>&1 &
  kpid=$!
  # Polled every 10 ms (xdotool's own --sync waits half a second a time).
  until xdotool search --onlyvisible --name "$(basename "$file")" >/dev/null 2>&1; do
    kill -0 "$kpid" 2>/dev/null || break
    sleep 0.01
  done
  ms=$((($(now_ns) - t0) / 1000000))
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$kpid/status")
  kill "$kpid"
  wait "$kpid" 2>/dev/null || true
  rm -rf "$home"
  echo "$ms $((hwm / 1024))"
}

peers() {
  local file=$1
  if command -v kate >/dev/null; then echo "  kate:    $(kate_once "$file") (ms MiB)"; fi
  if command -v vim >/dev/null; then
    echo "  vim -es: $(peer_time vim vim -es -u NONE -i NONE --cmd 'set fencs=euc-jp' -c q "$file") (ms MiB)"
  fi
  if command -v rg >/dev/null; then echo "  rg -c:   $(peer_time rg rg -c needle "$file") (ms MiB)"; fi
}

echo "display $DISPLAY, best of $runs runs"
printf '%-6s %-10s %9s %9s %6s %11s %6s %7s %8s\n' shape cores iconv_ms torvel_ms ratio peak_MiB x_file cpu_ms cpu/wall
for shape in ${SHAPES:-long short man}; do
  euc="$data/euc-${mb}mb-$shape.txt"
  if [ ! -s "$euc" ] && [ "$shape" = huge ]; then
    # A few huge lines: 10,000 generated lines to each, about 700 KB.
    "$build/bench/gentext_tool" --mb "$mb" --code euc --lines long "$data/tmp.txt"
    awk '{ printf "%s%s", $0, (NR % 10000 ? " " : "\n") }' "$data/tmp.txt" >"$euc"
    rm -f "$data/tmp.txt"
  fi
  [ -s "$euc" ] || "$build/bench/gentext_tool" --mb "$mb" --code euc --lines "$shape" "$euc"
  size=$(stat -c %s "$euc")
  for cores in ${CORES:-all 0-3}; do
    prefix=()
    [ "$cores" = all ] || prefix=(taskset -c "$cores")
    iconv_ns=$(best_iconv_ns "$euc" "${prefix[@]}")
    results=$(for _ in $(seq "$runs"); do open_once "$euc" "${prefix[@]}"; done)
    open_ns=$(cut -d' ' -f1 <<<"$results" | min_of)
    hwm_kib=$(cut -d' ' -f2 <<<"$results" | min_of)
    cpu_ms=$(cut -d' ' -f3 <<<"$results" | min_of)
    printf '%-6s %-10s %9s %9s %6s %11s %6s %7s %8s\n' "$shape" "$cores" "$(ms "$iconv_ns")" \
      "$(ms "$open_ns")" "$(ratio "$open_ns" "$iconv_ns")" "$((hwm_kib / 1024))" \
      "$(ratio "$((hwm_kib * 1024))" "$size")" "$cpu_ms" "$(ratio "$((cpu_ms * 1000000))" "$open_ns")"
  done
  if [ "${PEERS:-0}" = 1 ] && [ "$smoke" != 1 ]; then peers "$euc"; fi
done
echo "goals: ratio <= 1.00 on all cores, <= 1.50 on cores 0-3; x_file <= 2.00 (short lines);"
echo "man: the real-shaped text (3 million lines per 100 MB, the ASCII share of Japanese manual pages)"
