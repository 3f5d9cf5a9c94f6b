#!/usr/bin/env bash
# Ctrl+C while a report is spooled: on each engine the spool file must end with the count of the rows it holds,
# not of the rows fetched ahead, and say that the statement was interrupted.
#   interrupted_spool_test.sh QUEL31
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/engine_test_start.sh" "$1"
# Rows for far longer than the test waits, on either engine.
endless="with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000000) select i from n;"

check() {  # engine logon
  local engine=$1 logon=$2 spool=$tmp/$1.lst
  printf 'SET TERMOUT OFF\nSET PAGESIZE 0\nSPOOL %s\n%s\nSPOOL OFF\nEXIT 7\n' "$spool" "$endless" >"$engine.sql"
  env -i PATH="$PATH" HOME="$tmp" XDG_DATA_HOME="$tmp/data" LANG=C.UTF-8 "$quel31" -S "$logon" @"$engine.sql" \
    </dev/null >"$engine.out" 2>&1 &
  local pid=$!
  # Interrupt once some thousands of rows are in the file.
  local waited=0
  while (($(stat -c %s "$spool" 2>/dev/null || echo 0) < 100000)) && ((waited < 600)); do
    sleep 0.05
    ((waited++))
  done
  kill -INT "$pid"
  waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 200)); do sleep 0.05; ((waited++)); done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$engine: quel31 still runs 10 s after SIGINT"; kill -KILL "$pid"; status=1; return
  fi
  wait "$pid"
  local rows
  rows=$(grep -c -E '^ *[0-9]+ *$' "$spool")
  if ((rows < 1000)) || ! grep -qx "$rows rows selected\." "$spool" ||
     ! grep -qx "DBC-01013: the statement was interrupted" "$spool"; then
    echo "$engine: $rows rows in the spool file, which ends:"; tail -n 8 "$spool"; status=1
  fi
}
check sqlite "/@$tmp/test.db"
check postgres "$QUERLINE_TEST_PG_USER/$QUERLINE_TEST_PG_PASSWORD@$QUERLINE_TEST_PG"
exit $status
