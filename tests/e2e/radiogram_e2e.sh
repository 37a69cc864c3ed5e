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

# choose_file <path>: answers the open or save dialog by typing the path, once the dialog has
# the keyboard, and waits until the frame has it again.
choose_file() {
  e2e_check "the file dialog shows" e2e_wait_active other "$E2E_WIN"
  setxkbmap us
  e2e_key ctrl+a
  xdotool type --delay 20 "$1"
  e2e_key Return
  e2e_wait_active is "$E2E_WIN" || e2e_log "the file dialog is still open"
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
  # Each colour where its text is: the box of the colour's pixels in the text area, left of the
  # divide line, as "x y w h" from the text area's corner ("none" when the colour is missing).
  shot="$E2E_ARTIFACTS/radiogram-reopened.png"
  box() {
    convert "$1" -fill black +opaque "#$2" -format '%@' info: 2>/dev/null |
      awk -F'[x+]' '$1 > 0 { print $3, $4, $1, $2; ok = 1 } END { if (!ok) print "none" }'
  }
  read -r gx gy gw gh < <(box "$shot" 008000)
  e2e_check "the divide line is green, over the whole text area (got ${gw:-?}x${gh:-?})" \
    test "$gx" != none -a "${gw:-9}" -le 2 -a "${gh:-0}" -ge 300
  if [ "$gx" != none ]; then
    read -r fx _ < <(xwininfo -id "$E2E_WIN" | awk '/Absolute upper-left X/ {print $NF}')
    convert "$shot" -crop "$((gx - fx))x$gh+$fx+$gy" +repage "$E2E_TMP/text-area.png"
    read -r rx ry rw rh < <(box "$E2E_TMP/text-area.png" FF0000)
    read -r bx by bw bh < <(box "$E2E_TMP/text-area.png" 0000FF)
    read -r lx ly lw lh < <(box "$E2E_TMP/text-area.png" 7878FF)
    read -r ax ay aw ah < <(box "$E2E_TMP/text-area.png" 787878)
    e2e_log "boxes (x y w h): red $rx $ry $rw $rh, blue $bx $by $bw $bh, light blue $lx $ly $lw $lh, grey $ax $ay $aw $ah"
    # within <what> <condition>: an arithmetic test of the boxes, false when a colour is missing.
    within() { [[ "$rx $bx $lx $ax" != *none* ]] && (($1)); }
    e2e_check "the header is red, the first line alone" within 'ry < 10 && rh < 25 && rw > 100'
    e2e_check "the command line is blue, the second line" within 'by >= ry + rh - 2 && bh < 25'
    e2e_check "the command word is light blue, after // on the command line" \
      within 'ly >= by - 2 && ly + lh <= by + bh + 2 && lx > bx'
    e2e_check "only the Latin word of the third line is grey" \
      within 'ay >= by + bh - 2 && ah < 25 && ax > 30 && ax + aw < rx + rw'
  fi

  e2e_key ctrl+a
  e2e_key ctrl+Insert
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  sleep 0.8
  copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
  e2e_check "the reopened text is the typed one (got: $copied)" \
    test "$copied" = "$(printf '%s\n%s\n%s' "$header" "$command" "$body")"
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  sleep 0.5

  # A 20 MB radiogram opens, and a user reaches both its ends; its last line has no line end,
  # so that Ctrl+End stops on it.
  big="$E2E_TMP/big.txt"
  python3 -c "
import random, sys
random.seed(7)
line = lambda n: ''.join(random.choice('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789') for _ in range(n))
with open(sys.argv[1], 'w', newline='') as f:
    size = 0
    while size < 20 * 1024 * 1024:
        s = line(random.randint(20, 120))
        f.write(s + '\\r\\n'); size += len(s) + 2
    f.write('LAST ' + line(40))
" "$big"
  e2e_key ctrl+o
  choose_file "$big"
  e2e_check "a 20 MB radiogram opens" wait_title 'big\.txt'
  # selected_line <keys...>: the caret moved by the keys, the line selected from its start and
  # copied, as another program gets it.
  selected_line() {
    e2e_key "$@"
    e2e_key Home shift+End ctrl+Insert
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
  }
  last=$(selected_line ctrl+End)
  e2e_check "Ctrl+End shows the file's last line (got: ${last:0:50})" \
    test "$last" = "$(tail -n 1 "$big")"
  first=$(selected_line Page_Up ctrl+Home)
  e2e_check "Ctrl+Home shows its first line again (got: ${first:0:50})" \
    test "$first" = "$(head -n 1 "$big" | tr -d '\r')"
  # The frame answers again: a new radiogram shows its title.
  xdotool key ctrl+n
  e2e_check "the program still answers after the large file" wait_title 'Новая радиограмма'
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
