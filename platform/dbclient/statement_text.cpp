// Kinds of statements and their placeholders, read from the text without the engine.
#include "statement_text.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <platform/dbclient/function_codes.h>

namespace dbclient {
namespace {

// Reads SQL text far enough to tell what kind of statement it is and where its placeholders stand,
// without parsing the grammar. Both jobs share one scanner that steps over comments and quoted
// runs, so that a colon in a string is not taken for a placeholder, nor a commented-out word for a
// verb. The classification works mainly from at most six upper-cased leading words and then asks
// whether the statement must stay out of a transaction. The placeholder pass copies the text,
// swaps in the engine's parameters and records a shift for each swap, which later maps an offset
// in the new text back to the old one.
bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// Skips a comment or quoted run at i; returns the index after it, or i when there is none there.
size_t skip_quoted(std::string_view text, size_t i, EngineKind engine) {
    // The index must lie inside the text, because the character is read without a check; both
    // callers loop only while it does. A comment or quote that never closes runs to the end of the
    // text.
    char c = text[i];
    if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
        // The newline itself is left to the caller: it is whitespace to the word reader, and the
        // placeholder pass copies it.
        size_t end = text.find('\n', i);
        return end == std::string_view::npos ? text.size() : end;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        size_t end = text.find("*/", i + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    if (c == '\'' || c == '"' || c == '`') {
        size_t j = i + 1;
        while (j < text.size()) {
            if (text[j] == c) {
                // A doubled quote stands for one quote inside the run. In 'it''s' the quotes at 3
                // and 4 are passed as a pair and the one at 6 ends the run, so 7 is returned.
                if (j + 1 < text.size() && text[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return text.size();
    }
    // A dollar sign after a word character belongs to an identifier such as a$b and opens no
    // dollar-quoted string.
    if (c == '$' && engine == EngineKind::postgres && (i == 0 || !word_char(text[i - 1]))) {
        size_t close = text.find('$', i + 1);
        if (close != std::string_view::npos) {
            std::string_view tag = text.substr(i, close - i + 1);
            bool valid = true;
            for (char t : tag.substr(1, tag.size() - 2))
                valid = valid && (std::isalnum(static_cast<unsigned char>(t)) || t == '_');
            // An empty tag, as in $$, is accepted. A tag that begins with a digit is not: $1 is a
            // PostgreSQL parameter, and $1 + $2 must not be read as a string that starts at the
            // first dollar.
            if (valid && !(tag.size() > 2 && std::isdigit(static_cast<unsigned char>(tag[1])))) {
                // Only the same tag closes the string, so $a$ x $$ y $a$ is one run.
                size_t end = text.find(tag, close + 1);
                return end == std::string_view::npos ? text.size() : end + tag.size();
            }
        }
    }
    return i;
}

std::string upper(std::string_view text) {
    std::string result(text);
    // The cast matters because toupper is undefined for negative values, which bytes beyond ASCII
    // are where char is signed.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

namespace {
// Statements that an engine refuses inside a transaction (VACUUM, ATTACH, CREATE DATABASE, ... CONCURRENTLY), or
// takes there without effect (SQLite's journal_mode and foreign_keys pragmas).
bool refused_in_transaction(std::string_view text, const std::vector<std::string>& words) {
    // An index past the last word gives an empty view, which equals none of the keywords; that is
    // also what ends the UNIQUE loop below on a short statement.
    auto word = [&](size_t i) -> std::string_view { return i < words.size() ? std::string_view(words[i]) : ""; };
    const std::string_view first = word(0);
    if (first == "VACUUM" || first == "ATTACH" || first == "DETACH") return true;
    if (first == "PRAGMA") {
        std::string folded = upper(text);
        return folded.find("JOURNAL_MODE") != std::string::npos || folded.find("FOREIGN_KEYS") != std::string::npos;
    }
    if (first == "ALTER" && word(1) == "SYSTEM") return true;
    if (first == "CREATE" || first == "DROP") {
        if (word(1) == "DATABASE" || word(1) == "TABLESPACE") return true;
        // CREATE UNIQUE INDEX CONCURRENTLY i moves past UNIQUE to 2, finds INDEX there and
        // CONCURRENTLY at 3. DROP INDEX CONCURRENTLY i matches with INDEX at 1.
        size_t at = 1;
        while (word(at) == "UNIQUE") ++at;
        return word(at) == "INDEX" && word(at + 1) == "CONCURRENTLY";
    }
    if (first == "REINDEX")
        return word(1) == "DATABASE" || word(1) == "SYSTEM" ||
               std::find(words.begin(), words.end(), "CONCURRENTLY") != words.end();
    return false;
}
}  // namespace

std::vector<std::string> leading_words(std::string_view text, size_t limit) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size() && words.size() < limit) {
        // With no engine given, dollar quoting stays off. The result is used only for comments; a
        // quote falls through to the check for word characters and ends the reading.
        size_t skipped = skip_quoted(text, i, EngineKind::none);
        if (skipped != i && (text[i] == '-' || text[i] == '/')) {
            i = skipped;
            continue;
        }
        char c = text[i];
        // Opening parentheses are passed like spaces, so (select 1) still begins with SELECT.
        // Other punctuation stops the loop: create table t (id int, x int) gives CREATE, TABLE, T,
        // ID, INT.
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(') {
            ++i;
            continue;
        }
        if (!word_char(c)) break;
        size_t start = i;
        while (i < text.size() && word_char(text[i])) ++i;
        words.push_back(upper(text.substr(start, i - start)));
    }
    return words;
}

StatementKind classify(std::string_view text) {
    namespace f = function;
    StatementKind kind;
    auto words = leading_words(text, 6);
    // Empty text, or text that opens with anything but a word, keeps the defaults: code 0 and no
    // flag set.
    if (words.empty()) return kind;
    auto word = [&](size_t i) -> std::string_view { return i < words.size() ? std::string_view(words[i]) : ""; };
    const std::string_view first = word(0);
    auto ddl = [&](uint8_t code) {
        kind.function_code = code;
        kind.is_ddl = true;
    };
    if (first == "SELECT" || first == "VALUES" || first == "SHOW" || first == "EXPLAIN") {
        kind.function_code = first == "EXPLAIN" ? f::explain : first == "SHOW" ? f::pragma : f::select;
        kind.is_query = true;
    } else if (first == "WITH") {
        // WITH ... SELECT reads; WITH ... INSERT/UPDATE/DELETE writes. Look for the main verb after the names.
        kind.function_code = f::select;
        kind.is_query = true;
        for (std::string_view verb : {"INSERT", "UPDATE", "DELETE"}) {
            if (upper(text).find(std::string(verb) + " ") != std::string::npos &&
                upper(text).find("SELECT") == std::string::npos) {
                kind.function_code = f::with_query;
                kind.is_query = false;
            }
        }
    } else if (first == "INSERT") {
        // INSERT OR REPLACE and its relatives are told from a plain INSERT by the second word.
        kind.function_code = (word(1) == "OR") ? f::upsert : f::insert;
    } else if (first == "REPLACE" || first == "MERGE" || first == "UPSERT") {
        kind.function_code = f::upsert;
    } else if (first == "UPDATE") {
        kind.function_code = f::update;
    } else if (first == "DELETE") {
        kind.function_code = f::delete_rows;
    } else if (first == "COMMIT" || first == "END") {
        kind.function_code = f::commit;
        kind.is_commit = true;
    } else if (first == "ROLLBACK" || first == "ABORT") {
        kind.function_code = word(1) == "TO" || word(2) == "TO" ? f::rollback : f::rollback;
        // Rolling back to a savepoint leaves the transaction open, so it must not count as a
        // rollback. TO is the second word in ROLLBACK TO a and the third in ROLLBACK TRANSACTION
        // TO a.
        kind.is_rollback = word(1) != "TO" && word(2) != "TO";
    } else if (first == "SAVEPOINT" || first == "RELEASE") {
        kind.function_code = f::savepoint;
    } else if (first == "BEGIN" || first == "DECLARE") {
        // BEGIN alone (or BEGIN TRANSACTION/WORK) starts a transaction on the engines; anything else is a block.
        std::string_view next = word(1);
        if (first == "BEGIN" && (next.empty() || next == "TRANSACTION" || next == "WORK" || next == "DEFERRED" ||
                                 next == "IMMEDIATE" || next == "EXCLUSIVE" || next == "ISOLATION")) {
            // BEGIN; alone opens a transaction, but BEGIN; DELETE FROM t; has more than blanks
            // after its first semicolon and is taken as a block.
            size_t semicolon = text.find(';');
            bool bare = semicolon == std::string_view::npos ||
                        text.substr(semicolon + 1).find_first_not_of(" \t\r\n") == std::string_view::npos;
            if (bare) {
                kind.function_code = f::begin_transaction;
                return kind;
            }
        }
        kind.function_code = f::block;
        kind.is_block = true;
    } else if (first == "CALL" || first == "EXEC" || first == "EXECUTE" || first == "DO") {
        // These share the code of a block but leave is_block unset, as the text is a call and not
        // a begin ... end body.
        kind.function_code = f::block;
    } else if (first == "CREATE" || first == "ALTER" || first == "DROP") {
        size_t at = 1;
        if (word(1) == "OR" && word(2) == "REPLACE") at = 3;
        // Modifiers are passed until the kind of object is reached. For CREATE OR REPLACE FORCE
        // VIEW v the index starts at 3, skips FORCE and finds VIEW at 4.
        while (word(at) == "GLOBAL" || word(at) == "TEMPORARY" || word(at) == "TEMP" || word(at) == "UNIQUE" ||
               word(at) == "PUBLIC" || word(at) == "FORCE" || word(at) == "VIRTUAL" || word(at) == "UNLOGGED" ||
               word(at) == "MATERIALIZED")
            ++at;
        std::string_view object = word(at);
        bool body = word(at + 1) == "BODY";
        struct Row {
            std::string_view object;
            uint8_t create, alter, drop;
        };
        static constexpr Row rows[] = {
            {"TABLE", f::create_table, f::alter_table, f::drop_table},
            {"INDEX", f::create_index, f::alter_index, f::drop_index},
            {"VIEW", f::create_view, f::alter_view, f::drop_view},
            {"SEQUENCE", f::create_sequence, f::alter_sequence, f::drop_sequence},
            {"SYNONYM", f::create_synonym, f::alter_other, f::drop_synonym},
            {"PROCEDURE", f::create_procedure, f::alter_procedure, f::drop_procedure},
            {"FUNCTION", f::create_function, f::alter_function, f::drop_function},
            {"TRIGGER", f::create_trigger, f::alter_trigger, f::drop_trigger},
            {"USER", f::create_user, f::alter_user, f::drop_user},
            {"ROLE", f::create_role, f::alter_other, f::drop_role},
            {"SCHEMA", f::create_schema, f::alter_other, f::drop_other},
        };
        // The fallback for objects that the table does not list: CREATE EXTENSION gets
        // create_other and still counts as DDL.
        uint8_t code = first == "CREATE" ? f::create_other : first == "ALTER" ? f::alter_other : f::drop_other;
        if (object == "PACKAGE") {
            code = first == "CREATE"  ? (body ? f::create_package_body : f::create_package)
                   : first == "ALTER" ? (body ? f::alter_package_body : f::alter_package)
                                      : (body ? f::drop_package_body : f::drop_package);
        } else if (first == "ALTER" && object == "SESSION") {
            // Returning before the DDL flag is set keeps a change of session settings from
            // committing the caller's work.
            kind.function_code = f::alter_session;
            return kind;
        } else {
            for (const Row& row : rows) {
                if (row.object == object)
                    code = first == "CREATE" ? row.create : first == "ALTER" ? row.alter : row.drop;
            }
        }
        ddl(code);
    } else if (first == "TRUNCATE") {
        ddl(f::truncate_table);
    } else if (first == "GRANT") {
        ddl(f::grant);
    } else if (first == "REVOKE") {
        ddl(f::revoke);
    } else if (first == "RENAME") {
        ddl(f::rename);
    } else if (first == "COMMENT") {
        ddl(f::comment);
    } else if (first == "LOCK") {
        kind.function_code = f::lock_table;
    } else if (first == "SET") {
        kind.function_code = word(1) == "ROLE"          ? f::set_role
                             : word(1) == "TRANSACTION" ? f::set_transaction
                                                        : f::pragma;
    } else if (first == "PRAGMA") {
        kind.function_code = f::pragma;
        kind.is_query = true;  // a pragma may return rows; an empty result is fine
    } else if (first == "VACUUM") {
        kind.function_code = f::vacuum;
    } else if (first == "ANALYZE") {
        kind.function_code = f::analyze;
    } else if (first == "ATTACH" || first == "DETACH") {
        kind.function_code = f::attach;
    } else if (first == "COPY") {
        kind.function_code = f::copy_data;
    } else {
        kind.function_code = f::other;
    }
    // Reached by every branch but the two early returns for a bare BEGIN and ALTER SESSION, which
    // leave the flag false.
    kind.outside_transaction = refused_in_transaction(text, words);
    return kind;
}

Placeholders replace_placeholders(std::string_view text, EngineKind engine, bool by_occurrence,
                                  std::string (*parameter)(int, const void*), const void* context) {
    Placeholders result;
    // Keyed by the upper-cased name, so :id and :ID are one placeholder; the names list keeps the
    // spelling seen first.
    std::map<std::string, int> index;
    size_t i = 0;
    while (i < text.size()) {
        size_t skipped = skip_quoted(text, i, engine);
        // Comments and quoted runs are copied unchanged, which keeps '10 :x' in a string as it is.
        if (skipped != i) {
            result.text.append(text.substr(i, skipped - i));
            i = skipped;
            continue;
        }
        char c = text[i];
        // A colon starts a placeholder only before a word character other than a dollar sign, and
        // only when no colon or word character stands before it, so the slice a[1:n] is left
        // alone.
        bool starts = c == ':' && i + 1 < text.size() && (word_char(text[i + 1]) && text[i + 1] != '$') &&
                      (i == 0 || (text[i - 1] != ':' && !word_char(text[i - 1]))) &&
                      !(i + 1 < text.size() && text[i + 1] == ':');
        if (!starts) {
            if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
                result.text.append("::");
                i += 2;
                continue;
            }
            result.text.push_back(c);
            ++i;
            continue;
        }
        size_t start = i + 1, end = start;
        while (end < text.size() && word_char(text[end])) ++end;
        std::string name(text.substr(start, end - start));
        std::string key = upper(name);
        int which;
        if (auto found = index.find(key); found != index.end()) {
            which = found->second;
        } else {
            which = static_cast<int>(result.names.size());
            index.emplace(key, which);
            result.names.push_back(name);
        }
        // For :a, :b, :a numbered parameters come out as 1, 2, 1 with occurrences 0, 1. By
        // occurrence they come out as 1, 2, 3 with occurrences 0, 1, 0, so the value of a is
        // passed twice.
        std::string replacement = by_occurrence ? parameter(static_cast<int>(result.occurrences.size() + 1), context)
                                                : parameter(which + 1, context);
        if (by_occurrence) result.occurrences.push_back(which);
        // Must be recorded before the replacement is appended and before i moves on, since both
        // start positions are read from the current state.
        result.shifts.push_back({result.text.size(), replacement.size(), i, end - i});
        result.text += replacement;
        i = end;
    }
    if (!by_occurrence) {
        for (size_t n = 0; n < result.names.size(); ++n) result.occurrences.push_back(static_cast<int>(n));
    }
    return result;
}

int32_t Placeholders::original_offset(int32_t offset) const {
    if (offset < 0) return offset;
    int64_t delta = 0;
    // The shifts are in ascending order, so the walk can stop at the first one beyond the offset.
    // An offset inside a replacement maps to the colon of its placeholder.
    for (const Shift& shift : shifts) {
        if (static_cast<size_t>(offset) < shift.new_at) break;
        if (static_cast<size_t>(offset) < shift.new_at + shift.new_length) return static_cast<int32_t>(shift.old_at);
        // Each delta is taken from absolute end positions and so replaces the one before instead
        // of adding to it. If :name in "select :name x" became $1, the ends are 12 and 9, and
        // offset 10 maps to 13, where x stands.
        delta = static_cast<int64_t>(shift.old_at + shift.old_length) -
                static_cast<int64_t>(shift.new_at + shift.new_length);
    }
    return static_cast<int32_t>(offset + delta);
}

std::string upper_if_plain(std::string_view name) {
    bool has_upper = false;
    // One upper-case letter is enough to keep the name: id becomes ID, while Id is returned as it
    // came.
    for (char c : name) has_upper = has_upper || std::isupper(static_cast<unsigned char>(c));
    return has_upper ? std::string(name) : upper(name);
}

}  // namespace dbclient
