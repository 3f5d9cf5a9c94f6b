// Device information from the wave layer, and the settings that reach the devices.
#include <viewkit/viewkit.h>

#include <cstring>

#include "devices.h"

namespace soundlib {

namespace {

// The size counts the terminating zero: describe clears the block and copies at most 31 bytes, so
// a longer device name is cut and still ends in zero.
constexpr std::size_t name_size = 32;
constexpr std::size_t rates_per_device = 3;
constexpr std::uint32_t bits_per_rate = 4;

struct RateRow {
    std::uint32_t hz;
    std::int32_t code;
};
// The order of the rows matters: row r is read from bits 4r to 4r+3 of the device's format bits,
// and type_of_bit gives the meaning of each bit within those four.
constexpr RateRow device_rates[] = {{11025, mmosRate11025}, {22050, mmosRate22050}, {44100, mmosRate44100}};
constexpr std::int32_t type_of_bit[] = {mmosMono8, mmosStereo8, mmosMono16, mmosStereo16};

// Also takes a half-filled array: gather zeroes the array before filling it, so entries that
// describe never reached hold null pointers here. A null array is passed over even when the count
// is not zero, as after a failed allocation.
void free_devices(yvContext* context, mmosDevice* devices, std::uint8_t count) {
    if (!devices) return;
    for (std::uint8_t i = 0; i < count; ++i) {
        _UIAPCFR(context, devices[i].name);
        _UIAPCFR(context, devices[i].rate_values);
    }
    _UIAPCFR(context, devices);
}

/// Fills one entry from the device's format bits: false when out of memory.
bool describe(yvContext* context, mmosDevice& device, const media::WaveCaps& caps) {
    device.name = static_cast<char*>(_UIAPCAL(context, name_size));
    device.rate_values = static_cast<std::uint32_t*>(_UIAPCAL(context, rates_per_device * sizeof(std::uint32_t)));
    if (!device.name || !device.rate_values) return false;
    std::memset(device.name, 0, name_size);
    std::memcpy(device.name, caps.name.data(), std::min(caps.name.size(), name_size - 1));
    std::memset(device.rate_values, 0, rates_per_device * sizeof(std::uint32_t));
    std::size_t filled = 0;
    for (std::size_t r = 0; r < std::size(device_rates); ++r) {
        // Format bits 0x300 give 0 for the first two rates and 3 for the third: 44100 Hz is
        // entered, with 8-bit mono and 8-bit stereo. The types are gathered over all rates, so a
        // listed type need not go with every listed rate.
        std::uint32_t bits = (caps.formats >> (r * bits_per_rate)) & 0xF;
        if (!bits) continue;
        device.rates |= static_cast<std::uint32_t>(device_rates[r].code);
        device.rate_values[filled++] = device_rates[r].hz;
        for (std::uint32_t b = 0; b < bits_per_rate; ++b)
            if (bits & (1u << b)) device.types |= static_cast<std::uint32_t>(type_of_bit[b]);
    }
    device.encodings = mmosLinear;
    return true;
}

mmStatus gather(yvContext* context, media::WaveDirection direction, std::uint8_t& count, mmosDevice*& devices) {
    count = static_cast<std::uint8_t>(media::wave_device_count(direction) & 0xFF);
    devices = nullptr;
    if (!count) return mmOk;
    devices = static_cast<mmosDevice*>(_UIAPCAL(context, sizeof(mmosDevice) * count));
    if (!devices) return mmNoMemory;
    std::memset(devices, 0, sizeof(mmosDevice) * count);
    for (std::uint8_t i = 0; i < count; ++i) {
        auto caps = media::wave_device_caps(direction, i);
        // A device that gives no capabilities keeps its entry, so index i goes on matching the
        // device number.
        if (!describe(context, devices[i], caps.value_or(media::WaveCaps{}))) return mmNoMemory;
    }
    return mmOk;
}

}  // namespace

mmStatus gather_device_info(yvContext* context, mmosDeviceInfo* info) {
    std::memset(info, 0, sizeof *info);
    mmStatus status = gather(context, media::WaveDirection::input, info->input_count, info->inputs);
    if (status == mmOk) status = gather(context, media::WaveDirection::output, info->output_count, info->outputs);
    // The count and the array are stored in the info before the entries are filled, so a failure
    // in either direction can release both from here.
    if (status != mmOk) free_device_info(context, info);
    return status;
}

void free_device_info(yvContext* context, mmosDeviceInfo* info) {
    free_devices(context, info->inputs, info->input_count);
    free_devices(context, info->outputs, info->output_count);
    std::memset(info, 0, sizeof *info);
}

std::uint8_t read_output_volume(LibraryState*) {
    return static_cast<std::uint8_t>((media::wave_default_volume() >> 8) & 0xFF);
}

void apply_pending(LibraryState* state) {
    if (state->pending & mmosSetVolume) {
        std::uint32_t channel = volume_gain(state->volume);
        media::set_wave_default_volume(channel | (channel << 16));
        // While recording, the open device is an input, which the output volume must leave alone.
        if (state->engine.device && state->engine.device->direction() == media::WaveDirection::output)
            state->engine.device->set_volume(static_cast<std::uint16_t>(channel), static_cast<std::uint16_t>(channel));
    }
    state->pending = 0;
}

std::uint32_t volume_gain(std::uint8_t volume) {
    // 255 is full scale: the byte fills both halves of the 16-bit gain.
    return std::uint32_t{volume} * 257u;
}

media::WaveFormat device_format_of(const mmosStreamFormat& format) {
    media::WaveFormat device;
    device.channels = is_stereo(format.data_type) ? 2 : 1;
    device.rate = _MMSURM2V(format.rate);
    device.bits = is_16bit(format.data_type) ? 16 : 8;
    return device;
}

}  // namespace soundlib
