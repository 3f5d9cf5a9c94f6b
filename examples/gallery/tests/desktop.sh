#!/usr/bin/env bash
# Works the gallery on the test display as a person would, with xdotool: in the frame and with documents in
# windows of their own it takes menus by mouse, accelerators, the pop-up menu, two nested dialogs, the
# standard dialogs and printing, ten documents with the Window menu's list of them all, every kind of control,
# the images page, closing and Exit. It follows what the gallery writes to its log, measures the processor
# time it takes while idle, and leaves screenshots (and the printed pages) beside the log.
#
#   desktop.sh <gallery program> <directory for logs and screenshots>
set -u
gallery=$1
out=$2
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../../../cmake/desktop-test.sh"
needs_display_and xdotool import pdftotext
log=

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
  printed=$out/gallery-$name.pdf
  rm -f "$printed"
  GALLERY_LOG=$log GALLERY_PRINT_FILE=$printed "$gallery" "$@" >"$out/gallery-$name.out" 2>&1 &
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

# The page of a document: its drawn view starts below the menu bar.
bar=22
click_page() { click "$1" $((bar + $2)) "${3:-1}"; }
double_click_page() { xdotool mousemove "$((left + $1))" "$((top + bar + $2))" click --repeat 2 --delay 80 1; pause; }

# The number of the page with that title.
page_number() { sed -n "s/^page list \([0-9]*\) $1\$/\1/p" "$log"; }

# Expects the line to appear after the mark and no line after the mark to contain the text.
expect_never() { ! tail -n +"$(($2 + 1))" "$log" | grep -q -- "$1" || fail "the log shows '$1'"; }

# The number of colours in a part of a screenshot (width x height at x, y of the screen).
colours_in() { convert "$out/gallery-$1.png" -crop "$2x$3+$4+$5" +repage -format '%k' info:; }

# The white paper of a document at a point of the screen.
expect_paper() {
  local colour
  colour=$(convert "$out/gallery-$1.png" -format "%[pixel:p{$2,$3}]" info:)
  [[ $colour == white || $colour == "srgb(255,255,255)" ]] || fail "the page at $2,$3 of $1 is $colour, not white"
}

# A standard dialog from a drop-down: the title's x, the item's y; the dialog must come up with its caption,
# and Escape must cancel it.
menu_item() { click "$1" 10; click "$(($1 + 30))" "$2"; }
dialog_up() { timeout 8 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no dialog named '$1'"; pause; }
# Waits (10 s at most) until the X keyboard focus is on the window named $1, a regular expression: a key sent to a
# dialog that is shown but not yet focused goes to the window behind it, which its modal run keeps disabled.
has_keyboard() {
  local i
  for ((i = 0; i < 100; i++)); do
    [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) =~ $1 ]] && return 0
    sleep 0.1
  done
  fail "the keyboard did not come to '$1' (it is at '$(xdotool getwindowfocus getwindowname 2>/dev/null)')"
}
cancel_dialog() {
  local title_x=$1 item_y=$2 caption=$3 shown=$4 cancelled=$5 mark
  mark=$(lines)
  menu_item "$title_x" "$item_y"
  expect "^$shown" "$mark"
  dialog_up "$caption"
  shot "$mode-$6"
  xdotool key Escape
  expect "^$cancelled" "$mark"
  pause
}

# The printed Text page says every phrase as text (Hebrew in the order it is read; the direction marks that
# pdftotext puts around it are dropped), draws no picture of it, and lies inside the printable area.
check_printed_text() {
  local file=$1 words phrase
  words=$(pdftotext "$file" - | LC_ALL=C sed 's/\xe2\x80[\xaa-\xae]//g')
  for phrase in "Text in the toolkit's fonts" "8 pt" "20 pt" "plain italic bold underlined struck out light" \
    "Runs in three fonts share one baseline." "justified" "width." "a quarter turn" \
    "Привет Γειά"; do
    grep -qF -- "$phrase" <<<"$words" || fail "$file does not say '$phrase': $words"
  done
  # pdftotext may move the blank beside a right-to-left word to its other side.
  grep -q 'שלום *world *עולם' <<<"$words" || fail "$file does not say the Hebrew line in its order: $words"
  [[ $(pdfimages -list "$file" | tail -n +3 | wc -l) == 0 ]] || fail "$file holds pictures: $(pdfimages -list "$file")"
  local first
  first=$(pdftotext -bbox "$file" - | grep -m1 '<word' | sed 's/.*xMin="\([0-9]*\).*/\1/')
  ((first >= 18)) || fail "$file starts its text at $first points, in the margin"
}

