// The built-in formats' registry entries, and what the library asks of their handlers directly.
#include <cstring>

#include "formats.h"
#include "sound_file.h"
#include "state.h"

namespace soundlib {

namespace {

// Builds the registry entry of a built-in format and passes cursor requests on to the handlers
// behind such entries. The compression list is kept only as a pointer, so its text must outlive
// the entry.
constexpr std::uint32_t unread_value = 15;

bool builtin(const mmosFormatEntry* entry) {
    return is_au_handler(entry) || is_aiff_handler(entry) || is_aifc_handler(entry) || is_wav_handler(entry);
}

}  // namespace

mmosFormatEntry make_entry(const char* type, const char* description, const char* extension, const char* compressions,
                           std::uint16_t compression_count, std::uint32_t encodings, const mmosFormatOps& ops) {
    mmosFormatEntry entry{};
    entry.flags = mmosEntryAll;
    // The entry starts zeroed and each copy stops one byte short of its field, so a text that is
    // too long is cut and still ends in a null.
    std::strncpy(entry.type, type, sizeof entry.type - 1);
    std::strncpy(entry.description, description, sizeof entry.description - 1);
    std::strncpy(entry.file_type, type, sizeof entry.file_type - 1);
    std::strncpy(entry.extension, extension, sizeof entry.extension - 1);
    entry.ops = ops;
    entry.copied = mmosExtraText;
    entry.compression_count = compression_count;
    entry.compressions = compressions;
    entry.reserved = unread_value;
    entry.rates = mmosAllRates;
    entry.types = mmosAllTypes;
    entry.encodings = encodings;
    return entry;
}

mmStatus sound_file_set_cursor(mmosObject* object, std::int16_t cursor) {
    // The cast below holds only for built-in handlers; an object of another format gets mmOk with
    // nothing changed.
    if (!builtin(object->entry)) return mmOk;
    return as_sound_file(object->handler)->set_cursor(cursor);
}

}  // namespace soundlib
