#!/usr/bin/env bash
# Works the gallery under a window manager (openbox) as a person would, one behaviour to a case: modal runs
# that shut the rest out, dialogs that stay above their owner, pop-up lists, shared mnemonics, documents
# that leave nothing behind when they move, documents inside the frame moved and sized by the mouse and by the
# keys of their window menu, the colour dialog, and the controls page saved and loaded back. Each case
# follows what the gallery writes to its log and judges what the screen shows with ImageMagick.
#
#   window_manager.sh <gallery program> <directory for logs and screenshots> <case>
set -u
gallery=$1
out=$2
case_name=$3
mkdir -p "$out"
[[ -n ${DISPLAY:-} ]] || { echo "FAIL: DISPLAY must name an X server (cmake/test-services.sh starts one)"; exit 1; }
for tool in xdotool import convert openbox xprop; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

pid=
wm=
log=
# Ends a process of ours: asked first, then made to.
stop() {
  [[ -n $1 ]] && kill -0 "$1" 2>/dev/null || return 0
  kill "$1"
  local waited=0
  while kill -0 "$1" 2>/dev/null && ((waited < 30)); do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -0 "$1" 2>/dev/null && kill -9 "$1"
  wait "$1" 2>/dev/null
}
cleanup() {
  stop "$pid"
  stop "$wm"
  # What the window manager leaves on the screen would tell later programs that there is one.
  [[ -n $wm ]] && xprop -root -remove _NET_SUPPORTING_WM_CHECK
  pid= wm=
}
trap cleanup EXIT

fail() {
  echo "FAIL: $case_name: $*"
  [[ -n $log && -f $log ]] && { echo "--- $log"; cat "$log"; }
  exit 1
}

