#!/usr/bin/env bash
# Works the media example on the test display as a person would, one behaviour to a case:
#   keyboard  under a window manager (openbox), the picture's window and the sound dialog are each closed with
#             Alt+F4, which the window manager takes; the keyboard then comes back to the main window by
#             itself, and Control+Q there ends the program with status 0.
#   signals   the program, with a sound open, ends cleanly and at once when it is asked to: by SIGTERM (as
#             `kill` and a session's end do) and by SIGINT (Control+C in the terminal), with status 0.
#
#   window_manager_test.sh <folder of the programs> <folder for logs and screenshots> <case>
set -u
bin=$1
out=$2
case_name=$3
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/desktop-test.sh"
needs_display_and xdotool xprop import openbox sox convert

wm=
log=$out/media-$case_name.out
fail() {
  echo "FAIL: $case_name: $*"
  [[ -s $log ]] && sed 's/^/  | /' "$log"
  exit 1
}
stop_window_manager() {
  if [[ -n $wm ]] && kill -0 "$wm" 2>/dev/null; then kill "$wm"; wait "$wm" 2>/dev/null; fi
  # What the window manager leaves on the screen would tell later programs that there is one.
  [[ -n $wm ]] && xprop -root -remove _NET_SUPPORTING_WM_CHECK
  wm=
}
# A program that does not answer SIGTERM must not hold the test up: it is made to end.
end_program() {
  [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || { pid=; return 0; }
  kill "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 30)); do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  wait "$pid" 2>/dev/null
  pid=
}
trap 'end_program; stop_window_manager' EXIT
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

start_window_manager() {
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
  openbox --sm-disable >"$out/media-$case_name-openbox.log" 2>&1 &
  wm=$!
  within eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" || fail "openbox did not start"
}

media="$out/media-files"
mkdir -p "$media"
convert -size 120x90 xc:red -type TrueColor "$media/red.png" || fail "ImageMagick made no picture"
sox -n -r 11025 -c 1 -b 8 "$media/tone.wav" synth 2 sine 440 || fail "sox made no sound"
export SDL_DISKAUDIOFILE="$out/media-$case_name-heard.raw"

start() {
  # As from a terminal: a program started in the background by a script would otherwise ignore SIGINT.
  env --default-signal=INT,TERM "$bin/example_media" "$@" >"$log" 2>&1 &
  pid=$!
}
window_of() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null; }
focus_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
# The program's exit status once it has ended by itself within ten seconds.
expect_end() {
  within ended || fail "$1 did not end the program"
  wait "$pid"
  local status=$?
  pid=
  ((status == 0)) || fail "after $1 the program ended with status $status"
}

case_keyboard() {
  start_window_manager
  start "$media/red.png" "$media/tone.wav"
  local main picture sound
  main=$(window_of Media)
  picture=$(window_of red.png)
  sound=$(window_of tone.wav)
  [[ -n $main && -n $picture && -n $sound ]] || fail "the three windows did not show"
  local name id
  for name in red.png tone.wav; do
    id=$(window_of "$name")
    xdotool windowactivate "$id"
    within focus_is "$id" || fail "'$name' did not take the keyboard"
    pause
    xdotool key alt+F4
    within gone "$name" || fail "Alt+F4 did not close '$name'"
  done
  within focus_is "$main" || fail "the keyboard did not come back to the main window ($(xdotool getwindowfocus))"
  pause
  import -window root "$out/media-$case_name.png"
  xdotool key ctrl+q
  expect_end "Control+Q in the main window"
}

case_signals() {
  local signal
  for signal in TERM INT; do
    start "$media/tone.wav"
    [[ -n $(window_of tone.wav) ]] || fail "the sound dialog did not show"
    pause
    kill -s "$signal" "$pid"
    expect_end "SIG$signal"
    echo "SIG$signal: the program ended with status 0"
  done
}

"case_$case_name"
echo "$case_name: passed"
