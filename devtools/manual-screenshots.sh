#!/usr/bin/env bash
# Takes the screenshots of the manual and the README from the real program under a private X
# server: the frame with a coloured radiogram, the editor with a selection, the settings, the
# Service windows, printing and the help window.
# Usage: devtools/manual-screenshots.sh <built program folder> <ru|en>
# Writes resources/manual/<ru|en>/images/*.png.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
LOCALE=$2
OUT="$ROOT/resources/manual/$LOCALE/images"
mkdir -p "$OUT"
e2e_setup "$1" || exit 1

{
  printf '[FormMain]\r\nTop=30\r\nLeft=30\r\nWidth=860\r\nHeight=520\r\n'
  [ "$LOCALE" = en ] && printf '[Paths]\r\nLanguage=Eng.lng\r\n'
} >"$E2E_INI"
SAMPLE="$E2E_TMP/radiogram.txt"
printf '%s\r\n' \
  'РАДИОГРАММА 125 УЧЕБНАЯ 20.12 1430 Radio' \
  '//SPEED 60' \
  '//FULLCONTROL 1' \
  '=|45812|_|39041|_|77123|_|50638|_|91245|_' \
  ' |ЖУКОВ|_|МЕТРО|_|БАЗИС|_|ЛЕНТА|_|КОРДА|_' \
  ' |Щ7Ж2Ю|_|Ы4ЭЯ0|_|Ф9Ц1Х|_|Ш3Ч8Ъ|_|Ё5БД6|_' \
  'QTH МОСКВА RST 599 ОТВЕТ ДО 1500' |
  iconv -f utf-8 -t cp866 >"$SAMPLE"

RECEIVED="$E2E_TMP/received.txt"
printf '%s\r\n' \
  'РАДИОГРАММА 125 УЧЕБНАЯ 20.12 1430 Radio' \
  '//SPEED 60' \
  '//FULLCONTROL 1' \
  '=|45812|_|39041|_|77128|_|50638|_|91245|_' \
  ' |ЖУКОВ|_|МЕТРО|_|БАЗИС|_|КОРДА|_' \
  ' |Щ7Ж2Ю|_|Ы4Э0|_|Ф9Ц1Х|_|Ш3Ч8Ъ|_|Ё5БД6|_' \
  'QTH МОСКВА RST 599 ОТВЕТ ДО 1500' |
  iconv -f utf-8 -t cp866 >"$RECEIVED"

shot() { sleep 0.6; import -window "$1" "$OUT/$2.png" && e2e_log "shot: $OUT/$2.png"; }
active() { xdotool getactivewindow; }
# menu <menu number, 0 for File> <Down presses>: opens a command of the menu bar by its keys,
# whatever the language makes the titles' widths.
menu() {
  xdotool mousemove --window "$E2E_WIN" 16 9 click 1
  sleep 0.4
  local i
  for i in $(seq 1 "$1"); do xdotool key Right; sleep 0.2; done
  for i in $(seq 1 "$2"); do xdotool key Down; done
  e2e_key Return
  sleep 0.6
}

e2e_start_program || exit 1
e2e_key ctrl+o
sleep 1
setxkbmap us
e2e_key ctrl+a
xdotool type --delay 10 "$SAMPLE"
e2e_key Return
sleep 0.8
shot "$E2E_WIN" frame

# The editor: the caret in the groups, a group selected.
e2e_key ctrl+Home
for k in Down Down Down Down; do xdotool key $k; done
e2e_key End
xdotool key shift+Left shift+Left shift+Left shift+Left shift+Left shift+Left shift+Left
shot "$E2E_WIN" editor
e2e_key ctrl+Home

# Service: generator, analyser, paste symbol, settings (a menu reached by the keys opens on its
# first item; the separator is skipped).
menu 2 0
shot "$(active)" generator
e2e_key Escape
menu 2 1
shot "$(active)" analyser
e2e_key Escape
menu 2 2
shot "$(active)" paste-symbol
e2e_key Escape
xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
menu 2 3
shot "$(active)" settings
e2e_key Escape

# Transmission settings: the Transmission menu's last item (Stop is disabled and skipped).
xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
menu 3 2
shot "$(active)" transmission
e2e_key Escape

# The copy check, by its shortcut: a received copy with a wrong symbol, a missed group and a
# symbol missed, checked against the radiogram sent.
xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
e2e_key ctrl+o
sleep 1
e2e_key ctrl+a
xdotool type --delay 10 "$RECEIVED"
e2e_key Return
sleep 0.8
e2e_key ctrl+F9
sleep 0.6
CHECK=$(active)
xdotool mousemove --window "$CHECK" 567 72 click 1
shot "$CHECK" copy-check
e2e_key Escape

# Printing: the preview of the radiogram (the keys skip the separators and a disabled Save).
xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
menu 0 6
sleep 1
shot "$(active)" print-preview
e2e_key Escape

# Help: the contents page.
xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
e2e_key F1
sleep 0.8
shot "$(active)" help
e2e_key alt+F4
xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
e2e_key alt+q
e2e_wait_exit 10
e2e_pass "screenshots taken"
e2e_finish
