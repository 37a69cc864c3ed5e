# Shared steps of the end-to-end tests: a private X server with a small window manager, the
# program started from a temporary program folder, and checks on what it writes.
# Usage: source lib.sh; e2e_setup <program-folder>; ... ; e2e_finish
set -u
# The program is shown on the private X server, whatever platform the caller's tests use.
unset QT_QPA_PLATFORM
# xdotool types and searches for Cyrillic text only in a UTF-8 locale; the caller may have none
# (a minimal system, a container, a CI job with a bare environment). C.UTF-8 is on every Debian.
export LC_ALL=C.UTF-8
unset LANGUAGE

E2E_FAILURES=0
E2E_PASSES=0
E2E_SKIPS=()
E2E_PIDS=()
E2E_TMP=""

e2e_log() { printf '%s\n' "$*" >&2; }

e2e_pass() { E2E_PASSES=$((E2E_PASSES + 1)); e2e_log "PASS: $*"; }

e2e_fail() {
  E2E_FAILURES=$((E2E_FAILURES + 1))
  e2e_log "FAIL: $*"
  e2e_screenshot "failure-$E2E_FAILURES"
}

# e2e_skip <what could not be tested and why>: the script ends as skipped (ctest shows it), or,
# under CI=true, as failed: a CI run that skips tested nothing there.
e2e_skip() {
  E2E_SKIPS+=("$*")
  e2e_log "SKIP: $*"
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

# e2e_tmp <name>: a fresh temporary folder E2E_TMP, with E2E_ARTIFACTS in it unless the caller
# keeps them elsewhere; e2e_finish removes it.
e2e_tmp() {
  E2E_TMP=$(mktemp -d -t "tumbel-$1.XXXXXX")
  chmod 755 "$E2E_TMP"
  E2E_ARTIFACTS="${E2E_ARTIFACTS:-$E2E_TMP/artifacts}"
  mkdir -p "$E2E_ARTIFACTS"
  # The toolkit's runtime folder, which it would otherwise leave in the system's temporary one.
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# e2e_wait_until <seconds> <command...>: true once the command succeeds, tried every tenth of a
# second; false when the time is up.
e2e_wait_until() {
  local tenths=$(($1 * 10)) i
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# e2e_process_gone <pid>: true when the process has ended.
e2e_process_gone() { ! kill -0 "$1" 2>/dev/null; }

# e2e_visible_windows: how many windows are shown now.
e2e_visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l; }

# e2e_wait_window_count <count> [seconds, 15 unless given]: waits until that many are shown.
e2e_windows_shown() { [ "$(e2e_visible_windows)" -eq "$1" ]; }
e2e_wait_window_count() { e2e_wait_until "${2:-15}" e2e_windows_shown "$1"; }

# e2e_start_sound_server <rate>: a sound server of the test's own in a private folder, whoever
# runs the test (root included), whose only sink is a null sink "tumbel" whose monitor can be
# recorded; true once it answers. Sets PULSE_SERVER for what the test starts, and E2E_SOUND_PID.
# Called again after the server was ended, it starts a new one on the same socket.
e2e_start_sound_server() {
  local pulse="$E2E_TMP/pulse"
  mkdir -p "$pulse"
  export PULSE_SERVER="unix:$pulse/native"
  E2E_SOUND_RATE=$1
  HOME="$pulse" XDG_RUNTIME_DIR="$pulse" PULSE_RUNTIME_PATH="$pulse" PULSE_STATE_PATH="$pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --system=no -L "module-native-protocol-unix socket=$pulse/native auth-anonymous=1" \
    -L "module-null-sink sink_name=tumbel rate=$1 channels=1" \
    --log-target="file:$pulse/log" >/dev/null 2>&1 &
  E2E_SOUND_PID=$!
  E2E_PIDS+=("$E2E_SOUND_PID")
  e2e_wait_until 10 pactl info >/dev/null 2>&1
}

# e2e_record_start <file>: records the null sink's monitor as raw 16-bit mono samples; sets
# E2E_RECORDER. The monitor carries silence all the time, so once the first samples are written
# the recording is running and nothing played after it is lost.
e2e_record_start() {
  parec --device=tumbel.monitor --format=s16le --rate="$E2E_SOUND_RATE" --channels=1 --raw \
    --latency-msec=20 >"$1" &
  E2E_RECORDER=$!
  e2e_wait_until 5 test -s "$1" || e2e_fail "the recorder writes no samples"
}

# e2e_record_stop [recorder]: ends the recording (the last one started unless given).
e2e_record_stop() {
  kill "${1:-$E2E_RECORDER}" 2>/dev/null
  wait "${1:-$E2E_RECORDER}" 2>/dev/null
}

# e2e_wait_window <name regex> [other than this window] [seconds, 5 unless given]: prints the
# first visible window so named once it shows, or fails.
e2e_wait_window() {
  local i id
  for i in $(seq 1 $((${3:-5} * 10))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-none}" | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# e2e_window_gone <name regex> [seconds, 5 unless given]: waits until no visible window is so
# named.
e2e_window_gone() {
  local i
  for i in $(seq 1 $((${2:-5} * 10))); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

e2e_start_x() {
  # Xvfb picks a free display itself and reports it, so tests run side by side never share one.
  local fifo n i
  fifo="$E2E_TMP/xdisplay"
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
  # The window manager is ready once it has named itself on the root window.
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  e2e_log "the window manager did not start"
  return 1
}

# e2e_setup <built program folder>: copies it into a fresh temporary program folder.
e2e_setup() {
  e2e_tmp e2e
  E2E_PROG="$E2E_TMP/prog"
  cp -r "$1" "$E2E_PROG"
  E2E_INI="$E2E_PROG/Tumbel2.ini"
  e2e_start_x
}

# e2e_activate <window>: makes the window the active one and waits until it is.
e2e_activate() {
  local i
  for i in $(seq 1 50); do
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# e2e_wait_active <is|other> <window> [seconds, 5 unless given]: waits until the window has the
# keyboard (is), or another one, such as a dialog it opened (other).
e2e_wait_active() {
  local i active
  for i in $(seq 1 $((${3:-5} * 10))); do
    active=$(xdotool getactivewindow 2>/dev/null)
    case $1 in
    is) [ "$active" = "$2" ] && return 0 ;;
    other) [ -n "$active" ] && [ "$active" != "$2" ] && return 0 ;;
    esac
    sleep 0.1
  done
  return 1
}

# e2e_start_program [runner...]: starts the program (optionally through a runner such as
# setpriv) and waits for its frame window to show and take the keyboard; sets E2E_APP_PID and
# E2E_WIN.
e2e_start_program() {
  "$@" "$E2E_PROG/Tumbel2" >"$E2E_TMP/program.log" 2>&1 &
  E2E_APP_PID=$!
  if ! E2E_WIN=$(e2e_wait_window '^Tumbel 2\.0$' none 10) || ! e2e_activate "$E2E_WIN"; then
    e2e_fail "the frame window appears"
    return 1
  fi
  return 0
}

# e2e_start_other_program: another program's window to switch to (ImageMagick's display);
# sets E2E_OTHER to its window.
e2e_start_other_program() {
  display -title other-program -size 240x120 xc:gray >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  E2E_OTHER=$(e2e_wait_window 'other-program' none 10)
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

# e2e_stop: ends the program, the X server and whatever else the script started; also when the
# script itself ends early.
e2e_stop() {
  local pid
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  E2E_APP_PID=""
  E2E_PIDS=()
  wait 2>/dev/null
}
trap e2e_stop EXIT

# e2e_finish: ends what the script started and tells the result. The temporary folder goes
# when everything passed; after a failure the screenshots and logs stay for a look, the copy
# of the program and the large files do not.
e2e_finish() {
  local status=0 reason
  e2e_stop
  echo "$E2E_PASSES passed, $E2E_FAILURES failed, ${#E2E_SKIPS[@]} skipped"
  for reason in "${E2E_SKIPS[@]}"; do echo "skipped: $reason"; done
  if [ "$E2E_FAILURES" -gt 0 ] || [ "$E2E_PASSES" -eq 0 ]; then
    status=1
  elif [ ${#E2E_SKIPS[@]} -gt 0 ]; then
    status=77
    [ "${CI:-}" = true ] && { echo "a skip fails the run under CI=true"; status=1; }
  fi
  if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
    if [ "$status" -eq 0 ] || [ "$status" -eq 77 ]; then
      rm -rf "$E2E_TMP"
    else
      rm -rf "${E2E_PROG:-$E2E_TMP/none}"
      find "$E2E_TMP" -type f -size +1M ! -name '*.png' -delete
      echo "kept for a look: $E2E_TMP"
    fi
  fi
  return "$status"
}
