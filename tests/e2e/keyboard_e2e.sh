#!/usr/bin/env bash
# A whole round with the keyboard alone, as a trainee who uses no mouse meets it: the generator
# opened by its menu keys writes five groups of the ten digits, F9 keys them through a sound server
# of the test's own, a copy with one wrong digit is typed into a new radiogram, the copy check
# runs from its menu keys and its report is copied by its button's key, and the drill is started
# and created by keys. No mouse event is sent: xdotool may only press keys, and the pointer ends
# where it began.
# Usage: keyboard_e2e.sh <built program folder> <morse_decode>
source "$(dirname "$0")/lib.sh"
decode=$2
e2e_setup "$1" || exit 1

# Only keys: a mouse command of xdotool fails the test instead of being sent.
xdotool() {
  case " $* " in
  *" mousemove"* | *" click "* | *" mousedown "* | *" mouseup "*)
    e2e_fail "a mouse event was about to be sent: xdotool $*"
    return 1
    ;;
  esac
  command xdotool "$@"
}
pointer() { xdotool getmouselocation 2>/dev/null | cut -d' ' -f1,2; }

# The keys the interface's texts name are Cyrillic: the layout is Russian before the program
# starts, so that it never has to follow a change. Digits, F-keys, Return, Tab and Space are on
# the same keys in every layout.
setxkbmap ru
key() { xdotool key "$@"; }
# alt <Cyrillic keysym>: the Alt key of a menu or a control.
alt() { xdotool key "alt+$1"; }
# menu <title's keysym> <item's keysym>: a menu opened by its Alt key, an item chosen by its key.
menu() {
  alt "$1"
  key "$2"
}

rate=22050
printf '[Morse]\r\nCharSpeed=200\r\nSampleRate=%s\r\nVolume=70\r\nLeadIn=1000\r\n' "$rate" >"$E2E_INI"
printf '[DialogAutomation]\r\nTextVolume=5\r\nGroupsInRow=5\r\n' >>"$E2E_INI"
e2e_check "the test's sound server runs" e2e_start_sound_server "$rate"

# The status bar of the 900 x 600 frame, right of where a radiogram's caret blinks.
status() { import -window "$E2E_WIN" -crop "860x30+30+570" +repage rgb:- 2>/dev/null | md5sum; }
status_is() { [ "$(status)" = "$1" ]; }
status_is_not() { [ "$(status)" != "$1" ]; }

