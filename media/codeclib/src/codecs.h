// The codecs the library offers and how each codes bytes in memory; the exported calls move those bytes in and
// out of segmented buffers.
#pragma once

#include <codeclib/codeclib.h>
#include <platform/media/sound_codecs.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace codeclib {

struct Codec {
    std::uint16_t id;
    const char* code;
    const char* description;
    std::uint32_t data_types;
};

/// Every codec, in id order.
std::span<const Codec> all_codecs();
/// The codec of an index, or null.
const Codec* find_codec(std::uint16_t index);

/// How one codec codes samples of one data type.
struct Coding {
    const Codec* codec = nullptr;
    std::uint32_t frame_bytes = 1;  // bytes of one uncoded sample frame
    media::AdpcmLayout layout;      // block ADPCM only
};

/// The coding of a codec for a data type, by the caller's codec format record (mmclFormatRecordSize bytes) when
/// `record` is not null: mmOk; mmBadArgument for a data type the codec does not take or a damaged record.
mmStatus make_coding(const Codec& codec, std::int32_t data_type, const std::uint8_t* record, Coding& coding);

/// The sample frames that `bytes` of coded data hold.
std::uint64_t coded_frames(const Coding& coding, std::uint64_t bytes);
/// Where frames [from, to) lie in `total` bytes of coded data: the bytes [begin, end) and the frame at `begin`.
struct CodedSpan {
    std::uint64_t begin = 0, end = 0;
    std::uint64_t first_frame = 0;
};
/// `to` must not exceed coded_frames(total), nor `from` exceed `to`.
CodedSpan coded_span(const Coding& coding, std::uint64_t total, std::uint64_t from, std::uint64_t to);
/// Frames [from, to) uncoded, out of the bytes of their coded span; nullopt for damaged data.
std::optional<std::vector<std::uint8_t>> decode_frames(const Coding& coding, const CodedSpan& span,
                                                       std::span<const std::uint8_t> coded, std::uint64_t from,
                                                       std::uint64_t to);
/// Bytes of uncoded input that one piece of output codes: a frame, or a block's frames.
std::size_t encode_unit(const Coding& coding);
/// Codes the whole units of `samples`; with `last`, also what remains, padded with silence.
std::vector<std::uint8_t> encode_samples(const Coding& coding, std::span<const std::uint8_t> samples, bool last);

}  // namespace codeclib
