#!/usr/bin/env bash
# Takes the screenshots of the manual's first lesson and progress pages from the real program
# under a private X server with a sound server of its own: the course window before the first
# round, the newest sign keyed, the copy typed, the round checked, and the progress window
# after three rounds (lesson 1 passed, lesson 2 failed, then passed).
# Usage: devtools/lesson-screenshots.sh <built program folder> <morse_decode> <ru|en>
# Writes resources/manual/<ru|en>/images/lesson-*.png and progress.png.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/tests/e2e/lib.sh"
DECODE=$2
LOCALE=$3
OUT="$ROOT/resources/manual/$LOCALE/images"
mkdir -p "$OUT"
e2e_setup "$1" || exit 1
rm -f "$E2E_PROG"/Tumbel2.sqlite*

rate=22050
{
  printf '[FormMain]\r\nTop=20\r\nLeft=10\r\nWidth=600\r\nHeight=520\r\n'
  printf '[FormCourse]\r\nTop=20\r\nLeft=400\r\n'
  printf '[Morse]\r\nSampleRate=%s\r\nVolume=70\r\nLeadIn=1000\r\n' "$rate"
  printf '[Course]\r\nCharSpeed=150\r\nOverallSpeed=150\r\nFarnsworth=0\r\n'
  [ "$LOCALE" = en ] && printf '[Paths]\r\nLanguage=Eng.lng\r\n'
} >"$E2E_INI"
if [ "$LOCALE" = en ]; then
  trainee=Smith course_keys=(alt+t c) start=alt+s next=alt+x progress_key=alt+g
  course_title='^Course$' copy_title='Copy: lesson' progress_title='^Progress: '
else
  trainee=Иванов course_keys=(alt+Cyrillic_es Cyrillic_ka) start=alt+Cyrillic_en
  next=alt+Cyrillic_el progress_key=alt+Cyrillic_ghe
  course_title='^Курс$' copy_title='Приём: урок' progress_title='^Успехи: '
fi

e2e_start_sound_server "$rate" || exit 1
# shot <window> <name>: the window raised over the others, as it shows.
shot() {
  xdotool windowraise "$1"
  sleep 0.6
  import -window "$1" "$OUT/$2.png" && e2e_log "shot: $OUT/$2.png"
}

# keying: true while the recording has sounded within its last two seconds.
keying() {
  local extent
  extent=$("$DECODE" "$1" "$rate" --extent)
  [[ $extent == silent* ]] && return 0
  awk '{ exit !($3 - $2 < 2) }' <<<"$extent"
}

# round <lesson> <signs> <errors> [name of the shots]: one round, its copy typed from what was
# heard with the given number of signs taken for another.
round() {
  local lesson=$1 signs=$2 errors=$3 name=${4:-} raw="$E2E_TMP/round.raw" heard groups=() g k
  e2e_activate "$COURSE"
  e2e_record_start "$raw"
  e2e_key "$start"
  [ -n "$name" ] && shot "$COURSE" "$name-introduction"
  e2e_wait_window "$copy_title $lesson" none 30 >/dev/null
  sleep 3
  while keying "$raw"; do sleep 1; done
  e2e_record_stop
  heard=$("$DECODE" "$raw" "$rate" | sed 'y/КМРС/KMRS/')
  for g in $heard; do
    [[ $g =~ ^[$signs]{5}$ ]] && groups+=("$g")
  done
  for ((k = 0; k < errors && k < ${#groups[@]}; k++)); do
    g=${groups[k]}
    groups[k]="${signs:0:1}${g:1}"
    [ "$g" = "${groups[k]}" ] && groups[k]="${signs:1:1}${g:1}"
  done
  xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1
  for ((k = 0; k < ${#groups[@]}; k += 5)); do
    xdotool type --delay 20 "${groups[*]:k:5}"
    xdotool key Return
  done
  [ -n "$name" ] && shot "$E2E_WIN" "$name-copy"
  e2e_key ctrl+Return
  sleep 1
  if [ -n "$name" ]; then
    shot "$COURSE" "$name-checked"
    shot "$E2E_WIN" "$name-marked"
  fi
}

e2e_start_program env PULSE_SERVER="$PULSE_SERVER" USER="$trainee" || exit 1
for key in "${course_keys[@]}"; do e2e_key "$key"; done
COURSE=$(e2e_wait_window "$course_title" none 10) || exit 1
e2e_activate "$COURSE"
shot "$COURSE" lesson-course
round 1 KM 2 lesson
e2e_activate "$COURSE"
e2e_key "$next"
round 2 KMR 20
round 2 KMR 1
e2e_activate "$COURSE"
e2e_key "$progress_key"
PROGRESS=$(e2e_wait_window "$progress_title" none 10) || exit 1
xdotool windowmove "$PROGRESS" 10 10
sleep 1
shot "$PROGRESS" progress
e2e_finish
