#!/usr/bin/env bash
# A 10-minute 44.1 kHz 16-bit stereo WAV converted to AIFF: the sound library (build/bin/sound_convert) against
# `sox IN OUT.aiff`. Each takes the median of RUNS runs, processes started included; both outputs are decoded by
# sox and compared sample for sample. Prints the times and their ratio. Not a test.
#   bench/soundlib/convert_bench.sh [RUNS]     (default 5)
set -euo pipefail
runs=${1:-5}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
convert=${SOUND_CONVERT:-$root/build/bin/sound_convert}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

sox -n -r 44100 -b 16 -c 2 "$tmp/long.wav" synth 600 sine 220 sine 331

median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
timed_runs() {  # command...
  for _ in $(seq "$runs"); do
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    echo "$EPOCHREALTIME - $start" | bc
  done | median
}

ours=$(timed_runs "$convert" "$tmp/long.wav" "$tmp/ours.aff" AIFF)
theirs=$(timed_runs sox "$tmp/long.wav" "$tmp/theirs.aiff")
sox -t aiff "$tmp/ours.aff" -t raw "$tmp/ours.raw"
sox "$tmp/theirs.aiff" -t raw "$tmp/theirs.raw"
cmp -s "$tmp/ours.raw" "$tmp/theirs.raw" || { echo "the samples differ" >&2; exit 1; }
echo "sound library: ${ours}s  sox: ${theirs}s  ratio: $(echo "scale=2; $ours / $theirs" | bc)"
