#!/usr/bin/env bash
# A window saved by one process and loaded by another, judged on the display: the loaded window looks the same
# as the saved one but for the secure field's text, which is never saved (ImageMagick), its tool bar and its
# two hosted controls are drawn and report what they did in the saving process, a click on its button reaches
# the procedure registered by name (xdotool),
# saving it again gives the same resources (defkit-rc dump), and the file holds no password text (strings).
#
#   window_roundtrip_desktop.sh <folder of defkit_window_roundtrip> <defkit-rc> <folder for files and shots>
set -u
tool=$1/defkit_window_roundtrip
compiler=$2
out=$3
mkdir -p "$out"
rm -f "$out"/form.res "$out"/again.res
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/desktop-test.sh"
needs_display_and xdotool import compare convert strings
fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts the tool, waits for its line and its window; left and top are the client area's corner on the screen.
# Without a window manager the window layer draws the frame: a 4-pixel border and a 22-pixel caption.
left=0
top=0
width=0
height=0
start() {
  local log=$1
  shift
  "$tool" "$@" >"$out/$log.out" 2>&1 &
  pid=$!
  for _ in $(seq 50); do grep -q . "$out/$log.out" && break; sleep 0.1; done
  local window
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Round trip$' | head -1)
  [[ -n $window ]] || fail "$log showed no window: $(cat "$out/$log.out")"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local frame=0 caption=0
  if ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then frame=4 caption=22; fi
  left=$((X + frame))
  top=$((Y + frame + caption))
  width=$((WIDTH - 2 * frame))
  height=$((HEIGHT - 2 * frame - caption))
  sleep 1
}
shot() { import -window root -crop "${width}x${height}+${left}+${top}" "$out/$1.png"; }

start save save "$out/form.res"
grep -qx saved "$out/save.out" || fail "the window was not saved: $(cat "$out/save.out")"
shot saved
cleanup

start load load "$out/form.res" "$out/again.res"
grep -qx loaded "$out/load.out" || fail "the window was not loaded: $(cat "$out/load.out")"
shot loaded

# The number of colours in a part of a shot (width x height at x, y of the client area).
colours_in() { convert "$out/$1.png" +repage -crop "$2x$3+$4+$5" +repage -format '%k' info:; }
# Below the menu bar: the tool bar starts 12 pixels in, after the column of controls above it (468 down); the
# gauge and the item list stand 236 pixels in, 12 and 124 down, 100 pixels square.
bar=22
for part in "tool bar:200 30 12 $((bar + 468))" "gauge:100 100 236 $((bar + 12))" "item list:100 100 236 $((bar + 124))"; do
  read -r w h x y <<<"${part#*:}"
  colours=$(colours_in saved "$w" "$h" "$x" "$y")
  ((colours > 1)) || fail "the ${part%%:*} is not drawn in the saved window"
done
# Properties are not saved with a hosted control: the loaded controls come from the same files and models,
# at the same places, with the same saved values and the same defaults.
grep '^hosted ' "$out/save.out" >"$out/hosted-saved.txt"
grep '^hosted ' "$out/load.out" >"$out/hosted-loaded.txt"
grep -q '^hosted gauge file gauge.VBX .* at 236,12 size 100x100 Value 40 Min 0 Max 100 ' "$out/hosted-saved.txt" ||
  fail "the saved gauge is not as made: $(cat "$out/hosted-saved.txt")"
grep -q '^hosted choices file itemlist.VBX .* at 236,124 size 100x100 ListCount 0$' \
  "$out/hosted-saved.txt" || fail "the saved item list is not as made: $(cat "$out/hosted-saved.txt")"
diff "$out/hosted-saved.txt" "$out/hosted-loaded.txt" >"$out/hosted.diff" ||
  fail "the hosted controls came back otherwise: $(cat "$out/hosted.diff")"
# What differs lies within the secure field, whose text was never saved: 12 pixels in, below the menu bar and
# the controls above it (28 + 36 + 28 + 28 + 30 after a margin of 12), at most 200 by 30.
compare -metric AE "$out/saved.png" "$out/loaded.png" "$out/difference.png" 2>"$out/pixels.txt"
pixels=$(cat "$out/pixels.txt")
[[ $pixels =~ ^[0-9]+$ && $pixels -gt 0 ]] || fail "the secure field should differ (differing pixels: $pixels)"
read -r width height x y <<<"$(convert "$out/saved.png" "$out/loaded.png" +repage -compose difference -composite \
  -threshold 0 -trim -format '%w %h %X %Y' info:)"
x=${x#+} y=${y#+}
field_top=$((22 + 12 + 28 + 36 + 28 + 28 + 30))
((x >= 12 && x + width <= 212 && y >= field_top && y + height <= field_top + 30)) ||
  fail "the loaded window differs beyond the secure field: ${width}x${height} at $x,$y"

# The button "send" is the second control of the panel, which starts below the menu bar: 12 pixels in,
# 12 + 28 down, 90 by 26.
xdotool mousemove $((left + 40)) $((top + bar + 52)) click 1
sleep 0.5
grep -qx 'clicked send' "$out/load.out" || fail "the click did not reach on_click: $(cat "$out/load.out")"
cleanup

"$compiler" dump "$out/form.res" -o "$out/form.txt" || fail "defkit-rc cannot dump the saved file"
"$compiler" dump "$out/again.res" -o "$out/again.txt" || fail "defkit-rc cannot dump the file saved again"
diff "$out/form.txt" "$out/again.txt" >"$out/dump.diff" || fail "saving the loaded window gave another tree: $(head -20 "$out/dump.diff")"
for view in send tools gauge choices; do
  grep -q "\"$view\"" "$out/form.txt" || fail "the dump names no view \"$view\""
done
# The secure field's text, as the tool gives it.
strings "$out/form.res" | grep -q swordfish && fail "the file holds the secure field's text"
echo "window round trip: same picture but for the secure field, tool bar and hosted controls drawn, hosted controls alike, click reached on_click, same tree saved again, no password"
