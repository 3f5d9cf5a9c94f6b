// The catalog answers a parent and a child table's columns and keys in both directions on every engine.
#include <gtest/gtest.h>
#include <objstore/catalog.h>

#include <cstdlib>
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
        run("drop table QZC_CHILD");
        run("drop table QZC_PARENT");
        ASSERT_TRUE(run("create table QZC_PARENT (PID integer not null, NAME varchar(30), primary key (PID))"));
        ASSERT_TRUE(run("create table QZC_CHILD (CID integer not null, PID integer, NOTE varchar(10), "
                        "primary key (CID), foreign key (PID) references QZC_PARENT (PID))"));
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
    ASSERT_TRUE(run("create table QZC_PAIR (A integer, B integer, foreign key (A) references QZC_PARENT (PID), "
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
    run("drop table QZC_PAIR");
    run("drop table " + long_name);
    _QZSCMT(context, session);
}

INSTANTIATE_TEST_SUITE_P(Driver, OdbcCatalog, ::testing::Values("odbc"), [](const auto& info) { return info.param; });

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
