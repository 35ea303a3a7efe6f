#!/usr/bin/env bash
# A large Shift-JIS file in the real program on a real X server, beside iconv
# in the same run. The file (1 GB of short lines by default; SHAPE=long or
# SHAPE=man for the other shapes of bench/gentext_tool) is opened with
# `torvel FILE`; once its window has painted, keys go to it through the X
# server (bench/keylatency_tool: from the press to the changed pixels on the
# screen): Ctrl+End, then letters typed at the end, and Ctrl+S. Prints
#  - the time from the start to the first page painted (while the rest
#    loads; goal: 300 ms at 1 GB) and to the whole text's painted window,
#    and the processor time the program took until then, beside
#    `iconv -f CP932 -t UTF-8 FILE | cat >/dev/null`, the peer that reads
#    real Shift-JIS text (goal: within 1.5 times);
#  - the peak resident memory (VmHWM) against the file's size (goal: at most
#    2.5 times);
#  - the keys: Ctrl+End, the first letter (the first change of the document;
#    goal: on the screen within 100 ms) and the later letters (goal: 30 ms
#    each; median and slowest);
#  - whether the saved file is the original bytes followed by the letters.
# The file is generated into the build folder, never committed.
#
# usage: bench/bigfile.sh [BUILD_DIR] [MB] [DISPLAY]   (defaults: build, 1024,
#        an Xvfb of its own on a free display; CORES=0-3 runs the program and
#        iconv under taskset -c 0-3)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
. "$root/bench/support/xserver.sh"
. "$root/bench/support/program.sh"
mb="${2:-$(bench_mb 1024)}"
shape="${SHAPE:-short}"
later=10 settle=700
[ "$smoke" = 1 ] && later=2 settle=300

cmake --build "$build" --target torvel gentext_tool keylatency_tool >/dev/null
bin="$build/app/torvel"
keys="$build/bench/keylatency_tool"
data=$(bench_data bigfile)
big="$data/sjis-${mb}mb-$shape.txt"
[ -s "$big" ] || "$build/bench/gentext_tool" --mb "$mb" --code sjis --lines "$shape" "$big"
size=$(stat -c %s "$big")

program_user "$data"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  stop_x
  rm -rf "$user"
}
trap cleanup EXIT
start_x "${3:-}"
unset QT_QPA_PLATFORM
work="$user/big.txt"
cp "$big" "$work"

prefix=()
[ -n "${CORES:-}" ] && prefix=(taskset -c "$CORES")
now_ns() { date +%s%N; }
t0=$(now_ns)
"${prefix[@]}" iconv -f CP932 -t UTF-8 "$work" | cat >/dev/null
iconv_ns=$(($(now_ns) - t0))

t0=$(now_ns)
program_start "${prefix[@]}" "$bin" "$work"
program_painted bigfile.sh
open_ns=$((painted - t0))
cpu_ms=$(program_cpu_ms "$pid")
first=$(program_first_page)
first_ms="-"
[ -n "$first" ] && first_ms=$(((first - t0) / 1000000))

window=$(xdotool search --sync --pid "$pid" --onlyvisible --name 'on Torvel' | head -1)
alphabet=xabcdefghijklmnopqrstuvw letters=()
for ((i = 0; i <= later; i++)); do letters+=("${alphabet:i:1}"); done
latency=$("$keys" --settle "$settle" "$window" ctrl+End "${letters[@]}")
xdotool key --window "$window" ctrl+s
typed=$(printf '%s' "${letters[@]}")
for _ in $(seq 60000); do
  [ "$(stat -c %s "$work")" -eq $((size + ${#typed})) ] && break
  sleep 0.005
done
hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
same="no"
if [ "$(stat -c %s "$work")" -eq $((size + ${#typed})) ] && cmp -s -n "$size" "$big" "$work" &&
  [ "$(tail -c "${#typed}" "$work")" = "$typed" ]; then
  same="yes"
fi

ms_of() { awk -v k="$1" 'NR == k { print $2 }' <<<"$latency"; }
later_ms=$(awk 'NR > 2 { print $2 }' <<<"$latency" | sort -g)
median=$(awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }' <<<"$later_ms")
slowest=$(tail -1 <<<"$later_ms")
echo "file: $big ($size bytes, $(wc -l <"$big") lines), display $DISPLAY"
echo "iconv -f CP932 -t UTF-8:             $((iconv_ns / 1000000)) ms"
echo "torvel FILE to its first page:       $first_ms ms (goal <= 300 at 1 GB)"
echo "torvel FILE to its painted window:   $((open_ns / 1000000)) ms, ratio $(ratio "$open_ns" "$iconv_ns") (goal <= 1.50)"
echo "processor time until then:           $cpu_ms ms, $(ratio "$((cpu_ms * 1000000))" "$open_ns")x the wall time (goal <= 2)"
echo "peak resident memory:                $((hwm / 1024)) MiB, $(ratio "$((hwm * 1024))" "$size")x the file (goal <= 2.50)"
echo "key press to changed pixels, Ctrl+End: $(ms_of 1) ms"
echo "  the first letter (the first change): $(ms_of 2) ms (goal <= 100)"
echo "  $later later letters:                median $median ms, slowest $slowest ms (goal <= 30)"
echo "saved after Ctrl+End, letters, Ctrl+S: the original bytes and the letters: $same"
[ "$same" = yes ]
