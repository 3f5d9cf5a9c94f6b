// Streams on files, through the C library's buffered streams. "n" in the mode turns the buffer off; the letter
// is taken out of a copy of the mode, since the C library does not know it.
#include "stream.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace medstrm {
namespace {

// The largest piece that a caller moves at once: a read or write of a whole piece goes straight between the
// caller's memory and the file, and smaller ones are gathered into pieces of this size.
constexpr std::size_t buffer_size = 65000;

std::string file_mode(const char* mode) {
    std::string letters;
    for (const char* at = mode; *at; ++at) {
        if (*at != 'n') letters += *at;
    }
    return letters;
}

/// The C library needs a positioning call between a read and a write on the same stream.
void turn_to(mmrpStream& stream, FileDirection direction) {
    if (stream.file_direction != direction && stream.file_direction != FileDirection::none)
        fseeko(stream.file, static_cast<off_t>(stream.position), SEEK_SET);
    stream.file_direction = direction;
}

mmStatus prepare_file(mmrpStream& stream) {
    if (mode_has(stream, 'n')) {
        if (std::setvbuf(stream.file, nullptr, _IONBF, 0) != 0) return mmFailed;
    } else {
        // The C library takes the size only with a buffer of the caller's.
        stream.file_buffer = static_cast<char*>(std::malloc(buffer_size));
        if (!stream.file_buffer) return mmNoMemory;
        if (std::setvbuf(stream.file, stream.file_buffer, _IOFBF, buffer_size) != 0) return mmFailed;
    }
    stream.capacity = no_limit;
    if (!mode_has(stream, 'r')) return mmOk;
    if (fseeko(stream.file, 0, SEEK_END) != 0) return mmFailed;
    off_t length = ftello(stream.file);
    if (length < 0 || static_cast<uint64_t>(length) > UINT32_MAX) return mmFailed;  // beyond 32-bit positions
    if (fseeko(stream.file, 0, SEEK_SET) != 0) return mmFailed;
    stream.data_size = static_cast<uint32_t>(length);
    return mmOk;
}

mmStatus open_file(yvContext*, mmrpStream& stream) {
    stream.file = std::fopen(stream.reference.file.text, file_mode(stream.mode).c_str());
    if (!stream.file) return mmMissing;
    mmStatus status = prepare_file(stream);
    if (status != mmOk) {
        std::fclose(stream.file);
        stream.file = nullptr;
        std::free(stream.file_buffer);
        stream.file_buffer = nullptr;
    }
    return status;
}

uint32_t read_file(yvContext*, mmrpStream& stream, void* buffer, uint32_t count) {
    turn_to(stream, FileDirection::reading);
    return static_cast<uint32_t>(std::fread(buffer, 1, count, stream.file));
}

uint32_t write_file(yvContext*, mmrpStream& stream, const void* buffer, uint32_t count) {
    turn_to(stream, FileDirection::writing);
    return static_cast<uint32_t>(std::fwrite(buffer, 1, count, stream.file));
}

bool unlimited(yvContext*, mmrpStream&, uint32_t) {
    return true;
}

int reposition_file(yvContext*, mmrpStream& stream, int32_t, uint16_t, uint32_t target) {
    fseeko(stream.file, static_cast<off_t>(target), SEEK_SET);
    stream.file_direction = FileDirection::none;
    return 1;
}

mmStatus close_file(yvContext*, mmrpStream& stream) {
    if (!stream.file) return mmOk;
    int result = std::fclose(stream.file);
    stream.file = nullptr;
    std::free(stream.file_buffer);
    stream.file_buffer = nullptr;
    // A failed close can mean that buffered bytes never reached the disk.
    return result == 0 ? mmOk : mmCallFailed;
}

}  // namespace

const Kind file_kind{mmrpKindFile, open_file, read_file, write_file, unlimited, reposition_file, nullptr, close_file};

}  // namespace medstrm
