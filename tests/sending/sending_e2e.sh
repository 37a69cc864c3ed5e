#!/usr/bin/env bash
# Sending practice as a trainee does it, under a private X server and a sound server of the
# test's own: Сервис › Передача на ключе... opens the window; the space bar keyed by xdotool at
# exact times is decoded into a radiogram window, with the sidetone on the sound server, whose
# latency the report tells, and so are the paddles, the ratios measured those keyed; a WAV of the radiogram exported by the program with noise at 10 dB is played into
# the null sink and the window, recording its monitor, decodes it to the radiogram's groups; the
# sound server killed while recording gives a message and the window stays open with what was
# decoded.
# Usage: sending_e2e.sh <built program folder>
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup "$1" || exit 1

rate=48000
header='ТРЕНИРОВКА 9'
groups='ПАРИЖ ЩЕКОЧ МОСКВА'
keyed='МИР ТОК'
# The sound input is the window's fifth input; speeds in characters a minute.
# xdotool presses the left Ctrl along with any right Ctrl it is asked for: the paddles sit on
# [ and ] here, chosen keys as the settings file keeps them (left and right Ctrl are the widget
# tests').
printf '[Morse]\r\nCharSpeed=60\r\nTone=700\r\nVolume=70\r\n[FormSending]\r\nInput=0\r\nSpeed=60\r\n' >"$E2E_INI"
printf 'DotKey=91\r\nDotNative=91\r\nDashKey=93\r\nDashNative=93\r\n' >>"$E2E_INI"
printf '%s\r\n%s\r\n' "$header" "$groups" | iconv -f UTF-8 -t CP866 >"$E2E_TMP/radiogram.txt"

e2e_check "the program exports the radiogram with noise at 10 dB" \
  "$E2E_PROG/Tumbel2" --export-wav "$E2E_TMP/radiogram.txt" "$E2E_TMP/radiogram.wav" \
  --speed 60 --tone 700 --noise 10 --seed 3
# A receiver gives sound all the time: a second of silence before the keying and three after it,
# the pause that ends the attempt.
pad_wav() {
  python3 - "$1" "$2" <<'PY'
import sys, wave
with wave.open(sys.argv[1], 'rb') as w:
    params, frames = w.getparams(), w.readframes(w.getnframes())
silence = b'\0' * params.sampwidth * params.framerate
with wave.open(sys.argv[2], 'wb') as w:
    w.setparams(params)
    w.writeframes(silence + frames + silence * 3)
PY
}
e2e_check "the keying is padded with silence" pad_wav "$E2E_TMP/radiogram.wav" "$E2E_TMP/receiver.wav"
e2e_check "the test's sound server runs" e2e_start_sound_server "$rate"
server=$E2E_SOUND_PID
# The receiver the program records: the null sink's monitor as a source of its own, since the
# sound system offers programs no monitor as an input.
pactl load-module module-remap-source master=tumbel.monitor source_name=receiver channels=1 \
  source_properties=device.description=Receiver >/dev/null
pactl set-default-source receiver

