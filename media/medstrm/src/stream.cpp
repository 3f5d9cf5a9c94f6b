// The stream rules shared by every storage kind: modes, clipping, growth of the data size, the range of seeks.
// Callback streams (kind 16) keep their own position and size, so each operation hands them straight on.
#include "stream.h"

#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace medstrm {
namespace {

// One byte of the stream's mode field stays free for the terminating zero.
constexpr size_t most_mode_letters = mmrpModeSize - 1;
// One more than the largest 16-bit count, so with this much left no single read can pass the end.
constexpr uint32_t clip_limit = 65536;  // a read is clipped to the data only when less than this remains

// Answers null for a code outside the table, which makes open fail. Callback streams are not
// looked up here, so their stream.kind stays null and each operation must test is_callback before
// using it.
const Kind* kind_of(uint32_t code) {
    static constexpr const Kind* kinds[] = {&memory_kind, &file_kind, &store_kind, &database_kind};
    for (const Kind* kind : kinds) {
        if (kind->code == code) return kind;
    }
    return nullptr;
}

bool is_callback(const mmrpStream& stream) {
    return stream.reference.kind == mmrpKindCallback;
}

const mmrpCallbackRef& callbacks(const mmrpStream& stream) {
    return stream.reference.callbacks;
}

mmStatus open_callbacks(mmrpStream& stream) {
    stream.handle = callbacks(stream).open(callbacks(stream).context, stream.mode);
    return stream.handle ? mmOk : mmFailed;
}

// Frees the record and its strings but does not close the storage. The strings go first because
// the pointers to them lie inside the record, which was built by placement new and so needs its
// destructor called by hand.
void release(yvContext* context, mmrpStream* stream) {
    free_reference(context, stream->reference);
    stream->~mmrpStream();
    _UIAPCFR(context, stream);
}

}  // namespace

// The letter must not be '\0', since strchr would find the terminator and answer true.
bool mode_has(const mmrpStream& stream, char letter) {
    return std::strchr(stream.mode, letter) != nullptr;
}
bool can_read(const mmrpStream& stream) {
    return mode_has(stream, 'r') || mode_has(stream, '+');
}
bool can_write(const mmrpStream& stream) {
    return mode_has(stream, 'w') || mode_has(stream, '+');
}

mmrpStream* open(yvContext* context, const mmrpRef& reference, const char* mode) {
    // Looks at one letter beyond the limit at most, enough to tell a mode that is too long without
    // measuring all of it.
    size_t letters = strnlen(mode, most_mode_letters + 1);
    if (letters > most_mode_letters) return nullptr;
    if (!std::memchr(mode, 'r', letters) && !std::memchr(mode, 'w', letters)) return nullptr;
    void* memory = _UIAPCAL(context, sizeof(mmrpStream));
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(mmrpStream));
    // Sets file to -1, which the zero fill cannot do; 0 is a valid descriptor.
    auto* stream = new (memory) mmrpStream{};
    // When copying a file name or where-clause fails, the copied pointer has been nulled, so
    // release does not free the source's string.
    if (copy_reference(context, stream->reference, reference) != mmOk) {
        release(context, stream);
        return nullptr;
    }
    // Copies no terminator; the zeroed field supplies it. The mode must be in place before the
    // kind's open, which reads it.
    std::memcpy(stream->mode, mode, letters);
    mmStatus status = mmFailed;
    if (is_callback(*stream)) {
        status = open_callbacks(*stream);
    } else if ((stream->kind = kind_of(stream->reference.kind))) {
        status = stream->kind->open(context, *stream);
    }
    // The kind's close is not called here, so a kind's open that fails must give back what it
    // took, as file_kind does with its descriptor and buffer.
    if (status != mmOk) {
        release(context, stream);
        return nullptr;
    }
    stream->position = 0;
    return stream;
}

