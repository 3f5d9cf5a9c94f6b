#!/usr/bin/env bash
# QUEL31 side by side with its peers on ROWS rows of two tables, each figure a ratio of wall times taken in this
# run (the median of RUNS runs of each program, default 5):
#   b: (id, group, text, numeric(10,2), date), values of two decimals
#   f: (id, double, date, double that is null in every third row), doubles at full precision (i * 1.25 / 7)
# and for each table:
#   report from SQLite, default settings, output to a file      against sqlite3 -list and a bare sqlite3_step loop
#   the same report from PostgreSQL                              against psql -A -t and a bare single-row libpq fetch
# and once:
#   COPY of the rows of b from SQLite into PostgreSQL            against psql's \copy of the same rows from CSV
#   cost per row of the SQLite report of b at ROWS/10 and at ROWS rows (linear when the two agree)
#   peak resident size in stream mode: a script that only says EXIT, the SQLite and PostgreSQL reports, COPY
#
#   bench/quel31/quel31_bench.sh [ROWS]     (default 1000000; run from the worktree's root after a build)
#
# The peers' bare loops (sqlite_step.c, pg_single_row.c beside this script) are compiled here with cc.
# PostgreSQL comes from QUERLINE_TEST_PG, QUERLINE_TEST_PG_USER and QUERLINE_TEST_PG_PASSWORD (see
# cmake/test-services.sh); without them only the SQLite figures are taken. Not a test.
set -euo pipefail
rows=${1:-1000000}
runs=${RUNS:-5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${QUEL31_PROGRAM:-$root/build/bin/quel31}
[[ -x $program ]] || { echo "no $program: build first" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export HOME=$tmp XDG_DATA_HOME=$tmp/data LANG=C.UTF-8
unset QUEL31 QUEL31_TERMINAL

cc -O2 -o sqlite_step "$here/sqlite_step.c" -lsqlite3
query="select id, grp, name, amount, day from b"

# median_of COMMAND...: runs it $runs times with its output to out.txt; leaves the median wall seconds in $seconds
# and the largest peak resident size (kB) in $peak_kb.
median_of() {
  local times=() line s kb
  peak_kb=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o time.txt "$@" >out.txt
    line=$(tail -n 1 time.txt)
    s=${line% *} kb=${line#* }
    times+=("$s")
    if ((kb > peak_kb)); then peak_kb=$kb; fi
  done
  seconds=$(printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

make_sqlite() {  # FILE ROWS
  sqlite3 "$1" "create table b (id integer, grp varchar(10), name varchar(20), amount numeric(10,2), day date);
    with recursive n(i) as (select 1 union all select i + 1 from n where i < $2)
    insert into b select i, 'k' || (i % 100000), 'name number ' || i, (i % 1000000) / 100.0,
                         date('2000-01-01', '+' || (i % 9000) || ' days') from n;"
}
doubles_query="select id, r, day, n from f"
make_sqlite_doubles() {  # FILE ROWS
  sqlite3 "$1" "create table f (id integer, r real, day date, n real);
    with recursive n(i) as (select 1 union all select i + 1 from n where i < $2)
    insert into f select i, i * 1.25 / 7, date('2000-01-01', '+' || (i % 9000) || ' days'),
                         case when i % 3 = 0 then null else i * 1.25 / 7 end from n;"
}
make_sqlite bench.db "$rows"
make_sqlite_doubles bench.db "$rows"
printf '%s;\nexit\n' "$query" >report.sql
printf '%s;\nexit\n' "$doubles_query" >doubles.sql
printf 'exit\n' >exit.sql

echo "rows: $rows (median of $runs runs)"
sqlite_report() {  # LABEL SCRIPT QUERY
  median_of "$program" -s /@"$tmp/bench.db" @"$2"
  q=$seconds; q_peak=$peak_kb
  median_of sqlite3 -list bench.db "$3"
  l=$seconds
  median_of ./sqlite_step bench.db "$3"
  b=$seconds
  echo "SQLite report, $1: quel31 ${q}s, sqlite3 -list ${l}s, bare sqlite3_step ${b}s;" \
       "ratio $(ratio "$q" "$l") to sqlite3 -list (target 1.2), $(ratio "$q" "$b") to the bare loop"
}
sqlite_report "full doubles, dates, nulls" doubles.sql "$doubles_query"
sqlite_report "two-decimal numbers" report.sql "$query"

small=$((rows / 10))
make_sqlite small.db "$small"
median_of "$program" -s /@"$tmp/small.db" @report.sql
echo "SQLite cost per row: $(awk -v s="$seconds" -v n="$small" 'BEGIN { printf "%.2f", s / n * 1e6 }') us at $small rows," \
     "$(awk -v s="$q" -v n="$rows" 'BEGIN { printf "%.2f", s / n * 1e6 }') us at $rows rows"

median_of "$program" -s /nolog @exit.sql
echo "Peak memory in stream mode: EXIT alone $(mb "$peak_kb"), the SQLite report $(mb "$q_peak") (target 12 MB)"

if [[ -z ${QUERLINE_TEST_PG:-} ]]; then
  echo "PostgreSQL: QUERLINE_TEST_PG is not set; skipped"
  exit 0
fi
cc -O2 -I"$(pg_config --includedir)" -o pg_single_row "$here/pg_single_row.c" -lpq
pg_logon=$QUERLINE_TEST_PG_USER/$QUERLINE_TEST_PG_PASSWORD@$QUERLINE_TEST_PG
pg_url=postgresql://$QUERLINE_TEST_PG_USER:$QUERLINE_TEST_PG_PASSWORD@${QUERLINE_TEST_PG#postgresql://}
psql_q() { psql -X -q -v ON_ERROR_STOP=1 "$pg_url" "$@"; }
psql_q -c "set client_min_messages = warning; drop table if exists b; drop table if exists b_copy;
           drop table if exists b_psql;
           create table b (id integer, grp varchar(10), name varchar(20), amount numeric(10,2), day date);
           insert into b select i, 'k' || (i % 100000), 'name number ' || i, (i % 1000000) / 100.0,
                                date '2000-01-01' + (i % 9000) from generate_series(1, $rows) i;
           analyze b;
           drop table if exists f;
           create table f (id integer, r double precision, day date, n double precision);
           insert into f select i, i * 1.25 / 7, date '2000-01-01' + (i % 9000),
                                case when i % 3 = 0 then null else i * 1.25 / 7 end from generate_series(1, $rows) i;
           analyze f;"

pg_report() {  # LABEL SCRIPT QUERY
  median_of "$program" -s "$pg_logon" @"$2"
  q=$seconds; q_pg_peak=$peak_kb
  median_of psql -X -A -t "$pg_url" -c "$3"
  p=$seconds
  median_of ./pg_single_row "$pg_url" "$3"
  b=$seconds
  echo "PostgreSQL report, $1: quel31 ${q}s, psql -A -t ${p}s, bare single-row fetch ${b}s;" \
       "ratio $(ratio "$q" "$p") to psql -A -t, $(ratio "$q" "$b") to the bare fetch (target 2), peak $(mb "$q_pg_peak")"
}
pg_report "full doubles, dates, nulls" doubles.sql "$doubles_query"
pg_report "two-decimal numbers" report.sql "$query"

printf 'SET FEEDBACK OFF\nCOPY FROM /@%s TO %s REPLACE b_copy USING %s\nEXIT\n' "$tmp/bench.db" "$pg_logon" "$query" \
  >copy.sql
median_of "$program" -s /@"$tmp/bench.db" @copy.sql
q=$seconds; q_copy_peak=$peak_kb
copied=$(psql_q -A -t -c "select count(*) from b_copy")
sqlite3 -csv bench.db "$query" >rows.csv
psql_q -c "create table b_psql (id integer, grp varchar(10), name varchar(20), amount numeric(10,2), day date)"
median_of bash -c "psql -X -q -v ON_ERROR_STOP=1 '$pg_url' -c 'truncate b_psql' -c \"\\\\copy b_psql from '$tmp/rows.csv' csv\""
p=$seconds; p_peak=$peak_kb
echo "COPY into PostgreSQL: quel31 ${q}s ($copied rows, peak $(mb "$q_copy_peak")), psql \\copy from CSV ${p}s" \
     "(peak $(mb "$p_peak")); ratio $(ratio "$q" "$p") (target 1.2)"
psql_q -c "drop table b; drop table b_copy; drop table b_psql; drop table f"
