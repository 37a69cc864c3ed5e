#!/usr/bin/env bash
# A screen reader's view of the program: a private accessibility bus, the program on it, and a
# real AT-SPI client that reads a typed radiogram, its lines and words, the caret after typing and
# moving, the selection and a character's extents, inserts text that then shows on screen and
# undoes, and reads the menus and the generator window's controls, all named, in Russian and,
# with the English language file, in English; with that file it also reads a copy check's report
# and its marks by their kinds, and hears the keying progress in the status bar at most once a
# second.
# Usage: accessibility_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
client="$(cd "$(dirname "$0")" && pwd)/accessibility_client.py"
e2e_setup "$1" || exit 1

# The session bus and the accessibility bus of this test alone.
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
E2E_PIDS+=("$(sed -n 2p <<<"$bus")")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/bus-launcher.log" 2>&1 &
E2E_PIDS+=($!)
a11y_bus_up() {
  local i
  for i in $(seq 1 200); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
e2e_check "the accessibility bus is up" a11y_bus_up

# The system's own Python, which the AT-SPI package is installed for.
reader() { /usr/bin/python3 "$client" "$E2E_APP_PID" "$@"; }

# on_screen <x> <y> <w> <h>: true when the screen shows more than one colour there.
on_screen() {
  import -window root "$E2E_TMP/screen.png" 2>/dev/null
  local colours
  colours=$(convert "$E2E_TMP/screen.png" -crop "${3}x${4}+${1}+${2}" +repage -format %k info:)
  [ "${colours:-0}" -gt 1 ]
}

# wait_on_screen <x> <y> <w> <h>: waits until the place shows something.
wait_on_screen() {
  local i
  for i in $(seq 1 100); do
    on_screen "$@" && return 0
    sleep 0.1
  done
  return 1
}

# layout <name> <probe> <text so far>: switches the keyboard layout and waits until the program
# types with it: the probe letter is typed until it comes through as itself, then taken back.
layout() {
  local i got
  setxkbmap "$1"
  for i in $(seq 1 20); do
    xdotool type "$2"
    got=$(reader wait-change "$3") || return 1
    xdotool key BackSpace
    reader wait-text "$3" || return 1
    [ "$got" = "$3$2" ] && return 0
  done
  return 1
}

# open_generator: Service › Generator by the keyboard; prints the window once it shows.
open_generator() {
  e2e_key F10
  e2e_key Right Right Down Return
  e2e_wait_window "^$1\$"
}

line1='РАДИОГРАММА 15'
line2='//SPEED 20'
if e2e_start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; then
  e2e_check "the Russian menus come through" \
    reader menus Файл Правка Сервис Передача Окна Справка
  xdotool key ctrl+n
  e2e_check "the editor is named after its radiogram" reader wait-name 'Новая радиограмма №1'
  e2e_check "the program types with the Russian layout" layout ru Ж ''
  xdotool type --delay 40 "$line1"
  xdotool key Return
  e2e_check "the program types with the US layout" layout us q "$line1\\n"
  xdotool type --delay 40 "$line2"
  e2e_check "the typed radiogram reads as shown" reader wait-text "$line1\\n$line2"
  e2e_check "the caret stands after the typed text" reader wait-caret 25
  e2e_check "the line at an offset" reader at 3 line "$line1\\n"
  e2e_check "the word at an offset" reader at 3 word 'РАДИОГРАММА'
  xdotool key Left Left
  e2e_check "the caret follows Left" reader wait-caret 23
  xdotool key Home
  e2e_check "the caret follows Home" reader wait-caret 15
  xdotool key shift+End
  e2e_check "Shift+End selects the second line" reader wait-selection 15 25
  # Deleting ends the run of typing, so that the insertion below is an undo step of its own.
  xdotool key Delete
  e2e_check "the deleted selection leaves the text" reader wait-text "$line1\\n"

  # The line break after the first line shows nothing yet; a character inserted there shows.
  extents=$(reader extents 13)
  e2e_check "a character's extents fit the editor and its neighbours ($extents)" \
    test -n "$extents"
  if [ -n "$extents" ]; then
    read -r x y w h <<<"$extents"
    e2e_check "the place after the first line is empty on screen" \
      test "$(on_screen $((x + w)) "$y" "$w" "$h" && echo shown)" = ""
    e2e_check "the inserted text is heard as inserted" reader insert 14 '!'
    e2e_check "the insertion is in the text" reader wait-text "$line1!\\n"
    e2e_check "the insertion shows on screen" wait_on_screen $((x + w)) "$y" "$w" "$h"
    e2e_screenshot inserted
    xdotool key ctrl+z
    e2e_check "Ctrl+Z undoes the insertion" reader wait-text "$line1\\n"
  fi
  e2e_check "the generator window opens from the keyboard" test -n "$(open_generator 'Автоматизация')"
  e2e_check "the generator window's controls are all named" reader controls 'Автоматизация' \
    'Объем текста (в группах)' 'первая строка, между группами' 'вес знака'
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null
fi

# The English language file renames the menus and the controls; the keying is quick, so that
# its progress changes more often than a reader is told of it.
printf '[Paths]\r\nLanguage=Eng.lng\r\n[Morse]\r\nCharSpeed=300\r\nLeadIn=0\r\n' >"$E2E_INI"
e2e_check "the test's sound server runs" e2e_start_sound_server 22050
if e2e_start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; then
  e2e_check "the English menus come through" reader menus File Edit Tools Transmit Windows Help
  e2e_check "the English generator window opens" test -n "$(open_generator 'Generator and Analyser')"
  e2e_check "the English generator window's controls are all named" \
    reader controls 'Generator and Analyser' \
    'Text volume (in groups)' 'first line, between the groups' 'symbol weight'
  e2e_key Escape

  # A copy with a wrong symbol, a missed group and an extra symbol, checked against the sent one.
  sent=$'H\n12345 67890 ABCDE FGHIJ'
  copy=$'H\n12X45 ABCDE FGHIJJ'
  e2e_key ctrl+n
  e2e_check "the sent radiogram is written" reader write "$sent"
  e2e_key ctrl+n
  e2e_check "the copy is written" reader write "$copy"
  e2e_key ctrl+F9
  e2e_check "Ctrl+F9 shows the check" test -n "$(e2e_wait_window '^Copy Check$')"
  e2e_check "the report reads as text" reader report 'Check report' 'groups sent: 4'
  e2e_check "the marks read by their kinds" \
    reader marks 'New radiogram #2' '4=wrong symbol' '7=something missing before' \
    '18=extra symbol'
  e2e_screenshot copy-check
  e2e_key Escape

  # Twenty one-symbol groups keyed: the progress changes several times a second.
  e2e_key ctrl+n
  e2e_check "the keyed radiogram is written" reader write $'H\n1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0'
  reader live 10 >"$E2E_TMP/live.txt" 2>"$E2E_TMP/live.err" &
  listener=$!
  e2e_check "the reader listens to the status bar" \
    e2e_wait_until 20 grep -q listening "$E2E_TMP/live.txt"
  e2e_key F9
  wait "$listener"
  told=$?
  e2e_log "told in the status bar:"$'\n'"$(cat "$E2E_TMP/live.txt" "$E2E_TMP/live.err")"
  e2e_check "the keying progress is told as it changes, at most once a second" test "$told" -eq 0
fi
e2e_finish
