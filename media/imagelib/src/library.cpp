// The shared record in slot 7, the library's start and stop, its record, and the format list.
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <new>

#include "state.h"

namespace imagelib {

namespace {

constexpr std::uint8_t most_starts = 255;

// Gives null both for a null context and for an empty slot, so callers need only one check.
mmLibSlots* slots_of(yvContext* context) {
    return context ? static_cast<mmLibSlots*>(context->slot[yvSlotMedia]) : nullptr;
}

bool listed(const media::ImageFormat& f, std::uint32_t selector) {
    if (selector == mmilSelectImport) return f.readable;
    if (selector == mmilSelectExport) return f.writable;
    return true;
}

}  // namespace

// Null covers a null context, a missing shared record and a library that is not started; _MMILSD
// and _MMILG report all three as mmNotStarted.
LibraryState* state_of(yvContext* context) {
    mmLibSlots* slots = slots_of(context);
    return slots ? static_cast<LibraryState*>(slots->image) : nullptr;
}

// Reads at most four characters, so a field without a closing zero is still handled.
std::string type_code(const char (&field)[mmilCodeSize]) {
    return std::string(field, strnlen(field, 4));
}

}  // namespace imagelib

using namespace imagelib;

// Calling it again keeps the existing record, and with it the fields that started libraries have
// set.
IMAGELIB_API mmStatus _MMLSC(yvContext* context) {
    if (!context) return mmMissing;
    if (context->slot[yvSlotMedia]) return mmOk;
    auto* slots = static_cast<mmLibSlots*>(_UIAPCAL(context, sizeof(mmLibSlots)));
    if (!slots) return mmNoMemory;
    *slots = mmLibSlots{};
    context->slot[yvSlotMedia] = slots;
    return mmOk;
}

// A field that is still set means its library is running and would lose its state, so all six must
// be null before the record goes.
IMAGELIB_API mmStatus _MMLSD(yvContext* context) {
    mmLibSlots* slots = slots_of(context);
    if (!slots) return mmOk;
    if (slots->image || slots->sound || slots->video || slots->widgets || slots->players || slots->codecs)
        return mmWrongState;
    _UIAPCFR(context, slots);
    // Clearing the slot lets _MMLSC make a new record later and keeps slots_of from returning
    // freed memory.
    context->slot[yvSlotMedia] = nullptr;
    return mmOk;
}

IMAGELIB_API mmLibSlots* _MMLSG(yvContext* context) {
    return slots_of(context);
}

// The first start makes the state, and later ones only raise its count. Each successful start
// needs its own _MMILSD.
IMAGELIB_API mmStatus _MMILST(yvContext* context) {
    mmLibSlots* slots = slots_of(context);
    if (!slots) return mmMissing;
    if (auto* state = static_cast<LibraryState*>(slots->image)) {
        // A refused start leaves the count as it was, so it must not be matched by a stop.
        if (state->use_count == most_starts) return mmWrongState;
        ++state->use_count;
        return mmOk;
    }
    auto* state = new (std::nothrow) LibraryState;
    if (!state) return mmNoMemory;
    state->use_count = 1;
    slots->image = state;
    return mmOk;
}

IMAGELIB_API mmStatus _MMILSD(yvContext* context) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (--state->use_count == 0) {
        // The field is cleared before the state is deleted, which lets _MMLSD free the shared
        // record and a later _MMILST begin afresh.
        slots_of(context)->image = nullptr;
        delete state;
    }
    return mmOk;
}

IMAGELIB_API mmStatus _MMILG(yvContext* context, mmilLibRecord* record) {
    if (!record) return mmMissing;
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (!(record->mask & mmilLibOptions)) return mmMaskMissing;
    // Points into the library's state, so the pointer ends with the last _MMILSD.
    record->options = &state->options;
    return mmOk;
}

IMAGELIB_API void _MMILF(yvContext*, mmilLibRecord*) {}

// Gathers the matching formats first, so that the entries can be allocated in one block of the
// right size. It does not need the library to be started.
IMAGELIB_API mmilFormatList* _MMILFLC(yvContext* context, uint32_t selector, uint32_t) {
    if (!context) return nullptr;
    std::vector<const media::ImageFormat*> chosen;
    for (const media::ImageFormat& f : media::image_formats())
        if (listed(f, selector)) chosen.push_back(&f);
    auto* list = static_cast<mmilFormatList*>(_UIAPCAL(context, sizeof(mmilFormatList)));
    if (!list) return nullptr;
    *list = mmilFormatList{};
    // No match is not a failure: the list comes back with count 0 and null entries.
    if (chosen.empty()) return list;
    list->entries = static_cast<mmilFormatEntry*>(_UIAPCAL(context, chosen.size() * sizeof(mmilFormatEntry)));
    if (!list->entries) {
        _UIAPCFR(context, list);
        return nullptr;
    }
    for (const media::ImageFormat* f : chosen) {
        mmilFormatEntry& e = list->entries[list->count++];
        // Zeroing the entry and copying one character less than each field holds keeps the strings
        // terminated, even where strncpy cuts a long one short.
        e = mmilFormatEntry{};
        e.flags = selector;
        std::strncpy(e.code, f->code, mmilCodeSize - 1);
        std::strncpy(e.description, f->description, mmilDescriptionSize - 1);
        std::strncpy(e.extension, f->extension, sizeof e.extension - 1);
        e.import_capability = f->readable;
        e.export_capability = f->writable;
        e.data_types = f->data_types;
    }
    return list;
}

// The entries are freed first, because their address is kept in the list.
IMAGELIB_API void _MMILFLD(yvContext* context, mmilFormatList* list) {
    if (!list) return;
    _UIAPCFR(context, list->entries);
    _UIAPCFR(context, list);
}

// Compares at most the first four characters of the code, so a longer string is judged by its
// beginning.
IMAGELIB_API int _MMILAC(yvContext*, const char* code, int32_t data_type, uint16_t codec) {
    if (!code || codec != mmilCodecNone) return 0;
    const media::ImageFormat* f = media::find_image_format(std::string_view(code, strnlen(code, 4)));
    if (!f || !f->writable) return 0;
    if (data_type == mmilDataAutomatic) return 1;
    // A data type is one bit of the mask.
    auto bit = static_cast<uint32_t>(data_type);
    // Exactly one bit may be set: 768 is 512 and 256 together, so 768 & 767 leaves 512 and the
    // answer is 0. The test for a positive value is needed as well, since the lowest negative
    // number also has a single bit set.
    return data_type > 0 && (bit & (bit - 1)) == 0 && (f->data_types & bit) != 0;
}
