// The block ADPCM of WAV files.
#include <platform/media/sound_codecs.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace media {

namespace {

// Converts between 16-bit samples and blocks of 4-bit codes. A block opens with a header that
// gives each channel a predictor index, a step size and two samples, so it can be decoded without
// the blocks before it. Channel holds that running state: choose turns a sample into a code and
// step applies a code. Decoder and encoder both go through step, so they rebuild the same values
// and adapt the step size alike. The samples of two channels are interleaved.
constexpr int adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int smallest_delta = 16;
// This limit keeps the product with a code within int: 8 * 2^22 is 2^25.
constexpr int largest_delta = 1 << 22;
constexpr std::size_t header_bytes_per_channel = 7;
constexpr int predictor_shift = 8;

struct Channel {
    int sample1 = 0, sample2 = 0, delta = smallest_delta, c1 = 256, c2 = 0;

    // Coefficients are in 256ths, so the default pair 256 and 0 repeats the last sample.
    int predict() const { return (sample1 * c1 + sample2 * c2) >> predictor_shift; }
    // The code is a signed four-bit multiple of delta. With the default coefficients, sample1 100
    // and delta 16, code 15 means -1 and gives 84; code 4 gives 164 and raises delta to 307 * 16 /
    // 256 = 19.
    int step(int nibble) {
        int signed_nibble = nibble >= 8 ? nibble - 16 : nibble;
        int value = std::clamp(predict() + signed_nibble * delta, -32768, 32767);
        sample2 = sample1;
        sample1 = value;
        // Damaged data can push the step size up without end: keep it where the arithmetic stays exact.
        const long long grown = (static_cast<long long>(adaptation[nibble]) * delta) >> predictor_shift;
        delta = static_cast<int>(std::clamp<long long>(grown, smallest_delta, largest_delta));
        return value;
    }
    int choose(int sample) const {
        int error = sample - predict();
        // Rounds to the nearest multiple, halves away from zero, and needs a positive delta. With
        // delta 16 an error of 40 gives 48 / 16 = 3, and -40 gives -3, stored as 13.
        int nibble = error >= 0 ? (error + delta / 2) / delta : -((-error + delta / 2) / delta);
        return std::clamp(nibble, -8, 7) & 0xF;
    }
};

std::int16_t read16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}
void write16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

/// Squared error of coding `frames` samples of one channel with a predictor, and the channel as it ends.
long long trial_error(Channel channel, std::span<const std::int16_t> samples, std::size_t stride, std::size_t first,
                      std::size_t frames) {
    // The channel comes in by value, so the caller's copy keeps its starting state.
    long long total = 0;
    for (std::size_t f = first; f < frames; ++f) {
        int sample = samples[f * stride];
        int value = channel.step(channel.choose(sample));
        total += static_cast<long long>(sample - value) * (sample - value);
    }
    return total;
}

}  // namespace

