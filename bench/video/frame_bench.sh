#!/usr/bin/env bash
# One frame from the middle of a 10-minute AVI (640 x 480, 25 frames a second, MPEG-4 with a key frame every
# 250 frames) written as a BMP file: the video library (build/bin/video_frame, an example) against
# `ffmpeg -ss T -i FILE -frames:v 1`. Each takes the median of RUNS runs, processes started included; the two
# frames are compared pixel for pixel. Prints the times and their ratio. Not a test.
#   bench/video/frame_bench.sh [RUNS]     (default 9)
set -euo pipefail
runs=${1:-9}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
extract=${VIDEO_FRAME:-$root/build/bin/video_frame}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen

ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=640x480:rate=25 -t 600 -c:v mpeg4 -q:v 5 -g 250 \
    -bf 0 "$tmp/long.avi"
seconds=301.2            # the middle, between two key frames
frame=7530               # the same moment counted in frames

median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
timed_runs() {  # command...
  for _ in $(seq "$runs"); do
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    echo "$EPOCHREALTIME - $start" | bc
  done | median
}

ours=$(timed_runs "$extract" "$tmp/long.avi" "$frame" "$tmp/ours.bmp")
theirs=$(timed_runs ffmpeg -nostdin -loglevel error -y -ss "$seconds" -i "$tmp/long.avi" -frames:v 1 "$tmp/theirs.bmp")
same=$(compare -metric AE "$tmp/ours.bmp" "$tmp/theirs.bmp" null: 2>&1 || true)
echo "frame $frame of $(ffprobe -v error -count_packets -select_streams v -show_entries stream=nb_read_packets \
     -of csv=p=0 "$tmp/long.avi") (median of $runs runs)"
echo "video library: ${ours} s"
echo "ffmpeg:        ${theirs} s"
echo "ratio:         $(echo "scale=2; $ours / $theirs" | bc)"
echo "pixels that differ: $same"
