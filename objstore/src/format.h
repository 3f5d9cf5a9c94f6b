// The store file's bytes: the 512-byte header, page headers and index entries, and their conversion between
// the disk form (big-endian) and the memory form (machine order). Readers treat the disk bytes as hostile:
// every size and offset is checked before it is used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace objstore {

constexpr const char* code_tag = "QZS.2010204";
constexpr int header_bytes = 512;
constexpr uint16_t byte_order_mark = 258;
constexpr uint8_t signature[5] = {12, 1, 10, 13, 2};

struct Header {
    char tag[12] = {};
    int32_t next_class = 1;
    int32_t next_object = 1;
    int32_t file_size = 8192;
    int32_t first_free = -1;
    uint16_t page_size = 4096;
    uint8_t letter = 'r';
    uint8_t levels = 1;
    uint8_t duplicates = 0;
    uint8_t logging = 0;
    uint8_t shadowing = 0;
    uint8_t commit_pending = 0;
    uint16_t mark = byte_order_mark;
    uint8_t signature[5] = {12, 1, 10, 13, 2};
    uint32_t creator = 0;
};

/// Writes the header's 512 bytes in disk form.
void header_to_disk(const Header& header, uint8_t* out);
/// Reads 512 disk bytes; the tag's byte 11 is forced to NUL.
void header_from_disk(const uint8_t* in, Header& header);

/// Page header fields in memory.

enum PageField { self_at = 0, child_at = 4, used_at = 8, slot_at = 10, kind_at = 12, area_at = 16 };

/// Rounded size of an index entry whose length word is `length`.
constexpr size_t entry_size(size_t length) { return ((length + 3) & ~size_t{3}) + 4; }

/// Converts a page of `kind` between the forms; 1, -104 for kind 'u', -106 for an unknown kind, -250 for a
/// damaged page (disk to memory only).
int page_to_disk(char kind, const uint8_t* page, uint8_t* out);
int page_from_disk(char kind, const uint8_t* in, uint8_t* page);

/// True when a packed record of `length` bytes has a directory that holds together: n + 1 words after the two
/// leading bytes, starts that never go back, inside the record. `big_endian` reads the words in disk form.
bool valid_record(const uint8_t* record, size_t length, bool big_endian);

/// Converts the values of an internal record in place between the forms; false when a value is too short for
/// its type. The directory is read in memory order from `memory_form`.
bool convert_record(uint8_t* record, size_t length, bool to_disk);

/// The version number of the text after a tag's three letters (".2010204" gives 0x02102400).
uint32_t version_number(const char* text);
/// The decimal form shown to people (0x02102400 gives 2010204).
long version_display(uint32_t number);

}  // namespace objstore
