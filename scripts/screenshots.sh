#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures: starts the console under Xvfb against the
# switcher simulator (which, unlike the built-in emulator, answers "Status."
# so the routes show), goes to each page through the navigation bar with the
# mouse as an operator would, and saves docs/images/*.png, palette-reduced.
# Re-run it after a change to the pages; it builds first.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--on-display" ]; then
  scripts/install-missing.sh xvfb xauth xdotool imagemagick pngquant python3
  scripts/build.sh
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" --on-display
fi

model=VX-1616AV
series=Vertex
out=docs/images
mkdir -p "$out"

# A folder of its own, so that the build's Option.ini is left as it is.
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
cp build/app/matrix-console build/app/MatriOption.db "$scratch/"
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$scratch/runtime"

# A fixed port: the status bar shows it, so the pictures stay the same from
# run to run when nothing else changed.
port=${MATRIX_SCREENSHOT_PORT:-47001}
build/sim/matrix-switcher-sim --model "$model" --series "$series" --listen "$port" > "$scratch/sim.log" 2>&1 &
pids+=($!)
listening=""
for _ in $(seq 100); do
  grep -q '^Listening on ' "$scratch/sim.log" && { listening=1; break; }
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
[ -n "$listening" ] || {
  echo "The simulator did not start on port $port (busy? set MATRIX_SCREENSHOT_PORT):" >&2
  cat "$scratch/sim.log" >&2
  exit 1
}

# Some routing to show: AV, video only, audio only, a closed output.
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf '1B1,2,3,4.5B5,6.9V7,8,9.2A7,8.12B10,11,12.0B13.16V14,15,16.4A14,15,16.' >&3
while IFS= read -r -t 10 line <&3; do [[ $line == A:004\-\>016!* ]] && break; done
exec 3>&-

"$scratch/matrix-console" --net "127.0.0.1:$port" --series "$series" --model "$model" > "$scratch/console.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "${pids[1]}" --name "Matrix Console" | head -n 1)
[ -n "$window" ] || { echo "The console's window did not show:" >&2; cat "$scratch/console.log" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

# The window as a plain image (the same pixels give the same file), with the
# mouse parked where it lights up nothing.
grab() {
  xdotool mousemove "$((X + WIDTH - 2))" "$((Y + HEIGHT - 2))"
  import -window "$window" -depth 8 "ppm:$1"
}

# Waits until the window has changed from $1 and then stays the same for a moment.
settle() {
  local before=$1 now="$scratch/now.ppm" last="$scratch/last.ppm"
  for _ in $(seq 50); do
    sleep 0.3
    grab "$now"
    if ! cmp -s "$now" "$before" && cmp -s "$now" "$last"; then return 0; fi
    cp "$now" "$last"
  done
  echo "The window did not change after a click." >&2
  return 1
}

# Finds the navigation bar's group headers (by their colour, app/console.qss)
# and the items of the open group (by their text) in a grab of the window,
# and prints where to click: "header X Y" to open GROUP first, else "item X Y".
navigation_target() {
  python3 - "$@" <<'PY'
import sys

group, item, expected = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
def pixel(x, y):
    i = 3 * (y * width + x)
    return tuple(pixels[i:i + 3])
def near(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))

header_colours = [(0x3a, 0x4a, 0x60), (0x46, 0x59, 0x7a)]  # plain, under the mouse

headers, start = [], None
for y in range(height):
    inside = any(near(pixel(2, y), c) for c in header_colours)
    if inside and start is None:
        start = y
    if not inside and start is not None:
        if y - start >= 10:
            headers.append((start, y))
        start = None
if len(headers) != 3:
    sys.exit(f"found {len(headers)} group headers in the navigation bar, not 3")
# A header's first line holds no text: it spans the bar's width.
first_line = headers[0][0] + 1
bar_width = next((x for x in range(width) if not any(near(pixel(x, first_line), c) for c in header_colours)), width)

# The open group's items stand on the bar's own colour (or the chosen item's):
# from below the header's bottom line to the next header, or the bar's end.
bar_colours = [(0x27, 0x31, 0x3f), (0x5d, 0x7f, 0xa8)]
on_bar = lambda y: any(near(pixel(2, y), c) for c in bar_colours)
top = headers[group][1]
while top < min(height, headers[group][1] + 3) and not on_bar(top):
    top += 1
bottom = top
while bottom < height and on_bar(bottom):
    bottom += 1
bands, start, gap = [], None, 0
for y in range(top, bottom):
    background = pixel(2, y)
    ink = any(not near(pixel(x, y), background, 40) for x in range(8, bar_width - 8))
    if ink:
        if start is None:
            start = y
        gap = 0
    elif start is not None:
        gap += 1
        if gap > 4:
            bands.append((start, y - gap))
            start, gap = None, 0
if start is not None:
    bands.append((start, bottom - 1))

if not bands:
    print("header", bar_width // 2, sum(headers[group]) // 2)
elif len(bands) != expected:
    sys.exit(f"found {len(bands)} items in navigation group {group}, not {expected}")
else:
    print("item", bar_width // 2, sum(bands[item]) // 2)
PY
}

# Opens navigation group GROUP (0 Status, 1 Settings, 2 Control) and clicks
# its ITEM-th visible item (EXPECTED items show for this model), then saves PNG.
visit() {
  local group=$1 item=$2 expected=$3 png=$4 target what x y
  for _ in 1 2; do
    grab "$scratch/before.ppm"
    target=$(navigation_target "$scratch/before.ppm" "$group" "$item" "$expected")
    read -r what x y <<< "$target"
    xdotool mousemove "$((X + x))" "$((Y + y))" click 1
    settle "$scratch/before.ppm"
    [ "$what" = item ] && break
  done
  [ "$what" = item ] || { echo "Navigation group $group did not open." >&2; return 1; }
  convert "$scratch/now.ppm" "$scratch/$png"
  pngquant --force --strip --speed 1 --output "$out/$png" 64 "$scratch/$png"
  echo "$out/$png: $(stat -c %s "$out/$png") bytes"
}

# What this model shows: Status has System Status, DSVP Status and
# Receive/Send Code; Control has Line view, CrossPoints view, Line view with
# group, Global presets and Keyboard.
visit 2 1 5 cross-point-view.png
visit 2 0 5 line-view.png
visit 2 4 5 keyboard-page.png
visit 0 0 3 status-page.png
