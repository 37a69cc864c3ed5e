#!/usr/bin/env bash
# Runs the generator benchmark and prints, for every table and size, the former and the
# straightforward draws' times over the program's (above 1: the program's version is faster).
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
    if run.get("run_type", "iteration") != "iteration":
        continue
    case, kind, groups = run["name"].split("/")[:3]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
    times.setdefault((case, int(groups)), {})[kind] = run["real_time"] * scale

def ratio(slow, fast):
    return f"{slow / fast:>16.3g}" if slow and fast else f"{'n/a':>16}"

print()
print("Generator draws in ms, and the other versions' times over the program's (above 1: the")
print("program's version is faster)")
print(f"{'case':>12}{'groups':>10}{'fast':>12}{'former':>12}{'straight':>12}{'former/fast':>16}{'straight/fast':>16}")
for case, groups in sorted(times):
    t = times[(case, groups)]
    fast, former, straight = t.get("Fast"), t.get("Former"), t.get("Straight")
    cell = lambda v: f"{v:>12.2f}" if v else f"{'n/a':>12}"
    print(f"{case:>12}{groups:>10}{cell(fast)}{cell(former)}{cell(straight)}{ratio(former, fast)}{ratio(straight, fast)}")
PY
