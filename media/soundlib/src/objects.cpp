// Sound objects: creation over a registered format, attributes, and the streaming state machine.
#include <viewkit/viewkit.h>

#include <cstring>

#include "state.h"

namespace soundlib {

namespace {

constexpr std::uint32_t sample_form_flags = mmosAttrRate | mmosAttrDataType | mmosAttrEncoding;

/// The data length in bytes from the handler: its own result, mmFailed when it has no slot to tell.
mmStatus data_length(yvContext* context, mmosObject* object, std::uint32_t& length) {
    // Every object that reaches here has its entry set, because _MMOSOC stores it before opening
    // the handler. The pointer goes into the entry that find_format returned, so that entry must
    // outlive the object.
    const mmosFormatOps& ops = object->entry->ops;
    if (!ops.get_extra) return mmFailed;
    mmosExtraInfo extra{};
    extra.flags = mmosExtraLength;
    mmStatus status = ops.get_extra(context, object->handler, &extra);
    // Runs whatever get_extra answered, since the handler may have put something into extra before
    // it failed.
    if (ops.free_extra) ops.free_extra(context, object->handler, &extra);
    // On failure length keeps the caller's value, so callers have to test the status before using
    // it.
    if (status == mmOk) length = extra.data_length;
    return status;
}

std::uint32_t length_in_samples(mmosObject* object, std::uint32_t bytes) {
    // Rounds down: 7 bytes in 2-byte frames give 3 samples. The object's data type must be one for
    // which frame_bytes is not zero, as it is the divisor.
    return bytes / frame_bytes(object->attributes.data_type);
}

// Gives back the object's own copy of the reference before the memory that holds it. The handler
// is not touched, so it must be closed first.
void destroy(yvContext* context, mmosObject* object) {
    _MMRPF(context, &object->attributes.reference);
    _UIAPCFR(context, object);
}

}  // namespace

// Depends on the object's data type as well as the handler's byte count, so during creation it
// works only after the described form has been copied in. On failure samples is left unset.
bool sound_length(yvContext* context, mmosObject* object, std::uint32_t& samples) {
    std::uint32_t bytes = 0;
    if (data_length(context, object, bytes) != mmOk) return false;
    samples = length_in_samples(object, bytes);
    return true;
}

}  // namespace soundlib

using namespace soundlib;

SOUNDLIB_API mmosObject* _MMOSOC(yvContext* context, mmosObjAttrs* attributes) {
    LibraryState* state = state_of(context);
    if (!state || !attributes || !(attributes->flags & mmosAttrReference)) return nullptr;
    // The zero fill covers whatever part of the code the four copied bytes do not reach.
    char type[mmosCodeSize] = {};
    if (attributes->flags & mmosAttrType) {
        std::memcpy(type, attributes->type, 4);
    } else if (_MMOSOID(context, attributes, type) != mmOk) {
        return nullptr;
    }
    const mmosFormatEntry* entry = find_format(state, type);
    if (!entry || !entry->ops.open) return nullptr;
    // A sound being created has no samples yet, so only position 0 can be asked for. The test
    // comes before the allocation and leaves nothing to undo.
    if ((attributes->flags & mmosAttrPosition) && (attributes->flags & mmosAttrMode) &&
        attributes->mode == mmosOpenCreate && attributes->position != 0)
        return nullptr;

    auto* object = static_cast<mmosObject*>(_UIAPCAL(context, sizeof(mmosObject)));
    if (!object) return nullptr;
    std::memset(object, 0, sizeof *object);
    mmosObjAttrs& own = object->attributes;
    std::memcpy(own.type, type, sizeof own.type);
    own.handler_value = 1;
    own.max_size = mmosDefaultMaxSize;
    // The object keeps its own copy of the reference. Until that copy exists, failure frees only
    // the memory; from here on destroy has to release both.
    if (_MMRPCP(context, &own.reference, &attributes->reference) != mmOk) {
        _UIAPCFR(context, object);
        return nullptr;
    }
    const std::uint32_t flags = attributes->flags;
    if (flags & mmosAttrMode) own.mode = attributes->mode;
    if (flags & mmosAttrHandlerValue) own.handler_value = attributes->handler_value;
    if (flags & mmosAttrMaxSize) own.max_size = attributes->max_size;
    if (flags & mmosAttrPosition) own.position = attributes->position;
    if (flags & mmosAttrCallback) {
        own.callback = attributes->callback;
        own.callback_context = attributes->callback_context;
    }
    object->entry = entry;
    // The handler gets the caller's attributes, not the object's. A requested rate, data type,
    // encoding or compression therefore reaches the object only if the handler takes it up and
    // describe reports it back.
    object->handler = entry->ops.open(context, attributes);
    if (!object->handler) {
        destroy(context, object);
        return nullptr;
    }
    // For failures after the handler has opened: it is closed while the object and its reference
    // still exist, and only then are those released.
    auto fail = [&]() -> mmosObject* {
        if (entry->ops.close) entry->ops.close(context, object->handler);
        destroy(context, object);
        return nullptr;
    };
    mmosStreamFormat format{};
    if (!entry->ops.describe || entry->ops.describe(context, object->handler, &format) != mmOk) return fail();
    own.rate = format.rate;
    own.data_type = format.data_type;
    own.encoding = format.encoding;
    own.compression = format.compression;
    if (flags & mmosAttrPosition) {
        std::uint32_t samples = 0;
        // A position equal to the length is accepted and means the end: with 500 samples, 500
        // passes and 501 fails the whole creation.
        if (!sound_length(context, object, samples) || own.position > samples) return fail();
    }
    object->stream_state = idle;
    return object;
}

