#!/usr/bin/env bash
# torvel-text on large files beside its peers, in one run: the time and the
# peak resident memory (/usr/bin/time -v, "Maximum resident set size") of
#  - `torvel-text convert --to sjis --eol lf FILE >OUT` (EUC-JP to Shift-JIS,
#    written to a file) beside `iconv -f EUC-JP -t CP932 FILE >OUT`, and the
#    two outputs compared (goal: at most half iconv's time, under 64 MiB at
#    any size);
#  - the same to UTF-8 beside `iconv -f EUC-JP -t UTF-8` (for information);
#  - `torvel-text detect FILE` beside `file --mime-encoding FILE` (goal: the
#    memory of a few pieces, whatever the file);
#  - `torvel-text grep -c 時計台 FILE` beside `rg -c --encoding euc-jp`, with
#    both counts (goal: at most one line held);
# on EUC-JP texts of each size given (MiB; default 100 and 1024) in three
# shapes: "short", the real-shaped text of Japanese manual pages (3 million
# lines per 100 MB, their share of ASCII: gentext_tool --lines man); "long",
# lines of about 700 KB (10,000 generated lines each); "single", the whole
# text one line (its line breaks made spaces). Times are the best of RUNS runs
# (default 3), in seconds; memory in MiB, the most of those runs. The data is
# generated into BUILD_DIR/bench-data/textstream, never committed.
#
# usage: bench/textstream.sh [BUILD_DIR] [MB...]   (default: build 100 1024)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
. "$root/bench/support/common.sh"
runs=$(bench_runs 3)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1024)
[ "$smoke" = 1 ] && sizes=("$(bench_mb 100)")

cmake --build "$build" --target torvel-text gentext_tool >/dev/null
tt="$build/tools/torvel-text"
data=$(bench_data textstream)
out="$data/out.txt"
trap 'rm -f "$out" "$out.peer"' EXIT

# text_file MB SHAPE: the EUC-JP text, made once.
text_file() {
  local f="$data/euc-$1mb-$2.txt" tmp="$data/tmp.txt"
  if [ ! -s "$f" ]; then
    case $2 in
    short) "$build/bench/gentext_tool" --mb "$1" --code euc --lines man "$f" ;;
    long)
      "$build/bench/gentext_tool" --mb "$1" --code euc --lines long "$tmp"
      awk '{ printf "%s%s", $0, (NR % 10000 ? " " : "\n") }' "$tmp" >"$f"
      ;;
    single)
      "$build/bench/gentext_tool" --mb "$1" --code euc --lines long "$tmp"
      tr '\n' ' ' <"$tmp" >"$f"
      ;;
    esac
    rm -f "$tmp"
  fi
  echo "$f"
}

# measure OUTFILE CMD...: runs CMD $runs times with its output in OUTFILE;
# prints "best_seconds peak_MiB".
measure() {
  local target=$1 best="" peak=0 t0 t kib log="$data/time.log"
  shift
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    /usr/bin/time -v -o "$log" "$@" >"$target" 2>/dev/null || true
    t=$(($(date +%s%N) - t0))
    kib=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$log")
    [ -z "$best" ] || [ "$t" -lt "$best" ] && best=$t
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  awk -v ns="$best" -v kib="$peak" 'BEGIN { printf "%.3f %.1f\n", ns / 1e9, kib / 1024 }'
}

same() { cmp -s "$1" "$2" && echo yes || echo NO; }

echo "best of $runs runs; seconds, MiB (peak resident memory)"
printf '%-6s %-6s | %8s %8s %5s %7s %7s %4s | %8s %8s %5s %7s %4s\n' MiB shape \
  sjis_s iconv_s ratio ours_M iconv_M same utf8_s iconv_s ratio ours_M same
for mb in "${sizes[@]}"; do
  for shape in short long single; do
    f=$(text_file "$mb" "$shape")
    read -r ours ours_m < <(measure "$out" "$tt" convert --to sjis --eol lf "$f")
    read -r peer peer_m < <(measure "$out.peer" iconv -f EUC-JP -t CP932 "$f")
    same_sjis=$(same "$out" "$out.peer")
    read -r u8 u8_m < <(measure "$out" "$tt" convert --to utf8 --eol lf "$f")
    read -r u8peer _ < <(measure "$out.peer" iconv -f EUC-JP -t UTF-8 "$f")
    same_utf8=$(same "$out" "$out.peer")
    printf '%-6s %-6s | %8s %8s %5s %7s %7s %4s | %8s %8s %5s %7s %4s\n' "$mb" "$shape" \
      "$ours" "$peer" "$(ratio "$ours" "$peer")" "$ours_m" "$peer_m" "$same_sjis" \
      "$u8" "$u8peer" "$(ratio "$u8" "$u8peer")" "$u8_m" "$same_utf8"
  done
done
echo "goal: convert to Shift-JIS at most 0.50 of iconv's time, under 64 MiB at any size"

echo
printf '%-6s %-6s | %8s %7s %8s %7s | %8s %8s %7s %7s %9s %9s\n' MiB shape detect_s ours_M \
  file_s file_M grep_s rg_s ours_M rg_M ours_n rg_n
pattern=時計台
for mb in "${sizes[@]}"; do
  for shape in short long single; do
    f=$(text_file "$mb" "$shape")
    read -r det det_m < <(measure "$out" "$tt" detect "$f")
    read -r fil fil_m < <(measure "$out.peer" file --mime-encoding "$f")
    read -r grp grp_m < <(measure "$out" "$tt" grep -c "$pattern" "$f")
    n_ours=$(cat "$out")
    read -r rg rg_m < <(measure "$out.peer" rg -c --encoding euc-jp "$pattern" "$f")
    n_rg=$(cat "$out.peer")
    printf '%-6s %-6s | %8s %7s %8s %7s | %8s %8s %7s %7s %9s %9s\n' "$mb" "$shape" "$det" \
      "$det_m" "$fil" "$fil_m" "$grp" "$rg" "$grp_m" "$rg_m" "${n_ours:-?}" "${n_rg:-0}"
  done
done
echo "goals: detect holds a few pieces; grep holds at most one line (single: the whole text)"
