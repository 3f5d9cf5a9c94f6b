// Streams on a column of one database row. Reading fetches the value piece by piece at byte offsets, with a
// read-ahead window of 65000 bytes; writing (and reading with "+") gathers the whole value in an inner memory
// stream, which the close writes back with one update. The stream never commits: that is the application's call.
#include "stream.h"

#include <platform/dbclient/dbclient.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace medstrm {
namespace {

constexpr uint32_t window_size = 65000;
// Pieces must stay within 65535 bytes, because load_value hands each one to the inner stream with
// a 16-bit count.
constexpr uint32_t largest_piece = 65000;
constexpr uint32_t unknown_size_piece = 33000;  // the piece size when the column's length is not known
constexpr uint32_t old_server_capacity = 0xFFFF;
constexpr uint32_t last_old_major_version = 6;  // servers up to this one take at most 64 KB per write
// A positive indicator up to 32766 is taken as the value's length. 32767, the most a 16-bit
// indicator can hold, leaves the length unknown.
constexpr int16_t longest_reported_length = 0x7FFE;
constexpr char data_variable[] = "mmrpzadata";
constexpr int column = 1;

dbclient::Connection& connection_of(const mmrpStream& stream) {
    return *static_cast<dbclient::Connection*>(stream.reference.database.connection);
}
dbclient::CursorId cursor_of(const mmrpStream& stream) {
    return stream.reference.database.cursor;
}
DatabaseState& state(mmrpStream& stream) {
    return stream.database;
}

// The major version is the top byte: 0x07030400 gives 7, which is not old. When the version cannot
// be read the server counts as new, so no 64 KB limit applies.
bool old_server(mmrpStream& stream) {
    std::string banner;
    uint32_t version = 0;
    if (connection_of(stream).server_version(banner, version) != dbclient::error::none) return false;
    return (version >> 24) <= last_old_major_version;
}

std::string select_text(const mmrpDbRef& ref) {
    return std::string("select ") + ref.column + " from " + ref.table + " " + ref.where;
}

// Parses, defines, binds, executes and fetches, in that order: the where-clause's placeholders can
// only be described once the statement is parsed. The one-byte slot is there to learn the
// indicator and length; the value itself is read later through read_piece.
int run_select(yvContext* context, mmrpStream& stream) {
    dbclient::Connection& db = connection_of(stream);
    dbclient::CursorId cursor = cursor_of(stream);
    DatabaseState& s = state(stream);
    if (db.parse(cursor, select_text(stream.reference.database))) return mmCallFailed;
    dbclient::Slot slot{&s.first_byte, 1, dbclient::ExternalType::long_raw, &s.indicator, &s.returned_length};
    if (db.define(cursor, column, slot)) return mmCallFailed;
    if (int status = bind_where_clause(context, stream, false)) return status;
    if (db.execute(cursor)) return mmCallFailed;
    int fetched = db.fetch(cursor, 1);
    // Truncation is the normal outcome, since a value longer than one byte does not fit the slot.
    if (fetched != dbclient::error::none && fetched != dbclient::error::truncated) return mmCallFailed;
    // Set only once a row is fetched. read_database and measure_database test it before asking for
    // pieces of that row.
    s.select_run = true;
    return mmOk;
}

/// Reads bytes [offset, offset + count) of the value; false when the database call fails.
bool read_piece(mmrpStream& stream, void* buffer, uint32_t offset, uint32_t count, uint32_t& got) {
    size_t length = 0;
    got = 0;
    if (count == 0) return true;
    if (connection_of(stream).fetch_piece(cursor_of(stream), column, buffer, count, dbclient::ExternalType::long_raw,
                                          offset, length))
        return false;
    got = static_cast<uint32_t>(length);
    return true;
}

// Opens the inner stream in the outer stream's mode, on a buffer that the state keeps and frees
// separately. On failure neither is left behind.
mmStatus create_inner(yvContext* context, mmrpStream& stream, uint32_t size) {
    DatabaseState& s = state(stream);
    mmmmOptions options{mmmmTakeChunkSize, nullptr, nullptr, nullptr, nullptr, nullptr, 0, mmmmDefaultChunkSize};
    s.inner_buffer = _MMMMSA(context, size, &options);
    if (!s.inner_buffer) return mmNoMemory;
    mmrpRef inner{};
    inner.kind = mmrpKindMemory;
    inner.buffer = s.inner_buffer;
    s.inner = open(context, inner, stream.mode);
    if (!s.inner) {
        _MMMMSF(context, s.inner_buffer);
        s.inner_buffer = nullptr;
        return mmCallFailed;
    }
    return mmOk;
}

/// Copies the whole value into the inner stream, which then holds exactly the value, positioned at its start.
mmStatus load_value(yvContext* context, mmrpStream& stream, uint32_t piece) {
    DatabaseState& s = state(stream);
    // From here on a failure leaves the inner stream and its buffer in the state, and
    // open_database releases them.
    if (mmStatus status = create_inner(context, stream, piece)) return status;
    uint32_t total = 0;
    if (piece > 0) {  // an empty value has no pieces
        auto* scratch = static_cast<std::byte*>(_UIAPCAL(context, piece));
        if (!scratch) return mmNoMemory;
        mmStatus status = mmOk;
        // A piece shorter than asked for marks the end. A value of 130000 bytes takes three reads:
        // 65000, 65000 and 0.
        for (;;) {
            uint32_t got = 0;
            if (!read_piece(stream, scratch, total, piece, got)) {
                status = mmCallFailed;
                break;
            }
            if (got > 0 && write(context, *s.inner, static_cast<uint16_t>(got), scratch) != got) {
                status = mmCallFailed;
                break;
            }
            total += got;
            if (got < piece) break;
        }
        _UIAPCFR(context, scratch);
        if (status != mmOk) return status;
    }
    // The copying left the position at the end. The size is set from the bytes copied because the
    // buffer can be larger: with an unknown length it starts at 33000 bytes even for a 200-byte
    // value.
    s.inner->position = 0;
    s.inner->data_size = total;
    stream.data_size = total;
    s.size_known = true;
    return mmOk;
}

// The select runs during the open, so a statement that fails makes the open fail and not the first
// read.
mmStatus open_for_reading(yvContext* context, mmrpStream& stream) {
    DatabaseState& s = state(stream);
    bool old = old_server(stream);
    if (int status = run_select(context, stream)) return status;
    if (s.indicator == dbclient::indicator::null) {
        // Nothing more is set up: a "+" stream on a NULL column reads nothing and takes no writes.
        stream.data_size = 0;
        stream.capacity = 0;
        s.size_known = true;
        return mmOk;
    }
    if (s.indicator == dbclient::indicator::value) {
        stream.data_size = s.returned_length;
        s.size_known = true;
    } else if (s.indicator > 0 && s.indicator <= longest_reported_length) {
        // The value was cut to one byte and the indicator tells its full length: 5000 for a
        // 5000-byte value.
        stream.data_size = static_cast<uint32_t>(s.indicator);
        s.size_known = true;
    } else {
        // Settled later, by load_value for a "+" stream or by measure_database when the size is
        // needed.
        stream.data_size = unknown_size;
    }
    stream.capacity = no_limit;
    if (!mode_has(stream, '+')) return mmOk;
    if (old) stream.capacity = old_server_capacity;
    // A known size of 200 gives one 200-byte piece, 1000000 gives pieces of 65000, and 0 gives no
    // piece at all.
    uint32_t piece = s.size_known ? std::min(stream.data_size, largest_piece) : unknown_size_piece;
    return load_value(context, stream, piece);
}

// No statement touches the row here. The old value stays until the close, which is also where a
// missing row first shows.
mmStatus open_for_writing(yvContext* context, mmrpStream& stream) {
    stream.data_size = 0;
    stream.capacity = old_server(stream) ? old_server_capacity : no_limit;
    state(stream).size_known = true;
    return create_inner(context, stream, 0);
}

void release_state(yvContext* context, mmrpStream& stream) {
    DatabaseState& s = state(stream);
    // The inner stream works on the buffer, so it is closed before the buffer is freed.
    if (s.inner) close(context, s.inner);
    _MMMMSF(context, s.inner_buffer);
    _UIAPCFR(context, s.window);
    s = DatabaseState{};
}

mmStatus open_database(yvContext* context, mmrpStream& stream) {
    state(stream) = DatabaseState{};
    mmStatus status = mode_has(stream, 'r') ? open_for_reading(context, stream) : open_for_writing(context, stream);
    if (status != mmOk) release_state(context, stream);
    return status;
}

// Going forward, the window starts at `after`, the end of the bytes just read. Going backward it
// ends at the position: 100000 gives bytes 35000 to 100000, and 20000 gives 0 to 20000.
void fill_window(yvContext* context, mmrpStream& stream, bool forward, uint32_t after) {
    DatabaseState& s = state(stream);
    uint32_t start = forward ? after : (stream.position >= window_size ? stream.position - window_size : 0);
    uint32_t length = forward ? window_size : stream.position - start;
    // Trims the window to the value. A start at or past the end gives length 0, for which
    // read_piece makes no database call.
    if (s.size_known) length = start < stream.data_size ? std::min(length, stream.data_size - start) : 0;
    uint32_t got = 0;
    // The caller already has its bytes, so a failed read-ahead only leaves the window empty.
    if (!read_piece(stream, s.window, start, length, got)) got = 0;
    s.window_start = start;
    s.window_length = got;
}

uint32_t read_database(yvContext* context, mmrpStream& stream, void* buffer, uint32_t count) {
    DatabaseState& s = state(stream);
    if (s.inner) return read(context, *s.inner, static_cast<uint16_t>(count), buffer);
    uint64_t end = uint64_t{stream.position} + count;
    // The window serves a request only when it holds all of it. With bytes 65000 to 130000
    // buffered, 4000 bytes at 128000 go to the database. The 64-bit end keeps position plus count
    // from wrapping.
    if (s.window && stream.position >= s.window_start && end <= uint64_t{s.window_start} + s.window_length) {
        std::memcpy(buffer, s.window + (stream.position - s.window_start), count);
        return count;
    }
    if (!s.select_run && run_select(context, stream) != mmOk) return 0;
    uint32_t got = 0;
    if (!read_piece(stream, buffer, stream.position, count, got)) return 0;
    if (!s.window) s.window = static_cast<std::byte*>(_UIAPCAL(context, window_size));
    if (!s.window) return 0;
    // A position at or past the previous one counts as reading forward.
    fill_window(context, stream, stream.position >= stream.previous_position, stream.position + got);
    return got;
}

uint32_t write_database(yvContext* context, mmrpStream& stream, const void* buffer, uint32_t count) {
    DatabaseState& s = state(stream);
    // There is no inner stream on a plain read or on a NULL column, and such a write stores 0
    // bytes.
    return s.inner ? write(context, *s.inner, static_cast<uint16_t>(count), buffer) : 0;
}

// The capacity chosen at open is a fixed limit; the gathered value grows inside the inner stream.
bool refuse_growth(yvContext*, mmrpStream&, uint32_t) {
    return false;
}

int reposition_database(yvContext* context, mmrpStream& stream, int32_t offset, uint16_t origin, uint32_t) {
    DatabaseState& s = state(stream);
    // With an inner stream, reads and writes happen at its position, so it has to move too.
    // Otherwise the next read passes the outer position as its offset and nothing needs doing.
    return s.inner ? seek(context, *s.inner, offset, origin) : 1;
}

// With no reported length, the value is read through once and its bytes counted: 80000 bytes come
// as 33000, 33000 and 14000. The result is kept, so this happens once per stream.
bool measure_database(yvContext* context, mmrpStream& stream) {
    DatabaseState& s = state(stream);
    if (s.size_known || !mode_has(stream, 'r')) return true;
    if (!s.select_run && run_select(context, stream) != mmOk) return false;
    auto* scratch = static_cast<std::byte*>(_UIAPCAL(context, unknown_size_piece));
    if (!scratch) return false;
    uint32_t total = 0;
    bool measured = true;
    for (;;) {
        uint32_t got = 0;
        if (!read_piece(stream, scratch, total, unknown_size_piece, got)) {
            measured = false;
            break;
        }
        total += got;
        if (got < unknown_size_piece) break;
    }
    _UIAPCFR(context, scratch);
    if (!measured) return false;
    stream.data_size = total;
    s.size_known = true;
    return true;
}

int execute_update(dbclient::Connection& db, dbclient::CursorId cursor) {
    if (db.execute(cursor)) return mmCallFailed;
    // An update that finds no row has stored nothing.
    return db.status().rows_processed > 0 ? mmOk : mmCallFailed;
}

// An empty value is stored as NULL. The statement has no data placeholder, so all its placeholders
// belong to the where-clause.
int write_null(yvContext* context, mmrpStream& stream) {
    const mmrpDbRef& ref = stream.reference.database;
    dbclient::Connection& db = connection_of(stream);
    std::string text = std::string("update ") + ref.table + " set " + ref.column + "=NULL " + ref.where;
    if (db.parse(cursor_of(stream), text)) return mmCallFailed;
    if (int status = bind_where_clause(context, stream, false)) return status;
    return execute_update(db, cursor_of(stream));
}

int write_value(yvContext* context, mmrpStream& stream) {
    const mmrpDbRef& ref = stream.reference.database;
    DatabaseState& s = state(stream);
    dbclient::Connection& db = connection_of(stream);
    std::string text =
        std::string("update ") + ref.table + " set " + ref.column + "=:" + data_variable + " " + ref.where;
    if (db.parse(cursor_of(stream), text)) return mmCallFailed;
    uint32_t size = stream.data_size;
    // The value goes as a 32-bit little-endian count followed by the bytes.
    auto* block = static_cast<unsigned char*>(std::malloc(size_t{size} + 4));
    if (!block) return mmNoMemory;
    // A size of 0x00012345 is laid down as 45 23 01 00.
    for (int i = 0; i < 4; ++i) block[i] = static_cast<unsigned char>(size >> (8 * i));
    for (uint32_t at = 0; at < size;) {
        void* chunk = nullptr;
        // The buffer is segmented, so each pass copies one contiguous run. The run is cut to the
        // bytes left, because the buffer may be larger than the data.
        uint32_t run = std::min(_MMMMLA(context, s.inner_buffer, &chunk, at), size - at);
        if (run == 0) break;
        std::memcpy(block + 4 + at, chunk, run);
        _MMMMUA(context, s.inner_buffer, at);
        at += run;
    }
    int16_t indicator = dbclient::indicator::value;
    dbclient::BindDescriptor data{data_variable,
                                  {block, size_t{size} + 4, dbclient::ExternalType::long_counted_raw, &indicator}};
    int status = db.bind_descriptors(cursor_of(stream), {&data, 1}) ? mmCallFailed : mmOk;
    // The data placeholder is bound just above, so the application's callback is shown only the
    // ones after it.
    if (status == mmOk) status = bind_where_clause(context, stream, true);
    if (status == mmOk) status = execute_update(db, cursor_of(stream));
    // Freed only after the execute, because the data descriptor holds the block's address.
    std::free(block);
    return status;
}

mmStatus close_database(yvContext* context, mmrpStream& stream) {
    mmStatus status = mmOk;
    // Whether anything was written is not checked: a writable stream closed unchanged still runs
    // its update. The state is released whatever the outcome.
    if (can_write(stream)) status = stream.data_size == 0 ? write_null(context, stream) : write_value(context, stream);
    release_state(context, stream);
    return status;
}

}  // namespace

mmStatus change_cursor(mmrpStream& stream, int16_t cursor) {
    if (stream.reference.kind != mmrpKindDatabase) return mmWrongState;
    stream.reference.database.cursor = cursor;
    // The row was fetched on the old cursor, so the select has to run again before more pieces are
    // read. The update at close uses the new cursor as well, since cursor_of takes it from the
    // reference.
    state(stream).select_run = false;
    return mmOk;
}

// The entries are positional, so their order must match the fields of Kind.
const Kind database_kind{mmrpKindDatabase, open_database,       read_database,    write_database,
                         refuse_growth,    reposition_database, measure_database, close_database};

}  // namespace medstrm
