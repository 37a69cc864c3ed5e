#!/usr/bin/env bash
# The end-to-end scripts' own verdict, for each mix of results: the exit status ctest reads
# (77 a skip), a skip failing under CI=true, and what is left of the temporary folder; and the
# processes a script started, ended however it ends.
# Usage: lib_test.sh
lib="$(dirname "$0")/lib.sh"
failures=0

# case <passes> <failures> <skips> <CI> <status> <folder left: none|artifacts>
case_() {
  local out status left
  out=$(mktemp -d -t tumbel-lib-test.XXXXXX)
  CI=$4 bash -c '
    source "$1"
    e2e_tmp lib-test
    E2E_PROG=$E2E_TMP/prog
    mkdir "$E2E_PROG"
    head -c 2000000 /dev/zero >"$E2E_TMP/large.bin"
    echo log >"$E2E_TMP/program.log"
    echo "$E2E_TMP" >"$2/tmp"
    for i in $(seq 1 "$3"); do e2e_pass "check $i"; done
    for i in $(seq 1 "$4"); do e2e_fail "check $i"; done
    for i in $(seq 1 "$5"); do e2e_skip "part $i"; done
    e2e_finish
  ' lib-test "$lib" "$out" "$1" "$2" "$3" >"$out/log" 2>&1
  status=$?
  tmp=$(cat "$out/tmp")
  if [ ! -e "$tmp" ]; then left=none
  elif [ -e "$tmp/prog" ] || [ -e "$tmp/large.bin" ] || [ ! -e "$tmp/program.log" ]; then left=all
  else left=artifacts
  fi
  if [ "$status" = "$5" ] && [ "$left" = "$6" ]; then
    echo "PASS: $1 passed, $2 failed, $3 skipped, CI='$4': status $status, left $left"
  else
    echo "FAIL: $1 passed, $2 failed, $3 skipped, CI='$4': status $status (not $5), left $left (not $6)"
    sed 's/^/  /' "$out/log"
    failures=$((failures + 1))
  fi
  rm -rf "$out" "$tmp"
}

case_ 3 0 0 '' 0 none
case_ 3 0 1 '' 77 none
case_ 3 0 1 true 1 artifacts
case_ 3 0 1 false 77 none
case_ 3 1 0 '' 1 artifacts
case_ 3 1 1 '' 1 artifacts
case_ 0 0 0 '' 1 artifacts
# A script that ends early, on an error of its own, still ends what it started.
pid=$(bash -c 'source "$1"; sleep 60 & E2E_PIDS+=($!); echo $!; echo "$no_such_variable"' \
  lib-test "$lib" 2>/dev/null)
sleep 0.2
if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
  echo "PASS: a script that ends early ends what it started"
else
  echo "FAIL: a script that ends early leaves process ${pid:-(none started)} running"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