SOUNDLIB_API void _MMOSOD(yvContext* context, mmosObject* object) {
    if (!object) return;
    forget_object(context, object);
    const mmosFormatOps& ops = object->entry->ops;
    // A stream still running is finished before the handler closes. The statuses of finish and
    // close are dropped, so a caller who needs to know whether the data was written should call
    // _MMOSOFS first.
    if (object->stream_state != idle && ops.finish) ops.finish(context, object->handler);
    if (ops.close) ops.close(context, object->handler);
    destroy(context, object);
}

// The handler owns the size limit, which _MMOSOTS can change without touching the object, so it is
// fetched again here. All attributes are copied out whichever flags are set; the flags themselves
// stay the caller's.
SOUNDLIB_API mmStatus _MMOSOG(yvContext* context, mmosObject* object, mmosObjAttrs* attributes) {
    if (!object || !attributes) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    if (ops.get_extra) {
        mmosExtraInfo extra{};
        extra.flags = mmosExtraMaxSize;
        if (ops.get_extra(context, object->handler, &extra) == mmOk) object->attributes.max_size = extra.max_size;
        if (ops.free_extra) ops.free_extra(context, object->handler, &extra);
    }
    std::uint32_t flags = attributes->flags;
    *attributes = object->attributes;
    attributes->flags = flags;
    return mmOk;
}

SOUNDLIB_API void _MMOSOF(yvContext*, mmosObjAttrs*) {}

// Takes form, compression, callback and position; any other flag is ignored. It changes the object
// alone, and a SoundFile picks up a new form when writing starts.
SOUNDLIB_API mmStatus _MMOSOS(yvContext* context, mmosObject* object, mmosObjAttrs* attributes) {
    if (!object || !attributes) return mmMissing;
    std::uint32_t length = 0;
    if (data_length(context, object, length) != mmOk) return mmFailed;
    const std::uint32_t flags = attributes->flags;
    mmosObjAttrs& own = object->attributes;
    struct FormField {
        std::uint32_t flag;
        std::int32_t mmosObjAttrs::*field;
    };
    constexpr FormField form[] = {{mmosAttrRate, &mmosObjAttrs::rate},
                                  {mmosAttrDataType, &mmosObjAttrs::data_type},
                                  {mmosAttrEncoding, &mmosObjAttrs::encoding}};
    for (const FormField& f : form) {
        if (!(flags & f.flag)) continue;
        // The form says how stored bytes are read, so it is fixed once there is data. As length is
        // the same for every field, a refusal here or for compression comes before anything has
        // been changed.
        if (length != 0) return mmFailed;
        own.*f.field = attributes->*f.field;
    }
    if (flags & mmosAttrCompression) {
        if (length != 0) return mmFailed;
        own.compression = attributes->compression;
    }
    if (flags & mmosAttrCallback) {
        own.callback = attributes->callback;
        own.callback_context = attributes->callback_context;
    }
    if (flags & mmosAttrPosition) {
        std::uint32_t samples = length_in_samples(object, length);
        // Too large a position is clamped, not refused, and the caller sees the result: with 100
        // bytes in 2-byte frames, 80 becomes 50 in both structures.
        if (attributes->position > samples) attributes->position = samples;
        own.position = attributes->position;
    }
    return mmOk;
}

