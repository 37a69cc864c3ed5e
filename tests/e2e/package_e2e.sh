#!/usr/bin/env bash
# The Debian package, as a user gets it: built from this build tree into a temporary folder,
# unpacked into a temporary root, every file in its place, and the installed program keeping
# its settings file in the user's configuration folder, none beside itself.
# Usage: package_e2e.sh <build folder>
source "$(dirname "$0")/lib.sh"
BUILD=$1

e2e_tmp package
ROOT="$E2E_TMP/root"

if ! cpack --config "$BUILD/CPackConfig.cmake" -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1; then
  cat "$E2E_TMP/cpack.log" >&2
  e2e_fail "cpack builds the package"
  e2e_finish
  exit
fi
DEB=$(ls "$E2E_TMP"/package/*.deb)
e2e_check "the package unpacks" dpkg -x "$DEB" "$ROOT"

depends=$(dpkg-deb -f "$DEB" Depends)
e2e_log "Depends: $depends"
for need in libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6multimedia6; do
  e2e_check "the package depends on $need" grep -q "$need" <<<"$depends"
done

PROG="$ROOT/usr/lib/tumbel2"
e2e_check "the binary is in the program folder" test -x "$PROG/Tumbel2"
e2e_check "the installation marker is beside it" test -f "$PROG/Tumbel2.installed"
e2e_check "the manual is in the program folder" test -f "$PROG/manual/ru/index.html"
e2e_check "the language files are in the program folder" test -f "$PROG/Rus.lng"
e2e_check "the course's word lists are in the program folder" test -f "$PROG/course/words-en.txt"
e2e_check "bin/tumbel2 links to the binary" \
  test "$(readlink "$ROOT/usr/bin/tumbel2")" = ../lib/tumbel2/Tumbel2
DESKTOP="$ROOT/usr/share/applications/tumbel2.desktop"
e2e_check "the menu entry validates" desktop-file-validate "$DESKTOP"
e2e_check "the menu entry has an English name" grep -q '^Name=Tumbel' "$DESKTOP"
e2e_check "the menu entry has a Russian name" grep -q '^Name\[ru\]=' "$DESKTOP"
e2e_check "the menu entry is under Education" grep -q '^Categories=.*Education;' "$DESKTOP"
for size in 16 32 48 64 128 256; do
  icon="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/tumbel2.png"
  e2e_check "the ${size}x${size} icon" test "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}"
done
e2e_check "the scalable icon" test -s "$ROOT/usr/share/icons/hicolor/scalable/apps/tumbel2.svg"

# The installed program, started by a user whose configuration folder is empty.
export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"
E2E_PROG="$PROG"
E2E_INI="$XDG_CONFIG_HOME/tumbel2/Tumbel2.ini"
if e2e_start_x && e2e_start_program; then
  e2e_key alt+q
  e2e_check "the installed program ends cleanly" e2e_wait_exit 10
  e2e_check "its settings file is in the configuration folder" test -f "$E2E_INI"
  e2e_check "the settings file holds the frame's placement" test -n "$(e2e_ini FormMain WindowState)"
  e2e_check "the file dialogs start in the home folder" test "$(e2e_ini Paths InitialDir)" = "$HOME/"
  e2e_check "no settings file beside the program" test -z "$(ls "$PROG" | grep -i '\.ini$')"
fi
e2e_finish
