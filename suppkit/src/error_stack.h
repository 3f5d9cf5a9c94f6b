// The error stack's state in slot 4 of the context block, shared by the stack's operations and the default
// callbacks that every facility gets unless it brings its own.
#pragma once

#include <suppkit/suppkit.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace suppkit::errors {

constexpr std::size_t name_capacity = 32;  // a facility's name is kept to 31 bytes and a NUL
constexpr std::size_t entry_header = 6;    // packed length (16), facility index (32)
constexpr std::size_t template_capacity = 256;

struct Facility {
    std::uint16_t id;
    yvErrFormatter formatter;
    yvErrPacker packer;
    yvErrUnpacker unpacker;
    yvErrLookup lookup;
    yvErrFreer freer;
    char name[name_capacity];
    std::uint16_t name_charset;
    std::uintptr_t user_data;
};

struct ErrStack {
    int use_count = 1;
    Facility* facilities = nullptr;
    std::size_t facility_count = 0;
    std::size_t capacity = 0;  // a multiple of 4
    std::uint16_t last_facility = 0;
    std::uint16_t last_code = 0;
    int severity = 0;
    std::size_t entry_count = 0;
    std::size_t write_position = 0;
    unsigned char area[yvErrAreaSize] = {};
};

ErrStack* stack_of(yvContext* context);
/// The latest registration of a facility id, or null: the one a push stores its error under.
const Facility* find_facility(const ErrStack& stack, std::uint16_t id);
/// The earliest registration of a facility id, or null: the one that names, looks up and frees by id.
const Facility* find_first_facility(const ErrStack& stack, std::uint16_t id);
/// The length of a tagged string, measuring a NUL-terminated one; 0 for a null text.
std::size_t text_length(const yvString& text);

int default_formatter(yvContext* context, const yvErrRecord* error, char* buffer, std::size_t size, yvRun* runs,
                      std::size_t max_runs, std::uintptr_t user_data, std::size_t* out_length, std::size_t* out_runs);
void default_packer(yvContext* context, const yvErrRecord* error, unsigned char* buffer, std::size_t capacity,
                    std::uintptr_t user_data, std::size_t* out_size);
void default_unpacker(yvContext* context, yvErrRecord* out_error, const unsigned char* packed, std::size_t length,
                      std::uintptr_t user_data);
int default_lookup(yvContext* context, const yvErrRecord* error, char* buffer, std::size_t size,
                   std::uintptr_t user_data, yvString* out);
void default_freer(yvContext* context, yvErrRecord* error, std::uintptr_t user_data);

}  // namespace suppkit::errors
