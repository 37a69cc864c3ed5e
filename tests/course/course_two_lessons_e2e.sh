#!/usr/bin/env bash
# A trainee takes two lessons as a user does, hearing them through a sound server of the test's
# own and typing the copies with errors chosen beforehand: lesson 1 with two signs taken for
# others passes and moves the trainee to lesson 2; lesson 2 with a wrong sign in every group and
# its last group left out fails. The database holds the figures the errors make and the
# window says how far the next lesson is. The program is closed and started again: the course
# window has the trainee on lesson 2, the progress window's charts count both rounds and its grid
# the signs' errors (read as a screen reader reads them), and the history saved as CSV through
# the save dialog matches the database row by row.
# Usage: course_two_lessons_e2e.sh <built program folder> <morse_decode>
source "$(dirname "$0")/../e2e/lib.sh"
here="$(cd "$(dirname "$0")" && pwd)"
decode=$2
e2e_setup "$1" || exit 1

rate=22050
# Full character speed without Farnsworth gaps, which the test's decoder hears most surely.
printf '[Morse]\r\nSampleRate=%s\r\nVolume=70\r\nLeadIn=1000\r\n[Course]\r\nCharSpeed=150\r\nOverallSpeed=150\r\nFarnsworth=0\r\n' \
  "$rate" >"$E2E_INI"
trainee='Иванов'

# The session bus and the accessibility bus of this test alone.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
E2E_PIDS+=("$(sed -n 2p <<<"$bus")")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/bus-launcher.log" 2>&1 &
E2E_PIDS+=($!)
a11y_bus_up() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}
e2e_check "the accessibility bus is up" e2e_wait_until 10 a11y_bus_up
e2e_check "the test's sound server runs" e2e_start_sound_server "$rate"

# The system's own Python, which the AT-SPI package is installed for.
reader() { /usr/bin/python3 "$here/course_reader.py" "$E2E_APP_PID" "$@"; }

db="$E2E_PROG/Tumbel2.sqlite"
# The build's program folder may hold the developer's own trainees.
rm -f "$db" "$db-wal" "$db-shm"
# query <sql>: the rows of a query of the database, fields apart by "|".
query() {
  python3 -c 'import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]):
    print("|".join(str(v) for v in row))' "$db" "$1" 2>/dev/null
}
attempts_are() { [ "$(query 'SELECT count(*) FROM attempt')" = "$1" ]; }

