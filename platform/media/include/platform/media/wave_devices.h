#pragma once
// Wave devices on SDL's audio: the output and input devices with their names and standard formats, and one open
// device that plays what is queued on it or records into a queue. "Done" and the position come from what SDL
// still holds queued. Volume is applied in software to 8- and 16-bit samples. With no audio driver there are
// no devices, which is a usable state. No function throws.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace media {

enum class WaveDirection { output, input };

/// The twelve standard format bits: 11.025, 22.05 and 44.1 kHz, each as mono 8-bit, stereo 8-bit, mono 16-bit
/// and stereo 16-bit, in that order from bit 0.
inline constexpr std::uint32_t wave_all_formats = 0xFFF;

struct WaveCaps {
    std::string name;  // at most 31 bytes
    std::uint32_t formats = 0;
};

int wave_device_count(WaveDirection direction);
std::optional<WaveCaps> wave_device_caps(WaveDirection direction, int index);

struct WaveFormat {
    std::uint32_t rate = 11025;
    std::uint16_t channels = 1;
    std::uint16_t bits = 8;  // 8-bit samples are offset binary on the device
    std::uint32_t block_align() const { return channels * bits / 8u; }
};

enum class WaveOpenError { none, allocated, failed };

class WaveDevice {
  public:
    static std::unique_ptr<WaveDevice> open(WaveDirection direction, int index, const WaveFormat& format,
                                            WaveOpenError* error = nullptr);
    ~WaveDevice();
    WaveDevice(const WaveDevice&) = delete;
    WaveDevice& operator=(const WaveDevice&) = delete;

    /// Output: queues bytes to play, scaled by the volume.
    bool write(std::span<const std::uint8_t> bytes);
    /// Output: bytes written and not yet handed to the driver.
    std::uint64_t queued() const;
    /// Output: bytes written so far; Input: bytes taken so far.
    std::uint64_t total() const { return total_; }
    /// Input: starts or stops capturing.
    bool start();
    void stop();
    /// Input: bytes captured and waiting.
    std::uint64_t available() const;
    /// Input: takes up to out.size() captured bytes; the count taken.
    std::size_t take(std::span<std::uint8_t> out);
    /// Drops what is queued either way.
    void reset();
    /// Position in bytes: played (written less queued) or captured.
    std::uint64_t position() const;
    /// Software volume of an output device, 0 to 0xFFFF a channel.
    void set_volume(std::uint16_t left, std::uint16_t right);
    std::uint32_t volume() const;
    WaveDirection direction() const { return direction_; }
    const WaveFormat& format() const { return format_; }

  private:
    WaveDevice(WaveDirection direction, std::uint32_t id, const WaveFormat& format);
    WaveDirection direction_;
    std::uint32_t id_;
    WaveFormat format_;
    std::uint64_t total_ = 0;
    std::uint16_t left_ = 0xFFFF, right_ = 0xFFFF;
};

/// The volume that output devices of this process start with (0 to 0xFFFF a channel, left in the low word).
std::uint32_t wave_default_volume();
void set_wave_default_volume(std::uint32_t volume);

}  // namespace media
