#!/usr/bin/env bash
# The interface language as a user switches it: Paths Language=Eng.lng gives English dialogs,
# without any language file the built-in Russian ones.
# Usage: language_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

# e2e_window_appears <title>: true when a window of exactly this title shows.
e2e_window_appears() { e2e_wait_window "^$1\$" >/dev/null; }

# check_dialogs <language> <open dialog title> <close prompt title>
check_dialogs() {
  e2e_start_program || return
  e2e_key ctrl+o
  e2e_check "$1: the open dialog is titled '$2'" e2e_window_appears "$2"
  e2e_screenshot "$1-open-dialog"
  e2e_key Escape
  e2e_key ctrl+n
  xdotool type --delay 50 'CQ'
  sleep 0.3
  e2e_key ctrl+w
  e2e_check "$1: the close prompt is titled '$3'" e2e_window_appears "$3"
  e2e_screenshot "$1-close-prompt"
  kill "$E2E_APP_PID" 2>/dev/null
  wait "$E2E_APP_PID" 2>/dev/null
}

printf '[Paths]\r\nLanguage=Eng.lng\r\n' >"$E2E_INI"
check_dialogs English 'Open Radiogram' 'Warning'

rm -f "$E2E_INI" "$E2E_PROG"/*.lng
check_dialogs Russian 'Открыть радиограмму' 'Внимание'

e2e_finish
