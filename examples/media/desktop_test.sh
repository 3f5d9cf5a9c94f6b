#!/usr/bin/env bash
# Starts the media example on the test display with a picture made by ImageMagick, opens a video made by ffmpeg
# and a sound made by sox from its File menu, and judges what its windows show with ImageMagick:
#   the picture's window is as large as the picture with the tool bar and shows its red and blue halves where
#   they belong,
#   the video chosen with the File menu's file dialog gets a player with the 320 x 271 window of a 320 x 240
#   video, which shows its first frame,
#   the sound made by sox and chosen the same way gets the sound dialog of the widgets' resource file,
#   each window closes with Alt+F4 and leaves the others, and Control+Q in the main window ends the program
#   with status 0.
# A file that is not there is told in an alert. Pictures of the windows stay in the folder for screenshots.
#
#   desktop_test.sh <folder of the programs> <folder for screenshots>
set -u
bin=$1
out=$2
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/desktop-test.sh"
needs_display_and xdotool xprop import convert identify ffmpeg sox soxi
fail() {
  echo "FAIL: $*"
  [[ -s $out/example_media.out ]] && sed 's/^/  | /' "$out/example_media.out"
  exit 1
}
pause() { sleep "${1:-0.4}"; }

# The media, in a folder whose name has a blank.
media="$out/my media"
mkdir -p "$media"
convert -size 100x120 xc:red -size 100x120 xc:blue +append -type TrueColor "$media/halves.png" ||
  fail "ImageMagick made no picture"
ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=10 -f lavfi \
  -i sine=frequency=440:sample_rate=22050 -t 2 -c:v mpeg4 -q:v 3 -c:a pcm_s16le -ac 1 "$media/pattern.avi" ||
  fail "ffmpeg made no video"
sox -n -r 11025 -c 1 -b 8 "$media/tone.wav" synth 2 sine 440 || fail "sox made no sound"
export SDL_DISKAUDIOFILE="$out/heard.raw"

# Without a window manager the window layer draws the frame: a 4-pixel border and a 22-pixel caption.
frame=0
caption=0
if ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then frame=4 caption=22; fi

# Waits for the window of that title; sets window to its id, left and top to its client area's corner on the
# screen, and width and height to the client area's size.
window=
left=0 top=0 width=0 height=0
find_window() {
  window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  [[ -n $window ]] || fail "no window '$1' appeared"
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$((X + frame))
  top=$((Y + frame + caption))
  width=$((WIDTH - 2 * frame))
  height=$((HEIGHT - 2 * frame - caption))
}
# A picture of a rectangle of the client area: x y width height name.
shot() { import -window root -crop "$3x$4+$((left + $1))+$((top + $2))" +repage "$out/$5.png"; }
# The colour of a pixel of a picture, as red,green,blue.
pixel() { convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
colours() { convert "$out/$1.png" -format '%k' info:; }
# Chooses a file through the File menu from the keyboard (Alt+F and the item's letter) and the media widgets'
# import or export dialog, its path typed: letter, the dialog's title, path.
open_from_menu() {
  xdotool mousemove $((main_left + 200)) $((main_top + 60)) click 1
  pause
  xdotool key alt+f
  pause
  xdotool key "$1"
  local dialog
  dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "^$2\$" | tail -1)
  [[ -n $dialog ]] || fail "$2... showed no dialog"
  # Typed only once the dialog has the keyboard, however long the desktop takes to hand it over.
  for _ in $(seq 100); do [[ $(xdotool getwindowfocus 2>/dev/null) == "$dialog" ]] && break; pause 0.1; done
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$dialog" ]] || fail "$2... did not take the keyboard"
  pause
  xdotool type --delay 10 "$3"
  xdotool key Return
}
# Closes a window as a user does: a click into it to give it the focus, then Alt+F4.
close_window() {
  xdotool mousemove $((left + 10)) $((top + 10)) click 1
  pause
  xdotool key alt+F4
  pause 0.8
  xdotool search --onlyvisible --name "^$1\$" >/dev/null && fail "Alt+F4 did not close '$1'"
}

