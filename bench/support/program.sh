# Sourced by the benchmark scripts that run the program itself, each run as a
# user of its own.
#
# program_user DATA: makes $user, a new folder under DATA for that user: the
# settings folder (so no first-start question is asked), the runtime folder
# (mode 0700) and an empty answers file (every question takes its default
# unless the script writes answers there). The script removes $user.
# program_start PREFIX... BIN ARGS...: starts the program in the background
# as that user, with its questions answered from $user/answers and its
# window log in $user/windows; its process id in $pid.
# program_painted SCRIPT: waits until the window log says the first window
# painted, and sets $painted to that moment (nanoseconds, the log's clock);
# ends the script with "SCRIPT: the program ended" when it ends first.
# program_cpu_ms PID: the processor time (user and system, every thread) the
# process has taken so far, in milliseconds.
# program_first_page: the moment the first page of a file still loading
# painted (the window log's "firstpage"), or "" when it showed none.
program_user() {
  user=$(mktemp -d "$1/user.XXXXXX")
  mkdir -p "$user/cfg/KM271954-jp,Torvel" "$user/run"
  chmod 700 "$user/run"
  : >"$user/answers"
}

program_start() {
  env XDG_CONFIG_HOME="$user/cfg" XDG_RUNTIME_DIR="$user/run" XDG_STATE_HOME="$user/state" \
    XDG_CACHE_HOME="$user/cache" TORVEL_ANSWERS="$user/answers" \
    TORVEL_WINDOW_LOG="$user/windows" "$@" 2>/dev/null &
  pid=$!
}

program_painted() {
  local i
  for i in $(seq 300000); do
    grep -q '^painted' "$user/windows" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || {
      echo "$1: the program ended" >&2
      exit 1
    }
    sleep 0.002
  done
  painted=$(grep '^painted' "$user/windows" | head -1 | cut -f2)
}

program_cpu_ms() {
  local tick
  tick=$(getconf CLK_TCK)
  awk -v tick="$tick" '{ sub(/^.*\) /, ""); printf "%.0f", ($12 + $13) * 1000 / tick }' "/proc/$1/stat"
}

program_first_page() {
  awk -F '\t' '/^firstpage/ { print $2; exit }' "$user/windows" 2>/dev/null || true
}