clip() { xclip -o -selection clipboard 2>/dev/null; }
# open_radiogram <path>: opens it with Ctrl+O.
open_radiogram() {
  local windows
  windows=$(e2e_visible_windows)
  e2e_key ctrl+o
  e2e_wait_window_count "$((windows + 1))" || return 1
  e2e_key ctrl+a
  xdotool type --delay 20 "$1"
  e2e_key Return
  # The frame takes the keyboard back after the dialog has gone: keys sent before then are lost.
  e2e_wait_window_count "$windows" && e2e_wait_active is "$E2E_WIN"
}
# copy_text: the active radiogram of the frame, as the clipboard takes it.
copy_text() {
  e2e_activate "$E2E_WIN"
  e2e_key ctrl+a
  e2e_key ctrl+c
  clip
}
# groups_of <text>: the lines after the header, words one apart.
groups_of() { tail -n +2 <<<"$1" | tr -s ' \r\n' ' ' | sed 's/^ //; s/ $//'; }
# streams <sink-inputs|source-outputs>: how many the program has; the receiver's own stream on
# the monitor has no client.
streams() { pactl list short "$1" 2>/dev/null | awk '$3 != "-"' | grep -c .; }
has_streams() { [ "$(streams "$1")" -gt 0 ]; }
no_streams() { [ "$(streams "$1")" -eq 0 ]; }
# morse <utf-8 text>: the xdotool commands that key it on the space bar at 60 characters a
# minute (a unit of 100 ms), in one run of xdotool so that the times are its own.
morse() {
  python3 - "$1" <<'PY'
import sys
table = {'М': '--', 'И': '..', 'Р': '.-.', 'Т': '-', 'О': '---', 'К': '-.-'}
out = []
for word in sys.argv[1].split():
    for ch in word:
        for e in table[ch]:
            out += ['keydown', 'space', 'sleep', '0.3' if e == '-' else '0.1', 'keyup', 'space',
                    'sleep', '0.1']
        out += ['sleep', '0.2']
    out += ['sleep', '0.4']
print(' '.join(out))
PY
}
# paddles <utf-8 text>: the same on the paddles, [ dots and ] dashes: each paddle touched for
# half its element, the keyer timing the rest.
paddles() {
  python3 - "$1" <<'PY'
import sys
table = {'М': '--', 'И': '..', 'Р': '.-.', 'Т': '-', 'О': '---', 'К': '-.-'}
out = []
for word in sys.argv[1].split():
    for ch in word:
        for e in table[ch]:
            if e == '-':
                key, held, rest = 'bracketright', '0.15', '0.25'
            else:
                key, held, rest = 'bracketleft', '0.05', '0.15'
            out += ['keydown', key, 'sleep', held, 'keyup', key, 'sleep', rest]
        out += ['sleep', '0.2']
    out += ['sleep', '0.4']
print(' '.join(out))
PY
}
# ratio <report file>: the dash-to-dot ratio the report gives, with a decimal point.
ratio() { iconv -f CP866 -t UTF-8 "$1" | sed -n 's/.*тире к точке[^:]*: *\([0-9]*\),\([0-9]*\).*/\1.\2/p'; }
between() { awk -v x="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(x != "" && x >= lo && x <= hi) }'; }
# report_file <path>: saves the report through the save dialog.
save_report() {
  local windows
  windows=$(e2e_visible_windows)
  e2e_key alt+Cyrillic_che
  e2e_wait_window_count "$((windows + 1))" || return 1
  e2e_key ctrl+a
  xdotool type --delay 20 "$1"
  e2e_key Return
  e2e_wait_window_count "$windows" && e2e_wait_until 5 test -s "$1"
}

if e2e_start_program env PULSE_SERVER="$PULSE_SERVER"; then
  e2e_check "the radiogram opens" open_radiogram "$E2E_TMP/radiogram.txt"
  e2e_key alt+Cyrillic_es
  e2e_key Cyrillic_pe
  sending=$(e2e_wait_window '^Передача на ключе$' none 10)
  e2e_check "Сервис › Передача на ключе... opens the sending window" test -n "$sending"
  e2e_activate "$sending"

  # The space bar, keyed at exact times; the sidetone plays on the sound server.
  e2e_key alt+Cyrillic_en
  e2e_check "the sidetone's stream opens on the sound server" e2e_wait_until 10 has_streams sink-inputs
  xdotool $(morse "$keyed")
  latency=$(pactl list sink-inputs | grep -E 'Buffer Latency|Sink Latency' | tr -s '\t\n' '  ')
  e2e_log "the sound server's latencies of the sidetone: $latency"
  e2e_key alt+Cyrillic_es
  e2e_screenshot keyed
  e2e_check "the report is saved" save_report "$E2E_TMP/keyed-report.txt"
  report=$(iconv -f CP866 -t UTF-8 "$E2E_TMP/keyed-report.txt")
  e2e_log "$(grep -E 'самоконтрол' <<<"$report")"
  e2e_check "the report tells the sidetone's latency" grep -q 'Задержка самоконтроля' <<<"$report"
  copy=$(copy_text)
  e2e_log "decoded from the space bar: $(groups_of "$copy")"
  e2e_check "the space bar's keying is decoded into a radiogram window under the header" \
    test "$(head -n 1 <<<"$copy" | tr -d '\r')" = "$header" -a "$(groups_of "$copy")" = "$keyed"
  keyed_ratio=$(ratio "$E2E_TMP/keyed-report.txt")
  e2e_log "dash to dot on the space bar: $keyed_ratio (keyed 3)"
  e2e_check "the ratio measured is the one keyed" between "$keyed_ratio" 2.6 3.4

  # The paddles, through the keyer.
  e2e_activate "$sending"
  e2e_key alt+Cyrillic_ka
  e2e_key Home
  e2e_key Down
  e2e_key alt+Cyrillic_en
  xdotool $(paddles "$keyed")
  e2e_check "the attempt on the paddles ends by itself" e2e_wait_until 10 no_streams sink-inputs
  e2e_check "the paddles' report is saved" save_report "$E2E_TMP/paddles-report.txt"
  copy=$(copy_text)
  e2e_log "decoded from the paddles: $(groups_of "$copy")"
  e2e_check "the paddles' keying is decoded" test "$(groups_of "$copy")" = "$keyed"
  paddles_ratio=$(ratio "$E2E_TMP/paddles-report.txt")
  e2e_log "dash to dot on the paddles: $paddles_ratio"
  e2e_check "the keyer times the paddles' elements" between "$paddles_ratio" 2.9 3.1

  # The sound input: the exported keying played into the null sink, the window records its
  # monitor.
  e2e_activate "$sending"
  e2e_key alt+Cyrillic_ka
  e2e_key End
  e2e_key alt+Cyrillic_en
  e2e_check "the sound input records from the sound server" e2e_wait_until 10 has_streams source-outputs
  e2e_check "the exported keying plays into the null sink" paplay --device=tumbel "$E2E_TMP/receiver.wav"
  # A pause of several word gaps ends the attempt by itself.
  e2e_check "the attempt ends by itself after the pause" e2e_wait_until 20 no_streams source-outputs
  e2e_screenshot sound
  copy=$(copy_text)
  e2e_log "decoded from the sound input: $(groups_of "$copy")"
  e2e_check "the sound input decodes to the radiogram's groups" test "$(groups_of "$copy")" = "$groups"

  # The sound server killed while recording: a message, and the window stays with the text.
  e2e_activate "$sending"
  e2e_key alt+Cyrillic_en
  e2e_check "the sound input records again" e2e_wait_until 10 has_streams source-outputs
  paplay --device=tumbel "$E2E_TMP/receiver.wav" &
  player=$!
  # The server goes in the middle of the keying, some signs into it.
  sleep 4
  windows=$(e2e_visible_windows)
  kill "$server"
  wait "$server" 2>/dev/null
  wait "$player" 2>/dev/null
  e2e_check "the lost input gives a message" e2e_wait_window_count "$((windows + 1))" 10
  e2e_screenshot input-lost
  e2e_check "the sending window stays open" test -n "$(xdotool search --onlyvisible --name '^Передача на ключе$')"
  e2e_key Return
  e2e_check "the message closes" e2e_wait_window_count "$windows"
  copy=$(copy_text)
  e2e_log "decoded before the server went: $(groups_of "$copy")"
  e2e_check "what was decoded before is kept" test -n "$(groups_of "$copy")"
  e2e_check "the program goes on" kill -0 "$E2E_APP_PID"
fi
e2e_finish
