// AIFF and AIFC files: big-endian IFF chunks "COMM", "NAME" and "SSND" (and "FVER" in AIFC) in a "FORM".
// Files of ours put the first sample byte at 574 (AIFF) or 846 (AIFC).
#include <codeclib/codeclib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "byte_order.h"
#include "conversion.h"
#include "formats.h"
#include "sound_file.h"
#include "state.h"

namespace soundlib {

namespace {

// Reads and writes big-endian IFF sound files through one class, IffFile, whose flag picks the
// AIFF or AIFC layout. read_header walks the chunks, read_comm takes the sample form from COMM,
// and map_compression settles how AIFC samples are decoded. That choice lands in sample_class_,
// which to_library applies to samples read and may_write uses to refuse writing. header and
// trailer rebuild what surrounds the samples from the current fields, with extended_rate and
// rate_code_of_extended translating the rate. The functions at the end tie each format's class to
// its registry entry.
constexpr std::uint32_t chunk_header = 8;
constexpr std::uint32_t form_header = 12;
// The sum of what header() writes before the samples: 12 for the form, 8 + 18 for COMM, 8 + 512
// for NAME and 8 + 8 for SSND make 574. AIFC adds 12 for FVER and 260 in COMM, giving 846. A
// change to a chunk's size must be made here too.
constexpr std::uint32_t aiff_data_offset = 574;
constexpr std::uint32_t aifc_data_offset = 846;
constexpr std::uint32_t name_area = 512;
constexpr std::uint32_t aifc_version = 0xA2805140u;
constexpr std::uint32_t aifc_comm_size = 278;
constexpr std::size_t compression_name_size = 255;
constexpr std::uint32_t extended_bias = 16383;
// The exponent of rates from 32768 to 65535 Hz, 16383 + 15, where the 16-bit mantissa is itself
// the rate.
constexpr std::uint32_t highest_exponent = 16398;
constexpr std::string_view offset_binary_name = "Linear Uncompressed";

// A rate matched by exact exponent and mantissa before any rounding. The pair 16395, 40000 means
// 40000 >> 3 = 5000 Hz, which nearest_rate_code would refuse as too far from 5563.
struct KnownRate {
    std::uint16_t exponent, mantissa;
    std::int32_t code;
};
// Rates that older writers stored for the lower codes, 5000 and 7000 Hz among them.
constexpr KnownRate known_rates[] = {
    {16398, 48000, mmosRate48000}, {16397, 64000, mmosRate32000}, {16396, 64000, mmosRate16000},
    {16395, 64000, mmosRate8000},  {16398, 44100, mmosRate44100}, {16397, 44100, mmosRate22050},
    {16396, 44100, mmosRate11025}, {16395, 40000, mmosRate5563},  {16395, 56000, mmosRate7418},
};

/// Sample classes of AIFC data, kept beside the encoding.
enum SampleClass : std::int32_t { class_linear = 2, class_mulaw = 1, class_offset = -2 };

struct CompressionRow {
    const char* code;
    bool refused;
    std::int32_t sample_class;
};
// Codes a file may name whose samples are read uncompressed; everything else needs a codec that is offered.
constexpr CompressionRow compression_rows[] = {
    {"MAC3", true, 0},
    {"MAC6", true, 0},
    {"ACE2", true, 0},
    {"ACE8", true, 0},
    {"G722", true, 0},
    {"ULAW", true, 0},
    {"ALAW", true, 0},
    {"ULWU", false, class_mulaw},
    {"TWOU", false, class_linear},
    {"LINE", false, class_offset},
    {"NONE", false, class_linear},
};
// Codes that stand for codecs of their own under another name; none of those codecs is offered.
constexpr const char* renamed_codecs[][2] = {
    {"ULWS", "A1SU"}, {"TWOS", "A1S2"}, {"LINS", "A1SL"}, {"LIN2", "A1AD"}, {"LI2S", "A1AS"},
};

bool plausible_id(const std::uint8_t* p) {
    for (int i = 0; i < 4; ++i)
        if (p[i] < 0x20 || p[i] > 0x7E) return false;
    return true;
}

// Being its own inverse, the swap serves both reading and writing. An odd last byte is left alone.
void swap_pairs(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; i += 2) std::swap(bytes[i], bytes[i + 1]);
}

class IffFile : public SoundFile {
  public:
    IffFile(yvContext* context, const char* type, bool compressed_form)
        : SoundFile(context, type), aifc_(compressed_form) {}

