#include "conversion.h"

#include "pictures.h"
#include "strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vbxhost {

namespace {

bool is_16_bit(uint8_t type) {
    return type == vb_type::integer || type == vb_type::boolean ||
           (type >= vb_type::x_position && type <= vb_type::y_size);
}
bool is_32_bit(uint8_t type) {
    return type == vb_type::long_integer || type == vb_type::colour || type == vb_type::long_handle;
}
bool is_text_type(uint8_t type) {
    return type == vb_type::string || type == vb_type::counted_string;
}

// Decimal text: blanks and tabs, an optional sign, digits up to the first non-digit; wraps at 32 bits.
int32_t parse_decimal(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + uint32_t(*text - '0');
    return int32_t(negative ? 0u - value : value);
}

// Hexadecimal text: an optional "0x", then everything up to the first hexadecimal digit is skipped, so that
// "&H00FF00FF&" reads back as 0x00FF00FF; wraps at 32 bits.
int32_t parse_hex(const char* text) {
    if (!text) return 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    while (*text && !std::isxdigit(static_cast<unsigned char>(*text))) ++text;
    uint32_t value = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text) {
        char c = *text;
        uint32_t digit = c <= '9' ? uint32_t(c - '0') : uint32_t(std::tolower(c) - 'a' + 10);
        value = value * 16u + digit;
    }
    return int32_t(value);
}

float parse_real(const char* text) {
    return text ? std::strtof(text, nullptr) : 0.0f;
}

