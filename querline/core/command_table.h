// The command vocabulary: one row per command, looked up with the keyword rule (first matching row wins).
#pragma once

#include <span>
#include <string_view>

#include "querline/core/interpreter.h"

namespace querline {

namespace command_flag {
constexpr unsigned after_one_blank = 0x01;  // the handler gets the text after exactly one blank
constexpr unsigned whole_text = 0x02;       // the handler gets the whole command text
constexpr unsigned create = 0x04;
constexpr unsigned substitute = 0x08;  // substitution variables are replaced before the call
constexpr unsigned sql = 0x10;         // an SQL statement kept in the SQL buffer
constexpr unsigned block = 0x20;       // a procedural block
constexpr unsigned document = 0x40;
constexpr unsigned comment = 0x80;
}  // namespace command_flag

using CoreHandler = int (Interpreter::*)(std::string_view);
using SessionHandler = int (SqlSession::*)(std::string_view);

struct CommandRow {
    std::string_view name;
    int minimum;
    unsigned flags;
    CoreHandler core = nullptr;
    SessionHandler session = nullptr;
};

std::span<const CommandRow> command_table();
/// The row index (0-based) of a command name exactly as in the table.
int command_index(std::string_view name);

}  // namespace querline
