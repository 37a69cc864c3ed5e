#!/usr/bin/env bash
# A radiogram as a user makes one: typed with a Russian keyboard layout, saved through the real
# save dialog, reopened through the open dialog, its colours on screen; then a 20 MB file.
# Usage: radiogram_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

e2e_start_other_program
other=$E2E_OTHER

# wait_title <regex>: waits until the frame shows the title.
wait_title() { e2e_wait_window "$1" none 15 >/dev/null; }

# choose_file <path>: answers the open or save dialog by typing the path.
choose_file() {
  sleep 1
  setxkbmap us
  e2e_key ctrl+a
  xdotool type --delay 20 "$1"
  e2e_key Return
  sleep 0.5
}

header='РАДИОГРАММА 15 Radio'
command='//SPEED 20'
body='ПРИВЕТ radist Ёж'
radiogram="$E2E_TMP/radiogram"

# type_ru / type_us <text>: types with the Russian or the US keyboard layout, as a user
# switches layouts between Cyrillic and Latin words.
type_ru() { setxkbmap ru; sleep 0.2; xdotool type --delay 40 "$1"; }
type_us() { setxkbmap us; sleep 0.2; xdotool type --delay 40 "$1"; }

if e2e_start_program; then
  xdotool windowsize "$E2E_WIN" 900 600
  sleep 0.5
  e2e_key ctrl+n
  type_ru 'РАДИОГРАММА 15 '
  type_us 'Radio'
  e2e_key Return
  type_us '//SPEED 20'
  e2e_key Return
  type_ru 'ПРИВЕТ '
  type_us 'radist'
  type_ru ' Ёж'
  setxkbmap us
  e2e_key shift+F12
  choose_file "$radiogram"
  e2e_check "the saved radiogram's window is named after its file" wait_title 'radiogram\.txt'
  expected="$E2E_TMP/expected.bin"
  printf '%s\r\n%s\r\n%s\r\n' "$header" "$command" "$body" | iconv -f UTF-8 -t CP866 >"$expected"
  e2e_check "the file holds exactly the OEM bytes with CR LF" cmp "$radiogram.txt" "$expected"
  e2e_check "А is stored as 128, Р as 144" \
    test "$(head -c 3 "$radiogram.txt" | od -An -tu1 | xargs)" = "144 128 132"
  e2e_screenshot radiogram-typed

  # Closed unchanged, then reopened through the open dialog: the same text comes back.
  e2e_key ctrl+w
  e2e_key ctrl+o
  choose_file "$radiogram.txt"
  e2e_check "the reopened radiogram shows its file name" wait_title 'radiogram\.txt'
  sleep 0.5
  e2e_screenshot radiogram-reopened
  shot="$E2E_ARTIFACTS/radiogram-reopened.png"
  colours=$(convert "$shot" -format %c histogram:info:- 2>/dev/null)
  has_colour() { grep -qi "#$1" <<<"$colours"; }
  e2e_check "the header is red" has_colour FF0000
  e2e_check "the command line is blue" has_colour 0000FF
  e2e_check "the command word is light blue" has_colour 7878FF
  e2e_check "Latin letters are grey" has_colour 787878
  e2e_check "the divide line is green" has_colour 008000

  e2e_key ctrl+a
  e2e_key ctrl+Insert
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  sleep 0.8
  copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
  e2e_check "the reopened text is the typed one (got: $copied)" \
    test "$copied" = "$(printf '%s\n%s\n%s' "$header" "$command" "$body")"
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  sleep 0.5

  # A 20 MB radiogram opens and scrolls without freezing the program.
  big="$E2E_TMP/big.txt"
  python3 -c "
import random, sys
random.seed(7)
line = lambda n: ''.join(random.choice('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ') for _ in range(n))
with open(sys.argv[1], 'w', newline='') as f:
    size = 0
    while size < 20 * 1024 * 1024:
        s = line(random.randint(20, 120)) + '\r\n'
        f.write(s); size += len(s)
" "$big"
  start=$(date +%s)
  e2e_key ctrl+o
  choose_file "$big"
  e2e_check "a 20 MB radiogram opens" wait_title 'big\.txt'
  e2e_key ctrl+End
  e2e_key Page_Up
  e2e_key ctrl+Home
  # The frame answers again: its status panel follows the caret back to the first line.
  xdotool key ctrl+n
  e2e_check "the program still answers after the large file" wait_title 'Новая радиограмма'
  elapsed=$(( $(date +%s) - start ))
  e2e_check "opening and scrolling 20 MB took ${elapsed}s (limit 30s)" test "$elapsed" -le 30
  e2e_screenshot big-file

  for i in $(seq 1 5); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || break
    xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
    e2e_key alt+q
    sleep 0.5
  done
  e2e_check "the program ends" e2e_wait_exit 10
fi
e2e_finish