  protected:
    // Reading stops at the last chunk the loop needs, so a NAME that comes after it is not seen.
    mmStatus read_header(std::uint64_t file_length) override {
        file_length_ = file_length;
        std::uint8_t form[form_header];
        if (!read_at(0, form, sizeof form) || !same_id(form, "FORM") || !same_id(form + 8, aifc_ ? "AIFC" : "AIFF"))
            return mmFailed;
        bool seen_version = false, seen_comm = false, seen_sound = false, sound_needed = false;
        std::uint64_t at = form_header;
        // Chunks are read until those seen of "COMM" and "SSND" are exactly the ones required: a sound chunk
        // before a "COMM" of no frames is more than required, and the file is refused at its end.
        while (!(seen_comm && (!aifc_ || seen_version) && seen_sound == sound_needed)) {
            std::uint8_t head[chunk_header];
            if (at + chunk_header > file_length || !read_at(at, head, sizeof head)) return mmFailed;
            const std::uint64_t size = get_be32(head + 4);
            const std::uint64_t body = at + chunk_header;
            // Only the sound chunk may run past the end of the file. It must then be the last
            // chunk the loop needs, since the next header would lie beyond the file.
            if (body + size > file_length && !same_id(head, "SSND")) return mmFailed;
            if (same_id(head, "FVER") && aifc_) {
                std::uint8_t stamp[4];
                if (seen_version || size < 4 || !read_at(body, stamp, 4) || get_be32(stamp) != aifc_version)
                    return mmFailed;
                seen_version = true;
            } else if (same_id(head, "COMM")) {
                if (seen_comm) return mmFailed;
                if (mmStatus status = read_comm(body, size); status != mmOk) return status;
                sound_needed = frames_ != 0;
                seen_comm = true;
            } else if (same_id(head, "NAME")) {
                // At most longest_text bytes are kept, which also bounds the allocation when the
                // size field is huge. The step to the next chunk still uses the full size.
                std::vector<char> text(std::min<std::uint64_t>(size, longest_text));
                if (!text.empty()) {
                    if (!read_at(body, text.data(), text.size())) return mmFailed;
                    set_text(text.data(), text.size());
                }
            } else if (same_id(head, "SSND")) {
                // The chunk opens with two 32-bit fields, and a file where either is not zero is
                // refused. The samples follow them, so 8 comes off the size.
                std::uint8_t offsets[8];
                if (seen_sound || size < 8 || !read_at(body, offsets, 8) || get_be32(offsets) || get_be32(offsets + 4))
                    return mmFailed;
                data_offset_ = static_cast<std::uint32_t>(body + 8);
                sound_size_ = std::min<std::uint64_t>(size - 8, file_length - data_offset_);
                seen_sound = true;
            }
            at = body + size;
            if (size % 2) at += pad_follows(at) ? 1 : 0;
        }
        if (seen_sound) {
            // Formed in 64 bits, because a large frame count times 4 would not fit in 32. The
            // minimum below does fit, being no more than the chunk's size.
            std::uint64_t wanted = std::uint64_t{frames_} * frame();
            // A file cut short holds fewer frames than its header counts: they are read up to its end.
            data_length_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, sound_size_));
            // Only whole frames count: with 4-byte frames, 398 bytes present become 396, or 99
            // frames.
            data_length_ -= data_length_ % frame();
        } else {
            data_offset_ = 0;  // no sound chunk yet: a first put makes one
            data_length_ = 0;
        }
        return mmOk;
    }

    mmStatus read_comm(std::uint64_t body, std::uint64_t size) {
        // Channels, frame count, bits and rate take 2 + 4 + 2 + 10 = 18 bytes; AIFC needs 4 more
        // for its compression code.
        const std::size_t wanted = aifc_ ? 22 : 18;
        if (size < wanted) return mmFailed;
        std::uint8_t c[22];
        if (!read_at(body, c, wanted)) return mmFailed;
        const std::uint16_t channels = get_be16(c);
        frames_ = get_be32(c + 2);
        const std::uint16_t bits = get_be16(c + 6);
        if (channels != 1 && channels != 2) return mmFailed;
        // The type must be settled before map_compression runs, which passes it to the codec
        // lookup. 24 and 32 bits get mmBadArgument, which tells them apart from sizes refused with
        // mmFailed.
        if (bits == 8)
            data_type = channels == 1 ? mmosMono8 : mmosStereo8;
        else if (bits == 16)
            data_type = channels == 1 ? mmosMono16 : mmosStereo16;
        else
            return bits == 24 || bits == 32 ? mmBadArgument : mmFailed;
        rate = rate_code_of_extended(c + 8);
        if (!rate) return mmFailed;
        encoding = mmosLinear;
        if (aifc_) {
            char code[5] = {};
            std::memcpy(code, c + 18, 4);
            char name[compression_name_size + 1] = {};
            std::uint8_t name_length = 0;
            if (size >= 23) read_at(body + 22, &name_length, 1);
            // With a size of exactly 22, size - 23 wraps to a huge value, but name_length is then
            // still 0 and so is the minimum.
            const std::uint64_t name_bytes = std::min<std::uint64_t>({name_length, size - 23, compression_name_size});
            if (name_bytes) read_at(body + 23, name, name_bytes);
            std::memcpy(file_code_, code, 4);
            file_name_.assign(name, std::strlen(name));
            if (mmStatus status = map_compression(code, name); status != mmOk) return status;
        }
        return mmOk;
    }

    // Sets sample_class_ and compression from the file's code. A code in the table is settled
    // there, with compression 0 when it is accepted; others go through the rename table to the
    // codec library, where 0 means no codec was found.
    mmStatus map_compression(const char* code, const char* name) {
        for (const CompressionRow& row : compression_rows) {
            if (std::strncmp(row.code, code, 4) != 0) continue;
            if (row.refused) return mmBadArgument;
            sample_class_ = row.sample_class;
            // NONE normally means plain linear samples, but a name that begins with these 19
            // characters marks them as offset binary.
            if (std::strcmp(row.code, "NONE") == 0 && std::string_view(name).substr(0, 19) == offset_binary_name)
                sample_class_ = class_offset;
            compression = 0;
            return mmOk;
        }
        const char* used = code;
        for (const auto& renamed : renamed_codecs)
            if (std::strncmp(renamed[0], code, 4) == 0) used = renamed[1];
        // The codec library offers none of the AIFC codecs, so those files are refused here; a file naming the
        // one codec it has, a WAV coding that this format does not list, is refused when it is opened.
        compression = _MMCLLK(context_, used, data_type, 0);
        return compression ? mmOk : mmBadArgument;
    }

    /// After an odd-sized chunk: whether a pad byte comes before the next chunk. Writers differ, so the next
    /// identifier decides.
    bool pad_follows(std::uint64_t at) {
        std::uint8_t id[4];
        if (at + 4 > file_length_ || !read_at(at, id, 4)) return true;
        return !plausible_id(id);
    }

    std::uint32_t own_data_offset() const override { return aifc_ ? aifc_data_offset : aiff_data_offset; }

    void default_form() override {
        if (rate == mmosUnspecified) rate = mmosRate8000;
        if (data_type == mmosUnspecified) data_type = mmosMono8;
        if (encoding == mmosUnspecified) encoding = mmosLinear;
    }

    std::vector<std::uint8_t> header() override {
        const bool known_type = data_type != mmosUnspecified;
        const std::uint32_t channels = known_type ? (is_stereo(data_type) ? 2 : 1) : 0;
        // Bits per sample: a 4-byte stereo frame gives 32 / 2 = 16. An unspecified type has 0
        // channels and must not reach the division.
        const std::uint32_t bits = known_type ? frame() * 8 / channels : 0;
        const std::uint32_t pad = data_length_ % 2;
        HeaderWriter w;
        // The form size covers everything after its own 8-byte header, pad byte included: an AIFF
        // with 1001 bytes of samples at 574 gets 574 + 1001 + 1 - 8 = 1568.
        w.id("FORM").be32(data_offset_ + data_length_ + pad - chunk_header).id(aifc_ ? "AIFC" : "AIFF");
        if (aifc_) w.id("FVER").be32(4).be32(aifc_version);
        w.id("COMM").be32(aifc_ ? aifc_comm_size : 18).be16(channels).be32(data_length_ / frame()).be16(bits);
        std::vector<std::uint8_t> ten = extended_rate(rate);
        w.bytes(ten.data(), ten.size());
        if (aifc_) {
            // A file read from elsewhere keeps its own compression type and name: they say how its samples read.
            mmclCodecInfo codec{};
            codec.mask = mmclInfoCode | mmclInfoName;
            const bool known = _MMCLIG(context_, compression, &codec) == mmOk;
            const std::string own_code = known ? std::string(codec.code, 4) : std::string("NONE");
            const char* code = file_code_[0] ? file_code_ : own_code.c_str();
            std::string name = file_code_[0] ? file_name_ : known ? std::string(codec.name) : std::string();
            _MMCLIF(context_, &codec);
            // Always 255, whatever the name's length, because the name area has a fixed size that
            // keeps COMM at 278 bytes.
            std::uint8_t length_byte = compression_name_size;
            w.bytes(code, 4).bytes(&length_byte, 1).text_area(name, compression_name_size);
        }
        w.id("NAME").be32(name_area).text_area(text_present_ ? text_ : std::string(), name_area);
        w.id("SSND").be32(data_length_ + 8).be32(0).be32(0);
        return w.take();
    }

    // The pad byte is counted in the form size but not in the sound chunk's own size.
    std::vector<std::uint8_t> trailer() override {
        return data_length_ % 2 ? std::vector<std::uint8_t>{0} : std::vector<std::uint8_t>{};
    }

    void to_library(std::uint8_t* bytes, std::size_t count) override {
        if (is_16bit(data_type)) swap_pairs(bytes, count);
        if (sample_class_ == class_offset)
            for (std::size_t i = 0; i < count; ++i) bytes[i] ^= 0x80;
        if (sample_class_ == class_mulaw)
            for (std::size_t i = 0; i < count; ++i) bytes[i] = mulaw_to_linear8(bytes[i]);
    }
    // The offset and mu-law steps of to_library need no counterpart here, since may_write accepts
    // class_linear data only.
    void to_file(std::uint8_t* bytes, std::size_t count) override {
        if (is_16bit(data_type)) swap_pairs(bytes, count);
    }

    mmStatus may_write(std::uint32_t) override { return sample_class_ == class_linear ? mmOk : mmBadArgument; }

    mmStatus fetch(std::uint32_t count, void* buffer) override {
        // Some writers leave the sound chunk 8 bytes short of the frame count: those bytes read as silence.
        const std::uint64_t bytes = std::uint64_t{count} * frame();
        const std::uint64_t end = std::uint64_t{data_offset_} + position_ + bytes;
        if (!aifc_ || end != file_length_ + 8 || bytes < 8 || bytes > largest_transfer ||
            data_length_ - position_ < bytes)
            return SoundFile::fetch(count, buffer);
        auto* out = static_cast<std::uint8_t*>(buffer);
        if (!read_at(std::uint64_t{data_offset_} + position_, out, bytes - 8)) {
            close_stream();
            return mmCallFailed;
        }
        to_library(out, bytes - 8);
        std::memset(out + bytes - 8, 0, 8);
        position_ += static_cast<std::uint32_t>(bytes);
        return mmOk;
    }

  private:
    bool aifc_;
    std::uint64_t file_length_ = 0;
    std::uint32_t frames_ = 0;
    std::uint64_t sound_size_ = 0;
    std::int32_t sample_class_ = class_linear;
    // Empty unless an AIFC header was read; header() then takes the codec's own code and name.
    char file_code_[5] = {};
    std::string file_name_;
};

