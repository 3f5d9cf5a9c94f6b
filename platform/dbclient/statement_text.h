#pragma once
// Reading statement texts: the kind of a statement, and its :name placeholders.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <platform/dbclient/types.h>

namespace dbclient {

struct StatementKind {
    uint8_t function_code = 0;
    bool is_query = false;  // returns rows
    bool is_ddl = false;    // changes the schema: commits around it unless asked not to
    bool is_block = false;  // begin ... end; or declare ... begin ... end;
    bool is_commit = false;
    bool is_rollback = false;
    bool outside_transaction = false;  // refused or ignored by an engine inside a transaction: runs on its own
};

StatementKind classify(std::string_view text);

/// The words of a text, upper-cased, skipping comments; at most `limit` of them.
std::vector<std::string> leading_words(std::string_view text, size_t limit);

struct Placeholders {
    std::string text;                // the text with each :name replaced by the engine's parameter
    std::vector<std::string> names;  // distinct names (as written), in order of first appearance
    std::vector<int> occurrences;    // for each parameter the engine sees, the index into names
    // Where each replacement starts in the new text and in the old one, with both lengths, so that an engine's
    // error offset can be told in the caller's text.
    struct Shift {
        size_t new_at, new_length, old_at, old_length;
    };
    std::vector<Shift> shifts;
    /// The offset in the caller's text of an offset in the replaced one.
    int32_t original_offset(int32_t offset) const;
};

/// Replaces :name and :1 placeholders outside quotes, comments and casts (::) with the engine's parameters:
/// numbered ones (the same number for every use of a name) unless `by_occurrence`.
Placeholders replace_placeholders(std::string_view text, EngineKind engine, bool by_occurrence,
                                  std::string (*parameter)(int, const void*), const void* context);

/// Upper-cases a name that the engine folded to lower case (or kept as typed on SQLite); mixed-case names stay.
std::string upper_if_plain(std::string_view name);

}  // namespace dbclient