start_program() {
  e2e_start_program env PULSE_SERVER="$PULSE_SERVER" USER="$trainee" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# need <description> <command...>: a check the rest of the script stands on; the script ends
# when it fails.
need() {
  e2e_check "$@" && return 0
  e2e_finish
  exit 1
}

# open_course: Сервис › Курс..., its key pressed once the menu shows it; sets course to the
# window.
open_course() {
  e2e_key alt+Cyrillic_es
  reader item 'Курс...' >/dev/null && e2e_key Cyrillic_ka &&
    course=$(e2e_wait_window '^Курс$' none 10) && e2e_activate "$course"
}

# percent <accuracy>: as the window writes it, one decimal after a comma.
percent() {
  python3 -c 'import math, sys
tenths = str(math.floor(float(sys.argv[1]) * 10 + 0.5)).rjust(2, "0")
print(tenths[:-1] + "," + tenths[-1])' "$1"
}

# record_start <file>: records what is keyed, with room in the sound server for a recorder that a
# busy machine keeps waiting.
record_start() {
  parec --device=tumbel.monitor --format=s16le --rate="$rate" --channels=1 --raw \
    --latency-msec=250 >"$1" &
  E2E_RECORDER=$!
  e2e_wait_until 5 test -s "$1" || e2e_fail "the recorder writes no samples"
}

# The groups heard, from the decoder's words (Cyrillic twins for the shared signs): a word of
# two groups run together is split, two halves of a group are joined, and the last ones as many
# as were keyed are made groups of five of the lesson's signs.
# Arguments: <words heard> <the lesson's signs> <groups keyed>.
ear='import sys
heard, signs, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
words = [w.translate(str.maketrans("КМР", "KMR")) for w in heard.split()]
groups = []
for word in words:
    if groups and len(groups[-1]) < 5 and len(groups[-1]) + len(word) == 5:
        groups[-1] += word
    else:
        groups.extend(word[i:i + 5] for i in range(0, len(word), 5) if len(word) == 10 or i == 0)
groups = ([""] * count + groups)[-count:]
print(" ".join("".join(c if c in signs else signs[0] for c in (g + signs[0] * 5)[:5])
               for g in groups))'

# keyed_to_end: waits until the status bar no longer tells of a keying.
keyed_to_end() { READER_SECONDS=120 reader no-label '^Передача: '; }

# take_lesson <lesson> <signs> <mangle>: starts the lesson from the course window and hears it
# to the end, as many groups as the status bar told, each made a group of five of the lesson's
# signs (the ear of a test on a busy machine may miss a mark), into HEARD; types the copy the
# function mangle leaves in COPY from them and checks it with Ctrl+Enter. Then reads the groups
# the window shows as sent into SENT, and counts the errors the copy holds against them: WRONG
# signs in the groups copied, MISSED signs of the groups left out at the end.
take_lesson() {
  local lesson=$1 signs=$2 mangle=$3 groups heard g k row
  e2e_activate "$course"
  record_start "$E2E_TMP/lesson$lesson.raw"
  e2e_key alt+Cyrillic_en
  need "lesson $lesson: its copy radiogram opens after the newest sign" \
    e2e_wait_window "Приём: урок $lesson" none 30 >/dev/null
  # The status line tells a reader of its changes at most once a second, so for a moment it may
  # still tell the last sign of the introduction; the lesson's own count comes with its group 1.
  groups=$(reader label 'группа 1 из [0-9]+' | sed -E 's/.* из ([0-9]+).*/\1/')
  e2e_screenshot "lesson$lesson-keying"
  need "lesson $lesson is keyed to its end" keyed_to_end
  e2e_record_stop
  heard=$("$decode" "$E2E_TMP/lesson$lesson.raw" "$rate")
  e2e_log "lesson $lesson heard: $heard"
  read -ra HEARD <<<"$(python3 -c "$ear" "$heard" "$signs" "$groups")"
  "$mangle"
  e2e_activate "$(e2e_wait_window "Приём: урок $lesson" none 5)"
  for ((k = 0; k < ${#COPY[@]}; k += 5)); do
    row="${COPY[*]:k:5}"
    xdotool type --delay 25 "$row"
    xdotool key Return
  done
  e2e_screenshot "lesson$lesson-copy"
  e2e_key ctrl+Return
  need "lesson $lesson: Ctrl+Enter checks the copy and stores the round" \
    e2e_wait_until 10 attempts_are "$lesson"
  read -ra SENT <<<"$(reader text 'Передано' | tail -n +2 | tr '\n' ' ')"
  e2e_check "lesson $lesson: the window shows the $groups groups sent" test "${#SENT[@]}" = "$groups"
  WRONG=0
  MISSED=0
  for ((g = 0; g < ${#SENT[@]}; g++)); do
    [ "${HEARD[g]}" = "${SENT[g]}" ] || e2e_log "group $((g + 1)) was heard as ${HEARD[g]}, sent as ${SENT[g]}"
    if ((g >= ${#COPY[@]})); then
      MISSED=$((MISSED + ${#SENT[g]}))
      continue
    fi
    for ((k = 0; k < 5; k++)); do
      [ "${COPY[g]:k:1}" = "${SENT[g]:k:1}" ] || WRONG=$((WRONG + 1))
    done
  done
  e2e_screenshot "lesson$lesson-checked"
}

# Lesson 1 (K M): the first group's first sign and the third group's last taken for the other.
swap_km() { case $1 in K) echo M ;; *) echo K ;; esac; }
mangle_lesson1() {
  COPY=("${HEARD[@]}")
  COPY[0]="$(swap_km "${COPY[0]:0:1}")${COPY[0]:1}"
  COPY[2]="${COPY[2]:0:4}$(swap_km "${COPY[2]:4:1}")"
}
# Lesson 2 (K M R): the first sign of every group taken for the next sign of the lesson, the
# last group not copied at all. One sign a group keeps the copy's groups nearer to the groups
# sent under them than to any others, so that the check pairs them as the test counts them.
next_sign() { case $1 in K) echo M ;; M) echo R ;; *) echo K ;; esac; }
mangle_lesson2() {
  local g
  COPY=()
  for g in "${HEARD[@]:0:${#HEARD[@]}-1}"; do
    COPY+=("$(next_sign "${g:0:1}")${g:1}")
  done
}

# stored_is <lesson> <wrong> <missed>: the round of the lesson holds the symbols of its groups
# and exactly the errors its copy holds.
stored_is() {
  local sent=$((${#SENT[@]} * 5))
  test "$(query "SELECT symbols_sent, symbols_wrong, symbols_missed, symbols_extra, lesson,
    round(accuracy, 2) = round(100.0 * ($sent - $2 - $3) / $sent, 2)
    FROM attempt WHERE lesson = $1")" = "$sent|$2|$3|0|$1|1"
}
accuracy_of() { query "SELECT accuracy FROM attempt WHERE lesson = $1"; }

if start_program; then
  need "Сервис › Курс... opens the course window" open_course
  e2e_check "a new trainee, named by the login, starts on lesson 1" test "$(reader value 'Урок')" = 1
  e2e_screenshot course-first

  take_lesson 1 KM mangle_lesson1
  e2e_check "lesson 1 keeps its copy's $WRONG wrong signs (two of them on purpose)" \
    stored_is 1 "$WRONG" "$MISSED"
  e2e_check "and passes at $(accuracy_of 1) %" test "$(query 'SELECT accuracy >= 90 FROM attempt')" = 1
  acc1=$(percent "$(accuracy_of 1)")
  e2e_check "the window tells that lesson 1 is passed" \
    reader label "^Урок 1: без ошибок $acc1 % .* Урок сдан: можно переходить к уроку 2\.$"
  e2e_check "and how far: the round's accuracy against the pass mark" \
    reader label "^Последние попытки: $acc1 %; для перехода нужно 90 %\. Урок сдан"
  e2e_activate "$course"
  e2e_key alt+Cyrillic_el
  e2e_check "Следующий урок moves the trainee to lesson 2" e2e_wait_until 5 \
    test "$(query 'SELECT lesson FROM trainee')" = 2
  e2e_check "whose signs are K, M and R" reader label '^Знаки урока: .*K.*M.*R'
  e2e_check "and how far tells of no round at lesson 2 yet" \
    reader label '^Попыток ещё не было; для перехода нужно 90 %'

  take_lesson 2 KMR mangle_lesson2
  e2e_check "lesson 2 keeps its copy's $WRONG wrong signs and the last group's 5 missed" \
    stored_is 2 "$WRONG" "$MISSED"
  e2e_check "and fails at $(accuracy_of 2) %" test "$(query 'SELECT accuracy < 90 FROM attempt WHERE lesson = 2')" = 1
  acc2=$(percent "$(accuracy_of 2)")
  short=$(percent "$(python3 -c "print(90 - $(accuracy_of 2))")")
  e2e_check "the window tells that lesson 2 is not passed" \
    reader label "^Урок 2: без ошибок $acc2 % .* Урок не сдан\.$"
  e2e_check "and how far: $short % short of the pass mark" \
    reader label "^Последние попытки: $acc2 %; .* До перехода не хватает $short %\."
  e2e_check "the trainee stays on lesson 2" test "$(query 'SELECT lesson FROM trainee')" = 2
  e2e_check "the rounds' signs are counted: K and M in both, R in lesson 2 only" test \
    "$(query 'SELECT a.lesson, group_concat(s.sign) FROM attempt_sign s JOIN attempt a
      ON a.id = s.attempt_id GROUP BY a.lesson ORDER BY a.lesson' | tr '\n' ' ')" = \
    "1|75,77 2|75,77,82 "

  # The copies are left unsaved: their questions are answered with No.
  e2e_key alt+q
  for copy in 1 2 3; do
    e2e_process_gone "$E2E_APP_PID" && break
    READER_SECONDS=5 reader press 'Нет' 2>/dev/null
  done
  need "the program ends" e2e_wait_exit 10
fi

if start_program; then
  need "after the restart the course window opens" open_course
  e2e_check "with the trainee on lesson 2" test "$(reader value 'Урок')" = 2
  e2e_check "and how far lesson 2's round left them" \
    reader label "^Последние попытки: $acc2 %; .* До перехода не хватает $short %\."
  e2e_screenshot course-restarted
  e2e_key alt+Cyrillic_ghe
  progress=$(e2e_wait_window "^Успехи: $trainee\$" none 10)
  need "Прогресс... opens the trainee's progress window" test -n "$progress"
  e2e_check "its accuracy chart holds both rounds, up to lesson 2" test \
    "$(reader description 'Точность по попыткам')" = 'Попытка: 2; Урок: 2; Зачёт: 90 %'
  e2e_check "its chart of days holds today" test "$(reader description 'Урок и скорость по дням')" = 'День: 1'
  reader cells 'Ошибки по знакам' >"$E2E_TMP/cells.txt"
  e2e_log "the grid: $(tr '\n' ';' <"$E2E_TMP/cells.txt")"
  for sign in K M R; do
    counts=$(query "SELECT sum(sent) - sum(copied_right), sum(sent) FROM attempt_sign
      WHERE sign = $(printf %d "'$sign")" | tr '|' ' ')
    e2e_check "the grid tells $sign's errors as the database counts them ($counts)" \
      grep -q "^$sign: ошибок ${counts% *} из ${counts#* } " "$E2E_TMP/cells.txt"
  done
  e2e_check "the next sign of the order is untried" grep -q 'ещё не передавался' "$E2E_TMP/cells.txt"
  e2e_screenshot progress-restarted

  e2e_activate "$progress"
  e2e_key alt+Cyrillic_i
  e2e_check "История в CSV... opens the save dialog" e2e_wait_active other "$progress"
  setxkbmap us
  e2e_key ctrl+a
  xdotool type --delay 20 "$E2E_TMP/history.csv"
  e2e_key Return
  e2e_check "the history is saved" e2e_wait_until 5 test -s "$E2E_TMP/history.csv"
  e2e_check "the CSV read back matches the database row by row" \
    python3 "$here/course_csv_check.py" "$db" "$E2E_TMP/history.csv" "$trainee"
  e2e_activate "$E2E_WIN"
  e2e_key alt+q
  e2e_check "the second run ends" e2e_wait_exit 10
fi
e2e_finish