class AiffFile final : public IffFile {
  public:
    static constexpr const char* type_code = "AIFF";
    explicit AiffFile(yvContext* context) : IffFile(context, type_code, false) {}
};

class AifcFile final : public IffFile {
  public:
    static constexpr const char* type_code = "AIFC";
    explicit AifcFile(yvContext* context) : IffFile(context, type_code, true) {}
};

// Answers 1 for a match and 0 otherwise, also for attributes that carry mmosAttrMode. Twelve bytes
// are enough: identifier, size, which is ignored, and form type.
int identify_form(yvContext* context, mmosObjAttrs* attributes, std::string_view form_type) {
    if (!attributes || (attributes->flags & mmosAttrMode)) return 0;
    std::uint8_t h[form_header];
    if (!first_bytes(context, attributes, h, sizeof h)) return 0;
    return same_id(h, "FORM") && same_id(h + 8, form_type) ? 1 : 0;
}

int identify_aiff(yvContext* context, mmosObjAttrs* attributes) {
    return identify_form(context, attributes, "AIFF");
}
int identify_aifc(yvContext* context, mmosObjAttrs* attributes) {
    return identify_form(context, attributes, "AIFC");
}

}  // namespace

// Encodes a rate code as a 10-byte extended float. 11025 Hz has its top bit at 13, so the exponent
// is 16383 + 13 = 16396 and the mantissa 11025 << 2 = 44100; the low six bytes stay zero. An
// unknown code gives ten zeros.
std::vector<std::uint8_t> extended_rate(std::int32_t rate_code) {
    std::vector<std::uint8_t> ten(10, 0);
    std::uint32_t hz = _MMSURM2V(rate_code);
    // __builtin_clz is undefined for 0, so this return must come first.
    if (!hz) return ten;
    int top = 31 - __builtin_clz(hz);
    std::uint32_t exponent = extended_bias + static_cast<std::uint32_t>(top);
    // Moves the top bit to bit 15. The rate table ends at 48000, so the shift is never negative.
    std::uint32_t mantissa = hz << (15 - top);
    ten[0] = static_cast<std::uint8_t>(exponent >> 8);
    ten[1] = static_cast<std::uint8_t>(exponent & 0xFF);
    ten[2] = static_cast<std::uint8_t>(mantissa >> 8);
    ten[3] = static_cast<std::uint8_t>(mantissa & 0xFF);
    return ten;
}

