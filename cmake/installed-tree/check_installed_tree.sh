#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses the tree as a user would, without CMake:
# - every library there has a soname with its major version, and the links lib<name>.so -> lib<name>.so.N;
# - a program that uses the media widgets builds and links with `pkg-config --cflags --libs mediawid` alone and
#   runs from a folder of its own: the widgets find their installed resource file with no setting;
# - man finds quel31(1) and defkit-rc(1) there and formats them without a warning.
#   check_installed_tree.sh BUILD LIBDIR MANDIR C_COMPILER [COMPILER FLAGS...]
set -euo pipefail
build=$1 libdir=$2 mandir=$3 compiler=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
failed=0
fail() { echo "$*"; failed=1; }

# Modules that are loaded by path (database engines, the ICU bridge) are plain files without a soname; the
# libraries that programs link are the links.
for link in "$prefix/$libdir"/lib*.so; do
  [[ -L $link ]] || continue
  soname=$(readelf -d "$link" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [[ $soname =~ ^$(basename "$link")\.[0-9]+$ ]] || fail "$(basename "$link") has the soname '$soname'"
  [[ -e $prefix/$libdir/$soname ]] || fail "$(basename "$link"): no $soname beside it"
done

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
for pc in "$PKG_CONFIG_PATH"/*.pc; do
  name=$(basename "$pc" .pc)
  pkg-config --exists "$name" || fail "pkg-config cannot use $name.pc"
  [[ -L $prefix/$libdir/lib$name.so ]] || fail "lib$name.so is not a link to a versioned file"
done
[[ -e $PKG_CONFIG_PATH/mediawid.pc ]] || fail "no mediawid.pc in $PKG_CONFIG_PATH"
mkdir "$scratch/app"
# shellcheck disable=SC2046  # the flags are words
"$compiler" "$@" -o "$scratch/app/media_program" "$here/media_program.c" $(pkg-config --cflags --libs mediawid)
libraries=$(LD_LIBRARY_PATH=$prefix/$libdir ldd "$scratch/app/media_program")
grep -q "libmediawid.so.1 => $prefix/" <<<"$libraries" || fail "the program does not use the installed library: $libraries"
mkdir -m 700 "$scratch/runtime"
output=$(cd "$scratch/app" && env -i PATH="$PATH" HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" \
  LD_LIBRARY_PATH="$prefix/$libdir" \
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" ./media_program 2>&1) || fail "the program failed: $output"
[[ $output == *started* ]] || fail "the program did not start the media widgets: $output"

for page in quel31 defkit-rc; do
  found=$(MANPATH=$prefix/$mandir man -w "$page" 2>&1) || true
  [[ $found == "$prefix/$mandir/man1/$page.1"* ]] || fail "man does not find $page in the tree: $found"
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/$mandir/man1/$page.1" 2>&1 >/dev/null) || true
  [[ -z $warnings ]] || fail "$page.1: $warnings"
done
exit $failed
