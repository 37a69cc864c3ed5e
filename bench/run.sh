#!/usr/bin/env bash
# Runs the editor benchmarks under the offscreen platform, then prints one table: every case at
# every size for the colour memo and its peers, the memo's time over each peer's (above 1: the
# memo is slower) and the growth of each editor's time from the smallest text to the largest.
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
editors = (memo,) + peers
times = {}  # (case, size) -> editor -> milliseconds, or None for a case that failed
peaks = {}  # size -> editor -> MB taken by the text when the editor was set up
cases, sizes = [], []
for run in runs:
    if run.get("run_type", "iteration") != "iteration":
        continue
    case, size, editor = run["name"].split("/")[:3]
    if case not in cases:
        cases.append(case)
    if size not in sizes:
        sizes.append(size)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
    times.setdefault((case, size), {})[editor] = (
        None if run.get("error_occurred") else run["real_time"] * scale)
    if case == "open" and "peak_MB" in run:
        peaks.setdefault(size, {})[editor] = run["peak_MB"]

def cell(value, width, digits=2):
    return f"{value:>{width}.{digits}f}" if value is not None else f"{'n/a':>{width}}"

# Ratios span several orders of magnitude: three significant digits say more than two decimals.
def ratio(a, b, width):
    return f"{a / b:>{width}.3g}" if a is not None and b else f"{'n/a':>{width}}"

def line(label, size, values):
    row = f"{label:<28}{size:>8}" + "".join(cell(values.get(e), 16) for e in editors)
    row += "".join(ratio(values.get(memo), values.get(p), 16) for p in peers)
    print(row)

print()
print("Time of one step in ms; memo/peer above 1: the memo is slower; "
      f"growth: time at {sizes[-1] if sizes else '?'} lines over time at {sizes[0] if sizes else '?'}")
print(f"{'case':<28}{'lines':>8}" + "".join(f"{e:>16}" for e in editors)
      + "".join(f"{'memo/' + p[:10]:>16}" for p in peers))
for case in cases:
    label = case
    measured = [s for s in sizes if (case, s) in times]
    for size in measured:
        line(label, size, times[(case, size)])
        label = ""
    if len(measured) > 1:
        first, last = times[(case, measured[0])], times[(case, measured[-1])]
        row = f"{'':<28}{'growth':>8}"
        row += "".join(ratio(last.get(e), first.get(e), 16) for e in editors)
        print(row)
if peaks:
    print()
    print("Peak memory in MB while the editor takes the text and paints it")
    for size in sizes:
        if size in peaks:
            line("peak memory", size, peaks[size])
PY

# The copy check of a received radiogram against the sent one, 1,000 to 100,000 groups.
echo
"$build/bench/tumbel_training_bench"

# The keyer: one hour of audio keyed alone and written (of_real_time: the share of real time it
# takes), against a text-to-Morse converter keying the same hour and against writing as many bytes;
# and the memory of playing a 20 MB radiogram (growth_MB: over two hours of audio pulled).
echo
"$build/bench/tumbel_morse_bench" --benchmark_out="$json" --benchmark_out_format=json
python3 - "$json" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    runs = {run["name"].split("/iterations")[0]: run for run in json.load(f)["benchmarks"]
            if run.get("run_type", "iteration") == "iteration"}

def ms(name):
    run = runs.get(name)
    if not run or run.get("error_occurred"):
        return None
    return run["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]

def line(label, ours, other, other_label):
    a, b = ms(ours), ms(other)
    if a is None:
        print(f"{label:<44}n/a")
    elif b is None:
        print(f"{label:<44}{a:>9.1f} ms   ({other_label}: n/a)")
    else:
        print(f"{label:<44}{a:>9.1f} ms   {other_label} {b:>9.1f} ms   ratio {a / b:.3g}")

print()
print("One hour of audio; ratio above 1: the keyer takes longer")
line("keying, plain, against the converter", "KeyOneHour/plain", "PeerKeysOneHour", "converter")
line("WAV export, plain, against writing alone", "KeyOneHourToWav/plain", "WriteOneHourOfBytes",
     "writing")
line("WAV export, band conditions, against writing", "KeyOneHourToWav/band_conditions",
     "WriteOneHourOfBytes", "writing")
PY

# The progress window opened over 100 to 100,000 rounds, up to its first paint, beside the
# store's reads alone (per_round: the seconds per round of the history).
echo
QT_QPA_PLATFORM=offscreen "$build/bench/tumbel_progress_bench" 2>&1 |
  grep -v 'does not support propagateSizeHints'
