#!/usr/bin/env bash
# Times media streams against the system's own tools, each the best of RUNS runs on warm caches taken in turn with
# its peers, and prints the ratios (the goals: at most 1.3 for the two 200 MB copies against cat, 1.5 for the column
# against sqlite3):
#   bench/media-streams/streams_bench.sh [RUNS]      (default 7; build/bin/streams_bench must be built)
set -euo pipefail
runs=${1:-7}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench=${STREAMS_BENCH:-$root/build/bin/streams_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export HOME=$tmp XDG_DATA_HOME=$tmp/data

# The wall time (seconds) of one run of a command.
took() {
  local start=$EPOCHREALTIME
  "$@"
  echo "$EPOCHREALTIME - $start" | bc
}
# Runs each named copy once per round, `runs` rounds, each time into a fresh destination, and keeps each one's best
# wall time in best[name]. Taking the copies in turn lets each of them meet the disk's write-back in the same
# states: run one after the other, the later ones would meet the dirty pages that the earlier ones left.
declare -A best
rounds() {
  local name took_now i
  for ((i = 0; i < runs; i++)); do
    for name in "$@"; do
      rm -f "$name.bin"
      took_now=$(took copy_"$name")
      if [[ -z ${best[$name]:-} ]] || (($(echo "$took_now < ${best[$name]}" | bc))); then best[$name]=$took_now; fi
    done
  done
}
copy_cat() { cat source.bin >cat.bin; }
copy_dd() { dd if=source.bin of=dd.bin bs=65000 status=none; }
copy_file() { "$bench" file source.bin file.bin; }
copy_memory() { "$bench" memory source.bin memory.bin; }
copy_whole() { "$bench" whole source.bin whole.bin; }
ratio() { echo "scale=2; $1 / $2" | bc; }
report() {  # name, ours, theirs, goal
  local r
  r=$(ratio "$2" "$3")
  printf '%-34s ours %6.3f s  peer %6.3f s  ratio %s%s\n' "$1" "$2" "$3" "$r" \
    "$( (($(echo "$r > $4" | bc))) && echo "  MISS (goal $4)")"
}

head -c $((200 * 1024 * 1024)) /dev/urandom >source.bin
cat source.bin >/dev/null
rounds cat dd file memory whole
for name in dd file memory whole; do cmp source.bin "$name.bin"; done
cat_time=${best[cat]} dd_time=${best[dd]} file_time=${best[file]} memory_time=${best[memory]}
whole_time=${best[whole]}
rm -f cat.bin dd.bin file.bin memory.bin whole.bin

sqlite3 clips.db "create table clips (id integer, body blob);
                  insert into clips values (1, randomblob(10 * 1024 * 1024));"
copy_sqlite3() { sqlite3 clips.db "select writefile('sqlite3.bin', body) from clips where id = 1" >/dev/null; }
copy_column() { "$bench" column clips.db column.bin; }
rounds sqlite3 column
sqlite_time=${best[sqlite3]} column_time=${best[column]}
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
