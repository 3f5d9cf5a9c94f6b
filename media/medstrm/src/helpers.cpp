// The bit-run copy and the string-record helpers shared by the media libraries.
#include "stream.h"

#include <viewkit/viewkit.h>

#include <cstring>

namespace medstrm {
namespace {

size_t text_length(const uiString& string) {
    if (string.length == uiLengthMeasured) return std::strlen(string.text);
    return static_cast<uint16_t>(string.length);
}

}  // namespace

mmStatus copy_string(yvContext* context, uiString& destination, const uiString* source) {
    if (!source || !source->text) {
        destination = uiString{nullptr, 0, 0};
        return mmOk;
    }
    size_t length = text_length(*source);
    auto* text = static_cast<char*>(_UIAPCAL(context, length + 1));
    if (!text) {
        destination.text = nullptr;
        return mmNoMemory;
    }
    std::memcpy(text, source->text, length);
    text[length] = '\0';
    destination = uiString{text, uiLengthMeasured, source->charset};
    return mmOk;
}

uint16_t string_length(const uiString* string) {
    if (!string || !string->text) return 0;
    return static_cast<uint16_t>(text_length(*string));
}

void copy_bits(const uint8_t* source, uint8_t* destination, uint8_t source_bit, uint8_t destination_bit,
               uint32_t count) {
    // Bit 7 is the byte's first; "bit b" has the mask 1 << b, and the run goes from 7 down to 0, then on.
    uint64_t from = 7u - (source_bit & 7u);
    uint64_t to = 7u - (destination_bit & 7u);
    for (uint32_t i = 0; i < count; ++i, ++from, ++to) {
        bool set = source[from / 8] & (0x80u >> (from % 8));
        uint8_t mask = static_cast<uint8_t>(0x80u >> (to % 8));
        uint8_t& byte = destination[to / 8];
        byte = set ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    }
}

}  // namespace medstrm
