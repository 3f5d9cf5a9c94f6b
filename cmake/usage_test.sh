#!/usr/bin/env bash
# Checks how a command-line tool answers for its usage:
#   usage_test.sh PROGRAM WRONG_ARGUMENTS...
# "PROGRAM --help" prints the usage on standard output, nothing on standard error, and ends with status 0;
# PROGRAM with the wrong arguments prints the same usage on standard error, nothing on standard output, and
# ends with status 2.
set -u
program=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/home"
run() {
  env -i PATH="$PATH" HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
    XDG_CACHE_HOME="$tmp/home/cache" LANG=C.UTF-8 QUEL31_TERMINAL=stream \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$program" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"
}
failed=0
fail() { echo "$*"; failed=1; }

run --help
status=$?
((status == 0)) || fail "--help ended with $status"
grep -qi '^usage' "$tmp/out" || fail "--help printed no usage on standard output: $(cat "$tmp/out")"
[[ ! -s $tmp/err ]] || fail "--help wrote on standard error: $(cat "$tmp/err")"
cp "$tmp/out" "$tmp/usage"

run "$@"
status=$?
((status == 2)) || fail "$* ended with $status"
[[ ! -s $tmp/out ]] || fail "$* wrote on standard output: $(cat "$tmp/out")"
cmp -s "$tmp/usage" "$tmp/err" || fail "$* did not print the usage on standard error: $(cat "$tmp/err")"
exit $failed
