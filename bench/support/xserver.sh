# Sourced by the benchmark scripts that run the program on an X server.
#
# start_x [DISPLAY]: makes $DISPLAY an X server for the script. A DISPLAY
# given that answers is used as it is; one given that does not answer gets an
# Xvfb of its own; without one an Xvfb is started on a display no other
# server uses (Xvfb -displayfd picks it). stop_x ends an Xvfb started here:
# call it from the script's EXIT trap.
xvfb_pid=""

x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

start_x() {
  local want=${1:-} number i
  if [ -n "$want" ]; then
    export DISPLAY=$want
    x_answers && return 0
    Xvfb "$want" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
  else
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 400); do
      [ -s "$number" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.025
    done
    export DISPLAY=":$(head -1 "$number")"
    rm -f "$number"
  fi
  for i in $(seq 400); do
    x_answers && return 0
    sleep 0.025
  done
  echo "no X server answers at '$DISPLAY'" >&2
  return 1
}

stop_x() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
