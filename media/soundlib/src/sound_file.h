// What the four file handlers share: the reference and its stream, the sample form, the text, and streaming of
// plain samples at a data offset. A handler that was read from a file another program wrote is rewritten into
// its own canonical layout (the data moved behind a header of fixed size) before anything is written into it,
// so that a growing text or growing data never overwrites what follows.
#pragma once

#include <medstrm/medstrm.h>
#include <soundlib/soundlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace soundlib {

inline constexpr std::size_t longest_text = 511;
inline constexpr std::uint32_t largest_transfer = mmosMostBytes;

class SoundFile {
  public:
    SoundFile(yvContext* context, const char* type);
    virtual ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    /// Takes the record's reference and the settings every format keeps; false when the reference cannot be copied.
    bool take_attributes(const mmosObjAttrs& attributes);
    /// Fills in what a new file takes when its creator leaves it open, so that the form can be checked first.
    void settle_new_form() { default_form(); }
    /// Writes a new file's header: mmOk or mmCallFailed.
    mmStatus create();
    /// Reads an existing file's header on a stream of its own.
    mmStatus read();

    virtual mmStatus start(mmosObject* object, mmosStreamFormat* format, std::uint32_t start, std::uint16_t mode);
    virtual mmStatus fetch(std::uint32_t count, void* buffer);
    virtual mmStatus put(std::uint32_t count, void* buffer);
    virtual mmStatus finish();
    mmStatus close();
    mmStatus get_extra(mmosExtraInfo* extra);
    mmStatus set_extra(mmosExtraInfo* extra);
    mmStatus free_extra(mmosExtraInfo* extra);
    virtual mmStatus describe(mmosStreamFormat* format);
    mmStatus set_cursor(std::int16_t cursor);

    int32_t rate = mmosUnspecified;
    int32_t data_type = mmosUnspecified;
    int32_t encoding = mmosUnspecified;
    std::uint16_t compression = 0;
    std::uint16_t mode = mmosOpenRead;
    std::uint32_t max_size = mmosDefaultMaxSize;

  protected:
    /// Reads the header on `stream_`; sets the sample form, data_offset_, data_length_ and the text.
    virtual mmStatus read_header(std::uint64_t file_length) = 0;
    /// The header from offset 0 up to the first sample byte, with the current sizes.
    virtual std::vector<std::uint8_t> header() = 0;
    /// What follows the data (pad byte, text chunk); empty for most formats.
    virtual std::vector<std::uint8_t> trailer() { return {}; }
    /// The offset where this handler's own layout puts the first sample byte.
    virtual std::uint32_t own_data_offset() const = 0;
    /// Turns file samples into the library's form in place, and back.
    virtual void to_library(std::uint8_t* bytes, std::size_t count) = 0;
    virtual void to_file(std::uint8_t* bytes, std::size_t count) = 0;
    /// Fills in the sample form a new file takes when its creator leaves it open.
    virtual void default_form() {}
    /// mmOk when a write-mode start may go on; the format's own refusal otherwise.
    virtual mmStatus may_write(std::uint32_t) { return mmOk; }
    /// Called before a rewrite moves or rewrites anything; compressed data is loaded here.
    virtual mmStatus prepare_rewrite() { return mmOk; }
    /// Writes data that is kept in memory until the header is written; plain samples are written at once.
    virtual mmStatus write_data() { return mmOk; }
    /// The data's size in the file (differs from data_length_ for compressed data).
    virtual std::uint32_t stored_size() const { return data_length_; }

    std::uint32_t frame() const;
    bool open_stream(const char* stream_mode);
    void close_stream();
    /// The stream's length in bytes, or nullopt when it cannot be told.
    std::optional<std::uint64_t> stream_length();
    bool read_at(std::uint64_t offset, void* buffer, std::size_t count);
    bool write_at(std::uint64_t offset, const void* buffer, std::size_t count);
    /// Writes the header, the trailer and drops what lies after them.
    mmStatus write_layout();
    /// Moves the data behind this handler's own header; mmOk when it is there already.
    mmStatus make_own_layout();
    /// Cuts the storage to `length` bytes.
    mmStatus truncate(std::uint64_t length);
    void set_text(const char* text, std::size_t length);

    yvContext* context_;
    char type_[mmosCodeSize] = {};
    mmrpRef reference_{};
    bool has_reference_ = false;
    mmrpStream* stream_ = nullptr;
    bool writable_ = false;
    bool own_layout_ = false;  // the data lies behind this handler's own header
    bool dirty_ = false;       // sizes or text changed since the header was last written
    bool text_present_ = false;
    std::string text_;
    std::uint32_t data_offset_ = 0;
    std::uint32_t position_ = 0;  // bytes into the data
    std::uint32_t data_length_ = 0;
};

/// The handler record behind a format's slots.
SoundFile* as_sound_file(void* handler);

/// Identifies a reference by its first bytes: the stream is opened, read and closed.
bool first_bytes(yvContext* context, const mmosObjAttrs* attributes, std::uint8_t* out, std::size_t count);

/// The eleven slots for a handler class made by `make`.
template <typename Handler>
mmosFormatOps sound_file_ops(int (*identify)(yvContext*, mmosObjAttrs*));

}  // namespace soundlib

#include "sound_file_ops.h"
