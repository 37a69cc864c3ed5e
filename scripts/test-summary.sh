#!/usr/bin/env bash
# test-summary.sh <name> <ctest log>: one half of `make test` in a few lines: ctest's count and
# the tests that failed, or that its tests never ran.
set -u
name=$1
log=$2
if [ ! -s "$log" ]; then
  echo "$name: its tests did not run (the build or the configuration failed; see above)"
  exit
fi
count=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
echo "$name: ${count:-ctest ended without a summary (see above)}"
sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true
