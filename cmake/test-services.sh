# Starts the services that tests need, on private ports and in temporary folders, and stops them.
# Sourced by run-tests. Exports what the tests read:
#   QUERLINE_TEST_PG           postgresql://127.0.0.1:PORT/querline   (a scratch database)
#   QUERLINE_TEST_PG_USER, QUERLINE_TEST_PG_PASSWORD                   (a superuser of it)
#   DISPLAY                    an X server of our own
#   ODBCSYSINI                 a folder whose odbcinst.ini names the SQLite ODBC driver
#   XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME   temporary, so tests touch no user data (and no
#                              XDG_RUNTIME_DIR)
# A service that cannot be started fails the run: tests never skip for want of one.

test_services_dir=
test_pg_data=
test_xvfb_pid=

as_service_user() {
  if ((EUID == 0)); then runuser -u postgres -- "$@"; else "$@"; fi
}

start_postgres() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [[ -x $bindir/initdb ]] || { echo "run-tests: PostgreSQL server not found" >&2; return 1; }
  local pgdir=$test_services_dir/postgres
  mkdir -p "$pgdir"
  export QUERLINE_TEST_PG_USER=querline
  export QUERLINE_TEST_PG_PASSWORD=querline-test-pw
  printf '%s\n' "$QUERLINE_TEST_PG_PASSWORD" >"$pgdir/password"
  ((EUID != 0)) || chown -R postgres "$pgdir"
  as_service_user "$bindir/initdb" -D "$pgdir/data" -U "$QUERLINE_TEST_PG_USER" --pwfile="$pgdir/password" \
    --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$pgdir/initdb.log" 2>&1 ||
    { cat "$pgdir/initdb.log" >&2; return 1; }
  local port try
  for try in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 30000))
    if as_service_user "$bindir/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w -t 60 \
      -o "-p $port -k $pgdir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null; then
      test_pg_data=$pgdir/data
      export QUERLINE_TEST_PG=postgresql://127.0.0.1:$port/querline
      PGPASSWORD=$QUERLINE_TEST_PG_PASSWORD psql -q -h 127.0.0.1 -p "$port" -U "$QUERLINE_TEST_PG_USER" \
        -d postgres -c 'create database querline' >/dev/null || return 1
      return 0
    fi
  done
  cat "$pgdir/server.log" >&2
  return 1
}

start_xvfb() {
  local fifo=$test_services_dir/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >"$test_services_dir/xvfb.log" 2>&1 &
  test_xvfb_pid=$!
  local waited=0
  while [[ ! -s $fifo ]] && ((waited < 100)); do sleep 0.1; waited=$((waited + 1)); done
  [[ -s $fifo ]] || { echo "run-tests: Xvfb did not start" >&2; cat "$test_services_dir/xvfb.log" >&2; return 1; }
  export DISPLAY=:$(head -1 "$fifo")
}

write_odbc_drivers() {
  local driver
  driver=$(find /usr/lib -name libsqlite3odbc.so -print -quit 2>/dev/null)
  [[ -n $driver ]] || { echo "run-tests: the SQLite ODBC driver is missing" >&2; return 1; }
  export ODBCSYSINI=$test_services_dir/odbc
  mkdir -p "$ODBCSYSINI"
  printf '[SQLite3]\nDescription=SQLite 3\nDriver=%s\n' "$driver" >"$ODBCSYSINI/odbcinst.ini"
  : >"$ODBCSYSINI/odbc.ini"
}

start_test_services() {
  test_services_dir=$(mktemp -d /tmp/querline-tests.XXXXXX)
  chmod 755 "$test_services_dir"
  export XDG_DATA_HOME=$test_services_dir/data XDG_CONFIG_HOME=$test_services_dir/config
  export XDG_CACHE_HOME=$test_services_dir/cache
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  # With a runtime directory, Qt's printing starts desktop-bus threads that crash LeakSanitizer's tracer at
  # exit; the tests need no session services.
  unset XDG_RUNTIME_DIR
  start_postgres
  start_xvfb
  write_odbc_drivers
}

stop_test_services() {
  if [[ -n $test_pg_data ]]; then
    local bindir
    bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
    as_service_user "$bindir/pg_ctl" -D "$test_pg_data" -m immediate stop >/dev/null 2>&1 || true
  fi
  [[ -z $test_xvfb_pid ]] || kill "$test_xvfb_pid" 2>/dev/null || true
  [[ -z $test_services_dir ]] || rm -rf "$test_services_dir"
}
