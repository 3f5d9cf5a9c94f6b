// The slot functions that forward to a SoundFile.
#pragma once

#include <cstring>
#include <new>

namespace soundlib {

// Opens or creates a handler and returns it as an untyped pointer, or null on any refusal, so the
// reason for a failure doesn't reach the caller.
template <typename Handler>
void* open_sound_file(yvContext* context, mmosObjAttrs* attributes) {
    if (!attributes) return nullptr;
    // A request that states a mode must also name this format's type, compared over four
    // characters; without a mode the type is not checked.
    if ((attributes->flags & mmosAttrMode) &&
        (!(attributes->flags & mmosAttrType) || std::strncmp(attributes->type, Handler::type_code, 4) != 0))
        return nullptr;
    auto* handler = new (std::nothrow) Handler(context);
    if (!handler) return nullptr;
    if (!handler->take_attributes(*attributes)) {
        delete handler;
        return nullptr;
    }
    // Reads the handler's fields at each call, so the same test serves the settled form before
    // create and the form found by read.
    auto accepted = [&] {
        return _MMOSOCK(context, Handler::type_code, handler->rate, handler->encoding, handler->data_type,
                        handler->compression) != 0;
    };
    const bool creating = (attributes->flags & mmosAttrMode) && attributes->mode == mmosOpenCreate;
    // A form the format cannot hold is refused before a new file replaces what the reference holds.
    if (creating) handler->settle_new_form();
    mmStatus status = creating && !accepted() ? mmWrongState : creating ? handler->create() : handler->read();
    // For an existing file the form is known only once its header has been read, hence the check
    // here.
    if (status != mmOk || !accepted()) {
        delete handler;
        return nullptr;
    }
    // The slots take the pointer back as a SoundFile, so the conversion to the base must happen
    // before the type is lost.
    return static_cast<SoundFile*>(handler);
}

template <typename Handler>
mmosFormatOps sound_file_ops(int (*identify)(yvContext*, mmosObjAttrs*)) {
    mmosFormatOps ops{};
    ops.identify = identify;
    // The address of this instantiation also identifies the format: is_wav_handler compares
    // against it.
    ops.open = &open_sound_file<Handler>;
    ops.start = [](yvContext*, void* h, mmosObject* o, mmosStreamFormat* f, std::uint32_t s, std::uint16_t m) {
        return as_sound_file(h)->start(o, f, s, m);
    };
    ops.fetch = [](yvContext*, void* h, std::uint32_t n, void* b) { return as_sound_file(h)->fetch(n, b); };
    ops.put = [](yvContext*, void* h, std::uint32_t n, void* b) { return as_sound_file(h)->put(n, b); };
    ops.finish = [](yvContext*, void* h) { return as_sound_file(h)->finish(); };
    // The handler is deleted even when close fails, so it must not be used afterwards.
    ops.close = [](yvContext*, void* h) {
        SoundFile* file = as_sound_file(h);
        mmStatus status = file->close();
        delete file;
        return status;
    };
    ops.get_extra = [](yvContext*, void* h, mmosExtraInfo* e) { return as_sound_file(h)->get_extra(e); };
    ops.set_extra = [](yvContext*, void* h, mmosExtraInfo* e) { return as_sound_file(h)->set_extra(e); };
    ops.free_extra = [](yvContext*, void* h, mmosExtraInfo* e) { return as_sound_file(h)->free_extra(e); };
    ops.describe = [](yvContext*, void* h, mmosStreamFormat* f) { return as_sound_file(h)->describe(f); };
    return ops;
}

}  // namespace soundlib
