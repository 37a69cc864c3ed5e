#!/usr/bin/env bash
# The generator and analyser window as a user meets it: opened from the Service menu, symbols
# chosen and equalised, a generated radiogram; the radiogram analysed and its shares sent back;
# the Service commands' checked states; the window's settings across a restart. Screenshots of
# both tabs and both weight pages are kept with the artifacts.
# Usage: automation_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

# origin <window>: the absolute position of the window's client area.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }

# click <window> <x> <y>: a left click at a point of the window's client area.
click() {
  local ox oy
  read -r ox oy < <(origin "$1")
  xdotool mousemove $((ox + $2)) $((oy + $3)) click 1
  sleep 0.3
}

# colour <window> <x> <y>: the colour shown at a point of the window's client area.
colour() {
  local ox oy
  read -r ox oy < <(origin "$1")
  import -window root -crop 1x1+$((ox + $2))+$((oy + $3)) txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}'
}

# gauge <full|empty>: the end of the weights' gauge shows a colour (full) or white (empty); a
# probe that reads nothing is neither.
gauge() {
  local c
  c=$(colour "$win" "${gauge_end[@]}")
  e2e_log "the gauge's end shows '$c'"
  case $1 in
  full) [ -n "$c" ] && [ "$c" != "#FFFFFF" ] ;;
  empty) [ "$c" = "#FFFFFF" ] ;;
  esac
}

# button <pressed|raised> <x> <y> <w> <h>: how a toolbar button of the frame shows, the frame
# active and the mouse away. Its edge (the part around the icon, 3 pixels wide) is compared with
# an empty stretch of the toolbar at the same height: a pressed (checked) button's edge is
# filled and framed, most of it differs; a raised one's is the toolbar's own.
button() {
  local ox oy fw all inner ring shot=$E2E_TMP/toolbar.png
  read -r ox oy < <(origin "$E2E_WIN")
  fw=$(xwininfo -id "$E2E_WIN" | awk '/Width/ {print $NF}')
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  xdotool mousemove 5 5
  sleep 0.3
  import -window root "$shot" 2>/dev/null
  all=$(unlike_toolbar "$shot" $((ox + $2)) $((oy + $3)) "$4" "$5" $((ox + fw - 40)))
  inner=$(unlike_toolbar "$shot" $((ox + $2 + 3)) $((oy + $3 + 3)) $(($4 - 6)) $(($5 - 6)) \
    $((ox + fw - 37)))
  ring=$(($4 * $5 - ($4 - 6) * ($5 - 6)))
  e2e_log "toolbar button at $2,$3: $((all - inner)) of its $ring edge pixels differ from the toolbar"
  case $1 in
  pressed) [ $((all - inner)) -gt $((ring / 2)) ] ;;
  raised) [ $((all - inner)) -lt $((ring / 10)) ] ;;
  esac
}

# unlike_toolbar <shot> <x> <y> <w> <h> <x of an empty stretch>: how many pixels of that part of
# the screen differ from the same part of the empty stretch.
unlike_toolbar() {
  convert "$1" -crop "$4x$5+$2+$3" +repage "$E2E_TMP/part.png"
  convert "$1" -crop "$4x$5+$6+$3" +repage "$E2E_TMP/empty.png"
  compare -metric AE -fuzz 3% "$E2E_TMP/part.png" "$E2E_TMP/empty.png" null: 2>&1 | cut -d' ' -f1
}

shown() { xdotool search --onlyvisible --name '^Автоматизация$' 2>/dev/null | head -n 1; }
wait_shown() { e2e_wait_window '^Автоматизация$' >/dev/null; }
wait_hidden() { e2e_window_gone '^Автоматизация$'; }

type_us() { setxkbmap us; sleep 0.2; xdotool type --delay 40 "$1"; }
type_ru() { setxkbmap ru; sleep 0.2; xdotool type --delay 40 "$1"; setxkbmap us; }

# The document area of the frame that the tool window leaves free, and the frame's toolbar
# buttons of the two commands.
doc_x=60
doc_y=250
generator_button=(316 27 22 22)
analyser_button=(341 27 22 22)

