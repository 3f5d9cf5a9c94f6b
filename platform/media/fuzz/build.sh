#!/bin/sh
# Builds the fuzz target on the BMP and TIFF readers with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, makes a first corpus with ImageMagick, and runs it for the given seconds (default 120):
#   platform/media/fuzz/build.sh [seconds] [output directory]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-120}
out=${2:-$root/build-fuzz}
mkdir -p "$out/image-corpus"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
clang++ $flags -I"$root/platform/media/include" $(pkg-config --cflags Qt6Gui) -o "$out/image_readers_fuzz" \
    "$here/image_readers_fuzz.cpp" "$root/platform/media/src/image_coding.cpp" \
    "$root/platform/media/src/image_resolution.cpp" $(pkg-config --libs Qt6Gui)
# Each seed is one byte for the format (0 BMP, 1 TIFF) and then a file.
seed() { # name, format byte, convert arguments, output prefix
    convert $3 "$2:$out/image-corpus/$1.raw" && { printf "\\$4"; cat "$out/image-corpus/$1.raw"; } >"$out/image-corpus/$1"
    rm -f "$out/image-corpus/$1.raw"
}
seed bmp24 BMP3 "-size 19x7 plasma: -depth 8 -type TrueColor" 000
seed bmp8 BMP3 "-size 19x7 gradient:red-blue -colors 16 -type Palette" 000
seed bmp-rle BMP3 "-size 19x7 gradient:red-blue -colors 200 -type Palette -compress RLE" 000
seed tiff-lzw TIFF "-size 19x7 plasma: -depth 8 -compress LZW" 001
seed tiff-grey TIFF "-size 19x7 gradient:white-black -depth 8 -type Grayscale" 001
seed tiff-g4 TIFF "-size 19x7 pattern:checkerboard -monochrome -compress Group4" 001
"$out/image_readers_fuzz" -max_total_time="$seconds" -max_len=65536 "$out/image-corpus"
