#!/usr/bin/env bash
# QUEL31 in its terminal window on the test display, driven like a person would: xdotool types, clicks
# and drags; xclip reads what a copy put on the clipboard; a WM_DELETE_WINDOW request closes the window.
#   window_test.sh QUEL31 CASE        (CASE: one of the functions named case_* below)
# What the window shows is read back by dragging over the whole text area and copying it (Ctrl+Insert).
set -u
quel31=$(realpath "$1")
case_name=$2
here=$(dirname "$(realpath "$0")")
[[ -n ${DISPLAY:-} ]] || { echo "DISPLAY must name the test X server" >&2; exit 1; }
for tool in xdotool xclip python3 import compare; do
  command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
tmp=$(mktemp -d)
cleanup() {
  [[ -s qpid ]] && kill -0 "$(cat qpid)" 2>/dev/null && kill -KILL "$(cat qpid)"
  cd / && rm -rf "$tmp"
}
trap cleanup EXIT
cd "$tmp"

# Cells of the window's font, in pixels; the text area's top edge in the X window is found by calibrate
# (below the menu bar, and below a title bar when the window layer draws the frame itself).
cell_width=9 cell_height=18 menu_height=23 margin=4 frame_left=0

fail() {
  {
    echo "FAIL: $*"
    [[ -f screen.txt ]] && { echo "--- screen:"; cat screen.txt; }
    echo "--- windows shown:"
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "$w $(xdotool getwindowname "$w")"; done
    echo "--- the program's output:"
    cat out.txt
  } >&2
  exit 1
}

