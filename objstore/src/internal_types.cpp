// The store's own record types: their descriptors, the UI-string conversion, the object map, and the
// record layer's version and banner.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "bytes.h"
#include "file_store.h"
#include "index_file.h"
#include "records.h"

using namespace objstore;

namespace {

// The first row sets no key count, so key_count treats all four fields as keys and _QZRC2R gives
// each one its own directory entry, with no fixed area. Numbers then shrink to their narrowest
// form: a clssID of 6 is stored in one byte and widened to two again on loading.
constexpr qzsFieldD registry_fields[] = {
    {"clname", offsetof(qzrTypeRow, clname), qzsTextArr, nullptr, 80, 0, 0},
    {"clssID", offsetof(qzrTypeRow, clssID), qzsUb2, nullptr, 0, 0, 0},
    {"cnflds", offsetof(qzrTypeRow, cnflds), qzsUb2, nullptr, 0, 0, 0},
    {"commnt", offsetof(qzrTypeRow, commnt), qzsTextArr, nullptr, 80, 0, 0},
};

constexpr qzsFieldD ui_fields[] = {
    {"groupid", offsetof(qzsUiString, groupid), qzsUb4, nullptr, 0, 0, 0},
    {"stringid", offsetof(qzsUiString, stringid), qzsUb4, nullptr, 0, 0, 0},
    {"lfid", offsetof(qzsUiString, lfid), qzsUb4, nullptr, 0, 0, 0},
    {"cs", offsetof(qzsUiString, cs), qzsUb2, nullptr, 0, 0, 0},
    {"len", offsetof(qzsUiString, len), qzsUb2, nullptr, 0, 0, 0},
    {"str", offsetof(qzsUiString, str), qzsLBinP, nullptr, 4, 0, 0},
};

constexpr qzsFieldD ui_short_fields[] = {
    {"groupid", offsetof(qzsUiString, groupid), qzsUb4, nullptr, 0, 0, 0},
    {"stringid", offsetof(qzsUiString, stringid), qzsUb4, nullptr, 0, 0, 0},
    {"lfid", offsetof(qzsUiString, lfid), qzsUb4, nullptr, 0, 0, 0},
    {"cs", offsetof(qzsUiString, cs), qzsUb2, nullptr, 0, 0, 0},
    {"len", offsetof(qzsUiString, len), qzsUb2, nullptr, 0, 0, 0},
    {"str", offsetof(qzsUiString, str), qzsBinP, nullptr, 4, 0, 0},
};

// Records compare value by value in this order, so APPID and then MAPKEY decide where a row sorts.
// Moving a field would change the stored layout as well as the two fields that map_key_desc
// selects.
constexpr qzsFieldD map_fields[] = {
    {"APPID", offsetof(qzrMapRow, appid), qzsUb4, nullptr, 0, 0, 0},
    {"MAPKEY", offsetof(qzrMapRow, mapkey), qzsTextArr, nullptr, 256, 0, 0},
    {"DOCID", offsetof(qzrMapRow, docid), qzsUb4, nullptr, 0, 0, 0},
    {"OBJID", offsetof(qzrMapRow, objid), qzsUb4, nullptr, 0, 0, 0},
    {"MAPCMT", offsetof(qzrMapRow, mapcmt), qzsTextArr, nullptr, 256, 0, 0},
};

constexpr qzsStrcD map_desc = {"QZSOBJMAP", 5, sizeof(qzrMapRow), map_fields};
constexpr qzsStrcD map_key_desc = {"QZSOBJMAP", 2, sizeof(qzrMapRow), map_fields};

constexpr size_t map_lookup_key = 134;
// Large enough for the fullest map row: the values of a five-value record start at 14, the key and
// comment take up to 256 bytes each and the three numbers up to 4 each, which makes 538 plus a few
// bytes of alignment.
constexpr size_t map_record_limit = 600;
constexpr size_t map_delete_limit = 100;

// Matches the signature of qzrEntryOperation, so that _QZRC2R can insert the entry as soon as it
// has packed it.
int insert_entry(yvContext* context, qziFile* file, uint8_t* entry) { return _QZIINS(context, file, entry); }

}  // namespace

OBJSTORE_API const qzsStrcD _QZRCBIND = {"qzrcdesc", 4, sizeof(qzrTypeRow), registry_fields};
OBJSTORE_API const qzsStrcD _QZSUISBIND = {"QZSSTRINGS", 6, sizeof(qzsUiString), ui_fields};
OBJSTORE_API const qzsStrcD _QZSUISSBIND = {"QZSSTRINGS", 6, sizeof(qzsUiString), ui_short_fields};
// Covers the first field alone, so a key packed with it matches the strings of one groupid; the
// descriptor after it adds stringid.
OBJSTORE_API const qzsStrcD _QZSUISGBDX = {"QZSSTRINGS", 1, sizeof(qzsUiString), ui_fields};
OBJSTORE_API const qzsStrcD _QZSUISQBDX = {"QZSSTRINGS", 2, sizeof(qzsUiString), ui_fields};

