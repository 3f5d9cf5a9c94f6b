// Start and stop, the kept settings, the format registry and recognition.
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <cstring>

#include "state.h"

namespace videolib {

namespace {

// The largest value that the 8-bit use_count holds; one more start would wrap it to 0 while users
// remain.
constexpr std::uint8_t most_starts = 255;
// A code's letters without its NUL: "AVIFX" finds the AVIF entry, but "AVI" does not, because its
// NUL is compared with the F.
constexpr std::size_t compared_letters = 4;

// Both callers check that settings is not null before they come here, since it is dereferenced
// unchecked. The caller owns the copy; null means that memory ran out.
mmmmOptions* copy_settings(yvContext* context, const mmmmOptions* settings) {
    auto* copy = static_cast<mmmmOptions*>(_UIAPCAL(context, sizeof(mmmmOptions)));
    if (copy) *copy = *settings;
    return copy;
}

// The result points into the state itself, so it is valid only until the last stop frees that
// state.
const mmovFormatEntry* registered(LibraryState* state, const char* type) {
    if (!state || !type) return nullptr;
    for (std::uint16_t i = 0; i < state->format_count; ++i)
        if (std::strncmp(state->formats[i].type, type, compared_letters) == 0) return &state->formats[i];
    return nullptr;
}

}  // namespace

// Looked up anew through the shared record on each call. A missing record and an empty video field
// both give null, so callers need a single test.
LibraryState* state_of(yvContext* context) {
    mmLibSlots* slots = _MMLSG(context);
    return slots ? static_cast<LibraryState*>(slots->video) : nullptr;
}

std::string file_name_of(const mmrpRef& reference) {
    if (reference.kind != mmrpKindFile || !reference.file.text) return {};
    const char* text = reference.file.text;
    // A negative length marks NUL-terminated text; otherwise exactly that many characters are
    // taken, and no NUL is needed.
    return reference.file.length < 0 ? std::string(text)
                                     : std::string(text, static_cast<std::size_t>(reference.file.length));
}

}  // namespace videolib

using namespace videolib;

VIDEOLIB_API mmStatus _MMOVST(yvContext* context, const mmovStartRecord* start) {
    mmLibSlots* slots = _MMLSG(context);
    if (!slots) return mmFailed;
    if (auto* state = static_cast<LibraryState*>(slots->video)) {
        // Checked before the increment, so a refused start changes nothing and needs no matching
        // stop.
        if (state->use_count == most_starts) return mmFailed;
        ++state->use_count;
        return mmOk;
    }
    auto* state = static_cast<LibraryState*>(_UIAPCAL(context, sizeof(LibraryState)));
    if (!state) return mmNoMemory;
    std::memset(state, 0, sizeof *state);
    if (start && (start->mask & mmovStartSettings) && start->settings) {
        state->settings = copy_settings(context, start->settings);
        if (!state->settings) {
            _UIAPCFR(context, state);
            return mmNoMemory;
        }
    }
    state->formats[state->format_count++] = avi_format_entry();
    state->use_count = 1;
    // Published last: a start that fails earlier leaves the field null, and the next one begins
    // afresh.
    slots->video = state;
    return mmOk;
}

VIDEOLIB_API void _MMOVSD(yvContext* context) {
    LibraryState* state = state_of(context);
    // After two starts, the first stop takes the count from 2 to 1 and returns here; the second
    // reaches 0 and goes on to free the state.
    if (!state || --state->use_count > 0) return;
    _UIAPCFR(context, state->settings);
    _UIAPCFR(context, state);
    // With the field null, state_of reports the library as not started instead of returning freed
    // memory, and a new start builds a fresh state.
    _MMLSG(context)->video = nullptr;
}

VIDEOLIB_API mmStatus _MMOVG(yvContext* context, mmovSettingsRecord* record) {
    if (!record) return mmMissing;
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    // Cleared before the copy is tried, so _MMOVF finds nothing to free after mmNoMemory. On
    // mmNotStarted the record is left as it came, so callers should zero it first.
    record->settings = nullptr;
    if (!state->settings) return mmOk;
    record->settings = copy_settings(context, state->settings);
    return record->settings ? mmOk : mmNoMemory;
}

VIDEOLIB_API void _MMOVF(yvContext* context, mmovSettingsRecord* record) {
    if (!record || !record->settings) return;
    _UIAPCFR(context, record->settings);
    // Makes a second call on the same record do nothing.
    record->settings = nullptr;
}

VIDEOLIB_API mmovFormatTable* _MMOVFTC(yvContext* context, uint32_t tag) {
    LibraryState* state = state_of(context);
    if (!state) return nullptr;
    auto* table = static_cast<mmovFormatTable*>(_UIAPCAL(context, sizeof(mmovFormatTable)));
    if (!table) return nullptr;
    table->count = state->format_count;
    table->entries = static_cast<mmovFormatEntry*>(_UIAPCAL(context, state->format_count * sizeof(mmovFormatEntry)));
    if (!table->entries) {
        _UIAPCFR(context, table);
        return nullptr;
    }
    for (std::uint16_t i = 0; i < state->format_count; ++i) {
        table->entries[i] = state->formats[i];
        table->entries[i].flags = tag;
    }
    return table;
}

VIDEOLIB_API void _MMOVFTD(yvContext* context, mmovFormatTable* table) {
    if (!table) return;
    _UIAPCFR(context, table->entries);
    _UIAPCFR(context, table);
}

VIDEOLIB_API mmStatus _MMOVFFG(yvContext* context, const char* type, mmovFormatEntry* entry) {
    if (!type || !entry) return mmMissing;
    const mmovFormatEntry* found = registered(state_of(context), type);
    if (!found) return mmNotFound;
    // The assignment below overwrites the whole entry, so the caller's value is saved first and
    // put back after it.
    const std::uint32_t flags = entry->flags;
    *entry = *found;
    entry->flags = flags;
    return mmOk;
}

VIDEOLIB_API void _MMOVFFF(yvContext*, mmovFormatEntry*) {}

VIDEOLIB_API mmStatus _MMOVSID(yvContext* context, const mmovObjAttrs* attributes, char* type) {
    if (!attributes || !(attributes->mask & mmovAttrReference)) return mmMaskMissing;
    LibraryState* state = state_of(context);
    if (!state || !type) return mmNotFound;
    for (std::uint16_t i = 0; i < state->format_count; ++i) {
        const mmovFormatEntry& f = state->formats[i];
        // Formats are asked in the order of registration and the first match wins; when none
        // matches, type is left unwritten.
        if (f.identify && f.identify(context, attributes) == 1) {
            std::memcpy(type, f.type, mmovCodeSize);
            return mmOk;
        }
    }
    return mmNotFound;
}

VIDEOLIB_API void _MMOVQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                          uint16_t* v6) {
    const uint16_t numbers[] = {2, 0, 5, 7, 0, 4};
    uint16_t* out[] = {v1, v2, v3, v4, v5, v6};
    for (int i = 0; i < 6; ++i)
        if (out[i]) *out[i] = numbers[i];
}
