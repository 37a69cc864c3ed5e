#!/usr/bin/env bash
# The menus from the keyboard and the modal windows over the tool windows, under a real window
# manager: F10 and Alt with a letter open the menus, in Russian and in English; the transmission
# settings and the WAV file dialog open above the copy check window, which stays on top.
# Usage: menus_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

# wait_window <title regex>: prints the id of the visible window so named, when it appears.
wait_window() {
  local i id
  for i in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_title <regex>: true when the frame's title comes to match.
wait_title() {
  local i
  for i in $(seq 1 100); do
    xdotool getwindowname "$E2E_WIN" 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# above <upper> <lower>: the window manager stacks the first window above the second.
above() {
  local stack upper lower i=0 w
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for w in $stack; do
    i=$((i + 1))
    [ "$((w))" -eq "$1" ] && upper=$i
    [ "$((w))" -eq "$2" ] && lower=$i
  done
  [ -n "${upper:-}" ] && [ -n "${lower:-}" ] && [ "$upper" -gt "$lower" ]
}

printf '[Paths]\r\nInitialDir=%s/\r\n' "$E2E_TMP" >"$E2E_INI"

# Russian: Alt+Ф, then the command's letter (Созд&ать) makes a radiogram; F10 opens the bar.
setxkbmap ru
if e2e_start_program; then
  e2e_key alt+Cyrillic_ef
  e2e_screenshot menu-file-by-alt
  e2e_key Cyrillic_a
  e2e_check "Alt+Ф, А makes a new radiogram" wait_title 'Новая радиограмма'
  e2e_key F10
  e2e_screenshot menu-bar-by-f10
  e2e_key Escape Escape
  e2e_key alt+Cyrillic_er
  e2e_screenshot menu-transmission-by-alt

  # The copy check window stays on top; the modal windows opened over it come above it.
  e2e_key Escape Escape
  e2e_key ctrl+F9
  check=$(wait_window '^Проверка приёма$')
  e2e_check "Ctrl+F9 shows the copy check window" test -n "$check"
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  e2e_key alt+Cyrillic_er Cyrillic_em
  morse=$(wait_window '^Параметры передачи$')
  e2e_check "Передача › Параметры передачи opens its window" test -n "$morse"
  if [ -n "$check" ] && [ -n "$morse" ]; then
    e2e_screenshot modal-morse-over-copy-check
    e2e_check "the transmission settings stand above the copy check window" above "$morse" "$check"
    xdotool windowactivate --sync "$morse" >/dev/null 2>&1
    e2e_key Escape
  fi
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  e2e_key alt+Cyrillic_er Cyrillic_ze
  wav=$(wait_window '^Записать передачу в файл WAV$')
  e2e_check "Передача › Записать в файл WAV opens the file dialog" test -n "$wav"
  if [ -n "$check" ] && [ -n "$wav" ]; then
    e2e_screenshot modal-wav-over-copy-check
    e2e_check "the WAV file dialog stands above the copy check window" above "$wav" "$check"
    # A click on the dialog reaches it: its Cancel button closes it.
    xdotool windowactivate --sync "$wav" >/dev/null 2>&1
    e2e_key Escape
    e2e_check "the WAV file dialog closes" test -z "$(xdotool search --onlyvisible --name \
      '^Записать передачу в файл WAV$' 2>/dev/null)"
  fi
  kill "$E2E_APP_PID" 2>/dev/null
  wait "$E2E_APP_PID" 2>/dev/null
fi

# English: Alt+F, N makes a radiogram; Alt+E opens Edit; F10, X is File › Exit.
setxkbmap us
cp "$E2E_PROG/Eng.lng" "$E2E_PROG/English.lng"
printf '[Paths]\r\nLanguage=English.lng\r\nInitialDir=%s/\r\n' "$E2E_TMP" >"$E2E_INI"
if e2e_start_program; then
  e2e_key alt+f n
  e2e_check "Alt+F, N makes a new radiogram" wait_title 'New radiogram'
  e2e_key alt+e
  e2e_screenshot menu-edit-by-alt-english
  e2e_key Escape Escape
  e2e_key F10 x
  e2e_check "F10, X ends the program" e2e_wait_exit 10
fi
e2e_finish
