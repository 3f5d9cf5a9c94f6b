// The font-name mapper: a font request goes through the alias tables of its output device (and their
// parents, up to "Global") before the ordinary lookup. The alias file is read once, at the first lookup;
// a missing or faulty file leaves every request unchanged.
#include <new>

#include <platform/lang/charset.h>

#include "alias_tables.h"
#include "core/app.h"
#include "core/strings.h"
#include "font_charsets.h"
#include "font_objects.h"

namespace viewkit {

namespace {

// Only these six fields decide whether an alias fits a request. The device is not among them
// because it has already chosen the table in which the search starts.
constexpr uint32_t compared_fields = uiFnFace | uiFnSize | uiFnStyle | uiFnWeight | uiFnWidth | uiFnCharset;
constexpr uint32_t readable_fields = 0x4FF;  // device, face, size, style, weight, width, imagetext, kerning, cs

// Both sides of an alias hold a face string, so both are released. free_tables calls this for each
// entry before it drops the tables.
void free_entry(yvContext* context, AliasEntry& entry) {
    _UIZUTSTRINGFREEINTERNAL(context, &entry.left.face);
    _UIZUTSTRINGFREEINTERNAL(context, &entry.right.face);
}

/// The name of a surface's table: "Display", or "Printer" with its driver and device.
std::string device_table_name(yvContext* context, uiFontMapper* mapper, uiSurface* surface) {
    SurfaceFacts facts;
    // A null surface, the display itself, a surface that cannot be described and one that is not a
    // printer all end up with the display table.
    if (!surface || surface == display_surface(context) || !describe_surface(context, surface, &facts) ||
        facts.kind != surface_printer)
        return display_table;
    std::string name = printer_table;
    // The device is added only behind a driver. With separator '.', driver "ps" and device "lp1",
    // the name is printer_table followed by ".ps.lp1"; without a driver it is printer_table alone,
    // even if a device is known.
    if (!facts.driver.empty()) {
        name += mapper->separator;
        name += facts.driver;
        if (!facts.device.empty()) {
            name += mapper->separator;
            name += facts.device;
        }
    }
    return name;
}

// Compares just the fields whose bits are set, so callers pass bits that both masks contain. With
// no bits set the answer is true.
bool fields_agree(const uiFontSpec& a, const uiFontSpec& b, uint32_t fields) {
    if ((fields & uiFnFace) && !equal_ignoring_case(string_view_of(a.face), string_view_of(b.face))) return false;
    if ((fields & uiFnSize) && a.size != b.size) return false;
    if ((fields & uiFnStyle) && a.style != b.style) return false;
    if ((fields & uiFnWeight) && a.weight != b.weight) return false;
    if ((fields & uiFnWidth) && a.width != b.width) return false;
    if ((fields & uiFnCharset) && a.cs != b.cs) return false;
    return true;
}

/// The first alias of a table that answers the request: exactly the same mask first, then any that agrees on
/// the fields both name.
const AliasEntry* match_in_table(const AliasTable& table, const uiFontSpec& request) {
    // A request without a face is looked up under default_chain_key. A named face with no chain of
    // its own does not fall back to that chain.
    std::string key = (request.mask & uiFnFace) ? std::string(string_view_of(request.face)) : default_chain_key;
    auto found = table.chains.find(fold_key(key));
    if (found == table.chains.end()) return nullptr;
    const std::vector<AliasEntry>& entries = found->second.entries;
    // Here the whole masks must be equal, including bits that are not compared. For a request of
    // face and size 120, an alias on face and size 120 wins over an earlier one that names the
    // face alone.
    for (const AliasEntry& entry : entries)
        if (entry.left.mask == request.mask && fields_agree(entry.left, request, request.mask & compared_fields))
            return &entry;
    // A field named by one side only is ignored here, so a request of face and size can take an
    // alias on face and weight. The order of the entries decides between several candidates.
    for (const AliasEntry& entry : entries)
        if (fields_agree(entry.left, request, entry.left.mask & request.mask & compared_fields)) return &entry;
    return nullptr;
}

// The nearer table wins: a loose match there is taken before an exact one in a parent.
const AliasEntry* match_along(const AliasTable* table, const uiFontSpec& request) {
    for (; table; table = table->parent)
        if (const AliasEntry* entry = match_in_table(*table, request)) return entry;
    return nullptr;
}

/// The device's table and its parents (the last of which is "Global"), else the tables of shorter names with
/// theirs. A device without any table of its name has no aliases.
const AliasEntry* find_alias(uiFontMapper* mapper, std::string name, const uiFontSpec& request) {
    // Once a table of the full name exists its result is final, and shorter names are not tried
    // even if it is null.
    if (AliasTable* table = find_table(mapper, name)) return match_along(table, request);
    // Each round cuts the last part, so "Printer.ps.lp1" leads to "Printer.ps" and then "Printer".
    // Unlike above, a table without a match does not end the search.
    for (std::size_t cut; (cut = name.rfind(mapper->separator)) != std::string::npos;) {
        name.resize(cut);
        if (AliasTable* table = find_table(mapper, name))
            if (const AliasEntry* entry = match_along(table, request)) return entry;
    }
    return nullptr;
}

// Either outcome leaves the not_read state, so a failed read is not repeated at each lookup.
void read_alias_file(uiFontMapper* mapper) {
    uiStatus status = parse_alias_file(mapper, nullptr);
    mapper->state = status == uiOk ? MapperState::read : MapperState::failed;
}

uiFont* mapped_lookup(yvContext* context, const uiFontSpec& request, uint16_t* out_resolved) {
    if (out_resolved) *out_resolved = 0;
    uiFontMapper* mapper = mapper_of(context);
    if (!mapper) return _UIFNLK(context, &request);
    uiSurface* device = (request.mask & uiFnDevice) ? request.device : nullptr;
    std::string table_name = device_table_name(context, mapper, device);
    if (mapper->state == MapperState::not_read) read_alias_file(mapper);
    const AliasEntry* entry =
        mapper->state == MapperState::read ? find_alias(mapper, table_name, request) : nullptr;
    if (!entry) return _UIFNLK(context, &request);
    const uiFontSpec& right = entry->right;
    uiFontSpec merged = request;
    // The face starts empty and is built anew below, so that the free after the lookup releases
    // the string made here and not one the request still holds.
    merged.face = uiString{};
    const uiString& face = (right.mask & uiFnFace) ? right.face : request.face;
    if ((right.mask | request.mask) & uiFnFace)
        if (string_from(context, &merged.face, string_view_of(face), face.charset) != uiOk) return nullptr;
    // The alias replaces only what its right side names. A bold request of size 120 with a right
    // side of size 100 becomes bold at size 100.
    if (right.mask & uiFnSize) merged.size = right.size;
    if (right.mask & uiFnWeight) merged.weight = right.weight;
    if (right.mask & uiFnStyle) merged.style = right.style;
    if (right.mask & uiFnWidth) merged.width = right.width;
    if (right.mask & uiFnCharset) merged.cs = right.cs;
    // Without the union, a field that only the alias supplies would be set but not marked as
    // present.
    merged.mask = request.mask | right.mask;
    uiFont* font = _UIFNLK(context, &merged);
    _UIZUTSTRINGFREEINTERNAL(context, &merged.face);
    // Reports that an alias was applied, not that a font was found; the font may still be null.
    if (out_resolved) *out_resolved = 1;
    return font;
}

}  // namespace

// Folds only the letters A to Z and leaves other bytes alone. Table names and chain keys are both
// searched in this form, so whatever is stored must be folded too.
std::string fold_key(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

uiFontMapper* mapper_of(yvContext* context) {
    FontState* state = font_state(context);
    return state ? state->mapper : nullptr;
}

AliasTable* find_table(uiFontMapper* mapper, std::string_view name) {
    auto found = mapper->tables.find(fold_key(name));
    return found == mapper->tables.end() ? nullptr : found->second.get();
}

void free_tables(uiFontMapper* mapper) {
    // The face strings are released first, since after the clear the entries that lead to them are
    // gone.
    for (auto& [key, table] : mapper->tables)
        for (auto& [face, chain] : table->chains)
            for (AliasEntry& entry : chain.entries) free_entry(mapper->context, entry);
    mapper->tables.clear();
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIFNMZS_STARTUP(yvContext* context, uint32_t options, uint16_t charset,
                                      uiFontMapper** out_mapper, char* out_separator) {
    FontState* state = font_state(context);
    if (!state) return uiWrongState;
    uiFontMapper* mapper = state->mapper;
    if (mapper) {
        // A later start only counts its user and adds its options; the file is read at the first lookup.
        ++mapper->use_count;
        mapper->options |= static_cast<uint16_t>(options);
        if (out_mapper) *out_mapper = mapper;
        if (out_separator) *out_separator = mapper->separator;
        return uiOk;
    }
    // A charset of 0 selects the default. The check comes before the allocation, so an unknown
    // charset leaves no mapper installed.
    uint16_t file_charset = charset ? charset : default_charset(context);
    if (!lang::find_charset(file_charset)) return uiFailed;
    // On the toolkit's heap: the application may change its client memory while the mapper lives.
    mapper = heap_new<uiFontMapper>(context);
    if (!mapper) return uiNoClientMemory;
    mapper->context = context;
    mapper->use_count = 1;
    mapper->charset = file_charset;
    state->mapper = mapper;
    state->separator = mapper->separator;
    if (out_mapper) *out_mapper = mapper;
    if (out_separator) *out_separator = mapper->separator;
    mapper->options |= static_cast<uint16_t>(options);
    if ((mapper->options & uiFnmDiagnostics) && mapper->diagnostics.capacity() < diagnostic_size)
        mapper->diagnostics.reserve(diagnostic_size);
    // A failed read is returned to the caller, yet the mapper stays installed with its one user
    // and lookups go on without aliases.
    if ((options & uiFnmReadAtStart) && mapper->state == MapperState::not_read) {
        uiStatus status = parse_alias_file(mapper, nullptr);
        mapper->state = status == uiOk ? MapperState::read : MapperState::failed;
        return status;
    }
    return uiOk;
}

// Each start needs its own shutdown: after two starts the first call only lowers the count, and
// the second frees the tables, then the mapper that holds them, and clears the pointer so that
// mapper_of returns null.
VIEWKIT_API uiStatus _UIFNMZH_SHUTDOWN(yvContext* context) {
    FontState* state = font_state(context);
    uiFontMapper* mapper = state ? state->mapper : nullptr;
    if (!mapper) return uiOk;
    if (--mapper->use_count > 0) return uiOk;
    free_tables(mapper);
    heap_delete(context, mapper);
    state->mapper = nullptr;
    return uiOk;
}

VIEWKIT_API uiFont* _UIFNMLK(yvContext* context, const uiFontSpec* spec, uint16_t* out_resolved) {
    if (out_resolved) *out_resolved = 0;
    return spec ? mapped_lookup(context, *spec, out_resolved) : nullptr;
}

// Finds the counterpart of a font for another surface by reading its fields back and sending them
// through the mapped lookup. If the surface is unchanged, the same font is returned and
// out_resolved stays 0.
VIEWKIT_API uiFont* _UIFNMRE(yvContext* context, uiFont* font, uiSurface* surface, uint16_t* out_resolved) {
    if (out_resolved) *out_resolved = 0;
    if (!font) return nullptr;
    uiFontSpec spec{};
    spec.mask = readable_fields;
    if (_UIFNG(context, font, &spec) != uiOk) return nullptr;
    uiSurface* display = display_surface(context);
    // Null and the display count as the same device on either side.
    bool same = (!spec.device || spec.device == display) ? (!surface || surface == display) : spec.device == surface;
    uiFont* result = font;
    if (!same) {
        spec.device = surface;
        spec.mask |= uiFnMatchNearest;
        spec.matchnearest = 1;
        result = _UIFNMLK(context, &spec, out_resolved);
    }
    // Runs on both paths, and only after the lookup, which still reads the spec.
    _UIFNF(context, &spec);
    return result;
}
