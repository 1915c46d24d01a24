#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmark programs in a release build (build-bench/), runs every
# one of them offscreen and prints the figures the speed goals are judged by.
# Each goal is a ratio taken within one run; the programs repeat their
# measurements and the summary gives the medians. Extra arguments go to every
# program (e.g. --benchmark_filter=pageShownAgain; programs with nothing that matches
# are left out of the summary). Takes a few minutes, most of it the 9600 bit/s
# status trickles (7 s a view) and the device searches (7 s each); the
# start-up benchmark starts fifty processes.
set -euo pipefail
cd "$(dirname "$0")/.."
MATRIX_BUILD_DIR=build-bench MATRIX_BUILD_TYPE=Release \
  scripts/build.sh -DMATRIX_BUILD_BENCH=ON -DMATRIX_BUILD_TESTS=OFF >/dev/null

export QT_QPA_PLATFORM=offscreen
results=build-bench/results
mkdir -p "$results"
for source in bench/bench_*.cpp; do
  name=$(basename "$source" .cpp)
  echo "== $name"
  "build-bench/bench/$name" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
done

command -v python3 >/dev/null || { echo "(python3 is missing: no summary; the figures are in $results)"; exit 0; }
python3 - "$results" <<'EOF'
import glob, json, os, sys

runs = {}
repeats = {}  # each repetition's own run, for the ranges
for path in glob.glob(os.path.join(sys.argv[1], "*.json")):
    # A program whose benchmarks the filter left out writes an empty file.
    try:
        with open(path) as f:
            benchmarks = json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        continue
    for b in benchmarks:
        if b.get("run_type") == "iteration":
            repeats.setdefault(b.get("run_name", b["name"]), []).append(b)
        # Repeated benchmarks: keep the medians; single runs as they are.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        runs[b.get("run_name", b["name"])] = b

def find(prefix):
    return {k: v for k, v in runs.items() if k.startswith(prefix)}

def line(text, value, goal):
    print(f"  {text:<58} {value:<30} {goal}")

def spread(key, counter, scale=1.0):
    values = sorted(r[counter] * scale for r in repeats.get(key, [runs[key]]) if counter in r)
    return (values[0], values[-1]) if values else (0, 0)

def goal_line(text, key, counter, goal, unit="", scale=1.0, at_least=False):
    """A goal of the table: the median, its range over the repetitions, its share of the goal and whether it holds."""
    b = runs[key]
    median = b[counter] * scale
    low, high = spread(key, counter, scale)
    holds = median >= goal if at_least else median <= goal
    figure = f"{median:.2f}{unit} ({low:.2f}-{high:.2f})"
    line(text, figure, f"goal {'>=' if at_least else '<='} {goal}{unit}: {median / goal:.2f} of it, "
         + ("holds" if holds else "misses"))

print("\nSummary (medians of repeated runs, ranges over the repetitions; CPU time of the GUI thread)")
for key, b in sorted(find("wholeReplyPath").items()) + sorted(find("enginePath").items()):
    rate = b.get("items_per_second", 0)
    if key.startswith("whole"):
        label, goal = "whole reply path, " + ("a view on show" if "view_shown:1" in key else "log on show"), "goal >= 2 M lines/s"
    else:
        label, goal = "engine path (no log, no painting)", "goal >= 20 M lines/s"
    line(label, f"{rate / 1e6:.2f} M lines/s ({b.get('x_100Mbit_line_rate', 0):.1f}x 100 Mbit/s, 13-byte lines)", goal)
views = ["line view", "cross-point view", "grouped line view"]
for kind, what in (("routingReplyToScreen", "a routing reply, all GUI CPU it causes"),
                   ("pageShownAgain", "page shown again from another page")):
    for key, b in sorted(find(kind + "/").items()):
        view = int(key.split("view:")[1].split("/")[0])
        goal_line(f"{views[view]}, {what}, 256 / 16", key, "ratio_256_to_16", 1.5)
        lo, hi = spread(key, "us_256")
        line(f"  256 x 256: GUI CPU; until its pixels are on the window",
             f"{b['us_256'] / 1000:.2f} ms ({lo / 1000:.2f}-{hi / 1000:.2f}); {b['to_screen_ms_256']:.0f} ms",
             f"16 x 16: {b['us_16'] / 1000:.2f} ms; {b['to_screen_ms_16']:.0f} ms")
