# Timing helpers for the benchmark scripts; source it after setting $runs
# (ratio is in common.sh).
now_ns() { date +%s%N; }
# Best wall time in seconds of `bash -c CMD` over $runs runs.
best_seconds() {
  local best="" start end t
  for _ in $(seq "$runs"); do
    start=$(now_ns)
    bash -c "$1" >/dev/null
    end=$(now_ns)
    t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a < b ? a : b }'; }
