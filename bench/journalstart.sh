#!/usr/bin/env bash
# The start of the real program with a large recovery journal left behind,
# on a real X server: bench/journal_tool writes a journal of a whole text
# (TEXT_MB, default 1024) and EDITS_MB (default 2048) of edits that keep the
# text that size, in the first format and in the current one; the program
# starts, its question "復元しますか" is answered yes, and the recovered
# window paints. Prints, for each format, the time from the start to the
# painted window and the peak resident memory (VmHWM) then, against the
# journal's size and the text's. TORVEL names another build of the program
# (an earlier version, for a before-and-after). The journals are generated
# into the build folder, never committed.
#
# usage: bench/journalstart.sh [BUILD_DIR] [EDITS_MB] [DISPLAY]   (defaults:
#        build, 2048, an Xvfb of its own on a free display)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
. "$root/bench/support/xserver.sh"
. "$root/bench/support/program.sh"
edits="${2:-$(bench_mb 2048)}"
text="$(bench_mb "${TEXT_MB:-1024}")"
[ "$smoke" = 1 ] && edits=0.5 && text=0.3

cmake --build "$build" --target torvel journal_tool >/dev/null
bin="${TORVEL:-$build/app/torvel}"
data=$(bench_data journalstart)
pid="" user=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  stop_x
  [ -z "$user" ] || rm -rf "$user"
}
trap cleanup EXIT
start_x "${3:-}"
unset QT_QPA_PLATFORM

now_ns() { date +%s%N; }
mb_of() { awk -v b="$1" 'BEGIN {printf "%.0f", b / 1048576}'; }
echo "program: $bin"
for format in 1 2; do
  journal="$data/journal-f$format-${text}mb-${edits}mb.journal"
  [ -s "$journal" ] || "$build/bench/journal_tool" --format "$format" --text-mb "$text" \
    --edits-mb "$edits" "$journal"
  [ -z "$user" ] || rm -rf "$user"
  program_user "$data"
  mkdir -p -m 700 "$user/state" "$user/state/KM271954-jp,Torvel" \
    "$user/state/KM271954-jp,Torvel/recovery"
  ln "$journal" "$user/state/KM271954-jp,Torvel/recovery/1-1.journal"
  echo 1 >"$user/answers" # 復元しますか: はい
  sync
  t0=$(now_ns)
  program_start "$bin"
  program_painted journalstart.sh
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill -KILL "$pid" # no closing questions, no saving
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "format $format: journal $(mb_of "$(stat -c %s "$journal")") MB (text ${text} MB):" \
    "start to the recovered window $((($painted - t0) / 1000000)) ms," \
    "peak resident memory $((hwm / 1024)) MiB"
done
