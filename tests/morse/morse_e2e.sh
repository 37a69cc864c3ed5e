#!/usr/bin/env bash
# Hearing a radiogram: a typed radiogram keyed with F9 through a sound server of the test's own
# (PulseAudio with a null sink, recorded from its monitor with parec) decodes to its groups; the
# status bar and the radiogram show the keying; Esc stops it; closing the radiogram or the
# program while keying stops it cleanly. Then the program without any sound server: a message,
# no hang.
# Usage: morse_e2e.sh <built program folder> <morse_decode>
source "$(dirname "$0")/../e2e/lib.sh"
decode=$2
e2e_setup "$1" || exit 1

rate=22050
groups='ПАРИЖ 12345 ЩЕКОЧ ЮЛА90'
printf '[Morse]\r\nCharSpeed=150\r\nSampleRate=%s\r\nVolume=70\r\n' "$rate" >"$E2E_INI"

e2e_check "the test's sound server runs" e2e_start_sound_server "$rate"

# record_start <file> / record_stop: records the null sink's monitor. The monitor carries
# silence all the time, so once the first samples are written the recording is running and
# nothing played after it is lost.
record_start() {
  e2e_record_start "$1"
  recorder=$E2E_RECORDER
}

# marks <raw file>: the milliseconds of silence before the first mark, the first mark's length,
# and the shortest of the next 30 marks' (a dot). A mark ends at 4 ms without a loud sample.
marks() {
  od -An -v -td2 -w2 "$1" | awk -v rate=$rate '
    { n++; s = $1 < 0 ? -$1 : $1 }
    s > 300 { if (!on) { on = 1; start = n }; last = n; next }
    on && n - last > rate * 0.004 {
      on = 0; m++
      len = (last - start + 1) * 1000 / rate
      if (m == 1) { lead = (start - 1) * 1000 / rate; first = len }
      else if (m == 2 || len < dot) dot = len
      if (m > 30) exit
    }
    END { if (m < 2) print "none"; else printf "%.0f %.0f %.0f\n", lead, first, dot }'
}

# check_lead <raw file>: the recording began before the sound; a recorder that began late
# would cut the first sign and blame the program.
check_lead() {
  local extent
  extent=$("$decode" "$1" "$rate" --extent)
  e2e_log "sound (first, last, length in seconds): $extent"
  e2e_check "the recording of $(basename "$1") begins with silence (else the recorder began late)" \
    awk -v e="$extent" 'BEGIN { split(e, x, " "); exit !(x[1] != "silent" && x[1] >= 0.02) }'
}
record_stop() {
  kill "$recorder" 2>/dev/null
  wait "$recorder" 2>/dev/null
}

# strip <y0> <height>: a checksum of a horizontal strip of the frame window, right of where the
# caret blinks at the start of a line.
strip() {
  import -window "$E2E_WIN" -crop "860x$2+30+$1" +repage rgb:- 2>/dev/null | md5sum
}

# keep_strip <y0> <height> <name>: the same strip kept as a picture; changed <a> <b>: the box
# "x y w h" of the pixels that differ between two kept strips, or "none".
keep_strip() { import -window "$E2E_WIN" -crop "860x$2+30+$1" +repage "$E2E_TMP/$3.png" 2>/dev/null; }
changed() {
  compare -fuzz 3% -highlight-color white -lowlight-color black -compose src \
    "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" "$E2E_TMP/changed.png" 2>/dev/null
  convert "$E2E_TMP/changed.png" -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '$1 > 0 { print $3, $4, $1, $2; ok = 1 } END { if (!ok) print "none" }'
}

type_ru() { setxkbmap ru; sleep 0.2; xdotool type --delay 40 "$1"; setxkbmap us; }


status_is() { [ "$(strip 570 30)" = "$1" ]; }
# wait_status <checksum>: waits up to 40 seconds for the status bar to show it again.
wait_status() { e2e_wait_until 40 status_is "$1"; }

