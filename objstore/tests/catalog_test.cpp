// The catalog answers a parent and a child table's columns and keys in both directions on every engine.
#include <gtest/gtest.h>
#include <objstore/catalog.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "database/backend.h"
#include "session_foreign_leaks.h"

namespace {

std::string connect_text(const std::string& engine) {
    auto dir = std::filesystem::temp_directory_path() / ("qzs_catalog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (engine == "sqlite") return "@" + (dir / "cat.db").string();
    if (engine == "postgres") {
        const char* pg = std::getenv("QUERLINE_TEST_PG");
        const char* user = std::getenv("QUERLINE_TEST_PG_USER");
        const char* password = std::getenv("QUERLINE_TEST_PG_PASSWORD");
        if (!pg || !user) return {};
        isolate_postgres(user, password ? password : "", pg);
        return std::string(user) + "/" + (password ? password : "") + "@" + pg;
    }
    if (!std::getenv("ODBCSYSINI")) return {};
    std::ofstream(dir / "odbc.ini") << "[qzscat]\nDriver=SQLite3\nDatabase=" << (dir / "odbc.db").string() << "\n";
    ::setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    return "@odbc:qzscat";
}

class Catalog : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        odbc = GetParam() == "odbc";
        if (odbc) foreign_leaks_begin();
        context = _YVCNC();
        logon = connect_text(GetParam());
        ASSERT_FALSE(logon.empty()) << "the test services are not running (cmake/test-services.sh)";
        qzsOpenOpts o{};
        o.flags = qzsOptKind | qzsOptLogon | qzsOptArraySize;
        o.kind = qzsKindDatabase;
        o.logon = logon.c_str();
        o.array_size = 20;
        session = _QZSOPN(context, &o);
        ASSERT_NE(session, nullptr);
        run("drop table " + child_table);
        run("drop table " + parent_table);
        ASSERT_TRUE(run("create table " + parent_table + " (PID integer not null, NAME varchar(30), primary key (PID))"));
        ASSERT_TRUE(
            run("create table " + child_table + " (CID integer not null, PID integer, NOTE varchar(10), "
                "primary key (CID), foreign key (PID) references " + parent_table + " (PID))"));
        _QZSCMT(context, session);
    }
    void TearDown() override {
        if (session) _QZSCLS(context, session);
        _YVCND(context);
        if (odbc) foreign_leaks_end();
        if (GetParam() == "postgres") drop_postgres_schema();
    }
    bool run(const std::string& sql) {
        auto& c = *session->db->conn;
        dbclient::CursorId cur = 0;
        c.open_cursor(cur);
        bool ok = c.parse_and_execute(cur, sql) == 0;
        c.close_cursor(cur);
        return ok;
    }
    static std::string upper(std::string t) {
        for (auto& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    }
    bool odbc = false;
    yvContext* context = nullptr;
    std::string logon;
    qzsSession* session = nullptr;
    // The dictionary questions of one engine see every schema, so each fixture that runs beside another on the
    // same server names its tables apart.
    std::string parent_table = "QZC_PARENT";
    std::string child_table = "QZC_CHILD";
};

TEST_P(Catalog, ColumnsAndKeysOfAParentAndAChild) {
    qzsdColumnList* cols = nullptr;
    ASSERT_EQ(_QZSDGTCS(context, session, "QZC_CHILD", &cols), 1);
    ASSERT_EQ(cols->count, 3);
    EXPECT_EQ(upper(cols->columns[0].name), "CID");
    EXPECT_EQ(upper(cols->columns[2].name), "NOTE");
    EXPECT_EQ(cols->columns[0].nullable, 'N');
    EXPECT_EQ(cols->columns[2].nullable, 'Y');
    _QZSDFTCS(context, &cols);
    EXPECT_EQ(cols, nullptr);

    const char* parent = "QZC_PARENT";
    const char* child = "QZC_CHILD";
    qzsdKey* pk = nullptr;
    ASSERT_EQ(_QZSDGTPK(context, session, parent, &pk), 1);
    ASSERT_EQ(pk->column_count, 1);
    EXPECT_EQ(upper(pk->columns[0].name), "PID");

    uint16_t n = 0;
    qzsdKey* fks = nullptr;
    ASSERT_EQ(_QZSDGTFK(context, session, child, &n, &fks), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(upper(fks[0].table), "QZC_CHILD");
    ASSERT_EQ(fks[0].column_count, 1);
    EXPECT_EQ(upper(fks[0].columns[0].name), "PID");

    // From the foreign key to the key it refers to, and back.
    qzsdKey* referred = nullptr;
    ASSERT_EQ(_QZSDGRPK(context, session, &fks[0], &referred), 1);
    EXPECT_EQ(upper(referred->table), "QZC_PARENT");
    EXPECT_EQ(upper(referred->columns[0].name), "PID");
    uint16_t m = 0;
    qzsdKey* referring = nullptr;
    ASSERT_EQ(_QZSDGRFK(context, session, pk, &m, &referring), 1);
    ASSERT_EQ(m, 1);
    EXPECT_EQ(upper(referring[0].table), "QZC_CHILD");

    // Asked again, the kept answer comes back; the caller's pending work is not committed meanwhile.
    ASSERT_TRUE(run("insert into QZC_PARENT (PID, NAME) values (1, 'pending')"));
    qzsdKey* again = nullptr;
    ASSERT_EQ(_QZSDGTPK(context, session, parent, &again), 1);
    EXPECT_STREQ(again->name, pk->name);
    ASSERT_EQ(_QZSROL(context, session), 1);
    dbclient::TextRows rows;
    session->db->conn->query_all("select count(*) from QZC_PARENT", dbclient::Dialect::native, 10, rows);
    EXPECT_EQ(rows.at(0).at(0).value_or(""), "0");

    _QZSDFTKS(context, &again, 1);
    _QZSDFTKS(context, &pk, 1);
    _QZSDFTKS(context, &fks, n);
    _QZSDFTKS(context, &referred, 1);
    _QZSDFTKS(context, &referring, m);

    qzsdTableList* tables = nullptr;
    ASSERT_EQ(_QZSDGTNS(context, session, &tables, nullptr, nullptr, child), 1);
    ASSERT_EQ(tables->count, 1);
    EXPECT_EQ(upper(tables->tables[0].name), "QZC_CHILD");
    _QZSDFTNS(context, &tables);

    char text[128];
    uint16_t length = 0;
    EXPECT_EQ(_QZSDINFO(context, session, 4, text, sizeof text, &length), 1);
    EXPECT_GT(length, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Catalog, ::testing::Values("sqlite", "postgres", "odbc"),
                         [](const auto& info) { return info.param; });

class OdbcCatalog : public Catalog {
  protected:
    int count_of(const std::string& sql) {
        dbclient::TextRows rows;
        session->db->conn->query_all(sql, dbclient::Dialect::native, 10, rows);
        return rows.empty() || rows[0].empty() ? -1 : std::atoi(rows[0][0].value_or("-1").c_str());
    }
};

// What the driver's way adds: texts cut to the buffers they come through, the keys from one table to another as
// one record, an unnamed key matched by the columns it refers to, and auto-commit on during a key lookup that the
// session had not kept.
TEST_P(OdbcCatalog, DriverAnswersAsTheCatalogKeepsThem) {
    std::string long_name = "QZC_" + std::string(196, 'L');
    run("drop table " + long_name);
    ASSERT_TRUE(run("create table " + long_name + " (X integer)"));
    qzsdTableList* tables = nullptr;
    ASSERT_EQ(_QZSDGTNS(context, session, &tables, nullptr, nullptr, long_name.c_str()), 1);
    ASSERT_EQ(tables->count, 1);
    EXPECT_EQ(std::string(tables->tables[0].name), long_name.substr(0, 128));
    _QZSDFTNS(context, &tables);

    run("drop table QZC_PAIR");
    ASSERT_TRUE(
        run("create table QZC_PAIR (A integer, B integer, foreign key (A) references QZC_PARENT (PID), "
            "foreign key (B) references QZC_PARENT (PID))"));
    _QZSCMT(context, session);
    uint16_t n = 0;
    qzsdKey* keys = nullptr;
    ASSERT_EQ(_QZSDGTFK(context, session, "QZC_PAIR", &n, &keys), 1);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(keys[0].column_count, 2);
    std::set<std::string> columns{upper(keys[0].columns[0].name), upper(keys[0].columns[1].name)};
    EXPECT_EQ(columns, (std::set<std::string>{"A", "B"}));
    _QZSDFTKS(context, &keys, n);

    char pid[] = "PID", pair[] = "QZC_PAIR", none[] = "";
    qzsdKeyColumn column{pid, 1};
    qzsdKey unnamed{pair, none, none, 1, &column};
    qzsdKey* referred = nullptr;
    ASSERT_EQ(_QZSDGRPK(context, session, &unnamed, &referred), 1);
    EXPECT_EQ(upper(referred->table), "QZC_PARENT");
    ASSERT_EQ(referred->column_count, 1);
    EXPECT_EQ(upper(referred->columns[0].name), "PID");
    _QZSDFTKS(context, &referred, 1);

    ASSERT_TRUE(run("insert into QZC_PARENT (PID, NAME) values (7, 'kept')"));
    qzsdKey* pk = nullptr;
    ASSERT_EQ(_QZSDGTPK(context, session, "QZC_CHILD", &pk), 1);  // not kept yet (the parent's is, from above)
    ASSERT_EQ(_QZSROL(context, session), 1);
    EXPECT_EQ(count_of("select count(*) from QZC_PARENT where PID = 7"), 1);  // committed as auto-commit went on
    ASSERT_TRUE(run("insert into QZC_PARENT (PID, NAME) values (8, 'undone')"));
    ASSERT_EQ(_QZSROL(context, session), 1);
    EXPECT_EQ(count_of("select count(*) from QZC_PARENT where PID = 8"), 0);  // and off again afterwards
    _QZSDFTKS(context, &pk, 1);

    // The driver's own texts and types: its version text as it gives it, and every type it knows packed from the
    // first record, each under its catalog code.
    char version[128] = {0};
    uint16_t length = 0;
    ASSERT_EQ(_QZSDINFO(context, session, 8, version, sizeof version, &length), 1);
    std::string banner;  // the driver's name and version, as the client reports the server
    uint32_t number = 0;
    ASSERT_EQ(session->db->conn->server_version(banner, number), 0);
    EXPECT_NE(banner.find(" " + std::string(version) + " "), std::string::npos) << banner << " / " << version;
    EXPECT_EQ(length, std::strlen(version));
    qzsdTypeInfo one{}, all[19];
    int known = 0;
    for (int code = 10; code <= 28; ++code) known += _QZSDTYPE(context, session, code, &one) == 1;
    EXPECT_GT(known, 0);
    ASSERT_EQ(_QZSDTYPE(context, session, 40, all), known);
    for (int i = 1; i < known; ++i) EXPECT_LT(all[i - 1].data_type, all[i].data_type);
    for (int i = 0; i < known; ++i) EXPECT_TRUE(all[i].data_type >= 10 && all[i].data_type <= 28) << all[i].type_name;
    run("drop table QZC_PAIR");
    run("drop table " + long_name);
    _QZSCMT(context, session);
}

INSTANTIATE_TEST_SUITE_P(Driver, OdbcCatalog, ::testing::Values("odbc"), [](const auto& info) { return info.param; });

class DictionaryCatalog : public Catalog {
  protected:
    DictionaryCatalog() {
        parent_table = "QZD_PARENT";
        child_table = "QZD_CHILD";
    }
};

// The dictionary way's own answers: types from its fixed table, the free operations' results, questions without
// an answer, and every foreign key that refers to a key however many there are.
TEST_P(DictionaryCatalog, AnswersWhatTheDictionaryHolds) {
    const bool postgres = GetParam() == "postgres";
    qzsdTypeInfo types[19];
    std::memset(types, 0x55, sizeof types);
    ASSERT_EQ(_QZSDTYPE(context, session, 40, types), 8);
    const char* names[] = {"CHAR", "FLOAT", "LONG RAW", "LONG", "NUMBER", "DATE", "RAW", "VARCHAR2"};
    const int16_t odbc_types[] = {1, 6, -4, -1, 2, 11, -3, 12};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(types[i].type_name, names[i]);
        EXPECT_EQ(types[i].data_type, odbc_types[i]) << names[i];
    }
    EXPECT_EQ(static_cast<unsigned char>(types[8].type_name[0]), 0x55);  // nothing past the eighth
    EXPECT_EQ(_QZSDTYPE(context, session, 15, types), qzsNotSupported);
    EXPECT_EQ(_QZSDTYPE(context, session, 5, types), 0);

    qzsdTableList* no_list = nullptr;
    EXPECT_EQ(_QZSDFTNS(context, &no_list), 1);
    qzsdArgList* no_args = nullptr;
    EXPECT_EQ(_QZSDFPCS(context, &no_args), 0);
    qzsdProc* no_procs = nullptr;
    EXPECT_EQ(_QZSDFPRS(context, &no_procs, 0), 0);
    qzsObjArray* no_rows = nullptr;
    EXPECT_EQ(_QZSDFCAT(context, session, 14, &no_rows), 0);
    EXPECT_EQ(_QZSDFCAT(context, session, 12, &no_rows), qzsNullHandle);

    char text[128] = "untouched";
    uint16_t length = 99;
    EXPECT_EQ(_QZSDINFO(context, session, 7, text, sizeof text, &length), 1);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(length, 99);
    EXPECT_EQ(_QZSDINFO(context, session, 2, text, sizeof text, nullptr), 1);
    EXPECT_STRNE(text, "untouched");
    EXPECT_EQ(std::string(text).find('.'), std::string::npos);

    // No rows: -101, with the table list left as it was and the key outputs emptied.
    qzsdTableList* tables = reinterpret_cast<qzsdTableList*>(0x1);
    EXPECT_EQ(_QZSDGTNS(context, session, &tables, nullptr, "QZD_NO_SUCH_OWNER", nullptr), qzsNotFound);
    EXPECT_EQ(tables, reinterpret_cast<qzsdTableList*>(0x1));
    uint16_t n = 9;
    qzsdKey* keys = reinterpret_cast<qzsdKey*>(0x1);
    EXPECT_EQ(_QZSDGTFK(context, session, parent_table.c_str(), &n, &keys), qzsNotFound);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(keys, nullptr);

    // Raw rows that the dictionary does not have: no array, and the session's error record says the client failed.
    qzsObjArray* rows = reinterpret_cast<qzsObjArray*>(0x1);
    EXPECT_EQ(_QZSDGCAT(context, session, 11, &rows, nullptr), qzsNotFound);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(session->err_code, qzsClientFailed);

    // A table with two unique keys has no single one; on an engine without them, there is none.
    run("drop table QZD_UNIQUE");
    ASSERT_TRUE(
        run("create table QZD_UNIQUE (A integer, B integer, constraint QZD_UA unique (A), "
            "constraint QZD_UB unique (B))"));
    qzsdKey* unique = reinterpret_cast<qzsdKey*>(0x1);
    EXPECT_EQ(_QZSDGTUK(context, session, "QZD_UNIQUE", &unique), postgres ? 1 : qzsNotFound);
    EXPECT_EQ(unique, nullptr);
    run("drop table QZD_UNIQUE");

    // More than forty tables refer to the parent: each of them is answered.
    constexpr int children = 41;
    for (int i = 0; i < children; ++i) {
        const std::string t = "QZD_KID" + std::to_string(i);
        run("drop table " + t);
        ASSERT_TRUE(
            run("create table " + t + " (K integer, PID integer, foreign key (PID) references " + parent_table + " (PID))"));
    }
    _QZSCMT(context, session);
    qzsdKey* pk = nullptr;
    ASSERT_EQ(_QZSDGTPK(context, session, parent_table.c_str(), &pk), 1);
    uint16_t m = 0;
    qzsdKey* referring = nullptr;
    ASSERT_EQ(_QZSDGRFK(context, session, pk, &m, &referring), 1);
    ASSERT_EQ(m, children + 1);  // and the child table of the fixture
    std::set<std::string> referring_tables;
    for (uint16_t i = 0; i < m; ++i) {
        referring_tables.insert(upper(referring[i].table));
        ASSERT_EQ(referring[i].column_count, 1);
        EXPECT_EQ(upper(referring[i].columns[0].name), "PID");
    }
    EXPECT_EQ(referring_tables.size(), static_cast<size_t>(m));
    // Each of them now leads back to the parent's key without a question to the server.
    qzsdKey* back = nullptr;
    ASSERT_EQ(_QZSDGRPK(context, session, &referring[children - 1], &back), 1);
    EXPECT_STREQ(back->name, pk->name);
    _QZSDFTKS(context, &back, 1);
    _QZSDFTKS(context, &referring, m);
    _QZSDFTKS(context, &pk, 1);
    for (int i = 0; i < children; ++i) run("drop table QZD_KID" + std::to_string(i));
    _QZSCMT(context, session);

    // Procedures are the dictionary's procedures and functions.
    uint32_t count = 0;
    qzsdProc* procs = nullptr;
    if (postgres) {
        ASSERT_TRUE(run("create function qzd_twice(x integer) returns integer language sql as 'select 2 * x'"));
        ASSERT_EQ(_QZSDGPRS(context, session, nullptr, nullptr, "QZD_TWICE", &count, &procs), 1);
        ASSERT_EQ(count, 1u);
        EXPECT_STREQ(procs[0].name, "QZD_TWICE");
        EXPECT_STREQ(procs[0].type, "FUNCTION");
        EXPECT_STREQ(procs[0].qualifier, "");
        EXPECT_EQ(_QZSDFPRS(context, &procs, count), 1);
        EXPECT_EQ(procs, nullptr);
    } else {
        EXPECT_EQ(_QZSDGPRS(context, session, nullptr, nullptr, "QZD_TWICE", &count, &procs), qzsNotFound);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DictionaryCatalog, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST(CatalogSessions, AStoreFileOrNeitherKindHasNoCatalog) {
    yvContext* context = _YVCNC();
    qzsOpenOpts o{};
    o.flags = qzsOptKind;
    qzsSession* s = _QZSOPN(context, &o);
    ASSERT_NE(s, nullptr);
    qzsdKey* key = reinterpret_cast<qzsdKey*>(0x1);
    EXPECT_EQ(_QZSDGTPK(context, s, "T", &key), 0);
    EXPECT_EQ(key, reinterpret_cast<qzsdKey*>(0x1));
    qzsObjArray* none = nullptr;
    EXPECT_EQ(_QZSFET(context, s, "T", &none, nullptr, nullptr), qzsUnknownKind);
    _QZSCLS(context, s);
    _YVCND(context);
}

}  // namespace
