#pragma once
// Video files: AVI files on the local file system, read through FFmpeg's AVI demuxer alone, so that no other
// container and no URL is taken for one. A frame is decoded forward from the key frame before it and handed
// out as a packed device-independent bitmap (header, colour table, bottom-up rows), 8 bits a pixel with the
// video's palette for paletted video and 24 bits otherwise. No function throws.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

/// Sizes of a packed bitmap's parts and of the file header that goes before it in a BMP file.
inline constexpr std::uint32_t bmp_file_header_size = 14;
inline constexpr std::uint32_t dib_info_header_size = 40;
inline constexpr std::uint32_t dib_core_header_size = 12;

/// The byte counts of a packed bitmap, worked out from its header alone, as a BMP file needs them.
struct DibLayout {
    std::uint32_t header_size = 0;
    std::uint32_t color_table_size = 0;
    std::uint32_t image_size = 0;
    std::uint64_t total() const { return std::uint64_t{header_size} + color_table_size + image_size; }
};

/// The layout of the packed bitmap that starts at `dib`; nullopt when the header is neither an information
/// header nor a core header, or its numbers are out of range.
std::optional<DibLayout> dib_layout(const std::uint8_t* dib, std::size_t size);

/// The 14-byte BMP file header for a packed bitmap of this layout ("BM", file size, offset of the bits).
std::vector<std::uint8_t> bmp_file_header(const DibLayout& layout);

class VideoFile {
  public:
    /// Opens an AVI file with a video stream; null when the file is missing, is not AVI or has no video.
    /// `error` tells which: file_missing, not_video.
    enum class OpenError { none, file_missing, not_video };
    static std::unique_ptr<VideoFile> open(const std::filesystem::path& path, OpenError* error = nullptr);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    int width() const;
    int height() const;
    /// Frames in the video stream (from the file's index; counted by reading when the index gives none).
    std::int64_t frame_count() const;
    /// Frames per second of the video stream; 0 when the file does not say.
    double frame_rate() const;
    /// True when the video's frames are palette indices.
    bool paletted() const;

    /// The frame at `position` (0 = first) as a packed bitmap; nullopt past the end or when it cannot be
    /// decoded.
    std::optional<std::vector<std::uint8_t>> frame(std::int64_t position);

  private:
    struct State;
    explicit VideoFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace media
