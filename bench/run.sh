#!/usr/bin/env bash
# Runs the editor benchmarks under the offscreen platform, then prints one table: every case at
# every size for the colour memo and its peers, the memo's time over each peer's (above 1: the
# memo is slower) and the growth of each editor's time from the smallest text to the largest.
# Each editor runs in a process of its own, the three in turn, round by round, each round in
# another order, so that all see the same machine; the table shows the median of the rounds.
#   bench/run.sh [build folder] [Google Benchmark options...]
# TUMBEL_BENCH_ROUNDS sets the number of rounds (3 unless set), TUMBEL_BENCH_ACCESSIBLE_ROUNDS
# those of the accessibility rows (as many unless set).
# TUMBEL_BENCH_PLAIN_PEERS=1 shows the peers' text uncoloured, to see what colouring costs them.
set -euo pipefail

build=${1:-build-bench}
shift || true
binary=$build/bench/tumbel_bench
if [[ ! -x $binary ]]; then
  echo "run.sh: no benchmark program at $binary; build the bench preset first" >&2
  exit 1
fi
rounds=${TUMBEL_BENCH_ROUNDS:-3}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

editors=(TColorMemo QPlainTextEdit QScintilla)
for ((round = 0; round < rounds; ++round)); do
  for ((turn = 0; turn < ${#editors[@]}; ++turn)); do
    editor=${editors[(round + turn) % ${#editors[@]}]}
    echo "run.sh: round $((round + 1)) of $rounds, $editor" >&2
    # The offscreen platform cannot resize native windows and says so for every window.
    QT_QPA_PLATFORM=offscreen "$binary" --editor="$editor" \
      --benchmark_out="$results/$round-$editor.json" --benchmark_out_format=json "$@" 2>&1 |
      grep -v 'does not support propagateSizeHints'
  done
done

python3 - "$results"/*.json <<'PY'
import json
import statistics
import sys

memo, peers = "TColorMemo", ("QPlainTextEdit", "QScintilla")
editors = (memo,) + peers
samples = {}  # (case, size) -> editor -> milliseconds of every round, None for a failed round
memory = {}  # (figure, size) -> editor -> MB of every round
cases, sizes = [], []
for path in sys.argv[1:]:
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    for run in runs:
        if run.get("run_type", "iteration") != "iteration":
            continue
        case, size, editor = run["name"].split("/")[:3]
        if case not in cases:
            cases.append(case)
        if size not in sizes:
            sizes.append(size)
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
        samples.setdefault((case, size), {}).setdefault(editor, []).append(
            None if run.get("error_occurred") else run["real_time"] * scale)
        if case == "open":
            for figure in ("rest_MB", "peak_MB"):
                if figure in run:
                    memory.setdefault((figure, size), {}).setdefault(editor, []).append(run[figure])

# A case that failed in any round has no figure: a median of the rounds that worked would hide it.
def median(values):
    return None if not values or None in values else statistics.median(values)

times = {key: {e: median(v) for e, v in by.items()} for key, by in samples.items()}
mbs = {key: {e: median(v) for e, v in by.items()} for key, by in memory.items()}
rounds = max((len(v) for by in samples.values() for v in by.values()), default=0)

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
print(f"Time of one step in ms, the median of {rounds} rounds; memo/peer above 1: the memo is "
      f"slower; growth: time at {sizes[-1] if sizes else '?'} lines over time at "
      f"{sizes[0] if sizes else '?'}")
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
if mbs:
    print()
    print("Memory in MB the editor took for the text: held at rest once shown, and at its peak "
          "while taking the text and painting it")
    for figure, label in (("rest_MB", "memory at rest"), ("peak_MB", "peak memory")):
        for size in sizes:
            if (figure, size) in mbs:
                line(label, size, mbs[(figure, size)])
PY

# The keystroke and its undo at 354k lines with the toolkit's accessibility active and off.
"$(dirname "$0")/accessibility_run.sh" "$build" "${TUMBEL_BENCH_ACCESSIBLE_ROUNDS:-$rounds}"

# The copy check of a received radiogram against the sent one, 1,000 to 100,000 groups.
echo
"$build/bench/tumbel_training_bench"

# The keyer: one hour of audio keyed alone and written (of_real_time: the share of real time it
# takes), against a text-to-Morse converter keying the same hour and against writing as many bytes,
# the two taking turns round by round (medians of the rounds); and the memory of playing a 20 MB
# radiogram (growth_MB: over two hours of audio pulled).
echo
json=$results/morse.json
"$build/bench/tumbel_morse_bench" --benchmark_out="$json" --benchmark_out_format=json
python3 - "$json" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    runs = {run["name"].split("/iterations")[0]: run for run in json.load(f)["benchmarks"]
            if run.get("run_type", "iteration") == "iteration"}

def line(label, name, other_label=None):
    run = runs.get(name)
    if not run or run.get("error_occurred"):
        print(f"{label:<44}n/a")
    elif "peer_ms" not in run:
        missing = f"   ({other_label}: n/a)" if other_label else ""
        print(f"{label:<44}{run['ours_ms']:>9.1f} ms{missing}")
    else:
        print(f"{label:<44}{run['ours_ms']:>9.1f} ms   {other_label} {run['peer_ms']:>9.1f} ms   "
              f"ratio {run['ratio']:.3g}")

print()
print("One hour of audio, medians of rounds taken in turn; ratio above 1: the keyer takes longer")
line("keying, plain, against the converter", "KeyingAgainstConverter", "converter")
line("keying, band conditions", "KeyingWithBandConditions")
line("WAV export, plain, against writing alone", "ExportAgainstWriting/plain", "writing")
line("WAV export, band conditions, against writing", "ExportAgainstWriting/band_conditions",
     "writing")
PY

# The progress window opened over 100 to 100,000 rounds, up to its first paint, beside the
# store's reads alone (per_round: the seconds per round of the history).
echo
QT_QPA_PLATFORM=offscreen "$build/bench/tumbel_progress_bench" 2>&1 |
  grep -v 'does not support propagateSizeHints'
