// The library's side of the wave devices: the device information, the kept settings, and the device format of a
// stream format.
#pragma once

#include <platform/media/wave_devices.h>

#include "state.h"

namespace soundlib {

mmStatus gather_device_info(yvContext* context, mmosDeviceInfo* info);
void free_device_info(yvContext* context, mmosDeviceInfo* info);
/// The output volume, 0 to 255: the high byte of the left channel's volume.
std::uint8_t read_output_volume(LibraryState* state);
/// Hands the pending settings to the devices and clears the pending marks.
void apply_pending(LibraryState* state);
/// The 16-bit software gain of an output volume of 0 to 255.
std::uint32_t volume_gain(std::uint8_t volume);
/// The device format of a stream format.
media::WaveFormat device_format_of(const mmosStreamFormat& format);

}  // namespace soundlib
