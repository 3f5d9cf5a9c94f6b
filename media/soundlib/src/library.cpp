// Start and stop, the settings, the device information and the format registry.
#include <codeclib/codeclib.h>
#include <imagelib/imagelib.h>
#include <viewkit/viewkit.h>

#include <cmath>
#include <cstring>
#include <new>

#include "devices.h"
#include "state.h"

namespace soundlib {

namespace {

// Keeps one counted library state per context and serves its settings, device information and
// registered formats. _MMOSST starts the codec library, then either creates the state, with
// devices, defaults and the built-in formats, or raises its start count; _MMOSSD takes back one
// start and frees the state at the last. Calls in between reach the state through state_of, which
// gives null before the first start. _MMOSS checks values against the devices, stores them and
// runs apply_pending. The format calls share state->formats, whose order decides which format gets
// to identify a file first.
constexpr std::uint8_t most_starts = 255;
constexpr std::size_t compared_letters = 4;
// Entry i belongs to rate code 1 << i: 11025 sits at index 4, so its code is 16. Reordering or
// inserting entries would change what the codes mean.
constexpr std::uint32_t rate_table[] = {4000, 5563, 7418, 8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr std::uint32_t percent_allowed = 5;
constexpr std::uint32_t device_settings = mmosSetVolume | mmosSetLevel | mmosSetOutput | mmosSetInput;
constexpr std::uint32_t version_numbers[] = {2, 0, 5, 7, 0, 4};

// Clearing the lowest set bit leaves nothing when there was just one: 8 & 7 = 0, but 6 & 5 = 4.
bool single_bit(std::int32_t code) {
    auto bits = static_cast<std::uint32_t>(code);
    return bits != 0 && (bits & (bits - 1)) == 0;
}

const mmosDevice* current_input(LibraryState* state) {
    if (state->input >= state->devices.input_count) return nullptr;
    return &state->devices.inputs[state->input];
}

/// A recording code against the current input device's mask: mmOk to store, mmBadArgument, mmWrongState.
mmStatus check_code(std::int32_t code, std::uint32_t mask) {
    if (code == mmosUnspecified) return mmOk;
    // With a mask of 6, code 8 is unsupported and gets mmBadArgument, while code 6 is supported
    // but names two values at once and gets mmWrongState.
    if ((static_cast<std::uint32_t>(code) & mask) == 0) return mmBadArgument;
    return single_bit(code) ? mmOk : mmWrongState;
}

void free_state(yvContext* context, LibraryState* state) {
    // A play or recording still running would reach freed memory from its timer.
    stop_engine(context);
    _UIAPCFR(context, state->block);
    free_device_info(context, &state->devices);
    delete state;
    // Otherwise state_of would go on returning the freed state, and the next start would count on
    // it.
    if (mmLibSlots* slots = _MMLSG(context)) slots->sound = nullptr;
}

// 11025 Hz is used when there is no input device, when the device supports it, or when it lists no
// rates. Otherwise the device's first rate decides, provided a known code lies near it.
std::int32_t default_rate(LibraryState* state) {
    const mmosDevice* device = current_input(state);
    if (!device || (device->rates & mmosRate11025) || !device->rates) return mmosRate11025;
    std::int32_t code = nearest_rate_code(device->rate_values[0]);
    return code ? code : mmosRate11025;
}

mmStatus first_start(yvContext* context, LibraryState* state, const mmosSettings* settings) {
    if (mmStatus status = gather_device_info(context, &state->devices); status != mmOk) return status;
    state->output = 0;
    state->input = 0;
    state->volume = read_output_volume(state);
    state->pending = device_settings;
    state->rate = default_rate(state);
    state->data_type = mmosMono8;
    state->encoding = mmosLinear;
    // _MMOSOID asks the formats in the order in which they are registered here.
    for (const mmosFormatEntry& entry :
         {au_format_entry(), aifc_format_entry(), aiff_format_entry(), wav_format_entry()})
        if (mmStatus status = _MMOSFRG(context, &entry); status != mmOk) return status;
    // _MMOSS runs apply_pending itself, so the direct call is for a start without settings.
    return settings ? _MMOSS(context, settings) : (apply_pending(state), mmOk);
}

}  // namespace

LibraryState* state_of(yvContext* context) {
    mmLibSlots* slots = _MMLSG(context);
    return slots ? static_cast<LibraryState*>(slots->sound) : nullptr;
}

std::uint32_t frame_bytes(std::int32_t data_type) {
    switch (data_type) {
        case mmosStereo16:
            return 4;
        case mmosStereo8:
        case mmosMono16:
            return 2;
        default:
            return 1;
    }
}

bool is_stereo(std::int32_t data_type) {
    return data_type == mmosStereo8 || data_type == mmosStereo16;
}
bool is_16bit(std::int32_t data_type) {
    return data_type == mmosMono16 || data_type == mmosStereo16;
}

// Takes the first table entry within tolerance. The percentage is cut to a whole number, so 7000
// Hz passes as 7418 (41800 / 7418 = 5), while 5000 Hz is 10 percent away from 5563 and gives 0.
std::int32_t nearest_rate_code(std::uint32_t hz) {
    for (std::size_t i = 0; i < std::size(rate_table); ++i) {
        std::uint64_t rate = rate_table[i];
        std::uint64_t gap = rate >= hz ? rate - hz : hz - rate;
        if (gap * 100 / rate <= percent_allowed) return 1 << i;
    }
    return 0;
}

// Only the first four letters count. The pointer stays good while other formats are added, since
// each entry has its own allocation. A null state is accepted, so callers can pass on the result
// of state_of unchecked.
const mmosFormatEntry* find_format(LibraryState* state, const char* type) {
    if (!state || !type) return nullptr;
    for (const auto& entry : state->formats)
        if (std::strncmp(entry->type, type, compared_letters) == 0) return entry.get();
    return nullptr;
}

// Rounds to the nearest count and stops at the 32-bit maximum: 1000 samples taken from 8000 to
// 44100 Hz are 5512.5, which becomes 5513. A from_rate of 0 gives 0.
std::uint32_t scale_count(std::uint64_t count, std::uint32_t to_rate, std::uint32_t from_rate) {
    if (from_rate == 0) return 0;
    double value = std::round(static_cast<double>(count) * to_rate / from_rate);
    return value > 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

}  // namespace soundlib

using namespace soundlib;

SOUNDLIB_API uint32_t _MMSURM2V(int32_t rate) {
    if (!single_bit(rate)) return 0;
    for (std::size_t i = 0; i < std::size(rate_table); ++i)
        if (rate == (1 << i)) return rate_table[i];
    return 0;
}

namespace soundlib {
namespace {

/// Every start of the sound library starts the codec library too, handing it the application's memory options.
mmStatus start_codecs(yvContext* context, const mmosSettings* settings) {
    mmclStartRecord record{};
    if (settings && (settings->flags & mmosSetBlock) && settings->block) {
        record.flags = mmclStartOptions;
        record.options = settings->block;
    }
    return _MMCLST(context, &record);
}

// The count goes up first and comes down again if the settings are refused, so a failed start
// needs no matching stop.
mmStatus start_again(yvContext* context, LibraryState* state, const mmosSettings* settings) {
    if (state->start_count == most_starts) return mmWrongState;
    ++state->start_count;
    mmStatus status = settings ? _MMOSS(context, settings) : mmOk;
    if (status != mmOk) --state->start_count;
    return status;
}

mmStatus start_first(yvContext* context, mmLibSlots* slots, const mmosSettings* settings) {
    auto* state = new (std::nothrow) LibraryState;
    if (!state) return mmNoMemory;
    if (settings && (settings->flags & mmosSetBlock) && settings->block) {
        state->block = static_cast<mmmmOptions*>(_UIAPCAL(context, sizeof(mmmmOptions)));
        if (!state->block) {
            delete state;
            return mmNoMemory;
        }
        *state->block = *settings->block;
    }
    // The state goes into the slot before first_start, because _MMOSFRG and _MMOSS look it up
    // through the context.
    slots->sound = state;
    state->start_count = 1;
    if (mmStatus status = first_start(context, state, settings); status != mmOk) {
        free_state(context, state);
        return status;
    }
    return mmOk;
}

}  // namespace
}  // namespace soundlib

// Each successful start also leaves one start of the codec library, which _MMOSSD pairs with one
// stop. If the sound library's part fails, the codec start is undone here.
SOUNDLIB_API mmStatus _MMOSST(yvContext* context, const mmosSettings* settings) {
    mmLibSlots* slots = _MMLSG(context);
    if (!slots) return mmMissing;
    if (mmStatus status = start_codecs(context, settings); status != mmOk) return status;
    auto* state = static_cast<LibraryState*>(slots->sound);
    mmStatus status = state ? start_again(context, state, settings) : start_first(context, slots, settings);
    if (status != mmOk) _MMCLSD(context);
    return status;
}

SOUNDLIB_API mmStatus _MMOSSD(yvContext* context) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (--state->start_count == 0) free_state(context, state);
    return _MMCLSD(context);
}

SOUNDLIB_API mmStatus _MMOSS(yvContext* context, const mmosSettings* settings) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (!settings) return mmMissing;
    const std::uint32_t flags = settings->flags;
    // Both indexes are checked before either is stored, so a bad one changes nothing. With no
    // devices of a kind, every index is refused.
    if ((flags & mmosSetOutput) && settings->output >= state->devices.output_count) return mmBadArgument;
    if ((flags & mmosSetInput) && settings->input >= state->devices.input_count) return mmBadArgument;
    if (flags & mmosSetOutput) state->output = settings->output;
    if (flags & mmosSetInput) state->input = settings->input;
    if (flags & mmosSetVolume) state->volume = settings->volume;
    if (flags & mmosSetLevel) state->level = settings->level;
    state->pending |= flags & device_settings;
    // Looked up after the new input is stored, so the codes below are checked against the device
    // just chosen.
    const mmosDevice* input = current_input(state);
    struct Code {
        std::uint32_t flag;
        std::int32_t value;
        std::int32_t LibraryState::*field;
        std::uint32_t mmosDevice::*mask;
    };
    const Code codes[] = {
        {mmosSetRate, settings->rate, &LibraryState::rate, &mmosDevice::rates},
        {mmosSetType, settings->data_type, &LibraryState::data_type, &mmosDevice::types},
        {mmosSetEncoding, settings->encoding, &LibraryState::encoding, &mmosDevice::encodings},
    };
    for (const Code& code : codes) {
        if (!(flags & code.flag)) continue;
        // Without an input device any single code is taken: there is nothing to check it against.
        std::uint32_t mask = input ? input->*code.mask : 0xFFFFFFFFu;
        // A refused code ends the call here: the devices, volume, level and earlier codes stay
        // stored, the pending flags stay set, and apply_pending is not run.
        if (mmStatus status = check_code(code.value, mask); status != mmOk) return status;
        if (code.value != mmosUnspecified) state->*code.field = code.value;
    }
    apply_pending(state);
    return mmOk;
}