for key, b in sorted(find("startupToPaintedWindow").items()):
    goal_line("start-up to a painted window, 256 x 256 / bare Qt window", key, "ratio_to_bare", 1.5)
    phases = ["application", "catalogue", "built", "configured", "shown"]
    line("  console: " + "; ".join(phases),
         "; ".join(f"{b.get('ms_console_' + p, 0):.0f}" for p in phases) + " ms",
         f"all {b['ms_console']:.0f} ms; bare window {b['ms_bare']:.0f} ms")
    line("  then the pages not in sight, built in idle time",
         f"{b.get('ms_pages_every_page_built', 0):.0f} ms", "outside the goal; one page a turn")
for key, b in sorted(find("lineViewScrollStep").items()):
    line(key.split("/iterations")[0], f"{b['ratio_step_to_strip']:.2f} ({b['us_scroll_step']:.0f} us / {b['us_strip_repaint']:.0f} us)",
         "goal <= 1 (step / strip repaint)")
arrivals = ["one read", "a read per turn", "9600 bit/s trickle"]
for key, b in sorted(find("statusBurstRepaints").items()):
    view = int(key.split("view:")[1].split("/")[0])
    arrival = int(key.split("arrival:")[1].split("/")[0])
    label = f"512-line burst, {views[view]}, {arrivals[arrival]}"
    if arrival != 2:
        line(label, f"{b['repaints']:.0f} repaint(s), {b['gui_busy_ms']:.0f} ms busy", "goal 1 repaint")
        line("  time to first visible change", f"{b['first_visible_ms']:.0f} ms", "goal <= 250 ms")
        continue
    # The trickle: the rate from the first repaint to the last.
    line(label, f"{b['repaints']:.0f} repaints in {b['burst_s']:.1f} s, {b['repaints_per_s']:.2f}/s",
         "goal <= 5 repaints/s")
    line("  time to first visible change", f"{b['first_visible_ms']:.0f} ms", "goal <= 250 ms")
    line("  longest gap between visible changes", f"{b['longest_gap_ms']:.0f} ms", "goal <= 250 ms")
small, large = runs.get("paintInSight/16"), runs.get("paintInSight/256")
if small and large:
    line("cross-point model paint in sight", f"{large['cpu_time'] / small['cpu_time']:.2f}", "256 x 256 / 16 x 16")
short, long = find("appendAndShowEachLine/1000/"), find("appendAndShowEachLine/100000/")
if short and long:
    s, l = next(iter(short.values())), next(iter(long.values()))
    line("log append, 100 000 / 1 000 lines", f"{l['cpu_time'] / s['cpu_time']:.2f}", "goal <= 1.5")
for key, b in find("memoryOfEntries").items():
    line("log memory, 100 000 entries", f"{b['MB_entries']:.1f} MB", "goal <= 10 MB")
for key, b in sorted(find("largeOptionIni").items()):
    line(f"5 MB Option.ini: one reading", f"{b['ms_one_reading']:.0f} ms", "the unit of the three below")
    goal_line("  window state read (six keys) / one reading", key, "ratio_window_read", 1.5)
    goal_line("  window state written (six keys) / one key written", key, "ratio_window_write", 1.5)
    goal_line("  a start's settings, one Reading / one reading", key, "ratio_configure_reads", 1.5)
for key, b in sorted(find("deviceSearch").items()):
    # Wall time from the dialog's show to its end; the goal is 8 s.
    seconds = sorted(r["real_time"] / 1000 for r in repeats.get(key, [b]))
    median = b["real_time"] / 1000
    label = "device search, a switcher on COM16 at 4800 (wall time)" if "com16_at_4800:1" in key else "device search, 16 silent ptys (wall time)"
    line(label, f"{median:.2f} s ({seconds[0]:.2f}-{seconds[-1]:.2f} s)",
         f"goal <= 8 s: {median / 8:.2f} of it, " + ("holds" if median <= 8 else "misses"))
EOF