# Places in the tool window's client area.
tab_generator=(50 15)
tab_analyser=(155 15)
page_weights=(55 46)
page_symbols=(155 46)
button_equalise=(123 218)
button_reset=(123 249)
button_create=(350 406)
button_send=(183 406)
button_analyse=(350 406)
spin_volume=(440 228)
spin_groups=(440 251)
check_formating=(21 274)
edit11=(155 304)
edit23=(450 336)
statistics=(250 150)
dividers=(250 362)
gauge_end=(402 74)

# clipboard_text: the clipboard as another program reads it, CR removed.
clipboard_text() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }

rm -f "$E2E_INI"
if e2e_start_program; then
  e2e_check "without the window the generator's button is raised" \
    button raised "${generator_button[@]}"
  e2e_check "and so is the analyser's" button raised "${analyser_button[@]}"

  # Service > Generator... opens the window on its generator tab.
  click "$E2E_WIN" 140 8
  e2e_key Down
  e2e_key Return
  e2e_check "Service > Generator shows the window" wait_shown
  win=$(shown)
  # Away from the frame's toolbar, whose buttons show the commands' states.
  xdotool windowmove --sync "$win" 700 440
  sleep 0.3
  e2e_check "the generator's button is checked" \
    button pressed "${generator_button[@]}"
  e2e_check "the analyser's button is not" \
    button raised "${analyser_button[@]}"
  geometry=$(xwininfo -id "$win" | awk '/Width/ {w = $NF} /Height/ {h = $NF} END {print w "x" h}')
  e2e_check "the window is 512x428 (got $geometry)" test "$geometry" = 512x428
  e2e_screenshot generator-weights-empty

  # The ten digits on "Выбор знаков", equalised, and a radiogram created.
  click "$win" "${page_symbols[@]}"
  for cell in "3 1" "3 2" "3 3" "3 4" "4 0" "4 1" "4 2" "4 3" "4 4" "5 0"; do
    set -- $cell
    click "$win" $((17 + 49 * $1)) $((72 + 24 * $2))
  done
  e2e_screenshot generator-symbols
  click "$win" "${page_weights[@]}"
  click "$win" "${button_equalise[@]}"
  e2e_check "equalised weights fill the gauge" gauge full
  e2e_screenshot generator-weights
  click "$win" "${button_create[@]}"
  click "$E2E_WIN" $doc_x $doc_y
  e2e_key ctrl+a
  e2e_key ctrl+Insert
  text=$(clipboard_text)
  e2e_log "generated: $text"
  e2e_check "the radiogram is an empty line and 4 lines of groups" \
    test "$(printf '%s\n' "$text" | wc -l)" -eq 5 -a -z "$(printf '%s\n' "$text" | head -n 1)"
  e2e_check "its first line of groups begins with =|" grep -q '^=|[0-9]\{5\}|_|' <<<"$text"
  e2e_check "every line of groups ends with |_" \
    test "$(grep -c '^.|\([0-9]\{5\}|_|\)\{4\}[0-9]\{5\}|_$' <<<"$text")" -eq 4
  for digit in 0 5 9; do
    e2e_check "digit $digit occurs 10 times" test "$(tr -cd "$digit" <<<"$text" | wc -c)" -eq 10
  done

  # The radiogram analysed with its framing as dividers, and its shares sent to a reset table.
  click "$win" "${tab_analyser[@]}"
  e2e_check "the generator's button is no longer checked" \
    button raised "${generator_button[@]}"
  e2e_check "the analyser's button is checked" \
    button pressed "${analyser_button[@]}"
  click "$win" "${dividers[@]}"
  type_us ' |_='
  e2e_key Return
  click "$E2E_WIN" $doc_x $doc_y
  e2e_key ctrl+a
  click "$win" "${button_analyse[@]}"
  e2e_screenshot analyser
  click "$win" "${statistics[@]}"
  e2e_key ctrl+a
  e2e_key ctrl+c
  report=$(clipboard_text)
  e2e_log "report: $report"
  e2e_check "the report counts 100 symbols" grep -q ' 100$' <<<"$(sed -n 2p <<<"$report")"
  # The selection begins with the radiogram's empty first line: no group in it.
  e2e_check "the report finds no group in the first line" grep -q ' 0$' <<<"$(sed -n 4p <<<"$report")"
  e2e_check "the report lists each digit 10 times at 10%" \
    test "$(grep -c '^ 5[0-7]  |  [0-9]   |    10    | 10 *$\|^ 4[89]  |  [0-9]   |    10    | 10 *$' <<<"$report")" -eq 10
  click "$win" "${tab_generator[@]}"
  click "$win" "${button_reset[@]}"
  e2e_check "the reset empties the gauge" gauge empty
  click "$win" "${tab_analyser[@]}"
  click "$win" "${button_send[@]}"
  e2e_check "sending shows the generator's tab with a full gauge" gauge full
  e2e_screenshot generator-after-send

  # Groups per row of 0, as the analysis found them, refuse to generate with a message.
  click "$win" "${button_create[@]}"
  e2e_check "a row of no groups is refused with a message" \
    e2e_wait_window '^Tumbel 2\.0$' "$E2E_WIN"
  e2e_screenshot refused
  e2e_key Return
  e2e_check "no second radiogram was opened" \
    test -z "$(xdotool search --name '№2' 2>/dev/null)"

  # Parameters and formats to keep: one format a single space, one a Cyrillic letter.
  click "$win" "${edit11[@]}"
  e2e_key ctrl+a
  type_us ' '
  click "$win" "${edit23[@]}"
  e2e_key ctrl+a
  type_ru 'ж'
  click "$win" "${spin_volume[@]}"
  e2e_key ctrl+a
  type_us '33'
  click "$win" "${spin_groups[@]}"
  e2e_key ctrl+a
  type_us '4'
  click "$win" "${check_formating[@]}"
  e2e_screenshot generator-parameters

  # The Service commands hide the window again.
  click "$E2E_WIN" $doc_x $doc_y
  click "$E2E_WIN" 140 8
  e2e_key Down
  e2e_key Return
  e2e_check "Service > Generator on the generator tab hides the window" wait_hidden
  e2e_check "no command is checked while the window is hidden" \
    button raised "${generator_button[@]}"

  e2e_key alt+q
  # The generated radiogram is not saved.
  sleep 1
  e2e_key Tab
  e2e_key space
  e2e_check "the program ends" e2e_wait_exit 10
