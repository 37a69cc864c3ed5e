#!/usr/bin/env bash
# Help as a user meets it: F1 opens the manual on its contents page in the help window, a link
# and Back work; with the manual gone, F1 tells where it looked for it.
# Usage: help_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

help_title() { xdotool getwindowname "$HELP" 2>/dev/null; }

e2e_check "the manual is in the program folder" test -f "$E2E_PROG/manual/ru/index.html"
if e2e_start_program; then
  e2e_key F1
  HELP=$(e2e_wait_window '^Справка Tumbel 2\.0')
  e2e_check "F1 opens the help window" test -n "$HELP"
  e2e_check "on the contents page" test "$(help_title)" = "Справка Tumbel 2.0 — Содержание"
  e2e_screenshot help-contents
  # The keyboard reaches the first link of the contents: Tab, then Enter follows it.
  e2e_key Tab
  e2e_key Return
  e2e_check "a link opens its page" test "$(help_title)" = "Справка Tumbel 2.0 — Первая радиограмма"
  e2e_screenshot help-link
  e2e_key alt+Left
  e2e_check "Back returns to the contents" test "$(help_title)" = "Справка Tumbel 2.0 — Содержание"
  e2e_key alt+F4
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  sleep 0.3
  e2e_key alt+q
  e2e_check "the program ends after the help was shown" e2e_wait_exit 10
fi
e2e_check "the help window's placement is kept" test "$(e2e_ini FormHelp WindowState)" = wsNormal

rm -rf "$E2E_PROG/manual"
if e2e_start_program; then
  e2e_key F1
  box=$(e2e_wait_window '^Tumbel 2\.0$' "$E2E_WIN")
  e2e_check "without the manual F1 shows a message" test -n "$box"
  e2e_screenshot help-missing
  # The message box copies its text with Ctrl+C.
  e2e_key ctrl+c
  message=$(xclip -o -selection clipboard 2>/dev/null)
  e2e_log "message: $message"
  e2e_check "the message names where the manual was looked for" \
    grep -qF "$E2E_PROG/manual/ru/index.html" <<<"$message"
  e2e_key Return
  e2e_key alt+q
  e2e_check "the program ends after the message" e2e_wait_exit 10
fi
e2e_finish