SOUNDLIB_API mmStatus _MMOSOST(yvContext* context, mmosObject* object, mmosStreamFormat* format, uint32_t start,
                               uint16_t mode) {
    if (!object || !format) return mmMissing;
    std::uint32_t bytes = 0;
    if (mmStatus status = data_length(context, object, bytes); status != mmOk) return status;
    // Starting exactly at the end is allowed, which is how a writer appends.
    if (start > length_in_samples(object, bytes)) return mmWrongState;
    const mmosFormatOps& ops = object->entry->ops;
    if (object->stream_state != idle || !ops.start) return mmFailed;
    mmStatus status = ops.start(context, object->handler, object, format, start, mode);
    // Only a successful start leaves idle, so after a failure the caller can start again without
    // finishing.
    if (status == mmOk) object->stream_state = started;
    return status;
}

SOUNDLIB_API mmStatus _MMOSOFT(yvContext* context, mmosObject* object, uint32_t count, void* buffer) {
    if (!object) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    // The first successful transfer fixes the direction: after a fetch, put is refused until the
    // stream is finished and started anew. A failed transfer leaves the state as it was.
    if ((object->stream_state != started && object->stream_state != fetching) || !ops.fetch) return mmWrongState;
    mmStatus status = ops.fetch(context, object->handler, count, buffer);
    if (status == mmOk) object->stream_state = fetching;
    return status;
}

SOUNDLIB_API mmStatus _MMOSOPT(yvContext* context, mmosObject* object, uint32_t count, void* buffer) {
    if (!object) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    if ((object->stream_state != started && object->stream_state != putting) || !ops.put) return mmWrongState;
    mmStatus status = ops.put(context, object->handler, count, buffer);
    if (status == mmOk) object->stream_state = putting;
    return status;
}

SOUNDLIB_API mmStatus _MMOSOFS(yvContext* context, mmosObject* object) {
    if (!object) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    if (object->stream_state == idle || !ops.finish) return mmWrongState;
    mmStatus status = ops.finish(context, object->handler);
    // If finish fails the stream stays active, so the caller can finish again. A SoundFile then
    // repeats the rewrite, because its dirty_ mark is still set.
    if (status == mmOk) object->stream_state = idle;
    return status;
}

SOUNDLIB_API mmStatus _MMOSOTG(yvContext* context, mmosObject* object, mmosExtraInfo* extra) {
    if (!object || !extra) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    return ops.get_extra ? ops.get_extra(context, object->handler, extra) : mmBadArgument;
}

SOUNDLIB_API mmStatus _MMOSOTS(yvContext* context, mmosObject* object, mmosExtraInfo* extra) {
    if (!object || !extra) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    return ops.set_extra ? ops.set_extra(context, object->handler, extra) : mmBadArgument;
}

SOUNDLIB_API mmStatus _MMOSOTF(yvContext* context, mmosObject* object, mmosExtraInfo* extra) {
    if (!object || !extra) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    // Without a slot there is nothing to release, so this succeeds where the get and set calls
    // report mmBadArgument.
    return ops.free_extra ? ops.free_extra(context, object->handler, extra) : mmOk;
}

SOUNDLIB_API mmStatus _MMOSODC(yvContext* context, mmosObject* object, mmosStreamFormat* format) {
    if (!object || !format) return mmMissing;
    const mmosFormatOps& ops = object->entry->ops;
    return ops.describe ? ops.describe(context, object->handler, format) : mmBadArgument;
}

SOUNDLIB_API mmStatus _MMOSOCS(yvContext* context, mmosObject* object, int16_t cursor) {
    if (!object) return mmMissing;
    (void)context;
    return sound_file_set_cursor(object, cursor);
}
