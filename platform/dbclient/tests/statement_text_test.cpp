// Reading statement texts without an engine.
#include <gtest/gtest.h>

#include <random>

#include <platform/dbclient/function_codes.h>
#include "statement_text.h"

namespace dbclient {
namespace {

TEST(StatementText, KindsGetFunctionCodes) {
    struct Case {
        const char* text;
        uint8_t code;
        bool query, ddl, block;
    };
    // Leading spaces, brackets and comments must not hide the first word, and "or replace",
    // "unique" and letter case must not change the kind. The two begin texts show the hard case: a
    // bare begin opens a transaction, while one with a body is a block. alter session and vacuum
    // have a code but none of the three flags.
    const Case cases[] = {
        {"  ((select 1))", function::select, true, false, false},
        {"-- note\nINSERT into t values (1)", function::insert, false, false, false},
        {"create or replace view v as select 1", function::create_view, false, true, false},
        {"create unique index i on t(a)", function::create_index, false, true, false},
        {"CREATE PACKAGE BODY p is end;", function::create_package_body, false, true, false},
        {"alter session set nls_date_format = 'DD'", function::alter_session, false, false, false},
        {"begin :v := 1; end;", function::block, false, false, true},
        {"begin", function::begin_transaction, false, false, false},
        {"drop sequence s", function::drop_sequence, false, true, false},
        {"truncate table t", function::truncate_table, false, true, false},
        {"vacuum", function::vacuum, false, false, false},
    };
    for (const Case& c : cases) {
        // Names the text in a failure message, since the checks are the same lines for each case.
        SCOPED_TRACE(c.text);
        StatementKind kind = classify(c.text);
        EXPECT_EQ(kind.function_code, c.code);
        EXPECT_EQ(kind.is_query, c.query);
        EXPECT_EQ(kind.is_ddl, c.ddl);
        EXPECT_EQ(kind.is_block, c.block);
    }
}

// Statements that an engine refuses, or takes without effect, inside a transaction.
TEST(StatementText, StatementsRefusedInATransactionRunOnTheirOwn) {
    const std::pair<const char*, bool> cases[] = {
        {"vacuum", true},
        {"VACUUM ANALYZE t", true},
        {"pragma journal_mode=wal", true},
        {"PRAGMA main.foreign_keys = ON", true},
        {"pragma user_version", false},
        {"attach 'o.db' as o", true},
        {"detach o", true},
        {"create database shop", true},
        {"drop tablespace spare", true},
        {"create unique index concurrently i on t (a)", true},
        {"drop index concurrently i", true},
        {"create index i on t (a)", false},
        {"alter system set work_mem = '8MB'", true},
        {"reindex table concurrently t", true},
        {"reindex table t", false},
        {"select 'vacuum'", false},
    };
    for (const auto& [text, outside] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(classify(text).outside_transaction, outside);
    }
}

// A name keeps the number of its first appearance: a gets $1, B gets $2, the second :a is $1 again
// and :1 becomes $3. Colons in quotes, in dollar-quoted text, in comments and in the :: cast stay
// as they are.
TEST(StatementText, PlaceholdersSkipQuotesCommentsCastsAndAssignments) {
    auto numbered = [](int n, const void*) { return "$" + std::to_string(n); };
    Placeholders result =
        replace_placeholders("select :a, ':x', \"b:c\", x::text, :B, :a -- :z\n /* :y */ from t where $$:q$$ = :1",
                             EngineKind::postgres, false, numbered, nullptr);
    EXPECT_EQ(result.text, "select $1, ':x', \"b:c\", x::text, $2, $1 -- :z\n /* :y */ from t where $$:q$$ = $3");
    EXPECT_EQ(result.names, (std::vector<std::string>{"a", "B", "1"}));
    auto question = [](int, const void*) { return std::string("?"); };
    // With a bare ? for each marker the driver goes by position, so a repeated name needs a marker
    // each time; `occurrences` maps markers to names. :A matches :a whatever the case, which gives
    // 0, 1, 0.
    Placeholders positional = replace_placeholders("values (:a, :b, :A)", EngineKind::odbc, true, question, nullptr);
    EXPECT_EQ(positional.text, "values (?, ?, ?)");
    EXPECT_EQ(positional.occurrences, (std::vector<int>{0, 1, 0}));
}

}  // namespace
}  // namespace dbclient

namespace dbclient {
namespace {

// Texts pieced together from fragments that the readers treat specially, unbalanced on purpose.
std::string hostile_text(std::mt19937& random) {
    // The last fragment is a two-byte UTF-8 letter, so byte offsets and character counts differ in
    // texts that hold it.
    static const char* fragments[] = {"select",
                                      " ",
                                      "'",
                                      "\"",
                                      "--",
                                      "/*",
                                      "*/",
                                      ":",
                                      "::",
                                      ":=",
                                      "$$",
                                      "$tag$",
                                      "(",
                                      ")",
                                      ",",
                                      "decode",
                                      "dual",
                                      "user",
                                      "for update of",
                                      "nowait",
                                      ".",
                                      "nextval",
                                      "@",
                                      "primary key",
                                      "constraint",
                                      "\n",
                                      "x",
                                      "1",
                                      ";",
                                      "\xc3\xa9"};
    std::string text;
    // From 0 to 23 pieces, so empty texts come up too.
    int pieces = static_cast<int>(random() % 24);
    for (int i = 0; i < pieces; ++i) text += fragments[random() % std::size(fragments)];
    return text;
}

TEST(StatementText, HostileTextsAreReadWithoutFaults) {
    // The fixed seed and plain remainders give the same texts in each run, so a failure can be
    // repeated.
    std::mt19937 random(12345);
    auto numbered = [](int n, const void*) { return "$" + std::to_string(n); };
    for (int round = 0; round < 20000; ++round) {
        std::string text = hostile_text(random);
        // The result does not matter; the call has to return for any text.
        classify(text);
        // Alternates the two placeholder modes: even rounds give each occurrence a marker, odd
        // rounds reuse the number of a repeated name.
        Placeholders result = replace_placeholders(text, EngineKind::postgres, round % 2 == 0, numbered, nullptr);
        // Includes the position just past the last character, so an empty text is checked too, at
        // offset 0.
        for (int32_t offset = 0; offset <= static_cast<int32_t>(result.text.size()); ++offset) {
            int32_t original = result.original_offset(offset);
            ASSERT_GE(original, 0);
            ASSERT_LE(original, static_cast<int32_t>(text.size())) << text;
        }
    }
}

}  // namespace
}  // namespace dbclient
