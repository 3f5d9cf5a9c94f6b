// The sound library's state in the shared record, the sound object, and the small rules every part uses.
#pragma once

#include <soundlib/soundlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine.h"

struct mmosObject {
    mmosObjAttrs attributes;  // the reference inside is the object's own copy
    const mmosFormatEntry* entry;
    void* handler;
    std::uint16_t stream_state;
};

namespace soundlib {

enum StreamState : std::uint16_t { idle = 0, started = 1, fetching = 2, putting = 3 };

struct LibraryState {
    std::uint8_t start_count = 0;
    mmmmOptions* block = nullptr;  // the application's memory options, copied
    std::uint32_t pending = 0;     // mmosSet* bits waiting to reach the devices
    std::uint8_t input = 0, output = 0, volume = 0, level = 0;
    std::int32_t rate = mmosRate11025, data_type = mmosMono8, encoding = mmosLinear;
    mmosDeviceInfo devices{};
    // Entries live apart from one another so that objects may keep pointers to them while the registry grows.
    std::vector<std::unique_ptr<mmosFormatEntry>> formats;
    Engine engine;
};

/// The state, or null when the library is not started for the context.
LibraryState* state_of(yvContext* context);

/// Bytes of one sample frame: 1 for 8-bit mono and for unspecified, 2 for 8-bit stereo and 16-bit mono, 4 for
/// 16-bit stereo.
std::uint32_t frame_bytes(std::int32_t data_type);
bool is_stereo(std::int32_t data_type);
bool is_16bit(std::int32_t data_type);
/// The first rate code whose rate lies within 6 percent of `hz`, trying the codes from the lowest; 0 for none.
std::int32_t nearest_rate_code(std::uint32_t hz);
/// Registry entry of a type code (four characters compared), or null.
const mmosFormatEntry* find_format(LibraryState* state, const char* type);

/// Count conversion between rates, rounded to the nearest; values above 32 bits become all ones.
std::uint32_t scale_count(std::uint64_t count, std::uint32_t to_rate, std::uint32_t from_rate);

/// The sound's length in samples, from its handler; false when the handler cannot tell.
bool sound_length(yvContext* context, mmosObject* object, std::uint32_t& samples);
/// Gives a built-in handler's database reference another cursor; other handlers are left alone.
mmStatus sound_file_set_cursor(mmosObject* object, std::int16_t cursor);

/// The built-in formats' entries, in their registration order.
mmosFormatEntry au_format_entry();
mmosFormatEntry aifc_format_entry();
mmosFormatEntry aiff_format_entry();
mmosFormatEntry wav_format_entry();

}  // namespace soundlib
