// Streams on files, on the descriptor with a buffer of their own. The mode's letters mean what they mean to the
// C library's fopen: the first of "r", "w" and "a" opens, "+" adds the other direction, "x" refuses a file that
// exists. "n" turns the buffer off.
//
// A read of at least a whole piece goes straight into the caller's memory; smaller ones are served from a piece
// read ahead. Writes are gathered into aligned stretches (below). Reading ahead and writing behind share the one
// buffer, so a change of direction first gives back what was read ahead or writes what was held.
#include "stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace medstrm {
namespace {

// The largest piece that a caller moves at once.
constexpr uint32_t buffer_size = 65000;
// Writes go to the file in whole aligned stretches of 64 KB, gathered in the buffer: the kernel takes those far
// faster than writes of 65000 bytes, which begin and end inside pages (a 200 MB copy written that way takes a third
// as long again).
constexpr uint32_t window = 65536;
constexpr size_t page_alignment = 4096;  // of the buffer in memory

/// The open flags for a mode, or -1 when its first letter opens nothing.
int open_flags(const char* mode) {
    int flags;
    switch (mode[0]) {
        case 'r':
            flags = 0;
            break;
        case 'w':
            flags = O_CREAT | O_TRUNC;
            break;
        case 'a':
            flags = O_CREAT | O_APPEND;
            break;
        default:
            return -1;
    }
    bool both = std::strchr(mode, '+') != nullptr;
    flags |= both ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (mode[0] != 'r' && std::strchr(mode, 'x')) flags |= O_EXCL;
    return flags | O_CLOEXEC;
}

/// Moves count bytes, in as few calls as the file allows; the bytes moved. It stops early only where the file ends
/// or refuses, which for a write is a failure that the close reports.
uint32_t transfer(mmrpStream& stream, bool writing, char* bytes, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        ssize_t moved = writing ? ::write(stream.file, bytes + done, count - done)
                                : ::read(stream.file, bytes + done, count - done);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) break;
        done += static_cast<uint32_t>(moved);
    }
    stream.file_offset += done;
    if (!writing) return done;
    if (stream.file_appends) {
        off_t end = ::lseek(stream.file, 0, SEEK_CUR);
        if (end >= 0) stream.file_offset = static_cast<uint64_t>(end);
    }
    if (done < count) stream.file_failed = true;
    return done;
}

uint32_t write_fully(mmrpStream& stream, const char* from, uint32_t count) {
    return transfer(stream, true, const_cast<char*>(from), count);
}

/// Writes what the buffer holds; false when the file did not take all of it (the rest is dropped).
bool write_held(mmrpStream& stream) {
    uint32_t held = stream.file_held;
    stream.file_held = 0;
    return write_fully(stream, stream.file_buffer, held) == held;
}

