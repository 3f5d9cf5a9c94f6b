// Playing queued sound objects on the output device and recording into one from the input device, driven by a
// toolkit timer every 100 ms.
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>

#include "conversion.h"
#include "devices.h"
#include "state.h"

namespace soundlib {

namespace {

constexpr std::uint32_t tick_ms = 100;
// At most two written buffers may wait at the device. Each lasts up to a third of a second, so
// full ones outlive several 100 ms ticks.
constexpr std::uint32_t buffers = 2;
constexpr std::uint32_t highest_bit = 31;

LibraryState* state_for(yvContext* context) {
    return state_of(context);
}

/// The value the device can take: the sound's own, else the nearest supported bit, the lower first.
std::optional<std::int32_t> supported(std::int32_t wanted, std::uint32_t mask) {
    if (!mask) return std::nullopt;
    // Keeps only the lowest set bit: a mask of 0b0110 gives 0b0010.
    if (wanted == mmosUnspecified) return static_cast<std::int32_t>(mask & (~mask + 1));
    const auto bits = static_cast<std::uint32_t>(wanted);
    if (bits & mask) return wanted;
    // The search goes by bit position, not by the value the code stands for. Wanted 0x10 is bit 4;
    // with a mask of 0x28 the first step finds bit 3 and gives 0x08, though bit 5 is just as near.
    int at = 31 - __builtin_clz(bits);
    for (int distance = 1; distance <= static_cast<int>(highest_bit); ++distance) {
        int lower = at - distance, higher = at + distance;
        if (lower >= 0 && (mask & (1u << lower))) return static_cast<std::int32_t>(1u << lower);
        if (higher <= static_cast<int>(highest_bit) && (mask & (1u << higher)))
            return static_cast<std::int32_t>(1u << higher);
    }
    return std::nullopt;
}

std::optional<mmosStreamFormat> device_side(const mmosStreamFormat& sound, const mmosDevice& device) {
    auto rate = supported(sound.rate, device.rates);
    auto type = supported(sound.data_type, device.types);
    auto encoding = supported(sound.encoding, device.encodings);
    if (!rate || !type || !encoding) return std::nullopt;
    mmosStreamFormat format{};
    format.rate = *rate;
    format.data_type = *type;
    format.encoding = *encoding;
    return format;
}

bool differ(const mmosStreamFormat& a, const mmosStreamFormat& b) {
    return a.rate != b.rate || a.data_type != b.data_type || a.encoding != b.encoding;
}

// Moves 8-bit samples between values around 0 and values around 128: 0x00 becomes 0x80 and 0x80
// becomes 0x00. The step undoes itself, so playing applies it last before the device and recording
// first after it. The count is in bytes.
void flip_8bit(std::uint8_t* bytes, std::size_t count, std::int32_t data_type) {
    if (is_16bit(data_type)) return;
    for (std::size_t i = 0; i < count; ++i) bytes[i] ^= 0x80;
}

void tick(yvContext* context, uiEvent*, uintptr_t);

/// Buffer sizes for a span of the current sound at the device's rate.
void size_buffers(Engine& engine) {
    // The mode, both formats, the position and the end must be set before this runs. A rate of 0
    // Hz is taken as 1, since the rates serve as divisors.
    const std::uint32_t sound_hz = std::max(1u, _MMSURM2V(engine.sound_format.rate));
    const mmosStreamFormat& device =
        engine.mode == EngineMode::recording ? engine.recording_format : engine.device_format;
    const std::uint32_t device_hz = std::max(1u, _MMSURM2V(device.rate));
    const std::uint32_t span = scale_count(engine.end - engine.position, device_hz, sound_hz);
    // A buffer is a third of a second, or the whole span when that is shorter. For 22050 frames at
    // 22050 Hz on a 44100 Hz device the span is 44100 frames, the device buffer 14700 and the
    // sound buffer 7350.
    engine.device_per_buffer = std::min(device_hz / 3, span);
    engine.sound_per_buffer = scale_count(engine.device_per_buffer, sound_hz, device_hz);
    // Conversion happens in place, so the buffer must hold the larger of the two forms. The
    // converted count is worked out as well because rounding may take it past device_per_buffer.
    const std::size_t bytes = std::max<std::size_t>(
        std::size_t{engine.sound_per_buffer} * frame_bytes(engine.sound_format.data_type),
        std::size_t{std::max(engine.device_per_buffer,
                             converted_count(engine.sound_per_buffer, engine.sound_format.rate, device.rate))} *
            frame_bytes(device.data_type));
    engine.buffer.assign((bytes + 3) & ~std::size_t{3}, 0);
    engine.marks.clear();
}

mmStatus start_timer(yvContext* context, Engine& engine) {
    uiTimerAttrs attributes{};
    attributes.mask = uiTimerCallback;
    attributes.callback = tick;
    engine.timer = _UITMC(context, &attributes);
    if (!engine.timer) return mmNoMemory;
    _UITMSC(context, engine.timer, tick_ms);
    return mmOk;
}

void drop_timer(yvContext* context, Engine& engine) {
    if (engine.timer) _UITMD(context, engine.timer);
    engine.timer = nullptr;
}

void close_device(Engine& engine) {
    // The first reset is the device's own call, the second lets go of the device. The marks are
    // byte totals of that device and mean nothing to the next one.
    if (engine.device) engine.device->reset();
    engine.device.reset();
    engine.marks.clear();
}

// Writes the position into the object. Recording uses the length of its data; playing uses what
// the device has played, plus device_start, scaled back to the sound's rate. With a 22050 Hz sound
// started at frame 11025 on a 44100 Hz device, device_start is 22050; after 44100 device frames
// the position is 66150 / 2 = 33075.
void update_position(yvContext* context, Engine& engine, mmosObject* object) {
    mmosObjAttrs attributes{};
    attributes.flags = mmosAttrPosition;
    if (engine.mode == EngineMode::recording) {
        std::uint32_t samples = 0;
        if (!sound_length(context, object, samples)) return;
        attributes.position = samples;
    } else {
        const std::uint32_t device_hz = std::max(1u, _MMSURM2V(engine.device_format.rate));
        const std::uint32_t sound_hz = _MMSURM2V(engine.sound_format.rate);
        std::uint64_t played = 0;
        if (engine.device) played = engine.device->position() / std::max(1u, engine.device->format().block_align());
        attributes.position = scale_count(played + engine.device_start, sound_hz, device_hz);
    }
    _MMOSOS(context, object, &attributes);
}

// finish_head calls this while the object is still at the front of the queue, so the callback runs
// before the entry is removed and before the next one starts.
void notify(yvContext* context, mmosObject* object, std::uint16_t state, mmStatus error) {
    if (!object->attributes.callback) return;
    mmosNotice notice{state, static_cast<std::uint16_t>(error), object};
    object->attributes.callback(context, &notice, object->attributes.callback_context);
}

/// Frees play buffers the device has finished with.
void reclaim(Engine& engine) {
    // Marks rise, each being the device's total right after a write. With marks 29400 and 58800
    // and a position of 30000, the first buffer is finished and the second is still playing.
    const std::uint64_t played = engine.device ? engine.device->position() : 0;
    while (!engine.marks.empty() && engine.marks.front() <= played) engine.marks.erase(engine.marks.begin());
}

mmStatus open_output(LibraryState* state) {
    Engine& engine = state->engine;
    media::WaveOpenError error{};
    engine.device = media::WaveDevice::open(media::WaveDirection::output, state->output,
                                            device_format_of(engine.device_format), &error);
    if (!engine.device) return mmCallFailed;
    std::uint32_t channel = volume_gain(state->volume);
    engine.device->set_volume(static_cast<std::uint16_t>(channel), static_cast<std::uint16_t>(channel));
    return mmOk;
}

void empty_queue(Engine& engine) {
    engine.queue.clear();
}

/// Starts the queue head playing; on failure the queue is emptied and the engine left idle.
mmStatus start_head(yvContext* context, LibraryState* state) {
    Engine& engine = state->engine;
    QueueEntry head = engine.queue.front();
    engine.mode = EngineMode::playing;
    engine.draining = false;
    engine.position = head.start;
    engine.stream_started = false;
    // Undoes whatever was reached, in whichever step the start failed. The stream is finished only
    // if it was started, and the timer needs no care because starting it is the last step. The
    // waiting entries go too, without notices.
    auto fail = [&](mmStatus status) {
        engine.mode = EngineMode::idle;
        if (engine.stream_started) _MMOSOFS(context, head.object);
        engine.stream_started = false;
        close_device(engine);
        empty_queue(engine);
        return status;
    };
    std::uint32_t length = 0;
    if (!sound_length(context, head.object, length)) return fail(mmFailed);
    engine.end = std::min(head.end, length);
    // A start equal to the end is let through: the first tick then reads nothing and begins
    // draining, and the next one ends the entry with its notice.
    if (engine.position > engine.end) return fail(mmWrongState);
    engine.sound_format = mmosStreamFormat{};
    if (mmStatus status = _MMOSOST(context, head.object, &engine.sound_format, engine.position, mmosReadMode);
        status != mmOk)
        return fail(status);
    engine.stream_started = true;
    auto device = device_side(engine.sound_format, state->devices.outputs[state->output]);
    if (!device) return fail(mmFailed);
    engine.device_format = *device;
    engine.converting = differ(engine.sound_format, engine.device_format);
    size_buffers(engine);
    engine.device_start = scale_count(engine.position, _MMSURM2V(engine.device_format.rate),
                                      std::max(1u, _MMSURM2V(engine.sound_format.rate)));
    // The device comes before the timer because play_tick writes to engine.device without testing
    // it.
    if (mmStatus status = open_output(state); status != mmOk) return fail(status);
    if (mmStatus status = start_timer(context, engine); status != mmOk) return fail(status);
    return mmOk;
}

/// Finishes the head's stream when it was started, and takes its last position: what finishing it returned.
mmStatus end_stream(yvContext* context, Engine& engine, mmosObject* object) {
    mmStatus finished = engine.stream_started ? _MMOSOFS(context, object) : mmOk;
    engine.stream_started = false;
    update_position(context, engine, object);
    return finished;
}

/// Takes the stopped head off the queue with its notice (`done`, or mmosError with the first failure), then starts
/// the entry after it (plays queued while recording start now).
void finish_head(yvContext* context, LibraryState* state, mmosObject* object, mmStatus finished, std::uint16_t done) {
    Engine& engine = state->engine;
    // A failure while reading or writing the stream outranks one from finishing it, since it came
    // first. last_result is cleared below so that the next entry does not report it.
    const mmStatus error = engine.last_result != mmOk ? engine.last_result : finished;
    notify(context, object, error != mmOk ? static_cast<std::uint16_t>(mmosError) : done, error);
    engine.mode = EngineMode::idle;
    engine.last_result = mmOk;
    engine.queue.erase(engine.queue.begin());
    if (!engine.queue.empty()) {
        // start_head runs with the next entry already at the front, where usable would report the
        // current device busy. The flag makes it answer free during the hand-over.
        engine.handing_over = true;
        start_head(context, state);
        engine.handing_over = false;
    }
}

/// Stops the queue head: notice, then the next entry starts.
void stop_head(yvContext* context, LibraryState* state) {
    Engine& engine = state->engine;
    mmosObject* object = engine.queue.front().object;
    drop_timer(context, engine);
    // The stream is ended before the device closes, because the last position is worked out from
    // the device's count; with the device gone it would fall back to the start.
    mmStatus finished = end_stream(context, engine, object);
    close_device(engine);
    finish_head(context, state, object, finished, mmosPlayed);
}

void stop_recording(yvContext* context, LibraryState* state) {
    Engine& engine = state->engine;
    mmosObject* object = engine.queue.front().object;
    drop_timer(context, engine);
    // Collects the last part buffer, which record_tick leaves at the device until it is full. This
    // is skipped after an error, or when the recording has reached its end.
    if (engine.last_result == mmOk && engine.device && engine.position < engine.end) {
        engine.device->stop();
        const std::uint32_t block = engine.device->format().block_align();
        const std::uint32_t device_hz = _MMSURM2V(engine.recording_format.rate);
        const std::uint32_t sound_hz = _MMSURM2V(engine.sound_format.rate);
        std::size_t wanted =
            std::min<std::size_t>(engine.buffer.size() / block, std::size_t{engine.device_per_buffer}) * block;
        std::size_t got = engine.device->take(std::span(engine.buffer.data(), wanted));
        std::uint32_t frames = static_cast<std::uint32_t>(got / block);
        flip_8bit(engine.buffer.data(), got, engine.recording_format.data_type);
        if (engine.converting)
            frames = convert_buffer(engine.buffer.data(), frames, engine.recording_format, engine.sound_format);
        else
            frames = scale_count(frames, sound_hz, device_hz);
        frames = std::min(frames, engine.end - engine.position);
        if (frames && _MMOSOPT(context, object, frames, engine.buffer.data()) == mmOk) engine.position += frames;
    }
    // Unlike in stop_head, the device can close first: the recording's position comes from the
    // object's length. The mode must still be recording here for update_position to choose that.
    close_device(engine);
    mmStatus finished = end_stream(context, engine, object);
    finish_head(context, state, object, finished, mmosRecorded);
}

// Writes at most one buffer each tick. A second of sound at 44100 Hz on both sides goes out as
// three buffers of 14700 frames: two on the first two ticks, the third after the first mark is
// passed. Then the engine drains, and stops the head once no marks are left.
void play_tick(yvContext* context, LibraryState* state) {
    Engine& engine = state->engine;
    mmosObject* object = engine.queue.front().object;
    reclaim(engine);
    if (engine.draining) {
        update_position(context, engine, object);
        if (engine.marks.empty()) stop_head(context, state);
        return;
    }
    if (engine.marks.size() < buffers) {
        const std::uint32_t n = std::min(engine.end - engine.position, engine.sound_per_buffer);
        if (n) {
            if (mmStatus status = _MMOSOFT(context, object, n, engine.buffer.data()); status != mmOk) {
                engine.last_result = status;
                stop_head(context, state);
                return;
            }
            engine.position += n;
            std::uint32_t frames = n;
            if (engine.converting)
                frames = convert_buffer(engine.buffer.data(), n, engine.sound_format, engine.device_format);
            const std::size_t bytes = std::size_t{frames} * frame_bytes(engine.device_format.data_type);
            flip_8bit(engine.buffer.data(), bytes, engine.device_format.data_type);
            engine.device->write(std::span<const std::uint8_t>(engine.buffer.data(), bytes));
            // Taken after the write, so that the mark is the total at which this buffer has been
            // played in full.
            engine.marks.push_back(engine.device->total());
        }
    }
    update_position(context, engine, object);
    // Everything is written but not yet heard; closing the device now would cut off the buffers
    // still waiting.
    if (engine.position >= engine.end) engine.draining = true;
}

void record_tick(yvContext* context, LibraryState* state) {
    Engine& engine = state->engine;
    mmosObject* object = engine.queue.front().object;
    const std::uint32_t block = engine.device->format().block_align();
    const std::size_t buffer_bytes = std::size_t{engine.device_per_buffer} * block;
    // Waits for a full buffer, so the part left at the end falls to stop_recording. With a third
    // of a second per buffer and a tick every 100 ms, taking one buffer a tick can keep up with
    // the device.
    if (buffer_bytes && engine.device->available() >= buffer_bytes) {
        engine.device->take(std::span(engine.buffer.data(), buffer_bytes));
        flip_8bit(engine.buffer.data(), buffer_bytes, engine.recording_format.data_type);
        const std::uint32_t n = std::min(engine.end - engine.position, engine.sound_per_buffer);
        if (engine.converting)
            convert_buffer(engine.buffer.data(), engine.device_per_buffer, engine.recording_format,
                           engine.sound_format);
        if (mmStatus status = _MMOSOPT(context, object, n, engine.buffer.data()); status != mmOk) {
            engine.last_result = status;
            stop_recording(context, state);
            return;
        }
        engine.position += n;
    }
    update_position(context, engine, object);
    if (engine.position >= engine.end) stop_recording(context, state);
}

void tick(yvContext* context, uiEvent*, uintptr_t) {
    LibraryState* state = state_for(context);
    if (!state || state->engine.mode == EngineMode::idle || state->engine.queue.empty()) return;
    Engine& engine = state->engine;
    // Set again before the work, because the work may stop the head and drop this timer, or put
    // the next entry's timer in its place.
    if (engine.timer) _UITMSC(context, engine.timer, tick_ms);
    if (engine.mode == EngineMode::playing)
        play_tick(context, state);
    else
        record_tick(context, state);
}

/// Whether the device opens in the last format of its direction at one of the ten rates: 1 when it is taken by
/// someone else, else 0 (a device that fails at every rate for another reason counts as usable).
int open_test(LibraryState* state, std::uint8_t device, bool output) {
    const mmosStreamFormat& last = output ? state->engine.device_format : state->engine.recording_format;
    const auto direction = output ? media::WaveDirection::output : media::WaveDirection::input;
    // The rate codes are single bits in rising order, so doubling steps through them. The first
    // rate that opens settles the answer, and so does the first refusal because the device is
    // taken; other errors move on to the next rate.
    for (std::int32_t code = mmosRate4000; code <= mmosRate48000; code <<= 1) {
        mmosStreamFormat form = last;
        form.rate = code;
        media::WaveOpenError error = media::WaveOpenError::none;
        if (media::WaveDevice::open(direction, device, device_format_of(form), &error)) return 0;
        if (error == media::WaveOpenError::allocated) return 1;
    }
    return 0;
}

// Returns 1 when the device is busy or absent, else 0. Playing and recording share one queue, so
// an entry of either kind makes both the current input and the current output busy.
int usable(LibraryState* state, std::uint8_t device, std::uint16_t direction, mmosObject** busy_with) {
    if (busy_with) *busy_with = nullptr;
    const bool output = direction == mmllOutput;
    const std::uint8_t count = output ? state->devices.output_count : state->devices.input_count;
    const std::uint8_t current = output ? state->output : state->input;
    if (count == 0) return 1;
    if (device == mmllCurrentDevice || device == current) {
        if (!state->engine.queue.empty()) {
            if (state->engine.handing_over) return 0;
            if (busy_with) *busy_with = state->engine.queue.front().object;
            return 1;
        }
        device = current;
    }
    if (device >= count) return 1;
    return open_test(state, device, output);
}

}  // namespace

Engine::Engine() = default;
Engine::~Engine() = default;

// Each stop takes at least one entry off the queue, so the repeated call ends. Once another object
// is at the front, that one keeps running and the waiting entries of this object are removed
// without notice.
void forget_object(yvContext* context, mmosObject* object) {
    LibraryState* state = state_of(context);
    if (!state || !object) return;
    Engine& engine = state->engine;
    if (engine.queue.empty()) return;
    if (engine.queue.front().object == object) {
        _MMLLST(context, object);
        // A queue that moved on to another entry of the same object stops that too.
        forget_object(context, object);
        return;
    }
    std::erase_if(engine.queue, [object](const QueueEntry& entry) { return entry.object == object; });
}

// Stopping the head starts the next entry, so the loop stops them one after another, and each one
// that starts gets its notice. Entries still queued when the engine is idle are cleared without
// one.
void stop_engine(yvContext* context) {
    LibraryState* state = state_of(context);
    if (!state) return;
    while (!state->engine.queue.empty() && state->engine.mode != EngineMode::idle) _MMLLST(context, nullptr);
    drop_timer(context, state->engine);
    close_device(state->engine);
    state->engine.queue.clear();
}

}  // namespace soundlib

