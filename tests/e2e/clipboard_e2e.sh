#!/usr/bin/env bash
# The clipboard across the code-page boundary, with xclip as the other program: Cyrillic text
# survives the program's activation and deactivation, and a picture is left untouched.
# Usage: clipboard_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

e2e_start_other_program
other=$E2E_OTHER
e2e_check "the other program's window appears" test -n "$other"

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; sleep 0.8; }
clip() { xclip -o -selection clipboard "$@" 2>/dev/null; }

if e2e_start_program; then
  activate "$other"
  text='Привет, радист! Съешь же ещё этих мягких булок. Ёё №5'
  printf '%s' "$text" | xclip -selection clipboard -i
  sleep 0.3
  activate "$E2E_WIN"
  # The OEM bytes of the text, as another program reads them while the program is active: as
  # ANSI text.
  oem=$(printf '%s' "$text" | iconv -f UTF-8 -t CP866 | iconv -f CP1251 -t UTF-8)
  e2e_check "while the program is active the clipboard holds the OEM form (got: $(clip))" \
    test "$(clip)" = "$oem"
  activate "$other"
  e2e_check "after deactivation xclip reads the same text back (got: $(clip))" \
    test "$(clip)" = "$text"

  # Only a picture on the clipboard: activation and deactivation leave it alone.
  picture="$E2E_TMP/picture.png"
  convert -size 8x8 xc:red "$picture"
  xclip -selection clipboard -t image/png -i "$picture"
  sleep 0.3
  activate "$E2E_WIN"
  activate "$other"
  e2e_check "a picture on the clipboard is untouched" \
    cmp -s <(clip -t image/png) "$picture"
  e2e_check "the picture's owner still serves it" \
    grep -q 'image/png' <<<"$(clip -t TARGETS)"

  activate "$E2E_WIN"
  e2e_key alt+q
  e2e_check "the program ends" e2e_wait_exit 10
fi
e2e_finish