std::string format_hex(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&H%08lX&", static_cast<unsigned long>(uint32_t(value)));
    return buffer;
}
std::string format_real(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// A real truncated towards zero, kept within 32 bits.
int32_t truncate(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

// The text of a property value of a text type: an HSZ or HLSTR pointer at `source`.
const char* property_text(uint8_t type, const void* source) {
    void* handle = nullptr;
    std::memcpy(&handle, source, sizeof handle);
    if (!handle) return nullptr;
    if (type == vb_type::string) return lock_handle(static_cast<HSZ>(handle));
    return counted_bytes(static_cast<HLSTR>(handle));
}
void release_text(uint8_t type, const void* source) {
    void* handle = nullptr;
    std::memcpy(&handle, source, sizeof handle);
    if (type == vb_type::string && handle) unlock_handle(static_cast<HSZ>(handle));
}

// A property value of a number type, widened to 32 bits (enumerations and pictures zero-extended).
int32_t property_number(uint8_t type, const void* source) {
    if (is_16_bit(type)) {
        int16_t value;
        std::memcpy(&value, source, sizeof value);
        return value;
    }
    if (type == vb_type::enumeration) return *static_cast<const uint8_t*>(source);
    if (type == vb_type::picture) {
        uint16_t value;
        std::memcpy(&value, source, sizeof value);
        return value;
    }
    int32_t value;
    std::memcpy(&value, source, sizeof value);
    return value;
}
float property_real(const void* source) {
    float value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

// Stores a text into a property of a text type as a new string (owned by the receiver).
uivbStatus store_text(uint8_t type, const char* text, void* cell) {
    void* handle = nullptr;
    if (type == vb_type::string)
        handle = create_handle(text ? std::string_view(text) : std::string_view());
    else if (text)
        handle = create_counted(text, uint16_t(std::min<size_t>(std::strlen(text), UINT16_MAX)), false);
    if (!handle && (type == vb_type::string || text)) return uivbNoMemory;
    std::memcpy(cell, &handle, sizeof handle);
    return uivbOk;
}

// Stores a 32-bit number into a property of a number type, cut to its width.
uivbStatus store_number(uint8_t type, int32_t value, void* cell) {
    if (is_16_bit(type) || type == vb_type::picture) {
        auto narrow = int16_t(uint16_t(uint32_t(value) & 0xFFFF));
        std::memcpy(cell, &narrow, sizeof narrow);
    } else if (type == vb_type::enumeration) {
        *static_cast<uint8_t*>(cell) = uint8_t(value);
    } else if (is_32_bit(type)) {
        std::memcpy(cell, &value, sizeof value);
    } else if (type == vb_type::real) {
        float real = float(value);
        std::memcpy(cell, &real, sizeof real);
    } else {
        return uivbNotConvertible;
    }
    return uivbOk;
}

// A real for a caller that wants kind 6: its bits in the low bytes of the number.
void give_real(float real, Converted& out) {
    std::memcpy(&out.number, &real, sizeof real);
}

// A 32-bit number for a caller that wants a real (the number as a real) or a number of any kind; uivbNotConvertible
// for the text and property kinds.
uivbStatus give_number(int32_t number, uint8_t wanted, Converted& out) {
    switch (wanted) {
        case kind::real:
            give_real(float(number), out);
            return uivbOk;
        case kind::integer:
        case kind::boolean:
        case kind::handle:
        case kind::enumeration:
        case kind::colour:
        case kind::picture:
            out.number = number;
            return uivbOk;
        default:
            return uivbNotConvertible;
    }
}

uivbStatus from_property(uint8_t type, const void* source, uint8_t wanted, Converted& out) {
    if (type == vb_type::picture && wanted == kind::picture) {
        out.number = reinterpret_cast<intptr_t>(picture_image(out.context, HPIC(property_number(type, source))));
        return uivbOk;
    }
    // A picture's image buffer has no 32-bit form; its number still gives text, truth and a real.
    if (type == vb_type::picture && wanted != kind::text && wanted != kind::boolean && wanted != kind::real)
        return uivbNotConvertible;
    if (is_text_type(type)) {
        const char* text = property_text(type, source);
        uivbStatus status = uivbOk;
        switch (wanted) {
            case kind::text:
                out.text = text ? text : "";
                break;
            case kind::boolean:
                out.number = text && std::strcmp(text, "TRUE") == 0;
                break;
            case kind::real:
                give_real(parse_real(text), out);
                break;
            case kind::integer:
            case kind::handle:
            case kind::enumeration:
            case kind::picture:
                out.number = parse_decimal(text);
                break;
            case kind::colour:
                out.number = parse_hex(text);
                break;
            default:
                status = uivbNotConvertible;
        }
        release_text(type, source);
        return status;
    }
    if (type == vb_type::real) {
        float real = property_real(source);
        switch (wanted) {
            case kind::text:
                out.text = format_real(real);
                return uivbOk;
            case kind::boolean:
                out.number = real == 0.0f ? 0 : (truncate(real) ? truncate(real) : 1);
                return uivbOk;
            case kind::real:
                give_real(real, out);
                return uivbOk;
            case kind::integer:
            case kind::handle:
            case kind::enumeration:
            case kind::colour:
            case kind::picture:
                out.number = truncate(real);
                return uivbOk;
            default:
                return uivbNotConvertible;
        }
    }
    if (!is_16_bit(type) && !is_32_bit(type) && type != vb_type::enumeration && type != vb_type::picture)
        return uivbNotConvertible;
    int32_t number = property_number(type, source);
    switch (wanted) {
        case kind::text:
            if (type == vb_type::boolean)
                out.text = number ? "TRUE" : "FALSE";
            else if (type == vb_type::colour)
                out.text = format_hex(number);
            else
                out.text = std::to_string(number);
            return uivbOk;
        default:
            return give_number(number, wanted, out);  // truth too: the whole value decides, not its lowest byte
    }
}

uivbStatus from_text(const char* text, uint8_t wanted, uint8_t type, Converted& out) {
    switch (wanted) {
        case kind::vb_value:
            if (is_text_type(type)) return store_text(type, text, out.cell);
            if (type == vb_type::boolean) return store_number(type, text && std::strcmp(text, "TRUE") == 0, out.cell);
            if (type == vb_type::colour) return store_number(type, parse_hex(text), out.cell);
            if (type == vb_type::real) {
                float real = parse_real(text);
                std::memcpy(out.cell, &real, sizeof real);
                return uivbOk;
            }
            if (type == vb_type::picture) return uivbNotConvertible;
            return store_number(type, parse_decimal(text), out.cell);
        case kind::text:
            out.text = text ? text : "";
            return uivbOk;
        case kind::real:
            give_real(parse_real(text), out);
            return uivbOk;
        case kind::colour:
            out.number = parse_hex(text);
            return uivbOk;
        case kind::integer:
        case kind::boolean:
        case kind::handle:
        case kind::enumeration:
        case kind::picture:
            out.number = parse_decimal(text);
            return uivbOk;
        default:
            return uivbNotConvertible;
    }
}

uivbStatus from_real(float real, uint8_t wanted, uint8_t type, Converted& out) {
    switch (wanted) {
        case kind::vb_value:
            if (is_text_type(type)) return store_text(type, format_real(real).c_str(), out.cell);
            if (type == vb_type::real) {
                std::memcpy(out.cell, &real, sizeof real);
                return uivbOk;
            }
            if (type == vb_type::picture) return uivbNotConvertible;
            return store_number(type, truncate(real), out.cell);
        case kind::text:
            out.text = format_real(real);
            return uivbOk;
        case kind::real:
            give_real(real, out);
            return uivbOk;
        case kind::integer:
        case kind::boolean:
        case kind::handle:
        case kind::enumeration:
        case kind::colour:
        case kind::picture:
            out.number = truncate(real);
            return uivbOk;
        default:
            return uivbNotConvertible;
    }
}

uivbStatus from_integer(int32_t number, uint8_t source_kind, uint8_t wanted, uint8_t type, Converted& out) {
    std::string text = source_kind == kind::colour ? format_hex(number) : std::to_string(number);
    switch (wanted) {
        case kind::vb_value:
            if (is_text_type(type)) return store_text(type, text.c_str(), out.cell);
            if (type == vb_type::picture) return uivbNotConvertible;  // pictures need the picture table
            return store_number(type, number, out.cell);
        case kind::text:
            out.text = std::move(text);
            return uivbOk;
        default:
            return give_number(number, wanted, out);
    }
}

}  // namespace

uint8_t default_kind(uint8_t type) {
    switch (type) {
        case vb_type::string:
        case vb_type::counted_string:
            return kind::text;
        case vb_type::integer:
        case vb_type::long_integer:
        case vb_type::x_position:
        case vb_type::y_position:
        case vb_type::x_size:
        case vb_type::y_size:
            return kind::integer;
        case vb_type::boolean:
            return kind::boolean;
        case vb_type::long_handle:
            return kind::handle;
        case vb_type::enumeration:
            return kind::enumeration;
        case vb_type::real:
            return kind::real;
        case vb_type::colour:
            return kind::colour;
        case vb_type::picture:
            return kind::picture;
        default:
            return 0;
    }
}

uivbStatus convert(uint16_t type_word, const void* source, uint16_t* kind_cell, Converted& out) {
    if (!source || !kind_cell) return uivbNotConvertible;
    uint8_t source_kind = uint8_t(type_word & 0xFF), source_type = uint8_t(type_word >> 8);
    uint8_t wanted = uint8_t(*kind_cell & 0xFF), wanted_type = uint8_t(*kind_cell >> 8);
    if (wanted > kind::picture) return uivbNotConvertible;
    if (wanted == kind::vb_value && !out.cell) return uivbNotConvertible;
    switch (source_kind) {
        case kind::vb_value:
            if (wanted == kind::vb_value) {
                wanted = default_kind(source_type);
                if (!wanted) return uivbNotConvertible;
                *kind_cell = wanted;
            }
            return from_property(source_type, source, wanted, out);
        case kind::text:
            return from_text(*static_cast<const char* const*>(source), wanted, wanted_type, out);
        case kind::real: {
            float real;
            std::memcpy(&real, source, sizeof real);
            return from_real(real, wanted, wanted_type, out);
        }
        case kind::picture: {
            // An image buffer is copied as a picture, or becomes a new picture for a picture property. Its
            // address has no 32-bit form, so no number or text is made of it.
            mmmmBuffer* image = nullptr;
            std::memcpy(&image, source, sizeof image);
            if (wanted == kind::picture) {
                out.number = reinterpret_cast<intptr_t>(image);
                return uivbOk;
            }
            if (wanted != kind::vb_value || wanted_type != vb_type::picture) return uivbNotConvertible;
            return store_number(vb_type::picture, picture_from_image(out.context, image), out.cell);
        }
        case kind::integer:
        case kind::boolean:
        case kind::handle:
        case kind::enumeration:
        case kind::colour: {
            int32_t number;
            std::memcpy(&number, source, sizeof number);
            return from_integer(number, source_kind, wanted, wanted_type, out);
        }
        default:
            return uivbNotConvertible;
    }
}

}  // namespace vbxhost
