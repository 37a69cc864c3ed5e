#!/usr/bin/env bash
# The frame as a user meets it: first start without settings, Alt+Q, the settings file it
# writes, the placement restored, a maximised close, damaged settings files, a folder that
# cannot be written.
# Usage: frame_e2e.sh <built program folder>
source "$(dirname "$0")/lib.sh"
e2e_setup "$1" || exit 1

# First start: no settings file. The frame shows; Alt+Q ends the program and writes the file.
rm -f "$E2E_INI"
if e2e_start_program; then
  e2e_screenshot frame
  e2e_key alt+q
  e2e_check "Alt+Q ends the program" e2e_wait_exit 10
fi
e2e_check "the settings file is created" test -f "$E2E_INI"
e2e_check "Paths InitialDir is the program folder" \
  test "$(e2e_ini Paths InitialDir)" = "$E2E_PROG/"
for key in WindowState Top Left Width Height; do
  e2e_check "FormMain $key is written" test -n "$(e2e_ini FormMain $key)"
  e2e_check "FormAbout $key is written" test -n "$(e2e_ini FormAbout $key)"
done
e2e_check "the frame ended in normal state" test "$(e2e_ini FormMain WindowState)" = wsNormal
e2e_check "lines end in CR LF" grep -q $'\r$' "$E2E_INI"

# A placement of our own comes back: the second run writes the same bounds again.
sed -i -e 's/^Top=.*/Top=120\r/' -e 's/^Left=.*/Left=210\r/' \
  -e 's/^Width=.*/Width=700\r/' -e 's/^Height=.*/Height=450\r/' "$E2E_INI"
if e2e_start_program; then
  geometry=$(xdotool getwindowgeometry "$E2E_WIN")
  e2e_check "the restored window is 700x450 (got: $geometry)" grep -q 'Geometry: 700x450' <<<"$geometry"
  e2e_key alt+q
  e2e_check "the second run ends" e2e_wait_exit 10
fi
for pair in Top=120 Left=210 Width=700 Height=450; do
  e2e_check "FormMain keeps $pair" test "$(e2e_ini FormMain "${pair%%=*}")" = "${pair#*=}"
done

# Closed while maximised: only WindowState is written; the bounds of the last normal run stay.
sed -i 's/^WindowState=.*/WindowState=WSMAXIMIZED\r/' "$E2E_INI"
if e2e_start_program; then
  e2e_screenshot frame-maximised
  e2e_key alt+q
  e2e_check "the maximised run ends" e2e_wait_exit 10
fi
e2e_check "a maximised close writes wsMaximized" \
  test "$(e2e_ini FormMain WindowState)" = wsMaximized
for pair in Top=120 Left=210 Width=700 Height=450; do
  e2e_check "a maximised close keeps $pair" test "$(e2e_ini FormMain "${pair%%=*}")" = "${pair#*=}"
done

# A damaged settings file: garbage, an unterminated header, binary bytes, a 3000-character
# value, invalid integers and an unknown window state. The program starts with defaults for the
# bad values, and only the keys it writes change.
long=$(head -c 3000 /dev/zero | tr '\0' 'x')
{
  printf 'garbage line without equals\r\n'
  printf '[Paths\r\n'
  printf 'Language=Rus.lng\r\n'
  printf '[Paths]\r\nOnlineHelpAddress=%s\r\nUnknown=\x01\x02\xff\xfe\r\n' "$long"
  printf '[FormMain]\r\nTop=abc\r\nLeft=0x\r\nWidth=99999999999\r\nHeight=-\r\nWindowState=wsHuge\r\n'
  printf '[Other]\r\nKeep=this line\r\n'
} >"$E2E_INI"
cp "$E2E_INI" "$E2E_TMP/damaged.ini"
if e2e_start_program; then
  geometry=$(xdotool getwindowgeometry "$E2E_WIN")
  e2e_check "bad bounds give the built-in size 783x400 (got: $geometry)" grep -q 'Geometry: 783x400' <<<"$geometry"
  e2e_key alt+q
  e2e_check "the run with a damaged file ends" e2e_wait_exit 10
fi
e2e_check "unknown lines survive the rewrite" grep -q 'garbage line without equals' "$E2E_INI"
e2e_check "binary bytes survive the rewrite" grep -q $'Unknown=\x01\x02\xff\xfe' "$E2E_INI"
e2e_check "the long value survives the rewrite" grep -q "OnlineHelpAddress=$long" "$E2E_INI"
e2e_check "a foreign key survives the rewrite" grep -q 'Keep=this line' "$E2E_INI"
e2e_check "the bad window state is replaced" test "$(e2e_ini FormMain WindowState)" = wsNormal

# A program folder that cannot be written: the error box names the file, and the program
# still ends once the boxes are answered.
rm -f "$E2E_INI"
chmod 555 "$E2E_PROG"
runner=()
[ "$(id -u)" -eq 0 ] && runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
# Root writes anywhere; the program runs as nobody then. Where even that user can write the
# folder (or cannot be taken on), there is nothing to test.
if ! "${runner[@]}" sh -c 'test ! -w "$1"' unwritable "$E2E_PROG"; then
  e2e_skip "a folder that cannot be written: $(id -un) can write it, as ${runner[*]:-itself}"
elif e2e_start_program "${runner[@]}"; then
  e2e_key alt+q
  box=$(e2e_wait_window '^Tumbel 2\.0$' "$E2E_WIN")
  e2e_check "an error box appears" test -n "$box"
  e2e_screenshot unwritable-error
  # A message box copies its text with Ctrl+C; xclip reads it back while the program runs.
  [ -n "$box" ] && xdotool windowactivate --sync "$box" >/dev/null 2>&1
  e2e_key ctrl+c
  text=$(xclip -o -selection clipboard 2>/dev/null; true)
  e2e_check "the error names the settings file (got: $text)" \
    grep -q "Unable to write to $E2E_PROG/Tumbel2.ini" <<<"$text"
  for i in $(seq 1 10); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || break
    e2e_key Return
  done
  e2e_check "the program ends after the error boxes" e2e_wait_exit 10
fi
chmod 755 "$E2E_PROG"
e2e_check "no settings file was written" test ! -e "$E2E_INI"

e2e_finish
