// Array insert and fetch of 100,000 objects through a store session on SQLite, against the same rows moved with
// SQLite's own prepared statements. Prints the times and their ratio.
#include <objstore/session.h>
#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two runs over separate database files build identical rows, time writing them up to and
// including the commit, then time reading them back into memory. The session run moves whole
// structs, described by a field table that maps columns to struct members, while the SQLite run
// binds and copies each column by hand. Each run hands back its two times through reference
// parameters, and the session's time is then divided by the other.
struct Reading {
    int32_t id;
    char name[24];
    double value;
};

// Each entry ties a column to a member by its offset, so a change to Reading must be made here
// too. The 24 is the size of name.
const qzsFieldD fields[] = {
    {"ID", offsetof(Reading, id), qzsSb4, nullptr, 0, 0, 0},
    {"NAME", offsetof(Reading, name), qzsTextArr, nullptr, 24, 0, 0},
    {"VALUE", offsetof(Reading, value), qzsDouble, nullptr, 0, 0, 0},
};
// The 3 is the number of entries in fields and must change with them.
const qzsStrcD desc = {"READINGS", 3, sizeof(Reading), fields};

constexpr int count = 100000;
constexpr int16_t rows_per_call = 500;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void session_run(const std::string& file, double& insert_s, double& fetch_s) {
    yvContext* context = _YVCNC();
    qzsOpenOpts o{};
    o.flags = qzsOptKind | qzsOptLogon | qzsOptArraySize;
    o.kind = qzsKindDatabase;
    // The string is a named local so that the pointer taken from it stays valid through the open
    // call.
    std::string logon = "@" + file;
    o.logon = logon.c_str();
    o.array_size = rows_per_call;
    qzsSession* s = _QZSOPN(context, &o);
    if (!s || _QZSTCR(context, s, "READINGS", nullptr, &desc) != 1) {
        std::fprintf(stderr, "cannot open the session database\n");
        std::exit(1);
    }
    std::vector<Reading> rows(count);
    // One block holds the header and the object pointers. The pointers lead into rows, so that
    // vector must not be resized while the array is in use, and freeing the array leaves the
    // records alone.
    auto* array = static_cast<qzsObjArray*>(std::malloc(sizeof(qzsObjArray) + count * sizeof(void*)));
    array->count = count;
    for (int i = 0; i < count; ++i) {
        rows[i].id = i;
        std::snprintf(rows[i].name, sizeof rows[i].name, "reading %d", i);
        rows[i].value = i * 0.25;
        array->objects[i] = &rows[i];
    }
    auto start = std::chrono::steady_clock::now();
    // The commit is attempted only if the insert succeeded, and its cost counts in the insert
    // time.
    if (_QZSAIN(context, s, "READINGS", array, &desc, rows_per_call, nullptr) != 1 || _QZSCMT(context, s) != 1) {
        std::fprintf(stderr, "array insert failed\n");
        std::exit(1);
    }
    insert_s = seconds_since(start);
    std::free(array);

    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* out = nullptr;
    start = std::chrono::steady_clock::now();
    // The count is read only after the fetch has reported success, since out is still null before
    // that.
    if (_QZSAFT(context, s, "READINGS", &out, &desc, &all, rows_per_call, nullptr, 0, 0) != 1 ||
        out->count != static_cast<uint32_t>(count)) {
        std::fprintf(stderr, "array fetch failed\n");
        std::exit(1);
    }
    fetch_s = seconds_since(start);
    _QZSMAF(context, s, out, &desc);
    _QZSCLS(context, s);
    _YVCND(context);
}

void sqlite_run(const std::string& file, double& insert_s, double& fetch_s) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The table and index that the session creates for the class.
    sqlite3_exec(db, "create table READINGS (ID INTEGER, NAME VARCHAR2(24), VALUE NUMBER)", nullptr, nullptr, nullptr);
    // The index exists before the rows go in, so its upkeep is part of the insert time.
    sqlite3_exec(db, "create index iREADINGS on READINGS (ID)", nullptr, nullptr, nullptr);
    std::vector<Reading> rows(count);
    for (int i = 0; i < count; ++i) {
        rows[i].id = i;
        std::snprintf(rows[i].name, sizeof rows[i].name, "reading %d", i);
        rows[i].value = i * 0.25;
    }
    auto start = std::chrono::steady_clock::now();
    // One transaction spans all the inserts; without it SQLite would commit after each row.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into READINGS (ID, NAME, VALUE) values (?1, ?2, ?3)", -1, &insert, nullptr);
    for (const Reading& r : rows) {
        sqlite3_bind_int(insert, 1, r.id);
        sqlite3_bind_text(insert, 2, r.name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, r.value);
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    insert_s = seconds_since(start);

    start = std::chrono::steady_clock::now();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "select ID, NAME, VALUE from READINGS", -1, &select, nullptr);
    std::vector<Reading*> out;
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Each row gets its own allocation, which counts in the fetch time.
        auto* r = static_cast<Reading*>(std::calloc(1, sizeof(Reading)));
        r->id = sqlite3_column_int(select, 0);
        // The column's text is valid only until the next step, so it is copied.
        std::snprintf(r->name, sizeof r->name, "%s", reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
        r->value = sqlite3_column_double(select, 2);
        out.push_back(r);
    }
    sqlite3_finalize(select);
    fetch_s = seconds_since(start);
    if (out.size() != static_cast<size_t>(count)) std::exit(1);
    for (Reading* r : out) std::free(r);
    sqlite3_close(db);
}

}  // namespace

int main() {
    auto dir = std::filesystem::temp_directory_path() / "objstore-db-bench";
    // A failed run exits without cleaning up. A leftover plain.db holding 100,000 rows would grow
    // to 200,000 and fail the count check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    double si = 0, sf = 0, ri = 0, rf = 0;
    session_run((dir / "session.db").string(), si, sf);
    sqlite_run((dir / "plain.db").string(), ri, rf);
    std::printf("%d objects, %d rows per call\n", count, rows_per_call);
    // Above 1 the session is slower: 0.300 s against 0.200 s prints 1.50.
    std::printf("insert: session %.3f s, prepared statements %.3f s, ratio %.2f\n", si, ri, si / ri);
    std::printf("fetch:  session %.3f s, prepared statements %.3f s, ratio %.2f\n", sf, rf, sf / rf);
    std::filesystem::remove_all(dir);
    return 0;
}
