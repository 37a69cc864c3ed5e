#!/usr/bin/env bash
# A trainee takes a lesson as a user does, through a sound server of the test's own: Сервис ›
# Курс... opens the course window, "Начать урок" keys the newest sign alone five times, then the
# lesson into a copy radiogram titled with it; the trainee types a copy and Ctrl+Enter checks
# it, and the round is in the database beside the program. "Сдать зачёт" then keys a test with no
# newest sign before it, and its copy is stored as a test judged by its rule.
# Usage: course_e2e.sh <built program folder> <morse_decode>
source "$(dirname "$0")/../e2e/lib.sh"
decode=$2
e2e_setup "$1" || exit 1

rate=22050
# A long lead-in: the recording of a stream that has just started may stutter at first.
printf '[Morse]\r\nSampleRate=%s\r\nVolume=70\r\nLeadIn=1000\r\n[Course]\r\nCharSpeed=150\r\nOverallSpeed=150\r\nFarnsworth=0\r\nTestCharSpeed=150\r\nTestOverallSpeed=150\r\n' \
  "$rate" >"$E2E_INI"

e2e_check "the test's sound server runs" e2e_start_sound_server "$rate"

db="$E2E_PROG/Tumbel2.sqlite"
# The build's program folder may hold the developer's own trainees.
rm -f "$db" "$db-wal" "$db-shm"
# query <sql>: the rows of a query of the database, fields apart by "|".
query() {
  python3 -c 'import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]):
    print("|".join(str(v) for v in row))' "$db" "$1" 2>/dev/null
}
# wait_attempts <count>: waits up to 10 seconds for the database to hold that many rounds.
wait_attempts() {
  local i
  for i in $(seq 1 100); do
    [ "$(query 'SELECT count(*) FROM attempt')" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

if e2e_start_program env PULSE_SERVER="$PULSE_SERVER"; then
  e2e_key alt+Cyrillic_es
  e2e_key Cyrillic_ka
  course=$(e2e_wait_window '^Курс$' none 10)
  e2e_check "Сервис › Курс... opens the course window" test -n "$course"
  e2e_screenshot course-window
  e2e_check "the trainee's database is made beside the program" test -f "$db"
  e2e_activate "$course"
  e2e_record_start "$E2E_TMP/round.raw"
  # "Начать урок" by its mnemonic.
  e2e_key alt+Cyrillic_en
  e2e_screenshot introduction
  copy=$(e2e_wait_window 'Приём: урок 1' none 30)
  e2e_check "after the newest sign the copy radiogram opens, titled with the lesson" \
    test -n "$copy"
  # The keying goes on for a while: what was heard by now is the newest sign alone.
  e2e_record_stop
  heard=$("$decode" "$E2E_TMP/round.raw" "$rate")
  e2e_log "heard before the copy opened: $heard"
  # M and the Cyrillic М are keyed alike; the decoder may name either.
  e2e_check "the newest sign is keyed alone five times first" \
    grep -qxE 'MMMMM|ИИИИИ|МММММ' <<<"${heard// /}"
  e2e_activate "$E2E_WIN"
  xdotool type --delay 40 'kmmkm kkmmk'
  e2e_screenshot copy
  e2e_key ctrl+Return
  e2e_check "Ctrl+Enter in the copy checks it and the round is stored" wait_attempts 1
  e2e_screenshot checked
  round=$(query 'SELECT lesson, char_speed, symbols_sent > 10, symbols_wrong + symbols_missed > 0 FROM attempt')
  e2e_log "the round stored (lesson, speed, sent, errors): $round"
  e2e_check "the round keeps the lesson, its speed, what was sent and the errors" \
    test "$round" = "1|150|1|1"
  e2e_check "and its signs are the lesson's, K and M" test \
    "$(query 'SELECT sign FROM attempt_sign ORDER BY sign' | tr '\n' ' ')" = "75 77 "

  e2e_activate "$course"
  # "Сдать зачёт" by its mnemonic.
  e2e_key alt+Cyrillic_che
  test_copy=$(e2e_wait_window 'Приём: зачёт, урок 1' none 30)
  e2e_check "a test opens its copy at once, with no newest sign first" test -n "$test_copy"
  e2e_activate "$E2E_WIN"
  xdotool type --delay 40 'kmmkm'
  e2e_key ctrl+Return
  e2e_check "the test's copy is checked and stored" wait_attempts 2
  e2e_screenshot test-checked
  outcome=$(query 'SELECT is_test, test_rule, test_passed, char_speed FROM attempt ORDER BY id DESC LIMIT 1')
  e2e_log "the test stored (test, rule, passed, speed): $outcome"
  e2e_check "a copy of one group of many fails the test by errors per text, kept as a test" \
    test "$outcome" = "1|errors<=5|0|150"
fi
e2e_finish
