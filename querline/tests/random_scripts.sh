#!/usr/bin/env bash
# Feeds quel31 scripts of random bytes and random fragments of commands (seeded, so every run is the same)
# and fails when a run crashes, hangs, or a sanitizer reports anything: hostile input gives messages only.
#   random_scripts.sh QUEL31 SHARE_DIR [COUNT]
set -u
quel31=$1
share=$2
count=${3:-40}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scratch" "$tmp/home" "$tmp/nobin"
fragments=("set " "show " "define " "undefine " "accept " "prompt " "list" "append " "change /" "del" "input "
  "get " "save " "start " "@" "@@" "spool " "timing " "clear " "variable " "print " "whenever " "column " "1 "
  "&" "&&" "'" '"' "/" ";" "-" "/*" "*/" "--" "rem " "document" "#" "." "linesize " "pagesize " "cmdsep on"
  "buffer " "sql" "echo on" "define _editor=" "escape \\ " "x" "9999999999999999999999"
  $'\n' $'\n' $'\n' $'\r\n' " " "	")
failures=0
timeout=$(command -v timeout)
RANDOM=4242
for ((run = 0; run < count; run++)); do
  file=$tmp/scratch/random$run.sql
  : >"$file"
  for ((line = 0; line < 60; line++)); do
    printf '%s' "${fragments[RANDOM % ${#fragments[@]}]}" >>"$file"
    for ((piece = RANDOM % 7; piece > 0; piece--)); do
      if ((RANDOM % 3 == 0)); then
        printf "\\$(printf '%03o' $((RANDOM % 256)))" >>"$file"
      else
        printf '%s' "${fragments[RANDOM % ${#fragments[@]}]}" >>"$file"
      fi
    done
    printf '\n' >>"$file"
  done
  (cd "$tmp/scratch" && env -i PATH="$tmp/nobin" HOME="$tmp/home" XDG_CACHE_HOME="$tmp/home/cache" \
    XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" SHELL=/bin/sh VISUAL=true \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$timeout" 30 "$quel31" -S /LATER "@random$run.sql" </dev/null >"$tmp/out" 2>&1)
  status=$?
  if ((status == 124 || status >= 128)) || grep -qE 'Sanitizer|runtime error|Segmentation|Aborted' "$tmp/out"; then
    echo "random$run.sql: exit $status"
    grep -E -A20 'Sanitizer|runtime error' "$tmp/out" | head -40
    cp "$file" "${TMPDIR:-/tmp}/quel31-failed-random$run.sql"
    failures=$((failures + 1))
  fi
done
echo "$count random scripts, $failures failures"
((failures == 0))