bool place_descriptor(mmrpStream& stream, uint64_t offset) {
    if (stream.file_offset == offset) return true;
    if (::lseek(stream.file, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    stream.file_offset = offset;
    return true;
}

/// Empties the buffer and puts the descriptor at offset; false when held bytes were lost or the move failed.
bool settle(mmrpStream& stream, uint64_t offset) {
    bool written = true;
    if (stream.file_direction == FileDirection::writing) written = write_held(stream);
    stream.file_held = stream.file_taken = 0;
    stream.file_direction = FileDirection::none;
    return place_descriptor(stream, offset) && written;
}

mmStatus open_file(yvContext*, mmrpStream& stream) {
    int flags = open_flags(stream.mode);
    if (flags < 0 || !stream.reference.file.text) return mmMissing;
    do {
        stream.file = ::open(stream.reference.file.text, flags, 0666);
    } while (stream.file < 0 && errno == EINTR);
    if (stream.file < 0) return mmMissing;
    stream.file_appends = (flags & O_APPEND) != 0;
    mmStatus status = mmOk;
    if (!mode_has(stream, 'n')) {
        stream.file_buffer = static_cast<char*>(std::aligned_alloc(page_alignment, window));
        if (!stream.file_buffer) status = mmNoMemory;
    }
    stream.capacity = no_limit;
    struct stat facts {};
    if (status == mmOk && mode_has(stream, 'r')) {
        if (::fstat(stream.file, &facts) != 0) {
            status = mmFailed;
        } else if (static_cast<uint64_t>(facts.st_size) > UINT32_MAX) {
            status = mmFailed;  // beyond 32-bit positions
        } else {
            stream.data_size = static_cast<uint32_t>(facts.st_size);
        }
    }
    if (status != mmOk) {
        ::close(stream.file);
        stream.file = -1;
        std::free(stream.file_buffer);
        stream.file_buffer = nullptr;
    }
    return status;
}

uint32_t read_file(yvContext*, mmrpStream& stream, void* buffer, uint32_t count) {
    if (stream.file_direction == FileDirection::writing && !settle(stream, stream.position)) return 0;
    stream.file_direction = FileDirection::reading;
    char* into = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (stream.file_taken < stream.file_held) {
            uint32_t part = std::min(count - done, stream.file_held - stream.file_taken);
            std::memcpy(into + done, stream.file_buffer + stream.file_taken, part);
            stream.file_taken += part;
            done += part;
            continue;
        }
        stream.file_held = stream.file_taken = 0;
        if (!stream.file_buffer || count - done >= buffer_size) {
            done += transfer(stream, false, into + done, count - done);
            break;
        }
        stream.file_held = transfer(stream, false, stream.file_buffer, buffer_size);
        if (stream.file_held == 0) break;
    }
    return done;
}

uint32_t write_file(yvContext*, mmrpStream& stream, const void* buffer, uint32_t count) {
    if (stream.file_direction == FileDirection::reading && !settle(stream, stream.position)) return 0;
    stream.file_direction = FileDirection::writing;
    const char* from = static_cast<const char*>(buffer);
    if (!stream.file_buffer) return write_fully(stream, from, count);
    uint32_t done = 0;
    while (done < count) {
        uint32_t left = count - done;
        uint32_t room = window - static_cast<uint32_t>((stream.file_offset + stream.file_held) % window);
        if (stream.file_held == 0 && room == window && left >= window) {  // whole stretches need no gathering
            uint32_t whole = left - left % window;
            uint32_t written = write_fully(stream, from + done, whole);
            done += written;
            if (written < whole) return done;
            continue;
        }
        uint32_t part = std::min(room, left);
        std::memcpy(stream.file_buffer + stream.file_held, from + done, part);
        stream.file_held += part;
        done += part;
        if (part == room && !write_held(stream)) return done - part;
    }
    return count;
}

bool unlimited(yvContext*, mmrpStream&, uint32_t) {
    return true;
}

int reposition_file(yvContext*, mmrpStream& stream, int32_t, uint16_t, uint32_t target) {
    // A move within what was read ahead keeps the buffer.
    if (stream.file_direction == FileDirection::reading) {
        uint64_t start = stream.file_offset - stream.file_held;
        if (target >= start && target <= stream.file_offset) {
            stream.file_taken = static_cast<uint32_t>(target - start);
            return 1;
        }
    }
    settle(stream, target);
    return 1;
}

mmStatus close_file(yvContext*, mmrpStream& stream) {
    if (stream.file < 0) return mmOk;
    if (stream.file_direction == FileDirection::writing) write_held(stream);
    // A failed close can mean that written bytes never reached the disk.
    bool closed = ::close(stream.file) == 0 || errno == EINTR;
    stream.file = -1;
    std::free(stream.file_buffer);
    stream.file_buffer = nullptr;
    return closed && !stream.file_failed ? mmOk : mmCallFailed;
}

}  // namespace

const Kind file_kind{mmrpKindFile, open_file, read_file, write_file, unlimited, reposition_file, nullptr, close_file};

}  // namespace medstrm
