// WAV files: RIFF chunks "fmt ", "fact", "data" and a LIST/INFO chunk whose ISBJ item holds the subject text.
// Plain 8- and 16-bit samples, or block ADPCM ("MSAD"), which the codec library decodes whole into memory on
// first use and encodes again when the file is rewritten. Files of ours have a 44-byte header (90 with ADPCM),
// the data, a pad byte after odd data, and a 532-byte LIST chunk.
#include <codeclib/codeclib.h>
#include <segmem/segmem.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "byte_order.h"
#include "formats.h"
#include "sound_file.h"
#include "state.h"

namespace soundlib {

namespace {

constexpr std::uint32_t chunk_header = 8;
constexpr std::uint32_t riff_header = 12;
constexpr std::uint32_t plain_header = 44;
constexpr std::uint32_t adpcm_header = 90;
constexpr std::uint32_t smallest_format = 16;
constexpr std::uint32_t largest_format = 128;
constexpr std::uint32_t list_size = 532;
constexpr std::uint32_t subject_area = 512;
constexpr std::uint16_t tag_pcm = 1;
constexpr std::uint16_t tag_adpcm = 2;
constexpr std::uint16_t adpcm_extension = 32;
constexpr std::uint16_t adpcm_format_size = adpcm_extension + 18;
constexpr std::uint16_t adpcm_bits = 4;
constexpr std::uint8_t adpcm_pad = 0x30;
constexpr std::uint16_t block_header_per_channel = 7;
constexpr std::uint16_t most_coefficient_pairs = 7;
constexpr std::uint8_t sign_bit = 0x80;

/// The block layout of ADPCM data, as its format chunk gives it.
struct BlockLayout {
    std::uint16_t channels = 1;
    std::uint16_t block_align = 256;
    std::uint16_t samples_per_block = 500;
    std::uint16_t coefficient_count = most_coefficient_pairs;
    std::int16_t coefficients[most_coefficient_pairs][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                            {240, 0}, {460, -208}, {392, -232}};
};

/// The layout files of ours take: 256 bytes a channel per block, more for rates above 11 kHz.
BlockLayout written_layout(std::uint16_t channels, std::uint32_t hz) {
    BlockLayout layout;
    layout.channels = channels;
    std::uint32_t align = 256u * channels;
    if (hz > 11025) align *= hz / 11000;
    layout.block_align = static_cast<std::uint16_t>(align);
    layout.samples_per_block =
        static_cast<std::uint16_t>((align - block_header_per_channel * channels) * 8 / (adpcm_bits * channels) + 2);
    return layout;
}

/// The fields of an ADPCM format chunk after its size, as the file and the codec format record hold them.
void write_adpcm_format(HeaderWriter& w, const BlockLayout& layout, std::uint32_t hz) {
    const std::uint32_t x = 4u * layout.channels * hz / 8;
    const std::uint32_t per_second = x + (x / layout.block_align + 1) * block_header_per_channel * layout.channels;
    w.le16(tag_adpcm).le16(layout.channels).le32(hz).le32(per_second);
    w.le16(layout.block_align).le16(adpcm_bits).le16(adpcm_extension).le16(layout.samples_per_block);
    w.le16(layout.coefficient_count);
    for (const auto& pair : layout.coefficients)
        w.le16(static_cast<std::uint16_t>(pair[0])).le16(static_cast<std::uint16_t>(pair[1]));
}

/// A segmented buffer for the codec library, made with the application's memory options and freed with this.
class CodecBuffer {
  public:
    CodecBuffer(yvContext* context, const std::vector<std::uint8_t>& bytes) : context_(context) {
        LibraryState* state = state_of(context);
        buffer_ = _MMMMSA(context, static_cast<std::uint32_t>(bytes.size()), state ? state->block : nullptr);
        for (std::size_t at = 0; buffer_ && at < bytes.size();) {
            const auto piece = static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size() - at, largest_transfer));
            if (_MMMMSS(context, buffer_, bytes.data() + at, static_cast<std::uint32_t>(at), piece) != piece) {
                _MMMMSF(context, buffer_);
                buffer_ = nullptr;
            }
            at += piece;
        }
    }
    ~CodecBuffer() { _MMMMSF(context_, buffer_); }
    CodecBuffer(const CodecBuffer&) = delete;
    CodecBuffer& operator=(const CodecBuffer&) = delete;

