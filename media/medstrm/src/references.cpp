// Copying and freeing media references. A copy owns its own file name (kind 2) and where-clause (kind 8).
#include "stream.h"

#include <viewkit/viewkit.h>

#include <cctype>
#include <cstring>

namespace medstrm {
namespace {

bool identifier_start(unsigned char c) {
    return std::isalpha(c) || c == '_';
}
bool identifier_part(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#';
}

/// One identifier from `at`, up to a '.' or the end; returns where it stopped, or null when it is not one.
const char* scan_identifier(const char* at, const char* end) {
    if (at == end || !identifier_start(static_cast<unsigned char>(*at))) return nullptr;
    while (at != end && *at != '.') {
        if (!identifier_part(static_cast<unsigned char>(*at))) return nullptr;
        ++at;
    }
    return at;
}

mmStatus copy_database(yvContext* context, mmrpDbRef& destination, const mmrpDbRef& source) {
    destination.where = nullptr;
    if (!source.connection || !source.where) return mmMissing;
    if (source.type != mmrpDbTypeLongRaw && source.type != mmrpDbTypeLongVarRaw) return mmMissing;
    // The names become part of statements, so they must be names and nothing more.
    if (!is_identifier(source.table, sizeof source.table, true)) return mmMissing;
    if (!is_identifier(source.column, sizeof source.column, false)) return mmMissing;
    size_t length = std::strlen(source.where);
    auto* where = static_cast<char*>(_UIAPCAL(context, length + 1));
    if (!where) return mmNoMemory;
    std::memcpy(where, source.where, length + 1);
    destination.where = where;
    return mmOk;
}

bool callbacks_complete(const mmrpCallbackRef& callbacks) {
    return callbacks.open && callbacks.close && callbacks.read && callbacks.write && callbacks.seek && callbacks.tell;
}

}  // namespace

bool is_identifier(const char* name, size_t field_size, bool qualified) {
    const char* end = static_cast<const char*>(std::memchr(name, '\0', field_size));
    if (!end) return false;
    const char* at = scan_identifier(name, end);
    if (at && at != end && qualified) at = scan_identifier(at + 1, end);
    return at == end;
}

mmStatus copy_reference(yvContext* context, mmrpRef& destination, const mmrpRef& source) {
    destination = source;
    switch (source.kind) {
        case mmrpKindMemory:  // a reference without its buffer copies; opening it is refused
        case mmrpKindNone:
            return mmOk;
        case mmrpKindFile:  // a reference without its name copies as an empty record; opening it is refused
            return copy_string(context, destination.file, &source.file);
        case mmrpKindStore:
            if (!source.store.session) return mmMissing;
            return std::memchr(source.store.table, '\0', sizeof source.store.table) ? mmOk : mmMissing;
        case mmrpKindDatabase:
            return copy_database(context, destination.database, source.database);
        case mmrpKindCallback:
            return callbacks_complete(source.callbacks) ? mmOk : mmFailed;
        default:
            return mmFailed;
    }
}

void free_reference(yvContext* context, mmrpRef& reference) {
    switch (reference.kind) {
        case mmrpKindFile:
            _UIAPCFR(context, reference.file.text);
            reference.file = uiString{nullptr, 0, 0};
            break;
        case mmrpKindDatabase:
            _UIAPCFR(context, reference.database.where);
            reference.database.where = nullptr;
            break;
        default:
            break;
    }
}

}  // namespace medstrm