fi
check_settings() {
  e2e_check "$1: TextVolume=33" test "$(e2e_ini DialogAutomation TextVolume)" = 33
  e2e_check "$1: GroupsInRow=4" test "$(e2e_ini DialogAutomation GroupsInRow)" = 4
  e2e_check "$1: Formating=0" test "$(e2e_ini DialogAutomation Formating)" = 0
  e2e_check "$1: Format11 is a quoted single space" test "$(e2e_ini DialogAutomation Format11)" = '" "'
  e2e_check "$1: Format23 holds the letter's OEM code" \
    test "$(printf '%s' "$(e2e_ini DialogAutomation Format23)" | od -An -tx1 | tr -d ' ')" = 22a622
  e2e_check "$1: Format22 keeps its default" test "$(e2e_ini DialogAutomation Format22)" = '"|_|"'
  e2e_check "$1: the dividers" test "$(e2e_ini DialogAutomation DevideSymbols)" = '" |_="'
  e2e_check "$1: the placement" test -n "$(e2e_ini DialogAutomation Width)"
}
check_settings "first run"

# The next start reads them back: the window shows them and writes them again unchanged.
if e2e_start_program; then
  xdotool mousemove 5 5
  click "$E2E_WIN" 140 8
  e2e_key Down
  e2e_key Return
  e2e_check "the window shows again" wait_shown
  e2e_screenshot generator-restarted
  click "$(shown)" "${tab_analyser[@]}"
  e2e_screenshot analyser-restarted
  click "$E2E_WIN" $doc_x $doc_y
  e2e_key alt+q
  e2e_check "the second run ends" e2e_wait_exit 10
fi
check_settings "second run"

e2e_finish
