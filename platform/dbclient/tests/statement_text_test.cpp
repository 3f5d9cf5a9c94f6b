// Reading statement texts without an engine.
#include <gtest/gtest.h>

#include "statement_text.h"
#include <platform/dbclient/function_codes.h>

namespace dbclient {
namespace {

TEST(StatementText, KindsGetFunctionCodes) {
  struct Case {
    const char* text;
    uint8_t code;
    bool query, ddl, block;
  };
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
    SCOPED_TRACE(c.text);
    StatementKind kind = classify(c.text);
    EXPECT_EQ(kind.function_code, c.code);
    EXPECT_EQ(kind.is_query, c.query);
    EXPECT_EQ(kind.is_ddl, c.ddl);
    EXPECT_EQ(kind.is_block, c.block);
  }
}

TEST(StatementText, PlaceholdersSkipQuotesCommentsCastsAndAssignments) {
  auto numbered = [](int n, const void*) { return "$" + std::to_string(n); };
  Placeholders result = replace_placeholders(
      "select :a, ':x', \"b:c\", x::text, :B, :a -- :z\n /* :y */ from t where $$:q$$ = :1", EngineKind::postgres,
      false, numbered, nullptr);
  EXPECT_EQ(result.text, "select $1, ':x', \"b:c\", x::text, $2, $1 -- :z\n /* :y */ from t where $$:q$$ = $3");
  EXPECT_EQ(result.names, (std::vector<std::string>{"a", "B", "1"}));
  auto question = [](int, const void*) { return std::string("?"); };
  Placeholders positional = replace_placeholders("values (:a, :b, :A)", EngineKind::odbc, true, question, nullptr);
  EXPECT_EQ(positional.text, "values (?, ?, ?)");
  EXPECT_EQ(positional.occurrences, (std::vector<int>{0, 1, 0}));
}

}  // namespace
}  // namespace dbclient
