#!/usr/bin/env bash
# The clipboard across the code-page boundary, with xclip as the other program: Cyrillic text
# survives the program's activation and deactivation, and a picture is left untouched.
# Usage: clipboard_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

e2e_start_other_program
other=$E2E_OTHER
e2e_check "the other program's window appears" test -n "$other"

activate() { e2e_activate "$1" || e2e_log "window $1 did not become active"; }
clip() { xclip -o -selection clipboard "$@" 2>/dev/null; }
clip_is() { [ "$(clip)" = "$1" ]; }
clip_is_not() { [ "$(clip)" != "$1" ]; }
# clip_changes <text>: waits until the clipboard holds something else.
clip_changes() { e2e_wait_until 5 clip_is_not "$1"; }
# clip_becomes <text>: waits until the clipboard holds the text (the program converts it when
# it is told of its activation, a moment after the window manager's switch).
clip_becomes() { e2e_wait_until 5 clip_is "$1"; }

if e2e_start_program; then
  # The program learns of its deactivation a moment after the window manager's switch; until
  # then a new activation is none. A Cyrillic marker shows the moment: it is converted then.
  printf 'Ж' | xclip -selection clipboard -i
  clip_becomes 'Ж' || e2e_log "xclip did not take the clipboard"
  activate "$other"
  e2e_check "the program converts the clipboard when it is left" clip_changes 'Ж'
  text='Привет, радист! Съешь же ещё этих мягких булок. Ёё №5'
  # In the foreground, so that its end shows when the program took the clipboard over.
  printf '%s' "$text" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
  xclip_pid=$!
  E2E_PIDS+=("$xclip_pid")
  clip_becomes "$text" || e2e_log "xclip did not take the clipboard"
  activate "$E2E_WIN"
  # The program takes the text over as OEM bytes on activation, and offers other programs the
  # same text meanwhile: a clipboard manager reading now gets what was copied.
  e2e_check "the program takes the clipboard over on activation" \
    e2e_wait_until 5 e2e_process_gone "$xclip_pid"
  e2e_check "while the program is active other programs still read the text" clip_becomes "$text"
  e2e_log "the clipboard: $(clip)"
  activate "$other"
  e2e_check "after deactivation xclip reads the same text back" clip_becomes "$text"
  e2e_log "the clipboard: $(clip)"

  # Only a picture on the clipboard: activation and deactivation leave it alone.
  picture="$E2E_TMP/picture.png"
  convert -size 8x8 xc:red "$picture"
  xclip -selection clipboard -t image/png -i "$picture"
  for i in $(seq 1 50); do
    grep -q 'image/png' <<<"$(clip -t TARGETS)" && break
    sleep 0.1
  done
  # Nothing to wait for here: what is checked is that nothing happens, so each side gets the
  # time the program is given to act.
  activate "$E2E_WIN"
  sleep 0.8
  activate "$other"
  sleep 0.8
  e2e_check "a picture on the clipboard is untouched" \
    cmp -s <(clip -t image/png) "$picture"
  e2e_check "the picture's owner still serves it" \
    grep -q 'image/png' <<<"$(clip -t TARGETS)"

  activate "$E2E_WIN"
  e2e_key alt+q
  e2e_check "the program ends" e2e_wait_exit 10
fi
e2e_finish
