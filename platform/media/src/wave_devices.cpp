// Wave devices on SDL's audio queue.
#include <platform/media/wave_devices.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace media {

namespace {

constexpr std::size_t longest_name = 31;
constexpr Uint16 device_samples = 1024;
// Two gains packed in one word: the left channel in the low 16 bits, the right in the high 16,
// with 0xFFFF as full volume. WaveDevice::open copies it into each new device, so a later change
// does not reach devices already open.
std::uint32_t default_volume = 0xFFFFFFFFu;

// SDL's audio part is started once and ended at exit, which joins its threads before the process ends (the leak
// check of a sanitizer build, which runs last, must not meet a thread that is ending).
bool start_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    std::atexit([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    return true;
}

// The static's initializer runs on the first call alone, so a failed start stays failed for the
// rest of the process. The comma operator fixes the order: the hint must be set before SDL starts.
bool audio_ready() {
    // SDL would otherwise catch SIGINT and SIGTERM for events that we never read, and the program would not end.
    static const bool ready = (SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"), start_audio());
    return ready;
}

int is_capture(WaveDirection direction) {
    return direction == WaveDirection::input ? 1 : 0;
}

// Multiplies the samples in place by gain / 0xFFFF. Stereo data alternates left and right,
// starting with left; mono data uses the left gain alone.
void scale(std::vector<std::uint8_t>& bytes, const WaveFormat& format, std::uint16_t left, std::uint16_t right) {
    if (left == 0xFFFF && right == 0xFFFF) return;
    const std::uint32_t gains[2] = {left, right};
    if (format.bits == 8) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Eight-bit samples are unsigned with silence at 0x80, so they are centred on zero
            // before the gain applies. With a gain of 0x8000, byte 0xC0 becomes 64, then 32, and
            // is stored as 0xA0.
            int centred = bytes[i] - 0x80;
            int gain = static_cast<int>(gains[format.channels == 2 ? i % 2 : 0]);
            bytes[i] = static_cast<std::uint8_t>(centred * gain / 0xFFFF + 0x80);
        }
        return;
    }
    // The bound i + 1 keeps the read of the high byte inside the buffer; an odd last byte stays as
    // it was.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto sample = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
        int gain = static_cast<int>(gains[format.channels == 2 ? (i / 2) % 2 : 0]);
        // The product fits a 32-bit int even at the extreme: -32768 * 65535 is -2147450880.
        int scaled = sample * gain / 0xFFFF;
        bytes[i] = static_cast<std::uint8_t>(scaled & 0xFF);
        bytes[i + 1] = static_cast<std::uint8_t>((scaled >> 8) & 0xFF);
    }
}

}  // namespace

int wave_device_count(WaveDirection direction) {
    if (!audio_ready()) return 0;
    // SDL answers -1 when it cannot list the devices; callers get 0 instead.
    return std::max(0, SDL_GetNumAudioDevices(is_capture(direction)));
}

std::optional<WaveCaps> wave_device_caps(WaveDirection direction, int index) {
    if (index < 0 || index >= wave_device_count(direction)) return std::nullopt;
    WaveCaps caps;
    const char* name = SDL_GetAudioDeviceName(index, is_capture(direction));
    caps.name = name ? std::string(name).substr(0, longest_name) : std::string();
    caps.formats = wave_all_formats;  // SDL converts any of them to what the device takes
    return caps;
}

