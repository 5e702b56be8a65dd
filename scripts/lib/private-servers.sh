# shellcheck shell=bash
# Display servers of a script's own, for the scripts that drive the
# calculator on a private display: tests/desktop/run, tools/screenshots.sh,
# bench/startup/run and scripts/test-package-install source this file.
#
#   start_xvfb [WIDTHxHEIGHT]           starts Xvfb (default 1280x1024, 24 bits, no
#                                       TCP) and exports DISPLAY for it
#   start_server NAME COMMAND...        starts another server (a window manager, a
#                                       compositor) with its output in NAME's log
#   wait_until NAME WHAT COMMAND...     waits until COMMAND succeeds; if it never
#                                       does, shows NAME's log and fails
#   stop_servers                        stops every server started so far, the newest
#                                       first; call it on exit
#
# Each server runs in a process group of its own, so that stopping it also
# stops whatever it started. Waiting polls every 50 ms for up to
# QUARNEL_SERVER_WAIT seconds (default 90): no slower than needed on an idle
# machine, and patient on a busy one, where a server may take many seconds
# to come up.

_server_groups=()
_server_logs=

_make_server_logs() { [[ -n $_server_logs ]] || _server_logs=$(mktemp -d); }

start_server() { # NAME COMMAND...
  _make_server_logs
  local log=$_server_logs/$1.log
  shift
  setsid "$@" >"$log" 2>&1 &
  _server_groups+=($!)
}

wait_until() { # NAME WHAT COMMAND...
  local name=$1 what=$2 seconds=${QUARNEL_SERVER_WAIT:-90}
  shift 2
  for ((i = 0; i < seconds * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  cat "$_server_logs/$name.log" >&2
  echo "$what did not come up within $seconds s" >&2
  return 1
}

start_xvfb() { # [WIDTHxHEIGHT]
  _make_server_logs
  local name=xvfb-${#_server_groups[@]}
  local display_file=$_server_logs/$name.display
  # -displayfd: Xvfb writes its display number once it takes connections.
  # -noreset: it stays as it is when its last client goes.
  start_server "$name" Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$display_file"
  wait_until "$name" Xvfb test -s "$display_file"
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
}

stop_servers() {
  for ((i = ${#_server_groups[@]} - 1; i >= 0; i--)); do
    kill -- "-${_server_groups[i]}" 2>/dev/null || true
    wait "${_server_groups[i]}" 2>/dev/null || true
  done
  _server_groups=()
  if [[ -n $_server_logs ]]; then rm -rf "$_server_logs"; fi
  _server_logs=
}
