// Streams on a long field of an object-store session. Opening for writing destroys the field first, so that the
// data starts over; the store keeps no length of its own beyond what has been written.
#include "stream.h"

#include <objstore/session.h>

namespace medstrm {
namespace {

constexpr int16_t binary_field = 1;  // the long-field calls' option: the field holds bytes, not text
constexpr int stored = 1;            // the object store's success

const mmrpStoreRef& field(const mmrpStream& stream) {
    return stream.reference.store;
}

int32_t field_length(yvContext* context, const mmrpStream& stream) {
    const mmrpStoreRef& f = field(stream);
    return _QZSLEN(context, f.session, f.table, f.module, f.id);
}

mmStatus open_store(yvContext* context, mmrpStream& stream) {
    const mmrpStoreRef& f = field(stream);
    stream.capacity = no_limit;
    if (mode_has(stream, 'r')) {
        int32_t length = field_length(context, stream);
        if (length < 0) return mmFailed;
        stream.data_size = static_cast<uint32_t>(length);
    } else {
        _QZSLDS(context, f.session, f.table, f.module, f.id);
        stream.data_size = 0;
    }
    return mmOk;
}

uint32_t read_store(yvContext* context, mmrpStream& stream, void* buffer, uint32_t count) {
    const mmrpStoreRef& f = field(stream);
    auto at = static_cast<int32_t>(stream.position);
    if (_QZSLRD(context, f.session, f.table, f.module, f.id, at, static_cast<int32_t>(count), buffer, binary_field) ==
        stored)
        return count;
    // The field may be shorter than the stream believed: read what is there.
    int32_t length = field_length(context, stream);
    if (length < 0 || int64_t{length} - at >= count || length <= at) return 0;
    int32_t rest = length - at;
    return _QZSLRD(context, f.session, f.table, f.module, f.id, at, rest, buffer, binary_field) == stored
               ? static_cast<uint32_t>(rest)
               : 0;
}

uint32_t write_store(yvContext* context, mmrpStream& stream, const void* buffer, uint32_t count) {
    const mmrpStoreRef& f = field(stream);
    auto at = static_cast<int32_t>(stream.position);
    return _QZSLWR(context, f.session, f.table, f.module, f.id, at, static_cast<int32_t>(count), buffer,
                   binary_field) == stored
               ? count
               : 0;
}

bool unlimited(yvContext*, mmrpStream&, uint32_t) {
    return true;
}

int reposition_store(yvContext*, mmrpStream&, int32_t, uint16_t, uint32_t) {
    return 1;
}

mmStatus close_store(yvContext*, mmrpStream&) {
    return mmOk;
}

}  // namespace

const Kind store_kind{mmrpKindStore, open_store,       read_store, write_store,
                      unlimited,     reposition_store, nullptr,    close_store};

}  // namespace medstrm
