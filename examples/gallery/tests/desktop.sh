#!/usr/bin/env bash
# Works the gallery on the test display as a person would, with xdotool: in the frame and with documents in
# windows of their own it takes menus by mouse, accelerators, the pop-up menu, two nested dialogs, ten
# documents with the Window menu's list of them all, closing and Exit. It follows what the gallery writes to
# its log, measures the processor time it takes while idle, and leaves screenshots beside the log.
#
#   desktop.sh <gallery program> <directory for logs and screenshots>
set -u
gallery=$1
out=$2
mkdir -p "$out"
[[ -n ${DISPLAY:-} ]] || { echo "FAIL: DISPLAY must name an X server (cmake/test-services.sh starts one)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing"; exit 1; }
command -v import >/dev/null || { echo "FAIL: ImageMagick's import is missing"; exit 1; }

pid=
log=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null; fi
  pid=
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -n $log && -f $log ]] && { echo "--- $log"; cat "$log"; }
  exit 1
}

# Waits until a line matching the pattern appears after line $2 of the log (default: anywhere).
wait_for() {
  local pattern=$1 after=${2:-0} waited=0
  while ((waited < 8000)); do
    tail -n +"$((after + 1))" "$log" 2>/dev/null | grep -q -- "$pattern" && return 0
    sleep 0.05
    waited=$((waited + 50))
  done
  return 1
}
expect() { wait_for "$@" || fail "the gallery did not report '$1'"; }
lines() { wc -l <"$log"; }
pause() { sleep "${1:-0.4}"; }
shot() { import -window root "$out/gallery-$1.png"; }

start() {
  local name=$1
  shift
  log=$out/gallery-$name.log
  rm -f "$log"
  GALLERY_LOG=$log "$gallery" "$@" >"$out/gallery-$name.out" 2>&1 &
  pid=$!
  expect '^ready'
  pages=$(sed -n 's/^ready [a-z]* \([0-9]*\) pages$/\1/p' "$log")
  # The pop-up menu lists the pages, a separator, New Document, Dialog... and Close, 18 pixels a line.
  close_entry=$((72 + 18 * (pages - 1)))
}

# Processor time (user and system, in clock ticks) over five idle seconds.
idle_ticks() {
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 5
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo $((after - before))
}

check_idle() {
  local ticks
  ticks=$(idle_ticks)
  echo "idle for 5 s in $1 mode: $ticks ticks of $(getconf CLK_TCK) per second"
  ((ticks <= 2)) || fail "the gallery used $ticks ticks while idle"
}

# The client area's top-left corner of a top-level window found by its title: without a window manager the
# window layer draws the frame itself, a 4-pixel border and a 22-pixel caption.
left=0
top=0
locate() {
  local id
  id=$(xdotool search --sync --name "$1" | head -1)
  [[ -n $id ]] || fail "no window named '$1'"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
    left=$X top=$Y
  else
    left=$((X + 4)) top=$((Y + 4 + 22))
  fi
}
click() { xdotool mousemove "$((left + $1))" "$((top + $2))" click "${3:-1}"; pause; }

# The white paper of a document at a point of the screen.
expect_paper() {
  local colour
  colour=$(convert "$out/gallery-$1.png" -format "%[pixel:p{$2,$3}]" info:)
  [[ $colour == white || $colour == "srgb(255,255,255)" ]] || fail "the page at $2,$3 of $1 is $colour, not white"
}

# ---------------------------------------------------------------------------------------------------------------
# Documents inside the frame

start frame
locate '^Toolkit Gallery$'
check_idle frame
shot frame-start
expect_paper frame-start $((left + 300)) $((top + 22 + 320))

# An accelerator of the application menu while the drawn page has the keyboard.
xdotool key ctrl+n
expect '^document 2 shown'

# File, New Document with the mouse.
click 17 10
shot frame-file-menu
click 60 35
expect '^app command 257'
expect '^document 3 shown'

# A document menu's accelerator: the next page.
xdotool key F6
expect '^command 3 291'

# The pop-up menu over the active document; its last entry, Close, chosen with the mouse.
click 400 322 3
shot frame-popup
click 440 $((322 + close_entry))
expect '^popup command 3 289'
expect '^destroyed 3'

# Window, Tile: the pages take the documents' new sizes.
mark=$(lines)
click 189 10
click 210 91
expect '^resized [12] ' "$mark"
tail -n +"$((mark + 1))" "$log" | grep '^resized [12] ' | grep -qv ' 560 380$' || fail "tiling left the pages at their size"
shot frame-tiled

# A dialog and a second one nested in it; Escape ends the inner one, Enter the outer one.
xdotool key ctrl+d
expect '^dialog 1 shown'
pause
xdotool key n
expect '^dialog 2 shown'
pause
shot frame-dialogs
xdotool key Escape
expect '^dialog 2 ended 0'
pause
xdotool key Return
expect '^dialog 1 ended 0'

# Ten documents: the Window menu lists nine and offers the rest in a list, from which one is chosen.
for _ in 4 5 6 7 8 9 10 11; do xdotool key ctrl+n; pause 0.2; done
expect '^document 11 shown'
click 189 10
pause
shot frame-window-menu
mark=$(lines)
xdotool key m
pause
shot frame-more-windows
# The list starts at the active document; the one above it becomes active.
xdotool key Up Return
expect '^active 10' "$mark"

# Closing the active document with its accelerator.
mark=$(lines)
xdotool key ctrl+w
expect '^destroyed [0-9]' "$mark"

# File, Exit with the mouse ends the program.
click 17 10
click 40 92
expect '^bye'
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the gallery ended with status $status"

# ---------------------------------------------------------------------------------------------------------------
# Documents in windows of their own

start single --single
check_idle single
locate '^Document 1 - '
shot single-start
expect_paper single-start $((left + 400)) $((top + 22 + 300))

xdotool key ctrl+n
expect '^document 2 shown'
locate '^Document 2 - '

# The menu bar of the document's own window, with the mouse: File, New Document.
click 17 10
shot single-file-menu
click 60 35
expect '^document 3 shown'
locate '^Document 3 - '

xdotool key ctrl+d
expect '^dialog 1 shown'
pause
xdotool key n
expect '^dialog 2 shown'
pause
shot single-dialogs
xdotool key Escape
expect '^dialog 2 ended 0'
pause
xdotool key Return
expect '^dialog 1 ended 0'

click 300 200 3
shot single-popup
click 340 $((200 + close_entry))
expect '^popup command 3 289'
expect '^destroyed 3'

# The controls page makes its scroll bars when it comes up and destroys them when it goes; the bar's arrow
# moves it a line.
controls=$(sed -n 's/^page list \([0-9]*\) Controls$/\1/p' "$log")
if [[ -n $controls ]]; then
  locate '^Document 2 - '
  click 300 200
  xdotool key "shift+F$controls"
  expect '^controls made 2'
  pause
  shot single-controls
  click 382 60
  expect '^control horizontal bar 5 3'
  xdotool key shift+F1
  expect '^controls gone'
fi

# Closing every document ends the program.
for n in 2 1; do
  locate "^Document $n - "
  click 300 200
  xdotool key ctrl+w
  expect "^destroyed $n"
done
expect '^quit'
expect '^bye'
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the gallery ended with status $status"
echo "the gallery worked in both modes"
