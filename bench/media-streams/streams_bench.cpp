// Copies bytes through media streams, for streams_bench.sh to time against the system's own tools:
//   streams_bench file   SOURCE DESTINATION   a file stream read into a file stream
//   streams_bench memory SOURCE DESTINATION   a file through a segmented buffer of four chunks into a file: each
//                                             round fills the buffer from the source and empties it into the
//                                             destination
//   streams_bench whole  SOURCE DESTINATION   the whole file into a segmented buffer, then the buffer into a file
//   streams_bench column DATABASE DESTINATION the column body of row id 1 of table clips into a file
// Every copy goes in pieces of 65000 bytes, the largest that the media libraries move at once.
#include <medstrm/medstrm.h>
#include <platform/dbclient/dbclient.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t piece = 65000;

mmrpRef file_ref(const char* path) {
    mmrpRef ref{};
    ref.kind = mmrpKindFile;
    ref.file = uiString{const_cast<char*>(path), uiLengthMeasured, 0};
    return ref;
}

/// Moves everything from one open stream to the other; false on a short write.
bool pump(yvContext* context, mmrpStream* from, mmrpStream* to) {
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        uint16_t got = _MMRPR(context, from, piece, buffer.data());
        if (got == 0) return true;
        if (_MMRPW(context, to, got, buffer.data()) != got) return false;
    }
}

bool copy(yvContext* context, const mmrpRef& from, const mmrpRef& to) {
    mmrpStream* in = _MMRPO(context, &from, "rb");
    mmrpStream* out = in ? _MMRPO(context, &to, "wb") : nullptr;
    bool moved = out && pump(context, in, out);
    bool closed = _MMRPC(context, out) == mmOk;
    return _MMRPC(context, in) == mmOk && moved && closed;
}

bool held_whole(yvContext* context, const char* source, const char* destination) {
    mmmmBuffer* buffer = _MMMMSA(context, 0, nullptr);
    if (!buffer) return false;
    mmrpRef memory{};
    memory.kind = mmrpKindMemory;
    memory.buffer = buffer;
    // The buffer grows ahead of the data and is not trimmed at the close: take the data size before it.
    mmrpRef from = file_ref(source);
    mmrpStream* in = _MMRPO(context, &from, "rb");
    mmrpStream* out = in ? _MMRPO(context, &memory, "wb") : nullptr;
    bool done = out && pump(context, in, out) && _MMRPS(context, out, 0, mmrpSeekEnd) == 1;
    uint32_t size = _MMRPT(context, out);
    done = _MMRPC(context, out) == mmOk && _MMRPC(context, in) == mmOk && done;
    done = done && _MMMMSR(context, buffer, size) == mmOk && copy(context, memory, file_ref(destination));
    _MMMMSF(context, buffer);
    return done;
}

bool through_memory(yvContext* context, const char* source, const char* destination) {
    constexpr uint32_t window = 4 * mmmmDefaultChunkSize;
    mmmmBuffer* buffer = _MMMMSA(context, window, nullptr);
    mmrpRef memory{};
    memory.kind = mmrpKindMemory;
    memory.buffer = buffer;
    mmrpRef from = file_ref(source);
    mmrpRef to = file_ref(destination);
    mmrpStream* in = _MMRPO(context, &from, "rb");
    mmrpStream* out = _MMRPO(context, &to, "wb");
    mmrpStream* middle = _MMRPO(context, &memory, "w+b");
    bool done = buffer && in && out && middle;
    std::vector<uint8_t> bytes(piece);
    while (done) {
        _MMRPS(context, middle, 0, mmrpSeekStart);
        uint32_t filled = 0;
        while (filled + piece <= window) {
            uint16_t got = _MMRPR(context, in, piece, bytes.data());
            if (got == 0 || _MMRPW(context, middle, got, bytes.data()) != got) break;
            filled += got;
        }
        if (filled == 0) break;
        _MMRPS(context, middle, 0, mmrpSeekStart);
        for (uint32_t emptied = 0; done && emptied < filled;) {
            uint16_t got = _MMRPR(context, middle, static_cast<uint16_t>(std::min<uint32_t>(piece, filled - emptied)),
                                  bytes.data());
            done = got > 0 && _MMRPW(context, out, got, bytes.data()) == got;
            emptied += got;
        }
    }
    done = _MMRPC(context, middle) == mmOk && _MMRPC(context, out) == mmOk && _MMRPC(context, in) == mmOk && done;
    _MMMMSF(context, buffer);
    return done;
}

bool from_column(yvContext* context, const char* database, const char* destination) {
    dbclient::Connection db;
    dbclient::CursorId cursor = 0;
    if (db.logon("", "", database) || db.open_cursor(cursor)) {
        std::fprintf(stderr, "%s\n", db.error_text().c_str());
        return false;
    }
    mmrpRef column{};
    column.kind = mmrpKindDatabase;
    column.database.connection = &db;
    std::strcpy(column.database.table, "clips");
    std::strcpy(column.database.column, "body");
    column.database.type = mmrpDbTypeLongRaw;
    column.database.where = const_cast<char*>("where id = 1");
    column.database.cursor = cursor;
    return copy(context, column, file_ref(destination));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s file|memory|whole|column SOURCE DESTINATION\n", argv[0]);
        return 2;
    }
    yvContext* context = _YVCNC();
    if (_SSUIAPST(1, 0, 1) != uiOk || _UIAPST(context, nullptr) != uiOk) return 1;
    std::string how = argv[1];
    bool done = how == "file"     ? copy(context, file_ref(argv[2]), file_ref(argv[3]))
                : how == "memory" ? through_memory(context, argv[2], argv[3])
                : how == "whole"  ? held_whole(context, argv[2], argv[3])
                : how == "column" ? from_column(context, argv[2], argv[3])
                                  : false;
    _UIAPSH(context);
    _YVCND(context);
    if (!done) std::fprintf(stderr, "%s: the copy failed\n", argv[0]);
    return done ? 0 : 1;
}
