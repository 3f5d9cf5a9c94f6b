// The open stream and the table of operations that each storage kind fills. The common rules (modes, the range
// of seeks, growing the data size, the position) live in stream.cpp; a kind only moves bytes at the position.
#pragma once

#include <medstrm/medstrm.h>

#include <cstddef>
#include <cstdint>

namespace medstrm {

inline constexpr uint32_t no_limit = 0xFFFFFFFF;      // the capacity of storage that grows without bound
inline constexpr uint32_t unknown_size = 0xFFFFFFFF;  // a column whose length is not measured yet

struct Kind;

/// What a database stream keeps besides the common fields.
struct DatabaseState {
    bool select_run = false;
    bool size_known = false;
    std::byte* window = nullptr;  // read-ahead, client memory, allocated at its first use
    uint32_t window_start = 0;
    uint32_t window_length = 0;
    mmrpStream* inner = nullptr;  // the whole value, for streams that write
    mmmmBuffer* inner_buffer = nullptr;
    // Where the select's fetch puts its one byte of the column, its indicator and returned length.
    uint8_t first_byte = 0;
    int16_t indicator = 0;
    uint32_t returned_length = 0;
};

enum class FileDirection { none, reading, writing };

}  // namespace medstrm

struct mmrpStream {
    mmrpRef reference;  // the stream's own copy, with its own strings
    char mode[mmrpModeSize];
    uint32_t position;
    uint32_t data_size;
    uint32_t capacity;
    uint32_t previous_position;  // where the last read started
    const medstrm::Kind* kind;
    // A file stream's descriptor (-1 for none) and its buffer: the bytes read ahead (file_taken of them handed
    // out) or the bytes still to be written, file_held of them, and where the descriptor stands in the file.
    int file = -1;
    char* file_buffer;
    uint32_t file_held;
    uint32_t file_taken;
    uint64_t file_offset;
    bool file_failed;   // a write that did not reach the file, told at the close
    bool file_appends;  // every write lands at the end, wherever the descriptor stood
    medstrm::FileDirection file_direction;
    uintptr_t handle;  // the open callback's answer
    medstrm::DatabaseState database;
};

namespace medstrm {

/// One storage kind. Reads and writes happen at stream.position and return the bytes moved; the common code
/// advances the position afterwards.
struct Kind {
    uint32_t code;
    mmStatus (*open)(yvContext* context, mmrpStream& stream);
    uint32_t (*read)(yvContext* context, mmrpStream& stream, void* buffer, uint32_t count);
    uint32_t (*write)(yvContext* context, mmrpStream& stream, const void* buffer, uint32_t count);
    /// Called when a write would pass the capacity; false refuses the write.
    bool (*make_room)(yvContext* context, mmrpStream& stream, uint32_t count);
    /// Called after the common code accepted a seek to `target`; the seek's answer (1 done).
    int (*reposition)(yvContext* context, mmrpStream& stream, int32_t offset, uint16_t origin, uint32_t target);
    /// Learns the data size before a seek from the end, when the kind does not know it yet; false refuses the seek.
    bool (*measure)(yvContext* context, mmrpStream& stream);
    /// Gives the storage back; writes what must still be written.
    mmStatus (*close)(yvContext* context, mmrpStream& stream);
};

extern const Kind memory_kind;
extern const Kind file_kind;
extern const Kind store_kind;
extern const Kind database_kind;

bool mode_has(const mmrpStream& stream, char letter);
bool can_read(const mmrpStream& stream);
bool can_write(const mmrpStream& stream);

// The common operations behind the exported names.
mmrpStream* open(yvContext* context, const mmrpRef& reference, const char* mode);
mmStatus close(yvContext* context, mmrpStream* stream);
uint16_t read(yvContext* context, mmrpStream& stream, uint16_t count, void* buffer);
uint16_t write(yvContext* context, mmrpStream& stream, uint16_t count, const void* buffer);
int seek(yvContext* context, mmrpStream& stream, int32_t offset, uint16_t origin);
uint32_t tell(yvContext* context, mmrpStream& stream);

// References.
mmStatus copy_reference(yvContext* context, mmrpRef& destination, const mmrpRef& source);
void free_reference(yvContext* context, mmrpRef& reference);
bool is_identifier(const char* name, size_t field_size, bool qualified);

// String helpers.
mmStatus copy_string(yvContext* context, uiString& destination, const uiString* source);
uint16_t string_length(const uiString* string);
void copy_bits(const uint8_t* source, uint8_t* destination, uint8_t source_bit, uint8_t destination_bit,
               uint32_t count);

// Database streams.
mmStatus change_cursor(mmrpStream& stream, int16_t cursor);
int bind_where_clause(yvContext* context, mmrpStream& stream, bool first_is_data);

}  // namespace medstrm
