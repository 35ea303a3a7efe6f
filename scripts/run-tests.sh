#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full
# build (Qt layers, widget tests offscreen, command-line tests) and then the
# Qt-free layers again under AddressSanitizer + UndefinedBehaviorSanitizer.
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

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVEL_QT=OFF \
  -DTORVEL_SANITIZE=ON -DTORVEL_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
