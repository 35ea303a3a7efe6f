#!/usr/bin/env bash
# Builds one libFuzzer target with clang in build-fuzz and runs it.
#   scripts/fuzz.sh TARGET SECONDS [EXTRA LIBFUZZER ARGS...]
# TARGET is the name of a fuzz/*_fuzz.cpp file without ".cpp" (jconvert_fuzz).
# The corpus grows in build-fuzz/corpus/TARGET; crashes land in
# build-fuzz/crashes/TARGET.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [LIBFUZZER ARGS...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
cd "$(dirname "$0")/.."
if [ ! -f "fuzz/$target.cpp" ]; then
  echo "$0: no fuzz/$target.cpp" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVEL_FUZZ=ON -DTORVEL_QT=OFF -DTORVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "$target"
corpus=build-fuzz/corpus/$target
crashes=build-fuzz/crashes/$target
mkdir -p "$corpus" "$crashes"
# Seed the corpus with the small test fixtures.
if [ -d tests/data ]; then
  find tests/data -maxdepth 1 -type f -size -64k -exec cp -n {} "$corpus"/ \;
fi
exec "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$@" "$corpus"