SOUNDLIB_API mmStatus _MMOSG(yvContext* context, mmosSettings* settings) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (!settings) return mmMissing;
    const std::uint32_t flags = settings->flags;
    // This is the library's own copy, which the caller must not free; it goes away with the last
    // stop.
    if (flags & mmosSetBlock) settings->block = state->block;
    if (flags & mmosSetOutput) settings->output = state->output;
    if (flags & mmosSetInput) settings->input = state->input;
    // While a volume is still pending, the stored one is the answer; otherwise it is read afresh.
    if (flags & mmosSetVolume)
        settings->volume = state->pending & mmosSetVolume ? state->volume : read_output_volume(state);
    if (flags & mmosSetLevel) settings->level = state->level;
    if (flags & mmosSetRate) settings->rate = state->rate;
    if (flags & mmosSetType) settings->data_type = state->data_type;
    if (flags & mmosSetEncoding) settings->encoding = state->encoding;
    return mmOk;
}

SOUNDLIB_API void _MMOSF(yvContext*, mmosSettings*) {}

SOUNDLIB_API mmStatus _MMOSIG(yvContext* context, mmosDeviceInfo* info) {
    if (!info) return mmMissing;
    return gather_device_info(context, info);
}

SOUNDLIB_API mmStatus _MMOSIF(yvContext* context, mmosDeviceInfo* info) {
    if (info) free_device_info(context, info);
    return mmOk;
}