# The Dialogs menu's four dialogs, the printer dialogs and the font command, each opened and cancelled, and
# the Text page printed into a PDF file that pdftotext reads back.
dialogs_title=66
format_title=247
standard_dialogs() {
  mode=$1
  local start
  start=$(lines)
  # The Page menu's Text entry with the mouse.
  click 117 10
  click 149 49
  expect '^page [0-9]* Text' "$start"
  pause
  cancel_dialog $dialogs_title 34 '^Gallery Alert$' 'alert shown' 'alert answered cancel 0' alert
  cancel_dialog $dialogs_title 58 '^Open a File$' 'file dialog open shown' 'file dialog open cancelled' open
  cancel_dialog $dialogs_title 82 '^Save a Copy As$' 'file dialog save shown' 'file dialog save cancelled' save
  cancel_dialog $dialogs_title 106 '^Choose a Colour$' 'colour dialog shown' 'colour dialog cancelled' colour
  cancel_dialog 17 91 '^Printer Setup$' 'printer setup shown' 'printer setup cancelled' printer-setup
  cancel_dialog 17 115 '^Print$' 'print dialog shown' 'print cancelled 0' print
  [[ ! -e $printed ]] || fail "a cancelled print wrote $printed"

  local mark
  mark=$(lines)
  xdotool key ctrl+p
  expect '^print dialog shown' "$mark"
  dialog_up '^Print$'
  xdotool key Return
  expect "^printed $printed\$" "$mark"
  [[ $(pdfinfo "$printed" | sed -n 's/^Pages: *//p') == 1 ]] || fail "$printed is not one page"
  check_printed_text "$printed"

  # The four font commands are one Font... entry of the Format menu. The toolkit's font dialog comes up from
  # it where the toolkit has one; either way the gallery goes on working.
  mark=$(lines)
  menu_item $format_title 34
  if timeout 3 xdotool search --sync --onlyvisible --name '^Font$' >/dev/null 2>&1; then
    shot "$mode-font"
    xdotool key Escape
    pause
    timeout 3 bash -c 'while xdotool search --onlyvisible --name "^Font\$" >/dev/null; do sleep 0.1; done' ||
      fail "the font dialog stayed up after Escape"
    echo "the font dialog came up and was cancelled in $mode mode"
  else
    xdotool key Escape
    echo "note: Font... opened no dialog in $mode mode (the toolkit's font dialog is not there yet)"
  fi
  xdotool key ctrl+d
  expect '^dialog 1 shown' "$mark"
  pause
  xdotool key Escape
  expect '^dialog 1 ended 0' "$mark"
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
# (Window follows Edit in the bar.)
mark=$(lines)
click 347 10
click 368 91
expect '^resized [12] ' "$mark"
tail -n +"$((mark + 1))" "$log" | grep '^resized [12] ' | grep -qv ' 560 380$' || fail "tiling left the pages at their size"
shot frame-tiled

# A dialog and a second one nested in it; Escape ends the inner one, Enter the outer one. Every line of the first
# ends inside it: the strip along its right edge, beside the lines, is bare.
xdotool key ctrl+d
expect '^dialog 1 shown'
pause
shot frame-dialog
(
  locate '^Gallery Dialog$'
  strip=$(colours_in frame-dialog 12 60 $((X + WIDTH - 4 - 14)) $((top + 22)))
  ((strip == 1)) || fail "a line of the Gallery Dialog runs past its right edge ($strip colours beside the lines)"
) || exit 1
has_keyboard '^Gallery Dialog$'
xdotool key n
expect '^dialog 2 shown'
has_keyboard '^Nested Dialog$'
pause
shot frame-dialogs
xdotool key Escape
expect '^dialog 2 ended 0'
has_keyboard '^Gallery Dialog$'
pause
xdotool key Return
expect '^dialog 1 ended 0'
# Straight after the dialog, with no click in between, the document's accelerators and menu letters work.
mark=$(lines)
xdotool key "shift+F$(page_number Patterns)"
expect '^page [0-9]* Patterns' "$mark"
xdotool key F6
expect '^page [0-9]* Controls' "$mark"
xdotool key alt+p
pause
xdotool key s
expect '^page [0-9]* Shapes' "$mark"

standard_dialogs frame

# Ten documents: the Window menu lists nine and offers the rest in a list, from which one is chosen.
for _ in 4 5 6 7 8 9 10 11; do xdotool key ctrl+n; pause 0.2; done
expect '^document 11 shown'
click 347 10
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

# The Images page shows as the program ends, and its pictures are freed with it (the sanitizer build fails the
# exit status on any byte left).
mark=$(lines)
click 117 10
# The Page menu's entries are 18 pixels apart, the first at 31.
click 149 $((31 + 18 * ($(page_number Images) - 1)))
expect '^images made' "$mark"

# File, Exit with the mouse ends the program.
click 17 10
click 40 148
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
has_keyboard '^Gallery Dialog$'
pause
xdotool key n
expect '^dialog 2 shown'
has_keyboard '^Nested Dialog$'
pause
shot single-dialogs
xdotool key Escape
expect '^dialog 2 ended 0'
has_keyboard '^Gallery Dialog$'
pause
xdotool key Return
expect '^dialog 1 ended 0'

standard_dialogs single

click 300 200 3
shot single-popup
click 340 $((200 + close_entry))
expect '^popup command 3 289'
expect '^destroyed 3'

# The controls pages make their controls when they come up and destroy them when they go; each kind of
# control is worked with the mouse or the keyboard and reports what was done.
locate '^Document 2 - '
click 300 200
xdotool key "shift+F$(page_number Controls)"
expect '^controls made 16'
pause
click 28 $((bar + 20))
expect '^command 2 769'
click_page 24 85
expect '^checkbox grid 1'
click_page 24 111
expect '^checkbox mixed 1'
click_page 24 111
expect '^checkbox mixed 2'
click_page 24 241
expect '^radio large selected'
click_page 298 114
expect '^button apply pressed'
click_page 482 188
expect '^control horizontal bar 5 3'
shot single-controls
xdotool key "shift+F$(page_number Fields)"
expect '^controls gone'
expect '^controls made 16'
pause

mark=$(lines)
# The editable pop-up list first: while its edit field has the keyboard the page's accelerators do not work.
click_page 470 178
click_page 425 230
expect '^popup list size 2 Large$' "$mark"
click_page 450 210
xdotool key End
xdotool type --delay 30 'ville'
expect '^popup list town typed Northportville$' "$mark"
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace
expect '^popup list town 0 Northport$' "$mark"
click_page 150 27
xdotool type --delay 30 'Ada Lovelace wrote the first program'
expect '^field name Ada Lovelace wrote t$' "$mark"
pause
expect_never '^field name .\{21\}' "$mark"
click_page 150 59
xdotool type --delay 30 'hunter2'
expect '^field secret 7 characters$' "$mark"
expect_never 'hunter2' "$mark"
click_page 150 100
xdotool key ctrl+End
xdotool type --delay 30 ' More.'
expect '^text edit notes 2 lines .* characters$' "$mark"
click_page 430 56
expect '^list fruit selected Cherries$' "$mark"
double_click_page 430 72
expect '^list fruit activated 3$' "$mark"
click_page 70 260
expect '^scroll box pressed 1,1$' "$mark"
click_page 298 280
expect '^scroll box vertical 1$' "$mark"
click_page 284 296
expect '^scroll box horizontal 1$' "$mark"
click_page 400 290
expect '^drawn view pressed 70 34$' "$mark"
# A click on the drawn view takes the keyboard from the editable pop-up list's field.
click_page 450 210
click_page 400 290
xdotool type --delay 30 'zz'
pause
expect_never 'zz' "$mark"
shot single-fields

# The layout page: a dialog that a box lays out into the page's 560 x 380. The buttons' row is 4 + 84 + 8 + 84 +
# 8 + 84 = 272 wide, at the bottom right inside margins of 16; the buttons are 28 high. OK's middle is at
# x = 560 - 16 - 272 + 4 + 42 = 318, y = 380 - 16 - 14 = 350.
mark=$(lines)
xdotool key "shift+F$(page_number Layout)"
expect '^layout 0' "$mark"
expect '^controls made 12' "$mark"
pause
click_page 318 350
expect '^button ok pressed' "$mark"
shot single-layout

# The images page: the picture in full colour, reduced to 16 and to 256 colours, and turned on white.
xdotool key "shift+F$(page_number Images)"
expect '^controls gone'
expect '^images made 4'
expect '^drawn 2 Images'
pause
shot single-images
full=$(colours_in single-images 120 90 $((left + 14)) $((top + bar + 12)))
sixteen=$(colours_in single-images 120 90 $((left + 148)) $((top + bar + 12)))
nearest=$(colours_in single-images 120 90 $((left + 282)) $((top + bar + 12)))
many=$(colours_in single-images 120 90 $((left + 416)) $((top + bar + 12)))
echo "colours on the images page: $full in full colour, $sixteen and $nearest of 16, $many of 256"
((full > 256)) || fail "the full-colour picture shows only $full colours"
((sixteen <= 16 && sixteen >= 8)) || fail "the diffused 16-colour picture shows $sixteen colours"
((nearest <= 16 && nearest >= 8)) || fail "the nearest 16-colour picture shows $nearest colours"
((many <= 256 && many > 16)) || fail "the 256-colour picture shows $many colours"
expect_paper single-images $((left + 16)) $((top + bar + 150))
xdotool key shift+F1
expect '^images gone'

# The menu bar from the keyboard: Alt+F opens File, N is New Document.
xdotool key alt+f
pause
xdotool key n
expect '^document 4 shown'
pause
xdotool key alt+f
pause
xdotool key n
expect '^document 5 shown'

# Closing every document ends the program.
for n in 5 4 2 1; do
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
