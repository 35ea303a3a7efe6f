# Sourced by the peer-comparison scripts.
# best_of CMD...: the best wall time of RUNS runs of the command (the caller's
# $runs), in seconds; its output goes into a pipe, since GNU grep stops at its
# first match when its output is /dev/null.
best_of() {
  local best="" start end t
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    { "$@" || true; } | cat >/dev/null
    end=$(date +%s%N)
    t=$((end - start))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  awk -v n="$best" 'BEGIN { printf "%.3f", n / 1e9 }'
}