// Reverses extended_rate from the first four bytes alone and returns 0 for a rate it can't place.
// Fractions of a hertz are dropped: 16397 with 44510 gives 44510 >> 1 = 22255, which is close
// enough to 22050.
std::int32_t rate_code_of_extended(const std::uint8_t* ten) {
    const std::uint32_t exponent = get_be16(ten) & 0x7FFF;
    const std::uint32_t mantissa = get_be16(ten + 2);
    if (ten[0] & 0x80) return 0;  // a negative rate is no rate
    for (const KnownRate& known : known_rates)
        if (known.exponent == exponent && known.mantissa == mantissa) return known.code;
    // Keeps the shift below between 0 and 15.
    if (exponent < extended_bias || exponent > highest_exponent) return 0;
    return nearest_rate_code(mantissa >> (highest_exponent - exponent));
}

mmosFormatEntry aiff_format_entry() {
    return make_entry("AIFF", "AIFF - Audio Interchange File Format", "aff", "NONE", 1, mmosLinear,
                      sound_file_ops<AiffFile>(identify_aiff));
}

mmosFormatEntry aifc_format_entry() {
    // Seven four-letter codes run together without separators. The count must match the text,
    // since _MMOSOCK steps through it four characters at a time.
    return make_entry("AIFC", "AIFC - Audio Interchange File Format-C", "afc", "NONEADPCA1SLA1S2A1SUA1ADA1AS", 7,
                      mmosLinear, sound_file_ops<AifcFile>(identify_aifc));
}

// The entry is recognised by its open function, because the template yields a separate function
// for each class. Copies of the entry therefore match too, and its text plays no part.
bool is_aiff_handler(const mmosFormatEntry* e) {
    return e && e->ops.open == &open_sound_file<AiffFile>;
}
bool is_aifc_handler(const mmosFormatEntry* e) {
    return e && e->ops.open == &open_sound_file<AifcFile>;
}

}  // namespace soundlib
