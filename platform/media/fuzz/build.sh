#!/bin/sh
# Builds the fuzz targets on the BMP and TIFF readers and on the AVI reader with clang's libFuzzer and the address
# and undefined-behaviour sanitizers, makes first corpora with ImageMagick and ffmpeg, and runs each for the given
# seconds (default 120):
#   platform/media/fuzz/build.sh [seconds] [output directory]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-120}
out=${2:-$root/build-fuzz}
mkdir -p "$out/image-corpus" "$out/avi-corpus"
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

clang++ $flags -I"$root/platform/media/include" $(pkg-config --cflags libavformat) -o "$out/avi_reader_fuzz" \
    "$here/avi_reader_fuzz.cpp" "$root/platform/media/src/video_file.cpp" "$root/platform/media/src/dib.cpp" \
    $(pkg-config --libs libavformat libavcodec libavutil libswscale)
for codec in "rawvideo -pix_fmt pal8" "mpeg4 -g 3" "msvideo1" "mjpeg"; do
    ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=32x24:rate=5 -t 1 -c:v $codec \
        "$out/avi-corpus/$(echo "$codec" | cut -d' ' -f1).avi"
done
"$out/avi_reader_fuzz" -max_total_time="$seconds" -max_len=200000 -timeout=10 "$out/avi-corpus"