mmStatus close(yvContext* context, mmrpStream* stream) {
    if (!stream) return mmOk;
    mmStatus status = mmOk;
    if (is_callback(*stream)) {
        callbacks(*stream).close(callbacks(*stream).context, stream->handle);
    } else {
        status = stream->kind->close(context, *stream);
    }
    // Runs whatever the close answered, so a failed close cannot be tried again.
    release(context, stream);
    return status;
}

uint16_t read(yvContext* context, mmrpStream& stream, uint16_t count, void* buffer) {
    if (!can_read(stream)) return 0;
    if (is_callback(stream)) return callbacks(stream).read(callbacks(stream).context, stream.handle, count, buffer);
    uint32_t wanted = count;
    // Tested first so that the subtraction below cannot wrap. With data_size 100 and position 90,
    // a read of 40 is clipped to 10.
    if (stream.position >= stream.data_size) {
        wanted = 0;
    } else if (stream.data_size - stream.position < clip_limit) {
        wanted = std::min(wanted, stream.data_size - stream.position);
    }
    uint32_t got = wanted ? stream.kind->read(context, stream, buffer, wanted) : 0;
    // Set after the kind's read, which therefore still sees where the read before it started. It
    // changes even when no bytes came.
    stream.previous_position = stream.position;
    stream.position += got;
    return static_cast<uint16_t>(got);
}

uint16_t write(yvContext* context, mmrpStream& stream, uint16_t count, const void* buffer) {
    if (!can_write(stream)) return 0;
    if (is_callback(stream)) return callbacks(stream).write(callbacks(stream).context, stream.handle, count, buffer);
    // Added in 64 bits, so a sum past the 32-bit range is refused instead of wrapping to a small
    // position.
    uint64_t end = uint64_t{stream.position} + count;
    if (end > UINT32_MAX) return 0;  // positions are 32-bit
    // Kinds with capacity no_limit never get here, as the line above has already refused any
    // larger end. A memory stream of capacity 100 at position 90 writing 20 has end 110 and grows
    // to 170.
    if (end > stream.capacity && !stream.kind->make_room(context, stream, count)) return 0;
    uint32_t got = count ? stream.kind->write(context, stream, buffer, count) : 0;
    stream.position += got;
    // Overwriting inside the data leaves the size alone: 10 bytes at position 40 of 100 move the
    // position to 50 and keep 100.
    stream.data_size = std::max(stream.data_size, stream.position);
    return static_cast<uint16_t>(got);
}

int seek(yvContext* context, mmrpStream& stream, int32_t offset, uint16_t origin) {
    if (is_callback(stream)) return callbacks(stream).seek(callbacks(stream).context, stream.handle, offset, origin);
    int64_t target;
    switch (origin) {
        case mmrpSeekStart:
            // The offset's bits are taken as unsigned, so positions of 2 GB and more can be
            // reached from the start.
            target = static_cast<uint32_t>(offset);
            break;
        case mmrpSeekCurrent:
            target = int64_t{stream.position} + offset;
            break;
        case mmrpSeekEnd:
            if (offset > 0) return 0;
            // A null measure means that the kind needs no measuring step, as with memory, files
            // and store fields.
            if (stream.kind->measure && !stream.kind->measure(context, stream)) return 0;
            target = int64_t{stream.data_size} + offset;
            break;
        default:  // no other origin exists
            return 0;
    }
    // The end itself is a valid target, but nothing beyond it, so a seek cannot leave a gap before
    // the next write.
    if (target < 0 || target > stream.data_size) return 0;
    // While this runs, stream.position still holds the old place; the new one is passed as target.
    int result = stream.kind->reposition(context, stream, offset, origin, static_cast<uint32_t>(target));
    stream.position = static_cast<uint32_t>(target);
    return result;
}

uint32_t tell(yvContext*, mmrpStream& stream) {
    if (is_callback(stream)) return callbacks(stream).tell(callbacks(stream).context, stream.handle);
    return stream.position;
}

}  // namespace medstrm
