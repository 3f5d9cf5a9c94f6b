#!/usr/bin/env bash
# Runs one script test: quel31 reads tests/scripts/<name>.sql (with -S /LATER unless the first line says
# "-- args: ..."), on the standard streams, in a temporary directory with its own HOME and XDG folders, and
# its output (with "exit <status>" added) must equal <name>.out.
#   run_script.sh QUEL31 SHARE_DIR SCRIPT
# Optional beside the script: <name>.in (standard input, else /dev/null) and <name>.d/ (copied into the
# working directory). "-- env: NAME=value ..." on a first or second line sets configuration values;
# $WORK stands for the working directory. Timings print as "N ms".
set -u
quel31=$(realpath "$1")
share=$(realpath "$2")
script=$(realpath "$3")
name=${script%.sql}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
work=$tmp/work
mkdir -p "$work" "$tmp/home"
[[ -d $name.d ]] && cp -r "$name.d/." "$work/"
cp "$script" "$work/"
args=(-S /LATER "@$(basename "$script")")
settings=()
while IFS= read -r line; do
  case $line in
    "-- args: "*) eval "args=(${line#-- args: })" ;;
    "-- env: "*) for word in ${line#-- env: }; do settings+=("${word//\$WORK/$work}"); done ;;
  esac
done < <(head -n 2 "$script")
input=/dev/null
[[ -f $name.in ]] && input=$name.in
for setting in "${settings[@]}"; do
  if [[ $setting == QUEL31=* ]]; then
    home=${setting#QUEL31=}
    mkdir -p "$home"
    for folder in messages help; do [[ -e $home/$folder ]] || ln -s "$share/$folder" "$home/$folder"; done
  fi
done
cd "$work"
env -i PATH="$PATH" HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
  XDG_CACHE_HOME="$tmp/home/cache" LANG=C.UTF-8 SHELL=/bin/sh VISUAL=true \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  "${settings[@]}" "$quel31" "${args[@]}" <"$input" >"$tmp/actual" 2>&1
echo "exit $?" >>"$tmp/actual"
sed -e "s|$work|<work>|g" -e "s|$tmp|<tmp>|g" -E -e 's/[0-9]+ ms elapsed/N ms elapsed/g' "$tmp/actual" >"$tmp/shown"
diff -u "$name.out" "$tmp/shown"
