// The in-place sample converters: data types, encodings and rates. Buffers must hold the larger of the input
// and the output.
#pragma once

#include <soundlib/soundlib.h>

#include <cstddef>
#include <cstdint>

namespace soundlib {

std::uint8_t mulaw_to_linear8(std::uint8_t code);
std::uint8_t linear8_to_mulaw(std::uint8_t sample);

/// Converts `count` frames from one data type to another (linear samples); the frame count stays.
void convert_data_type(std::uint8_t* buffer, std::uint32_t count, std::int32_t from, std::int32_t to);
/// Converts `count` frames from one encoding to another, with the data type changing at the same time.
void convert_encoding(std::uint8_t* buffer, std::uint32_t count, std::int32_t from_type, std::int32_t from_encoding,
                      std::int32_t to_type, std::int32_t to_encoding);
/// Changes the rate of `count` frames of `data_type` from one rate code to another; the frames written.
std::uint32_t convert_rate(std::uint8_t* buffer, std::uint32_t count, std::int32_t data_type, std::int32_t encoding,
                           std::int32_t from_rate, std::int32_t to_rate);
/// The frame count after a rate change, rounded to the nearest.
std::uint32_t converted_count(std::uint32_t count, std::int32_t from_rate, std::int32_t to_rate);
/// The whole in-place conversion of a buffer from one stream format to another; the frames written.
std::uint32_t convert_buffer(std::uint8_t* buffer, std::uint32_t count, const mmosStreamFormat& from,
                             const mmosStreamFormat& to);

}  // namespace soundlib
