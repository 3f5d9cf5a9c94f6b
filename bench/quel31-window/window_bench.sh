#!/usr/bin/env bash
# 100,000 report lines into the terminal window against the same report on the standard streams.
# The window must take at most 3 times the streams' time plus one second.
#   window_bench.sh QUEL31 [LINES]
set -u
quel31=$(realpath "$1")
lines=${2:-100000}
[[ -n ${DISPLAY:-} ]] || { echo "DISPLAY must name an X server" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
cat >report.sql <<SQL
set pagesize 0 feedback on
select i as line_number, 'a line of the report' as text
  from (with recursive n(i) as (select 1 union all select i + 1 from n where i < $lines) select i from n);
exit
SQL
seconds() {  # TERMINAL: wall time of the run in seconds
  local start end
  start=$(date +%s.%N)
  env QUEL31_TERMINAL="$1" HOME="$tmp" "$quel31" -S "/@$tmp/bench.db" @report.sql >"out-$1.txt" 2>&1 </dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
stream=$(seconds stream)
grep -q "$lines rows selected" out-stream.txt || { echo "the stream run did not finish:"; tail out-stream.txt; exit 1; }
window=$(seconds window)
limit=$(echo "3 * $stream + 1" | bc -l)
printf 'report lines      %d\nstandard streams  %.2f s\nwindow            %.2f s\nlimit             %.2f s\n' \
  "$lines" "$stream" "$window" "$limit"
if (($(echo "$window > $limit" | bc -l))); then
  echo "too slow"
  exit 1
fi
