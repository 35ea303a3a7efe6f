# Sourced by every benchmark script once it has set $build (the build folder).
#
# BENCH_SMOKE=1 (scripts/bench-smoke.sh sets it; the test command runs that):
# the script runs once on a tiny input, so that a benchmark that no longer
# builds, aborts or cannot read its data fails the tests. Its figures mean
# nothing then. The tiny data goes into a folder of its own, so that it never
# stands in for the real data of a later full run.
smoke=${BENCH_SMOKE:-0}

# bench_mb MB: the size of a generated text, MB megabytes (SMOKE_MB, default
# 0.3, in smoke mode).
bench_mb() {
  if [ "$smoke" = 1 ]; then echo "${SMOKE_MB:-0.3}"; else echo "$1"; fi
}

# bench_runs N: how many runs a figure is the best of: RUNS, else N (1 in
# smoke mode).
bench_runs() {
  if [ "$smoke" = 1 ]; then echo 1; else echo "${RUNS:-$1}"; fi
}

# bench_data NAME: the folder for a script's generated data, made if missing.
bench_data() {
  local dir="$build/bench-data/$1"
  [ "$smoke" = 1 ] && dir="$build/bench-data/smoke/$1"
  mkdir -p "$dir"
  echo "$dir"
}

# The arguments a Google Benchmark program gets from a script in smoke mode:
# one iteration of each benchmark.
gbench_smoke_args=()
[ "$smoke" = 1 ] && gbench_smoke_args=(--benchmark_min_time=0)

# ratio A B: A / B with two decimals; "-" when B is zero (a tiny smoke input
# can take no measurable time).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

# shown_elsewhere PROGRAM: true in smoke mode, after a note, for a part of a
# script that only shows what a Google Benchmark program prints: the smoke
# run runs every such program on its own.
shown_elsewhere() {
  [ "$smoke" = 1 ] || return 1
  echo "(smoke run: $1 runs on its own)"
}
