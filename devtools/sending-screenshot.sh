#!/usr/bin/env bash
# Takes the manual's picture of the sending window from the real program under a private X
# server and sound server: a short radiogram keyed on the space bar, the attempt ended by the
# pause, its report shown.
# Usage: devtools/sending-screenshot.sh <built program folder> <ru|en>
# Writes resources/manual/<ru|en>/images/sending.png.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
LOCALE=$2
OUT="$ROOT/resources/manual/$LOCALE/images"
e2e_setup "$1" || exit 1

if [ "$LOCALE" = en ]; then
  text='PARIS TEST'
  alphabet=1
else
  text='МИР ТОК'
  alphabet=0
fi
{
  printf '[FormMain]\r\nTop=20\r\nLeft=20\r\nWidth=600\r\nHeight=400\r\n'
  printf '[FormSending]\r\nTop=40\r\nLeft=60\r\nWidth=760\r\nHeight=700\r\nInput=0\r\nSpeed=60\r\nAlphabet=%s\r\n' "$alphabet"
  [ "$LOCALE" = en ] && printf '[Paths]\r\nLanguage=Eng.lng\r\n'
} >"$E2E_INI"
printf 'ТРЕНИРОВКА 12\r\n%s\r\n' "$text" | iconv -f utf-8 -t cp866 >"$E2E_TMP/radiogram.txt"
e2e_start_sound_server 48000

# keys <text>: xdotool's commands keying it on the space bar at 60 characters a minute.
keys() {
  python3 - "$1" <<'PY'
import sys
table = {'М': '--', 'И': '..', 'Р': '.-.', 'Т': '-', 'О': '---', 'К': '-.-', 'P': '.--.',
         'A': '.-', 'R': '.-.', 'I': '..', 'S': '...', 'T': '-', 'E': '.'}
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

e2e_start_program env PULSE_SERVER="$PULSE_SERVER" || exit 1
e2e_key ctrl+o
sleep 1
e2e_key ctrl+a
xdotool type --delay 10 "$E2E_TMP/radiogram.txt"
e2e_key Return
sleep 0.8
if [ "$LOCALE" = en ]; then
  e2e_key alt+t
  e2e_key k
  sending=$(e2e_wait_window '^Sending on the key$' none 10)
  e2e_activate "$sending"
  e2e_key alt+s
else
  e2e_key alt+Cyrillic_es
  e2e_key Cyrillic_pe
  sending=$(e2e_wait_window '^Передача на ключе$' none 10)
  e2e_activate "$sending"
  e2e_key alt+Cyrillic_en
fi
sleep 1
xdotool $(keys "$text")
# The pause of three word gaps ends the attempt.
sleep 3
mkdir -p "$OUT"
import -window "$sending" "$OUT/sending.png" && e2e_log "shot: $OUT/sending.png"
e2e_stop
rm -rf "$E2E_TMP"