    mmmmBuffer* get() const { return buffer_; }
    /// The first `count` bytes; false when the buffer holds fewer.
    bool copy_out(std::uint8_t* out, std::uint32_t count) const {
        for (std::uint32_t at = 0; at < count;) {
            const auto piece = static_cast<std::uint16_t>(std::min(count - at, largest_transfer));
            if (_MMMMSG(context_, buffer_, out + at, at, piece) != piece) return false;
            at += piece;
        }
        return true;
    }

  private:
    yvContext* context_;
    mmmmBuffer* buffer_ = nullptr;
};

struct Chunk {
    std::uint64_t body = 0;
    std::uint64_t size = 0;
};

class WavFile final : public SoundFile {
  public:
    static constexpr const char* type_code = "WAVE";
    explicit WavFile(yvContext* context) : SoundFile(context, type_code) {}

  protected:
    bool adpcm() const { return compression != 0; }

    /// The next chunk called `id` at or after `at`, stepping over others by their size and pad byte.
    std::optional<Chunk> find_chunk(std::uint64_t at, std::uint64_t end, std::string_view id) {
        while (at + chunk_header <= end) {
            std::uint8_t head[chunk_header];
            if (!read_at(at, head, sizeof head)) return std::nullopt;
            Chunk chunk{at + chunk_header, get_le32(head + 4)};
            if (same_id(head, id)) return chunk;
            at = after(chunk, end);
        }
        return std::nullopt;
    }

    /// Where the chunk after this one begins: writers differ on the pad byte after odd data, so the next
    /// identifier decides.
    std::uint64_t after(const Chunk& chunk, std::uint64_t end) {
        std::uint64_t at = chunk.body + chunk.size;
        if (chunk.size % 2 == 0 || at >= end) return at;
        std::uint8_t next[1];
        if (read_at(at, next, 1) && !std::isalnum(next[0]) && next[0] != ' ') ++at;
        return at;
    }