SOUNDLIB_API void _MMOSQV(yvContext*, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                          uint16_t* v6) {
    uint16_t* out[] = {v1, v2, v3, v4, v5, v6};
    for (std::size_t i = 0; i < std::size(out); ++i)
        if (out[i]) *out[i] = static_cast<uint16_t>(version_numbers[i]);
}

// Registers a copy, so the caller's record may go afterwards. The compressions text is only
// pointed to and must last as long as the registration. A type whose first four letters are
// already registered is refused with mmFailed.
SOUNDLIB_API mmStatus _MMOSFRG(yvContext* context, const mmosFormatEntry* entry) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (!entry) return mmMissing;
    constexpr std::uint32_t required = mmosEntryType | mmosEntryDescription | mmosEntryOps;
    if ((entry->flags & required) != required) return mmMaskMissing;
    if (find_format(state, entry->type)) return mmFailed;
    auto copy = std::unique_ptr<mmosFormatEntry>(new (std::nothrow) mmosFormatEntry(*entry));
    if (!copy) return mmNoMemory;
    copy->type[mmosCodeSize - 1] = '\0';
    copy->description[mmosDescriptionSize - 1] = '\0';
    // A field whose flag is missing may hold anything, so it is cleared instead of kept.
    if (!(entry->flags & mmosEntryCopied)) copy->copied = 0;
    if (!(entry->flags & mmosEntryFileType)) std::memset(copy->file_type, 0, sizeof copy->file_type);
    if (!(entry->flags & mmosEntryExtension)) std::memset(copy->extension, 0, sizeof copy->extension);
    copy->file_type[mmosCodeSize - 1] = '\0';
    copy->extension[mmosExtensionSize - 1] = '\0';
    try {
        state->formats.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
    return mmOk;
}