using namespace soundlib;

SOUNDLIB_API mmStatus _MMLLPL(yvContext* context, mmosObject* object, uint16_t queue, uint32_t start, uint32_t end) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    Engine& engine = state->engine;
    if (state->devices.output_count == 0) return mmWrongState;
    if (!object && engine.queue.empty()) return mmWrongState;
    if (queue == mmllNow && usable(state, mmllCurrentDevice, mmllOutput, nullptr) == 1) return mmWrongState;
    if (queue == mmllQueue && engine.queue.size() >= mmosQueueSize) return mmWrongState;
    if (object && engine.queue.size() < mmosQueueSize) engine.queue.push_back({object, start, end});
    // An entry behind another waits until finish_head reaches it, also when the one in front is a
    // recording.
    if (queue == mmllQueue && engine.queue.size() > 1) return mmOk;
    return start_head(context, state);
}

SOUNDLIB_API mmStatus _MMLLRE(yvContext* context, mmosObject* object, uint16_t queue, uint32_t start, uint32_t end) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (queue == mmllQueue) return mmBadArgument;
    if (state->devices.input_count == 0 || !object || usable(state, mmllCurrentDevice, mmllInput, nullptr) == 1)
        return mmWrongState;
    Engine& engine = state->engine;
    // Outside a hand-over the queue is empty here, since usable would have answered busy; the
    // recording becomes its only entry.
    engine.queue.assign(1, QueueEntry{object, start, end});
    engine.mode = EngineMode::recording;
    engine.stream_started = false;
    auto fail = [&](mmStatus status) {
        engine.mode = EngineMode::idle;
        if (engine.stream_started) _MMOSOFS(context, object);
        engine.stream_started = false;
        close_device(engine);
        empty_queue(engine);
        return status;
    };
    // The library's settings are the starting values. Each field the object has set itself
    // replaces one, moved to the nearest value the input device takes, and the outcome is handed
    // back through _MMOSS, so a recording can change the library's settings too.
    mmosSettings settings{};
    settings.flags = mmosSetRate | mmosSetType | mmosSetEncoding;
    _MMOSG(context, &settings);
    mmosObjAttrs attributes{};
    attributes.flags = mmosAttrRate | mmosAttrDataType | mmosAttrEncoding | mmosAttrMaxSize;
    _MMOSOG(context, object, &attributes);
    const mmosDevice& device = state->devices.inputs[state->input];
    struct Field {
        std::int32_t sound;
        std::int32_t* recording;
        std::uint32_t mask;
    };
    Field fields[] = {{attributes.rate, &settings.rate, device.rates},
                      {attributes.data_type, &settings.data_type, device.types},
                      {attributes.encoding, &settings.encoding, device.encodings}};
    for (Field& field : fields) {
        if (field.sound == mmosUnspecified) continue;
        auto value = supported(field.sound, field.mask);
        if (!value) return fail(mmFailed);
        *field.recording = *value;
    }
    settings.flags = mmosSetRate | mmosSetType | mmosSetEncoding;
    _MMOSS(context, &settings);
    engine.recording_format = mmosStreamFormat{0, settings.rate, settings.data_type, settings.encoding, 0};
    engine.sound_format = engine.recording_format;
    if (mmStatus status = _MMOSOST(context, object, &engine.sound_format, start, mmosWriteMode); status != mmOk)
        return fail(status);
    engine.stream_started = true;
    engine.converting = differ(engine.sound_format, engine.recording_format);
    engine.position = start;
    // The object's size limit is in bytes: 88200 bytes of 2-byte frames end the recording at frame
    // 44100, unless the requested end comes sooner.
    engine.end = std::min(end, attributes.max_size / frame_bytes(engine.sound_format.data_type));
    if (engine.end < engine.position) return fail(mmWrongState);
    size_buffers(engine);
    engine.device =
        media::WaveDevice::open(media::WaveDirection::input, state->input, device_format_of(engine.recording_format));
    if (!engine.device || !engine.device->start()) return fail(mmCallFailed);
    if (mmStatus status = start_timer(context, engine); status != mmOk) return fail(status);
    return mmOk;
}

