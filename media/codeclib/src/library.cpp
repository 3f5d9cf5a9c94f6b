// Start and stop, the codec list, codec information and lookup.
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <new>

#include "state.h"

namespace codeclib {

namespace {

// The count is kept in one byte; another start at 255 would wrap it to 0 and lose track of the
// open starts.
constexpr std::uint8_t most_starts = 255;
// Codes are compared and copied by exactly this many letters, without a closing zero.
constexpr std::size_t code_letters = 4;
constexpr std::size_t longest_name = 255;  // its length must fit the length byte

}  // namespace

// Null covers two cases: the context has no slots record, or its codec slot is empty. Callers
// report both as not started.
LibraryState* state_of(yvContext* context) {
    mmLibSlots* slots = _MMLSG(context);
    return slots ? static_cast<LibraryState*>(slots->codecs) : nullptr;
}

}  // namespace codeclib

using namespace codeclib;

// Callers read entries by fixed offsets. The code has 5 bytes, from 6 to 10, which leaves room for
// a closing zero.
static_assert(sizeof(mmclCodecEntry) == 288 && offsetof(mmclCodecEntry, id) == 4 &&
              offsetof(mmclCodecEntry, code) == 6 && offsetof(mmclCodecEntry, description) == 11 &&
              offsetof(mmclCodecEntry, data_types) == 268 && offsetof(mmclCodecEntry, quality) == 272 &&
              offsetof(mmclCodecEntry, offered) == 280);
// Here byte 10 is the name's length, so the code has just 4 bytes and no closing zero.
static_assert(sizeof(mmclCodecInfo) == 288 && offsetof(mmclCodecInfo, code) == 6 &&
              offsetof(mmclCodecInfo, name_length) == 10 && offsetof(mmclCodecInfo, name) == 11 &&
              offsetof(mmclCodecInfo, data_types) == 268);
static_assert(offsetof(mmclMeasure, frames) == 8);

CODECLIB_API mmStatus _MMCLST(yvContext* context, const mmclStartRecord* record) {
    mmLibSlots* slots = _MMLSG(context);
    if (!slots) return mmMissing;
    // Checked before the count changes, so a refused start needs no matching stop.
    if (record && (record->flags & mmclStartOptions) && !record->options) return mmMissing;
    if (auto* state = static_cast<LibraryState*>(slots->codecs)) {
        // Further starts share one state and only raise its count; each needs its own stop.
        if (state->use_count == most_starts) return mmWrongState;
        ++state->use_count;
        return mmOk;
    }
    auto* state = new (std::nothrow) LibraryState;
    if (!state) return mmNoMemory;
    state->use_count = 1;
    slots->codecs = state;
    return mmOk;
}

CODECLIB_API mmStatus _MMCLSD(yvContext* context) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (--state->use_count == 0) {
        // The slot is cleared along with the state, so state_of reports the library as stopped.
        // Deleting the state also destroys runs left open.
        _MMLSG(context)->codecs = nullptr;
        delete state;
    }
    return mmOk;
}

// The caller owns the result and gives it back through _MMCLLD. The last two arguments have no
// effect.
CODECLIB_API mmclCodecList* _MMCLLC(yvContext* context, uint16_t kind, uint16_t, uint16_t) {
    if (!state_of(context)) return nullptr;
    const auto codecs = all_codecs();
    auto* list = static_cast<mmclCodecList*>(_UIAPCAL(context, sizeof(mmclCodecList)));
    if (!list) return nullptr;
    list->count = 0;
    list->entries = static_cast<mmclCodecEntry*>(_UIAPCAL(context, codecs.size() * sizeof(mmclCodecEntry)));
    if (!list->entries) {
        _UIAPCFR(context, list);
        return nullptr;
    }
    for (const Codec& codec : codecs) {
        mmclCodecEntry& e = list->entries[list->count++];
        // Zeroing first guarantees closing zeros, as strncpy copies at most one byte less than
        // each field holds.
        std::memset(&e, 0, sizeof e);
        e.flags = kind;
        e.id = static_cast<int16_t>(codec.id);
        std::strncpy(e.code, codec.code, mmclCodeSize - 1);
        std::strncpy(e.description, codec.description, mmclDescriptionSize - 1);
        e.data_types = codec.data_types;
        e.offered = 1;
    }
    return list;
}

CODECLIB_API void _MMCLLD(yvContext* context, mmclCodecList* list) {
    if (!list) return;
    // The entries go first, since their address is stored in the list.
    _UIAPCFR(context, list->entries);
    _UIAPCFR(context, list);
}

// The mask is input: fields whose bit is clear keep their contents.
CODECLIB_API mmStatus _MMCLIG(yvContext* context, uint16_t index, mmclCodecInfo* info) {
    if (!state_of(context)) return mmNotStarted;
    if (!info) return mmMissing;
    const Codec* codec = find_codec(index);
    if (!codec) return mmNotFound;
    // A closing zero would land on `name_length`.
    if (info->mask & mmclInfoCode) std::memcpy(info->code, codec->code, code_letters);
    if (info->mask & mmclInfoName) {
        const std::size_t length = strnlen(codec->description, longest_name);
        info->name_length = static_cast<uint8_t>(length);
        std::memcpy(info->name, codec->description, length);
        // The longest name puts this zero at index 255, offset 266, still before `data_types` at
        // 268.
        info->name[length] = '\0';
    }
    if (info->mask & mmclInfoDataTypes) info->data_types = codec->data_types;
    return mmOk;
}

// Information is copied into the caller's record, so there is nothing to release.
CODECLIB_API void _MMCLIF(yvContext*, mmclCodecInfo*) {}

// A result of 0 means nothing was found; the uncompressed codec, whose id is the same, is skipped
// in the search.
CODECLIB_API uint16_t _MMCLLK(yvContext* context, const char* code, int32_t data_type, uint16_t reserved) {
    if (!code || reserved != 0 || !state_of(context)) return 0;
    // One shared bit is enough: asking for -1 sets all bits and accepts any codec with that code.
    const auto asked = static_cast<uint32_t>(data_type);
    for (const Codec& codec : all_codecs())
        if (codec.id != mmclCodecNone && std::strncmp(codec.code, code, code_letters) == 0 &&
            (codec.data_types & asked))
            return codec.id;
    return 0;
}