namespace objstore {

// Each non-null object must be a qzsUiString, since the cast checks nothing. Rows for which the
// converter makes no new buffer keep their text, length and cs, and the result is 1 either way.
int convert_ui_strings(yvContext* context, qziFile* file, void** objects, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        auto* row = static_cast<qzsUiString*>(objects[i]);
        if (!row) continue;
        yvString text{row->str, row->len, row->cs};
        yvConverted result{nullptr, 0};
        if (_YVCSCV(context, &text, &result) == yvCsNewBuffer) {
            // The old text may go only now, because `text` pointed at it while the converter was
            // reading.
            release(file, row->str);
            row->str = result.text;
            row->len = static_cast<uint16_t>(result.length);
            row->cs = 0;
        }
    }
    return 1;
}

}  // namespace objstore

OBJSTORE_API int _QZRKFD(yvContext* context, qziFile* file, uint32_t appid, const char* key, qzrMapRow* row) {
    if (!live(file) || !key || !row) return 0;
    qzsQPred predicates[2] = {};
    qzsQDesc query{2, 0, predicates};
    _QZRQDS(context, &query, 1, "APPID", 1, &appid, qzsUb4, 9);
    _QZRQDS(context, &query, 2, "KEY", 1, key, qzsTextArr, 0);
    alignas(8) uint8_t entry[map_lookup_key];
    if (_QZRQCR(context, file, &query, qzrTypeObjectMap, entry, sizeof entry) != 1) return 0;
    store<int32_t>(entry, no_page);  // an exact key: a '%' in it is a character like any other
    // A non-null object makes load_object unpack into the caller's row instead of allocating one,
    // and map_desc has no pointer fields, so there is nothing to free afterwards.
    void* object = row;
    int status = _QZRCLD(context, file, qzrTypeObjectMap, &object, &map_desc, nullptr, entry);
    return status;
}

// Looks the pair of appid and key up first and answers qzsKeyExists when it is there, so an
// existing row is not overwritten. An appid of 0 is refused, and a null comment is stored as an
// empty string.
OBJSTORE_API int _QZRKIN(yvContext* context, qziFile* file, uint32_t appid, const char* key, uint32_t docid,
                         uint32_t objid, const char* comment) {
    if (!live(file) || !key) return 0;
    if (appid == 0) return qzsBadKind;
    qzrMapRow found{};
    if (_QZRKFD(context, file, appid, key, &found) == 1) return qzsKeyExists;
    qzrMapRow row{};
    row.appid = appid;
    std::snprintf(row.mapkey, sizeof row.mapkey, "%s", key);
    row.docid = docid;
    row.objid = objid;
    std::snprintf(row.mapcmt, sizeof row.mapcmt, "%s", comment ? comment : "");
    // The record is packed at entry + 6, behind the four-byte page link and two-byte length that
    // _QZRC2R fills in before it calls insert_entry.
    alignas(8) uint8_t entry[map_record_limit + 8];
    return _QZRC2R(context, file, qzrTypeObjectMap, &row, &map_desc, entry + 6, map_record_limit, insert_entry, entry);
}

OBJSTORE_API int _QZRKDL(yvContext* context, qziFile* file, uint32_t appid, const char* key) {
    if (!live(file) || !key) return 0;
    qzrMapRow row{};
    row.appid = appid;
    std::snprintf(row.mapkey, sizeof row.mapkey, "%s", key);
    alignas(8) uint8_t entry[map_delete_limit + 8];
    // Only appid and key are packed; the shorter record compares equal to the full row, whatever
    // its docid, objid and comment are.
    return _QZRC2R(context, file, qzrTypeObjectMap, &row, &map_key_desc, entry + 6, map_delete_limit, qzrDeleteOne,
                   entry);
}

OBJSTORE_API int _QZRQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* kind) {
    // _QZRCPR spells out the same five numbers in its banner, so both places have to change
    // together.
    const uint16_t values[6] = {2, 1, 2, 4, 0, 0};
    uint16_t* out[6] = {v1, v2, v3, v4, v5, kind};
    for (int i = 0; i < 6; ++i)
        if (out[i]) *out[i] = values[i];
    return 1;
}

OBJSTORE_API char* _QZRCPR(yvContext* context, char* buffer, size_t size, const char* product) {
    if (!buffer) return buffer;
    char text[256];
    std::snprintf(text, sizeof text, "\n%s Version %d.%d.%d.%d.%d - %s\n%s\n", product ? product : "", 2, 1, 2, 4, 0,
                  "Production", "Querline object store.");
    size_t length = std::strlen(text);
    // Zeroing the whole buffer first supplies the terminator whenever the banner is shorter than
    // size.
    std::memset(buffer, 0, size);
    std::memcpy(buffer, text, length < size ? length : size);
    return buffer;
}
