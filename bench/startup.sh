#!/usr/bin/env bash
# Start-up of the editor, offscreen, beside a plain Qt window in the same run:
#  1. from the start of the program to the first paint of its window with an
#     empty document (goal: under 300 ms);
#  2. a later launch that hands one file to the running instance, from its
#     start until the file's window has painted (goal: under 100 ms);
#  3. a later launch that hands a 100 MB Shift-JIS file over, in both shapes
#     of text (lines of 20-120 and of 10-60 bytes): from its start until the
#     launch has ended (goal: under 100 ms, before the file is loaded), and
#     until the file's window has painted (for information).
# The peer is a minimal Qt program: a window holding a plain text field,
# from its start to its first paint. Times come from the program's window log
# (TORVEL_WINDOW_LOG), which stamps each first paint with the real-time clock.
#
# usage: bench/startup.sh [BUILD_DIR]      (default: build; RUNS=n, default 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 10)
mb=$(bench_mb 100)

cmake --build "$build" --target torvel gentext_tool >/dev/null
bin="$build/app/torvel"
data=$(bench_data startup)
export QT_QPA_PLATFORM=offscreen

# The peer, compiled once into the build folder.
peer="$data/plain_qt_window"
if [ ! -x "$peer" ] || [ "$0" -nt "$peer" ]; then
  cat >"$data/plain_qt_window.cpp" <<'CPP'
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <cstdio>
#include <ctime>
struct FirstPaint : QObject {
  const char *out;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint) {
      o->removeEventFilter(this);
      QMetaObject::invokeMethod(qApp, [this] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        if (FILE *f = std::fopen(out, "w")) {
          std::fprintf(f, "%lld\n", ts.tv_sec * 1000000000LL + ts.tv_nsec);
          std::fclose(f);
        }
        qApp->quit();
      }, Qt::QueuedConnection);
    }
    return false;
  }
};
int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  auto *edit = new QPlainTextEdit(&w);
  w.setCentralWidget(edit);
  w.resize(768, 480);
  FirstPaint watch;
  watch.out = argv[1];
  edit->viewport()->installEventFilter(&watch);
  w.show();
  return app.exec();
}
CPP
  # shellcheck disable=SC2046
  c++ -std=c++17 -O2 -fPIC "$data/plain_qt_window.cpp" -o "$peer" $(pkg-config --cflags --libs Qt6Widgets)
fi

now_ns() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() { awk -v ns="$1" 'BEGIN {printf "%.1f", ns / 1e6}'; }
# Waits until FILE holds at least N lines starting with "painted".
wait_painted() {
  local file=$1 n=$2 i
  for i in $(seq 30000); do
    [ -f "$file" ] && [ "$(grep -c '^painted' "$file" || true)" -ge "$n" ] && return 0
    sleep 0.002
  done
  echo "startup.sh: no window painted in $file" >&2
  return 1
}
last_painted_ns() { grep '^painted' "$1" | tail -1 | cut -f2; }

# A fresh user: settings folder present (no first-start question), private
# runtime folder, window log. Prints the folder.
fresh_user() {
  local dir
  dir=$(mktemp -d "$data/user.XXXXXX")
  mkdir -p "$dir/cfg/KM271954-jp,Torvel" "$dir/run"
  chmod 700 "$dir/run"
  : >"$dir/answers"
  echo "$dir"
}
# run_env USER CMD...: runs CMD as that user. It replaces the shell it runs
# in: call it in a subshell, `(run_env ...) &` giving the program's own pid.
run_env() {
  exec env XDG_CONFIG_HOME="$1/cfg" XDG_RUNTIME_DIR="$1/run" XDG_STATE_HOME="$1/state" \
    XDG_CACHE_HOME="$1/cache" TORVEL_ANSWERS="$1/answers" TORVEL_WINDOW_LOG="$1/windows" "${@:2}"
}

start_times=() handover_times=() peer_times=()
for _ in $(seq "$runs"); do
  # The peer.
  rm -f "$data/peer.out"
  t0=$(now_ns)
  "$peer" "$data/peer.out" 2>/dev/null
  peer_times+=($(($(cat "$data/peer.out") - t0)))

  # The first start, to its empty window.
  user=$(fresh_user)
  t0=$(now_ns)
  (run_env "$user" "$bin" 2>/dev/null) &
  pid=$!
  wait_painted "$user/windows" 1
  start_times+=($(($(last_painted_ns "$user/windows") - t0)))

  # A later launch handing one file to it.
  printf 'handed over\r\n' >"$user/file.txt"
  t0=$(now_ns)
  (run_env "$user" "$bin" "$user/file.txt" 2>/dev/null)
  wait_painted "$user/windows" 2
  handover_times+=($(($(last_painted_ns "$user/windows") - t0)))

  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$user"
done

peer_med=$(printf '%s\n' "${peer_times[@]}" | median)
start_med=$(printf '%s\n' "${start_times[@]}" | median)
handover_med=$(printf '%s\n' "${handover_times[@]}" | median)
start_max=$(printf '%s\n' "${start_times[@]}" | sort -n | tail -1)
handover_max=$(printf '%s\n' "${handover_times[@]}" | sort -n | tail -1)

echo "runs: $runs (median, slowest)"
echo "plain Qt window to first paint (peer):   $(ms "$peer_med") ms"
echo "torvel start to first painted window:    $(ms "$start_med") ms, slowest $(ms "$start_max") ms" \
  "(goal < 300 ms; $(ratio "$start_med" "$peer_med")x the peer)"
echo "hand-over of one file to painted window: $(ms "$handover_med") ms, slowest $(ms "$handover_max") ms" \
  "(goal < 100 ms; $(ratio "$handover_med" "$peer_med")x the peer)"

# 3. Large files handed over: the launch must end before the load.
for shape in long short; do
  big="$data/big-$shape.txt"
  [ -s "$big" ] || "$build/bench/gentext_tool" --mb "$mb" --code sjis --lines "$shape" "$big"
  user=$(fresh_user)
  (run_env "$user" "$bin" 2>/dev/null) &
  pid=$!
  wait_painted "$user/windows" 1
  t0=$(now_ns)
  (run_env "$user" "$bin" "$big" 2>/dev/null)
  t1=$(now_ns)
  wait_painted "$user/windows" 2
  shown=$(last_painted_ns "$user/windows")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$user"
  echo "hand-over of 100 MB ($shape lines): the launch ended after $(ms $((t1 - t0))) ms" \
    "(goal < 100 ms); its window painted after $(ms $((shown - t0))) ms"
done
