// AU files: a 24-byte big-endian header, an annotation, then the samples (8-bit mu-law or linear, 16-bit
// big-endian). Files of ours reserve 512 bytes of annotation, so their samples begin at byte 536.
#include "byte_order.h"
#include "formats.h"
#include "sound_file.h"
#include "state.h"

namespace soundlib {

namespace {

constexpr std::uint32_t header_size = 24;
constexpr std::uint32_t own_offset = 536;
constexpr std::uint32_t annotation_size = own_offset - header_size;
constexpr std::uint32_t highest_known_encoding = 7;
constexpr std::uint32_t size_unknown = 0xFFFFFFFFu;  // what a writer into a pipe leaves
constexpr std::uint32_t described_fields = 0x7;      // what a stream format from describe says it holds

enum AuEncoding : std::uint32_t { au_mulaw8 = 1, au_linear8 = 2, au_linear16 = 3 };

// The bound i + 1 < count leaves an odd last byte alone and also copes with a count of 0. With 5
// bytes, pairs 0-1 and 2-3 are swapped and byte 4 stays.
void swap_pairs(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; i += 2) std::swap(bytes[i], bytes[i + 1]);
}

// Translates between the AU header and the inherited fields for encoding, data type, rate, text
// and data position. read_header() fills those fields and header() builds the 24 bytes and the
// annotation back from them, so a new encoding has to be added to both.
class AuFile final : public SoundFile {
  public:
    static constexpr const char* type_code = "AUFF";
    explicit AuFile(yvContext* context) : SoundFile(context, type_code) {}

  protected:
    mmStatus read_header(std::uint64_t file_length) override {
        std::uint8_t h[header_size];
        if (!read_at(0, h, sizeof h)) return mmCallFailed;
        if (!same_id(h, ".snd")) return mmBadArgument;
        const std::uint32_t offset = get_be32(h + 4);
        std::uint32_t size = get_be32(h + 8);
        const std::uint32_t file_encoding = get_be32(h + 12);
        const std::uint32_t hz = get_be32(h + 16);
        const std::uint32_t channels = get_be32(h + 20);
        // An offset below 24 would point into the header, and one beyond the file would make the
        // subtraction below wrap around. An offset equal to the file length passes and means no
        // samples.
        if (offset < header_size || offset > file_length) return mmMissing;
        const std::uint64_t available = file_length - offset;
        // The header's size counts only if it fits the file. With offset 536 in a 1000-byte file,
        // a claimed 2000 becomes 464.
        if (size == 0 || size == size_unknown || size > available) size = static_cast<std::uint32_t>(available);
        if (channels != 1 && channels != 2) return mmBadArgument;
        const bool stereo = channels == 2;
        switch (file_encoding) {
            case au_mulaw8:
                encoding = mmosMuLaw, data_type = stereo ? mmosStereo8 : mmosMono8;
                break;
            case au_linear8:
                encoding = mmosLinear, data_type = stereo ? mmosStereo8 : mmosMono8;
                break;
            case au_linear16:
                encoding = mmosLinear, data_type = stereo ? mmosStereo16 : mmosMono16;
                break;
            default:
                return mmBadArgument;
        }
        rate = nearest_rate_code(hz);
        if (offset > header_size) {
            // The cap keeps a huge offset in the header from causing an equally huge allocation;
            // annotation beyond longest_text is not read.
            std::vector<char> text(std::min<std::uint32_t>(offset - header_size, longest_text));
            if (!read_at(header_size, text.data(), text.size())) return mmCallFailed;
            set_text(text.data(), text.size());
        }
        data_offset_ = offset;
        // Drops a partial last frame: with 4-byte frames, 1001 bytes count as 1000.
        data_length_ = size - size % frame();
        return mmOk;
    }

    std::uint32_t own_data_offset() const override {
        // A foreign file whose annotation area is already large enough keeps its offset.
        return data_offset_ >= own_offset ? data_offset_ : own_offset;
    }

    std::vector<std::uint8_t> header() override {
        std::uint32_t file_encoding = 0;
        // The encoding field stays 0 until both the encoding and the data type are known.
        if (encoding == mmosMuLaw && data_type != mmosUnspecified && !is_16bit(data_type)) file_encoding = au_mulaw8;
        // 16-bit mu-law matches neither test, so it keeps 0 as well. read_header() refuses a
        // header with encoding 0.
        if (encoding == mmosLinear && data_type != mmosUnspecified)
            file_encoding = is_16bit(data_type) ? au_linear16 : au_linear8;
        HeaderWriter w;
        w.id(".snd").be32(data_offset_).be32(data_length_).be32(file_encoding).be32(_MMSURM2V(rate));
        w.be32(data_type == mmosUnspecified ? 0 : is_stereo(data_type) ? 2 : 1);
        // The text area fills the gap up to the first sample, so data_offset_ must be at least 24.
        // At 536 the area is 512 bytes, which leaves 511 for text and one for the NUL.
        w.text_area(text_present_ ? text_ : std::string(), data_offset_ - header_size);
        return w.take();
    }

    // Swapping a pair twice restores it, which is why to_file() can reuse this. The bytes must
    // start on a sample boundary, or halves of different samples would be exchanged.
    void to_library(std::uint8_t* bytes, std::size_t count) override {
        if (is_16bit(data_type)) swap_pairs(bytes, count);
    }
    void to_file(std::uint8_t* bytes, std::size_t count) override { to_library(bytes, count); }

    mmStatus describe(mmosStreamFormat* format) override {
        mmStatus status = SoundFile::describe(format);
        if (status == mmOk) format->flags = described_fields;
        return status;
    }

    // Offset binary is refused because header() has no code for it. An encoding not yet specified
    // passes.
    mmStatus may_write(std::uint32_t) override {
        return encoding == mmosMuLaw || encoding == mmosLinear || encoding == mmosUnspecified ? mmOk : mmBadArgument;
    }
};

// Accepts encodings 1 to 7, a wider range than read_header() can load: a file with encoding 5 is
// identified as AU here, yet reading its header gives mmBadArgument.
int identify_au(yvContext* context, mmosObjAttrs* attributes) {
    std::uint8_t h[header_size];
    if (!first_bytes(context, attributes, h, sizeof h)) return 0;
    std::uint32_t file_encoding = get_be32(h + 12);
    return same_id(h, ".snd") && file_encoding >= 1 && file_encoding <= highest_known_encoding ? 1 : 0;
}

}  // namespace

mmosFormatEntry au_format_entry() {
    return make_entry("AUFF", "AU   - NeXT/Sun au Format", "au", "NONE", 1, mmosMuLaw | mmosLinear,
                      sound_file_ops<AuFile>(identify_au));
}

// Recognises the handler by the address of its open function, which is specific to AuFile, rather
// than by its name or type code. A null entry gives false.
bool is_au_handler(const mmosFormatEntry* entry) {
    return entry && entry->ops.open == &open_sound_file<AuFile>;
}

}  // namespace soundlib
