#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the first application against the installed package, and
# runs it on the test display: it must come up and keep running until it is stopped.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mkdir "$scratch/source"
cp "$here/package/CMakeLists.txt" "$here/first.c" "$scratch/source/"
cmake -S "$scratch/source" -B "$scratch/app" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/app" >/dev/null
# It links the installed library, not the build tree's. The list is read whole first: grep -q stops at the first
# match, and a listing cut short by that counts as a failure of the pipeline.
libraries=$(ldd "$scratch/app/first")
grep -q "$scratch/prefix/.*libviewkit.so" <<<"$libraries" || { echo "$libraries"; exit 1; }
status=0
timeout 3 "$scratch/app/first" || status=$?
[[ $status == 124 ]] || { echo "the application ended with $status instead of running"; exit 1; }
