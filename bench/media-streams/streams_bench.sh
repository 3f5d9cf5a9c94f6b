#!/usr/bin/env bash
# Times media streams against the system's own tools, each the best of RUNS runs on warm caches, and prints the
# ratios (the goals: at most 1.3 for the two 200 MB copies against cat, 1.5 for the column against sqlite3):
#   bench/media-streams/streams_bench.sh [RUNS]      (default 7; build/bin/streams_bench must be built)
set -euo pipefail
runs=${1:-7}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench=${STREAMS_BENCH:-$root/build/bin/streams_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export HOME=$tmp XDG_DATA_HOME=$tmp/data

# The best wall time (seconds) of `runs` runs of a command, left in best.
best_of() {
  best=
  for ((i = 0; i < runs; i++)); do
    local start=$EPOCHREALTIME
    "$@"
    local took
    took=$(echo "$EPOCHREALTIME - $start" | bc)
    if [[ -z $best ]] || (($(echo "$took < $best" | bc))); then best=$took; fi
  done
}
ratio() { echo "scale=2; $1 / $2" | bc; }
report() {  # name, ours, theirs, goal
  local r
  r=$(ratio "$2" "$3")
  printf '%-34s ours %6.3f s  peer %6.3f s  ratio %s%s\n' "$1" "$2" "$3" "$r" \
    "$( (($(echo "$r > $4" | bc))) && echo "  MISS (goal $4)")"
}

head -c $((200 * 1024 * 1024)) /dev/urandom >source.bin
cat source.bin >/dev/null
best_of sh -c 'cat source.bin >cat.bin'
cat_time=$best
best_of dd if=source.bin of=dd.bin bs=65000 status=none
dd_time=$best
best_of "$bench" file source.bin file.bin
file_time=$best
cmp source.bin file.bin
best_of "$bench" memory source.bin memory.bin
memory_time=$best
cmp source.bin memory.bin
rm -f memory.bin
best_of "$bench" whole source.bin whole.bin
whole_time=$best
cmp source.bin whole.bin
rm -f cat.bin dd.bin file.bin whole.bin

sqlite3 clips.db "create table clips (id integer, body blob);
                  insert into clips values (1, randomblob(10 * 1024 * 1024));"
best_of sqlite3 clips.db "select writefile('sqlite3.bin', body) from clips where id = 1" >/dev/null
sqlite_time=$best
best_of "$bench" column clips.db column.bin
column_time=$best
cmp sqlite3.bin column.bin

report "200 MB, file stream vs cat" "$file_time" "$cat_time" 1.3
report "200 MB, segmented buffer vs cat" "$memory_time" "$cat_time" 1.3
report "10 MB column vs sqlite3 writefile" "$column_time" "$sqlite_time" 1.5
# Not goals: what any copy through a process's own memory costs here (cat copies inside the kernel), and the
# whole 200 MB held in one segmented buffer, for the cost of the memory itself.
printf '%-34s ours %6.3f s  peer %6.3f s  ratio %s\n' "200 MB, dd bs=65000 vs cat" "$dd_time" "$cat_time" \
  "$(ratio "$dd_time" "$cat_time")"
printf '%-34s ours %6.3f s  peer %6.3f s  ratio %s\n' "200 MB held whole in memory vs cat" "$whole_time" "$cat_time" \
  "$(ratio "$whole_time" "$cat_time")"
