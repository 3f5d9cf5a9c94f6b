// The playback and recording engine's part of the library state.
#pragma once

#include <soundlib/soundlib.h>

#include <platform/media/wave_devices.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace media {
class WaveDevice;
}

struct uiTimer;

namespace soundlib {

enum class EngineMode : std::uint16_t { idle = 0, playing = 1, recording = 2 };

struct QueueEntry {
    mmosObject* object;
    std::uint32_t start, end;
};

struct Engine {
    std::vector<QueueEntry> queue;  // at most mmosQueueSize; recording uses entry 0
    bool handing_over = false;
    bool draining = false;
    mmosStreamFormat recording_format{};
    mmosStreamFormat device_format{};
    mmosStreamFormat sound_format{};
    EngineMode mode = EngineMode::idle;
    uiTimer* timer = nullptr;
    std::uint32_t position = 0, end = 0;
    std::uint32_t device_per_buffer = 0, sound_per_buffer = 0;
    bool converting = false;
    mmStatus last_result = mmOk;
    bool stream_started = false;
    std::unique_ptr<media::WaveDevice> device;
    std::vector<std::uint8_t> buffer;  // one buffer's worth, converted in place
    std::vector<std::uint64_t> marks;  // device byte totals at which the written play buffers end
    std::uint32_t device_start = 0;    // the start position in device samples
    bool record_pending = false;       // a queued play waits for the recording to end

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
};

/// Stops a play or recording in progress and empties the queue; used by the library's last stop.
void stop_engine(yvContext* context);
/// Stops and forgets the object wherever the engine holds it; used before an object is destroyed.
void forget_object(yvContext* context, mmosObject* object);

}  // namespace soundlib
