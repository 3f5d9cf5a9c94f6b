#pragma once
// Test media made by the independent tools (ffmpeg, ImageMagick) in a fresh directory, and their answers to
// compare with: the tools are the judges of what this layer reads and writes.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../base/tests/temp_dir.h"

namespace media_test {

class TempDir : public base_test::TempDir {
  public:
    TempDir() : base_test::TempDir("media-test") {}
};

/// A word for the shell that stands for the text as it is, blanks and quotes included.
inline std::string shell_word(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

inline bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A test pattern of `seconds` at 10 frames a second, 320 x 240, stored as 8-bit palette indices.
inline bool make_paletted_avi(const std::filesystem::path& path, int seconds = 2) {
    return run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=10 -t " +
               std::to_string(seconds) + " -pix_fmt pal8 -c:v rawvideo " + shell_word(path.string()));
}

/// The same pattern compressed with a key frame every 12 frames.
inline bool make_compressed_avi(const std::filesystem::path& path, int seconds = 3, int rate = 10) {
    return run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=" + std::to_string(rate) +
               " -t " + std::to_string(seconds) + " -c:v mpeg4 -g 12 -bf 0 -q:v 4 " + shell_word(path.string()));
}

/// Frame `n` of a video as ffmpeg decodes it, as rows of blue, green, red bytes top-down.
inline std::vector<std::uint8_t> ffmpeg_frame_bgr(const std::filesystem::path& video, int n,
                                                  const std::filesystem::path& scratch) {
    std::filesystem::path out = scratch / "ffmpeg-frame.raw";
    if (!run("ffmpeg -nostdin -loglevel error -y -i " + shell_word(video.string()) + " -vf " +
             shell_word("select=eq(n\\," + std::to_string(n) + ")") +
             " -sws_flags neighbor -frames:v 1 -f rawvideo -pix_fmt bgr24 " + shell_word(out.string())))
        return {};
    return read_bytes(out);
}

/// An image file's pixels as ImageMagick reads them: red, green, blue bytes, rows top-down.
inline std::vector<std::uint8_t> magick_rgb(const std::filesystem::path& image, const std::filesystem::path& scratch) {
    std::filesystem::path out = scratch / "magick.rgb";
    if (!run("convert " + shell_word(image.string()) + " -depth 8 rgb:" + shell_word(out.string()))) return {};
    return read_bytes(out);
}

}  // namespace media_test