# The window manager, on a display of its own that nothing else uses.
start_window_manager() {
  # A window manager that went before may have left its mark on the screen: only this one's counts.
  xprop -root -remove _NET_SUPPORTING_WM_CHECK
  openbox --sm-disable >"$out/wm-$case_name-openbox.log" 2>&1 &
  wm=$!
  local waited=0
  while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((waited < 100)) || fail "openbox did not start"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# Waits until a line matching the pattern appears after line $2 of the log (default: anywhere).
wait_for() {
  local pattern=$1 after=${2:-0} waited=0
  while ((waited < 15000)); do
    tail -n +"$((after + 1))" "$log" 2>/dev/null | grep -q -- "$pattern" && return 0
    sleep 0.05
    waited=$((waited + 50))
  done
  return 1
}
expect() { wait_for "$@" || fail "the gallery did not report '$1'"; }
# No line after the mark contains the text.
expect_never() { ! tail -n +"$(($2 + 1))" "$log" | grep -q -- "$1" || fail "the log shows '$1'"; }
count_of() { tail -n +"$(($2 + 1))" "$log" | grep -c -- "$1"; }
lines() { wc -l <"$log"; }
pause() { sleep "${1:-0.4}"; }
# Retries a check for up to ten seconds, for a program that may be slow to answer on a busy machine.
within() {
  local tries=50
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# The colour of a point of the screen as it is now.
colour_now() { import -window root -crop "1x1+$1+$2" +repage -format '%[pixel:p{0,0}]' info:; }
is_white() { [[ $1 == white || $1 == "srgb(255,255,255)" ]]; }
colour_is() { [[ $(colour_now "$1" "$2") == "$3" ]]; }
colour_is_not() { [[ $(colour_now "$1" "$2") != "$3" ]]; }
white_at() { is_white "$(colour_now "$1" "$2")"; }
not_white_at() { ! white_at "$@"; }
# Whether a point of the frame looks, now, like the frame's background where no document lies (the frame's
# client area must be located). Both are read anew each time: a frame just mapped may not have drawn its
# background yet, so a colour taken once at the start can be what lay on the screen before it.
like_background() { [[ $(colour_now "$1" "$2") == $(colour_now $((left + 760)) $((top + 300))) ]]; }
unlike_background() { ! like_background "$@"; }
shot() { import -window root "$out/wm-$case_name-$1.png"; }

start() {
  log=$out/wm-$case_name.log
  rm -f "$log"
  GALLERY_LOG=$log "$gallery" "$@" >"$out/wm-$case_name.out" 2>&1 &
  pid=$!
  expect '^ready'
}

# The client area of a top-level window found by its title (the window manager draws the frame).
left=0
top=0
window_id() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1; }
locate() {
  local id
  id=$(window_id "$1")
  [[ -n $id ]] || fail "no window named '$1'"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  left=$X top=$Y
}
click() { xdotool mousemove "$((left + $1))" "$((top + $2))" click "${3:-1}"; pause; }
# A dialog shown and holding the keyboard: the window manager gives it the focus after it maps it, and keys sent
# before then would go to the window below.
dialog_up() {
  timeout 8 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no window named '$1'"
  within active_matches "$1" || fail "'$1' did not take the keyboard ('$(active_name)' has it)"
  pause
}
active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
active_matches() { active_name | grep -q -- "$1"; }

# ---------------------------------------------------------------------------------------------------------------
# While a modal dialog runs, the application menu's accelerators do nothing.

case_modal() {
  start
  locate '^Toolkit Gallery$'
  local mark
  mark=$(lines)
  xdotool key ctrl+d
  expect '^dialog 1 shown' "$mark"
  dialog_up '^Gallery Dialog$'
  local during
  during=$(lines)
  xdotool key ctrl+n
  xdotool key ctrl+d
  xdotool key ctrl+p
  pause 1
  shot during
  expect_never 'app command' "$during"
  expect_never 'document 2 shown' "$during"
  expect_never 'dialog 1 shown' "$during"
  expect_never 'print dialog shown' "$during"
  xdotool key Escape
  expect '^dialog 1 ended' "$mark"
  # With the dialog gone, the same keys work again, once the frame has the keyboard back.
  within active_matches '^Toolkit Gallery' || fail "the frame did not get the keyboard back ('$(active_name)' has it)"
  mark=$(lines)
  xdotool key ctrl+n
  expect '^document 2 shown' "$mark"
}

# ---------------------------------------------------------------------------------------------------------------
# With documents in windows of their own, a modal dialog is a dialog to the window manager, belongs above the
# document it came from, and comes back in front with the keyboard when a waiting document is activated.

# The window on top of the stack that the window manager keeps.
topmost() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //'; }
in_front() { (($(topmost) == $1)) && [[ $(active_name) == "Gallery Dialog" ]]; }
expect_in_front() {
  within in_front "$1" ||
    fail "$2: the window on top is $(topmost) and '$(active_name)' has the keyboard, not the dialog ($1)"
}

case_dialog() {
  start --single --documents 2
  local first second dialog mark
  first=$(window_id '^Document 1 ')
  second=$(window_id '^Document 2 ')
  xdotool windowactivate "$first"
  within active_matches '^Document 1 ' || fail "document 1 did not take the keyboard"
  pause
  mark=$(lines)
  xdotool key ctrl+d
  expect '^dialog 1 shown' "$mark"
  dialog=$(window_id '^Gallery Dialog$')
  xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' || fail "the dialog is not typed as one"
  local transient
  transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed 's/.*# //')
  ((transient == first)) || fail "the dialog is transient for '$transient', not for document 1 ($first)"
  expect_in_front "$dialog" "shown"
  xdotool windowactivate "$second"
  expect_in_front "$dialog" "document 2 activated"
  # The dialog lies over the middle of document 1; the click goes to its corner, which the dialog leaves free.
  locate '^Document 1 '
  click 20 20
  expect_in_front "$dialog" "document 1 clicked"
  shot in-front
  xdotool key Escape
  expect '^dialog 1 cancelled' "$mark"
}

