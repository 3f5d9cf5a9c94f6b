#include "command_table.h"
#include <algorithm>

namespace querline {

namespace {
using namespace command_flag;
using I = Interpreter;
using S = SqlSession;
constexpr unsigned sql_whole = sql | whole_text;
constexpr unsigned block_whole = block | whole_text;

constexpr CommandRow rows[] = {
    {"append", 1, after_one_blank, &I::cmd_append},
    {"accept", 3, substitute, &I::cmd_accept},
    {"alter", 0, sql_whole, nullptr, &S::sql_command},
    {"analyze", 7, sql_whole, nullptr, &S::sql_command},
    {"attach", 0, sql_whole, nullptr, &S::sql_command},
    {"audit", 0, sql_whole, nullptr, &S::sql_command},
    {"begin", 0, block_whole, nullptr, &S::block_command},
    {"break", 3, substitute, nullptr, &S::break_command},
    {"btitle", 3, substitute, nullptr, &S::btitle},
    {"call", 0, sql_whole, nullptr, &S::sql_command},
    {"change", 1, 0, &I::cmd_change},
    {"clear", 2, substitute, &I::cmd_clear},
    {"comment", 0, sql_whole, nullptr, &S::sql_command},
    {"commit", 0, whole_text, nullptr, &S::commit},
    {"compute", 4, substitute, nullptr, &S::compute},
    {"column", 3, substitute, nullptr, &S::column},
    {"connect", 4, substitute, nullptr, &S::connect},
    {"copy", 4, substitute, nullptr, &S::copy},
    {"create function", 15, block_whole, nullptr, &S::block_command},
    {"create or replace function", 26, block_whole, nullptr, &S::block_command},
    {"create package body", 19, block_whole, nullptr, &S::block_command},
    {"create or replace package body", 30, block_whole, nullptr, &S::block_command},
    {"create package", 14, block_whole, nullptr, &S::block_command},
    {"create or replace package", 25, block_whole, nullptr, &S::block_command},
    {"create procedure", 16, block_whole, nullptr, &S::block_command},
    {"create or replace procedure", 27, block_whole, nullptr, &S::block_command},
    {"create trigger", 14, block_whole, nullptr, &S::block_command},
    {"create or replace trigger", 25, block_whole, nullptr, &S::block_command},
    {"create", 6, sql_whole | create, nullptr, &S::sql_command},
    {"declare", 0, block_whole, nullptr, &S::block_command},
    {"del", 0, 0, &I::cmd_del},
    {"delete", 0, sql_whole, nullptr, &S::sql_command},
    {"define", 3, substitute, &I::cmd_define},
    {"describe", 4, substitute, nullptr, &S::describe},
    {"disconnect", 4, substitute, nullptr, &S::disconnect},
    {"detach", 0, sql_whole, nullptr, &S::sql_command},
    {"document", 3, document | substitute, &I::cmd_document},
    {"do", 0, sql_whole, nullptr, &S::sql_command},
    {"drop", 0, sql_whole, nullptr, &S::sql_command},
    {"edit", 2, 0, &I::cmd_edit},
    {"execute", 4, sql, nullptr, &S::execute},
    {"exit", 0, substitute, nullptr, &S::exit},
    {"expand", 0, sql_whole, nullptr, &S::sql_command},
    {"explain", 0, sql_whole, nullptr, &S::sql_command},
    {"get", 0, substitute, &I::cmd_get},
    {"grant", 0, sql_whole, nullptr, &S::sql_command},
    {"host", 2, substitute, &I::cmd_host},
    {"input", 1, after_one_blank, &I::cmd_input},
    {"insert", 0, sql_whole, nullptr, &S::sql_command},
    {"list", 1, substitute, &I::cmd_list},
    {"lock", 0, sql_whole, nullptr, &S::sql_command},
    {"merge", 0, sql_whole, nullptr, &S::sql_command},
    {"newpage", 0, substitute, nullptr, &S::newpage},
    {"noaudit", 0, sql_whole, nullptr, &S::sql_command},
    {"pragma", 0, sql_whole, nullptr, &S::sql_command},
    {"pause", 3, substitute, &I::cmd_pause},
    {"print", 0, 0, &I::cmd_print},
    {"procedure", 0, block_whole, nullptr, &S::block_command},
    {"prompt", 3, substitute, &I::cmd_prompt},
    {"quit", 0, 0, nullptr, &S::exit},
    {"rename", 0, sql_whole, nullptr, &S::sql_command},
    {"revoke", 0, sql_whole, nullptr, &S::sql_command},
    {"run", 1, 0, &I::cmd_run},
    {"runpane", 0, substitute, &I::cmd_runpane},
    {"/*", 0, comment | whole_text, &I::cmd_comment},
    {"/", 0, 0, &I::cmd_slash},
    {"reindex", 0, sql_whole, nullptr, &S::sql_command},
    {"replace", 0, sql_whole, nullptr, &S::sql_command},
    {"remark", 3, 0, &I::cmd_remark},
    {"rollbac", 4, 0, nullptr, &S::rollback_local},
    {"rollback", 0, whole_text, nullptr, &S::rollback},
    {"save", 3, substitute, &I::cmd_save},
    {"savepoint", 0, sql_whole, nullptr, &S::sql_command},
    {"select", 0, sql_whole, nullptr, &S::sql_command},
    {"set role", 8, sql_whole, nullptr, &S::sql_command},
    {"set", 3, substitute, &I::cmd_set},
    {"show", 3, substitute, &I::cmd_show},
    {"spool", 3, substitute, &I::cmd_spool},
    {"start", 3, substitute, &I::cmd_start},
    {"table", 0, sql_whole, nullptr, &S::sql_command},
    {"timing", 4, 0, &I::cmd_timing},
    {"truncate", 8, sql_whole, nullptr, &S::sql_command},
    {"ttitle", 3, substitute, nullptr, &S::ttitle},
    {"undefine", 5, substitute, &I::cmd_undefine},
    {"update", 0, sql_whole, nullptr, &S::sql_command},
    {"vacuum", 0, sql_whole, nullptr, &S::sql_command},
    {"values", 0, sql_whole, nullptr, &S::sql_command},
    {"validate", 0, sql_whole, nullptr, &S::sql_command},
    {"whenever", 0, substitute, nullptr, &S::whenever},
    {"with", 0, sql_whole, nullptr, &S::sql_command},
    {"variable", 3, 0, &I::cmd_variable},
    {"??*", 0, 0},
    {"?", 0, 0, &I::cmd_help},
    {"help", 0, 0, &I::cmd_help},
};
static_assert(std::size(rows) == 94);
}  // namespace

std::span<const CommandRow> command_table() {
    return rows;
}

int command_index(std::string_view name) {
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].name == name) return int(i);
    return -1;
}

}  // namespace querline