# The picture comes from the command line, and so does a video that is not there.
"$bin/example_media" "$media/halves.png" "$media/missing.avi" >"$out/example_media.out" 2>&1 &
pid=$!

# The missing video is told in an alert (titled like the main window) and opens no player.
timeout 10 xdotool search --sync --onlyvisible --name '^halves.png$' >/dev/null || fail "no window 'halves.png' appeared"
for _ in $(seq 300); do (($(xdotool search --onlyvisible --name '^Media$' | wc -l) == 2)) && break; pause 0.1; done
(($(xdotool search --onlyvisible --name '^Media$' | wc -l) == 2)) || fail "the missing video was not told in an alert"
pause
xdotool key Return
pause
(($(xdotool search --onlyvisible --name '^Media$' | wc -l) == 1)) || fail "Return did not close the alert"
xdotool search --onlyvisible --name '^missing.avi$' >/dev/null && fail "a player opened for the missing video"
echo "missing video: told in an alert, and no player"

find_window Media
main_left=$left main_top=$top

# The picture: 200 x 120, red on the left, blue on the right, beside the image view's tool bar (34 pixels wide
# and 130 high) and with the window's scroll bars (14 pixels) below and on the right.
find_window halves.png
# Its menu bar (File and Edit) lies above the client area in the frame's 22 pixels.
menu_bar=22
top=$((top + menu_bar)) height=$((height - menu_bar))
image_left=$left image_top=$top
pause 0.8
((width == 34 + 200 + 14 && height == 130 + 14)) ||
  fail "the picture's window is $width x $height, not 248 x 144"
shot 0 0 248 144 media-image
[[ $(pixel media-image 84 60) == 255,0,0 ]] || fail "the picture's left half shows $(pixel media-image 84 60), not red"
[[ $(pixel media-image 184 60) == 0,0,255 ]] || fail "the picture's right half shows $(pixel media-image 184 60), not blue"
[[ $(pixel media-image 84 125) != 255,0,0 ]] || fail "the picture is taller than its 120 rows"
(($(colours media-image) > 6)) || fail "the tool bar beside the picture is not drawn"
echo "image: shown at its size beside the tool bar"

# The image window's Edit menu and keys: Control+A selects the whole picture, Delete clears it to white,
# Control+Z undoes that; "+" (typed with Shift) zooms in.
xdotool mousemove $((left + 84)) $((top + 60)) click 1
pause
xdotool key ctrl+a
pause
xdotool key Delete
pause 0.8
shot 0 0 248 144 media-image-cleared
[[ $(pixel media-image-cleared 84 60) == 255,255,255 ]] ||
  fail "Delete after Control+A left $(pixel media-image-cleared 84 60), not white"
xdotool key ctrl+z
pause 0.8
shot 0 0 248 144 media-image-undone
[[ $(pixel media-image-undone 84 60) == 255,0,0 ]] || fail "Control+Z left $(pixel media-image-undone 84 60), not red"
xdotool key plus
pause 0.8
shot 0 0 248 144 media-image-zoomed
# At zoom 200 the picture is 240 rows high: below its former 120 rows the window shows it still.
[[ $(pixel media-image-zoomed 150 125) == 255,0,0 || $(pixel media-image-zoomed 150 125) == 0,0,255 ]] ||
  fail "\"+\" did not zoom in: below the picture's 120 rows the window shows $(pixel media-image-zoomed 150 125)"
echo "image: Control+A, Delete and Control+Z select, clear and undo; \"+\" zooms in"

