#!/usr/bin/env bash
# A large Shift-JIS file in the real program on a real X server, beside iconv
# in the same run: the file (1 GB of short lines by default) is opened with
# `torvel FILE`, the view goes to the end with Ctrl+End, one letter is typed
# and the document is saved with Ctrl+S. Prints
#  - the time from the start to the first painted window, beside
#    `iconv -f CP932 -t EUC-JP FILE | cat >/dev/null` (goal: within 1.5 times);
#  - the peak resident memory (VmHWM) against the file's size (goal: at most
#    2.5 times);
#  - whether the saved file is the original bytes followed by the letter.
# The file is generated into the build folder, never committed.
#
# usage: bench/bigfile.sh [BUILD_DIR] [MB] [DISPLAY]   (defaults: build 1024 :15)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
mb="${2:-1024}"
display="${3:-:15}"

cmake --build "$build" --target torvel gentext_tool >/dev/null
bin="$build/app/torvel"
data="$build/bench-data/bigfile"
mkdir -p "$data"
big="$data/sjis-${mb}mb-short.txt"
[ -s "$big" ] || "$build/bench/gentext_tool" --mb "$mb" --code sjis --lines short "$big"
size=$(stat -c %s "$big")

xvfb_pid=""
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done
fi
user=$(mktemp -d "$data/user.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$user"
}
trap cleanup EXIT
export DISPLAY="$display"
unset QT_QPA_PLATFORM
mkdir -p "$user/cfg/KM271954-jp,Torvel" "$user/run"
chmod 700 "$user/run"
: >"$user/answers"
work="$user/big.txt"
cp "$big" "$work"

now_ns() { date +%s%N; }
t0=$(now_ns)
iconv -f CP932 -t EUC-JP "$work" | cat >/dev/null
iconv_ns=$(($(now_ns) - t0))

t0=$(now_ns)
env XDG_CONFIG_HOME="$user/cfg" XDG_RUNTIME_DIR="$user/run" TORVEL_ANSWERS="$user/answers" \
  TORVEL_WINDOW_LOG="$user/windows" "$bin" "$work" 2>/dev/null &
pid=$!
for _ in $(seq 150000); do
  grep -q '^painted' "$user/windows" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { echo "bigfile.sh: the program ended" >&2; exit 1; }
  sleep 0.002
done
painted=$(grep '^painted' "$user/windows" | head -1 | cut -f2)
open_ns=$((painted - t0))

window=$(xdotool search --sync --pid "$pid" --onlyvisible --name 'on Torvel' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
before=$(stat -c %Y "$work")
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" x
xdotool key --window "$window" ctrl+s
for _ in $(seq 60000); do
  [ "$(stat -c %s "$work")" -eq $((size + 1)) ] && break
  sleep 0.005
done
hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
same="no"
if [ "$(stat -c %s "$work")" -eq $((size + 1)) ] && cmp -s -n "$size" "$big" "$work" &&
  [ "$(tail -c 1 "$work")" = x ]; then
  same="yes"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "file: $big ($size bytes, $(wc -l <"$big") lines), modified time before saving $before"
echo "iconv -f CP932 -t EUC-JP:          $((iconv_ns / 1000000)) ms"
echo "torvel FILE to its painted window: $((open_ns / 1000000)) ms, ratio $(ratio "$open_ns" "$iconv_ns") (goal <= 1.50)"
echo "peak resident memory:              $((hwm / 1024)) MiB, $(ratio "$((hwm * 1024))" "$size")x the file (goal <= 2.50)"
echo "saved after Ctrl+End, x, Ctrl+S:   the original bytes and the x: $same"
