// The where-clause's placeholders: described into descriptors, handed to the application's bind callback to
// fill, then bound. The data placeholder of a write-back is bound by the stream itself and left out.
#include "stream.h"

#include <platform/dbclient/dbclient.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace medstrm {
namespace {

// One less than the 31-byte name buffer, which leaves room for the NUL. A 40-character placeholder
// name is cut to 30 in the descriptor, while the bind itself still uses the full name.
constexpr int16_t name_capacity = mmrpDbNameSize - 1;

using dbclient::ExternalType;

// Starts at the last byte, so the most significant one is shifted in first: the bytes 34 12 give
// 0x1234. Going byte by byte makes the result independent of the host's byte order and of
// alignment.
uint32_t little_endian(const void* at, int bytes) {
    auto* b = static_cast<const unsigned char*>(at);
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[i];
    return value;
}

/// The bytes a value takes when the callback left the size at 0; false for a type the client does not know.
bool implied_size(const mmrpBindDesc& descriptor, size_t& size) {
    size = 0;
    auto text = [&] { return std::strlen(static_cast<const char*>(descriptor.value)); };
    switch (static_cast<ExternalType>(descriptor.type)) {
        case ExternalType::string:
        case ExternalType::number:
            // The terminator is part of these values, so "abc" takes 4 bytes here and 3 as one of
            // the unterminated text types below. A null value keeps size 0.
            if (descriptor.value) size = text() + 1;
            return true;
        case ExternalType::chars:
        case ExternalType::long_chars:
            if (descriptor.value) size = text();
            return true;
        case ExternalType::counted_chars:
        case ExternalType::counted_raw:
            // The prefix counts only the data and must be added: a value starting 05 00 takes 7
            // bytes.
            if (descriptor.value) size = 2 + little_endian(descriptor.value, 2);
            return true;
        case ExternalType::long_counted_raw:
            if (descriptor.value) size = 4 + size_t{little_endian(descriptor.value, 4)};
            return true;
        case ExternalType::integer:
            size = 4;
            return true;
        case ExternalType::floating:
            size = 8;
            return true;
        case ExternalType::date:
            size = dbclient::date_bytes;
            return true;
        case ExternalType::raw:
        case ExternalType::long_raw:
        case ExternalType::fixed_chars:
            // These types carry neither a terminator nor a count, so the size stays 0 and the bind
            // goes ahead with it.
            return true;
    }
    return false;
}

/// The descriptors handed to the callback, in client memory; their name buffers are remembered apart, since the
/// callback may change the records.
struct Descriptors {
    yvContext* context;
    mmrpBindDesc* records = nullptr;
    uint16_t count = 0;
    std::vector<char*> names;

    // Runs on every return from bind_where_clause after construction, so an early return there
    // needs no cleanup of its own.
    ~Descriptors() {
        for (char* name : names) _UIAPCFR(context, name);
        _UIAPCFR(context, records);
    }

    mmStatus allocate(const std::vector<dbclient::BindInfo>& binds) {
        records = static_cast<mmrpBindDesc*>(_UIAPCAL(context, binds.size() * sizeof(mmrpBindDesc)));
        if (!records) return mmNoMemory;
        // A field the callback leaves alone then reads as a null value, size 0 and no indicator.
        std::memset(records, 0, binds.size() * sizeof(mmrpBindDesc));
        count = static_cast<uint16_t>(binds.size());
        for (uint16_t i = 0; i < count; ++i) {
            mmrpBindDesc& d = records[i];
            d.precision = d.scale = -1;
            d.name = static_cast<char*>(_UIAPCAL(context, mmrpDbNameSize));
            if (!d.name) return mmNoMemory;
            // Recorded at once, so that when a later name cannot be allocated the destructor still
            // frees the earlier ones.
            names.push_back(d.name);
            size_t length = std::min<size_t>(binds[i].name.size(), name_capacity);
            std::memcpy(d.name, binds[i].name.data(), length);
            d.name[length] = '\0';
            d.name_capacity = name_capacity;
            d.name_length = static_cast<int16_t>(length);
        }
        return mmOk;
    }
};

}  // namespace

// The statement must already be parsed on the cursor, because the placeholders are counted and
// described from it. Callers execute afterwards.
int bind_where_clause(yvContext* context, mmrpStream& stream, bool first_is_data) {
    const mmrpDbRef& ref = stream.reference.database;
    if (!ref.bind) return mmOk;
    auto& db = *static_cast<dbclient::Connection*>(ref.connection);
    int count = 0;
    if (db.bind_count(ref.cursor, count)) return mmFailed;
    // In the write-back the SET part precedes the where-clause, so the data placeholder is number
    // 0. With three placeholders the callback then gets two descriptors, starting at records[1].
    int first = first_is_data ? 1 : 0;
    if (count <= first) return mmOk;
    std::vector<dbclient::BindInfo> binds;
    if (db.describe_binds(ref.cursor, binds) || binds.size() != static_cast<size_t>(count)) return mmCallFailed;
    if (binds.size() > UINT16_MAX) return mmCallFailed;
    Descriptors descriptors{context, nullptr, 0, {}};
    if (mmStatus status = descriptors.allocate(binds)) return status;
    uint16_t given = static_cast<uint16_t>(count - first);
    if (int answer = ref.bind(ref.bind_context, given, descriptors.records + first)) return answer;
    std::vector<dbclient::BindDescriptor> slots;
    // Starting at `first` keeps records[i] and binds[i] paired. The name comes from the
    // description, so a callback that alters the record's name does not change what is bound.
    for (uint16_t i = static_cast<uint16_t>(first); i < descriptors.count; ++i) {
        const mmrpBindDesc& d = descriptors.records[i];
        size_t size = d.size;
        if (size == 0 && !implied_size(d, size)) return mmCallFailed;
        slots.push_back({binds[i].name, dbclient::Slot{d.value, size, static_cast<ExternalType>(d.type), d.indicator}});
    }
    return db.bind_descriptors(ref.cursor, slots) ? mmCallFailed : mmOk;
}

}  // namespace medstrm
