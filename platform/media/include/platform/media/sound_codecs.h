#pragma once
// The sound codecs: "NONE", plain samples, and "MSAD", the block ADPCM of WAV files (4 bits a sample, blocks that
// start with a predictor index, a step and two whole samples per channel, seven standard coefficient pairs). The
// codec sees unsigned 8-bit or signed 16-bit little-endian samples. No function throws.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace media {

/// Global codec ids, which sound objects keep as their compression index.
inline constexpr std::uint16_t codec_none = 0;
inline constexpr std::uint16_t codec_block_adpcm = 1;

struct SoundCodecInfo {
    std::uint16_t id;
    char code[5];              // four characters and a NUL
    const char* name;          // a short description
    std::uint32_t data_types;  // the sample forms it takes, as the sound library's data-type bits
};

/// The codecs offered, in id order.
std::span<const SoundCodecInfo> sound_codecs();
/// The codec of an id, or nullopt.
std::optional<SoundCodecInfo> sound_codec_info(std::uint16_t id);
/// The id of the codec with that four-character code that takes the data type; 0 when there is none.
std::uint16_t sound_codec_lookup(const char* code, std::uint32_t data_type);

/// The layout of block ADPCM data, as a WAV format chunk gives it.
struct AdpcmLayout {
    std::uint16_t channels = 1;
    std::uint16_t block_align = 256;        // bytes in a block
    std::uint16_t samples_per_block = 500;  // frames in a block
    std::int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    std::uint16_t coefficient_count = 7;
};

/// The block layout for a channel count and rate, as written files use it.
AdpcmLayout adpcm_layout_for(std::uint16_t channels, std::uint32_t rate);

/// Decodes whole blocks of ADPCM into 16-bit samples, interleaved; a short last block gives the frames it holds.
/// nullopt for a block whose predictor index is out of range.
std::optional<std::vector<std::int16_t>> adpcm_decode(const AdpcmLayout& layout, std::span<const std::uint8_t> data);
/// Encodes 16-bit interleaved samples into blocks; the last block is padded with silence.
std::vector<std::uint8_t> adpcm_encode(const AdpcmLayout& layout, std::span<const std::int16_t> samples);

}  // namespace media
