// Substitution variables (DEFINE, ACCEPT, START arguments, _RC, report NEW_VALUE) and bind variables
// (VARIABLE). Names of substitution variables are kept in upper case and compared ignoring case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "querline/core/sql_buffer.h"

namespace querline {

enum class VariableKind { text = 0, number = 16, buffer = 18 };

struct Variable {
    std::string name;
    VariableKind kind = VariableKind::text;
    std::string value;   // text, or a number written as decimal digits with an optional sign and point
    BufferImage buffer;  // kind buffer
};

class SubstitutionVariables {
  public:
    static constexpr std::size_t max_count = 2048;
    enum class Result { ok = 0, wrong_kind = 1, full = 2, bad_name = 4 };

    /// Defines or updates a variable; the name must be letters, digits and "_" (folded to upper case).
    Result define(std::string_view name, VariableKind kind, std::string_view value);
    Result define_buffer(std::string_view name, BufferImage image);
    Variable* find(std::string_view name);
    const Variable* find(std::string_view name) const;
    void remove(std::string_view name);
    const std::vector<Variable>& all() const { return variables_; }
    void clear() { variables_.clear(); }

    static bool valid_name(std::string_view name);

  private:
    Result put(std::string_view name, Variable value);
    std::vector<Variable> variables_;
};

enum class BindType { number = 6, char_type = 96, varchar2 = 9 };

/// A bind variable as the statement runner hands it to the database client: a value buffer of `size` bytes
/// plus two, and an indicator (-1 null).
struct BindVariable {
    std::string name;  // lower case
    BindType type = BindType::number;
    std::size_t size = 22;  // NUMBER 22; CHAR(n) n; VARCHAR2(n) n + 2
    std::vector<unsigned char> value;
    short indicator = -1;
};

class BindVariables {
  public:
    /// Declares or redeclares (same place in the list, value reset to null).
    void declare(std::string_view name, BindType type, std::size_t size);
    /// The variable whose name equals the text ignoring case.
    BindVariable* find(std::string_view name);
    const std::vector<BindVariable>& all() const { return list_; }
    void clear() { list_.clear(); }

  private:
    std::vector<BindVariable> list_;
};

}  // namespace querline
