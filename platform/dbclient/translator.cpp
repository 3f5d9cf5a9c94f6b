// The system's own statements, written once, made to run on every engine: one tokeniser, one set of rewrites.
// Rewrites: dictionary views become subqueries, DUAL a one-row subquery, USER the session user, DECODE a CASE,
// TO_DATE/TO_CHAR the engine's date functions, sequence.NEXTVAL the engine's sequences, FOR UPDATE OF columns
// the engine's locking clause, and upper-case quoted names PostgreSQL's folded ones.
#include <cctype>

#include "dictionary.h"
#include "session.h"

namespace dbclient {
namespace {

// Joining the text of all tokens gives the statement back, apart from comments, which shrink to
// one space. The rewrites rely on this: whatever no rule touches is copied out as it was written.
struct Token {
    enum class Kind { word, quoted_name, text, number, symbol, space } kind;
    std::string text;
};

std::string upper(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char matters, since toupper on a negative char is undefined and bytes
    // above 0x7F may be negative. The length never changes, so positions found in the folded text
    // also hold in the original.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool word_char(char c) {
    // With $ and # counted as name characters, a name such as V$SESSION stays one token and can be
    // looked up whole.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

std::vector<Token> tokenise(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        size_t start = i;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            tokens.push_back({Token::Kind::space, std::string(text.substr(start, i - start))});
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The comment still leaves a space, so the words on its two sides cannot run together.
            // The line end is not consumed here and starts the next space token.
            tokens.push_back({Token::Kind::space, " "});
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
            tokens.push_back({Token::Kind::space, " "});
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == c) {
                    // A doubled quote is an escaped one and does not end the token: 'it''s' is one
                    // text token of seven characters.
                    if (i + 1 < text.size() && text[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // The token keeps its outer quotes and its doubled inner ones, so a literal is copied
            // out exactly as written. Keywords, commas and parentheses inside it are invisible to
            // the rewrites.
            tokens.push_back(
                {c == '\'' ? Token::Kind::text : Token::Kind::quoted_name, std::string(text.substr(start, i - start))});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
            // Letters and dots are taken too, so 1.5 and 1e5 are single tokens. Digits must be
            // tested before word_char, which accepts them as well and would make the number a
            // word.
            tokens.push_back({Token::Kind::number, std::string(text.substr(start, i - start))});
        } else if (word_char(c)) {
            while (i < text.size() && word_char(text[i])) ++i;
            tokens.push_back({Token::Kind::word, std::string(text.substr(start, i - start))});
        } else {
            ++i;
            // Pairs such as ||, :=, <>, <= and :: become one token. The parentheses, commas, dots
            // and @ that the rewrites look for always stand alone.
            if ((c == '|' || c == ':' || c == '<' || c == '>' || c == '!') && i < text.size() &&
                (text[i] == '|' || text[i] == '=' || text[i] == '>' || (c == ':' && text[i] == ':')))
                ++i;
            tokens.push_back({Token::Kind::symbol, std::string(text.substr(start, i - start))});
        }
    }
    return tokens;
}

// Expects an upper-case word. It separates the words that carry the statement on from a table
// alias; a clause word missing here would be taken for an alias, and the subquery before it would
// be left without a name.
bool is_keyword_after_table(const std::string& word) {
    static const char* keywords[] = {"WHERE",     "GROUP",   "ORDER",  "HAVING", "UNION", "MINUS",   "EXCEPT",
                                     "INTERSECT", "JOIN",    "INNER",  "LEFT",   "RIGHT", "FULL",    "CROSS",
                                     "ON",        "CONNECT", "START",  "FOR",    "LIMIT", "NATURAL", "USING",
                                     "WINDOW",    "SET",     "VALUES", "AS"};
    for (const char* keyword : keywords) {
        if (word == keyword) return true;
    }
    return false;
}

class Translator {
  public:
    // The tokens are owned, but the session is only referenced and must outlive the translator.
    Translator(std::vector<Token> tokens, Session& session) : tokens_(std::move(tokens)), session_(session) {}

    std::string run() { return translate(0, tokens_.size()); }

  private:
    EngineKind engine() const { return session_.engine_kind(); }
    // Gives null past the end, which lets the lookahead helpers be called with any index,
    // including the size or npos, without a bounds check.
    const Token* at(size_t i) const { return i < tokens_.size() ? &tokens_[i] : nullptr; }
    size_t next_solid(size_t i) const {
        while (i < tokens_.size() && tokens_[i].kind == Token::Kind::space) ++i;
        return i;
    }
    size_t previous_solid(size_t i) const {
        while (i > 0) {
            --i;
            if (tokens_[i].kind != Token::Kind::space) return i;
        }
        return std::string::npos;
    }
    bool symbol_at(size_t i, std::string_view symbol) const {
        const Token* token = at(i);
        return token && token->kind == Token::Kind::symbol && token->text == symbol;
    }
    // Only the token is folded, so the word passed in must already be upper case.
    bool word_at(size_t i, std::string_view word) const {
        const Token* token = at(i);
        return token && token->kind == Token::Kind::word && upper(token->text) == word;
    }
    // Index of the ')' that closes the '(' at i.
    size_t closing(size_t open) const {
        // The index passed in must be that of a "(", or the depth count is off. Without a matching
        // ")" the result is the token count, which callers can use as an end of range and which
        // then ends their loop.
        int depth = 0;
        for (size_t i = open; i < tokens_.size(); ++i) {
            if (symbol_at(i, "(")) ++depth;
            if (symbol_at(i, ")") && --depth == 0) return i;
        }
        return tokens_.size();
    }
    // Top-level comma-separated ranges inside (open, close).
    std::vector<std::pair<size_t, size_t>> arguments(size_t open, size_t close) const {
        // For "(a, f(b, c), d)" this gives three ranges, because the inner comma is at depth 1.
        // Empty parentheses still give one empty range, so the first element always exists. Spaces
        // stay inside the ranges.
        std::vector<std::pair<size_t, size_t>> ranges;
        int depth = 0;
        size_t start = open + 1;
        for (size_t i = open + 1; i < close; ++i) {
            if (symbol_at(i, "(")) ++depth;
            if (symbol_at(i, ")")) --depth;
            if (depth == 0 && symbol_at(i, ",")) {
                ranges.push_back({start, i});
                start = i + 1;
            }
        }
        ranges.push_back({start, close});
        return ranges;
    }

    // Copies the tokens of a half-open range, replacing what a rule matches, and is called again
    // for the arguments of rewritten functions. A rule that consumes several tokens sets i to the
    // last one, since the loop then steps past it. Lookahead and look-behind use the whole token
    // list, not just the range.
    std::string translate(size_t begin, size_t end) {
        std::string out;
        for (size_t i = begin; i < end; ++i) {
            const Token& token = tokens_[i];
            // Tested before the check for a preceding dot, so quoted names are folded in every
            // part of a qualified name.
            if (token.kind == Token::Kind::quoted_name) {
                out += quoted_name(token.text);
                continue;
            }
            if (token.kind != Token::Kind::word) {
                out += token.text;
                continue;
            }
            std::string word = upper(token.text);
            size_t previous = previous_solid(i);
            bool qualified = previous != std::string::npos && symbol_at(previous, ".");
            size_t next = next_solid(i + 1);
            // A word after a dot is a column or member of something else, so t.USER or t.DUAL must
            // not be rewritten. This has to come before every word rule below.
            if (qualified) {
                out += token.text;
                continue;
            }
            // name.NEXTVAL and name.CURRVAL
            if (symbol_at(next, ".") &&
                (word_at(next_solid(next + 1), "NEXTVAL") || word_at(next_solid(next + 1), "CURRVAL"))) {
                // The sequence name, the dot and the member are replaced as one, so the loop
                // resumes after NEXTVAL or CURRVAL.
                size_t member = next_solid(next + 1);
                out += sequence_value(word, upper(tokens_[member].text) == "NEXTVAL");
                i = member;
                continue;
            }
            // SYSTEM.name
            if (word == "SYSTEM" && symbol_at(next, ".")) {
                // The view is looked up under its full name but aliased by the part after the dot.
                // When there is no such view, the word goes on to the rules below.
                size_t member = next_solid(next + 1);
                if (const Token* name = at(member); name && name->kind == Token::Kind::word) {
                    if (auto view = dictionary_view("SYSTEM." + upper(name->text), session_)) {
                        out += table_reference(*view, upper(name->text), member);
                        i = member;
                        continue;
                    }
                }
            }
            // Every path in this block ends in continue, so a word before a parenthesis never
            // reaches the USER, FOR UPDATE, view or DUAL rules.
            if (symbol_at(next, "(")) {
                size_t close = closing(next);
                if (word == "DECODE") {
                    out += decode(next, close);
                    i = close;
                    continue;
                }
                if (word == "TO_DATE" && engine() == EngineKind::postgres) {
                    // PostgreSQL's to_timestamp returns a value with time zone; the cast drops the
                    // zone and fractional seconds. TO_DATE(x) becomes to_timestamp(x, 'YYYY-MM-DD
                    // HH24:MI:SS')::timestamp(0).
                    auto args = arguments(next, close);
                    out += "to_timestamp(" + translate(args[0].first, args[0].second) + ", " +
                           (args.size() > 1 ? translate(args[1].first, args[1].second) : "'YYYY-MM-DD HH24:MI:SS'") +
                           ")::timestamp(0)";
                    i = close;
                    continue;
                }
                // Only the form without a format is replaced by a cast. With a format the call is
                // left to PostgreSQL's own to_char.
                if (word == "TO_CHAR" && engine() == EngineKind::postgres && arguments(next, close).size() == 1) {
                    out += "(" + translate(next + 1, close) + ")::text";
                    i = close;
                    continue;
                }
                // Only the name is copied; the loop then walks into the parentheses itself, so
                // rewrites also apply inside the arguments of other functions.
                out += token.text;
                continue;
            }
            if (word == "USER") {
                out +=
                    engine() == EngineKind::postgres ? "upper(current_user)" : "'" + dictionary_owner(session_) + "'";
                continue;
            }
            if (word == "FOR" && word_at(next, "UPDATE")) {
                // On PostgreSQL "for update of a.x nowait" becomes "for update nowait": the column
                // list is skipped up to NOWAIT, WAIT or the end of the tokens. PostgreSQL expects
                // table names after OF, not columns.
                size_t after = next_solid(next + 1);
                bool nowait = false;
                size_t stop = after;
                if (word_at(after, "OF")) {
                    stop = next_solid(after + 1);
                    while (stop < tokens_.size() && !word_at(stop, "NOWAIT") && !word_at(stop, "WAIT")) ++stop;
                }
                if (word_at(stop, "NOWAIT")) {
                    nowait = true;
                    ++stop;
                }
                // On the other engines nothing is written, so the locking clause disappears from
                // the statement.
                if (engine() == EngineKind::postgres) out += nowait ? "for update nowait" : "for update";
                // Stop is the first token not consumed, and the loop adds one.
                i = stop - 1;
                continue;
            }
            if (auto view = dictionary_view(word, session_)) {
                // Before a dot the name qualifies a column, as in view.column, and stays as it is.
                // It still resolves, because table_reference names an unaliased subquery after the
                // view.
                if (!symbol_at(next, ".")) {
                    out += table_reference(*view, word, i);
                    continue;
                }
            }
            if (word == "DUAL" && !symbol_at(next, ".")) {
                out += table_reference("select 'X' as dummy", "DUAL", i);
                continue;
            }
            out += token.text;
        }
        return out;
    }

    // The subquery for a view, named by the view unless the statement gives it an alias.
    std::string table_reference(const std::string& subquery, const std::string& name, size_t last) const {
        // The index passed in is that of the last token of the table's name. "DUAL d" gives
        // "(select ...) d", with the alias copied later by the main loop, while "DUAL where" gives
        // "(select ...) DUAL where". PostgreSQL gets the name quoted in lower case, which matches
        // unquoted references there.
        size_t next = next_solid(last + 1);
        const Token* following = at(next);
        bool aliased =
            following && following->kind == Token::Kind::word && !is_keyword_after_table(upper(following->text));
        std::string alias = engine() == EngineKind::postgres ? "\"" + lower(name) + "\"" : name;
        return "(" + subquery + ")" + (aliased ? "" : " " + alias);
    }

    static std::string lower(std::string_view text) {
        std::string result(text);
        for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    }

    std::string quoted_name(const std::string& text) const {
        // On PostgreSQL "EMP" becomes "emp", the name an unquoted EMP folds to, while "Emp" keeps
        // its quotes and case. Doubled quotes inside are never undone, so the result is still
        // validly quoted.
        if (engine() != EngineKind::postgres) return text;
        std::string inner = text.substr(1, text.size() - 2);
        return upper(inner) == inner ? "\"" + lower(inner) + "\"" : text;
    }

    std::string decode(size_t open, size_t close) {
        auto args = arguments(open, close);
        // Without a subject, a value and a result there is no branch to build, so the call is
        // written back with its arguments translated.
        if (args.size() < 3) return "decode(" + translate(open + 1, close) + ")";
        std::string subject = translate(args[0].first, args[0].second);
        std::string out = "(case";
        size_t i = 1;
        // Takes the arguments after the subject in pairs. DECODE(x, 1, 'a', 2, 'b', 'c') has six:
        // i stops at 5, and the one left over becomes the else. With five arguments nothing is
        // left and the case yields null when no branch matches. The subject's text is repeated in
        // every branch.
        for (; i + 1 < args.size(); i += 2) {
            out += " when " + subject + " = " + translate(args[i].first, args[i].second) + " then " +
                   translate(args[i + 1].first, args[i + 1].second);
        }
        if (i < args.size()) out += " else " + translate(args[i].first, args[i].second);
        return out + " end)";
    }

    // The case of the name must match how the sequence was created: PostgreSQL folds unquoted
    // names to lower case, while sqlite_sequence_statement stores them in upper case.
    std::string sequence_value(const std::string& name, bool next) const {
        if (engine() == EngineKind::postgres)
            return std::string(next ? "nextval" : "currval") + "('" + lower(name) + "')";
        return std::string(next ? "dbclient_nextval" : "dbclient_currval") + "('" + name + "')";
    }

    std::vector<Token> tokens_;
    Session& session_;
};

// "primary key(a,b) constraint name" (the constraint's name written after it) becomes the standard order.
std::string name_constraints_first(std::string text) {
    std::string folded = upper(text);
    size_t key = folded.find("PRIMARY KEY");
    if (key == std::string::npos) return text;
    size_t open = folded.find('(', key);
    size_t close = open == std::string::npos ? open : folded.find(')', open);
    if (close == std::string::npos) return text;
    size_t after = folded.find_first_not_of(" \t\r\n", close + 1);
    // Only a constraint name directly after the closing parenthesis triggers the move; otherwise
    // the text is returned untouched.
    if (after == std::string::npos || folded.compare(after, 10, "CONSTRAINT") != 0) return text;
    size_t name_start = folded.find_first_not_of(" \t\r\n", after + 10);
    size_t name_end = name_start;
    while (name_end < text.size() && word_char(text[name_end])) ++name_end;
    std::string name = text.substr(name_start, name_end - name_start);
    std::string key_text = text.substr(key, close + 1 - key);
    // "(a int, primary key(a) constraint pk)" becomes "(a int, constraint pk primary key(a))": the
    // text before the key and after the name is kept. Only the first primary key in the statement
    // is looked at.
    return text.substr(0, key) + "constraint " + name + " " + key_text + text.substr(name_end);
}

// SQLite has no sequences: a table of the session's making keeps them, and dbclient_nextval() advances one.
std::string sqlite_sequence_statement(const std::string& text, Session& session) {
    // Reads the statement by word position: the verb, SEQUENCE, then the name, followed by options
    // in any order. Spaces and comments are dropped first so that they do not shift the positions.
    auto tokens = tokenise(text);
    std::vector<std::string> words;
    for (const Token& token : tokens) {
        if (token.kind != Token::Kind::space) words.push_back(upper(token.text));
    }
    if (words.size() < 3) return text;
    const std::string& name = words[2];
    if (words[0] == "DROP") return "delete from dbclient_sequences where name = '" + name + "'";
    long long start = 1, increment = 1, maximum = 9223372036854775807LL;
    for (size_t i = 3; i + 1 < words.size(); ++i) {
        auto number = [&](size_t at) { return at < words.size() ? std::atoll(words[at].c_str()) : 0; };
        // WITH here, and BY after INCREMENT, are optional words: when present, the number is one
        // word further on.
        if (words[i] == "START") start = number(words[i + 1] == "WITH" ? i + 2 : i + 1);
        if (words[i] == "INCREMENT") increment = number(words[i + 1] == "BY" ? i + 2 : i + 1);
        if (words[i] == "MAXVALUE") maximum = number(i + 1);
    }
    // The table is created at once, while translating, whereas the insert is only returned as
    // text. A failure here is not reported to the caller.
    Failure ignored;
    session.engine()->run_simple(
        "create table if not exists dbclient_sequences (name text primary key, next_value integer not null, "
        "increment integer not null, max_value integer not null)",
        ignored);
    // "create sequence s start with 100 increment by 5" stores 'S', 100, 5 and the largest 64-bit
    // value. The primary key makes a second creation under the same name fail.
    return "insert into dbclient_sequences (name, next_value, increment, max_value) values ('" + name + "', " +
           std::to_string(start) + ", " + std::to_string(increment) + ", " + std::to_string(maximum) + ")";
}

}  // namespace

bool names_database_link(std::string_view text) {
    auto tokens = tokenise(text);
    // The @ must touch a word on both sides, as in emp@remote; one with spaces around it or inside
    // a literal does not count. The bounds leave room for both neighbours and hold for an empty
    // text too.
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::symbol && tokens[i].text == "@" && tokens[i - 1].kind == Token::Kind::word &&
            tokens[i + 1].kind == Token::Kind::word)
            return true;
    }
    return false;
}

std::string translate_system(std::string_view text, Session& session) {
    // Done on the plain text before tokenising, so both paths below work on the reordered
    // statement.
    std::string source = name_constraints_first(std::string(text));
    auto words = leading_words(source, 3);
    // PostgreSQL has sequences of its own, so there these statements go through the ordinary
    // translation.
    if (session.engine_kind() != EngineKind::postgres && words.size() >= 2 && words[1] == "SEQUENCE" &&
        (words[0] == "CREATE" || words[0] == "DROP")) {
        return sqlite_sequence_statement(source, session);
    }
    return Translator(tokenise(source), session).run();
}

}  // namespace dbclient
