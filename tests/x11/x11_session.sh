# Shared by the tests that drive the real program on a virtual X server.
# Source it from bash; then call start_xvfb, start_program and find_window.
# Every path out of the sourcing script (success, failure, a signal) ends the
# program and Xvfb and removes the scratch directory. Both are also started
# with a parent-death signal, so even a SIGKILL of the script takes them along.
# Exit codes: 0 passed, 1 failed (with a "FAIL:" line saying why), 77 skipped
# because Xvfb is not installed.

set -uo pipefail
set -m  # background jobs get their own process group, so one kill ends all of a job

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
helper="$here/x11_helper.py"

fail() {
  echo "FAIL: $*" >&2
  if [[ -s ${scratch:-}/program.log ]]; then
    echo "---- program output" >&2
    tail -n 40 "$scratch/program.log" >&2
  fi
  exit 1
}
note() { echo "-- $*"; }

# Skips when Xvfb is missing; fails when any other tool is.
require_tools() {
  command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (scripts/install-deps.sh installs it)"; exit 77; }
  local tool
  for tool in setpriv python3 "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-x11.XXXXXX") || { echo "FAIL: no scratch directory" >&2; exit 1; }
xvfb_pid=''
program_pid=''

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL -- "-$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill -TERM -- "-$xvfb_pid" 2>/dev/null
    local i
    for ((i = 0; i < 50; i++)); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT
trap 'echo "FAIL: interrupted" >&2; exit 1' INT TERM HUP

# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s until it succeeds;
# fails the test with WHAT when it has not succeeded after SECONDS.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out after ${seconds}s waiting for $what"
    sleep 0.1
  done
}

display_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited at start: $(tail -n 5 "$scratch/xvfb.log")"
  [[ $(cat "$scratch/display") == *[0-9]* ]]
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
start_xvfb() {
  : >"$scratch/display"
  setpriv --pdeathsig KILL -- Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 20 "Xvfb to report its display" display_ready
  DISPLAY=":$(head -n 1 "$scratch/display" | tr -dc 0-9)"
  export DISPLAY
  note "Xvfb on $DISPLAY"
}

# start_program EXECUTABLE: runs a copy of it from the scratch directory, so
# that the database it keeps beside itself lands there and nowhere else.
start_program() {
  [[ -x $1 ]] || fail "no program at $1"
  mkdir -p "$scratch/app"
  cp "$1" "$scratch/app/vexilo" || fail "cannot copy $1"
  # A sanitizer build reports leaks at exit; those of system libraries are not ours.
  LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    setpriv --pdeathsig KILL -- "$scratch/app/vexilo" >"$scratch/program.log" 2>&1 &
  program_pid=$!
  note "vexilo started, pid $program_pid"
}

# Sets window to the id of the program's main window once it is mapped.
find_window() {
  window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$program_pid" --name 'Судоку' 2>/dev/null |
    head -n 1)
  [[ -n $window ]] || fail "the window \"Судоку\" of the program did not appear within 20s"
  note "window $window"
}

# True while the program answers a _NET_WM_PING within the given seconds.
window_responds() { python3 "$helper" ping "$1" "$2"; }

# CPU time (user + system) of the program in clock ticks.
program_cpu_ticks() {
  local stat
  stat=$(cat "/proc/$program_pid/stat" 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) }  # the fields after "(comm) "
  local fields
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))  # utime and stime: fields 14 and 15 of the whole line
}

# Waits until the program exits, at most SECONDS; sets exit_status.
wait_for_exit() {
  local seconds=$1
  wait_for "$seconds" "the program to exit" eval '! kill -0 "$program_pid" 2>/dev/null'
  wait "$program_pid"
  exit_status=$?
}
