#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full
# build (Qt layers, widget tests offscreen, command-line tests), every
# benchmark once on a tiny input, then the Qt-free layers again under
# AddressSanitizer + UndefinedBehaviorSanitizer, then every fuzz target for a
# few seconds (TORVEL_FUZZ_SECONDS, default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# TORVEL_JOBS caps the parallel jobs (several builds sharing one machine).
jobs=${TORVEL_JOBS:-$(nproc)}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# The end-to-end tests drive a real X server and window manager, whose focus
# handling can drop a key on a heavily loaded machine: a test gets a second
# run, and one that fails twice still fails the command.
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-pass:2
# Every benchmark once on its smallest input: one that rotted fails here.
bash scripts/bench-smoke.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVEL_QT=OFF \
  -DTORVEL_SANITIZE=ON -DTORVEL_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Every fuzz target, built with clang's libFuzzer (and the sanitizers), runs a
# few seconds on its seeds in fuzz/seeds/, so a target that no longer builds
# or finds a fault fails the command.
TORVEL_JOBS="$jobs" bash scripts/fuzz.sh --all "${TORVEL_FUZZ_SECONDS:-5}"
