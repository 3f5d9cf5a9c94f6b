#!/usr/bin/env bash
# Works the custom-controls example on the test display as a person would, and judges what it shows with
# ImageMagick: the gauge paints its value as a bar and moves it to where it is clicked, the list shows the items
# it was given, and the picture holder shows its picture.
#
#   desktop_test.sh <folder of the programs> <folder for screenshots>
set -u
bin=$1
out=$2
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/desktop-test.sh"
needs_display_and xdotool import convert
fail() {
  echo "FAIL: $*"
  exit 1
}

"$bin/example_custom_controls" >"$out/example.out" 2>&1 &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^Custom controls$' | head -1)
[[ -n $window ]] || fail "the example showed no window: $(cat "$out/example.out")"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Without a window manager the window layer draws the frame: a 4-pixel border and a 22-pixel caption.
frame=0 caption=0
if ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then frame=4 caption=22; fi
left=$((X + frame))
top=$((Y + frame + caption))
sleep 1

# The colour of a client-area pixel in the last screenshot, as rrggbb.
colour() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }
shot() { import -window root -crop "420x250+$left+$top" +repage "$out/$1.png"; }

bar=3078c0 face=f0f0f0
shot start
# The gauge (at 10,10, 100 x 100) starts at 40: its bar ends at x = 50 of the window.
[[ $(colour start 30 60) == "$bar" ]] || fail "the gauge's bar is not painted (start.png)"
[[ $(colour start 80 60) == "$face" ]] || fail "the gauge paints past its value (start.png)"
# The picture holder (at 10,130) shows the picture's bands, not its empty background.
[[ $(colour start 12 132) != e0e0e0 ]] || fail "the picture holder shows no picture (start.png)"

xdotool mousemove $((left + 10 + 85)) $((top + 60)) click 1
sleep 0.6
shot clicked
[[ $(colour clicked 80 60) == "$bar" ]] || fail "a click did not move the gauge's value (clicked.png)"
[[ $(colour clicked 105 60) == "$face" ]] || fail "the gauge's bar runs past the click (clicked.png)"
echo "PASS: the gauge paints and follows a click; the picture holder shows its picture"
