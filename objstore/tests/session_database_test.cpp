// Database sessions: objects and long fields round-trip through SQLite, PostgreSQL and an ODBC data source.
#include <gtest/gtest.h>
#include <objstore/session.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <decimal/decimal>

#include "database/backend.h"
#include "database/decimal_field.h"
#include "session_foreign_leaks.h"

namespace {

// Exercises the object-store session calls against SQLite, PostgreSQL and an ODBC data source,
// then statement building, decimal fields and the choice of access path without a session. The
// fixture takes a connect text, turns it into a real log-on, opens a session and makes the
// QZT_PARTS table afresh, and the tests work through that shared context and session. Objects
// travel as blocks of memory that a descriptor maps to columns, so the struct here, its field rows
// and the expected SQL texts have to change together. Clean-up runs in the reverse order of the
// set-up.
struct Part {
    int32_t id;
    char name[21];
    double weight;
    char* note;
};

// The row order is the column order that the expected select and update texts further down spell
// out. The 21 for NAME repeats the size of the array in the struct, so both change together.
const qzsFieldD part_fields[] = {
    {"ID", offsetof(Part, id), qzsSb4, nullptr, 0, 0, 0},
    {"NAME", offsetof(Part, name), qzsTextArr, nullptr, 21, 0, 0},
    {"WEIGHT", offsetof(Part, weight), qzsDouble, nullptr, 0, 0, 0},
    {"NOTE_P", offsetof(Part, note), qzsTextP, nullptr, 200, 0, 0},
};
// The 4 has to equal the number of rows in part_fields, since the array is passed as a bare
// pointer.
const qzsStrcD part_desc = {"QZT_PARTS", 4, sizeof(Part), part_fields};

// The process id keeps parallel runs apart. Creating a directory that exists is no error, so
// repeated calls give the same path and the database files outlast a single test.
std::string temp_dir() {
    auto dir = std::filesystem::temp_directory_path() / ("qzs_session_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The connect texts of the three engines; a service that the environment does not give fails its tests.
std::vector<std::string> connect_texts() {
    // These texts also select behaviour: the word postgres is compared whole and replaced by
    // resolve, and odbc: is searched for as a substring. A changed spelling has to be followed in
    // the fixture, the tests and the suite's name function.
    return {"@" + temp_dir() + "/store.db", "postgres", "@odbc:qzsstore"};
}

// Gives the log-on text for a parameter, or an empty string when the environment lacks the
// service, which SetUp turns into a failure.
std::string resolve(const std::string& text) {
    if (text == "postgres") {
        const char* pg = std::getenv("QUERLINE_TEST_PG");
        const char* user = std::getenv("QUERLINE_TEST_PG_USER");
        const char* password = std::getenv("QUERLINE_TEST_PG_PASSWORD");
        // The password may be missing and then counts as empty; the server and the user may not.
        if (!pg || !user) return {};
        // Runs before the log-on text is handed back, thus before a session opens, and has its
        // counterpart in drop_postgres_schema at the end of TearDown.
        isolate_postgres(user, password ? password : "", pg);
        return std::string(user) + "/" + (password ? password : "") + "@" + pg;
    }
    if (text.find("odbc:") != std::string::npos) {
        if (!std::getenv("ODBCSYSINI")) return {};
        std::string dir = temp_dir();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before ODBCINI points to it.
        std::ofstream(dir + "/odbc.ini") << "[qzsstore]\nDriver=SQLite3\nDatabase=" << dir << "/odbc.db\n";
        ::setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
    }
    return text;
}

class Database : public ::testing::TestWithParam<std::string> {
  protected:
    // An ASSERT that fails here skips the test body, but TearDown still runs, so it has to cope
    // with a half-built fixture.
    void SetUp() override {
        odbc = GetParam().find("odbc:") != std::string::npos;
        // Starts before the context exists and ends after it is gone, so that the whole life of
        // the ODBC session lies between the two calls.
        if (odbc) foreign_leaks_begin();
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        opts = {};
        // The flags name the three members filled in below; a further option needs its flag as
        // well as its value.
        opts.flags = qzsOptKind | qzsOptLogon | qzsOptArraySize;
        opts.kind = qzsKindDatabase;
        logon = resolve(GetParam());
        ASSERT_FALSE(logon.empty()) << "the test services are not running (cmake/test-services.sh)";
        // The options keep a bare pointer into the member string. A local string would dangle,
        // because one test opens a second session with these same options after SetUp has
        // returned.
        opts.logon = logon.c_str();
        opts.array_size = 50;
        ASSERT_EQ(_QZSCRE(context, &opts), 1);
        session = _QZSOPN(context, &opts);
        ASSERT_NE(session, nullptr) << opts.status << " " << opts.detail;
        // The table can be left over from an earlier test on the same database file, and making it
        // again would then fail. On a fresh database the drop itself fails, which is ignored.
        drop("QZT_PARTS");
        ASSERT_EQ(_QZSTCR(context, session, "QZT_PARTS", "", &part_desc), 1) << error();
    }
    void TearDown() override {
        // The session is null when SetUp stopped early; the context is released afterwards because
        // closing still needs it.
        if (session) {
            EXPECT_EQ(_QZSCLS(context, session), 1);
        }
        _YVCND(context);
        if (odbc) foreign_leaks_end();
        if (GetParam() == "postgres") drop_postgres_schema();
    }
    // Runs one statement on the session's own connection, so it sees and joins the session's open
    // transaction. The cursor is closed whether or not the statement succeeds.
    bool run_sql(const std::string& sql) {
        auto& c = *session->db->conn;
        dbclient::CursorId cur = 0;
        c.open_cursor(cur);
        bool ok = c.parse_and_execute(cur, sql, dbclient::Dialect::system) == 0;
        c.close_cursor(cur);
        return ok;
    }
    // The result is dropped on purpose: a table that does not exist is a normal case here.
    void drop(const char* table) {
        qzs::Database* db = session->db;
        dbclient::CursorId c = 0;
        db->conn->open_cursor(c);
        db->conn->parse_and_execute(c, std::string("drop table ") + table, dbclient::Dialect::system);
        db->conn->close_cursor(c);
    }
    // Formats the session's last error as code/sub followed by its text, for use in assertion
    // messages.
    std::string error() {
        int16_t code = 0, sub = 0;
        char text[256];
        _QZSERR(context, session, &code, &sub, text, sizeof text);
        return std::to_string(code) + "/" + std::to_string(sub) + " " + text;
    }
    // Builds n parts whose values follow from the index: i = 2 gives id 3, the name "part 3" and
    // weight 1.0. The array, the objects and the notes are separate blocks from the session's
    // allocator, so a single _QZSMAF call with part_desc can release them all. A null note stays a
    // null pointer.
    qzsObjArray* make_parts(int n, const char* note) {
        auto* a = static_cast<qzsObjArray*>(_QZSMAL(context, session, sizeof(qzsObjArray) + n * sizeof(void*)));
        a->count = static_cast<uint32_t>(n);
        for (int i = 0; i < n; ++i) {
            auto* p = static_cast<Part*>(_QZSMAL(context, session, sizeof(Part)));
            std::memset(p, 0, sizeof *p);
            p->id = i + 1;
            std::snprintf(p->name, sizeof p->name, "part %d", i + 1);
            p->weight = i * 0.5;
            p->note = nullptr;
            if (note) {
                p->note = static_cast<char*>(_QZSMAL(context, session, std::strlen(note) + 1));
                std::strcpy(p->note, note);
            }
            a->objects[i] = p;
        }
        return a;
    }
    bool odbc = false;
    yvContext* context = nullptr;
    qzsOpenOpts opts{};
    // Owns the text that opts.logon points into, so it must not be changed while opts is in use.
    std::string logon;
    qzsSession* session = nullptr;
};

TEST_P(Database, ObjectsRoundTripThroughArraysAndSingleRows) {
    // A hostile text goes in as a bound value and comes back unchanged.
    const char* hostile = "it's '); drop table QZT_PARTS; --";
    // The 25 rows are no multiple of the 10 passed to the array insert, so the count does not
    // divide evenly.
    qzsObjArray* in = make_parts(25, hostile);
    ASSERT_EQ(_QZSAIN(context, session, "QZT_PARTS", in, &part_desc, 10, nullptr), 1) << error();
    ASSERT_EQ(_QZSCMT(context, session), 1);

    // No conditions, so the whole table matches; the loop below relies on the rows arriving in ID
    // order.
    qzsQDesc all{0, 1, nullptr};
    qzsObjArray* out = nullptr;
    ASSERT_EQ(_QZSFET(context, session, "QZT_PARTS", &out, &part_desc, &all), 1) << error();
    ASSERT_EQ(out->count, 25u);
    for (uint32_t i = 0; i < out->count; ++i) {
        auto* p = static_cast<Part*>(out->objects[i]);
        EXPECT_EQ(p->id, static_cast<int32_t>(i + 1));
        EXPECT_STREQ(p->name, static_cast<Part*>(in->objects[i])->name);
        // Multiples of one half are exact in binary, so the weights suffer no rounding on the way.
        EXPECT_DOUBLE_EQ(p->weight, i * 0.5);
        ASSERT_NE(p->note, nullptr);
        EXPECT_STREQ(p->note, hostile);
    }
    // The descriptor is needed to find the note pointer inside each object and free its block too.
    _QZSMAF(context, session, out, &part_desc);

    // An array fetch with a bound condition; the cached cursor picks up a changed value.
    int32_t limit = 5;
    qzsQPred pred{};
    qzsQDesc below{1, 1, &pred};
    // The predicate keeps the address of limit, not its value. Operator 4 is "at most", so limit 5
    // selects ids 1 to 5.
    _QZSQDS(context, &below, 1, "ID", 4, &limit, qzsSb4, 0);
    out = nullptr;
    ASSERT_EQ(_QZSAFT(context, session, "QZT_PARTS", &out, &part_desc, &below, 3, nullptr, 0, 0), 1) << error();
    EXPECT_EQ(out->count, 5u);
    _QZSMAF(context, session, out, &part_desc);
    // Nothing is rebuilt: the same query object reads the new value through the stored address,
    // and ids 1 and 2 remain.
    limit = 2;
    ASSERT_EQ(_QZSAFT(context, session, "QZT_PARTS", &out, &part_desc, &below, 3, nullptr, 0, 0), 1);
    EXPECT_EQ(out->count, 2u);
    _QZSMAF(context, session, out, &part_desc);

    // Update by key, delete by key, and read back.
    qzsObjArray* one = make_parts(1, nullptr);
    std::strcpy(static_cast<Part*>(one->objects[0])->name, "renamed");
    int32_t key = 1;
    qzsQPred kp{};
    qzsQDesc by_id{1, 0, &kp};
    _QZSQDS(context, &by_id, 1, "ID", 1, &key, qzsSb4, 0);
    ASSERT_EQ(_QZSUPD(context, session, "QZT_PARTS", one, &part_desc, &by_id), 1) << error();
    // The object now says 2 while the bound key still says 1. The checks below find row 1 renamed
    // and row 2 gone, so the delete takes its key value from the object's ID field and not from
    // the query's pointer.
    static_cast<Part*>(one->objects[0])->id = 2;
    ASSERT_EQ(_QZSDEL(context, session, "QZT_PARTS", one, &part_desc, &by_id), 1) << error();
    ASSERT_EQ(_QZSFET(context, session, "QZT_PARTS", &out, &part_desc, &by_id), 1);
    EXPECT_STREQ(static_cast<Part*>(out->objects[0])->name, "renamed");
    // Row 1 was inserted with a note; the update wrote the null pointer over it, and a null column
    // comes back as a null pointer.
    EXPECT_EQ(out->objects[0] != nullptr && static_cast<Part*>(out->objects[0])->note == nullptr, true);
    _QZSMAF(context, session, out, &part_desc);
    // Only the variable changes, as the predicate points at it. The fetch must also reset out,
    // which still holds the address freed just above.
    key = 2;
    EXPECT_EQ(_QZSFET(context, session, "QZT_PARTS", &out, &part_desc, &by_id), qzsNotFound);
    EXPECT_EQ(out, nullptr);

    _QZSMAF(context, session, one, &part_desc);
    _QZSMAF(context, session, in, &part_desc);
}

TEST_P(Database, NumberFieldsKeepEveryDecimalDigit) {
    struct Price {
        int32_t id;
        uint8_t amount[8];
    };
    const qzsFieldD fields[] = {
        {"ID", offsetof(Price, id), qzsSb4, nullptr, 0, 0, 0},
        {"AMOUNT", offsetof(Price, amount), qzsNumber, nullptr, 0, 0, 0},
    };
    const qzsStrcD desc = {"QZT_PRICES", 2, sizeof(Price), fields};
    // SetUp clears only the parts table, so this test drops its own table before and after use.
    drop("QZT_PRICES");
    ASSERT_EQ(_QZSTCR(context, session, "QZT_PRICES", "", &desc), 1) << error();
    // Values a double would spoil: binary fractions and sixteen significant digits. SQLite's numeric columns keep
    // fifteen digits of a fraction (whole numbers all of theirs); the server keeps all sixteen.
    const bool server = GetParam() == "postgres";
    // The entry at index 1 has sixteen digits for the server and fifteen elsewhere. The strings
    // are compared as text later, so they must be written exactly as decimal_field_text spells
    // them.
    const char* const amounts[] = {"0.1", server ? "1234567890123.456" : "123456789012.345", "-0.000001",
                                   "9999999999999999", "0"};
    // Has to match the number of amounts above and the 5 expected after the fetch.
    const int n = 5;
    auto* in = static_cast<qzsObjArray*>(_QZSMAL(context, session, sizeof(qzsObjArray) + n * sizeof(void*)));
    in->count = n;
    for (int i = 0; i < n; ++i) {
        auto* p = static_cast<Price*>(_QZSMAL(context, session, sizeof(Price)));
        p->id = i + 1;
        ASSERT_TRUE(qzs::decimal_field_parse(amounts[i], p->amount));
        in->objects[i] = p;
    }
    ASSERT_EQ(_QZSAIN(context, session, "QZT_PRICES", in, &desc, 5, nullptr), 1) << error();
    ASSERT_EQ(_QZSCMT(context, session), 1);

    qzsQDesc all{0, 1, nullptr};
    qzsObjArray* out = nullptr;
    ASSERT_EQ(_QZSFET(context, session, "QZT_PRICES", &out, &desc, &all), 1) << error();
    ASSERT_EQ(out->count, 5u);
    for (int i = 0; i < n; ++i) {
        std::string text;
        ASSERT_TRUE(qzs::decimal_field_text(static_cast<Price*>(out->objects[i])->amount, text));
        EXPECT_EQ(text, amounts[i]);
    }
    _QZSMAF(context, session, out, &desc);

    // A number as a query value is compared exactly.
    uint8_t wanted[8];
    // Index 1 was stored with id 2, which is the one row the equality below may find.
    qzs::decimal_field_parse(amounts[1], wanted);
    qzsQPred pred{};
    qzsQDesc equal{1, 0, &pred};
    _QZSQDS(context, &equal, 1, "AMOUNT", 1, wanted, qzsNumber, 0);
    ASSERT_EQ(_QZSAFT(context, session, "QZT_PRICES", &out, &desc, &equal, 2, nullptr, 0, 0), 1) << error();
    ASSERT_EQ(out->count, 1u);
    EXPECT_EQ(static_cast<Price*>(out->objects[0])->id, 2);
    _QZSMAF(context, session, out, &desc);
    _QZSMAF(context, session, in, &desc);
    drop("QZT_PRICES");
}

TEST_P(Database, FetchedUiStringsComeBackInTheApplicationsCharacterSet) {
    qzsUiString row{};
    // Group 77 marks this test's row, so the fetch by group expects exactly one.
    row.groupid = 77;
    row.stringid = 1;
    char latin1[] = "caf\xE9";
    row.str = latin1;
    // The length counts bytes without the terminating NUL. In Latin-1 the accented letter is one
    // byte; in the UTF-8 result it takes two, so four bytes come back as five.
    row.len = 4;
    row.cs = 31;
    qzsObjArray one{1, {&row}};
    const char* owner = "QZS";
    int32_t module = 1;
    // The owner and module values are passed to the insert through this list, as the row itself
    // does not set them.
    qzsQPred keys[2] = {};
    qzsQDesc key_list{2, 0, keys};
    _QZSQDS(context, &key_list, 1, "owner", 1, owner, qzsTextP, 9);
    _QZSQDS(context, &key_list, 2, "modid", 1, &module, qzsSb4, 0);
    ASSERT_EQ(_QZSINF(context, session, "QZSSTRINGS", &one, &_QZSUISBIND, &key_list), 1) << error();
    uint32_t group = 77;
    qzsQPred pred{};
    qzsQDesc by_group{1, 0, &pred};
    _QZSQDS(context, &by_group, 1, "groupid", 1, &group, qzsUb4, 0);
    qzsObjArray* out = nullptr;
    // The class name counts in any case.
    ASSERT_EQ(_QZSFETC(context, session, "qzsstrings", &out, &_QZSUISBIND, &by_group), 1) << error();
    ASSERT_EQ(out->count, 1u);
    auto* back = static_cast<qzsUiString*>(out->objects[0]);
    EXPECT_EQ(std::string(back->str, back->len), "caf\xC3\xA9");
    EXPECT_EQ(back->cs, 0);
    _QZSMAF(context, session, out, &_QZSUISBIND);
    // The string was not committed; rolling back removes it, so a later run on the same database
    // again finds one row and not two.
    EXPECT_EQ(_QZSROL(context, session), 1);
}

TEST_P(Database, NamesThatAreNoIdentifiersNeverReachTheServer) {
    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* out = nullptr;
    // A refused name gives 0, which differs from the qzsNotFound of a statement that ran and
    // matched nothing.
    EXPECT_EQ(_QZSFET(context, session, "QZT_PARTS; drop table QZT_PARTS", &out, &part_desc, &all), 0);
    qzsFieldD bad[] = {{"ID) values (1); --", 0, qzsSb4, nullptr, 0, 0, 0}};
    qzsStrcD bad_desc = {"QZT_PARTS", 1, 4, bad};
    qzsObjArray* in = make_parts(1, nullptr);
    EXPECT_EQ(_QZSINS(context, session, "QZT_PARTS", in, &bad_desc), 0);
    EXPECT_EQ(_QZSLEN(context, session, "QZSLFDESC x", 1, 1), -1);
    _QZSMAF(context, session, in, &part_desc);
    // Not found, rather than an error, shows that the table still exists and that the refused
    // insert left no row in it.
    EXPECT_EQ(_QZSFET(context, session, "QZT_PARTS", &out, &part_desc, &all), qzsNotFound);
}

TEST_P(Database, LongFieldsKeepSmallAndPagedFormsAndZeroFillGaps) {
    const char* table = "QZSLFDESC";
    int32_t id = _QZSLID(context, session, table, 7);
    ASSERT_GT(id, 0) << error();
    // An id handed out without a write has no field behind it yet, and its length reads as -1.
    EXPECT_EQ(_QZSLEN(context, session, table, 7, id), -1);
    std::vector<uint8_t> data(20000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_EQ(_QZSLWR(context, session, table, 7, id, 0, 100, data.data(), 1), 1) << error();
    EXPECT_EQ(_QZSLEN(context, session, table, 7, id), 100);
    ASSERT_EQ(_QZSLWR(context, session, table, 7, id, 0, 20000, data.data(), 1), 1) << error();
    EXPECT_EQ(_QZSLEN(context, session, table, 7, id), 20000);
    uint8_t piece[10];
    // Pages hold 16384 bytes, so these ten bytes from 16380 take four from the first page and six
    // from the second.
    ASSERT_EQ(_QZSLRD(context, session, table, 7, id, 16380, 10, piece, 1), 1);
    EXPECT_EQ(std::memcmp(piece, data.data() + 16380, 10), 0);

    // A first write at an offset and a write past a gap read back zero-filled.
    int32_t other = _QZSLID(context, session, table, 7);
    ASSERT_NE(other, id);
    uint8_t five[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(_QZSLWR(context, session, table, 7, other, 40000, 5, five, 1), 1) << error();
    // Filled with 0xEE so that a zero found later must have been put there by the read.
    std::vector<uint8_t> back(40005, 0xEE);
    ASSERT_EQ(_QZSLRD(context, session, table, 7, other, 0, 40005, back.data(), 1), 1);
    for (size_t i = 0; i < 40000; ++i) ASSERT_EQ(back[i], 0) << i;
    EXPECT_EQ(std::memcmp(back.data() + 40000, five, 5), 0);

    ASSERT_EQ(_QZSLDS(context, session, table, 7, id), 1);
    EXPECT_EQ(_QZSLEN(context, session, table, 7, id), -1);
    ASSERT_EQ(_QZSCMT(context, session), 1);
}

// The rows a field is stored in, as other programs reading the table find them: "lpageid lflen n datalen" each.
TEST_P(Database, LongFieldRowsAreLaidOutPageByPage) {
    const char* table = "QZSLFDESC";
    // Reads the table with plain SQL on the session's connection, so uncommitted rows are visible
    // too. Each row becomes one line of text, with "-" for a null column.
    auto rows_of = [&](int32_t id) {
        dbclient::TextRows rows;
        session->db->conn->query_all("select lpageid, lflen, n, datalen from QZSLFDESC where modid = 7 and id = " +
                                         std::to_string(id) + " order by lpageid",
                                     dbclient::Dialect::native, 100, rows);
        std::vector<std::string> out;
        for (auto& r : rows) {
            std::string line;
            for (auto& v : r) line += (line.empty() ? "" : " ") + v.value_or("-");
            out.push_back(line);
        }
        return out;
    };
    using Rows = std::vector<std::string>;
    std::vector<uint8_t> data(40005);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 5 + 3);

    int32_t id = _QZSLID(context, session, table, 7);
    ASSERT_EQ(_QZSLWR(context, session, table, 7, id, 0, 100, data.data(), 1), 1) << error();
    // Up to this size the field is a single row 0 that holds its own bytes, with no page count.
    EXPECT_EQ(rows_of(id), (Rows{"0 100 - 100"}));
    ASSERT_EQ(_QZSLWR(context, session, table, 7, id, 0, 20000, data.data(), 1), 1) << error();
    // Once paged, row 0 keeps the total length and page count but no data, and the pages are
    // numbered from 100: 16384 + 3616 = 20000.
    EXPECT_EQ(rows_of(id), (Rows{"0 20000 2 0", "100 - - 16384", "101 - - 3616"}));
    // A page that a write touches is written whole.
    ASSERT_EQ(_QZSLWR(context, session, table, 7, id, 16390, 10, data.data(), 1), 1) << error();
    // Offset 16390 lies six bytes into the second page. That page is stored at full size while the
    // field's length stays 20000, so the length comes from row 0 and not from the sum of the
    // pages.
    EXPECT_EQ(rows_of(id), (Rows{"0 20000 2 0", "100 - - 16384", "101 - - 16384"}));

    // A first write at an offset makes the field up to it in pages, then writes into them.
    int32_t far = _QZSLID(context, session, table, 7);
    ASSERT_EQ(_QZSLWR(context, session, table, 7, far, 40000, 5, data.data(), 1), 1) << error();
    // 40000 + 5 = 40005 bytes need three pages, as two hold only 32768.
    EXPECT_EQ(rows_of(far), (Rows{"0 40005 3 0", "100 - - 16384", "101 - - 16384", "102 - - 16384"}));

    // A small field that grows past a page without a write into its bytes keeps them as a short page 0.
    int32_t grown = _QZSLID(context, session, table, 7);
    ASSERT_EQ(_QZSLWR(context, session, table, 7, grown, 0, 100, data.data(), 1), 1) << error();
    // Plants an owner that the long-field calls would not write themselves, so a rewrite that
    // replaced the row would show.
    ASSERT_TRUE(run_sql("update QZSLFDESC set owner = 'SOMEONE' where modid = 7 and id = " + std::to_string(grown)));
    ASSERT_EQ(_QZSLWR(context, session, table, 7, grown, 50, 10, data.data() + 500, 1), 1) << error();
    dbclient::TextRows owner;
    session->db->conn->query_all("select owner from QZSLFDESC where id = " + std::to_string(grown),
                                 dbclient::Dialect::native, 10, owner);
    EXPECT_EQ(owner.at(0).at(0).value_or(""), "SOMEONE");  // a rewrite in the small form keeps the owner
    ASSERT_EQ(_QZSLWR(context, session, table, 7, grown, 17000, 5, data.data(), 1), 1) << error();
    // The first page keeps its 100 bytes, and the rest up to 16384 is implied. The second ends
    // where the field does: 17005 - 16384 = 621.
    EXPECT_EQ(rows_of(grown), (Rows{"0 17005 2 0", "100 - - 100", "101 - - 621"}));
    // The expected bytes are laid down in the order of the three writes, since the second overlaps
    // the first; what no write touched stays zero.
    std::vector<uint8_t> back(17005, 0xEE), expect(17005, 0);
    std::memcpy(expect.data(), data.data(), 100);
    std::memcpy(expect.data() + 50, data.data() + 500, 10);
    std::memcpy(expect.data() + 17000, data.data(), 5);
    ASSERT_EQ(_QZSLRD(context, session, table, 7, grown, 0, 17005, back.data(), 1), 1);
    EXPECT_EQ(back, expect);
    // Past the last byte but inside the last page: nothing to read, and no error.
    EXPECT_EQ(_QZSLRD(context, session, table, 7, grown, 17100, 10, back.data(), 1), 1);
    // Offset 40000 would fall into a third page, which this field does not have, so the call
    // answers 0. The 17100 above is still inside the second page, which spans 16384 to 32767.
    EXPECT_EQ(_QZSLRD(context, session, table, 7, grown, 40000, 10, back.data(), 1), 0);
    ASSERT_EQ(_QZSCMT(context, session), 1);
}

TEST_P(Database, CachedArrayCallsNeverRunStaleStatementsAndFailedRoundsFail) {
    qzsObjArray* in = make_parts(6, "n");
    ASSERT_EQ(_QZSAIN(context, session, "QZT_PARTS", in, &part_desc, 4, nullptr), 1) << error();
    // The same descriptor and query object with another literal, order or for-update switch: a new statement.
    const char* name = "'part 3'";
    qzsQPred p{};
    qzsQDesc q{1, 0, &p};
    // Operator 8 puts the value into the statement as it stands, quotes included, so another value
    // means another statement text.
    _QZSQDS(context, &q, 1, "NAME", 8, name, qzsTextP, 0);
    qzsObjArray* out = nullptr;
    ASSERT_EQ(_QZSAFT(context, session, "QZT_PARTS", &out, &part_desc, &q, 5, nullptr, 0, 0), 1) << error();
    EXPECT_EQ(static_cast<Part*>(out->objects[0])->id, 3);
    _QZSMAF(context, session, out, &part_desc);
    // The query object and predicate keep their addresses and only the text differs. A cache that
    // compared addresses alone would run the old statement and return part 3.
    p.qdvalueP = "'part 5'";
    ASSERT_EQ(_QZSAFT(context, session, "QZT_PARTS", &out, &part_desc, &q, 5, nullptr, 0, 0), 1);
    EXPECT_EQ(static_cast<Part*>(out->objects[0])->id, 5);
    _QZSMAF(context, session, out, &part_desc);
    qzsQDesc all{0, 0, nullptr};
    ASSERT_EQ(_QZSAFT(context, session, "QZT_PARTS", &out, &part_desc, &all, 5, nullptr, 0, 0), 1);
    EXPECT_EQ(out->count, 6u);
    _QZSMAF(context, session, out, &part_desc);

    // A round that the server refuses fails the call.
    ASSERT_TRUE(run_sql("create unique index uQZT_PARTS on QZT_PARTS (ID)"));
    // Ids 1 to 6 are already stored, so these rows collide with the unique index. The index goes
    // away with the table when the next SetUp drops it.
    qzsObjArray* again = make_parts(6, "n");
    EXPECT_NE(_QZSAIN(context, session, "QZT_PARTS", again, &part_desc, 4, nullptr), 1);
    int16_t code = 0;
    _QZSERR(context, session, &code, nullptr, nullptr, 0);
    EXPECT_EQ(code, qzsClientFailed);
    _QZSMAF(context, session, again, &part_desc);
    _QZSMAF(context, session, in, &part_desc);
}

TEST_P(Database, TwoSessionsNeverHandOutOneLongFieldId) {
    qzsSession* other = _QZSOPN(context, &opts);
    ASSERT_NE(other, nullptr);
    std::vector<int32_t> ids;
    for (int i = 0; i < 12; ++i) {
        // Every third id, from i = 0 on, comes from the other session: four from it and eight from
        // the fixture's.
        qzsSession* s = i % 3 ? session : other;
        int32_t id = _QZSLID(context, s, "QZSLFDESC", 1);
        ASSERT_GT(id, 0) << error();
        ids.push_back(id);
        // Ends the transaction before the other session has its turn; SQLite admits one writer at
        // a time.
        _QZSCMT(context, s);
    }
    // Sorting brings equal ids next to each other, which adjacent_find needs to see a duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(_QZSCLS(context, other), 1);
}

// A class of the repository is found by its name and the session's owner; one never made is not.
TEST_P(Database, ClassesAreFoundByName) {
    std::string owner = GetParam() == "postgres" ? "" : "MAIN";  // the owner the engine's dictionary gives
    // The lookup goes by the session's owner, so it is set to the name the engine reports. On
    // PostgreSQL the owner is left alone and only the missing class is checked.
    if (!owner.empty()) std::snprintf(session->owner, sizeof session->owner, "%s", owner.c_str());
    if (!owner.empty()) {
        EXPECT_EQ(_QZSTFD(context, session, "QZT_PARTS"), 1) << error();
    }
    EXPECT_EQ(_QZSTFD(context, session, "QZT_NEVER_MADE"), qzsNotFound) << error();
}

// GoogleTest accepts only letters, digits and underscores in these names, which rules out the
// connect texts with their slashes and colons. The names must also differ from one another.
INSTANTIATE_TEST_SUITE_P(BackEnds, Database, ::testing::ValuesIn(connect_texts()), [](const auto& info) {
    return info.param.find("odbc:") != std::string::npos ? std::string("odbc")
           : info.param == "postgres"                    ? std::string("postgres")
                                                         : std::string("sqlite");
});

TEST(Statements, EveryCompareOperatorHasItsOwnText) {
    const char* pattern = "'ab%'";
    int32_t v = 1;
    struct Case {
        uint8_t op;
        const char* condition;
    } cases[] = {
        {qzsCompareEqual, "NAME = :B001 "},       {qzsCompareLess, "NAME < :B001 "},
        {qzsCompareGreater, "NAME > :B001 "},     {qzsCompareAtMost, "NAME <= :B001 "},
        {qzsCompareAtLeast, "NAME >= :B001 "},    {qzsCompareNotEqual, "NAME <> :B001 "},
        {qzsCompareLike, "NAME like :B001 "},     {qzsCompareEqualText, "NAME = 'ab%' "},
        {qzsCompareLikeText, "NAME like 'ab%' "},
    };
    for (const Case& c : cases) {
        qzsQPred p[2] = {};
        qzsQDesc q{2, 0, p};
        // Operators from qzsCompareEqualText upward take literal text, the others a bound value.
        bool text = c.op >= qzsCompareEqualText;
        _QZSQDS(nullptr, &q, 1, "NAME", c.op, text ? static_cast<const void*>(pattern) : &v, qzsTextP, qzsBooleanOr);
        _QZSQDS(nullptr, &q, 2, "ID", qzsCompareEqual, &v, qzsSb4, qzsBooleanNone);
        bool ok;
        std::string sql = qzs::build_select("QZT_PARTS", &part_desc, &q, 0, 0, ok);
        EXPECT_TRUE(ok);
        // The second placeholder is :B002 even after a literal, because the number is the
        // condition's position and not a count of bound values.
        EXPECT_NE(sql.find(std::string("where \n") + c.condition + "or ID = :B002 "), std::string::npos)
            << int(c.op) << ": " << sql;
    }
}

TEST(Statements, PlaceholdersCarryTheFieldTheyCompare) {
    int32_t v = 1;
    const char* lit = "'x'";
    qzsQPred p[3] = {};
    qzsQDesc q{3, 0, p};
    // The last argument joins a condition to the one after it: 9 writes "and", 10 writes "or", and
    // 0 ends the list. The literal in second place uses up its number, so the third condition is
    // bound as :B003.
    _QZSQDS(nullptr, &q, 1, "ID", 1, &v, qzsSb4, 9);
    _QZSQDS(nullptr, &q, 2, "NAME", 8, lit, qzsTextP, 10);
    _QZSQDS(nullptr, &q, 3, "WEIGHT", 3, &v, qzsSb4, 0);
    bool ok;
    EXPECT_EQ(qzs::build_select("QZT_PARTS", &part_desc, &q, 1, 0, ok),
              "select ID, NAME, WEIGHT, NOTE_P from QZT_PARTS where \nID = :B001 and NAME = 'x' or WEIGHT > :B003 \n"
              "for update of ID ,NAME ,WEIGHT ,NOTE_P nowait\n");
    EXPECT_TRUE(ok);
    EXPECT_EQ(qzs::build_delete("QZT_PARTS", &part_desc, &q, ok),
              "delete from QZT_PARTS \nwhere \nID = :B001 and NAME = 'x' or WEIGHT > :B003 ");
    // NOPE is not in the descriptor; the builder marks such a condition with :B_ERROR instead of a
    // numbered placeholder.
    _QZSQDS(nullptr, &q, 3, "NOPE", 3, &v, qzsSb4, 0);
    EXPECT_NE(qzs::build_delete("QZT_PARTS", &part_desc, &q, ok).find(":B_ERROR"), std::string::npos);
    qzsQDesc none{0, 0, nullptr};
    qzs::build_update("QZT_PARTS", &part_desc, &none, ok);
    EXPECT_FALSE(ok);  // an update without a condition is refused before it is sent
}

TEST(DecimalField, TheBytesAreTheCompilersDecimal64) {
    using std::decimal::make_decimal64;
    // The value is given as coefficient and power of ten, so 1234 and -2 make 12.34. A null back
    // skips the conversion to text.
    struct Case {
        const char* text;
        std::decimal::decimal64 value;
        const char* back;
    };
    const Case cases[] = {
        {"12.34", make_decimal64(1234LL, -2), "12.34"},
        {"-7", make_decimal64(-7LL, 0), "-7"},
        {"9999999999999999", make_decimal64(9999999999999999LL, 0), "9999999999999999"},  // the long coefficient form
        {"1.5E100", make_decimal64(15LL, 99), nullptr},
        {"0.12345678901234567", make_decimal64(1234567890123457LL, -16), "0.1234567890123457"},  // rounded to 16
    };
    for (const Case& c : cases) {
        uint8_t field[8] = {};
        ASSERT_TRUE(qzs::decimal_field_parse(c.text, field)) << c.text;
        std::decimal::decimal64 expected = c.value;
        // Comparing bytes is stricter than comparing values: decimal64 can hold one number with
        // several exponents, and the parser has to pick the same one.
        EXPECT_EQ(std::memcmp(field, &expected, 8), 0) << c.text;
        std::string text;
        if (c.back) {
            ASSERT_TRUE(qzs::decimal_field_text(field, text));
            EXPECT_EQ(text, c.back);
        }
    }
    uint8_t field[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Text that is no number is refused and leaves the field as it was, which the untouched first
    // byte shows.
    EXPECT_FALSE(qzs::decimal_field_parse("twelve", field));
    EXPECT_EQ(field[0], 1);
    // The decimal64 bit pattern of infinity, which has no digits to write out, so the conversion
    // to text must fail.
    const uint64_t infinity = 0x7800000000000000ull;
    std::memcpy(field, &infinity, 8);
    std::string text;
    EXPECT_FALSE(qzs::decimal_field_text(field, text));
}

TEST(Selector, AccessPathFromTheLogonText) {
    // The odbc: prefix leads to 220 only with a name after it; the bare prefix and other texts
    // fall back to 200.
    EXPECT_EQ(_QZBCON(nullptr, "odbc:store"), 220);
    EXPECT_EQ(_QZBCON(nullptr, "ODBC:"), 200);
    EXPECT_EQ(_QZBCON(nullptr, "ODBC"), 200);
    EXPECT_EQ(_QZBCON(nullptr, "abc"), 200);
    EXPECT_EQ(_QZBCRE(nullptr, 210), nullptr);
    // The same slot is read from both tables, and its differing values show that each code gets a
    // table of its own, while 210 above gets none.
    EXPECT_EQ(_QZBCRE(nullptr, 220)->entries[78], 140);
    EXPECT_EQ(_QZBCRE(nullptr, 200)->entries[78], 382);
}

}  // namespace