# ---------------------------------------------------------------------------------------------------------------
# Two items of the Window menu share the letter A ("Arrange Icons" and "Close All"): the letter moves the
# highlight between them and runs neither; Enter runs the highlighted one.

# Whether the screen now differs from an earlier screenshot; what it shows now is kept as shot "now".
screen_differs() {
  shot now
  local changed
  changed=$(compare -metric AE "$out/wm-$case_name-$1.png" "$out/wm-$case_name-now.png" null: 2>&1)
  ((changed > 0))
}
# Opens a menu by its key and, once it is up, presses the keys that follow.
from_menu() {
  local opener=$1
  shift
  xdotool key "$opener"
  within lists_open 1 || fail "no menu opened with $opener"
  xdotool key "$@"
}
keep_as() { mv "$out/wm-$case_name-now.png" "$out/wm-$case_name-$1.png"; }

case_mnemonics() {
  start --documents 2
  locate '^Toolkit Gallery$'
  local mark
  mark=$(lines)
  xdotool key alt+w
  within lists_open 1 || fail "the Window menu did not open"
  pause
  shot opened
  xdotool key a
  within screen_differs opened || fail "the highlight did not move with the first A"
  keep_as first-a
  xdotool key a
  within screen_differs first-a || fail "the highlight did not move with the second A"
  keep_as second-a
  pause
  expect_never 'closing' "$mark"
  expect_never 'app command' "$mark"
  # The menu opens on "Close All"; the letter went on to "Arrange Icons" and back to it, and Enter runs it.
  xdotool key Return
  expect '^app command' "$mark"
  expect '^closing' "$mark"
}

# ---------------------------------------------------------------------------------------------------------------
# The pop-up lists of the Fields page: the editable "Town" list opened by its arrow takes the keyboard, a click
# on an item chooses it, a click on the arrow or outside closes it, and only one list is open at a time.

# The dropped lists shown: the gallery's visible windows other than the frame.
open_lists() {
  local frame count=0
  frame=$(window_id '^Toolkit Gallery$')
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do ((w == frame)) || count=$((count + 1)); done
  echo $count
}
lists_open() { (($(open_lists) == $1)); }
expect_lists() {
  pause 0.3
  within lists_open "$1" || { shot "lists-$2"; fail "$2: $(open_lists) lists are open, not $1"; }
}

town_arrow="476 237"
size_arrow="462 205"
southbury="437 290"
blank="537 374"

case_popup_lists() {
  start
  locate '^Toolkit Gallery$'
  local mark
  mark=$(lines)
  xdotool key shift+F5
  expect '^page 1 Fields' "$mark"
  pause
  expect_lists 0 "the page shown"
  # Each step waits for the list to be open before the next key or click: one sent earlier would reach the
  # page instead.
  click $town_arrow
  expect_lists 1 "the arrow clicked"
  mark=$(lines)
  xdotool key Down
  xdotool key Escape
  expect_lists 0 "Escape pressed"
  expect_never '^key 1 ' "$mark"
  click $town_arrow
  expect_lists 1 "the arrow clicked for Return"
  xdotool key Down
  xdotool key Return
  expect '^popup list town 1 Eastfield' "$mark"
  expect_lists 0 "Return pressed"
  click $town_arrow
  expect_lists 1 "the arrow clicked for an item"
  click $southbury
  expect '^popup list town 2 Southbury' "$mark"
  expect_lists 0 "an item clicked"
  click $town_arrow
  expect_lists 1 "the arrow clicked once"
  click $town_arrow
  expect_lists 0 "the arrow clicked again"
  click $town_arrow
  expect_lists 1 "the arrow clicked before the page"
  click $blank
  expect_lists 0 "the page clicked"
  click $town_arrow
  expect_lists 1 "the arrow clicked before the other arrow"
  click $size_arrow
  local shown
  shown=$(open_lists)
  ((shown <= 1)) || fail "two lists are open at once"
  shot two-arrows
  xdotool key Escape
  expect_lists 0 "Escape after the other arrow"
}