// Returns a snapshot for _MMOSFTD to free. An empty registry gives a table with null entries; a
// null table means that the library is not started or that memory ran out.
SOUNDLIB_API mmosFormatTable* _MMOSFTC(yvContext* context, uint32_t tag) {
    LibraryState* state = state_of(context);
    if (!state) return nullptr;
    auto* table = static_cast<mmosFormatTable*>(_UIAPCAL(context, sizeof(mmosFormatTable)));
    if (!table) return nullptr;
    table->count = static_cast<uint16_t>(state->formats.size());
    table->entries = nullptr;
    if (table->count) {
        table->entries = static_cast<mmosFormatEntry*>(_UIAPCAL(context, sizeof(mmosFormatEntry) * table->count));
        if (!table->entries) {
            _UIAPCFR(context, table);
            return nullptr;
        }
    }
    for (uint16_t i = 0; i < table->count; ++i) {
        table->entries[i] = *state->formats[i];
        // The flags field carries the caller's tag in place of the entry's own flags.
        table->entries[i].flags = tag;
    }
    return table;
}

SOUNDLIB_API void _MMOSFTD(yvContext* context, mmosFormatTable* table) {
    if (!table) return;
    _UIAPCFR(context, table->entries);
    _UIAPCFR(context, table);
}

// The caller's flags survive the copy. The compressions pointer still leads to the registered
// text, so _MMOSFFF has nothing to free.
SOUNDLIB_API mmStatus _MMOSFFG(yvContext* context, const char* type, mmosFormatEntry* entry) {
    const mmosFormatEntry* found = find_format(state_of(context), type);
    if (!found || !entry) return mmBadArgument;
    uint32_t flags = entry->flags;
    *entry = *found;
    entry->flags = flags;
    return mmOk;
}

SOUNDLIB_API void _MMOSFFF(yvContext*, mmosFormatEntry*) {}

// The first format whose identify answers 1 wins. type must have room for five characters and is
// left unwritten on failure.
SOUNDLIB_API mmStatus _MMOSOID(yvContext* context, mmosObjAttrs* attributes, char* type) {
    LibraryState* state = state_of(context);
    if (!state || !attributes || !type) return mmFailed;
    for (const auto& entry : state->formats) {
        if (entry->ops.identify && entry->ops.identify(context, attributes) == 1) {
            std::memcpy(type, entry->type, compared_letters);
            type[compared_letters] = '\0';
            return mmOk;
        }
    }
    return mmFailed;
}

SOUNDLIB_API int _MMOSOCK(yvContext* context, const char* type, int32_t rate, int32_t encoding, int32_t data_type,
                          uint16_t compression) {
    // Mu-law samples are 8 bits wide, so a 16-bit type can't go with them.
    if (encoding == mmosMuLaw && is_16bit(data_type)) return 0;
    const mmosFormatEntry* entry = find_format(state_of(context), type);
    if (!entry) return 0;
    mmclCodecInfo codec{};
    codec.mask = mmclInfoCode | mmclInfoDataTypes;
    if (_MMCLIG(context, compression, &codec) != mmOk) return 0;
    _MMCLIF(context, &codec);
    bool listed = false;
    // Codes lie four characters apart: in a list starting NONEADPCA1SL, index 2 begins at
    // character 8 and is A1SL.
    for (uint16_t i = 0; i < entry->compression_count && !listed; ++i)
        listed = std::strncmp(entry->compressions + 4 * i, codec.code, compared_letters) == 0;
    if (!listed) return 0;
    const auto asked_type = static_cast<uint32_t>(data_type);
    const auto asked_rate = static_cast<uint32_t>(rate);
    const auto asked_encoding = static_cast<uint32_t>(encoding);
    // One data type bit must be shared by the codec, the format and the request; rate and encoding
    // are checked against the format alone.
    return (codec.data_types & entry->types & asked_type) && (asked_rate & entry->rates) &&
                   (asked_encoding & entry->encodings)
               ? 1
               : 0;
}
