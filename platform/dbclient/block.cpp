// begin ... end; blocks. Every engine runs blocks made of `:v := expression;`, dbms_output calls and SQL
// statements; PostgreSQL also runs procedure calls and, for anything else, its own block language.
#include <cctype>

#include "conversions.h"
#include "session.h"

namespace dbclient {
namespace {

// Runs a cursor's begin ... end text. Session::run_block moves the engine's notices to the server
// output and hands the cursor to BlockRunner, which cuts the body into statements and checks the
// form of each. When all are simple, they run one by one through the session with the cursor's
// binds; otherwise the whole text goes to PostgreSQL as a DO block, and other engines refuse it.
// On both ways a mark is set first when a transaction is open, so that a failure can go back to
// it.
std::string trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(start, end - start + 1));
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Splits at semicolons outside quotes and comments.
std::vector<std::string> split_statements(std::string_view body) {
    // Quoted text is copied whole and a comment shrinks to one blank or newline, so that a
    // semicolon inside either does not split and the words around a comment stay apart. "a; ; b"
    // gives "a", "" and "b": an empty statement between semicolons is kept, and run_one does
    // nothing for it.
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\'' || c == '"') {
            // j looks for the closing quote and steps over a doubled one: in 'it''s' the pair in
            // the middle counts as text. Without a closing quote j runs to the end of the body,
            // and substr cuts the length to what is there.
            size_t j = i + 1;
            while (j < body.size() && !(body[j] == c && !(j + 1 < body.size() && body[j + 1] == c)))
                j += body[j] == c ? 2 : 1;
            current.append(body.substr(i, j - i + 1));
            i = j;
        } else if (c == '-' && i + 1 < body.size() && body[i + 1] == '-') {
            while (i < body.size() && body[i] != '\n') ++i;
            current.push_back('\n');
        } else if (c == '/' && i + 1 < body.size() && body[i + 1] == '*') {
            size_t end = body.find("*/", i + 2);
            // Ends on the closing slash, which the loop's own ++i then passes; a comment left open
            // swallows the rest of the body.
            i = end == std::string_view::npos ? body.size() : end + 1;
            current.push_back(' ');
        } else if (c == ';') {
            parts.push_back(trim(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last statement needs no semicolon, but blanks after the last semicolon make no statement
    // of their own.
    if (!trim(current).empty()) parts.push_back(trim(current));
    return parts;
}

bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

size_t skip_blanks(std::string_view text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// The word at `at` (empty when there is none) and where it ends.
std::string_view word_at(std::string_view text, size_t at, size_t& end) {
    // `at` may equal the size of the text: the word is then empty and `end` equals `at`, which
    // callers take as "no word here".
    end = at;
    while (end < text.size() && word_char(text[end])) ++end;
    return text.substr(at, end - at);
}

// The body of "begin ... end" (the text between them), or nullopt when the block has another shape.
std::optional<std::string> simple_body(const std::string& text) {
    // Only the first word and the last three letters are looked at. "begin :a := 1; end;" gives "
    // :a := 1; ". A nested block or an IF also passes here; its pieces fail later in
    // BlockRunner::recognised.
    size_t start = skip_blanks(text, 0), after_begin;
    if (upper(word_at(text, start, after_begin)) != "BEGIN") return std::nullopt;
    size_t last = text.find_last_not_of(" \t\r\n;");
    if (last == std::string::npos || last < 3) return std::nullopt;
    std::string tail = upper(std::string_view(text).substr(last - 2, 3));
    // The letter before END must not belong to a word, or a block closing with a name such as
    // "append" would pass for one that ends in END.
    if (tail != "END" || (last >= 3 && word_char(text[last - 3]))) return std::nullopt;
    // Keeps the length in the substr below from wrapping around under zero.
    if (last - 2 < after_begin) return std::nullopt;
    return text.substr(after_begin, last - 2 - after_begin);
}

// ":name := expression" -> name and expression.
bool split_assignment(const std::string& statement, std::string& name, std::string& expression) {
    // ":total := 1 + 2" gives the name "total" and the expression "1 + 2". Both outputs may have
    // been written when the result is false, so callers use them only after true.
    if (statement.empty() || statement[0] != ':') return false;
    size_t end;
    name = std::string(word_at(statement, 1, end));
    if (name.empty()) return false;
    size_t at = skip_blanks(statement, end);
    // `at` is at most the size of the statement, where compare sees an empty piece and reports a
    // difference instead of throwing.
    if (statement.compare(at, 2, ":=") != 0) return false;
    expression = trim(std::string_view(statement).substr(at + 2));
    return !expression.empty();
}

// "name.name(arguments)" with the argument text (empty without parentheses); false for other shapes.
bool split_call(const std::string& statement, std::vector<std::string>& names, std::string& arguments) {
    // "dbms_output.put_line('a')" gives the names "dbms_output" and "put_line" and the arguments
    // "'a'". Blanks are allowed around the dots and before the parenthesis.
    names.clear();
    size_t at = 0;
    while (true) {
        at = skip_blanks(statement, at);
        size_t end;
        std::string_view name = word_at(statement, at, end);
        // Also ends the parse for a dot with no name after it, as in "a.".
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
        names.emplace_back(name);
        at = skip_blanks(statement, end);
        if (at < statement.size() && statement[at] == '.') {
            ++at;
            continue;
        }
        break;
    }
    if (at == statement.size()) {
        arguments.clear();
        return true;
    }
    // The text from the first parenthesis to the closing one at the statement's end is taken as it
    // stands; commas and nested calls inside are left for the engine to read.
    if (statement[at] != '(' || statement.back() != ')') return false;
    arguments = trim(std::string_view(statement).substr(at + 1, statement.size() - at - 2));
    return true;
}

}  // namespace

// Lives for one run_block call and borrows the session and the cursor. A method that fails leaves
// the error in the session and returns its code; 0 means that the next statement may run.
class BlockRunner {
  public:
    BlockRunner(Session& session, Cursor& cursor) : session_(session), cursor_(cursor) {}

    int run() {
        // An empty body, as in "begin end;", has no statements and still counts as simple: it runs
        // nothing and succeeds.
        auto body = simple_body(cursor_.text);
        std::vector<std::string> statements;
        if (body) statements = split_statements(*body);
        bool simple = body.has_value();
        // Every statement is checked before the first one runs, so a block is never half run here
        // and then handed to the engine a second time.
        for (const auto& statement : statements) simple = simple && recognised(statement);
        if (!simple) return run_native();
        if (!session_.ensure_transaction()) return session_.last_code();
        Failure failure;
        Engine& engine = *session_.engine();
        // Read after ensure_transaction, which may have changed it, and kept: the same answer must
        // decide on setting, undoing and releasing the mark.
        bool marked = session_.in_transaction_;
        if (marked && !engine.mark(failure)) return session_.fail(failure);
        for (const auto& statement : statements) {
            if (int code = run_one(statement)) {
                // A failure of the undo is dropped, so that the caller sees the error that stopped
                // the block. Values already stored in bound buffers stay there; the mark covers
                // the engine's side only.
                Failure ignored;
                if (marked) engine.undo_to_mark(ignored);
                return code;
            }
        }
        if (marked && !engine.release_mark(failure)) return session_.fail(failure);
        session_.after_change();
        // A block counts as one row processed, however many rows its statements touched.
        cursor_.rows = 1;
        return session_.succeed();
    }

  private:
    static bool is_sql(const std::string& statement) {
        // The list is in capitals, so a match needs the first word from leading_words in capitals
        // too.
        static const char* verbs[] = {"SELECT", "INSERT", "UPDATE",   "DELETE",   "MERGE",
                                      "WITH",   "COMMIT", "ROLLBACK", "SAVEPOINT"};
        auto words = leading_words(statement, 1);
        if (words.empty()) return false;
        for (const char* verb : verbs) {
            if (words[0] == verb) return true;
        }
        return false;
    }

    static bool is_output(const std::string& statement, std::string* routine = nullptr,
                          std::string* arguments = nullptr) {
        // Exactly two names are required, so a call with a schema in front is not taken for an
        // output call. The two pointers let recognised ask the question alone while run_one also
        // takes the parts.
        std::vector<std::string> names;
        std::string text;
        if (!split_call(statement, names, text) || names.size() != 2 || upper(names[0]) != "DBMS_OUTPUT") return false;
        if (routine) *routine = upper(names[1]);
        if (arguments) *arguments = text;
        return true;
    }

    bool recognised(const std::string& statement) const {
        std::string name, expression, arguments;
        std::vector<std::string> names;
        // Must accept no form that run_one cannot carry out, and the two test the forms in the
        // same order: nothing to do, assignment, output, SQL, call.
        if (statement.empty() || upper(statement) == "NULL") return true;
        if (split_assignment(statement, name, expression) || is_output(statement) || is_sql(statement)) return true;
        if (session_.engine_kind() == EngineKind::postgres && split_call(statement, names, arguments)) {
            auto words = leading_words(statement, 1);
            // A keyword standing alone looks like a call without arguments: "return" would pass
            // split_call and be sent as "call return()". Listed words send the block to the
            // engine's own language instead.
            static const char* keywords[] = {"IF",    "LOOP",   "FOR",  "WHILE",   "BEGIN", "DECLARE",
                                             "RAISE", "RETURN", "EXIT", "PERFORM", "NULL"};
            for (const char* keyword : keywords) {
                if (!words.empty() && words[0] == keyword) return false;
            }
            return true;
        }
        return false;
    }

    // Runs one SQL text with the block's binds; with `row`, keeps the first row.
    int run_sql(const std::string& text, std::vector<Value>* row, ColumnInfo* column = nullptr) {
        // The binds are gathered again for each text, after the earlier statements have stored
        // their results: in ":a := 2; :b := :a + 1;" the first buffer is filled before the second
        // select is prepared.
        Prepared prepared;
        if (!session_.prepare_text(text, Dialect::native, prepared)) return session_.last_code();
        std::vector<Value> parameters;
        if (!session_.gather(prepared, cursor_.binds, 0, parameters)) return session_.last_code();
        Failure failure;
        if (!prepared.statement->run(parameters, failure)) return session_.fail(failure);
        if (row) {
            if (column) {
                std::vector<ColumnInfo> columns;
                // The description serves only to convert the value; when it fails, the column
                // keeps its default fields and the row is still read.
                if (prepared.statement->describe(columns, failure) && !columns.empty()) *column = columns[0];
            }
            // next_row gives false both for an error and for the end of the rows; the failure code
            // tells them apart. Further rows are not read.
            if (!prepared.statement->next_row(*row, failure)) {
                if (failure.code) return session_.fail(failure);
                return session_.fail(error::no_data, "no data found");
            }
        }
        return 0;
    }

    int run_one(const std::string& statement) {
        std::string name, expression, routine, arguments;
        if (statement.empty() || upper(statement) == "NULL") return 0;
        if (split_assignment(statement, name, expression)) {
            // Bind names are looked up in capitals, so :Total and :TOTAL mean one buffer.
            auto slot = cursor_.binds.find(upper(name));
            if (slot == cursor_.binds.end()) return session_.fail(error::not_all_bound, "no buffer bound to :" + name);
            std::vector<Value> row;
            ColumnInfo column;
            // The engine works out the expression as a one-column select, which lets it use
            // functions, subqueries and other binds.
            if (int code = run_sql("select " + expression, &row, &column)) return code;
            int code =
                store_value(row.empty() ? Value() : row[0], column.type, session_.date_format(), slot->second, 0);
            // A cut value also fails the block, with its own message; the part that fitted is
            // already in the buffer.
            if (code && code != error::truncated)
                return session_.fail(code, "the value for :" + name + " does not fit its buffer");
            return code ? session_.fail(code, "the value for :" + name + " was truncated") : 0;
        }
        if (is_output(statement, &routine, &arguments)) return run_output(routine, arguments);
        if (is_sql(statement)) {
            auto kind = classify(statement);
            // Commit and rollback go through the session's own methods and not as SQL text, so
            // that its record of the transaction follows.
            if (kind.is_commit) return session_.commit();
            if (kind.is_rollback) return session_.rollback();
            return run_sql(statement, nullptr);
        }
        return run_call(statement);
    }

    int run_output(const std::string& routine, const std::string& arguments) {
        if (routine == "PUT_LINE" || routine == "PUT") {
            std::vector<Value> row;
            ColumnInfo column;
            // The argument is evaluated by the engine, as in an assignment; a call without one
            // selects an empty string and gives an empty line.
            if (int code = run_sql("select " + (arguments.empty() ? std::string("''") : arguments), &row, &column))
                return code;
            session_.add_output(row.empty() ? std::string() : value_text(row[0], column.type, session_.date_format()));
            return 0;
        }
        if (routine == "NEW_LINE") {
            session_.add_output("");
            return 0;
        }
        if (routine == "ENABLE") {
            session_.enable_server_output(true, 1000000);
            return 0;
        }
        if (routine == "DISABLE") {
            session_.enable_server_output(false, 0);
            return 0;
        }
        if (routine == "GET_LINES") return get_lines(arguments);
        if (routine == "GET_LINE") return get_lines(arguments, true);
        return session_.fail(error::no_such_object, "dbms_output has no routine " + routine);
    }

    // get_lines(:lines, :count): fills the array bound to :lines and sets :count to the lines given.
    int get_lines(const std::string& arguments, bool single = false) {
        // Without a comma the second name is empty, and the length test below refuses the call; a
        // lone ":" fails the same test.
        size_t comma = arguments.find(',');
        std::string first = trim(arguments.substr(0, comma));
        std::string second = comma == std::string::npos ? "" : trim(arguments.substr(comma + 1));
        if (first.size() < 2 || second.size() < 2 || first[0] != ':' || second[0] != ':')
            return session_.fail(error::invalid_sql, "get_lines takes two bind variables");
        auto lines = cursor_.binds.find(upper(first.substr(1)));
        auto count = cursor_.binds.find(upper(second.substr(1)));
        if (lines == cursor_.binds.end() || count == cursor_.binds.end())
            return session_.fail(error::not_all_bound, "get_lines needs both variables bound");
        size_t wanted = single ? 1 : 1;
        Value requested;
        // The count variable is input first: it says how many lines the caller wants. A null or
        // unreadable count leaves one line, and a negative one becomes 0.
        if (!single && load_value(count->second, 0, session_.date_format(), requested) == 0 && !requested.is_null()) {
            wanted = static_cast<size_t>(
                std::max<long long>(0, std::atoll(value_text(requested, column_type::number, "").c_str())));
        }
        const Slot& array = lines->second;
        // The array's room caps the request: a count of 10 with room for 4 takes 4 lines, and the
        // others are not asked for.
        if (!single && array.max_elements) wanted = std::min<size_t>(wanted, array.max_elements);
        std::vector<std::string> taken;
        session_.server_output(taken, wanted);
        for (size_t i = 0; i < taken.size(); ++i)
            store_value(Value::of_text(taken[i]), column_type::varchar2, "", array, i);
        if (array.element_count) *array.element_count = static_cast<uint32_t>(taken.size());
        // For get_line the second variable is a status, 0 with a line and 1 when there was none;
        // for get_lines it becomes the number of lines given.
        Value given =
            single ? Value::of_integer(taken.empty() ? 1 : 0) : Value::of_integer(static_cast<int64_t>(taken.size()));
        store_value(given, column_type::number, "", count->second, 0);
        return 0;
    }

    int run_call(const std::string& statement) {
        // PostgreSQL: a procedure runs with CALL, a function with SELECT.
        std::string call = statement.find('(') == std::string::npos ? statement + "()" : statement;
        if (int code = run_sql("call " + call, nullptr); code == 0) return 0;
        std::string first_error = session_.error_text();
        // Only the engine's answer that the name is no procedure leads to the select. With another
        // error the call has been tried as the right kind, and running it again could hide the
        // cause.
        if (session_.error_text().find("is not a procedure") == std::string::npos) return session_.last_code();
        std::vector<Value> row;
        return run_sql("select " + call, &row);
    }

    int run_native() {
        if (session_.engine_kind() != EngineKind::postgres) {
            return session_.fail(error::not_supported,
                                 "this engine runs blocks of `:variable := expression;`, dbms_output calls and SQL "
                                 "statements only",
                                 0);
        }
        // A DO block of PostgreSQL takes no parameters, so values could not reach it.
        if (!cursor_.prepared.placeholders.names.empty())
            return session_.fail(error::not_supported, "bind variables work only in blocks of simple statements");
        if (!session_.ensure_transaction()) return session_.last_code();
        std::string text = cursor_.text;
        // Closing semicolons and blanks are removed because one semicolon is added below: "begin
        // ...; end" and "begin ...; end;" both end in exactly one.
        while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
            text.pop_back();
        Failure failure;
        Engine& engine = *session_.engine();
        bool marked = session_.in_transaction_;
        if (marked && !engine.mark(failure)) return session_.fail(failure);
        // The tagged dollar quotes let the block keep its own quotes, and a plain $$ inside it,
        // without escaping.
        if (!engine.run_simple("do $dbclient_block$ " + text + "; $dbclient_block$", failure)) {
            Failure ignored;
            if (marked) engine.undo_to_mark(ignored);
            return session_.fail(failure);
        }
        if (marked && !engine.release_mark(failure)) return session_.fail(failure);
        session_.after_change();
        cursor_.rows = 1;
        return session_.succeed();
    }

    Session& session_;
    Cursor& cursor_;
};

int Session::run_block(Cursor& cursor) {
    // Notices left from earlier work are taken first, so they stand ahead of the block's own
    // lines.
    for (auto& notice : engine_->take_notices()) add_output(std::move(notice));
    int code = BlockRunner(*this, cursor).run();
    // Taken after a failure too, so that what the block reported before it stopped is not lost. In
    // a simple block these notices follow the dbms_output lines.
    for (auto& notice : engine_->take_notices()) add_output(std::move(notice));
    return code;
}

}  // namespace dbclient
