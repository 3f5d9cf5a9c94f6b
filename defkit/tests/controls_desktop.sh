#!/usr/bin/env bash
# The form of every control class on the display, made afresh and loaded from a resource file another process
# saved: the two look alike (ImageMagick), except for the password, which was never saved.
#
#   controls_desktop.sh <defkit_controls_file> <folder for files and shots>
set -u
tool=$1
out=$2
mkdir -p "$out"
rm -f "$out"/form.res "$out"/*.png
source "$(dirname "${BASH_SOURCE[0]}")/../../cmake/desktop-test.sh"
needs_display_and import compare convert
fail() {
  echo "FAIL: $*"
  exit 1
}

# Shows the form and takes a shot of the screen once it has been painted.
shoot() {
  local source=$1 shot=$2
  "$tool" show "$source" >"$out/$shot.out" 2>&1 &
  pid=$!
  for _ in $(seq 50); do grep -q shown "$out/$shot.out" && break; sleep 0.1; done
  grep -q shown "$out/$shot.out" || fail "the form was not shown: $(cat "$out/$shot.out")"
  sleep 1
  import -window root "$out/$shot.png" || fail "no shot of the screen"
  cleanup
}

"$tool" save "$out/form.res" || fail "the form was not saved"
shoot new made
shoot "$out/form.res" loaded

# What differs lies within the password field (160 x 24 pixels): its masked text is all that was not saved.
compare -metric AE "$out/made.png" "$out/loaded.png" "$out/difference.png" 2>"$out/pixels.txt"
pixels=$(cat "$out/pixels.txt")
[[ $pixels =~ ^[0-9]+$ && $pixels -gt 0 ]] || fail "the password field should differ (differing pixels: $pixels)"
box=$(convert "$out/made.png" "$out/loaded.png" -compose difference -composite -threshold 0 -trim -format '%w %h' info:)
read -r width height <<<"$box"
((width <= 160 && height <= 24)) || fail "the loaded form differs beyond the password field: ${width}x${height}"
echo "PASS: $pixels pixels differ, within ${width}x${height}"
