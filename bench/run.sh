#!/usr/bin/env bash
# Runs the editor benchmarks under the offscreen platform, then prints for every case how long
# the colour memo takes against each of its peers (a ratio above 1: the memo is slower).
#   bench/run.sh [build folder] [Google Benchmark options...]
# TUMBEL_BENCH_PLAIN_PEERS=1 shows the peers' text uncoloured, to see what colouring costs them.
set -euo pipefail

build=${1:-build-bench}
shift || true
binary=$build/bench/tumbel_bench
if [[ ! -x $binary ]]; then
  echo "run.sh: no benchmark program at $binary; build the bench preset first" >&2
  exit 1
fi

json=$(mktemp --suffix=.json)
trap 'rm -f "$json"' EXIT

# The offscreen platform cannot resize native windows and says so for every window.
QT_QPA_PLATFORM=offscreen "$binary" --benchmark_out="$json" --benchmark_out_format=json "$@" 2>&1 |
  grep -v 'does not support propagateSizeHints'

python3 - "$json" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    runs = json.load(f)["benchmarks"]

memo, peers = "TColorMemo", ("QPlainTextEdit", "QScintilla")
times = {}  # case -> editor -> milliseconds, or None for a case that failed
cases = []
for run in runs:
    if run.get("run_type", "iteration") != "iteration":
        continue
    case, editor = run["name"].split("/")[:2]
    if case not in times:
        times[case] = {}
        cases.append(case)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
    times[case][editor] = None if run.get("error_occurred") else run["real_time"] * scale

def cell(value, width, digits):
    return f"{value:>{width}.{digits}f}" if value is not None else f"{'n/a':>{width}}"

# Ratios span several orders of magnitude: three significant digits say more than two decimals.
def ratio(value, width):
    return f"{value:>{width}.3g}" if value is not None else f"{'n/a':>{width}}"

print()
print("Time of one step in ms, and the memo's time over each peer's (above 1: the memo is slower)")
header = f"{'case':<20}{memo:>12}" + "".join(f"{p:>16}" for p in peers)
header += "".join(f"{'memo/' + p:>22}" for p in peers)
print(header)
for case in cases:
    t = times[case]
    row = f"{case:<20}{cell(t.get(memo), 12, 2)}"
    row += "".join(cell(t.get(p), 16, 2) for p in peers)
    for p in peers:
        m, q = t.get(memo), t.get(p)
        row += ratio(m / q if m is not None and q else None, 22)
    print(row)
PY

# The copy check of a received radiogram against the sent one, 10,000 groups each.
echo
"$build/bench/tumbel_training_bench"
