#!/usr/bin/env bash
# Works the small examples on the test display with xdotool, as a person would, and judges what they show with
# ImageMagick and what they put on the clipboard with xclip:
#   the list grows by the names added and shrinks by the one removed,
#   the clipboard example's Copy reaches another program and another program's text comes back with Paste,
#   the timer's clock moves while it runs and stands still once stopped,
#   the dialog's answer reaches the window that opened it, and Escape keeps the old one,
#   the window loaded from a resource file answers its button through the procedure the file names.
#
#   small_examples_desktop.sh <folder of the programs> <folder for screenshots>
set -u
bin=$1
out=$2
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../cmake/desktop-test.sh"
needs_display_and xdotool xclip import compare
fail() {
  echo "FAIL: $*"
  exit 1
}
pause() { sleep "${1:-0.4}"; }

# Starts a program and waits for its window; left and top are its client area's corner on the screen. Without a
# window manager the window layer draws the frame: a 4-pixel border and a 22-pixel caption.
left=0
top=0
start() {
  "$bin/$1" >"$out/$1.out" 2>&1 &
  pid=$!
  local window
  window=$(timeout 10 xdotool search --sync --name "^$2\$" | head -1)
  [[ -n $window ]] || fail "$1 showed no window '$2'"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local frame=0 caption=0
  if ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then frame=4 caption=22; fi
  left=$((X + frame))
  top=$((Y + frame + caption))
  pause 0.8
}
click() {
  xdotool mousemove $((left + $1)) $((top + $2)) click ${3:-1}
  pause
}
# A picture of a rectangle of the client area: x y width height name.
shot() { import -window root -crop "$3x$4+$((left + $1))+$((top + $2))" "$out/$5.png"; }
differ() { ! compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>/dev/null; }

# The list: two names added with Enter (Add is the default button), then the first selected and removed.
start example_list Names
shot 12 50 352 190 list-empty
xdotool type --delay 20 'Ada Lovelace'
xdotool key Return
pause
xdotool type --delay 20 'Grace Hopper'
xdotool key Return
pause
shot 12 50 352 190 list-two
differ list-empty list-two || fail "the list shows no names after two were added"
click 60 60
click 324 25
shot 12 50 352 190 list-one
differ list-two list-one || fail "Remove took no name out of the list"
differ list-empty list-one || fail "Remove took both names out of the list"
cleanup
echo "list: two names added and one removed"

# The clipboard, both ways.
start example_clipboard Clipboard
click 52 60
[[ $(xclip -o -selection clipboard) == 'Some text to copy' ]] || fail "Copy put '$(xclip -o -selection clipboard)' on the clipboard"
printf 'Words from elsewhere' | xclip -i -selection clipboard
pause
click 140 60
click 52 60
[[ $(xclip -o -selection clipboard) == 'Words from elsewhere' ]] || fail "Paste did not bring the other program's text"
cleanup
echo "clipboard: copied to another program and pasted from it"

# The timer: running, then stopped with its button.
start example_timer Timer
shot 10 10 90 30 timer-early
pause 2.2
shot 10 10 90 30 timer-later
differ timer-early timer-later || fail "the clock did not move in two seconds"
click 140 28
shot 10 10 90 30 timer-stopped
pause 1.6
shot 10 10 90 30 timer-still
differ timer-stopped timer-still && fail "the clock moved on after Stop"
cleanup
echo "timer: the clock ran and stopped"

# The dialog: a name typed and kept with Enter, then a second run left with Escape.
start example_dialog Dialog
shot 12 12 260 30 dialog-before
click 40 62
timeout 5 xdotool search --sync --onlyvisible --name '^Your Name$' >/dev/null || fail "Change... opened no dialog"
pause
xdotool type --delay 20 'Mira'
xdotool key Return
pause
xdotool search --onlyvisible --name '^Your Name$' >/dev/null && fail "Enter did not close the dialog"
shot 12 12 260 30 dialog-answered
differ dialog-before dialog-answered || fail "the window does not show the name given"
click 40 62
timeout 5 xdotool search --sync --onlyvisible --name '^Your Name$' >/dev/null || fail "Change... opened no dialog again"
pause
xdotool type --delay 20 'Someone else'
xdotool key Escape
pause
shot 12 12 260 30 dialog-kept
differ dialog-answered dialog-kept && fail "Escape changed the name shown"
cleanup
echo "dialog: the answer came back, and Escape kept it"

# The window loaded from a resource file: its button reaches the procedure registered under the name that the
# file gives, and the label found by its resource name shows the count.
start example_window_resource Order
shot 12 12 200 24 order-before
click 40 62
grep -qx 'Orders sent: 1' "$out/example_window_resource.out" || fail "Send did not reach the procedure named in the file"
shot 12 12 200 24 order-sent
differ order-before order-sent || fail "the label found by its name does not show the count"
cleanup
echo "window resource: loaded from the compiled file, and its button works"
