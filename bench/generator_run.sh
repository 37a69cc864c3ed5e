#!/usr/bin/env bash
# Runs the generator benchmark and prints, for every size, the straightforward draws' time over
# the fast ones' (above 1: the fast version is faster).
#   bench/generator_run.sh [build folder] [Google Benchmark options...]
set -euo pipefail

build=${1:-build-bench}
shift || true
binary=$build/bench/tumbel_generator_bench
if [[ ! -x $binary ]]; then
  echo "generator_run.sh: no benchmark program at $binary; build the bench preset first" >&2
  exit 1
fi

json=$(mktemp --suffix=.json)
trap 'rm -f "$json"' EXIT
"$binary" --benchmark_out="$json" --benchmark_out_format=json "$@"

python3 - "$json" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    runs = json.load(f)["benchmarks"]
times = {}
for run in runs:
    if run.get("run_type", "iteration") != "iteration" or not run["name"].startswith("Draws/"):
        continue
    _, kind, groups = run["name"].split("/")[:3]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
    times.setdefault(int(groups), {})[kind] = run["real_time"] * scale

print()
print("Generator draws in ms, and the straightforward time over the fast one")
print(f"{'groups':>10}{'fast':>12}{'straight':>12}{'straight/fast':>16}")
for groups in sorted(times):
    t = times[groups]
    fast, straight = t.get("Fast"), t.get("Straight")
    ratio = f"{straight / fast:>16.3g}" if fast and straight else f"{'n/a':>16}"
    print(f"{groups:>10}{fast:>12.2f}{straight:>12.2f}{ratio}")
PY
