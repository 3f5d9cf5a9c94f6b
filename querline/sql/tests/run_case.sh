#!/usr/bin/env bash
# Runs one database script case on one engine and compares what QUEL31 printed with the expected output.
#   run_case.sh QUEL31 SHARE_DIR CASE.sql ENGINE        ENGINE: sqlite or postgres
# quel31 runs silent (-S) in a fresh working directory with its own HOME and XDG folders, logged on to
# $WORK/test.db (sqlite) or to the server of QUERLINE_TEST_PG* (postgres; missing settings fail the case).
# The script gets &1 = the other engine's connect text for COPY, and the shell variable WITNESS for HOST
# commands: a command that runs one SQL text with the engine's own client (sqlite3 or psql) and prints rows
# as "a|b" (OTHER_WITNESS: the same for the other engine; ./witness and ./other_witness run them). Beside the case: CASE.in (standard input), CASE.after (shell lines run after quel31 with
# WITNESS set; their output is added), CASE.before (shell lines run first, with ENGINE and WITNESS), and the expected output CASE.ENGINE.out or else CASE.out.
set -u
quel31=$(realpath "$1")
share=$(realpath "$2")
script=$(realpath "$3")
engine=$4
name=${script%.sql}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
work=$tmp/work
mkdir -p "$work" "$tmp/home"
cp "$script" "$work/"
sqlite_witness="sqlite3 -batch -noheader -list $work/test.db"
if [[ -z ${QUERLINE_TEST_PG:-} || -z ${QUERLINE_TEST_PG_USER:-} || -z ${QUERLINE_TEST_PG_PASSWORD:-} ]]; then
  echo "QUERLINE_TEST_PG, QUERLINE_TEST_PG_USER and QUERLINE_TEST_PG_PASSWORD must be set" >&2
  exit 1
fi
pg_url=$QUERLINE_TEST_PG
pg_logon=$QUERLINE_TEST_PG_USER/$QUERLINE_TEST_PG_PASSWORD@$pg_url
pg_witness="psql -X -q -A -t -v ON_ERROR_STOP=1 postgresql://$QUERLINE_TEST_PG_USER:$QUERLINE_TEST_PG_PASSWORD@${pg_url#postgresql://} -c"
case $engine in
  sqlite) logon="/@$work/test.db"; other=$pg_logon; witness=$sqlite_witness; other_witness=$pg_witness ;;
  postgres) logon=$pg_logon; other="/@$work/test.db"; witness=$pg_witness; other_witness=$sqlite_witness ;;
  *) echo "unknown engine $engine" >&2; exit 1 ;;
esac
# The same as commands in the working directory, for HOST lines of a script.
printf '#!/bin/sh\nexec %s "$@"\n' "$witness" >"$work/witness"
printf '#!/bin/sh\nexec %s "$@"\n' "$other_witness" >"$work/other_witness"
chmod +x "$work/witness" "$work/other_witness"
input=/dev/null
[[ -f $name.in ]] && input=$name.in
cd "$work"
run_env=(env -i PATH="$PATH" HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config"
  XDG_CACHE_HOME="$tmp/home/cache" LANG=C.UTF-8 SHELL=/bin/sh WITNESS="$witness" OTHER_WITNESS="$other_witness" SQLITE_WITNESS="$sqlite_witness"
  PG_WITNESS="$pg_witness" ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}"
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" ENGINE="$engine")
# CASE.languages: lines "facility language sed-expression" make catalogues of another language from the
# program's own, in a private copy of the messages that quel31 then reads (QUEL31 names its folder).
if [[ -f $name.languages ]]; then
  mkdir -p "$tmp/share/messages"
  cp "$share"/messages/* "$tmp/share/messages/"
  while read -r facility language expression; do
    [[ -z $facility || $facility == \#* ]] && continue
    sed -E "$expression" "$share/messages/${facility}us.cat" >"$tmp/share/messages/$facility$language.cat"
  done <"$name.languages"
  run_env+=(QUEL31="$tmp/share")
fi
if [[ -f $name.before ]]; then
  "${run_env[@]}" bash "$name.before" >"$tmp/before" 2>&1 || { cat "$tmp/before"; exit 1; }
fi
"${run_env[@]}" "$quel31" -S "$logon" "@$(basename "$script")" "$other" <"$input" >"$tmp/actual" 2>&1
echo "exit $?" >>"$tmp/actual"
if [[ -f $name.after ]]; then
  "${run_env[@]}" bash "$name.after" >>"$tmp/actual" 2>&1
fi
expected=$name.out
[[ -f $name.$engine.out ]] && expected=$name.$engine.out
sed -e "s|$work|<work>|g" -e "s|$tmp|<tmp>|g" -e "s|$QUERLINE_TEST_PG_PASSWORD|<password>|g" -e "s|$QUERLINE_TEST_PG|<pg>|g" \
  -E -e 's/[0-9]+ ms elapsed/N ms elapsed/g' "$tmp/actual" >"$tmp/shown"
diff -u "$expected" "$tmp/shown"