# The picture as edited goes out through the image window's File menu and the export dialog (its first
# format, BMP), its path typed.
xdotool key alt+f
pause
xdotool key e
timeout 5 xdotool search --sync --onlyvisible --name '^Export Picture$' >/dev/null || fail "Export Picture... showed no export dialog"
pause 0.8
xdotool type --delay 10 "$media/exported.bmp"
xdotool key Return
for _ in $(seq 300); do [[ -s $media/exported.bmp ]] && break; pause 0.1; done
[[ $(identify -format '%wx%h' "$media/exported.bmp" 2>/dev/null) == 200x120 ]] ||
  fail "the export dialog wrote no 200 x 120 picture (the picture's own size, whatever the zoom)"
echo "image: exported through the export dialog as ImageMagick reads it"

# The picture again through the main window's File menu and the picture import dialog.
open_from_menu i 'Import Picture' "$media/halves.png"
for _ in $(seq 300); do (($(xdotool search --onlyvisible --name '^halves.png$' | wc -l) == 2)) && break; pause 0.1; done
(($(xdotool search --onlyvisible --name '^halves.png$' | wc -l) == 2)) || fail "the import dialog opened no second picture"
window=$(xdotool search --onlyvisible --name '^halves.png$' | tail -1)
xdotool windowactivate "$window" 2>/dev/null
pause
xdotool key ctrl+w
for _ in $(seq 300); do (($(xdotool search --onlyvisible --name '^halves.png$' | wc -l) == 1)) && break; pause 0.1; done
echo "image: opened through the import dialog"

# The video through the File menu from the keyboard (Alt+F, V) and the video import dialog, its path typed.
open_from_menu v 'Open Video' "$media/pattern.avi"
# The player's window, its picture on top with the test pattern's many colours.
find_window pattern.avi
pause 0.8
((width == 320 && height == 271)) || fail "the player's window is $width x $height, not 320 x 271"
shot 0 0 320 271 media-video
shot 0 0 320 240 media-video-picture
(($(colours media-video-picture) > 50)) || fail "the player's picture has only $(colours media-video-picture) colours"
echo "video: the player shows the first frame"

# The sound through the File menu too: the sound dialog of the resource file, its play button drawn green.
open_from_menu s 'Open Sound' "$media/tone.wav"
find_window tone.wav
pause 0.8
((width == 362 && height == 162)) || fail "the sound dialog's window is $width x $height, not 362 x 162"
shot 0 0 362 162 media-sound
IFS=, read -r red green blue <<<"$(pixel media-sound 46 27)"
((green > 100 && red < green / 2 && blue < green / 2)) || fail "the play button shows $red,$green,$blue, not green"
echo "sound: the sound dialog with its buttons"

# The sound opened last is saved as another file through the File menu and the sound export dialog.
open_from_menu a 'Save Sound As' "$media/copy.wav"
for _ in $(seq 300); do [[ -s $media/copy.wav ]] && (($(soxi -s "$media/copy.wav" 2>/dev/null || echo 0) == 22050)) && break; pause 0.1; done
(($(soxi -s "$media/copy.wav" 2>/dev/null || echo 0) == 22050)) || fail "Save Sound As... wrote no sound of 22050 samples"
echo "sound: saved through the export dialog, as sox reads it"

# The whole desktop with the four windows, for the documents.
import -window root -crop 500x540+30+30 +repage "$out/media-desktop.png"

close_window tone.wav
find_window pattern.avi
close_window pattern.avi
find_window halves.png
top=$((top + menu_bar))
close_window halves.png
xdotool search --onlyvisible --name '^Media$' >/dev/null || fail "closing the media windows closed the main window"
echo "closed: the sound dialog, the player and the picture, each with Alt+F4"

left=$main_left top=$main_top
shot 0 0 400 80 media-main
xdotool mousemove $((main_left + 200)) $((main_top + 60)) click 1
pause
xdotool key ctrl+q
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; pause 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Control+Q did not end the program"
wait "$pid"
status=$?
pid=
((status == 0)) || fail "the program ended with status $status"
echo "quit: Control+Q ended the program with status 0"