if e2e_start_program env PULSE_SERVER="$PULSE_SERVER"; then
  xdotool windowsize "$E2E_WIN" 900 600
  sleep 0.5
  status_empty=$(strip 570 30)
  e2e_key ctrl+n
  type_ru 'ТРЕНИРОВКА'
  e2e_key Return
  type_ru "$groups"
  # Saved, so that closing the program later asks nothing.
  windows=$(e2e_visible_windows)
  e2e_key shift+F12
  e2e_wait_window_count "$((windows + 1))"
  e2e_key ctrl+a
  xdotool type --delay 20 "$E2E_TMP/radiogram"
  e2e_key Return
  e2e_check "the radiogram is saved" e2e_wait_window_count "$windows"
  printf 'ТРЕНИРОВКА\r\n%s\r\n' "$groups" | iconv -f UTF-8 -t CP866 >"$E2E_TMP/expected.txt"
  e2e_check "the radiogram holds what was typed" cmp "$E2E_TMP/radiogram.txt" "$E2E_TMP/expected.txt"
  e2e_key ctrl+Home
  sleep 0.5
  status_before=$(strip 570 30)
  text_before=$(strip 80 60)
  keep_strip 570 30 status-before
  keep_strip 80 60 text-before

  record_start "$E2E_TMP/played.raw"
  e2e_key F9
  # The sound server may take a second to start the stream; the mark follows what is heard.
  sleep 3
  keep_strip 570 30 status-during
  keep_strip 80 60 text-during
  e2e_screenshot keying
  # The progress is a text in the notice panel, right of the caret's and the selection's panels;
  # the mark covers one character of the first line, the one being keyed.
  read -r sx sy sw sh < <(changed status-before status-during)
  e2e_check "the notice panel shows the keying (changed: ${sw:-?}x${sh:-?} at ${sx:-?})" \
    test "$sx" != none -a "${sx:-0}" -ge 150 -a "${sw:-0}" -ge 50
  read -r mx my mw mh < <(changed text-before text-during)
  e2e_check "one character of the first line is marked (changed: ${mw:-?}x${mh:-?} at ${mx:-?},${my:-?})" \
    test "$mx" != none -a "${mw:-0}" -ge 5 -a "${mw:-99}" -le 24 -a "${mh:-99}" -le 26 -a "${my:-99}" -le 10
  e2e_check "keying ends by itself" wait_status "$status_before"
  sleep 0.5
  record_stop
  check_lead "$E2E_TMP/played.raw"
  read -r lead first dot < <(marks "$E2E_TMP/played.raw")
  e2e_check "the first mark is whole: ${first:-?} ms, a dot ${dot:-?} ms (else the program cut it)" \
    awk -v f="${first:-0}" -v d="${dot:-0}" 'BEGIN { exit !(d > 0 && f >= 0.8 * d) }'
  heard=$("$decode" "$E2E_TMP/played.raw" "$rate")
  e2e_log "heard: $heard"
  e2e_check "the recording decodes to the radiogram's groups" test "$heard" = "$groups"
  e2e_check "after the end no character is marked" test "$(strip 80 60)" = "$text_before"

  record_start "$E2E_TMP/stopped.raw"
  e2e_key F9
  sleep 2
  e2e_key Escape
  sleep 3
  record_stop
  check_lead "$E2E_TMP/stopped.raw"
  extent=$("$decode" "$E2E_TMP/stopped.raw" "$rate" --extent)
  e2e_check "Esc stops the sound at once" \
    awk -v e="$extent" 'BEGIN { split(e, x, " "); exit !(x[1] != "silent" && x[3] - x[2] > 2.5) }'
  e2e_check "after Esc the status bar is as before" test "$(strip 570 30)" = "$status_before"

  # Closing the radiogram while it is keyed stops the sound; the program goes on.
  record_start "$E2E_TMP/closed.raw"
  e2e_key F9
  sleep 2
  e2e_key ctrl+w
  sleep 3
  record_stop
  check_lead "$E2E_TMP/closed.raw"
  extent=$("$decode" "$E2E_TMP/closed.raw" "$rate" --extent)
  e2e_check "closing the radiogram stops the sound" \
    awk -v e="$extent" 'BEGIN { split(e, x, " "); exit !(x[1] != "silent" && x[3] - x[2] > 2.5) }'
  e2e_check "after closing it the status bar shows its notice again" \
    test "$(strip 570 30)" = "$status_empty"

  # Opened again and closing the program while it keys.
  windows=$(e2e_visible_windows)
  e2e_key ctrl+o
  e2e_wait_window_count "$((windows + 1))"
  e2e_key ctrl+a
  xdotool type --delay 20 "$E2E_TMP/radiogram.txt"
  e2e_key Return
  e2e_check "the radiogram opens again" e2e_wait_window_count "$windows"
  e2e_key ctrl+Home
  e2e_key F9
  sleep 1
  e2e_key alt+q
  e2e_check "closing while keying ends the program cleanly" e2e_wait_exit 10
fi

# No sound server at all (and none started on demand): a message, then the program goes on.
client_conf="$E2E_TMP/client.conf"
echo 'autospawn = no' >"$client_conf"
if e2e_start_program env PULSE_SERVER="unix:$E2E_TMP/none/native" PULSE_CLIENTCONFIG="$client_conf"; then
  e2e_key ctrl+n
  windows=$(e2e_visible_windows)
  e2e_key F9
  e2e_check "without a sound server a message box appears" e2e_wait_window_count "$((windows + 1))"
  e2e_screenshot no-sound-server
  e2e_key Return
  e2e_check "the message closes" e2e_wait_window_count "$windows"
  e2e_key alt+q
  e2e_check "the program without a sound server ends cleanly" e2e_wait_exit 10
fi
e2e_finish
