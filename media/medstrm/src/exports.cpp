// The exported names: each checks its arguments and calls the readable operation.
#include "stream.h"

// Refuses null pointers only; the kind's own rules are checked in copy_reference. That overwrites
// destination without freeing what it held, so free an owned reference before reusing its record.
MEDSTRM_API mmStatus _MMRPCP(yvContext* context, mmrpRef* destination, const mmrpRef* source) {
    if (!destination || !source) return mmMissing;
    return medstrm::copy_reference(context, *destination, *source);
}

MEDSTRM_API mmStatus _MMRPF(yvContext* context, mmrpRef* reference) {
    if (reference) medstrm::free_reference(context, *reference);
    return mmOk;
}

// Every refusal comes back as the same null, so the caller learns no reason.
MEDSTRM_API mmrpStream* _MMRPO(yvContext* context, const mmrpRef* reference, const char* mode) {
    if (!reference || !mode) return nullptr;
    return medstrm::open(context, *reference, mode);
}

// A null stream needs no test here: medstrm::close answers mmOk for it. The stream's memory is
// gone afterwards even when the status reports a failure.
MEDSTRM_API mmStatus _MMRPC(yvContext* context, mmrpStream* stream) {
    return medstrm::close(context, stream);
}

MEDSTRM_API uint16_t _MMRPR(yvContext* context, mmrpStream* stream, uint16_t count, void* buffer) {
    if (!stream || !buffer) return 0;
    return medstrm::read(context, *stream, count, buffer);
}

// File streams count buffered bytes as written, so a later loss shows only in the status of
// _MMRPC.
MEDSTRM_API uint16_t _MMRPW(yvContext* context, mmrpStream* stream, uint16_t count, const void* buffer) {
    if (!stream || !buffer) return 0;
    return medstrm::write(context, *stream, count, buffer);
}

MEDSTRM_API int _MMRPS(yvContext* context, mmrpStream* stream, int32_t offset, uint16_t origin) {
    return stream ? medstrm::seek(context, *stream, offset, origin) : 0;
}

MEDSTRM_API uint32_t _MMRPT(yvContext* context, mmrpStream* stream) {
    return stream ? medstrm::tell(context, *stream) : 0;
}

MEDSTRM_API mmStatus _MMRPCS(yvContext*, mmrpStream* stream, void*, int16_t cursor) {
    return stream ? medstrm::change_cursor(*stream, cursor) : mmMissing;
}

// Only the value 1 means true; 2 counts as false.
MEDSTRM_API int _MMRPDBB_DATABASEBIND(yvContext* context, mmrpStream* stream, uint16_t first_is_data) {
    if (!stream) return mmMissing;
    if (stream->reference.kind != mmrpKindDatabase) return mmWrongState;
    return medstrm::bind_where_clause(context, *stream, first_is_data == 1);
}

// The count is in bits. With source_bit 7, destination_bit 3 and count 4, the high half of the
// first source byte lands in the low half of the first destination byte.
MEDSTRM_API void _MMUT_BITS_COPY(const void* source, void* destination, uint8_t source_bit, uint8_t destination_bit,
                                 uint32_t count) {
    if (!source || !destination) return;
    medstrm::copy_bits(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), source_bit,
                       destination_bit, count);
}

// A null source is allowed and makes destination an empty record with mmOk.
MEDSTRM_API mmStatus _MMUTCPYSTR(yvContext* context, uiString* destination, const uiString* source) {
    if (!destination) return mmMissing;
    return medstrm::copy_string(context, *destination, source);
}

MEDSTRM_API uint16_t _MMUTSTRLEN(yvContext*, const uiString* string) {
    return medstrm::string_length(string);
}
