// Streams on a segmented buffer. Writing past the buffer's size grows it by half again plus the write, so that
// many small writes cost few resizes; the buffer is not trimmed at the close.
#include "stream.h"

#include <algorithm>

namespace medstrm {
namespace {

mmStatus open_memory(yvContext* context, mmrpStream& stream) {
    if (!stream.reference.buffer) return mmMissing;
    stream.capacity = _MMMMGS(context, stream.reference.buffer);
    stream.data_size = mode_has(stream, 'r') ? stream.capacity : 0;
    return mmOk;
}

uint32_t read_memory(yvContext* context, mmrpStream& stream, void* buffer, uint32_t count) {
    return _MMMMSG(context, stream.reference.buffer, buffer, stream.position, static_cast<uint16_t>(count));
}

uint32_t write_memory(yvContext* context, mmrpStream& stream, const void* buffer, uint32_t count) {
    return _MMMMSS(context, stream.reference.buffer, buffer, stream.position, static_cast<uint16_t>(count));
}

bool grow_memory(yvContext* context, mmrpStream& stream, uint32_t count) {
    uint64_t size = stream.capacity == 0 ? count : uint64_t{stream.capacity} * 3 / 2 + count;
    size = std::min<uint64_t>(size, UINT32_MAX);
    if (uint64_t{stream.position} + count > size) return false;
    if (_MMMMSR(context, stream.reference.buffer, static_cast<uint32_t>(size)) != mmOk) return false;
    stream.capacity = static_cast<uint32_t>(size);
    return true;
}

int reposition_memory(yvContext*, mmrpStream&, int32_t, uint16_t, uint32_t) {
    return 1;
}

mmStatus close_memory(yvContext*, mmrpStream&) {
    return mmOk;
}

}  // namespace

const Kind memory_kind{mmrpKindMemory, open_memory,       read_memory, write_memory,
                       grow_memory,    reposition_memory, nullptr,     close_memory};

}  // namespace medstrm
