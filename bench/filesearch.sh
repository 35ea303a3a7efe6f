#!/usr/bin/env bash
# Search in files over a tree of generated files beside ripgrep in the same
# run: `filesearch_tool` (the document window's search in files: each file
# read and decoded as opening it, searched by the find dialog's matcher) and
# `rg -c --no-ignore --encoding shift_jis` (--no-ignore: the tree lies in a
# git work tree whose ignore rules would hide it), on all cores and on one
# (taskset -c 0). The tree: FILES files (default 10,000) of MB MB in all
# (default 200), 45% Shift-JIS, 25% EUC-JP, 25% UTF-8, 5% binary, in three
# shapes of lines: gentext_tool's long (20-120 bytes) and short (10-60
# bytes), and huge (the long lines joined 5000 at a time: about 350 KB, a
# file of a line or a few). Searched for: a Japanese word (word-ja, 時計台), an ASCII word
# (word-ascii, needle) and a regular expression (alt-ja, 東京|大阪), about
# once in 1000 or 3000 lines. Goal: at most 1.0 times rg. Figures
# are the best of RUNS runs (default 3), in seconds.
#
# usage: bench/filesearch.sh [BUILD_DIR]   (default: build; the data goes into
#        BUILD_DIR/bench-data/filesearch and is generated once per size)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
. "$root/bench/support/common.sh"
runs=$(bench_runs 3)
files="${FILES:-10000}"
mb=$(bench_mb "${MB:-200}")
[ "$smoke" = 1 ] && files=20

cmake --build "$build" --target gentext_tool filetree_tool filesearch_tool >/dev/null
bin="$build/bench"
data=$(bench_data filesearch)
# shellcheck source=bench/support/best_of.sh
source "$root/bench/support/best_of.sh"
# shellcheck source=bench/support/timing.sh
source "$root/bench/support/timing.sh"

# Sources of a fifth of the tree each (files take consecutive lines and go
# round a source again at its end).
source_mb=$(awk -v m="$mb" 'BEGIN { s = m / 5; printf "%.2f", s < 0.05 ? 0.05 : s }')
tree_for() { # shape
  local shape=$1 tree="$data/tree-$1-$files-$mb" lines=$1 join=1
  if [ "$shape" = huge ]; then lines=long join=5000; fi
  if [ ! -d "$tree" ]; then
    local s="$data/src-$lines-$source_mb"
    [ -s "$s-sjis.txt" ] || "$bin/gentext_tool" --mb "$source_mb" --code sjis --lines "$lines" --seed 3 "$s-sjis.txt"
    [ -s "$s-euc.txt" ] || "$bin/gentext_tool" --mb "$source_mb" --code euc --lines "$lines" --seed 4 "$s-euc.txt"
    if [ ! -s "$s-utf8.txt" ]; then
      "$bin/gentext_tool" --mb "$source_mb" --code sjis --lines "$lines" --seed 5 "$s-utf8.sjis"
      iconv -f CP932 -t UTF-8 "$s-utf8.sjis" >"$s-utf8.txt"
      rm "$s-utf8.sjis"
    fi
    "$bin/filetree_tool" --files "$files" --mb "$mb" --join "$join" "$tree.part" \
      "sjis:$s-sjis.txt" "euc:$s-euc.txt" "utf8:$s-utf8.txt"
    mv "$tree.part" "$tree"
  fi
  echo "$tree"
}

echo "== search in files: $files files, $mb MB (seconds, best of $runs)"
printf '%-6s %-14s %-5s %8s %8s %6s %10s %10s\n' shape pattern cores torvel rg ratio torvel_n rg_n
worst=0
for shape in long short huge; do
  tree=$(tree_for "$shape")
  for what in word-ja word-ascii alt-ja; do
    case $what in
    word-ja) pattern=時計台 flags=() ;;
    word-ascii) pattern=needle flags=() ;;
    alt-ja) pattern='東京|大阪' flags=(-e) ;;
    esac
    ours_n=$("$bin/filesearch_tool" "${flags[@]}" "$pattern" "$tree" | awk '{ print $2 }')
    rg_n=$(rg -c --no-ignore --encoding shift_jis "$pattern" "$tree" |
      awk -F: '{ s += $NF } END { print s + 0 }')
    for cores in all one; do
      pin=()
      [ "$cores" = one ] && pin=(taskset -c 0)
      ours=$(best_of "${pin[@]}" "$bin/filesearch_tool" "${flags[@]}" "$pattern" "$tree")
      theirs=$(best_of "${pin[@]}" rg -c --no-ignore --encoding shift_jis "$pattern" "$tree")
      r=$(ratio "$ours" "$theirs")
      worst=$(awk -v a="$r" -v b="$worst" 'BEGIN { print (a > b ? a : b) }')
      printf '%-6s %-14s %-5s %8s %8s %6s %10s %10s\n' "$shape" "$what" "$cores" "$ours" \
        "$theirs" "$r" "$ours_n" "$rg_n"
    done
  done
done
echo "worst ratio: $worst (goal: at most 1.0)"
echo "(lines counted: rg reads every file as Shift-JIS, so it finds the Japanese words"
echo " in the Shift-JIS files only; the search in files decodes each file as opening it)"
