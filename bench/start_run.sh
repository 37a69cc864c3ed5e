#!/usr/bin/env bash
# The start bench: exec to the frame's first paint against a plain Qt main window (and the same
# window with one menu, the price of the first text, and linked against the program's libraries,
# the price of loading them), on a private X server of their own, the
# program from a fresh program folder without settings.
#   bench/start_run.sh [build folder] [rounds] [more programs to set against the peer...]
set -euo pipefail

build=${1:-build-bench}
rounds=${2:-40}
shift 2 || shift $#
bench=$build/bench/tumbel_start_bench
peer=$build/bench/tumbel_start_peer
linked=$build/bench/tumbel_start_peer_linked
if [[ ! -x $bench || ! -x $peer || ! -x $linked || ! -x $build/Tumbel2/Tumbel2 ]]; then
  echo "start_run.sh: no start bench in $build; build the bench preset first" >&2
  exit 1
fi

folder=$(mktemp -d /tmp/tumbel-start.XXXXXX)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
cp -r "$build/Tumbel2" "$folder/program"
rm -f "$folder"/program/*.ini

# Xvfb picks a free display itself and reports it.
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
display=$(timeout 10 head -n 1 "$folder/display")
if [[ -z $display ]]; then
  echo "start_run.sh: no X server could be started" >&2
  exit 1
fi

unset QT_QPA_PLATFORM
DISPLAY=":$display" "$bench" --rounds "$rounds" "$peer" "$peer menu" "$linked" \
  "$folder/program/Tumbel2" "$@"
