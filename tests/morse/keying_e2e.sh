#!/usr/bin/env bash
# Keying through a sound server of the test's own, as a trainee uses it: a pause in the middle
# holds the sound and goes on from the same sign, so the recording decodes to the radiogram once;
# a sound server killed mid-keying ends the keying with a message, and the next F9 plays through
# a new server; with the text hidden, the keyed lines are drawn blank and a copy window opens
# whose first typed line follows the sent header.
# Usage: keying_e2e.sh <built program folder> <morse_decode>
source "$(dirname "$0")/../e2e/lib.sh"
decode=$2
e2e_setup "$1" || exit 1

rate=22050
header='ТРЕНИРОВКА 4'
groups='ПАРИЖ 12345 ЩЕКОЧ ЮЛА90'
# A long lead-in: the recording of a stream that has just started may stutter at first.
printf '[Morse]\r\nCharSpeed=150\r\nSampleRate=%s\r\nVolume=70\r\nLeadIn=1000\r\n' "$rate" >"$E2E_INI"
printf '%s\r\n%s\r\n' "$header" "$groups" | iconv -f UTF-8 -t CP866 >"$E2E_TMP/radiogram.txt"

# start_server: a sound server of the test's own; sets server.
start_server() {
  e2e_start_sound_server "$rate" || return 1
  server=$E2E_SOUND_PID
}
e2e_check "the test's sound server runs" start_server

# wait_client: waits up to 15 seconds for a client of the sound server other than pactl.
wait_client() {
  local i
  for i in $(seq 1 150); do
    pactl list short clients 2>/dev/null | grep -qv pactl && return 0
    sleep 0.1
  done
  return 1
}

# record_start <file> / record_stop: records the null sink's monitor.
record_start() {
  e2e_record_start "$1"
  recorder=$E2E_RECORDER
}
record_stop() { e2e_record_stop "$recorder"; }

# strip <y0> <height>: a checksum of a horizontal strip of the frame window, right of where the
# caret blinks at the start of a line.
strip() {
  import -window "$E2E_WIN" -crop "860x$2+30+$1" +repage rgb:- 2>/dev/null | md5sum
}
status() { strip 570 30; }


status_is() { [ "$(status)" = "$1" ]; }
# wait_status <checksum>: waits up to 40 seconds for the status bar to show it again.
wait_status() { e2e_wait_until 40 status_is "$1"; }

# open_radiogram <path>: opens it with Ctrl+O, the caret at its start.
open_radiogram() {
  local windows
  windows=$(e2e_visible_windows)
  e2e_key ctrl+o
  e2e_wait_window_count "$((windows + 1))"
  e2e_key ctrl+a
  xdotool type --delay 20 "$1"
  e2e_key Return
  e2e_wait_window_count "$windows" || return 1
  e2e_key ctrl+Home
  sleep 0.5
}

if e2e_start_program env PULSE_SERVER="$PULSE_SERVER"; then
  xdotool windowsize "$E2E_WIN" 900 600
  sleep 0.5
  e2e_check "the radiogram opens" open_radiogram "$E2E_TMP/radiogram.txt"
  status_before=$(status)

  # Paused for three seconds after the first two: silent while paused, nothing lost or repeated.
  record_start "$E2E_TMP/paused.raw"
  whole=$recorder
  e2e_key F9
  sleep 2
  e2e_key Pause
  # The hold comes after what the output holds (under half a second) and the sign under way.
  sleep 1.5
  record_start "$E2E_TMP/pause.raw"
  status_paused=$(status)
  e2e_screenshot paused
  sleep 2.5
  record_stop
  e2e_check "while paused the status bar stands still" test "$(status)" = "$status_paused"
  e2e_key Pause
  e2e_check "keying resumed ends by itself" wait_status "$status_before"
  sleep 0.5
  recorder=$whole
  record_stop
  extent=$("$decode" "$E2E_TMP/pause.raw" "$rate" --extent)
  e2e_log "sound while paused (first, last, length in seconds): $extent"
  e2e_check "the pause is silent" awk -v e="$extent" 'BEGIN { split(e, x, " "); exit x[1] != "silent" }'
  heard=$("$decode" "$E2E_TMP/paused.raw" "$rate")
  e2e_log "heard around the pause: $heard"
  # The pause may fall inside a group, which the decoder hears as a word gap.
  e2e_check "after the pause it goes on from the next sign, none lost or repeated" \
    test "${heard// /}" = "${groups// /}"

  # The server killed while keying, and a new one started at once.
  windows=$(e2e_visible_windows)
  e2e_key F9
  sleep 2
  kill "$server"
  wait "$server" 2>/dev/null
  e2e_check "a new sound server starts" start_server
  e2e_check "the lost server ends the keying with a message" e2e_wait_window_count "$((windows + 1))"
  e2e_screenshot server-lost
  e2e_check "the status bar no longer shows the keying" wait_status "$status_before"
  e2e_key Return
  e2e_check "the message closes" e2e_wait_window_count "$windows"
  e2e_check "the program's sound output connects to the new server" wait_client
  record_start "$E2E_TMP/again.raw"
  e2e_key F9
  e2e_check "keying through the new server ends by itself" wait_status "$status_before"
  sleep 0.5
  record_stop
  heard=$("$decode" "$E2E_TMP/again.raw" "$rate")
  e2e_log "heard through the new server: $heard"
  e2e_check "the next F9 plays through the new server" test "$heard" = "$groups"
  e2e_key alt+q
  e2e_check "the program ends cleanly" e2e_wait_exit 10
fi

# The text hidden: the copy window opens over the sent radiogram, whose keyed lines are blank.
printf '[Morse]\r\nCharSpeed=60\r\nSampleRate=%s\r\nHideText=1\r\n' "$rate" >"$E2E_INI"
if e2e_start_program env PULSE_SERVER="$PULSE_SERVER"; then
  xdotool windowsize "$E2E_WIN" 900 600
  sleep 0.5
  e2e_check "the radiogram opens" open_radiogram "$E2E_TMP/radiogram.txt"
  status_before=$(status)
  text_shown=$(strip 80 60)
  e2e_key F9
  sleep 1
  # The copy window has the caret on its empty second line: what the trainee types is groups.
  xdotool type --delay 40 '12345'
  e2e_screenshot copy-window
  e2e_key ctrl+Tab
  sleep 0.5
  e2e_screenshot hidden-text
  e2e_check "the keyed lines are drawn blank" test "$(strip 80 60)" != "$text_shown"
  e2e_key Escape
  e2e_check "after Esc the text shows again" wait_status "$status_before"
  sleep 0.3
  e2e_check "the sent radiogram is drawn as before" test "$(strip 80 60)" = "$text_shown"
  e2e_key ctrl+Tab
  sleep 0.5
  windows=$(e2e_visible_windows)
  e2e_key shift+F12
  e2e_wait_window_count "$((windows + 1))"
  e2e_key ctrl+a
  xdotool type --delay 20 "$E2E_TMP/copy"
  e2e_key Return
  e2e_check "the copy is saved" e2e_wait_window_count "$windows"
  printf '%s\r\n12345\r\n' "$header" | iconv -f UTF-8 -t CP866 >"$E2E_TMP/expected-copy.txt"
  e2e_check "the copy holds the header and the typed groups" \
    cmp "$E2E_TMP/copy.txt" "$E2E_TMP/expected-copy.txt"
  e2e_key alt+q
  e2e_check "the program ends cleanly" e2e_wait_exit 10
fi
e2e_finish
