// "NONE" copies samples; "MSAD" is block ADPCM over unsigned 8-bit samples, widened to 16 bits for the coder.
#include "codecs.h"

#include <algorithm>

namespace codeclib {

namespace {

// The sound library's data types.
constexpr std::uint32_t mono8 = 0x0800, stereo8 = 0x1000, mono16 = 0x2000, stereo16 = 0x4000;
constexpr std::uint32_t all_types = mono8 | stereo8 | mono16 | stereo16;
constexpr std::int32_t any_type = -1;

constexpr Codec codec_table[] = {
    {mmclCodecNone, "NONE", "Uncompressed", all_types},
    {mmclCodecBlockAdpcm, "MSAD", "Block ADPCM, 4 bits a sample", mono8 | stereo8},
};

constexpr std::uint32_t block_header_per_channel = 7;
constexpr std::uint16_t standard_block_per_channel = 256;
constexpr std::uint16_t standard_frames_per_block = 500;
constexpr std::uint8_t silence8 = 0x80;

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t frame_bytes_of(std::uint32_t data_type) {
    switch (data_type) {
        case stereo16:
            return 4;
        case stereo8:
        case mono16:
            return 2;
        default:
            return 1;
    }
}

/// The frames one block can hold: two whole samples a channel and two nibbles a byte after the header.
std::uint32_t block_capacity(const media::AdpcmLayout& layout) {
    const std::uint32_t header = block_header_per_channel * layout.channels;
    return layout.block_align <= header ? 0 : (layout.block_align - header) * 2 / layout.channels + 2;
}

mmStatus read_record(const std::uint8_t* record, std::uint16_t channels, media::AdpcmLayout& layout) {
    // Offsets in the record: the chunk size comes first, so each chunk field lies 2 bytes further on.
    const std::uint16_t tag = le16(record + 2);
    if (tag != mmclFormatTagAdpcm) return mmOk;  // not a block ADPCM record: the standard layout stays
    layout.block_align = le16(record + 14);
    layout.samples_per_block = le16(record + 20);
    layout.coefficient_count = le16(record + 22);
    if (le16(record + 4) != channels || layout.coefficient_count < 1 || layout.coefficient_count > 7)
        return mmBadArgument;
    for (std::uint16_t i = 0; i < layout.coefficient_count; ++i) {
        layout.coefficients[i][0] = static_cast<std::int16_t>(le16(record + 24 + 4 * i));
        layout.coefficients[i][1] = static_cast<std::int16_t>(le16(record + 26 + 4 * i));
    }
    const std::uint32_t capacity = block_capacity(layout);
    if (layout.samples_per_block < 2 || layout.samples_per_block > capacity) return mmBadArgument;
    return mmOk;
}

}  // namespace

std::span<const Codec> all_codecs() {
    return codec_table;
}

const Codec* find_codec(std::uint16_t index) {
    for (const Codec& codec : codec_table)
        if (codec.id == index) return &codec;
    return nullptr;
}

mmStatus make_coding(const Codec& codec, std::int32_t data_type, const std::uint8_t* record, Coding& coding) {
    const auto type = static_cast<std::uint32_t>(data_type);
    const bool single = type != 0 && (type & (type - 1)) == 0;
    if (data_type != any_type && (!single || !(type & codec.data_types))) return mmBadArgument;
    coding = Coding{};
    coding.codec = &codec;
    coding.frame_bytes = frame_bytes_of(type);
    if (codec.id != mmclCodecBlockAdpcm) return mmOk;
    if (data_type == any_type) return mmBadArgument;  // the channel count must be known
    const std::uint16_t channels = type == stereo8 ? 2 : 1;
    coding.layout.channels = channels;
    coding.layout.block_align = static_cast<std::uint16_t>(standard_block_per_channel * channels);
    coding.layout.samples_per_block = standard_frames_per_block;
    return record ? read_record(record, channels, coding.layout) : mmOk;
}

std::uint64_t coded_frames(const Coding& coding, std::uint64_t bytes) {
    if (coding.codec->id != mmclCodecBlockAdpcm) return bytes / coding.frame_bytes;
    const media::AdpcmLayout& layout = coding.layout;
    const std::uint64_t header = block_header_per_channel * layout.channels;
    const std::uint64_t rest = bytes % layout.block_align;
    std::uint64_t frames = bytes / layout.block_align * layout.samples_per_block;
    if (rest >= header)
        frames += std::min<std::uint64_t>(layout.samples_per_block, 2 + (rest - header) * 2 / layout.channels);
    return frames;
}

CodedSpan coded_span(const Coding& coding, std::uint64_t total, std::uint64_t from, std::uint64_t to) {
    if (from >= to) return {0, 0, from};
    if (coding.codec->id != mmclCodecBlockAdpcm) return {from * coding.frame_bytes, to * coding.frame_bytes, from};
    const media::AdpcmLayout& layout = coding.layout;
    const std::uint64_t first_block = from / layout.samples_per_block;
    const std::uint64_t end_block = (to - 1) / layout.samples_per_block + 1;
    return {first_block * layout.block_align, std::min<std::uint64_t>(total, end_block * layout.block_align),
            first_block * layout.samples_per_block};
}

std::optional<std::vector<std::uint8_t>> decode_frames(const Coding& coding, const CodedSpan& span,
                                                       std::span<const std::uint8_t> coded, std::uint64_t from,
                                                       std::uint64_t to) {
    if (from >= to) return std::vector<std::uint8_t>{};
    const std::uint64_t skip = (from - span.first_frame) * coding.frame_bytes;
    const std::uint64_t wanted = (to - from) * coding.frame_bytes;
    if (coding.codec->id != mmclCodecBlockAdpcm) {
        if (coded.size() < skip + wanted) return std::nullopt;
        return std::vector<std::uint8_t>(coded.begin() + static_cast<std::ptrdiff_t>(skip),
                                         coded.begin() + static_cast<std::ptrdiff_t>(skip + wanted));
    }
    auto wide = media::adpcm_decode(coding.layout, coded);
    if (!wide || wide->size() < skip + wanted) return std::nullopt;
    std::vector<std::uint8_t> out(wanted);
    for (std::uint64_t i = 0; i < wanted; ++i)
        out[i] = static_cast<std::uint8_t>((static_cast<std::uint16_t>((*wide)[skip + i]) >> 8) ^ silence8);
    return out;
}

std::size_t encode_unit(const Coding& coding) {
    if (coding.codec->id != mmclCodecBlockAdpcm) return coding.frame_bytes;
    return std::size_t{coding.layout.samples_per_block} * coding.layout.channels;
}

std::vector<std::uint8_t> encode_samples(const Coding& coding, std::span<const std::uint8_t> samples, bool last) {
    const std::size_t unit = encode_unit(coding);
    std::size_t taken = samples.size() - samples.size() % unit;
    if (coding.codec->id != mmclCodecBlockAdpcm)
        return std::vector<std::uint8_t>(samples.begin(), samples.begin() + taken);
    if (last) taken = samples.size() - samples.size() % coding.layout.channels;  // a partial frame is dropped
    std::vector<std::int16_t> wide(taken);
    for (std::size_t i = 0; i < taken; ++i)
        wide[i] = static_cast<std::int16_t>(static_cast<std::int8_t>(samples[i] ^ silence8) * 256);
    return media::adpcm_encode(coding.layout, wide);
}

}  // namespace codeclib