clipboard_text() { command xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
clipboard_empty() { printf '' | xclip -selection clipboard; }
clipboard_has() { clipboard_text | grep -q "$1"; }
# The active radiogram's text, selected and copied by the Edit menu's keys.
radiogram_text() {
  clipboard_empty
  menu Cyrillic_pe Cyrillic_yeru # Правка > Выделить все
  menu Cyrillic_pe Cyrillic_ka   # Правка > Копировать
  e2e_wait_until 10 clipboard_has . && clipboard_text
}
# The frame has the keyboard again and names the radiogram given.
frame_shows() { e2e_wait_window "^Tumbel 2\.0 - \[$1\]\$" none 10 >/dev/null && e2e_wait_active is "$E2E_WIN"; }

start_pointer=$(pointer)
if e2e_start_program env PULSE_SERVER="$PULSE_SERVER"; then
  xdotool windowmove --sync "$E2E_WIN" 0 0 windowsize --sync "$E2E_WIN" 900 600

  # Сервис > Генератор; the page Выбор знаков by its key, Tab into the list, each digit checked
  # with Space; Установка весов, equal weights and СОЗДАТЬ by their keys.
  menu Cyrillic_es Cyrillic_ghe
  generator=$(e2e_wait_window '^Автоматизация$')
  e2e_check "Service > Generator opens by its keys" test -n "$generator"
  e2e_check "the generator has the keyboard" e2e_wait_active is "$generator"
  alt Cyrillic_ve
  key Tab
  key 0 space
  for _ in 1 2 3 4 5 6 7 8 9; do key Down space; done
  alt Cyrillic_u
  alt Cyrillic_en
  alt Cyrillic_es
  e2e_check "СОЗДАТЬ opens the generated radiogram, the frame taking the keyboard" \
    frame_shows 'Новая радиограмма №1'
  # From the frame the same command hides the window.
  menu Cyrillic_es Cyrillic_ghe
  e2e_check "Service > Generator again closes it" e2e_window_gone '^Автоматизация$'
  sent=$(radiogram_text)
  e2e_log "sent:"$'\n'"$sent"
  read -r -a groups < <(sed -n '2,$p' <<<"$sent" | tr -c '0-9\n' ' ' | tr '\n' ' ')
  e2e_check "the radiogram holds five groups of digits (${groups[*]})" \
    test "$(printf '%s\n' "${groups[@]}" | grep -cE '^[0-9]{5}$')" -eq 5

  # F9 from the first line keys the groups; the status bar shows the keying until its end.
  key ctrl+Home
  idle=$(status)
  e2e_record_start "$E2E_TMP/keyed.raw"
  key F9
  e2e_check "F9 starts the keying" e2e_wait_until 10 status_is_not "$idle"
  e2e_check "the keying ends by itself" e2e_wait_until 60 status_is "$idle"
  e2e_record_stop
  heard=$("$decode" "$E2E_TMP/keyed.raw" "$rate")
  e2e_log "heard: $heard"
  e2e_check "the groups were keyed" test "$(tr -cd '0-9' <<<"$heard")" = "$(tr -cd '0-9' <<<"${groups[*]}")"

  # Файл > Создать: the copy, with the third group's first digit taken for the next one.
  menu Cyrillic_ef Cyrillic_a
  e2e_check "File > New opens the copy's radiogram" frame_shows 'Новая радиограмма №2'
  copy=("${groups[@]}")
  copy[2]="$(((${copy[2]:0:1} + 1) % 10))${copy[2]:1}"
  key Return
  xdotool type --delay 30 "${copy[*]}"
  key Return

  # Передача > Проверить приём: the check of the copy against the generated radiogram, its
  # report copied by the button's key once the check has made it.
  menu Cyrillic_er Cyrillic_er
  check=$(e2e_wait_window '^Проверка приёма$')
  e2e_check "Transmission > Check the Copy opens by its keys" test -n "$check"
  e2e_check "the check has the keyboard" e2e_wait_active is "$check"
  clipboard_empty
  copy_report() { alt Cyrillic_ka; clipboard_has 'ПРОВЕРКА ПРИЁМА'; }
  e2e_check "the report is copied by its button's key" e2e_wait_until 20 copy_report
  report=$(clipboard_text)
  e2e_log "report:"$'\n'"$report"
  figure() { sed -n "s/^ *$1 //p" <<<"$report" | head -n 1; }
  e2e_check "5 groups sent" test "$(figure 'групп передано:')" = 5
  e2e_check "1 group with errors" test "$(figure 'с ошибками:')" = 1
  e2e_check "1 symbol taken for another" test "$(figure 'принято неверно:')" = 1

  # Дополнительная тренировка hands the symbols to the generator; СОЗДАТЬ writes the drill.
  alt Cyrillic_te
  generator=$(e2e_wait_window '^Автоматизация$')
  e2e_check "the drill opens the generator by its key" test -n "$generator"
  e2e_check "the generator has the keyboard" e2e_wait_active is "$generator"
  alt Cyrillic_es
  e2e_check "СОЗДАТЬ opens the drill" frame_shows 'Новая радиограмма №3'
  drill=$(radiogram_text)
  e2e_log "drill:"$'\n'"$drill"
  e2e_check "the drill holds five groups of digits" \
    test "$(sed -n '2,$p' <<<"$drill" | grep -oE '[0-9]{5}' | wc -l)" -eq 5

  e2e_check "the pointer never moved" test "$(pointer)" = "$start_pointer"
  # Файл > Выход; the three radiograms are left unsaved, Нет to each question.
  menu Cyrillic_ef Cyrillic_yeru
  answered() { ! xdotool search --onlyvisible --name '^Внимание$' 2>/dev/null | grep -qx "$1"; }
  for radiogram in 1 2 3; do
    question=$(e2e_wait_window '^Внимание$' none 5) || break
    alt Cyrillic_en
    e2e_check "Нет answers the question for radiogram $radiogram" e2e_wait_until 5 answered "$question"
  done
  e2e_check "File > Exit ends the program" e2e_wait_exit 10
fi
e2e_finish
