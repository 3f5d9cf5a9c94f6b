// The system's own statements, blocks and session settings, the same on SQLite and PostgreSQL.
#include <random>

#include "engine_fixture.h"

namespace dbclient::testing {
namespace {

using ::testing::HasSubstr;

class SystemTest : public EngineTest {};

TEST_P(SystemTest, PostLogonQueriesAnswerWithoutCreatingAnything) {
    // The engine's own tool counts the objects before and after, so anything the queries below
    // might create and commit would show as a difference.
    std::string before = witness(postgres() ? "select count(*) from pg_class c join pg_namespace n on n.oid = "
                                              "c.relnamespace where n.nspname = current_schema()"
                                            : "select count(*) from sqlite_schema");
    // The PostgreSQL answer is fixed, so the user in QUERLINE_TEST_PG_USER has to be one that
    // reads as QUERLINE; SQLite has no users of its own and answers MAIN.
    EXPECT_EQ(rows("SELECT USER FROM DUAL", Dialect::system), postgres() ? "QUERLINE\n" : "MAIN\n");
    // An empty string means the query ran and found no rows: an error would come back as "<error
    // ...>".
    EXPECT_EQ(rows("select attribute,scope,numeric_value,char_value,date_value from system.product_privs "
                   "where (upper('Querline') like upper(product)) and (upper( user ) like upper(userid))",
                   Dialect::system),
              "");
    // The format a session starts with; SequencesDatesAndLockingClauses relies on it before its
    // alter session.
    EXPECT_EQ(rows("select value from v$nls_parameters where (upper(parameter) = 'NLS_DATE_FORMAT')", Dialect::system),
              "YYYY-MM-DD\n");
    EXPECT_EQ(
        rows("select char_value from system.product_privs where   (upper('Querline') like upper(product))   and "
             "((upper(user) like upper(userid)) or (upper(userid) = 'PUBLIC'))  and    (upper(attribute) = 'ROLES')",
             Dialect::system),
        "");
    EXPECT_FALSE(rows("select parameter, value from v$nls_parameters where (upper(parameter) in ('NLS_SORT',"
                      "'NLS_CURRENCY','NLS_ISO_CURRENCY','NLS_DATE_LANGUAGE','NLS_NUMERIC_CHARACTERS','NLS_LANGUAGE',"
                      "'NLS_TERRITORY'))",
                      Dialect::system)
                     .empty());
    ASSERT_EQ(db.parse(cursor,
                       "select to_char(line)||'/'||to_char(position) \"LINE/COL\", text \"ERROR\" from all_errors a "
                       "where a.name = 'P' and a.type = 'PROCEDURE' and a.owner = user order by line, position",
                       Dialect::system),
              0)
        << db.error_text();
    ColumnInfo heading;
    ASSERT_EQ(db.describe_column(cursor, 1, heading), 0);
    EXPECT_EQ(heading.name, "LINE/COL");
    char line[16];
    int16_t line_indicator;
    // The second column stays undefined, and with no matching rows in all_errors the first fetch
    // reports no_data at once.
    ASSERT_EQ(db.define(cursor, 1, Slot{line, sizeof line, ExternalType::string, &line_indicator}), 0);
    EXPECT_EQ(db.execute_and_fetch(cursor, 1), error::no_data);
    // decode compares its first argument with each pair in turn: 2 misses 1 and matches 2, giving
    // two; 5 matches nothing and falls to the last argument, many.
    EXPECT_EQ(
        rows("select decode(2, 1, 'one', 2, 'two', 'many'), decode(5, 1, 'one', 'many') from dual", Dialect::system),
        "two|many\n");
    EXPECT_EQ(witness(postgres() ? "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                   "where n.nspname = current_schema()"
                                 : "select count(*) from sqlite_schema"),
              before);
}

TEST_P(SystemTest, DictionaryViewsListTablesColumnsAndKeysInOrder) {
    run("create table shelf (shelf_no number(2) primary key, label varchar2(14))");
    run("create table book (book_no number(4) not null primary key, title varchar2(10), price number(7,2), bought date, "
        "shelf_no number(2) references shelf (shelf_no))");
    std::string owner = rows("select user from dual", Dialect::system);
    // rows ends each line with a newline, which must go before the name is put into a condition.
    owner.pop_back();
    // Created as book but looked up as BOOK: the dictionary shows unquoted names in capitals.
    EXPECT_EQ(rows("select decode(object_type, 'TABLE', 2, 'VIEW', 2, 'PACKAGE', 3, 0) from user_objects where "
                   "object_name = upper('book') and object_type in ('TABLE', 'VIEW', 'PACKAGE')",
                   Dialect::system),
              "2\n");
    // On PostgreSQL the owner is the test's schema in capitals, on SQLite the user. NUMBER shows
    // length 22 and DATE 7 whatever was declared, with number(7,2) in precision and scale;
    // varchar2 shows its declared length and null for both. book_no alone is not nullable, so it
    // alone ends in N.
    EXPECT_EQ(rows("select column_name, data_type, data_length, data_precision, data_scale, nullable from "
                 "all_tab_columns where table_name = 'BOOK' and owner = '" + (postgres() ? schema == "" ? owner : [&] {
                   std::string s = schema;
                   // toupper needs a value in the unsigned char range; a negative char would be
                   // undefined.
                   for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                   return s;
                 }() : owner) + "' order by column_id",
                 Dialect::system),
            "BOOK_NO|NUMBER|22|4|0|N\nTITLE|VARCHAR2|10|<null>|<null>|Y\nPRICE|NUMBER|22|7|2|Y\n"
            "BOUGHT|DATE|7|<null>|<null>|Y\nSHELF_NO|NUMBER|22|2|0|Y\n");
    EXPECT_EQ(rows("select constraint_type, table_name from all_constraints where table_name = 'BOOK' "
                   "and constraint_type in ('P', 'R') order by constraint_type",
                   Dialect::system),
              "P|BOOK\nR|BOOK\n");
    EXPECT_EQ(rows("select c.column_name, c.position from all_cons_columns c, all_constraints k where "
                   "k.constraint_name = c.constraint_name and k.table_name = 'BOOK' and k.constraint_type = 'P'",
                   Dialect::system),
              "BOOK_NO|1\n");
    ASSERT_EQ(db.parse(cursor, "select title from book"), 0);
    ColumnInfo column;
    ASSERT_EQ(db.describe_column(cursor, 1, column), 0);
    EXPECT_EQ(column.name, "TITLE");
    // The name as described, in capitals and in quotes, must still find the column created as
    // title.
    EXPECT_EQ(rows("select \"" + column.name + "\" from book", Dialect::system), "");
    EXPECT_EQ(attempt("select owner from all_objects@remote", Dialect::system), error::not_supported);
    EXPECT_EQ(attempt("set role all except clerk"), error::not_supported);
    EXPECT_EQ(rows("select owner, table_name from all_synonyms where synonym_name = upper('book')", Dialect::system),
              "");
}

TEST_P(SystemTest, StoredViewOverTheDictionaryWorksInLaterSessions) {
    // The dictionary spans every schema and tests run side by side, so the table has a name of its own.
    run("create table stored_view_probe (id number(10), name_p varchar2(20))");
    run("create view qzsstructs as select owner psstrcownerP, table_name psstrcnameP, -1 psssid, max(column_id) "
        "psnflds, '' pscmnt from all_tab_columns group by owner, table_name",
        Dialect::system);
    // Nothing is committed by hand, so the table and the view have to be kept without that for
    // this session to find them.
    Connection later;
    logon(later);
    TextRows result;
    ASSERT_EQ(later.query_all("select psstrcnamep, psnflds from qzsstructs where psstrcnamep = 'STORED_VIEW_PROBE'", Dialect::system,
                              10, result),
              0)
        << later.error_text();
    ASSERT_EQ(result.size(), 1u);
    // The probe table has two columns, so max(column_id) is 2; query_all gives it as text.
    EXPECT_EQ(result[0][1], "2");
}

TEST_P(SystemTest, SequencesDatesAndLockingClauses) {
    run("create sequence qzslfdesc_id maxvalue 1073741824 cache 40", Dialect::system);
    // Each nextval moves the sequence on by one, starting at 1, while currval repeats the last
    // number without moving it.
    EXPECT_EQ(rows("select qzslfdesc_id.nextval from dual", Dialect::system), "1\n");
    EXPECT_EQ(rows("select qzslfdesc_id.nextval from dual", Dialect::system), "2\n");
    EXPECT_EQ(rows("select qzslfdesc_id.currval from dual", Dialect::system), "2\n");
    run("create table stamp (id number(10), at date)");
    run("insert into stamp values (1, TO_DATE('24.02.29 13:14:15','YY.MM.DD HH24:MI:SS'))", Dialect::system);
    EXPECT_EQ(rows("select TO_CHAR(at,'YY.MM.DD HH24:MI:SS'), to_char(id) from stamp", Dialect::system),
              "24.02.29 13:14:15|1\n");
    // A date shown without to_char follows the session's format: here the time is left out, though
    // it is stored, as the next format shows.
    EXPECT_EQ(rows("select at from stamp"), "2024-02-29\n");
    run("alter session set nls_date_format = 'DD.MM.YYYY HH24:MI'");
    EXPECT_EQ(rows("select at from stamp"), "29.02.2024 13:14\n");
    // SQLite has no for update, so this clause must not reach it as written; the row still comes
    // back.
    EXPECT_EQ(rows("select id from stamp where id = 1 for update of id nowait", Dialect::system), "1\n");
    EXPECT_EQ(attempt("alter session set nls_date_format = 'NONSENSE'"), error::bad_date);
}

TEST_P(SystemTest, BlocksAssignPrintAndChangeRows) {
    run("create table t (id number(10))");
    // Switched on before the block runs, so that its put_line text is kept for get_lines.
    db.enable_server_output(true);
    // :v is target and source: the assignment sets it to 42, the text and the insert then use that
    // value, and it is written back to the buffer after the run. It is bound once, by name, for
    // its three uses.
    ASSERT_EQ(
        db.parse(cursor, "begin :v := 6 * 7; dbms_output.put_line('answer ' || :v); insert into t values (:v); end;"),
        0);
    char value[16] = {};
    int16_t value_indicator = 0;
    ASSERT_EQ(db.bind_by_name(cursor, "v", Slot{value, sizeof value, ExternalType::string, &value_indicator}), 0);
    ASSERT_EQ(db.execute(cursor), 0) << db.error_text();
    EXPECT_EQ(db.status().function_code, function::block);
    EXPECT_STREQ(value, "42");
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(witness("select id from t"), "42\n");

    ASSERT_EQ(db.parse(cursor, "begin dbms_output.get_lines(:lines, :numlines); end;"), 0);
    std::vector<char> lines(4 * 255);
    std::vector<int16_t> indicators(4);
    std::vector<uint32_t> lengths(4);
    uint32_t count = 4;
    // Goes in as the number of lines wanted, 4, and comes out as the number delivered, 1, in the
    // same buffer.
    char wanted[8] = "4";
    Slot array{lines.data(), 255, ExternalType::chars, indicators.data(), lengths.data(), nullptr, 4, &count};
    ASSERT_EQ(db.bind_by_position(cursor, 1, array), 0);
    ASSERT_EQ(db.bind_by_position(cursor, 2, Slot{wanted, sizeof wanted, ExternalType::number}), 0);
    ASSERT_EQ(db.execute(cursor), 0) << db.error_text();
    EXPECT_STREQ(wanted, "1");
    // Slots of type chars are read by length, so the text is cut at lengths[0], 9 here, and not at
    // a terminator.
    EXPECT_EQ(std::string(lines.data(), lengths[0]), "answer 42");

    EXPECT_EQ(attempt("begin insert into missing_table values (1); end;"), error::no_such_table);
}

TEST_P(SystemTest, PostgresBlocksCallProceduresAndSendNotices) {
    // SQLite has no stored procedures or block language, so branching is refused and the procedure
    // is unknown; the rest needs the server.
    if (!postgres()) {
        EXPECT_EQ(attempt("begin if 1 = 1 then null; end if; end;"), error::not_supported);
        std::vector<ProcArgument> arguments;
        EXPECT_EQ(db.describe_procedure("anything", arguments), error::no_such_procedure);
        return;
    }
    run("create table log (n integer)");
    run("create procedure add_row(n integer, label text default 'x') language sql as $$ insert into log values (n) $$");
    db.enable_server_output(true);
    // The name stands alone, without call, and label is left out, so its default has to fill in.
    run("begin add_row(7); end;");
    run("begin if 1 = 1 then raise notice 'from the server'; end if; end;");
    std::vector<std::string> lines;
    ASSERT_EQ(db.server_output(lines, 10), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"from the server"}));
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(witness("select n from log"), "7\n");
    std::vector<ProcArgument> arguments;
    ASSERT_EQ(db.describe_procedure("add_row", arguments), 0) << db.error_text();
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0].name, "N");
    EXPECT_EQ(arguments[0].type, 3);
    EXPECT_FALSE(arguments[0].has_default);
    EXPECT_TRUE(arguments[1].has_default);
    EXPECT_EQ(db.describe_procedure("no_such_thing", arguments), error::no_such_procedure);
}