    mmStatus read_header(std::uint64_t file_length) override {
        file_length_ = file_length;
        std::uint8_t riff[riff_header];
        if (!read_at(0, riff, sizeof riff)) return mmCallFailed;
        if (!same_id(riff, "RIFF") || !same_id(riff + 8, "WAVE")) return mmMissing;
        auto format = find_chunk(riff_header, file_length, "fmt ");
        if (!format) return mmCallFailed;
        if (format->size < smallest_format || format->size > largest_format ||
            format->body + format->size > file_length)
            return mmMissing;
        std::uint8_t f[largest_format];
        if (!read_at(format->body, f, format->size)) return mmCallFailed;
        const std::uint16_t tag = get_le16(f);
        const std::uint16_t channels = get_le16(f + 2);
        const std::uint32_t hz = get_le32(f + 4);
        const std::uint16_t bits = get_le16(f + 14);
        if (tag != tag_pcm && tag != tag_adpcm) return mmBadArgument;
        if (channels != 1 && channels != 2) return mmMissing;
        const bool stereo = channels == 2;
        if (tag == tag_adpcm) {
            if (mmStatus status = read_adpcm_format(f, format->size, channels); status != mmOk) return status;
            auto fact = find_chunk(format->body + format->size, file_length, "fact");
            std::uint8_t count[4];
            if (!fact || fact->size < 4 || !read_at(fact->body, count, 4)) return mmCallFailed;
            fact_frames_ = get_le32(count);
            data_type = stereo ? mmosStereo8 : mmosMono8;
        } else {
            if (bits != 8 && bits != 16) return mmBadArgument;
            data_type = bits == 8 ? (stereo ? mmosStereo8 : mmosMono8) : (stereo ? mmosStereo16 : mmosMono16);
        }
        auto data = find_chunk(format->body + format->size, file_length, "data");
        if (!data) return mmCallFailed;
        data_offset_ = static_cast<std::uint32_t>(data->body);
        const std::uint64_t stored = std::min<std::uint64_t>(data->size, file_length - data->body);
        encoding = mmosLinear;
        rate = nearest_rate_code(hz);
        if (tag == tag_adpcm) {
            compression = _MMCLLK(context_, "MSAD", data_type, 0);
            if (!compression) return mmBadArgument;
            compressed_length_ = static_cast<std::uint32_t>(stored);
            coded_as_read_ = true;
            // The count is bounded by what the blocks present can decode to.
            const std::uint64_t blocks = (stored + layout_.block_align - 1) / layout_.block_align;
            const std::uint64_t frames = std::min<std::uint64_t>(fact_frames_, blocks * layout_.samples_per_block);
            data_length_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames * frame(), 0xFFFFFFF0u));
        } else {
            data_length_ = static_cast<std::uint32_t>(stored - stored % frame());
        }
        read_subject(after(*data, file_length), file_length);
        return mmOk;
    }

    mmStatus read_adpcm_format(const std::uint8_t* f, std::uint64_t size, std::uint16_t channels) {
        if (size < 20 + 2) return mmMissing;
        const std::uint16_t extension = get_le16(f + 16);
        layout_.channels = channels;
        layout_.block_align = get_le16(f + 12);
        layout_.samples_per_block = get_le16(f + 18);
        const std::uint16_t pairs = size >= 22 ? get_le16(f + 20) : 0;
        if (!extension || !layout_.samples_per_block || !pairs || !layout_.block_align) return mmMissing;
        // The coefficients must lie inside both the extension and the chunk.
        const std::uint64_t needed = 4 + std::uint64_t{pairs} * 4;
        if (needed > extension || 18 + needed > size || pairs > most_coefficient_pairs) return mmMissing;
        layout_.coefficient_count = pairs;
        for (std::uint16_t i = 0; i < pairs; ++i) {
            layout_.coefficients[i][0] = static_cast<std::int16_t>(get_le16(f + 22 + 4 * i));
            layout_.coefficients[i][1] = static_cast<std::int16_t>(get_le16(f + 24 + 4 * i));
        }
        const std::uint64_t header_bytes = std::uint64_t{block_header_per_channel} * channels;
        if (layout_.block_align <= header_bytes) return mmMissing;
        return mmOk;
    }

    void read_subject(std::uint64_t after_data, std::uint64_t file_length) {
        auto list = find_chunk(after_data, file_length, "LIST");
        if (!list || list->size < 4) return;
        std::uint8_t kind[4];
        if (!read_at(list->body, kind, 4) || !same_id(kind, "INFO")) return;
        // The subject is looked for from the list on, past its end too, as writers of such lists have it.
        auto subject = find_chunk(list->body + 4, file_length, "ISBJ");
        if (!subject || subject->body > file_length) return;
        std::vector<char> text(std::min({subject->size, std::uint64_t{subject_area}, file_length - subject->body}));
        if (text.empty() || !read_at(subject->body, text.data(), text.size())) return;
        set_text(text.data(), text.size());
    }

    std::uint32_t own_data_offset() const override { return adpcm() ? adpcm_header : plain_header; }
    std::uint32_t stored_size() const override { return adpcm() ? compressed_length_ : data_length_; }

    std::vector<std::uint8_t> header() override {
        const std::uint16_t channels = is_stereo(data_type) ? 2 : 1;
        const std::uint32_t hz = _MMSURM2V(rate);
        const std::uint32_t stored = stored_size();
        const std::uint32_t riff_size = data_offset_ - chunk_header + stored + stored % 2 + list_size;
        HeaderWriter w;
        w.id("RIFF").le32(riff_size).id("WAVE").id("fmt ");
        if (!adpcm()) {
            const std::uint32_t bits = frame() * 8 / channels;
            w.le32(smallest_format).le16(tag_pcm).le16(channels).le32(hz).le32(frame() * hz);
            w.le16(channels * bits / 8).le16(bits).id("data").le32(stored);
            return w.take();
        }
        if (!coded_as_read_) layout_ = written_layout(channels, hz);
        w.le32(adpcm_format_size);
        write_adpcm_format(w, layout_, hz);
        w.id("fact").le32(4).le32(data_length_ / frame()).id("data").le32(stored);
        return w.take();
    }

    std::vector<std::uint8_t> trailer() override {
        HeaderWriter w;
        if (stored_size() % 2) {
            std::uint8_t pad = adpcm() ? adpcm_pad : 0;
            w.bytes(&pad, 1);
        }
        w.id("LIST").le32(list_size - chunk_header).id("INFO").id("ISBJ").le32(subject_area);
        w.text_area(text_present_ ? text_ : std::string(), subject_area);
        return w.take();
    }

    void to_library(std::uint8_t* bytes, std::size_t count) override {
        if (!is_16bit(data_type))
            for (std::size_t i = 0; i < count; ++i) bytes[i] ^= 0x80;
    }
    void to_file(std::uint8_t* bytes, std::size_t count) override { to_library(bytes, count); }

    /// The codec format record that tells the codec library the block layout.
    std::vector<std::uint8_t> codec_format_record() const {
        HeaderWriter w;
        w.le16(adpcm_format_size);
        write_adpcm_format(w, layout_, _MMSURM2V(rate));
        return w.take();
    }

    // Block ADPCM is kept decoded, in the library's form, between loading and the next rewrite.
    mmStatus load() {
        if (!adpcm() || loaded_) return mmOk;
        std::vector<std::uint8_t> coded;
        try {
            coded.resize(compressed_length_);
            samples_.assign(data_length_, 0);
        } catch (const std::bad_alloc&) {
            return mmNoMemory;
        }
        if (compressed_length_ && !read_at(data_offset_, coded.data(), coded.size())) return mmCallFailed;
        CodecBuffer input(context_, coded), output(context_, codec_format_record());
        if (!input.get() || !output.get()) return mmNoMemory;
        mmosCodecRequest request{mmclRequestWork,        input.get(), data_type, 0, compressed_length_,
                                 data_length_ / frame(), 1,           0};
        std::uint32_t produced = 0;
        if (mmStatus status = _MMCLDE(context_, compression, &request, output.get(), &produced); status != mmOk)
            return status;
        // The codec delivers the file's unsigned form; what it could not decode stays silent.
        const std::uint32_t decoded = std::min(produced, data_length_);
        if (!output.copy_out(samples_.data(), decoded)) return mmNoMemory;
        for (std::uint32_t i = 0; i < decoded; ++i) samples_[i] ^= sign_bit;
        loaded_ = true;
        return mmOk;
    }

    // Coded data that no put has changed is moved as it is, in its own block layout: coding it again would lose
    // quality with every rewrite, such as a new subject.
    mmStatus prepare_rewrite() override { return coded_as_read_ ? mmOk : load(); }

    mmStatus write_data() override {
        if (!adpcm() || coded_as_read_) return mmOk;
        std::vector<std::uint8_t> unsigned_samples(samples_);
        for (std::uint8_t& sample : unsigned_samples) sample ^= sign_bit;
        const std::uint16_t channels = is_stereo(data_type) ? 2 : 1;
        layout_ = written_layout(channels, _MMSURM2V(rate));
        CodecBuffer input(context_, unsigned_samples), output(context_, codec_format_record());
        if (!input.get() || !output.get()) return mmNoMemory;
        const auto bytes = static_cast<std::uint32_t>(unsigned_samples.size());
        mmosCodecRequest request{mmclRequestWork, input.get(), data_type, 0, bytes, bytes / frame(), 1, 0};
        std::uint32_t produced = 0;
        if (mmStatus status = _MMCLEN(context_, compression, &request, output.get(), &produced); status != mmOk)
            return status;
        std::vector<std::uint8_t> coded(produced);
        if (!output.copy_out(coded.data(), produced)) return mmNoMemory;
        compressed_length_ = produced;
        return write_at(data_offset_, coded.data(), coded.size()) ? mmOk : mmCallFailed;
    }

    mmStatus fetch(std::uint32_t count, void* buffer) override {
        if (!adpcm()) return SoundFile::fetch(count, buffer);
        const std::uint64_t bytes = std::uint64_t{count} * frame();
        if (bytes > largest_transfer || !buffer || position_ > data_length_ || data_length_ - position_ < bytes)
            return mmWrongState;
        if (mmStatus status = load(); status != mmOk) {
            close_stream();
            return status;
        }
        std::memcpy(buffer, samples_.data() + position_, bytes);
        position_ += static_cast<std::uint32_t>(bytes);
        return mmOk;
    }

    mmStatus put(std::uint32_t count, void* buffer) override {
        if (!adpcm()) return SoundFile::put(count, buffer);
        const std::uint64_t bytes = std::uint64_t{count} * frame();
        if (bytes > largest_transfer || !buffer || position_ + bytes > max_size) return mmWrongState;
        if (mmStatus status = load(); status != mmOk) {
            close_stream();
            return status;
        }
        coded_as_read_ = false;
        try {
            samples_.resize(position_);
            samples_.insert(samples_.end(), static_cast<std::uint8_t*>(buffer),
                            static_cast<std::uint8_t*>(buffer) + bytes);
        } catch (const std::bad_alloc&) {
            return mmNoMemory;
        }
        // The caller's buffer is left in the file's unsigned form, as with plain samples.
        to_file(static_cast<std::uint8_t*>(buffer), bytes);
        position_ += static_cast<std::uint32_t>(bytes);
        data_length_ = position_;
        dirty_ = true;
        return mmOk;
    }

    mmStatus start(mmosObject* object, mmosStreamFormat* format, std::uint32_t first, std::uint16_t mode) override {
        mmStatus status = SoundFile::start(object, format, first, mode);
        if (status == mmOk && mode == mmosWriteMode && position_ < data_length_) {
            // Writing from a position drops what follows it, whether or not anything is put.
            if (mmStatus loaded = load(); loaded != mmOk) return loaded;
            data_length_ = position_;
            if (adpcm()) samples_.resize(position_), coded_as_read_ = false;
            dirty_ = true;
        }
        if (status == mmOk && mode == mmosWriteMode && adpcm()) {
            if (mmStatus loaded = load(); loaded != mmOk) return loaded;
            coded_as_read_ = false;
            if (!own_layout_) {
                data_offset_ = own_data_offset();  // the whole data is rewritten from memory
                own_layout_ = true;
            }
        }
        return status;
    }

  private:
    std::uint64_t file_length_ = 0;
    std::uint32_t fact_frames_ = 0;
    std::uint32_t compressed_length_ = 0;
    BlockLayout layout_;
    bool loaded_ = false;
    bool coded_as_read_ = false;  // the file's coded data, unchanged, described by layout_
    std::vector<std::uint8_t> samples_;
};

int identify_wav(yvContext* context, mmosObjAttrs* attributes) {
    std::uint8_t h[riff_header];
    if (!first_bytes(context, attributes, h, sizeof h)) return 0;
    return same_id(h, "RIFF") && same_id(h + 8, "WAVE") ? 1 : 0;
}

}  // namespace

mmosFormatEntry wav_format_entry() {
    return make_entry("WAVE", "WAV  - PCM WAVE Format", "wav", "NONEMSAD", 2, mmosLinear,
                      sound_file_ops<WavFile>(identify_wav));
}

bool is_wav_handler(const mmosFormatEntry* e) {
    return e && e->ops.open == &open_sound_file<WavFile>;
}

}  // namespace soundlib
