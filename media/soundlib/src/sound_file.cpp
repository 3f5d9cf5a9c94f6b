// Streaming plain samples, the text, and rewriting a file into the handler's own layout.
#include "sound_file.h"

#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "state.h"

namespace soundlib {

namespace {

constexpr std::uint32_t object_form_flags = mmosAttrRate | mmosAttrDataType | mmosAttrEncoding | mmosAttrCompression;
// Stream reads and writes take a 16-bit count, so a piece must not exceed 65535 bytes.
constexpr std::size_t piece_size = 65000;

}  // namespace

SoundFile* as_sound_file(void* handler) {
    // The pointer must have been stored as a SoundFile*: a cast from void* cannot adjust a pointer
    // that was stored as some other type.
    return static_cast<SoundFile*>(handler);
}

bool first_bytes(yvContext* context, const mmosObjAttrs* attributes, std::uint8_t* out, std::size_t count) {
    if (!attributes || !(attributes->flags & mmosAttrReference)) return false;
    mmrpStream* stream = _MMRPO(context, &attributes->reference, "rb");
    if (!stream) return false;
    // Fewer bytes than asked for count as failure, though out may already be partly filled. A
    // count above 65535 is cut by the cast and so never compares equal.
    bool whole = _MMRPR(context, stream, static_cast<std::uint16_t>(count), out) == count;
    _MMRPC(context, stream);
    return whole;
}

SoundFile::SoundFile(yvContext* context, const char* type) : context_(context) {
    std::memcpy(type_, type, 4);
}

// Closes without writing: changes still marked in dirty_ are lost unless finish or close ran
// before.
SoundFile::~SoundFile() {
    close_stream();
    if (has_reference_) _MMRPF(context_, &reference_);
}

bool SoundFile::take_attributes(const mmosObjAttrs& attributes) {
    if (_MMRPCP(context_, &reference_, &attributes.reference) != mmOk) return false;
    // Set only once the copy has succeeded, so the destructor releases nothing that was never
    // made.
    has_reference_ = true;
    const std::uint32_t flags = attributes.flags;
    if (flags & mmosAttrMode) mode = attributes.mode;
    if (flags & mmosAttrMaxSize) max_size = attributes.max_size;
    // The caller's form counts only for a new file. In the other modes the fields are left as they
    // are here.
    if (mode == mmosOpenCreate) {
        if (flags & mmosAttrRate) rate = attributes.rate;
        if (flags & mmosAttrDataType) data_type = attributes.data_type;
        if (flags & mmosAttrCompression) compression = attributes.compression;
        encoding = flags & mmosAttrEncoding ? attributes.encoding : mmosUnspecified;
        // An open encoding is settled here only when the data type leaves linear as the one the format can hold;
        // otherwise writing settles it (a copy takes its source's).
        if (encoding == mmosUnspecified && data_type != mmosUnspecified &&
            !_MMOSOCK(context_, type_, rate, mmosMuLaw, data_type, compression))
            encoding = mmosLinear;
    }
    return true;
}

std::uint32_t SoundFile::frame() const {
    return frame_bytes(data_type);
}

bool SoundFile::open_stream(const char* stream_mode) {
    // Also clears writable_, so whoever opens a stream for writing must set that flag afterwards.
    close_stream();
    stream_ = _MMRPO(context_, &reference_, stream_mode);
    return stream_ != nullptr;
}

void SoundFile::close_stream() {
    if (stream_) _MMRPC(context_, stream_);
    stream_ = nullptr;
    writable_ = false;
}

// Leaves the stream at its end. Readers have to seek again, while write_at relies on this to
// append its filling.
std::optional<std::uint64_t> SoundFile::stream_length() {
    if (!stream_ || !_MMRPS(context_, stream_, 0, mmrpSeekEnd)) return std::nullopt;
    return _MMRPT(context_, stream_);
}

bool SoundFile::read_at(std::uint64_t offset, void* buffer, std::size_t count) {
    // The seek takes a signed 32-bit offset, so larger ones are refused before the cast could
    // change them.
    if (!stream_ || offset > 0x7FFFFFFF || !_MMRPS(context_, stream_, static_cast<std::int32_t>(offset), mmrpSeekStart))
        return false;
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (count) {
        // A read of 150000 bytes goes in pieces of 65000, 65000 and 20000. A short piece fails the
        // whole read, with the buffer partly filled.
        auto piece = static_cast<std::uint16_t>(std::min(count, piece_size));
        if (_MMRPR(context_, stream_, piece, p) != piece) return false;
        p += piece;
        count -= piece;
    }
    return true;
}

bool SoundFile::write_at(std::uint64_t offset, const void* buffer, std::size_t count) {
    if (!stream_ || offset > 0x7FFFFFFF) return false;
    // Streams refuse a seek past their end: fill up to the offset first.
    if (!_MMRPS(context_, stream_, static_cast<std::int32_t>(offset), mmrpSeekStart)) {
        auto length = stream_length();
        // If the offset lies within the file, the seek failed for another reason and filling would
        // not help.
        if (!length || *length > offset) return false;
        std::vector<std::uint8_t> zeros(std::min<std::uint64_t>(offset - *length, piece_size));
        // With 100 bytes in the file and offset 150000, this writes 149900 zeros as 65000, 65000
        // and 19900. The stream then stands at the offset, so the data follows without another
        // seek.
        for (std::uint64_t at = *length; at < offset;) {
            auto piece = static_cast<std::uint16_t>(std::min<std::uint64_t>(offset - at, zeros.size()));
            if (_MMRPW(context_, stream_, piece, zeros.data()) != piece) return false;
            at += piece;
        }
    }
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    while (count) {
        auto piece = static_cast<std::uint16_t>(std::min(count, piece_size));
        if (_MMRPW(context_, stream_, piece, p) != piece) return false;
        p += piece;
        count -= piece;
    }
    return true;
}

mmStatus SoundFile::create() {
    // Comes before the data offset, header and stored size are asked for, so that they are worked
    // out from the completed form.
    default_form();
    own_layout_ = true;
    data_offset_ = own_data_offset();
    if (!open_stream("wb")) return mmCallFailed;
    // A new file is complete from the start, so that other programs can read it before anything is put.
    std::vector<std::uint8_t> bytes = header();
    std::vector<std::uint8_t> tail = trailer();
    bool written = write_at(0, bytes.data(), bytes.size()) &&
                   (tail.empty() || write_at(std::uint64_t{data_offset_} + stored_size(), tail.data(), tail.size()));
    close_stream();
    return written ? mmOk : mmCallFailed;
}

mmStatus SoundFile::read() {
    if (!open_stream("rb")) return mmCallFailed;
    auto length = stream_length();
    mmStatus status = length ? read_header(*length) : mmCallFailed;
    close_stream();
    if (status != mmOk) return status;
    // Data starting anywhere else is read where it lies; make_own_layout moves it the first time
    // something is written.
    own_layout_ = data_offset_ == own_data_offset();
    return mmOk;
}

// Cuts the storage to length and never extends it. After a successful cut, a stream that was open
// is open again for writing, but as a new stream.
mmStatus SoundFile::truncate(std::uint64_t length) {
    if (reference_.kind == mmrpKindMemory) {
        if (_MMMMGS(context_, reference_.buffer) <= length) return mmOk;
        bool reopen = stream_ != nullptr;
        // The stream is closed while its buffer changes size and reopened on the result.
        close_stream();
        mmStatus status = _MMMMSR(context_, reference_.buffer, static_cast<std::uint32_t>(length));
        if (reopen && !open_stream("r+b")) return mmCallFailed;
        writable_ = reopen;
        return status;
    }
    auto current = stream_length();
    if (!current) return mmCallFailed;
    if (*current <= length) return mmOk;
    // Streams cannot shorten in place: keep the first bytes, start the storage over and write them back.
    std::vector<std::uint8_t> kept;
    try {
        // Takes the whole kept part into memory. This and the read come before the "wb" opening,
        // which empties the storage, so a failure up to there leaves the file as it was.
        kept.resize(length);
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
    if (!read_at(0, kept.data(), kept.size())) return mmCallFailed;
    if (!open_stream("wb")) return mmCallFailed;
    bool written = write_at(0, kept.data(), kept.size());
    close_stream();
    if (!written || !open_stream("rn+b")) return mmCallFailed;
    writable_ = true;
    return mmOk;
}

// Moves the stored data to the handler's own offset within the same file. The header still
// describes the old place until write_layout runs, hence the dirty_ mark.
mmStatus SoundFile::make_own_layout() {
    if (own_layout_) return mmOk;
    const std::uint32_t to = own_data_offset();
    const std::uint32_t from = data_offset_;
    const std::uint32_t length = stored_size();
    std::vector<std::uint8_t> piece(std::min<std::size_t>(std::max<std::uint32_t>(length, 1), piece_size));
    // Moving towards the start, the copy runs forwards, so each piece is read before a write can
    // cover it.
    if (to < from) {
        for (std::uint32_t done = 0; done < length;) {
            std::uint32_t n = std::min<std::uint32_t>(length - done, static_cast<std::uint32_t>(piece.size()));
            if (!read_at(std::uint64_t{from} + done, piece.data(), n) ||
                !write_at(std::uint64_t{to} + done, piece.data(), n))
                return mmCallFailed;
            done += n;
        }
    } else if (to > from) {
        // Moving towards the end, the copy runs backwards for the same reason: 150000 bytes go as
        // the pieces at 85000, 20000 and 0. Where the new place lies past the end of the file,
        // write_at fills the gap first.
        for (std::uint32_t left = length; left > 0;) {
            std::uint32_t n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(piece.size()));
            left -= n;
            if (!read_at(std::uint64_t{from} + left, piece.data(), n) ||
                !write_at(std::uint64_t{to} + left, piece.data(), n))
                return mmCallFailed;
        }
    }
    data_offset_ = to;
    own_layout_ = true;
    dirty_ = true;
    return mmOk;
}

// Brings the file into line with the fields: data first, then header and trailer, and last the cut
// that drops what a longer earlier file left behind.
mmStatus SoundFile::write_layout() {
    // A stream open for reading stays as it is; the rewrite goes through a stream of its own.
    mmrpStream* reading = nullptr;
    bool opened_here = false;
    if (!stream_ || !writable_) {
        reading = stream_;
        // Detached so that open_stream does not close the reader; it is put back on failure and at
        // the end.
        stream_ = nullptr;
        if (!open_stream("r+b")) {
            stream_ = reading;
            return mmCallFailed;
        }
        writable_ = true;
        opened_here = true;
    }
    mmStatus status = prepare_rewrite();
    if (status == mmOk) status = make_own_layout();
    if (status == mmOk) status = write_data();
    if (status == mmOk) {
        std::vector<std::uint8_t> head = header();
        std::vector<std::uint8_t> tail = trailer();
        // With data at 60 and 1000 stored bytes, the trailer goes to 1060, and a 10-byte trailer
        // makes the file 1070 bytes long.
        const std::uint64_t tail_at = std::uint64_t{data_offset_} + stored_size();
        if (!write_at(0, head.data(), head.size()) || (!tail.empty() && !write_at(tail_at, tail.data(), tail.size())))
            status = mmCallFailed;
        else
            status = truncate(tail_at + tail.size());
    }
    // Cleared only after every step has succeeded, so that a later finish or close tries the
    // rewrite again.
    if (status == mmOk) dirty_ = false;
    if (opened_here) {
        close_stream();
        stream_ = reading;
    }
    return status;
}

mmStatus SoundFile::start(mmosObject* object, mmosStreamFormat* format, std::uint32_t start, std::uint16_t mode) {
    if (!format) return mmMissing;
    mmosObjAttrs current{};
    current.flags = object_form_flags;
    // The object's attributes may have been changed through _MMOSOS since opening, so they are
    // asked for afresh.
    if (mmStatus status = _MMOSOG(context_, object, &current); status != mmOk) return status;
    if (mode == mmosReadMode) {
        format->rate = current.rate;
        format->data_type = current.data_type;
        format->encoding = current.encoding;
        format->compression = compression;
        if (!open_stream("rb")) return mmCallFailed;
        // Counted in bytes from the start of the data, not of the file: sample 100 in 2-byte
        // frames gives 200. _MMOSOST has already checked start against the length.
        position_ = start * frame();
        return mmOk;
    }
    if (mmStatus refused = may_write(start); refused != mmOk) return refused;
    mmosObjAttrs chosen{};
    // What the object already specifies wins over the caller's format; only gaps are filled from
    // it and flagged. If just the data type is open, only that goes to _MMOSOS, which refuses any
    // form change once there is data.
    if (current.rate == mmosUnspecified) chosen.flags |= mmosAttrRate, current.rate = format->rate;
    if (current.data_type == mmosUnspecified) chosen.flags |= mmosAttrDataType, current.data_type = format->data_type;
    if (current.encoding == mmosUnspecified) {
        chosen.flags |= mmosAttrEncoding;
        current.encoding = format->encoding == mmosUnspecified ? mmosLinear : format->encoding;
    }
    chosen.rate = current.rate;
    chosen.data_type = current.data_type;
    chosen.encoding = current.encoding;
    if (chosen.flags && _MMOSOS(context_, object, &chosen) != mmOk) return mmFailed;
    format->rate = current.rate;
    format->data_type = current.data_type;
    format->encoding = current.encoding;
    format->compression = current.compression;
    // The handler's own fields change only after this combination is accepted. The format already
    // holds the values by then, so the caller can see what was refused.
    if (!_MMOSOCK(context_, type_, current.rate, current.encoding, current.data_type, current.compression))
        return mmWrongState;
    rate = current.rate;
    data_type = current.data_type;
    encoding = current.encoding;
    compression = current.compression;
    // An empty sound may have changed its compression since the header was written: the data goes behind the
    // header that the compression takes.
    if (own_layout_ && data_length_ == 0) data_offset_ = own_data_offset();
    if (!open_stream("rn+b")) return mmCallFailed;
    writable_ = true;
    position_ = start * frame();
    return mmOk;
}

mmStatus SoundFile::fetch(std::uint32_t count, void* buffer) {
    // Widened to 64 bits before multiplying, so a large count cannot wrap round and pass the
    // limit.
    const std::uint64_t bytes = std::uint64_t{count} * frame();
    if (bytes > largest_transfer || !buffer) return mmWrongState;
    // A fetch is all or nothing: with 30 bytes left, a request for 40 is refused and the position
    // stays. The first test keeps the unsigned subtraction from wrapping.
    if (position_ > data_length_ || data_length_ - position_ < bytes) return mmWrongState;
    if (!read_at(std::uint64_t{data_offset_} + position_, buffer, bytes)) {
        // With the stream closed, further fetches fail in read_at until the caller finishes and
        // starts again.
        close_stream();
        return mmCallFailed;
    }
    to_library(static_cast<std::uint8_t*>(buffer), bytes);
    position_ += static_cast<std::uint32_t>(bytes);
    return mmOk;
}

mmStatus SoundFile::put(std::uint32_t count, void* buffer) {
    const std::uint64_t bytes = std::uint64_t{count} * frame();
    if (bytes > largest_transfer || !buffer) return mmWrongState;
    if (position_ + bytes > max_size) return mmWrongState;
    // Must come before the write, as it can change data_offset_. Once the layout is the handler's
    // own, it returns at once.
    if (mmStatus status = make_own_layout(); status != mmOk) {
        close_stream();
        return status;
    }
    // Converts in the caller's buffer, so its contents may differ after the call.
    to_file(static_cast<std::uint8_t*>(buffer), bytes);
    if (!write_at(std::uint64_t{data_offset_} + position_, buffer, bytes)) {
        close_stream();
        return mmCallFailed;
    }
    position_ += static_cast<std::uint32_t>(bytes);
    // The sound ends where the last put ended. Starting at sample 50 of 100 and putting 10 leaves
    // 60 samples; a start without a put keeps all 100.
    data_length_ = position_;
    dirty_ = true;
    return mmOk;
}

mmStatus SoundFile::finish() {
    // Puts only mark the file dirty, so this is where header and trailer catch up with the data. A
    // writable stream that is still open is used for it.
    mmStatus status = dirty_ ? write_layout() : mmOk;
    close_stream();
    return status;
}

mmStatus SoundFile::close() {
    // Does nothing after a successful finish, but makes up for one that failed or was never
    // called.
    mmStatus status = dirty_ ? write_layout() : mmOk;
    close_stream();
    return status;
}

mmStatus SoundFile::get_extra(mmosExtraInfo* extra) {
    if (!extra) return mmMissing;
    if (extra->flags & mmosExtraLength) extra->data_length = data_length_;
    if (extra->flags & mmosExtraMaxSize) extra->max_size = max_size;
    if (extra->flags & mmosExtraText) {
        extra->text = uiString{};
        if (text_present_) {
            // The caller gets a copy to release through free_extra. The text comes last, so the
            // other requested values are filled in even if copying fails.
            uiString source{text_.data(), -1, 0};
            return _MMUTCPYSTR(context_, &extra->text, &source);
        }
    }
    return mmOk;
}

void SoundFile::set_text(const char* text, std::size_t length) {
    text_.assign(text, std::min(length, longest_text));
    // The stored text ends at the first nul, even if the given length runs beyond it.
    if (auto nul = text_.find('\0'); nul != std::string::npos) text_.resize(nul);
    text_present_ = true;
}

mmStatus SoundFile::set_extra(mmosExtraInfo* extra) {
    if (!extra) return mmMissing;
    if (extra->flags & mmosExtraText) {
        if (!stream_ || !writable_) {
            // Tries whether the file can be written before the text changes, so a refusal keeps
            // the old text. A writable stream already open answers that question itself.
            mmrpStream* probe = _MMRPO(context_, &reference_, "r+b");
            if (!probe) return mmCallFailed;
            _MMRPC(context_, probe);
        }
        const uiString& text = extra->text;
        std::size_t length = text.text ? _MMUTSTRLEN(context_, &text) : 0;
        // A null text is stored as an empty one that is present; it does not remove the text.
        set_text(text.text ? text.text : "", length);
        dirty_ = true;
        // The text is written at once, not at finish. If that fails, the size limit is left alone
        // and dirty_ stays set.
        if (mmStatus status = write_layout(); status != mmOk) return status;
    }
    if (extra->flags & mmosExtraMaxSize) max_size = extra->max_size;
    return mmOk;
}

mmStatus SoundFile::free_extra(mmosExtraInfo* extra) {
    // Needs the same flags as the get_extra call. Clearing the pointer makes a second call do
    // nothing.
    if (extra && (extra->flags & mmosExtraText) && extra->text.text) {
        _UIAPCFR(context_, extra->text.text);
        extra->text.text = nullptr;
    }
    return mmOk;
}

// Reports the handler's own form, so a change made through _MMOSOS shows here only after a start
// for writing.
mmStatus SoundFile::describe(mmosStreamFormat* format) {
    if (!format) return mmMissing;
    format->rate = rate;
    format->data_type = data_type;
    format->encoding = encoding;
    format->compression = compression;
    return mmOk;
}

mmStatus SoundFile::set_cursor(std::int16_t cursor) {
    if (reference_.kind != mmrpKindDatabase) return mmOk;
    // Kept in the reference so that streams opened later use it too; one already open is switched
    // directly.
    reference_.database.cursor = cursor;
    return stream_ ? _MMRPCS(context_, stream_, nullptr, cursor) : mmOk;
}

}  // namespace soundlib
