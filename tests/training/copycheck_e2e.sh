#!/usr/bin/env bash
# The copy check as an instructor and a trainee meet it: a radiogram generated, a copy of it with
# two wrong symbols and one missed group typed into a new radiogram, Ctrl+F9; the report's
# figures copied out, the marks seen in the copy; the drill sent to the generator and created,
# where the symbols copied wrong come more often. Screenshots of the marks and the report are
# kept with the artifacts.
# Usage: copycheck_e2e.sh <built program folder>
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup "$1" || exit 1

origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
size() { xwininfo -id "$1" | awk '/Width/ {w = $NF} /Height/ {h = $NF} END {print w, h}'; }

click() {
  local ox oy
  read -r ox oy < <(origin "$1")
  xdotool mousemove $((ox + $2)) $((oy + $3)) click 1
  sleep 0.3
}

# pixels <window> <x> <y> <w> <h> <colour>: how many pixels of a part of the window show it.
pixels() {
  local ox oy shot=$E2E_TMP/pixels.png
  read -r ox oy < <(origin "$1")
  import -window root "$shot" 2>/dev/null
  convert "$shot" -crop "$4x$5+$((ox + $2))+$((oy + $3))" txt:- 2>/dev/null | grep -c "$6"
}

type_us() { setxkbmap us; sleep 0.2; xdotool type --delay 40 "$1"; sleep 0.3; }
clipboard_text() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
# The active radiogram's whole text as another program gets it.
radiogram_text() {
  click "$E2E_WIN" $doc_x $doc_y
  e2e_key ctrl+a
  e2e_key ctrl+Insert
  clipboard_text
}

doc_x=60
doc_y=250
# Places in the generator window (512 x 428).
page_symbols=(155 46)
page_weights=(55 46)
button_equalise=(123 218)
button_create=(350 406)

rm -f "$E2E_INI"
if e2e_start_program; then
  # The frame over the whole screen; the tool windows are moved to its right, off the text.
  xdotool windowmove "$E2E_WIN" 0 0 windowsize "$E2E_WIN" 1280 900
  sleep 0.5
  # The generator writes 20 groups of the ten digits.
  click "$E2E_WIN" 140 8
  e2e_key Down
  e2e_key Return
  generator=$(e2e_wait_window '^Автоматизация$')
  e2e_check "the generator window shows" test -n "$generator"
  xdotool windowmove "$generator" 760 460
  sleep 0.5
  click "$generator" "${page_symbols[@]}"
  for cell in "3 1" "3 2" "3 3" "3 4" "4 0" "4 1" "4 2" "4 3" "4 4" "5 0"; do
    set -- $cell
    click "$generator" $((17 + 49 * $1)) $((72 + 24 * $2))
  done
  click "$generator" "${page_weights[@]}"
  click "$generator" "${button_equalise[@]}"
  click "$generator" "${button_create[@]}"
  sent=$(radiogram_text)
  e2e_log "sent:"$'\n'"$sent"
  read -r -a groups < <(sed -n '2,$p' <<<"$sent" | tr '|_=' '   ' | tr '\n' ' ')
  e2e_check "the radiogram holds 20 groups" test "${#groups[@]}" -eq 20

  # The copy: the frame's "=" and every group but the fifth, the second and the ninth with their
  # first digit taken for the next one.
  wrong() { echo "$(( (${1:0:1} + 1) % 10 ))${1:1}"; }
  copy="= "
  for k in "${!groups[@]}"; do
    group=${groups[$k]}
    case $k in
    1 | 8) group=$(wrong "$group") ;;
    4) continue ;;
    esac
    copy+="$group "
    [ $(( (k + 1) % 5 )) -eq 0 ] && copy+=$'\n'
  done
  e2e_key ctrl+n
  e2e_key Return
  while IFS= read -r line; do
    type_us "$line"
    e2e_key Return
  done <<<"$copy"
  e2e_screenshot copy-typed

  # Ctrl+F9 checks the copy against the generated radiogram, the other one open.
  e2e_key ctrl+F9
  check=$(e2e_wait_window '^Проверка приёма$')
  e2e_check "Ctrl+F9 shows the check" test -n "$check"
  xdotool windowmove "$check" 660 0 windowsize "$check" 615 440
  sleep 0.5
  e2e_screenshot check-report
  read -r cw ch < <(size "$check")
  click "$check" $((cw - 250)) $((ch - 22)) # Копировать
  report=$(clipboard_text)
  e2e_log "report: $report"
  figure() { sed -n "s/^ *$1 //p" <<<"$report" | head -n 1; }
  # The frame's "=" is keyed and copied, but is no group: the groups asked for are counted.
  e2e_check "20 groups sent" test "$(figure 'групп передано:')" = 20
  e2e_check "19 groups received" test "$(figure 'групп принято:')" = 19
  e2e_check "17 groups correct" test "$(figure 'без ошибок:')" = 17
  e2e_check "2 groups with errors" test "$(figure 'с ошибками:')" = 2
  e2e_check "2 symbols taken for others" test "$(figure 'принято неверно:')" = 2
  e2e_check "7,0% errors" test "$(figure 'ошибок (%):')" = "7,0"
  missed=$(sed -n 's/^ *пропущено: //p' <<<"$report" | tr '\n' ' ')
  e2e_check "1 group and 5 symbols missed (got $missed)" test "$missed" = "1 5 "

  # The marks in the copy: two wrong digits and the gap where the fifth group is missing.
  click "$E2E_WIN" $doc_x $doc_y
  xdotool mousemove 5 5
  sleep 0.5
  e2e_screenshot copy-marks
  red=$(pixels "$E2E_WIN" 0 60 640 300 '#EB5050')
  amber=$(pixels "$E2E_WIN" 0 60 640 300 '#F5AA28')
  e2e_check "wrong digits are marked ($red pixels)" test "$red" -gt 0
  e2e_check "the missing group is marked ($amber pixels)" test "$amber" -gt 0

  # The drill: the generator takes the weights, the volume and the row of the sent radiogram.
  # The table's rows of digits, those copied wrong most often first.
  rows=$(grep -E '^ +[0-9] +\|' <<<"$report")
  worst=$(head -n 1 <<<"$rows" | cut -d'|' -f1 | tr -d ' ')
  best=$(awk -F'|' '$3 + 0 == 0' <<<"$rows" | tail -n 1 | cut -d'|' -f1 | tr -d ' ')
  e2e_log "copied wrong most: $worst; copied right: $best"
  click "$check" 120 $((ch - 22)) # Дополнительная тренировка
  generator=$(e2e_wait_window '^Автоматизация$')
  e2e_screenshot drill-weights
  click "$generator" "${button_create[@]}"
  drill=$(radiogram_text)
  e2e_log "drill:"$'\n'"$drill"
  n_worst=$(tr -cd "$worst" <<<"$drill" | wc -c)
  n_best=$(tr -cd "$best" <<<"$drill" | wc -c)
  # The frame's "=" around the drill's groups, never inside them.
  e2e_check "the drill holds 20 groups of digits" \
    test "$(grep -oE '[0-9]{5}' <<<"$drill" | wc -l)" -eq 20
  e2e_check "the weak digit $worst comes more often than $best ($n_worst against $n_best)" \
    test "$n_worst" -gt "$n_best"
fi
e2e_finish
