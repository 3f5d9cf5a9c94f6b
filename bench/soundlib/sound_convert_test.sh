#!/usr/bin/env bash
# sound_convert as a user runs it, judged by sox, ffprobe and sndfile-info:
#   an empty WAV converts to an empty sound of every type, which the tools read (sox cannot read an empty AIFF
#   or AIFC at all, its own included, so ffprobe judges those; ffprobe takes a WAV data size of 0 for a stream
#   of unknown length, so sox judges the WAV and AU; sndfile-info judges all four);
#   a conversion onto its own input is refused and leaves the input as it was;
#   a conversion that fails leaves no output behind.
#
#   sound_convert_test.sh <sound_convert>
set -u
convert=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
cd "$work" || exit 1

sox -n -r 22050 -c 1 -b 16 empty.wav trim 0 0 || fail "sox made no empty sound"
for type in WAVE AUFF AIFF AIFC; do
  "$convert" empty.wav "empty.$type" "$type" || fail "the empty sound did not convert to $type"
  sndfile-info "empty.$type" | grep -q 'Frames *: 0' || fail "sndfile-info does not read the empty $type"
  if [[ $type == WAVE || $type == AUFF ]]; then
    [[ $(soxi -s "empty.$type") == 0 ]] || fail "sox does not read the empty $type as 0 samples"
  else
    frames=$(ffprobe -v error -show_entries stream=duration_ts,sample_rate -of csv=p=0 "empty.$type")
    [[ $frames == 22050,0 ]] || fail "ffprobe reads the empty $type as '$frames', not 22050 Hz and 0 frames"
  fi
done
echo "empty: converts to an empty sound of each type"

sox -n -r 11025 -c 1 -b 16 tone.wav synth 0.2 sine 440 || fail "sox made no tone"
cp tone.wav before.wav
"$convert" tone.wav tone.wav WAVE 2>err.txt && fail "converting onto the input itself succeeded"
grep -q 'is the input itself' err.txt || fail "the refusal says: $(cat err.txt)"
cmp -s tone.wav before.wav || fail "the refused conversion changed its input"
ln tone.wav other-name.wav
"$convert" tone.wav other-name.wav WAVE 2>/dev/null && fail "converting onto another name of the input succeeded"
cmp -s tone.wav before.wav || fail "the refused conversion changed its input"
echo "self: refused, the input kept"

sox -n -r 11025 -c 1 -b 32 wide.wav synth 0.2 sine 440 || fail "sox made no 32-bit sound"
"$convert" wide.wav out.AIFF AIFF 2>/dev/null && fail "a 32-bit sound converted"
[[ ! -e out.AIFF ]] || fail "a failed conversion left its output"
printf 'RIFF' >cut.wav
"$convert" cut.wav out.WAVE WAVE 2>/dev/null && fail "a damaged sound converted"
[[ ! -e out.WAVE ]] || fail "a failed conversion left its output"
echo "failed: no output left"
