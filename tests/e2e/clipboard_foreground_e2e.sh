#!/usr/bin/env bash
# The clipboard as other programs read it while the program stays in front: xclip, standing for
# a clipboard manager or a panel that reads in the background, gets readable Cyrillic text both
# after the program took the clipboard over on activation and after a copy in a radiogram.
# Usage: clipboard_foreground_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

e2e_start_other_program
other=$E2E_OTHER
e2e_check "the other program's window appears" test -n "$other"

# The program sees itself left or activated only once the toolkit's focus settles, after a moment
# in which the focus may still come back to it.
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; sleep 0.8; }
clip() { xclip -o -selection clipboard 2>/dev/null; }
clip_is() { [ "$(clip)" = "$1" ]; }
# wait_clip <text>: true once xclip reads the text, within five seconds.
wait_clip() { e2e_wait_until 5 clip_is "$1"; }
# wait_title <regex>: true once a window shows the title, within five seconds.
wait_title() { e2e_wait_window "$1" none 5 >/dev/null; }
# wait_xclip_gone: true once xclip no longer serves the clipboard, since the program took it.
wait_xclip_gone() { e2e_wait_until 5 e2e_process_gone "$xclip_pid"; }

if e2e_start_program; then
  activate "$other"
  text='БДПВД Привет, радист! Ёё №5'
  # In the foreground, so that its end shows when it lost the clipboard.
  printf '%s' "$text" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
  xclip_pid=$!
  E2E_PIDS+=("$xclip_pid")
  wait_clip "$text"
  activate "$E2E_WIN"
  e2e_check "the program takes the clipboard over on activation" wait_xclip_gone
  e2e_check "while the program is active xclip reads the text (got: $(clip))" wait_clip "$text"

  e2e_key ctrl+n
  e2e_check "a new radiogram opens" wait_title 'Новая радиограмма'
  # Its memo takes the focus from a posted message, after the window shows.
  sleep 0.8
  # Typed with a Russian keyboard layout, as a user types a radiogram.
  setxkbmap ru
  xdotool type --delay 40 'БДПВД 73'
  setxkbmap us
  e2e_key ctrl+a
  e2e_key ctrl+c
  e2e_check "a copy in a radiogram reads right while the program stays active (got: $(clip))" \
    wait_clip 'БДПВД 73'
fi
e2e_finish
