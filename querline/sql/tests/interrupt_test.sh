#!/usr/bin/env bash
# Ctrl+C stops a long query: quel31 runs a query of minutes on each engine, gets SIGINT after a second, and
# must report the interruption, go on with the script's next line and end within a few seconds; at a
# terminal the statement typed after the interruption runs.
#   interrupt_test.sh QUEL31
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/engine_test_start.sh" "$1"
check() {  # engine logon query
  local engine=$1 logon=$2 query=$3
  printf '%s\nPROMPT after the query\nEXIT 7\n' "$query" >long.sql
  local started=$SECONDS
  env -i PATH="$PATH" HOME="$tmp" XDG_DATA_HOME="$tmp/data" LANG=C.UTF-8 "$quel31" -S "$logon" @long.sql \
    </dev/null >out.txt 2>&1 &
  local pid=$!
  sleep 1.5
  kill -INT "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 100)); do sleep 0.1; ((waited++)); done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$engine: quel31 still runs 10 s after SIGINT"; kill -KILL "$pid"; status=1; return
  fi
  wait "$pid"
  local code=$?
  # The interruption pops the script levels, so the script's later lines do not run.
  if ! grep -q "DBC-01013" out.txt || grep -q "after the query" out.txt || ((SECONDS - started > 12)); then
    echo "$engine: unexpected output (exit $code):"; cat out.txt; status=1
  fi
}
# At a terminal: Ctrl+C while the rows of a long query come, then the next statement typed must run.
check_terminal() {  # engine logon query
  python3 - "$quel31" "$2" "$3" "$tmp" <<'PYTHON' >pty.txt 2>&1 || { echo "$1 at a terminal:"; cat pty.txt; status=1; }
import os, pty, select, sys, time
program, logon, query, home = sys.argv[1:]
pid, fd = pty.fork()
if pid == 0:
    os.execve(program, [program, "-S", logon],
              {"PATH": os.environ["PATH"], "HOME": home, "XDG_DATA_HOME": home + "/data", "LANG": "C.UTF-8"})
seen = b""
def wait_for(text, seconds=15):
    global seen
    end = time.time() + seconds
    while text.encode() not in seen:
        if time.time() > end:
            sys.exit("never saw %r in %r" % (text, seen.decode(errors="replace")[-2000:]))
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                seen += os.read(fd, 65536)
            except OSError:
                break
os.write(fd, query.encode() + b"\r")
time.sleep(1.5)
os.write(fd, b"\x03")
wait_for("^C")
os.write(fd, b"select 'next one runs' as after_it from dual;\r")
wait_for("next one runs\r\n")
# A second Ctrl+C stops the long query again.
seen = b""
os.write(fd, query.encode() + b"\r")
time.sleep(1.5)
os.write(fd, b"\x03")
wait_for("^C")
os.write(fd, b"select 'and again' as after_it from dual;\r")
wait_for("and again\r\n")
os.write(fd, b"exit 7\r")
_, code = os.waitpid(pid, 0)
if os.waitstatus_to_exitcode(code) != 7:
    sys.exit("exit status %d: %r" % (os.waitstatus_to_exitcode(code), seen.decode(errors="replace")[-2000:]))
PYTHON
}
many_rows="select i from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 200000000) select i from n);"
check_terminal sqlite "/@$tmp/test.db" "$many_rows"
check_terminal postgres "$QUERLINE_TEST_PG_USER/$QUERLINE_TEST_PG_PASSWORD@$QUERLINE_TEST_PG" \
  "select i from generate_series(1, 200000000) i;"

check sqlite "/@$tmp/test.db" \
  "select count(*) from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000000) select i from n);"
check postgres "$QUERLINE_TEST_PG_USER/$QUERLINE_TEST_PG_PASSWORD@$QUERLINE_TEST_PG" "select pg_sleep(120);"
exit $status
