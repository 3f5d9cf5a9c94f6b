#pragma once
// The sound track of a video file, played on the default wave device while the video plays. A file without sound,
// or a machine without a device, simply plays silently.

#include <filesystem>
#include <memory>

namespace media {

class VideoSound {
  public:
    /// The first audio stream of the AVI file on a device of its own; null when there is none to play.
    static std::unique_ptr<VideoSound> open(const std::filesystem::path& path);
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    /// Starts the sound at `seconds` into the video.
    void start(double seconds);
    /// Keeps the device's queue a little ahead of the picture; called at every frame while playing.
    void feed();
    /// Stops at once: what is queued is dropped.
    void stop();

  private:
    struct State;
    explicit VideoSound(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace media