# ---------------------------------------------------------------------------------------------------------------
# Documents inside the frame: resized by a corner and a border, minimised to an icon and restored, icons
# arranged, and the menu box's menu opened below the box by a click that chooses nothing.

# The colour of a point of the screen.
# The first document's corner, borders, boxes and where its icon goes, in the frame's client area.
corner="564 409"
left_border="2 200"
minimize_box="512 17"
menu_box="16 18"
first_icon="60 524"
second_icon="220 524"

drag() {
  xdotool mousemove "$((left + $1))" "$((top + $2))" mousedown 1 mousemove "$((left + $1 + 10))" "$((top + $2 + 5))"
  pause 0.2
  xdotool mousemove "$((left + $3))" "$((top + $4))"
  pause 0.2
  xdotool mouseup 1
  pause
}

case_documents() {
  start
  locate '^Toolkit Gallery$'
  local mark
  # The menu box: the menu opens below it, and the click that opened it chooses nothing.
  mark=$(lines)
  click $menu_box
  # The page below the box is not all white either: the menu's own window tells that it opened.
  within lists_open 1 || fail "no menu opened from the menu box"
  shot menu-box
  within not_white_at $((left + 16)) $((top + 60)) || fail "no menu below the menu box"
  xdotool key Escape
  within lists_open 0 || fail "Escape left the menu open"
  pause
  expect_never 'resized\|closing\|destroyed' "$mark"

  # Minimised, the document leaves the frame's background where its page was and lies at the bottom; a
  # double click on the icon restores it.
  click $minimize_box
  shot minimized
  within not_white_at $((left + 300)) $((top + 200)) || fail "the page still shows after Minimize"
  # Neither the icon nor the frame's background is white: the icon is told from the background.
  within unlike_background $((left + ${first_icon% *})) $((top + ${first_icon#* })) ||
    fail "no icon at the bottom of the frame"
  mark=$(lines)
  xdotool mousemove $((left + ${first_icon% *})) $((top + ${first_icon#* })) click --repeat 2 --delay 80 1
  expect '^drawn 1 ' "$mark"
  pause
  shot restored
  within white_at $((left + 300)) $((top + 200)) || fail "the page did not come back"

  # Sized by a corner and by a border.
  drag $corner 624 449
  expect '^resized 1 620 420' "$mark"
  drag $left_border 42 200
  expect '^resized 1 580 420' "$mark"

  # Two icons, the first restored: Arrange Icons moves the second into the first one's place.
  from_menu alt+minus n
  pause
  mark=$(lines)
  xdotool key ctrl+n
  expect '^document 2 shown' "$mark"
  expect '^active 2' "$mark"
  pause
  from_menu alt+minus n
  pause
  shot two-icons
  local slot_x=$((left + ${second_icon% *})) slot_y=$((top + ${second_icon#* }))
  within unlike_background $slot_x $slot_y || fail "the second icon is not beside the first"
  local first_x=$((left + ${first_icon% *})) first_y=$((top + ${first_icon#* })) first_colour
  first_colour=$(colour_now $first_x $first_y)
  # A click makes the first icon the active document; its window menu restores it.
  xdotool mousemove $first_x $first_y click 1
  pause
  from_menu alt+minus r
  within colour_is_not $first_x $first_y "$first_colour" || fail "the first document did not come back"
  pause
  shot one-icon
  from_menu alt+w a Return
  within like_background $slot_x $slot_y || fail "Arrange Icons left the second icon where it was"
  shot arranged
  within unlike_background $((left + ${first_icon% *})) $((top + ${first_icon#* })) ||
    fail "Arrange Icons put no icon in the first place"
}

# ---------------------------------------------------------------------------------------------------------------
# No ghosts: the controls of a document below draw nothing over the documents above it, after a new document,
# Tile and Cascade, and with ten documents. What the screen shows is judged against the same screen once the top
# document has shown its page anew, which paints that document alone: the two differ at most by the caret's blink.

# The box around the pixels in which two shots differ ("0x0+..." when none), leaving out a box of the frame
# ("width height x y") where the shots may rightly differ.
difference_box() {
  local masked=()
  [[ -n ${3:-} ]] && {
    read -r width height x y <<<"$3"
    masked=(-fill black -draw "rectangle $((left + x)),$((top + y)) $((left + x + width - 1)),$((top + y + height - 1))")
  }
  convert "$out/wm-$case_name-$1.png" "$out/wm-$case_name-$2.png" -compose difference -composite "${masked[@]}" \
    -threshold 0 -format '%@' info: 2>/dev/null
}
# Two shots differ in nothing but one caret: a column at most two pixels wide and as high as a line.
alike_but_caret() {
  local box width height
  box=$(difference_box "$@")
  width=${box%%x*} height=${box#*x} height=${height%%+*}
  ((width <= 2 && height <= 24))
}
# Shows document $1's page $2 (named $3) anew by way of another page, and compares the screen before and after
# (leaving out the box $5, where the keyboard's place may differ).
no_ghosts_on() {
  local number=$1 key=$2 title=$3 when=$4 focus=${5:-} mark
  pause 1
  shot "$when"
  mark=$(lines)
  xdotool key "shift+F$((key == 1 ? 2 : 1))"
  expect "^page $number " "$mark"
  mark=$(lines)
  xdotool key "shift+F$key"
  expect "^page $number $title" "$mark"
  expect "^drawn $number $title" "$mark"
  pause 1
  shot "$when-anew"
  alike_but_caret "$when" "$when-anew" "$focus" ||
    fail "$when: the screen differs in $(difference_box "$when" "$when-anew" "$focus") from document $number shown anew"
}

# Width, height and place in the frame of the Name field of a sixth document where it first comes up.
new_name_field="155 24 243 174"

case_ghosts() {
  start --documents 5
  locate '^Toolkit Gallery$'
  local mark
  mark=$(lines)
  xdotool key ctrl+n
  expect '^document 6 shown' "$mark"
  expect '^drawn 6 Fields' "$mark"
  # The new document's Name field has the keyboard; shown anew, the page leaves it to the document.
  no_ghosts_on 6 5 Fields new-document "$new_name_field"
  from_menu alt+w t
  no_ghosts_on 6 5 Fields tiled
  from_menu alt+w c
  no_ghosts_on 6 5 Fields cascaded
  stop "$pid"
  pid=
  start --documents 10
  # The tenth document starts on the tenth page; the patterns page is the one whose stray lines showed.
  expect '^drawn 10 '
  mark=$(lines)
  xdotool key shift+F3
  expect '^drawn 10 Patterns' "$mark"
  no_ghosts_on 10 3 Patterns ten-documents
}

# ---------------------------------------------------------------------------------------------------------------
# A document's window menu moves and sizes it from the keyboard: the arrows move it, or the edges they pick, a
# step of eight pixels at a time; Enter keeps the new place and Escape puts the old one back.

case_window_menu_keys() {
  start
  locate '^Toolkit Gallery$'
  local mark
  within unlike_background $((left + 8)) $((top + 200)) || fail "no document at the left of the frame"
  # The arrows come once the menu has closed, as a person's would.
  from_menu alt+minus m
  within lists_open 0 || fail "the window menu stayed open"
  xdotool key Right Right Right Right Right Return
  within like_background $((left + 8)) $((top + 200)) || fail "Move left the document where it was"
  shot moved
  # The first arrow of a direction picks the edge; each further one moves it.
  mark=$(lines)
  from_menu alt+minus s
  within lists_open 0 || fail "the window menu stayed open"
  xdotool key Right Right Right Down Down Return
  expect '^resized 1 576 388' "$mark"
  # Sized out to the left, then put back: the size the document ends with is the one it had.
  local beside_x=$((left + 30)) beside_y=$((top + 200))
  within like_background $beside_x $beside_y || fail "the document does not start where it was moved"
  mark=$(lines)
  from_menu alt+minus s
  within lists_open 0 || fail "the window menu stayed open"
  xdotool key Left Left Left
  within unlike_background $beside_x $beside_y || fail "Size did not move the left edge"
  shot sizing
  xdotool key Escape
  within like_background $beside_x $beside_y || fail "Escape left the left edge where it was moved"
  pause
  local last
  last=$(tail -n +"$((mark + 1))" "$log" | grep '^resized 1 ' | tail -1)
  [[ -z $last || $last == "resized 1 576 388" ]] || fail "Escape left the document at '$last'"
  shot sized
}

# ---------------------------------------------------------------------------------------------------------------
# Every Tab stop shows that it has the keyboard: a page comes up with it in its first control, and each stop looks
# plainly different with the keyboard than when Tab has just left the stop before it.

# Width, height and place in the frame of each Tab stop of a page, in the order Tab visits them.
fields_stops=("155 24 113 44" "155 24 113 76" "144 68 113 108" "130 140 403 44" "71 24 403 194" "94 24 403 226"
  "276 106 19 212" "200 80 333 284")
controls_stops=("200 22 19 102" "200 22 19 128" "200 22 19 232" "96 28 253 128" "96 28 361 128")

# How many pixels of a box of the frame ("width height x y") differ between two shots.
pixels_changed() {
  local width height x y
  read -r width height x y <<<"$3"
  local crop="${width}x${height}+$((left + x))+$((top + y))"
  compare -metric AE "$out/wm-$case_name-$1.png[$crop]" "$out/wm-$case_name-$2.png[$crop]" null: 2>&1
}
# Tabs once round the stops of page $1 (named $2), given as the names of arrays of boxes. Stop $4, a text edit of
# the document window, keeps a Tab as a character of its text: Control+Tab leaves it.
tabs_show_focus() {
  local key=$1 title=$2 mark k
  local -n stops=$3
  local count=${#stops[@]} text_edit=${4:-0}
  mark=$(lines)
  xdotool key "shift+F$key"
  expect "^page 1 $title" "$mark"
  pause 1
  shot "$title-0"
  for ((k = 1; k <= count; k++)); do
    if ((k == text_edit)); then xdotool key ctrl+Tab; else xdotool key Tab; fi
    pause 0.5
    shot "$title-$k"
  done
  for ((k = 0; k < count; k++)); do
    local before=$(((k + count - 1) % count)) changed
    changed=$(pixels_changed "$title-$k" "$title-$before" "${stops[k]}")
    ((changed > 50)) || fail "$title: Tab stop $((k + 1)) shows no focus ($changed pixels differ)"
  done
  alike_but_caret "$title-0" "$title-$count" || fail "$title: Tab did not come round to the first stop"
}

case_tab_focus() {
  start
  locate '^Toolkit Gallery$'
  tabs_show_focus 5 Fields fields_stops 3
  tabs_show_focus 4 Controls controls_stops
}

# ---------------------------------------------------------------------------------------------------------------
# The colour dialog shows its colours as swatches and the current colour in a preview, and refuses values that
# are no whole number from 0 to 255 with a message instead of taking 0 or 255.

two_windows() { (($(xdotool search --onlyvisible --name "$1" | wc -l) == 2)); }

case_colour() {
  start
  local mark dialog
  mark=$(lines)
  from_menu alt+i c
  expect '^colour dialog shown' "$mark"
  dialog_up '^Choose a Colour$'
  locate '^Choose a Colour$'
  shot shown
  # The first basic colour of the second row is red; the preview shows the colour the dialog started with.
  within colour_is $((left + 35)) $((top + 46)) "srgb(255,0,0)" || fail "no red swatch"
  within colour_is $((left + 337)) $((top + 190)) "srgb(32,96,192)" || fail "the preview is not the colour"
  xdotool key ctrl+a
  xdotool type 255
  pause
  shot typed
  within colour_is $((left + 337)) $((top + 190)) "srgb(255,96,192)" || fail "the preview does not follow the fields"
  local bad
  for bad in abc 300; do
    xdotool key ctrl+a
    xdotool type "$bad"
    xdotool key Return
    within two_windows '^Choose a Colour$' || fail "no message for $bad"
    expect_never 'colour dialog chose' "$mark"
    xdotool key Return
    pause
  done
  xdotool key ctrl+a
  xdotool type 255
  xdotool key Return
  expect '^colour dialog chose #FF60C0' "$mark"
}

# ---------------------------------------------------------------------------------------------------------------
# The controls page saved and loaded back: the form as it was when Save Page ran comes back with Load Saved
# Page, in the same run and in a later one, and a loaded control reaches its event procedure again.

# The boxes of the check boxes and the circles of the radio buttons below the toolbar's rule, once a click on
# Apply has taken the focus, whose mark they would draw, and the pointer away from them; the window manager puts
# a document's menu bar above its page.
form_shot() {
  click 298 114
  xdotool mousemove "$((left + 400))" "$((top + 300))"
  pause
  import -window root -crop "22x200+$((left + 10))+$((top + 44))" "$out/wm-$case_name-$1.png"
}
same_form() { [[ $(compare -metric AE "$out/wm-$case_name-$1.png" "$out/wm-$case_name-$2.png" null: 2>&1) == 0 ]]; }
# Document, then the item by its mnemonic.
document_command() {
  xdotool key alt+d
  pause
  xdotool key "$1"
  pause
}
controls_page() {
  start --single
  locate '^Document 1 - '
  click 300 200
  local page mark
  page=$(sed -n 's/^page list \([0-9]*\) Controls$/\1/p' "$log")
  mark=$(lines)
  xdotool key "shift+F$page"
  expect '^controls made 16' "$mark"
  locate '^Document 1 - Controls$'
  pause
}

case_saved_page() {
  export XDG_DATA_HOME=$out/wm-$case_name-data
  rm -rf "$XDG_DATA_HOME"
  controls_page
  local mark
  mark=$(lines)
  click 24 85
  expect '^checkbox grid 1' "$mark"
  click 24 241
  expect '^radio large selected' "$mark"
  form_shot saved
  document_command s
  expect '^controls saved 15' "$mark"
  mark=$(lines)
  click 24 85
  expect '^checkbox grid 0' "$mark"
  click 24 189
  expect '^radio small selected' "$mark"
  form_shot changed
  same_form saved changed && fail "the form did not change after saving"
  document_command l
  expect '^controls loaded 15' "$mark"
  form_shot loaded
  same_form saved loaded || fail "the loaded form is not the form saved"
  mark=$(lines)
  click 24 85
  expect '^checkbox grid 0' "$mark"
  stop "$pid"
  pid=

  controls_page
  form_shot fresh
  same_form saved fresh && fail "a new page already shows the saved form"
  mark=$(lines)
  document_command l
  expect '^controls loaded 15' "$mark"
  form_shot loaded-later
  same_form saved loaded-later || fail "the form loaded in a later run is not the form saved"
}

# ---------------------------------------------------------------------------------------------------------------
# The editable list takes the window's Edit commands from their keys: Control+X, Control+C, Delete and
# Control+V cut, copy, clear and paste its selected items, as the clipboard and the list show.

# The page of that title, reached with Next Page (F6) from the first.
page_named() {
  local title=$1 tries=0 mark=0
  while [[ $(grep '^page 1 ' "$log" | tail -n 1) != "page 1 $title" ]]; do
    ((tries++ < 40)) || fail "no page '$title'"
    mark=$(lines)
    xdotool key F6
    expect '^page 1 ' "$mark"
  done
  expect "^drawn 1 $title\$" "$mark"
  locate "^Document 1 - $title\$"
}
clipboard_is() { [[ $(xclip -selection clipboard -o 2>/dev/null) == "$1" ]]; }
# Selects the list's first row alone (the list lies at 16, 40 on the page; its rows are about 16 pixels high).
first_row() { xdotool mousemove "$((left + 60))" "$((top + 49))" click 1; }
copy_first() {
  first_row
  xdotool key ctrl+c
  within clipboard_is "$1" || fail "after a copy the clipboard holds '$(xclip -selection clipboard -o 2>/dev/null)', not '$1'"
}

case_edit_list() {
  command -v xclip >/dev/null || fail "xclip is missing"
  start --single
  locate '^Document 1 - '
  click 300 200
  page_named 'Editable list'
  shot before
  copy_first Anchovies
  xdotool key ctrl+x
  copy_first Basil
  shot cut
  xdotool key Delete
  copy_first Capers
  printf Zucchini | xclip -selection clipboard
  within clipboard_is Zucchini || fail "xclip could not fill the clipboard"
  first_row
  xdotool key ctrl+v
  copy_first Zucchini
  shot pasted
}

# ---------------------------------------------------------------------------------------------------------------
# The pages of the composite controls show what their controls do: the status window stays up long enough to
# be seen and cancelled, the narrow multi-line label shows all of its lines, the disabled icon button shows its
# icon through the gray pattern, and the tree's nodes carry their names.

# Of a rectangle of the client area (x y width height) in the last screenshot (shot's name first): the number
# of pixels darker than mid-gray, and the number of colours.
region() { convert "$out/wm-$case_name-$1.png" -crop "$4x$5+$((left + $2))+$((top + $3))" +repage "${@:6}"; }
dark_pixels() { region "$@" -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:; }
colours_in() { region "$@" -format '%k' info:; }
# The lowest line of text of a rectangle, as a picture of its dark pixels: name of the picture, then as region.
last_line() {
  local name=$1
  shift
  region "$@" -colorspace Gray -threshold 50% -trim +repage -gravity South -crop 0x11+0+0 +repage -trim +repage \
    "$out/wm-$case_name-$name.png"
}

case_pages() {
  start --single
  locate '^Document 1 - '
  click 300 200

  page_named 'Multi-line label'
  shot label
  # The narrow label (at 340, 16, 110 wide) ends with the line that ends the wide one at 16, 16: none is cut.
  last_line wide-end label 16 16 300 120
  last_line narrow-end label 340 16 110 300
  [[ $(compare -metric AE "$out/wm-$case_name-wide-end.png" "$out/wm-$case_name-narrow-end.png" null: 2>&1) == 0 ]] ||
    fail "the narrow label's last line is not the text's last line"

  page_named 'Icon buttons'
  shot icon-buttons
  # The sixth button (at 256, 16) is disabled: its icon shows through the pattern in more than two colours.
  local kinds
  kinds=$(colours_in icon-buttons 262 22 20 20)
  ((kinds > 2)) || fail "the disabled icon button shows $kinds colours: the pattern hides its icon"

  page_named 'Tree'
  shot tree
  # The root's box (at the tree's corner, 16, 16) is as wide as its name and shows it.
  local ink
  ink=$(dark_pixels tree 40 28 40 12)
  ((ink > 20)) || fail "the tree's root shows no name ($ink dark pixels where it stands)"

  page_named 'Status window'
  local mark id X Y WIDTH HEIGHT SCREEN
  mark=$(lines)
  click 300 200
  id=$(window_id '^Copying$')
  [[ -n $id ]] || fail "the status window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  shot status
  # Cancel sits at the middle of the window's foot.
  xdotool mousemove --window "$id" $((WIDTH / 2)) $((HEIGHT - 15)) click 1
  expect '^status window cancelled' "$mark"
  expect_never 'status window done' "$mark"
}

cases="modal dialog mnemonics popup_lists documents ghosts window_menu_keys tab_focus colour saved_page edit_list pages"
[[ " $cases " == *" $case_name "* ]] || fail "no case named '$case_name' (cases: $cases)"
start_window_manager
"case_$case_name"
echo "PASS: $case_name"