# start ARGS...: runs the program in its window; its exit status lands in ./status.
start() {
  (env QUEL31_TERMINAL=window LANG=C.UTF-8 LSAN_OPTIONS="suppressions=$here/lsan-desktop.supp:${LSAN_OPTIONS:-}" \
     HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
     "$quel31" "$@" >out.txt 2>&1 &
   echo $! >qpid
   wait $!
   echo $? >status) 2>/dev/null &
}
# window TITLE: waits for a window with that title and prints its id.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window \"$1\""
}
gone() {  # TITLE: true once no window has that title
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
type_text() { xdotool type --delay 15 "$1"; }
# wait_for TEXT: until the program printed the text on the screen (read through the clipboard)
wait_for() {
  for _ in $(seq 40); do
    read_screen
    grep -qF -- "$1" screen.txt && return 0
    sleep 0.25
  done
  fail "the window never showed \"$1\""
}
centre_x() { echo $((frame_left + margin + $1 * cell_width + cell_width / 2)); }
centre_y() { echo $((menu_height + $1 * cell_height + cell_height / 2)); }
# drag ROW COLUMN ROW COLUMN: a left-button drag between two cells
drag() {
  xdotool mousemove --window "$main" "$(centre_x $2)" "$(centre_y $1)" mousedown 1 \
    mousemove --window "$main" "$(centre_x $4)" "$(centre_y $3)" sleep 0.1 mouseup 1
}
# copied: prints what Ctrl+Insert puts on the clipboard, which was emptied before; waits for the program to
# take it (a busy machine may put that off) and prints nothing when it never does.
copied() {
  xdotool key ctrl+Insert
  for _ in $(seq 50); do
    xclip -o -selection clipboard >clipboard.txt 2>/dev/null && [[ -s clipboard.txt ]] && { cat clipboard.txt; return 0; }
    sleep 0.1
  done
  return 1
}
read_screen() {
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  drag 0 0 28 78
  copied >screen.txt || : >screen.txt
}
# calibrate: finds the text area, below the menu bar and below a title bar when the window layer draws the
# frame itself (when no window manager runs), and waits until the banner's first word can be copied from it:
# the program may write it late on a busy machine.
calibrate() {
  local manager
  manager=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  if [[ -n $manager ]] && xprop -id "$manager" >/dev/null 2>&1; then
    menu_height=23 frame_left=0
  else
    menu_height=47 frame_left=4
  fi
  local end=$((SECONDS + 30)) seen=
  while ((SECONDS < end)); do
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    drag 0 0 0 5
    seen=$(copied) && [[ $seen == QUEL31 ]] && return 0
    # A copy of nothing may have opened a "nothing is selected" box.
    [[ $(xdotool search --onlyvisible --name '^QUEL31$' | wc -l) -ge 2 ]] && xdotool key Return
    xdotool windowfocus --sync "$main"
    sleep 0.3
  done
  fail "the text area was not found: the banner's first word copied as \"$seen\""
}
logon_sqlite() {
  start "/@$tmp/test.db"
  main=$(window QUEL31)
  xdotool windowfocus --sync "$main"
  calibrate
  wait_for "SQL> "
}
ends_with_status() {  # CODE: the program ended within a few seconds with that status
  for _ in $(seq 50); do [[ -s status ]] && break; sleep 0.1; done
  [[ -s status ]] || fail "the program did not end"
  [[ $(cat status) == "$1" ]] || fail "exit status $(cat status), not $1"
}
endless_query="select i from (with recursive n(i) as (select 1 union all select i + 1 from n) select i from n);"

# ---- The cases ----------------------------------------------------------------------------------------

# LOGON: OK stays disabled without a user name (Enter does nothing, also after the name was deleted);
# the password asked for in the window leaves only "*" on the screen.
case_logon() {
  start
  local dialog
  dialog=$(window "Log On")
  xdotool windowfocus --sync "$dialog"
  xdotool key Return
  sleep 0.3
  gone "Log On" && fail "OK worked without a user name"
  type_text "u"
  xdotool key BackSpace Return
  sleep 0.3
  gone "Log On" && fail "OK worked after the user name was deleted"
  type_text "mira"
  xdotool key Tab Tab
  type_text "$tmp/test.db"
  xdotool key Return
  gone "Log On" || fail "OK did not end the dialog"
  main=$(window QUEL31)
  xdotool windowfocus --sync "$main"
  calibrate
  type_text 'se@cr/et'
  xdotool key Return
  wait_for "SQL> "
  grep -qF "se@cr" screen.txt && fail "the password is on the screen"
  grep -qF "********" screen.txt || fail "no stars for the password"
  type_text $'exit 4\n'
  ends_with_status 4
}

# "/" as the user name logs on to the file of the Database field, not to the default database.
case_logon_slash() {
  start
  local dialog
  dialog=$(window "Log On")
  xdotool windowfocus --sync "$dialog"
  type_text "/"
  xdotool key Tab Tab
  type_text "$tmp/chosen.db"
  xdotool key Return
  gone "Log On" || fail "OK did not end the dialog"
  main=$(window QUEL31)
  xdotool windowfocus --sync "$main"
  calibrate
  type_text $'create table picked(a int);\n'
  wait_for "Table created."
  type_text $'exit 5\n'
  ends_with_status 5
  [[ $(sqlite3 "$tmp/chosen.db" "select name from sqlite_master") == picked ]] ||
    fail "the table is not in the file of the Database field"
}

# A typed query shows its report; a dragged rectangle copies exactly its cells.
case_query_and_selection() {
  logon_sqlite
  type_text $'clear screen\n'
  sleep 0.3
  type_text $'select \'0123456789\' as digits, \'abcdefghij\' as letters from (select 1);\n'
  wait_for "abcdefghij"
  grep -qE "^DIGITS +LETTERS" screen.txt || fail "no report heading"
  grep -qE "^0123456789 +abcdefghij" screen.txt || fail "no report row"
  # Rows: 0 the statement, 1 the heading, 2 the underline, 3 the row. Columns 2 to 5 of rows 1 to 3.
  local row
  row=$(grep -n "^0123456789" screen.txt | cut -d: -f1)
  row=$((row - 1))
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  drag $((row - 2)) 2 "$row" 5
  local rectangle
  rectangle=$(copied | tr '\n' '|')
  [[ $rectangle == "GITS|----|2345" ]] || fail "the rectangle copied \"$rectangle\""
  type_text $'exit\n'
  ends_with_status 0
}

# Keys typed while a report is being written wait and then run, in the order typed.
case_typeahead() {
  logon_sqlite
  type_text $'set pagesize 0 feedback on\n'
  type_text "select i from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 400000) select i from n);"
  xdotool key Return
  sleep 0.3
  type_text $'prompt first-ahead\nprompt second-ahead\n'
  wait_for "second-ahead"
  grep -qF "400000 rows selected" screen.txt || fail "the report did not finish"
  local first second
  first=$(grep -n "^first-ahead" screen.txt | cut -d: -f1)
  second=$(grep -n "^second-ahead" screen.txt | cut -d: -f1)
  [[ -n $first && -n $second && $first -lt $second ]] || fail "typed lines out of order"
}

# Ctrl+C stops a query that never ends; the window then takes the next command.
case_interrupt() {
  logon_sqlite
  type_text $'set pagesize 0\n'
  type_text "$endless_query"
  xdotool key Return
  sleep 1.5
  xdotool key ctrl+c
  sleep 0.5
  type_text $'prompt after-the-interrupt\n'
  wait_for "after-the-interrupt"
  type_text $'exit 5\n'
  ends_with_status 5
}

# All that was written is on the screen while a HOST command runs: the window shows the same during the
# command as afterwards, when it waits at a PAUSE.
case_output_before_host() {
  logon_sqlite
  # The command runs until the test lets it end, so that the pictures below are surely taken while it runs.
  {
    seq -f "prompt filler %g" 1 3000
    echo "prompt ############################################################ the last line"
    echo "host touch host-started; while [ ! -e host-may-end ]; do sleep 0.1; done; touch host-ended"
    echo "pause"
  } >long.sql
  type_text $'@long\n'
  # 3000 lines reach the screen first, which takes a while in a sanitizer build on a busy machine.
  for _ in $(seq 600); do [[ -e host-started ]] && break; sleep 0.1; done
  [[ -e host-started ]] || fail "the HOST command never ran"
  # The program does nothing while HOST runs, so a display that is slow to show what it was sent catches up
  # and then holds still, while a program that sent nothing still shows an old screen. The picture is taken
  # once two in a row agree (a caret may blink in between; a screen that lags behind differs in thousands of
  # pixels).
  local differing=
  import -window "$main" during.png
  for _ in $(seq 30); do
    sleep 0.5
    import -window "$main" again.png
    differing=$(compare -metric AE -fuzz 10% during.png again.png null: 2>&1 || true)
    mv again.png during.png
    ((${differing%% *} < 400)) && break
  done
  ((${differing%% *} < 400)) || fail "the screen kept changing while HOST ran ($differing pixels)"
  touch host-may-end
  for _ in $(seq 100); do [[ -e host-ended ]] && break; sleep 0.1; done
  [[ -e host-ended ]] || fail "the HOST command did not end"
  # After HOST the program shows the PAUSE when it next runs, which a busy machine may put off for a while.
  for _ in $(seq 20); do
    import -window "$main" after.png
    differing=$(compare -metric AE -fuzz 10% during.png after.png null: 2>&1 || true)
    ((${differing%% *} < 400)) && break
    sleep 0.5
  done
  ((${differing%% *} < 400)) || fail "$differing pixels differ between the screen during HOST and after it"
  xdotool key Return
  type_text $'exit 3\n'
  ends_with_status 3
}

# Find searches down from the first line in view and scrolls to the match; it says so when nothing is found.
case_find() {
  logon_sqlite
  seq -f "prompt filler %g" 1 60 >fill.sql
  echo "prompt the-needle-line" >>fill.sql
  type_text $'@fill\n'
  wait_for "the-needle-line"
  xdotool key Home
  sleep 0.3
  read_screen
  grep -qF "the-needle-line" screen.txt && fail "the needle is still in view after Home"
  xdotool key alt+s f
  local dialog
  dialog=$(window Find)
  xdotool windowfocus --sync "$dialog"
  type_text "NEEDLE"
  xdotool key Return
  gone Find || fail "the Find dialog stayed"
  xdotool windowfocus --sync "$main"  # no window manager gives the focus back
  sleep 0.3
  read_screen
  grep -qF "the-needle-line" screen.txt || fail "Find did not bring the match into view"
  # Find Next stays usable while the line is being typed, also once typing removed the highlight: here it
  # finds nothing more and says so.
  type_text "x"
  xdotool key alt+s n
  local boxes=0
  for _ in $(seq 30); do
    boxes=$(xdotool search --onlyvisible --name '^QUEL31$' | wc -l)
    ((boxes >= 2)) && break
    sleep 0.1
  done
  ((boxes >= 2)) || fail "Find Next was grey after typing"
  xdotool key Return BackSpace
  # A cancelled Find greys Find Next: choosing it then opens no box.
  xdotool key alt+s f
  dialog=$(window Find)
  xdotool windowfocus --sync "$dialog"
  type_text "NEEDLE"
  xdotool key Return
  gone Find || fail "the Find dialog stayed"
  xdotool windowfocus --sync "$main"
  xdotool key alt+s f
  dialog=$(window Find)
  xdotool windowfocus --sync "$dialog"
  xdotool key Escape
  gone Find || fail "Escape did not cancel the Find dialog"
  xdotool windowfocus --sync "$main"
  xdotool key alt+s n
  for _ in $(seq 10); do
    [[ $(xdotool search --onlyvisible --name '^QUEL31$' | wc -l) -ge 2 ]] && fail "Find Next ran after a cancelled Find"
    sleep 0.1
  done
  xdotool key Escape Escape  # the menu stays open on a grey item, and then its bar
  type_text $'prompt still-typing\n'
  wait_for "still-typing"
  xdotool key alt+s f
  dialog=$(window Find)
  xdotool windowfocus --sync "$dialog"
  type_text "no-such-text"
  xdotool key Return
  sleep 0.5
  [[ $(xdotool search --onlyvisible --name '^QUEL31$' | wc -l) -ge 2 ]] || fail "no not-found message box"
  xdotool key Return
  type_text $'exit\n'
  ends_with_status 0
}

# Set Options: Default proposes the SET table's default, and OK sets it.
case_set_options() {
  logon_sqlite
  type_text $'set arraysize 99\n'
  xdotool key alt+o o
  local dialog
  dialog=$(window "Set Options")
  xdotool windowfocus --sync "$dialog"
  xdotool key Down Up  # selects the first option, arraysize
  sleep 0.3
  xdotool key alt+d Return
  gone "Set Options" || fail "the dialog stayed"
  xdotool windowfocus --sync "$main"
  type_text $'show arraysize\n'
  wait_for "arraysize 15"
}

# Closing the window ends the program at once and cleanly, also in the middle of a query that prints
# nothing while it runs.
case_close() {
  logon_sqlite
  type_text "select count(*) from (with recursive n(i) as (select 1 union all select i + 1 from n) select i from n);"
  xdotool key Return
  sleep 1
  python3 "$here/close_window.py" "$main"
  ends_with_status 0
}

# Without its message catalogues the program says so in a box of its own, before any other window: titled
# with the program's name and owned by no window. It ends with status 3 once the box is closed.
case_missing_catalogues() {
  mkdir -p "$tmp/no-messages"
  QUEL31="$tmp/no-messages" start
  local box shown
  box=$(window Querline)
  # The host may name its own hidden leader window as the box's owner; no window of the program owns it.
  local owner
  owner=$(xprop -id "$box" WM_TRANSIENT_FOR | awk '/window id/ {print $NF}')
  [[ -z $owner ]] || xwininfo -id "$owner" | grep -q IsUnMapped || fail "the box has an owner window"
  shown=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)
  [[ $shown == 1 ]] || fail "$shown windows are shown, not the box alone"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  ends_with_status 3
}

