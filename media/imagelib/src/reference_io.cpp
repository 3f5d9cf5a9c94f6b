// Whole image files in and out of media references, through the media streams.
#include <segmem/segmem.h>

#include <algorithm>
#include <utility>

#include "state.h"

namespace imagelib {

namespace {

// A piece has to fit the 16-bit counts of the calls below, whose maximum is 65535. A file of
// 150000 bytes goes as 65000, 65000 and 20000.
constexpr std::uint16_t piece = 65000;                      // a stream moves at most this much at once
constexpr std::size_t largest_file = std::size_t{1} << 30;  // an image file is never bigger than this

// Owns one open stream and closes it on every way out of a function. Copying is deleted because
// two owners would close the same stream twice.
class Stream {
  public:
    Stream(yvContext* context, const mmrpRef& reference, const char* mode)
        : context_(context), stream_(_MMRPO(context, &reference, mode)) {}
    ~Stream() {
        if (stream_) _MMRPC(context_, stream_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    mmrpStream* get() const { return stream_; }
    // Hands the caller the closing status, which the destructor drops. The exchange leaves null
    // behind, so the destructor does not close the stream again.
    mmStatus close() { return _MMRPC(context_, std::exchange(stream_, nullptr)); }

  private:
    yvContext* context_;
    mmrpStream* stream_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> read_reference(yvContext* context, const mmrpRef& reference) {
    // A memory buffer is read straight out: its stream would end at the end of the buffer all the same.
    if (reference.kind == mmrpKindMemory) {
        if (!reference.buffer) return std::nullopt;
        // An empty buffer skips the loop and gives an empty vector, which is a success and not
        // nullopt.
        std::vector<std::uint8_t> bytes(_MMMMGS(context, reference.buffer));
        for (std::size_t at = 0; at < bytes.size();) {
            auto count = static_cast<std::uint16_t>(std::min<std::size_t>(piece, bytes.size() - at));
            std::uint16_t got =
                _MMMMSG(context, reference.buffer, bytes.data() + at, static_cast<std::uint32_t>(at), count);
            if (got != count) return std::nullopt;
            at += got;
        }
        return bytes;
    }
    Stream stream(context, reference, "rb");
    if (!stream.get()) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (;;) {
        std::size_t at = bytes.size();
        if (at >= largest_file) return std::nullopt;
        // The vector grows by a whole piece before the read and is cut back to what arrived. A
        // short read does not end the loop, only a read of 0 does: 70000 bytes can come as 65000,
        // 5000 and 0.
        bytes.resize(at + piece);
        std::uint16_t got = _MMRPR(context, stream.get(), piece, bytes.data() + at);
        bytes.resize(at + got);
        if (got == 0) break;
    }
    return bytes;
}

mmStatus write_reference(yvContext* context, const mmrpRef& reference, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > largest_file) return mmBadArgument;
    if (reference.kind == mmrpKindMemory) {
        if (!reference.buffer) return mmMissing;
        // Resizing comes first, so a longer old content leaves no tail behind the new bytes. The
        // size check above keeps the 32-bit casts exact.
        if (mmStatus resized = _MMMMSR(context, reference.buffer, static_cast<std::uint32_t>(bytes.size())))
            return resized;
        for (std::size_t at = 0; at < bytes.size();) {
            auto count = static_cast<std::uint16_t>(std::min<std::size_t>(piece, bytes.size() - at));
            if (_MMMMSS(context, reference.buffer, bytes.data() + at, static_cast<std::uint32_t>(at), count) != count)
                return mmFailed;
            at += count;
        }
        return mmOk;
    }
    Stream stream(context, reference, "wb");
    if (!stream.get()) return mmFailed;
    for (std::size_t at = 0; at < bytes.size();) {
        auto count = static_cast<std::uint16_t>(std::min<std::size_t>(piece, bytes.size() - at));
        if (_MMRPW(context, stream.get(), count, bytes.data() + at) != count) return mmFailed;
        at += count;
    }
    // Closing here, not in the destructor, lets a failure to finish the file reach the caller.
    return stream.close();
}

}  // namespace imagelib
