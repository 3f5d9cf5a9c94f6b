#!/bin/bash
# Times QUEL31 writing a report of many rows to a spool file, against the engines' own command-line tools
# writing the same rows to a file.
#
#   bench/report-path/report_path.sh [rows]        (default 1000000; run from the worktree's root)
#
# The rows are (integer, varchar(10), varchar(20), numeric(10,2), date). The SQLite file is made once in a
# temporary folder and kept there for later runs (REPORT_PATH_DIR overrides the folder). With QUERLINE_TEST_PG
# (and QUERLINE_TEST_PG_USER, QUERLINE_TEST_PG_PASSWORD) set, the same rows go into a PostgreSQL table and QUEL31
# is timed against psql's default aligned output. Each figure is the best of REPORT_PATH_RUNS runs (default 3):
# wall seconds and the peak resident size.
set -euo pipefail

rows=${1:-1000000}
runs=${REPORT_PATH_RUNS:-3}
root=$(pwd)
quel31=$root/build/bin/quel31
[ -x "$quel31" ] || { echo "no $quel31: build first" >&2; exit 1; }
dir=${REPORT_PATH_DIR:-${TMPDIR:-/tmp}/report-path}
mkdir -p "$dir"
db=$dir/rows-$rows.db

fill_query="with recursive n(i) as (select 1 union all select i + 1 from n where i < $rows)
insert into sales select i, 'C' || (i % 9973), 'item number ' || i, round((i * 7919 % 10000000) / 100.0, 2),
date('2000-01-01', '+' || (i % 9000) || ' days') from n;"

if [ ! -s "$db" ]; then
    sqlite3 "$db.part" "create table sales(id integer, code varchar(10), name varchar(20), amount numeric(10,2),
                         sold date); $fill_query"
    mv "$db.part" "$db"
fi

# best_of COMMAND...: runs it $runs times, prints "seconds peak-KB" of the fastest run.
best_of() {
    local best="" best_kb=0 line
    for _ in $(seq "$runs"); do
        /usr/bin/time -o "$dir/time" -f '%e %M' "$@" >/dev/null 2>&1
        line=$(tail -1 "$dir/time")
        local seconds=${line% *} kb=${line#* }
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
        [ "$kb" -gt "$best_kb" ] && best_kb=$kb
    done
    echo "$best $best_kb"
}

# report LABEL OURS_SECONDS_KB THEIRS_SECONDS_KB
report() {
    local ours=${2% *} ours_kb=${2#* } theirs=${3% *} theirs_kb=${3#* }
    awk -v l="$1" -v o="$ours" -v ok="$ours_kb" -v t="$theirs" -v tk="$theirs_kb" 'BEGIN {
        printf "%-10s quel31 %6.2f s %6.1f MB   tool %6.2f s %6.1f MB   ratio %.2f\n", l, o, ok / 1024, t, tk / 1024, o / t }'
}

script=$dir/report.sql
spool=$dir/quel31.lst
printf 'set termout off\nspool %s\nselect * from sales;\nspool off\nexit\n' "$spool" >"$script"

echo "$rows rows"
ours=$(best_of "$quel31" -s "/@$db" "@$script")
theirs=$(best_of sh -c "sqlite3 -column -header '$db' 'select * from sales' >'$dir/sqlite3.out'")
report sqlite "$ours" "$theirs"
[ "$(grep -c '^ *[0-9]' "$spool")" -ge "$rows" ] || echo "quel31 wrote fewer rows than selected" >&2

if [ -n "${QUERLINE_TEST_PG:-}" ]; then
    url=$QUERLINE_TEST_PG
    user=${QUERLINE_TEST_PG_USER:-}
    export PGPASSWORD=${QUERLINE_TEST_PG_PASSWORD:-}
    # postgresql://host:port/name
    hostport=${url#postgresql://}; hostport=${hostport%%/*}
    name=${url##*/}
    pg=(psql -X -q -h "${hostport%:*}" -p "${hostport#*:}" -U "$user" -d "$name")
    "${pg[@]}" -v ON_ERROR_STOP=1 <<EOF
drop table if exists report_path_sales;
create table report_path_sales(id integer, code varchar(10), name varchar(20), amount numeric(10,2), sold date);
insert into report_path_sales select i, 'C' || (i % 9973), 'item number ' || i,
    round((i::bigint * 7919 % 10000000) / 100.0, 2), date '2000-01-01' + (i % 9000) from generate_series(1, $rows) i;
analyze report_path_sales;
EOF
    pg_script=$dir/report-pg.sql
    printf 'set termout off\nspool %s\nselect * from report_path_sales;\nspool off\nexit\n' "$spool" >"$pg_script"
    ours=$(best_of "$quel31" -s "$user/$PGPASSWORD@$url" "@$pg_script")
    theirs=$(best_of "${pg[@]}" -o "$dir/psql.out" -c 'select * from report_path_sales')
    report postgres "$ours" "$theirs"
    [ "$(grep -c '^ *[0-9]' "$spool")" -ge "$rows" ] || echo "quel31 wrote fewer rows than selected" >&2
    "${pg[@]}" -c 'drop table report_path_sales'
fi