std::unique_ptr<WaveDevice> WaveDevice::open(WaveDirection direction, int index, const WaveFormat& format,
                                             WaveOpenError* error) {
    auto fail = [error](WaveOpenError why) {
        if (error) *error = why;
        return std::unique_ptr<WaveDevice>();
    };
    if (index < 0 || index >= wave_device_count(direction)) return fail(WaveOpenError::failed);
    // The rest of the class relies on this check: scale() treats anything but 8 bits as 16-bit
    // samples and knows at most two channels.
    if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) || !format.rate)
        return fail(WaveOpenError::failed);
    // The callback stays null, which makes SDL use its own queue; write() and take() depend on
    // that.
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.rate);
    wanted.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = device_samples;
    SDL_AudioSpec got{};
    const char* name = SDL_GetAudioDeviceName(index, is_capture(direction));
    // The final 0 allows SDL no deviation from the wanted format, so it converts where needed and
    // queued bytes stay in the caller's format. The device opens paused.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, is_capture(direction), &wanted, &got, 0);
    // SDL tells a device that another program holds only in its message.
    if (id == 0) return fail(std::strstr(SDL_GetError(), "busy") ? WaveOpenError::allocated : WaveOpenError::failed);
    if (error) *error = WaveOpenError::none;
    auto device = std::unique_ptr<WaveDevice>(new WaveDevice(direction, id, format));
    device->left_ = static_cast<std::uint16_t>(default_volume & 0xFFFF);
    device->right_ = static_cast<std::uint16_t>(default_volume >> 16);
    return device;
}

WaveDevice::WaveDevice(WaveDirection direction, std::uint32_t id, const WaveFormat& format)
    : direction_(direction), id_(id), format_(format) {}

WaveDevice::~WaveDevice() {
    SDL_CloseAudioDevice(id_);
}

bool WaveDevice::write(std::span<const std::uint8_t> bytes) {
    if (direction_ != WaveDirection::output) return false;
    // The gain is applied to a copy because the caller's bytes are read-only. It takes effect
    // here, so a later set_volume() does not change sound that is already queued.
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    scale(copy, format_, left_, right_);
    if (SDL_QueueAudio(id_, copy.data(), static_cast<Uint32>(copy.size())) != 0) return false;
    total_ += copy.size();
    // A new device is paused, and so is one after stop() or reset(); each successful write sets it
    // running.
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

std::uint64_t WaveDevice::queued() const {
    return direction_ == WaveDirection::output ? SDL_GetQueuedAudioSize(id_) : 0;
}

bool WaveDevice::start() {
    if (direction_ != WaveDirection::input) return false;
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void WaveDevice::stop() {
    SDL_PauseAudioDevice(id_, 1);
}

std::uint64_t WaveDevice::available() const {
    return direction_ == WaveDirection::input ? SDL_GetQueuedAudioSize(id_) : 0;
}

// Removes recorded bytes from the queue and may return fewer than asked for, down to 0 when
// nothing is waiting.
std::size_t WaveDevice::take(std::span<std::uint8_t> out) {
    if (direction_ != WaveDirection::input || out.empty()) return 0;
    Uint32 got = SDL_DequeueAudio(id_, out.data(), static_cast<Uint32>(out.size()));
    total_ += got;
    return got;
}

void WaveDevice::reset() {
    // Pausing first keeps the device from playing or recording more while the queue is emptied.
    SDL_PauseAudioDevice(id_, 1);
    SDL_ClearQueuedAudio(id_);
}

// For output this is the bytes written less those still queued: 4096 written with 1024 waiting
// gives 3072. For input it counts what take() has handed out, not what is still waiting. The
// comparison keeps the unsigned subtraction from wrapping.
std::uint64_t WaveDevice::position() const {
    if (direction_ == WaveDirection::input) return total_;
    std::uint64_t waiting = queued();
    return total_ > waiting ? total_ - waiting : 0;
}

void WaveDevice::set_volume(std::uint16_t left, std::uint16_t right) {
    left_ = left;
    right_ = right;
}

std::uint32_t WaveDevice::volume() const {
    // Same packing as the default volume: left 0x4000 and right 0x8000 give 0x80004000.
    return left_ | (std::uint32_t{right_} << 16);
}

std::uint32_t wave_default_volume() {
    return default_volume;
}
void set_wave_default_volume(std::uint32_t volume) {
    default_volume = volume;
}

}  // namespace media
