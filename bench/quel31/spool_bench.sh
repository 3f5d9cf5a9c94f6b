#!/usr/bin/env bash
# QUEL31 against the engines' own clients on ROWS rows of (integer, varchar(10), varchar(20), numeric(10,2),
# date): spooling the rows to a file at the default ARRAYSIZE (sqlite3 -column -header and psql), and COPY
# into PostgreSQL (psql's \copy). Prints the times, their ratios and QUEL31's peak memory. Not a test.
#   bench/quel31/spool_bench.sh [ROWS]     (default 1000000; build/bin/quel31 must be built)
# QUEL31_PROGRAM names another quel31 to time. (QUEL31 itself is the program's own home-directory setting,
# so it is cleared here rather than taken for the program.)
# PostgreSQL comes from QUERLINE_TEST_PG, QUERLINE_TEST_PG_USER and QUERLINE_TEST_PG_PASSWORD (see
# cmake/test-services.sh); without them only the SQLite figures are taken.
set -euo pipefail
rows=${1:-1000000}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quel31=${QUEL31_PROGRAM:-$root/build/bin/quel31}
unset QUEL31
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export HOME=$tmp XDG_DATA_HOME=$tmp/data LANG=C.UTF-8

# Runs a command and leaves its wall time (seconds) in elapsed.
timed() { local start=$EPOCHREALTIME; "$@"; elapsed=$(echo "$EPOCHREALTIME - $start" | bc); }
# Runs a command under /usr/bin/time and leaves its peak resident size (kB) in peak_kb.
measured() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$tmp/peak" "$@"
  elapsed=$(echo "$EPOCHREALTIME - $start" | bc)
  peak_kb=$(tail -n 1 "$tmp/peak")
}
ratio() { echo "scale=2; $1 / $2" | bc; }

make_rows="with recursive n(i) as (select 1 union all select i + 1 from n where i < $rows)
  insert into b select i, 'k' || (i % 100000), 'name number ' || i, (i % 1000000) / 100.0,
                       date('2000-01-01', '+' || (i % 9000) || ' days') from n"
sqlite3 bench.db "create table b (id integer, code varchar(10), name varchar(20), amount numeric(10,2), day date);
                  $make_rows;"

spool_script() {  # file
  cat <<SQL
SET TERMOUT OFF
SET PAGESIZE 50000
SET FEEDBACK OFF
SPOOL $1
SELECT id, code, name, amount, day FROM b;
SPOOL OFF
EXIT
SQL
}
spool_script "$tmp/quel31_sqlite.lst" >spool_sqlite.sql
measured "$quel31" -S "/@$tmp/bench.db" @spool_sqlite.sql </dev/null
q_sqlite=$elapsed; peak_sqlite=$peak_kb
timed sqlite3 -column -header bench.db "select id, code, name, amount, day from b" >sqlite3.txt
s_sqlite=$elapsed
echo "rows: $rows"
echo "SQLite spool:     quel31 ${q_sqlite}s, sqlite3 -column -header ${s_sqlite}s, ratio $(ratio "$q_sqlite" "$s_sqlite")" \
     "(target 0.75), quel31 peak $((peak_sqlite / 1024)) MB (target 40)"

if [[ -z ${QUERLINE_TEST_PG:-} ]]; then
  echo "PostgreSQL: QUERLINE_TEST_PG is not set; skipped"
  exit 0
fi
pg_logon=$QUERLINE_TEST_PG_USER/$QUERLINE_TEST_PG_PASSWORD@$QUERLINE_TEST_PG
pg_url=postgresql://$QUERLINE_TEST_PG_USER:$QUERLINE_TEST_PG_PASSWORD@${QUERLINE_TEST_PG#postgresql://}
psql_q() { psql -X -q -v ON_ERROR_STOP=1 "$pg_url" "$@"; }
psql_q -c "set client_min_messages = warning; drop table if exists b; drop table if exists b_copy;
           drop table if exists b_psql; create table b (id integer, code varchar(10), name varchar(20), amount numeric(10,2), day date);
           insert into b select i, 'k' || (i % 100000), 'name number ' || i, (i % 1000000) / 100.0,
                                date '2000-01-01' + (i % 9000) from generate_series(1, $rows) i;
           analyze b;"
spool_script "$tmp/quel31_pg.lst" >spool_pg.sql
measured "$quel31" -S "$pg_logon" @spool_pg.sql </dev/null
q_pg=$elapsed; peak_pg=$peak_kb
timed psql_q -c "select id, code, name, amount, day from b" >psql.txt
s_pg=$elapsed
echo "PostgreSQL spool: quel31 ${q_pg}s, psql ${s_pg}s, ratio $(ratio "$q_pg" "$s_pg") (target 1.0)," \
     "quel31 peak $((peak_pg / 1024)) MB (target 40)"

cat >copy.sql <<SQL
SET FEEDBACK OFF
COPY FROM /@$tmp/bench.db TO $pg_logon CREATE b_copy USING SELECT id, code, name, amount, day FROM b
EXIT
SQL
measured "$quel31" -S "/@$tmp/bench.db" @copy.sql </dev/null >copy.out
q_copy=$elapsed; peak_copy=$peak_kb
sqlite3 -csv bench.db "select id, code, name, amount, day from b" >rows.csv
psql_q -c "create table b_psql (id integer, code varchar(10), name varchar(20), amount numeric(10,2), day date)"
timed psql_q -c "\\copy b_psql from '$tmp/rows.csv' csv"
s_copy=$elapsed
copied=$(psql_q -A -t -c "select count(*) from b_copy")
echo "COPY into PostgreSQL: quel31 ${q_copy}s ($copied rows), psql \\copy ${s_copy}s," \
     "ratio $(ratio "$q_copy" "$s_copy") (target 3), quel31 peak $((peak_copy / 1024)) MB"
psql_q -c "drop table b; drop table b_copy; drop table b_psql"
