#pragma once
// The block ADPCM of WAV files: 4 bits a sample, in blocks that start with a predictor index, a step and two
// whole samples per channel, with up to seven coefficient pairs. Blocks are coded independently of one another.
// The codec library builds its "MSAD" codec on these. No function throws.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace media {

/// The layout of block ADPCM data, as a WAV format chunk gives it.
struct AdpcmLayout {
    std::uint16_t channels = 1;
    std::uint16_t block_align = 256;        // bytes in a block
    std::uint16_t samples_per_block = 500;  // frames in a block
    std::int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    std::uint16_t coefficient_count = 7;
};

/// Decodes whole blocks of ADPCM into 16-bit samples, interleaved; a short last block gives the frames it holds.
/// nullopt for a block whose predictor index is out of range.
std::optional<std::vector<std::int16_t>> adpcm_decode(const AdpcmLayout& layout, std::span<const std::uint8_t> data);
/// Encodes 16-bit interleaved samples into blocks; the last block is padded with silence.
std::vector<std::uint8_t> adpcm_encode(const AdpcmLayout& layout, std::span<const std::int16_t> samples);

}  // namespace media
