#!/bin/bash
# Real X key events typed into memo_demo: Latin text with a US layout, Cyrillic text with a
# Russian one, and the bytes the memo holds, in the OEM code page as the program keeps them.
# Usage: memo_keys_e2e.sh <memo_demo binary>
source "$(dirname "$0")/../e2e/lib.sh"

DEMO=$1
e2e_tmp memo-e2e
DUMP="$E2E_TMP/lines.bin"

# The memo's bytes in hex, without separators.
dump_hex() { od -An -v -tx1 "$DUMP" 2>/dev/null | tr -d ' \n'; }

# expect_bytes <description> <hex>: waits a little for the memo to write its lines.
expect_bytes() {
  local i
  for i in $(seq 1 30); do
    [ "$(dump_hex)" = "$2" ] && break
    sleep 0.1
  done
  if [ "$(dump_hex)" = "$2" ]; then
    e2e_pass "$1"
  else
    e2e_fail "$1: expected $2, the memo holds $(dump_hex)"
  fi
}

if ! e2e_start_x; then
  e2e_fail "an X server starts"
  e2e_finish
  exit
fi
setxkbmap -layout us
"$DEMO" --empty --oem --dump "$DUMP" >"$E2E_TMP/demo.log" 2>&1 &
E2E_APP_PID=$!
if ! WIN=$(e2e_wait_window '^memo_demo$' none 10) || ! e2e_activate "$WIN"; then
  e2e_fail "the memo_demo window appears"
  e2e_finish
  exit
fi
# The top memo holds the focus; a click in it makes sure.
xdotool mousemove --window "$WIN" 200 100 click 1
sleep 0.3

xdotool type --delay 50 'Hi 5'
expect_bytes "Latin letters, a blank and a digit arrive unchanged" "486920350d0a"

e2e_key Return
expect_bytes "Enter breaks the line" "486920350d0a0d0a"

setxkbmap -layout ru
sleep 0.5
# The keys G H B D T N and Shift+F of a Russian layout, named by what they type there.
xdotool key --delay 50 Cyrillic_pe Cyrillic_er Cyrillic_i Cyrillic_ve Cyrillic_ie Cyrillic_te
xdotool key --delay 50 Cyrillic_A Cyrillic_YA Cyrillic_io
expect_bytes "Cyrillic letters are OEM bytes, capital A is 128" \
  "486920350d0aafe0a8a2a5e2809ff10d0a"

e2e_key BackSpace
e2e_key Left
e2e_key Delete
expect_bytes "Backspace and Delete remove OEM characters" "486920350d0aafe0a8a2a5e2800d0a"

# Ctrl+С and Ctrl+М (the C and V keys): copy nothing, paste that nothing; Ctrl+Ф (A) does nothing.
e2e_key ctrl+Cyrillic_es
e2e_key ctrl+Cyrillic_em
e2e_key ctrl+Cyrillic_ef
xdotool key --delay 50 Cyrillic_ze
expect_bytes "Ctrl with keys of the Russian layout types no character" \
  "486920350d0aafe0a8a2a5e280a70d0a"

setxkbmap -layout us
e2e_finish
