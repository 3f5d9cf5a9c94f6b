// libFuzzer target on the AVI reader: the bytes become a file, which is opened and read frame by frame (the first
// few, the last and one past it). Nothing may crash, hang or read out of bounds; a frame that comes out is whole.
#include <platform/media/video.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("avi-reader-fuzz-" + std::to_string(::getpid()) + ".avi")).string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::unique_ptr<media::VideoFile> video = media::VideoFile::open(path);
    if (!video) return 0;
    const std::int64_t frames = video->frame_count();
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, frames - 1, frames}) {
        std::optional<std::vector<std::uint8_t>> dib = video->frame(n);
        if (!dib) continue;
        std::optional<media::DibLayout> layout = media::dib_layout(dib->data(), dib->size());
        if (!layout || layout->total() != dib->size()) std::abort();
    }
    return 0;
}