// A null object means whatever is at the front. A running front entry is stopped with a notice and
// the next one starts; a waiting entry is just taken out, with no notice.
SOUNDLIB_API mmStatus _MMLLST(yvContext* context, mmosObject* object) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    Engine& engine = state->engine;
    if (engine.mode == EngineMode::recording) {
        if (object && object != engine.queue.front().object) {
            auto queued = std::find_if(engine.queue.begin() + 1, engine.queue.end(),
                                       [object](const QueueEntry& e) { return e.object == object; });
            if (queued == engine.queue.end()) return mmFailed;
            engine.queue.erase(queued);
            return mmOk;
        }
        stop_recording(context, state);
        return mmOk;
    }
    if (engine.queue.empty()) return object ? mmNotFound : mmOk;
    if (!object || object == engine.queue.front().object) {
        if (engine.mode == EngineMode::playing)
            stop_head(context, state);
        else
            engine.queue.erase(engine.queue.begin());
        return mmOk;
    }
    if (engine.queue.size() < 2) return mmNotFound;
    // Finds the nearest waiting entry only: an object waiting twice needs two calls, while
    // forget_object removes them all.
    auto queued = std::find_if(engine.queue.begin() + 1, engine.queue.end(),
                               [object](const QueueEntry& e) { return e.object == object; });
    if (queued == engine.queue.end()) return mmNotFound;
    engine.queue.erase(queued);
    return mmOk;
}

// An answer of 1 with busy_with still null means no library, no such device, or a device taken
// elsewhere; the object is filled in only when the queue is what keeps the device busy.
SOUNDLIB_API int _MMLLBU(yvContext* context, uint8_t device, uint16_t direction, mmosObject** busy_with) {
    LibraryState* state = state_of(context);
    if (busy_with) *busy_with = nullptr;
    if (!state) return 1;
    return usable(state, device, direction, busy_with);
}