TEST_P(SystemTest, HostileSystemTextsGiveErrorsNotFaults) {
    std::mt19937 random(777);
    // Several fragments have no spaces around them, so joined words such as dualnowait come up as
    // well as proper clauses.
    static const char* fragments[] = {"select ",
                                      "decode(",
                                      ")",
                                      ",",
                                      "'a'",
                                      "dual",
                                      " user ",
                                      "for update of x ",
                                      "nowait",
                                      "seq.nextval",
                                      "to_date(",
                                      "to_char(",
                                      "all_tab_columns",
                                      "system.",
                                      "product_privs",
                                      "\"UP\"",
                                      "--",
                                      "/*",
                                      "(",
                                      "1",
                                      " from ",
                                      "@",
                                      " where "};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int pieces = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < pieces; ++i) text += fragments[random() % std::size(fragments)];
        int code = db.parse(cursor, text, Dialect::system);
        // Errors are expected and ignored; texts that parse are run too, since some faults could
        // show only then.
        if (code == 0) db.execute(cursor);
    }
    EXPECT_EQ(rows("select 1 from dual", Dialect::system), "1\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, SystemTest, ::testing::Values(EngineKind::sqlite, EngineKind::postgres), engine_name);

}  // namespace
}  // namespace dbclient::testing

namespace dbclient::testing {
namespace {

// The object store's repository: its views over the dictionary and its tables, written once for every engine.
std::string attributes_view() {
    // Sorts columns by type, then by length and the last two letters of the name. A char or
    // varchar2 of length 1 is qzsTYPE_TEXTCHAR; otherwise the suffix decides, so code_p char(20)
    // gives qzsTYPE_TEXTP. For varchar2, _A is tried before _P, and without either it becomes
    // qzsTYPE_VARCHARP. A NUMBER of scale 0 is qzsTYPE_SB4, anything else qzsTYPE_FLOAT.
    const std::string user_type =
        "decode\n( data_type,\n'CHAR',\ndecode\n(data_length,1,'qzsTYPE_TEXTCHAR',\ndecode\n(substr(column_name,"
        "length(column_name)-1,2),\n'_P','qzsTYPE_TEXTP',\n'qzsTYPE_TEXTARR'\n)\n),\n'NUMBER',\ndecode\n(data_scale,0,"
        "'qzsTYPE_SB4','qzsTYPE_FLOAT'),\n'DATE','qzsTYPE_DATEP',\n'RAW', 'qzsTYPE_BINARYP',\n'LONG','qzsTYPE_LTEXTP',"
        "\n'LONG RAW','qzsTYPE_LBINARYP',\n'VARCHAR2',\ndecode\n(data_length,1,'qzsTYPE_TEXTCHAR',\ndecode\n(substr("
        "column_name,length(column_name)-1,2),\n'_A','qzsTYPE_TEXTARR',\ndecode\n(substr(column_name,length("
        "column_name)-1,2),\n'_P','qzsTYPE_TEXTP',\n'qzsTYPE_VARCHARP'\n)\n)\n),\n'OTHER'\n) pdusertype,";
    // Takes the same branches as user_type and gives numbers instead of names, so the two must
    // change together: code_p gets 28672 here where it gets qzsTYPE_TEXTP above. An unknown type
    // ends as 0 where the other says OTHER.
    const std::string type_word =
        "decode\n(data_type,\n'CHAR',\ndecode\n(data_length,1,24576,\ndecode\n(substr(column_name,length(column_name)"
        "-1,2),\n'_P',28672,\n26624\n)\n),\n'NUMBER',decode(data_scale,0,16384,18432),\n'DATE',34816,\n'RAW', 30720,\n"
        "'LONG',28672,\n'LONG RAW',43008,\n'VARCHAR2',\ndecode\n(data_length,1,24576,\ndecode\n(substr(column_name,"
        "length(column_name)-1,2),\n'_A',26624,\ndecode\n(substr(column_name,length(column_name)-1,2),\n'_P',28672,\n"
        "32768\n)\n)\n),\n0\n)pdtype,";
    // Both pieces bring their own trailing comma, so they have to stand before data_length in the
    // select list.
    return "create view QZSATTRIBS  as\nselect owner pdstrcownerP, table_name pdstrcnameP, column_id pdrelpos,\n "
           "column_name pdfnameP,\n data_type||'('||TO_CHAR(data_length)||','\n        ||TO_CHAR(data_scale)||')'"
           "pdservertype,\n " +
           user_type + "\n " + type_word +
           "\n data_length pdmaxlen,0 pdmaskw,0 pdflagw\n from "
           "all_tab_columns\n";
}

class RepositoryTest : public EngineTest {};

TEST_P(RepositoryTest, RepositoryStatementsRunAndDescribeTheTables) {
    // Run in this order. The views come first and read the dictionary when queried, so they also
    // cover tables made after them. In QZSLFDESC the constraint name follows the primary key
    // without a comma, a form the system dialect has to accept.
    const std::string statements[] = {
        "create view QZSSTRUCTS  as\n select owner psstrcownerP, table_name psstrcnameP, -1 psssid, \n max(column_id) "
        "psnflds , '' pscmnt\n  from all_tab_columns\n  group by owner, table_name\n",
        attributes_view(),
        "create table QZSSTRINGS \n  ( owner     varchar(30) not null,\n    modid     decimal(10)  not null,\n    "
        "groupid   decimal(10)  not null,\n    stringid  decimal(10)  not null,\n    lfid      decimal(10)  not null,"
        "\n    len       decimal(10)  not null,\n    cs        decimal(10)  not null,\n    str       long raw         "
        "\n"
        "  )\n",
        "create table QZSLFDESC\n  ( owner    varchar(30),\n    modid    decimal(10),\n    id       decimal(10) not "
        "null,\n    lpageid  decimal(10) not null,\n    lflen    decimal(10)         ,\n    n        decimal(10)     "
        "    ,\n    datalen  decimal(10) not null,\n    data     long raw,\n              primary key(id,lpageid)\n "
        "              constraint QZSLFDESC_pk\n  )\n  \n",
        "create index IQZSLFDESC on QZSLFDESC(MODID,ID,LPAGEID)",
        "create sequence QZSLFDESC_ID maxvalue 1073741824 cache 40",
        "create table QZSSEQUENCES\n  ( owner    varchar(30),\n    modid    decimal(10),\n    seqname  varchar(30) not "
        "null,\n    min_val  decimal(10),\n    max_val  decimal(10),\n    inc_by   decimal(10),\n    currval  "
        "decimal(10),\n    nextval  decimal(10),\n    cachesize decimal(10) \n  )\n",
        "insert into QZSSEQUENCES\n  (owner, seqname, min_val, max_val, inc_by, currval, nextval,cachesize)\n  values "
        "(user,'QZSLFDESC_ID',1,1073741824,1,1,1,40)\n",
        "create table parts (code_p char(20), price number(8,2), flag char(1), note_a varchar2(30))",
    };
    for (const std::string& statement : statements) run(statement, Dialect::system);
    // Follows the decodes above: price number(8,2) has scale 2, so 18432 and length 22; flag
    // char(1) has length 1, so 24576; note_a ends in _A, so 26624.
    EXPECT_EQ(rows("select pdfnamep, pdtype, pdusertype, pdmaxlen from qzsattribs where pdstrcnamep = 'PARTS' "
                   "order by pdrelpos",
                   Dialect::system),
              "CODE_P|28672|qzsTYPE_TEXTP|20\nPRICE|18432|qzsTYPE_FLOAT|22\nFLAG|24576|qzsTYPE_TEXTCHAR|1\n"
              "NOTE_A|26624|qzsTYPE_TEXTARR|30\n");
    EXPECT_EQ(rows("select pdfnamep, pdtype from qzsattribs where pdstrcnamep = 'QZSLFDESC' and pdfnamep = 'DATA'",
                   Dialect::system),
              "DATA|43008\n");
    // max(column_id) counts the nine columns of QZSSEQUENCES, owner to cachesize.
    EXPECT_EQ(rows("select psnflds from qzsstructs where psstrcnamep = 'QZSSEQUENCES'", Dialect::system), "9\n");
    // Here nextval is an ordinary column holding the inserted 1; after the sequence's name and a
    // dot, as in the next query, it draws a number.
    EXPECT_EQ(rows("select nextval, cachesize from QZSSEQUENCES where seqname = 'QZSLFDESC_ID'", Dialect::system),
              "1|40\n");
    EXPECT_EQ(rows("select QZSLFDESC_ID.NEXTVAL from dual", Dialect::system), "1\n");
    EXPECT_EQ(attempt("insert into QZSLFDESC (id, lpageid, datalen) values (1, 1, 0)"), 0);
    // Same id and lpageid as the row before, so the primary key refuses it; the first insert need
    // not be committed for that.
    EXPECT_EQ(attempt("insert into QZSLFDESC (id, lpageid, datalen) values (1, 1, 0)"), error::unique_violated);
}

INSTANTIATE_TEST_SUITE_P(Engines, RepositoryTest, ::testing::Values(EngineKind::sqlite, EngineKind::postgres),
                         engine_name);

}  // namespace
}  // namespace dbclient::testing