# Typed (here pasted) control characters: those below 30 are dropped, the others stay in the line. A shown
# selection goes when the window loses the focus: after the About box, Copy has nothing to copy.
case_keys_and_focus() {
  logon_sqlite
  type_text $'spool keys\n'
  printf 'prompt a\x1eb\x1fc\x7fd\x01\x1be' | xclip -selection clipboard >/dev/null 2>&1
  xdotool key shift+Insert Return
  type_text $'spool off\nprompt abcdef\n'
  wait_for "abcdef"
  grep -qx $'a\x1eb\x1fc\x7fde' keys.LST || fail "the typed line was $(grep -a '^a' keys.LST | od -c | head -2)"
  local row
  row=$(grep -n "^abcdef" screen.txt | cut -d: -f1)
  drag $((row - 1)) 0 $((row - 1)) 3
  xdotool key ctrl+Insert
  sleep 0.3
  [[ $(xclip -o -selection clipboard) == abcd ]] || fail "the selection copied \"$(xclip -o -selection clipboard)\""
  printf 'sentinel' | xclip -selection clipboard >/dev/null 2>&1
  drag $((row - 1)) 0 $((row - 1)) 3
  xdotool key alt+h a
  local about
  about=$(window "About QUEL31")
  xdotool windowfocus --sync "$about"
  xdotool key Return
  gone "About QUEL31" || fail "the About box stayed"
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+Insert
  sleep 0.3
  [[ $(xclip -o -selection clipboard) == sentinel ]] || fail "the selection survived the focus loss"
  # Cells past the end of a line copy as the blanks up to the selection's first column.
  type_text $'clear screen\n'
  local end=$((SECONDS + 10))
  while read_screen; grep -qF abcdef screen.txt && ((SECONDS < end)); do sleep 0.2; done
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  drag 0 10 0 13
  [[ $(copied) == "     " ]] || fail "the blank cells copied as \"$(cat clipboard.txt)\""
  # Edit > Editor > Choose Editor, cancelled: "_editor" is defined all the same, as the editor EDIT uses.
  xdotool key alt+e e e
  dialog=$(window Editor)
  xdotool windowfocus --sync "$dialog"
  xdotool key Escape
  gone Editor || fail "Escape did not cancel the Editor dialog"
  xdotool windowfocus --sync "$main"
  type_text $'define _editor\n'
  wait_for 'DEFINE _EDITOR = "'
  type_text $'exit 4\n'
  ends_with_status 4
}

# Typing past the right edge of a narrow window: the view follows the caret, so the end of the typed text
# is in view and the start of the line is not; Enter brings the view back to the first column.
case_narrow_typing() {
  logon_sqlite
  type_text $'clear screen\n'
  xdotool windowsize --sync "$main" 330 400
  type_text 'prompt abcdefghijklmnopqrstuvwxyz0123456789-END'
  local seen= end=$((SECONDS + 10))
  while ((SECONDS < end)); do
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    drag 0 0 0 25
    seen=$(copied) && [[ $seen == *xyz* ]] && break
    sleep 0.2
  done
  [[ $seen == *xyz* && $seen != SQL* ]] || fail "the view did not follow the caret: row 0 copied as \"$seen\""
  xdotool key Return
  wait_for "SQL> prompt"
  type_text $'exit 6\n'
  ends_with_status 6
}

declare -F "case_$case_name" >/dev/null || { echo "no case $case_name" >&2; exit 1; }
"case_$case_name"
echo "ok: $case_name"
