#!/usr/bin/env bash
# The editors with the toolkit's accessibility active, as while a screen reader runs, against
# the same editors with it off: a keystroke in the middle and its undo at 354k lines. Each
# editor runs on an X server, a session bus and an accessibility bus of this run's own, with
# accessibility off and on in turn, round by round, each round in another order; the table shows
# the median of the rounds and the accessibility events that reached the reader per step.
#   bench/accessibility_run.sh [build folder] [rounds]
set -euo pipefail

build=${1:-build-bench}
rounds=${2:-5}
binary=$build/bench/tumbel_bench
if [[ ! -x $binary ]]; then
  echo "accessibility_run.sh: no benchmark program at $binary; build the bench preset first" >&2
  exit 1
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

folder=$(mktemp -d /tmp/tumbel-a11y-bench.XXXXXX)
pids=()
cleanup() {
  ((${#pids[@]})) && kill "${pids[@]}" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT

# Xvfb picks a free display itself and reports it.
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
pids+=($!)
display=$(timeout 10 head -n 1 "$folder/display")
if [[ -z $display ]]; then
  echo "accessibility_run.sh: no X server could be started" >&2
  exit 1
fi
export DISPLAY=":$display"
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export XDG_RUNTIME_DIR=$folder/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
up=
for _ in $(seq 1 200); do
  if dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; then
    up=1
    break
  fi
  sleep 0.05
done
if [[ -z $up ]]; then
  echo "accessibility_run.sh: the accessibility bus did not start" >&2
  exit 1
fi

editors=(TColorMemo QPlainTextEdit QScintilla)
modes=(off on)
for ((round = 0; round < rounds; ++round)); do
  for ((turn = 0; turn < ${#editors[@]} * 2; ++turn)); do
    editor=${editors[(round + turn / 2) % ${#editors[@]}]}
    mode=${modes[(round + turn) % 2]}
    echo "accessibility_run.sh: round $((round + 1)) of $rounds, $editor, accessibility $mode" >&2
    if [[ $mode == on ]]; then
      set -- env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$binary" --accessible
    else
      set -- "$binary"
    fi
    if ! "$@" --editor="$editor" --benchmark_filter='^(keystroke, middle|undo of a keystroke)/354k/' \
      --benchmark_out="$folder/$round-$editor-$mode.json" --benchmark_out_format=json \
      >"$folder/log" 2>&1; then
      cat "$folder/log" >&2
      exit 1
    fi
  done
done

python3 - "$folder"/*-o*.json <<'PY'
import json
import os
import statistics
import sys

editors = ("TColorMemo", "QPlainTextEdit", "QScintilla")
samples = {}  # (case, editor, mode) -> milliseconds of every round, None for a failed round
cpu = {}  # the same in processor time, which the X server's own work does not blur
events = {}  # (case, editor) -> events per step of every round
for path in sys.argv[1:]:
    mode = os.path.basename(path).rsplit("-", 1)[1][:-5]
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    for run in runs:
        case, _, editor = run["name"].split("/")[:3]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
        for figures, key in ((samples, "real_time"), (cpu, "cpu_time")):
            figures.setdefault((case, editor, mode), []).append(
                None if run.get("error_occurred") else run[key] * scale)
        if mode == "on" and "a11y_events" in run:
            events.setdefault((case, editor), []).append(run["a11y_events"])

def median(values):
    return None if not values or None in values else statistics.median(values)

def cell(value, width, form="{:.3f}"):
    return f"{form.format(value):>{width}}" if value is not None else f"{'n/a':>{width}}"

rounds = max((len(v) for v in samples.values()), default=0)
print()
print(f"Accessibility active against off at 354k lines: ms of one step, the median of {rounds} "
      "rounds; on/off above 1: accessibility costs that much (cpu: the same in processor time); "
      "memo/peer: the memo's figure with accessibility on over the peer's")
print(f"{'case':<24}{'editor':<16}{'off':>10}{'on':>10}{'on/off':>9}{'cpu off':>10}"
      f"{'cpu on':>10}{'on/off':>9}{'events':>8}{'memo/peer':>11}")

def ratio(a, b):
    return a / b if a is not None and b else None

for case in ("keystroke, middle", "undo of a keystroke"):
    memo_on = median(samples.get((case, editors[0], "on")))
    for editor in editors:
        off, on = (median(samples.get((case, editor, m))) for m in ("off", "on"))
        cpu_off, cpu_on = (median(cpu.get((case, editor, m))) for m in ("off", "on"))
        ev = median(events.get((case, editor)))
        versus = ratio(memo_on, on) if editor != editors[0] else None
        print(f"{case:<24}{editor:<16}{cell(off, 10)}{cell(on, 10)}"
              f"{cell(ratio(on, off), 9, '{:.2f}')}{cell(cpu_off, 10)}{cell(cpu_on, 10)}"
              f"{cell(ratio(cpu_on, cpu_off), 9, '{:.2f}')}{cell(ev, 8, '{:.1f}')}"
              f"{cell(versus, 11, '{:.3g}')}")
PY
