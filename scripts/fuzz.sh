#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them.
#   scripts/fuzz.sh TARGET SECONDS [EXTRA LIBFUZZER ARGS...]
#   scripts/fuzz.sh --all SECONDS
# TARGET is the name of a fuzz/*_fuzz.cpp file without ".cpp" (jconvert_fuzz).
# Each target starts from its seeds in fuzz/seeds/TARGET (copied, so the
# source tree never changes). One target: the corpus grows in
# build-fuzz/corpus/TARGET, seeded with the small test fixtures too. --all
# builds every target and runs each for SECONDS on a fresh copy of its seeds
# (what the test command does); it fails when any target finds a fault.
# Crashes land in build-fuzz/crashes/TARGET. TORVEL_JOBS caps the build's
# parallel jobs.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET|--all SECONDS [LIBFUZZER ARGS...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
cd "$(dirname "$0")/.."
jobs=${TORVEL_JOBS:-$(nproc)}

all=()
for f in fuzz/*_fuzz.cpp; do
  all+=("$(basename "$f" .cpp)")
done
if [ "$target" = --all ]; then
  targets=("${all[@]}")
elif [ -f "fuzz/$target.cpp" ]; then
  targets=("$target")
else
  echo "$0: no fuzz/$target.cpp" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVEL_FUZZ=ON -DTORVEL_QT=OFF -DTORVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

# A corpus folder for `name` holding its seeds.
seeded_corpus() {
  local name=$1 corpus=$2
  mkdir -p "$corpus"
  if [ -d "fuzz/seeds/$name" ]; then
    find "fuzz/seeds/$name" -maxdepth 1 -type f -exec cp {} "$corpus"/ \;
  fi
}

if [ "$target" != --all ]; then
  corpus=build-fuzz/corpus/$target
  crashes=build-fuzz/crashes/$target
  seeded_corpus "$target" "$corpus"
  mkdir -p "$crashes"
  find tests/data -maxdepth 1 -type f -size -64k ! -name '.*' -exec cp -n {} "$corpus"/ \;
  exec "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$@" "$corpus"
fi

failed=()
for name in "${targets[@]}"; do
  corpus=build-fuzz/seeds-run/$name
  crashes=build-fuzz/crashes/$name
  rm -rf "$corpus"
  seeded_corpus "$name" "$corpus"
  mkdir -p "$crashes"
  log=build-fuzz/$name.log
  if "build-fuzz/fuzz/$name" -max_total_time="$seconds" -artifact_prefix="$crashes/" \
    "$corpus" >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)"
  else
    echo "fuzz: $name FAILED; the end of its log ($log):"
    tail -40 "$log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
  exit 1
fi
