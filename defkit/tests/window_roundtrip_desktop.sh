#!/usr/bin/env bash
# A window saved by one process and loaded by another, judged on the display: the loaded window looks the same
# as the saved one (ImageMagick), a click on its button reaches the procedure registered by name (xdotool),
# saving it again gives the same resources (defkit-rc dump), and the file holds no password text (strings).
#
#   window_roundtrip_desktop.sh <folder of defkit_window_roundtrip> <defkit-rc> <folder for files and shots>
set -u
tool=$1/defkit_window_roundtrip
compiler=$2
out=$3
mkdir -p "$out"
rm -f "$out"/form.res "$out"/again.res
[[ -n ${DISPLAY:-} ]] || { echo "FAIL: DISPLAY must name an X server (cmake/test-services.sh starts one)"; exit 1; }
for command in xdotool import compare strings; do
  command -v $command >/dev/null || { echo "FAIL: $command is missing"; exit 1; }
done

pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null; fi
  pid=
}
trap cleanup EXIT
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
difference=$(compare -metric AE "$out/saved.png" "$out/loaded.png" "$out/difference.png" 2>&1)
[[ $difference == 0 ]] || fail "the loaded window differs from the saved one in $difference pixels"

# The button "send" is the second control of the panel, which starts below the menu bar: 12 pixels in,
# 12 + 28 down, 90 by 26.
bar=22
xdotool mousemove $((left + 40)) $((top + bar + 52)) click 1
sleep 0.5
grep -qx 'clicked send' "$out/load.out" || fail "the click did not reach on_click: $(cat "$out/load.out")"
cleanup

"$compiler" dump "$out/form.res" -o "$out/form.txt" || fail "defkit-rc cannot dump the saved file"
"$compiler" dump "$out/again.res" -o "$out/again.txt" || fail "defkit-rc cannot dump the file saved again"
diff "$out/form.txt" "$out/again.txt" >"$out/dump.diff" || fail "saving the loaded window gave another tree: $(head -20 "$out/dump.diff")"
grep -q '"send"' "$out/form.txt" || fail "the dump names no view \"send\""
strings "$out/form.res" | grep -qi password && fail "the file holds a password"
echo "window round trip: same picture, click reached on_click, same tree saved again, no password"
