# Shared steps of the end-to-end tests: a private X server with a small window manager, the
# program started from a temporary program folder, and checks on what it writes.
# Usage: source lib.sh; e2e_setup <program-folder>; ... ; e2e_finish
set -u
# The program is shown on the private X server, whatever platform the caller's tests use.
unset QT_QPA_PLATFORM

E2E_FAILURES=0
E2E_PASSES=0
E2E_PIDS=()

e2e_log() { printf '%s\n' "$*" >&2; }

e2e_pass() { E2E_PASSES=$((E2E_PASSES + 1)); e2e_log "PASS: $*"; }

e2e_fail() {
  E2E_FAILURES=$((E2E_FAILURES + 1))
  e2e_log "FAIL: $*"
  e2e_screenshot "failure-$E2E_FAILURES"
}

# e2e_check <description> <command...>: passes when the command succeeds.
e2e_check() {
  local what=$1
  shift
  if "$@"; then e2e_pass "$what"; else e2e_fail "$what"; fi
}

e2e_screenshot() {
  [ -n "${DISPLAY:-}" ] || return 0
  import -window root "$E2E_ARTIFACTS/$1.png" 2>/dev/null || true
  e2e_log "screenshot: $E2E_ARTIFACTS/$1.png"
}

e2e_start_x() {
  # Xvfb picks a free display itself and reports it, so tests run side by side never share one.
  local fifo n i
  fifo=$(mktemp -u /tmp/tumbel-xfd.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -ac -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  n=$(timeout 10 head -n 1 "$fifo")
  rm -f "$fifo"
  if [ -z "$n" ]; then
    e2e_log "no X server could be started"
    return 1
  fi
  export DISPLAY=":$n"
  for i in $(seq 1 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  openbox >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  sleep 0.5
  return 0
}

# e2e_setup <built program folder>: copies it into a fresh temporary program folder.
e2e_setup() {
  E2E_TMP=$(mktemp -d /tmp/tumbel-e2e.XXXXXX)
  chmod 755 "$E2E_TMP"
  E2E_PROG="$E2E_TMP/prog"
  E2E_ARTIFACTS="${E2E_ARTIFACTS:-$E2E_TMP/artifacts}"
  mkdir -p "$E2E_ARTIFACTS"
  cp -r "$1" "$E2E_PROG"
  E2E_INI="$E2E_PROG/Tumbel2.ini"
  e2e_start_x
}

# e2e_start_program [runner...]: starts the program (optionally through a runner such as
# setpriv) and waits for its frame window; sets E2E_APP_PID and E2E_WIN.
e2e_start_program() {
  "$@" "$E2E_PROG/Tumbel2" >"$E2E_TMP/program.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_WIN=""
  local i
  for i in $(seq 1 100); do
    E2E_WIN=$(xdotool search --onlyvisible --name '^Tumbel 2\.0$' 2>/dev/null | head -n 1)
    [ -n "$E2E_WIN" ] && break
    sleep 0.1
  done
  if [ -z "$E2E_WIN" ]; then
    e2e_fail "the frame window appears"
    return 1
  fi
  sleep 0.5
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1 || true
  sleep 0.3
  return 0
}

# e2e_start_other_program: another program's window to switch to (ImageMagick's display);
# sets E2E_OTHER to its window.
e2e_start_other_program() {
  display -title other-program -size 240x120 xc:gray >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  E2E_OTHER=""
  local i
  for i in $(seq 1 100); do
    E2E_OTHER=$(xdotool search --onlyvisible --name 'other-program' 2>/dev/null | head -n 1)
    [ -n "$E2E_OTHER" ] && return 0
    sleep 0.1
  done
  return 1
}

# e2e_wait_exit [seconds]: true when the program ended in time and without a failure.
e2e_wait_exit() {
  local limit=${1:-10} i status
  for i in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$E2E_APP_PID" 2>/dev/null; then
      wait "$E2E_APP_PID" 2>/dev/null
      status=$?
      [ "$status" -eq 0 ] || e2e_log "the program ended with status $status"
      return "$status"
    fi
    sleep 0.1
  done
  kill "$E2E_APP_PID" 2>/dev/null
  return 1
}

e2e_key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

# e2e_ini <section> <key>: the raw value of a key (first occurrence), CR removed.
e2e_ini() {
  awk -v s="$1" -v k="$2" '
    { sub(/\r$/, "") }
    /^\[/ { cur = tolower(substr($0, 2, index($0, "]") - 2)); next }
    cur == tolower(s) {
      p = index($0, "=")
      if (p > 0 && tolower(substr($0, 1, p - 1)) == tolower(k)) { print substr($0, p + 1); exit }
    }' "$E2E_INI"
}

e2e_finish() {
  local pid
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  echo "$E2E_PASSES passed, $E2E_FAILURES failed"
  [ "$E2E_FAILURES" -eq 0 ] && [ "$E2E_PASSES" -gt 0 ]
}
