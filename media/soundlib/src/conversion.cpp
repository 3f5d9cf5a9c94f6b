// In-place converters between data types, encodings and rates of sound samples.
#include "conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "state.h"

namespace soundlib {

namespace {

// Mu-law code to signed 8-bit linear (as a byte).
constexpr std::uint8_t mulaw_decode[256] = {
    0x82, 0x86, 0x8A, 0x8E, 0x92, 0x96, 0x9A, 0x9E, 0xA2, 0xA6, 0xAA, 0xAE, 0xB2, 0xB6, 0xBA, 0xBE, 0xC1, 0xC3, 0xC5,
    0xC7, 0xC9, 0xCB, 0xCD, 0xCF, 0xD1, 0xD3, 0xD5, 0xD7, 0xD9, 0xDB, 0xDD, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
    0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF1, 0xF2, 0xF2, 0xF3, 0xF3, 0xF4, 0xF4,
    0xF5, 0xF5, 0xF6, 0xF6, 0xF7, 0xF7, 0xF8, 0xF8, 0xF8, 0xF9, 0xF9, 0xF9, 0xF9, 0xFA, 0xFA, 0xFA, 0xFA, 0xFB, 0xFB,
    0xFB, 0xFB, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 0xFE, 0xFE, 0xFE,
    0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x7E, 0x79, 0x75, 0x71, 0x6D,
    0x69, 0x65, 0x61, 0x5D, 0x59, 0x55, 0x51, 0x4D, 0x49, 0x45, 0x41, 0x3E, 0x3C, 0x3A, 0x38, 0x36, 0x34, 0x32, 0x30,
    0x2E, 0x2C, 0x2A, 0x28, 0x26, 0x24, 0x22, 0x20, 0x1F, 0x1E, 0x1D, 0x1C, 0x1B, 0x1A, 0x19, 0x18, 0x17, 0x16, 0x15,
    0x14, 0x13, 0x12, 0x11, 0x10, 0x0F, 0x0E, 0x0E, 0x0D, 0x0D, 0x0C, 0x0C, 0x0B, 0x0B, 0x0A, 0x0A, 0x09, 0x09, 0x08,
    0x08, 0x07, 0x07, 0x07, 0x06, 0x06, 0x06, 0x06, 0x05, 0x05, 0x05, 0x05, 0x04, 0x04, 0x04, 0x04, 0x03, 0x03, 0x03,
    0x03, 0x03, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Signed 8-bit linear (as a byte) to mu-law.
constexpr std::uint8_t mulaw_encode[256] = {
    0xF0, 0xE0, 0xD8, 0xD0, 0xCC, 0xC8, 0xC4, 0xC0, 0xBE, 0xBC, 0xBA, 0xB8, 0xB6, 0xB4, 0xB2, 0xB0, 0xAF, 0xAE, 0xAD,
    0xAC, 0xAB, 0xAA, 0xA9, 0xA8, 0xA7, 0xA6, 0xA5, 0xA4, 0xA3, 0xA2, 0xA1, 0xA0, 0x9F, 0x9F, 0x9E, 0x9E, 0x9D, 0x9D,
    0x9C, 0x9C, 0x9B, 0x9B, 0x9A, 0x9A, 0x99, 0x99, 0x98, 0x98, 0x97, 0x97, 0x96, 0x96, 0x95, 0x95, 0x94, 0x94, 0x93,
    0x93, 0x92, 0x92, 0x91, 0x91, 0x90, 0x90, 0x8F, 0x8F, 0x8F, 0x8F, 0x8E, 0x8E, 0x8E, 0x8E, 0x8D, 0x8D, 0x8D, 0x8D,
    0x8C, 0x8C, 0x8C, 0x8C, 0x8B, 0x8B, 0x8B, 0x8B, 0x8A, 0x8A, 0x8A, 0x8A, 0x89, 0x89, 0x89, 0x89, 0x88, 0x88, 0x88,
    0x88, 0x87, 0x87, 0x87, 0x87, 0x86, 0x86, 0x86, 0x86, 0x85, 0x85, 0x85, 0x85, 0x84, 0x84, 0x84, 0x84, 0x83, 0x83,
    0x83, 0x83, 0x82, 0x82, 0x82, 0x82, 0x81, 0x81, 0x81, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01,
    0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x04, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05,
    0x06, 0x06, 0x06, 0x06, 0x07, 0x07, 0x07, 0x07, 0x08, 0x08, 0x08, 0x08, 0x09, 0x09, 0x09, 0x09, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0B, 0x0B, 0x0B, 0x0B, 0x0C, 0x0C, 0x0C, 0x0C, 0x0D, 0x0D, 0x0D, 0x0D, 0x0E, 0x0E, 0x0E, 0x0E, 0x0F, 0x0F,
    0x0F, 0x0F, 0x10, 0x10, 0x11, 0x11, 0x12, 0x12, 0x13, 0x13, 0x14, 0x14, 0x15, 0x15, 0x16, 0x16, 0x17, 0x17, 0x18,
    0x18, 0x19, 0x19, 0x1A, 0x1A, 0x1B, 0x1B, 0x1C, 0x1C, 0x1D, 0x1D, 0x1E, 0x1E, 0x1F, 0x1F, 0x20, 0x21, 0x22, 0x23,
    0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C,
    0x3D, 0x3F, 0x43, 0x47, 0x4B, 0x4F, 0x57, 0x5F, 0x6F,
};

// Flipping this bit turns a signed byte into offset binary and back: -128 (0x80) becomes 0x00, and
// 0 becomes 0x80.
constexpr std::uint8_t top_bit = 0x80;

// Two rate codes whose rates differ by a whole factor, the faster one first. A ratio missing from
// the table, such as 32000 to 16000, still converts through the general path, but raising the rate
// there interpolates instead of repeating frames.
struct ExactPair {
    std::int32_t higher, lower;
    std::uint32_t factor;
};
constexpr ExactPair exact_pairs[] = {
    {mmosRate16000, mmosRate8000, 2},  {mmosRate32000, mmosRate8000, 4},  {mmosRate48000, mmosRate8000, 6},
    {mmosRate22050, mmosRate11025, 2}, {mmosRate44100, mmosRate11025, 4}, {mmosRate44100, mmosRate22050, 2},
    {mmosRate8000, mmosRate4000, 2},
};

// Guards the frame functions below, whose default case treats whatever is left as 16-bit stereo.
bool concrete(std::int32_t data_type) {
    return data_type == mmosMono8 || data_type == mmosStereo8 || data_type == mmosMono16 || data_type == mmosStereo16;
}

// Matches the pair in either order, so the caller has to work out the direction itself. A result
// of 0 means the pair is not in the table.
std::uint32_t exact_factor(std::int32_t a, std::int32_t b) {
    for (const ExactPair& pair : exact_pairs)
        if ((pair.higher == a && pair.lower == b) || (pair.higher == b && pair.lower == a)) return pair.factor;
    return 0;
}

std::int32_t linear(std::int32_t encoding) {
    return encoding == mmosUnspecified ? mmosLinear : encoding;
}

// The result is a signed sample held in an unsigned byte. Encodings other than mu-law and offset
// binary pass through unchanged.
std::uint8_t to_linear_byte(std::uint8_t byte, std::int32_t encoding) {
    if (encoding == mmosMuLaw) return mulaw_decode[byte];
    if (encoding == mmosOffsetBinary) return byte ^ top_bit;
    return byte;
}

std::uint8_t from_linear_byte(std::uint8_t byte, std::int32_t encoding) {
    if (encoding == mmosMuLaw) return mulaw_encode[byte];
    if (encoding == mmosOffsetBinary) return byte ^ top_bit;
    return byte;
}

/// One channel value of frame `i` as a 16-bit number.
struct Frame {
    std::int32_t left, right;
};

// Brings each data type to a common 16-bit scale, with 8-bit samples multiplied by 256: 0xFF is -1
// and becomes -256, 127 becomes 32512. Mono fills both channels, so widening to stereo needs no
// case of its own. 16-bit samples are little-endian whatever the host.
Frame read_frame(const std::uint8_t* p, std::int32_t data_type) {
    switch (data_type) {
        case mmosMono8: {
            std::int32_t v = static_cast<std::int8_t>(p[0]) * 256;
            return {v, v};
        }
        case mmosStereo8:
            return {static_cast<std::int8_t>(p[0]) * 256, static_cast<std::int8_t>(p[1]) * 256};
        case mmosMono16: {
            std::int32_t v = static_cast<std::int16_t>(p[0] | (p[1] << 8));
            return {v, v};
        }
        default:
            return {static_cast<std::int16_t>(p[0] | (p[1] << 8)), static_cast<std::int16_t>(p[2] | (p[3] << 8))};
    }
}

void write16(std::uint8_t* p, std::int32_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Narrowing to 8 bits keeps the high byte without rounding, so 0x12FF becomes 0x12, and an 8-bit
// sample that went through read_frame() comes back exact. Stereo to mono keeps the left channel
// and discards the right; the two are not mixed.
void write_frame(std::uint8_t* p, std::int32_t data_type, Frame f) {
    switch (data_type) {
        case mmosMono8:
            p[0] = static_cast<std::uint8_t>((f.left >> 8) & 0xFF);
            break;
        case mmosStereo8:
            p[0] = static_cast<std::uint8_t>((f.left >> 8) & 0xFF);
            p[1] = static_cast<std::uint8_t>((f.right >> 8) & 0xFF);
            break;
        case mmosMono16:
            write16(p, f.left);
            break;
        default:
            write16(p, f.left), write16(p + 2, f.right);
            break;
    }
}

/// A channel value for interpolation: 16-bit samples as they are, 8-bit ones in offset-binary form.
std::int32_t channel_value(const std::uint8_t* frame, std::size_t channel, std::int32_t data_type,
                           std::int32_t encoding) {
    if (is_16bit(data_type)) {
        const std::uint8_t* p = frame + 2 * channel;
        return static_cast<std::int16_t>(p[0] | (p[1] << 8));
    }
    // Mu-law codes are decoded first because interpolating between codes would not follow the
    // amplitude. The result lies in 0 to 255.
    return to_linear_byte(frame[channel], encoding) ^ top_bit;
}

void store_channel(std::uint8_t* frame, std::size_t channel, std::int32_t data_type, std::int32_t encoding,
                   std::int32_t value) {
    if (is_16bit(data_type)) {
        write16(frame + 2 * channel, value);
        return;
    }
    // Undoes channel_value(): back to a signed byte, then to the buffer's encoding. An 8-bit value
    // must lie in 0 to 255, which holds for interpolation between two such values.
    frame[channel] = from_linear_byte(static_cast<std::uint8_t>(value ^ top_bit), encoding);
}

/// Picks output frame i from input frame ceil(i × from / to), never past the last input frame.
std::uint32_t reduce(std::uint8_t* buffer, std::uint32_t count, std::uint32_t out_count, std::uint32_t frame,
                     std::uint64_t from_hz, std::uint64_t to_hz) {
    // Going upwards works in place because the source index is not below i when the rate falls, so
    // no frame is overwritten before it is read. From 44100 to 8000, output frame 1 comes from
    // ceil(5.51) = 6. The count must not be 0, or count - 1 would wrap.
    for (std::uint32_t i = 0; i < out_count; ++i) {
        std::uint64_t j = (i * from_hz + to_hz - 1) / to_hz;
        j = std::min<std::uint64_t>(j, count - 1);
        if (j != i) std::memmove(buffer + i * frame, buffer + j * frame, frame);
    }
    return out_count;
}

/// Raises the rate by inserting frames interpolated between neighbours, walking the input from its end. The
/// output is exactly `out_count` frames: a surplus at the start is dropped and a shortfall repeats frame 0.
std::uint32_t raise(std::uint8_t* buffer, std::uint32_t count, std::uint32_t out_count, std::int32_t data_type,
                    std::int32_t encoding, std::uint64_t from_hz, std::uint64_t to_hz) {
    const std::uint32_t frame = frame_bytes(data_type);
    const std::size_t channels = is_stereo(data_type) ? 2 : 1;
    // The output overwrites the buffer while neighbouring input frames are still needed, so they
    // are read from this copy. The buffer itself must have room for out_count frames.
    std::vector<std::uint8_t> input(buffer, buffer + std::size_t{count} * frame);
    std::int64_t out = static_cast<std::int64_t>(out_count) - 1;  // next output index, going down
    // Once the output is full, further frames are dropped but still counted down, which takes
    // `out` below 0; hence its signed type.
    auto emit = [&](const std::uint8_t* source) {
        if (out >= 0) std::memcpy(buffer + out * frame, source, frame);
        --out;
    };
    // `copied` counts input frames passed on and `written` counts output frames including inserted
    // ones. Comparing copied × to_hz with written × from_hz shows without fractions whether the
    // output lags behind.
    std::uint64_t copied = 0, written = 0;
    std::vector<std::uint8_t> inserted(frame);
    for (std::int64_t e = static_cast<std::int64_t>(count) - 1; e >= 0; --e) {
        const std::uint8_t* current = input.data() + e * frame;
        if (copied * to_hz > written * from_hz) {
            // There is a later frame to read here: both counters are 0 for the last input frame,
            // so the test above fails for it.
            const std::uint8_t* later = current + frame;
            const std::uint64_t reached = copied * to_hz / from_hz;
            // At a ratio of 2 to 3, one copied frame gives 3 > 2, reached = 1 and n = 1, so one
            // frame is inserted; after the next copy 6 > 6 fails and none is. The test above
            // ensures n is at least 1.
            const std::uint64_t n = reached - written + 1;
            // Inserted frames go out latest first, since the output is written backwards.
            for (std::uint64_t i = n; i >= 1; --i) {
                for (std::size_t c = 0; c < channels; ++c) {
                    std::int32_t first = channel_value(current, c, data_type, encoding);
                    std::int32_t last = channel_value(later, c, data_type, encoding);
                    // The step is held in 1/256 units to keep a fraction. From 0 to 90 with n = 2
                    // it is 7680, so i = 2 gives 60 and i = 1 gives 30.
                    std::int64_t step =
                        (static_cast<std::int64_t>(last - first) * 256) / static_cast<std::int64_t>(n + 1);
                    std::int32_t value = first + static_cast<std::int32_t>((static_cast<std::int64_t>(i) * step) / 256);
                    store_channel(inserted.data(), c, data_type, encoding, value);
                }
                emit(inserted.data());
            }
            written = reached + 1;
        }
        emit(current);
        ++copied;
        ++written;
    }
    // Fills what rounding left over at the start; it needs at least one input frame.
    for (; out >= 0; --out) std::memcpy(buffer + out * frame, input.data(), frame);
    return out_count;
}

// Counts bytes, not frames, and maps each one separately, so it suits 8-bit samples only.
void bytewise(std::uint8_t* buffer, std::size_t bytes, std::uint8_t (*map)(std::uint8_t, std::int32_t),
              std::int32_t encoding) {
    for (std::size_t i = 0; i < bytes; ++i) buffer[i] = map(buffer[i], encoding);
}

}  // namespace

std::uint8_t mulaw_to_linear8(std::uint8_t code) {
    return mulaw_decode[code];
}
std::uint8_t linear8_to_mulaw(std::uint8_t sample) {
    return mulaw_encode[sample];
}

// Works in place, so the buffer must hold `count` frames of the larger type. If either type is not
// concrete, the samples stay as they are.
void convert_data_type(std::uint8_t* buffer, std::uint32_t count, std::int32_t from, std::int32_t to) {
    if (from == to || !concrete(from) || !concrete(to)) return;
    const std::uint32_t in = frame_bytes(from), out = frame_bytes(to);
    // The direction protects unread input. Shrinking or equal frames go forwards, as each write
    // ends no later than the frame just read. Growing frames go backwards: from 8-bit mono to
    // 16-bit stereo, writing frame 0 first would cover bytes 0 to 3 and destroy frames 1 to 3.
    if (out <= in) {
        for (std::uint32_t i = 0; i < count; ++i) write_frame(buffer + i * out, to, read_frame(buffer + i * in, from));
    } else {
        for (std::uint32_t i = count; i-- > 0;) write_frame(buffer + i * out, to, read_frame(buffer + i * in, from));
    }
}

// Uses linear samples as the meeting point, so each encoding needs only a decoder and an encoder.
// The two byte counts differ because decoding sees frames of from_type and encoding sees frames of
// to_type.
void convert_encoding(std::uint8_t* buffer, std::uint32_t count, std::int32_t from_type, std::int32_t from_encoding,
                      std::int32_t to_type, std::int32_t to_encoding) {
    from_encoding = linear(from_encoding);
    to_encoding = linear(to_encoding);
    // Mu-law and offset-binary samples are one byte each: decode before widening, narrow before encoding.
    if (from_encoding != mmosLinear)
        bytewise(buffer, std::size_t{count} * frame_bytes(from_type), to_linear_byte, from_encoding);
    convert_data_type(buffer, count, from_type, to_type);
    if (to_encoding != mmosLinear)
        bytewise(buffer, std::size_t{count} * frame_bytes(to_type), from_linear_byte, to_encoding);
}

// Gives the frame count that convert_rate() aims for. No frames stay no frames, but a non-empty
// input keeps at least one however far the rate drops. A rate that yields 0 hertz leaves the count
// unchanged.
std::uint32_t converted_count(std::uint32_t count, std::int32_t from_rate, std::int32_t to_rate) {
    if (count == 0) return 0;
    std::uint32_t from_hz = _MMSURM2V(from_rate), to_hz = _MMSURM2V(to_rate);
    if (!from_hz || !to_hz || from_hz == to_hz) return count;
    return std::max<std::uint32_t>(1, scale_count(count, to_hz, from_hz));
}

// Returns the number of frames now in the buffer, which the caller must use from then on. When the
// rate rises, the buffer needs room for converted_count() frames. Unusable types or rates leave
// samples and count untouched.
std::uint32_t convert_rate(std::uint8_t* buffer, std::uint32_t count, std::int32_t data_type, std::int32_t encoding,
                           std::int32_t from_rate, std::int32_t to_rate) {
    const std::uint32_t from_hz = _MMSURM2V(from_rate), to_hz = _MMSURM2V(to_rate);
    if (!concrete(data_type) || !from_hz || !to_hz || from_hz == to_hz || count == 0) return count;
    const std::uint32_t frame = frame_bytes(data_type);
    const std::uint32_t out_count = converted_count(count, from_rate, to_rate);
    if (const std::uint32_t factor = exact_factor(from_rate, to_rate); factor != 0) {
        // The table's factor stands in for the hertz values, so the frames picked are exact
        // multiples: 48000 to 8000 takes 0, 6, 12 and so on.
        if (from_hz > to_hz) return reduce(buffer, count, out_count, frame, factor, 1);
        // Repeat every frame `factor` times, from the end backwards.
        const std::uint32_t total = std::min<std::uint32_t>(out_count, count * factor);
        // Backwards order keeps each source frame intact until its last copy is made, as i /
        // factor never exceeds i. With factor 2, outputs 5 and 4 both come from frame 2, which is
        // overwritten only afterwards.
        for (std::uint32_t i = total; i-- > 0;) std::memmove(buffer + i * frame, buffer + (i / factor) * frame, frame);
        return total;
    }
    if (from_hz > to_hz) return reduce(buffer, count, out_count, frame, from_hz, to_hz);
    return raise(buffer, count, out_count, data_type, linear(encoding), from_hz, to_hz);
}

// Lowers the rate before changing the format, so fewer frames need converting, and raises it
// afterwards. The buffer must have room for the largest intermediate result, not just the final
// one.
std::uint32_t convert_buffer(std::uint8_t* buffer, std::uint32_t count, const mmosStreamFormat& from,
                             const mmosStreamFormat& to) {
    const bool lower = static_cast<std::uint32_t>(from.rate) > static_cast<std::uint32_t>(to.rate);
    if (lower) count = convert_rate(buffer, count, from.data_type, from.encoding, from.rate, to.rate);
    convert_encoding(buffer, count, from.data_type, from.encoding, to.data_type, to.encoding);
    // The samples are already in the target format here, so this call describes them with `to`,
    // whereas the one before the format change uses `from`. Equal rates also come this way and
    // keep their count.
    if (!lower) count = convert_rate(buffer, count, to.data_type, to.encoding, from.rate, to.rate);
    return count;
}

}  // namespace soundlib