std::optional<std::vector<std::int16_t>> adpcm_decode(const AdpcmLayout& layout, std::span<const std::uint8_t> data) {
    const std::size_t channels = layout.channels;
    const std::size_t header = header_bytes_per_channel * channels;
    if (channels < 1 || channels > 2 || layout.block_align <= header || layout.coefficient_count == 0)
        return std::nullopt;
    std::vector<std::int16_t> out;
    // Trailing bytes too few for a header are dropped, while a short last block is decoded as far
    // as it goes.
    for (std::size_t at = 0; at + header <= data.size(); at += layout.block_align) {
        const std::size_t block_end = std::min<std::size_t>(data.size(), at + layout.block_align);
        const std::uint8_t* p = data.data() + at;
        std::array<Channel, 2> state{};
        for (std::size_t c = 0; c < channels; ++c) {
            std::uint8_t index = p[c];
            if (index >= layout.coefficient_count) return std::nullopt;
            state[c].c1 = layout.coefficients[index][0];
            state[c].c2 = layout.coefficients[index][1];
            // For stereo the indexes lie at 0 and 1, the deltas at 2 and 4, sample1 at 6 and 8,
            // and sample2 at 10 and 12.
            state[c].delta = read16(p + channels + 2 * c);
            state[c].sample1 = read16(p + 3 * channels + 2 * c);
            state[c].sample2 = read16(p + 5 * channels + 2 * c);
        }
        // sample2 is the older of the two, so it goes out first.
        for (std::size_t c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(state[c].sample2));
        for (std::size_t c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(state[c].sample1));
        // Two frames came from the header; the cap keeps padding at the block's end from becoming
        // samples.
        std::size_t nibbles_left = (std::size_t{layout.samples_per_block} - 2) * channels;
        std::size_t channel = 0;
        for (std::size_t b = at + header; b < block_end && nibbles_left; ++b) {
            for (int shift : {4, 0}) {
                if (!nibbles_left) break;
                out.push_back(static_cast<std::int16_t>(state[channel].step((data[b] >> shift) & 0xF)));
                channel = (channel + 1) % channels;
                --nibbles_left;
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> adpcm_encode(const AdpcmLayout& layout, std::span<const std::int16_t> samples) {
    const std::size_t channels = layout.channels;
    const std::size_t per_block = layout.samples_per_block;
    std::vector<std::uint8_t> out;
    const std::size_t frames = samples.size() / channels;
    std::vector<std::int16_t> block(per_block * channels);
    for (std::size_t first = 0; first < frames; first += per_block) {
        // Clears the previous block's samples, so a short last block is filled up with silence.
        std::fill(block.begin(), block.end(), std::int16_t{0});
        const std::size_t count = std::min(per_block, frames - first);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first * channels), count * channels, block.begin());
        std::array<Channel, 2> state{};
        std::array<std::uint8_t, 2> chosen{};
        for (std::size_t c = 0; c < channels; ++c) {
            std::span<const std::int16_t> one(block.data() + c, block.size() - c);
            int initial = std::max(smallest_delta, std::abs(one[channels] - one[0]) / 2);
            long long best = std::numeric_limits<long long>::max();
            for (std::uint8_t index = 0; index < layout.coefficient_count; ++index) {
                Channel trial{one[channels], one[0], initial, layout.coefficients[index][0],
                              layout.coefficients[index][1]};
                long long error = trial_error(trial, one, channels, 2, per_block);
                // A tie keeps the lower index. state gets the trial as it was before trial_error,
                // since the header must hold the starting values.
                if (error < best) {
                    best = error;
                    chosen[c] = index;
                    state[c] = trial;
                }
            }
        }
        for (std::size_t c = 0; c < channels; ++c) out.push_back(chosen[c]);
        for (std::size_t c = 0; c < channels; ++c) write16(out, state[c].delta);
        for (std::size_t c = 0; c < channels; ++c) write16(out, state[c].sample1);
        for (std::size_t c = 0; c < channels; ++c) write16(out, state[c].sample2);
        std::uint8_t pending = 0;
        bool high = true;
        for (std::size_t i = 2 * channels; i < per_block * channels; ++i) {
            Channel& channel = state[i % channels];
            int nibble = channel.choose(block[i]);
            // Advances with the decoded value, not the original sample, so coding errors do not
            // build up.
            channel.step(nibble);
            if (high) {
                pending = static_cast<std::uint8_t>(nibble << 4);
            } else {
                out.push_back(static_cast<std::uint8_t>(pending | nibble));
            }
            high = !high;
        }
        if (!high) out.push_back(pending);
        // For mono with 12 samples per block, the header and ten codes take 7 + 5 = 12 bytes; a
        // block_align of 16 adds 4 zeros.
        out.resize(out.size() + (layout.block_align - (out.size() % layout.block_align)) % layout.block_align, 0);
    }
    return out;
}

}  // namespace media
