// The font alias file: where it is found, how it is read and tokenised, and its grammar.
//
//   # comment                 ; comment too, /* and block comments */
//   [Printer:"Laser Writer"]  a table header: name parts joined by the tag separator
//   Helv.10 = Arial.9..bold   an alias: face.size.styles.weight.width.charset on both sides
//
// Errors skip the rest of their line; any error makes the whole file unused by the mapper.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include <platform/base/catalogue.h>
#include <platform/base/paths.h>
#include <platform/lang/charset.h>
#include <platform/window/api.h>

#include "alias_tables.h"
#include "core/app.h"
#include "core/messages.h"
#include "core/strings.h"
#include "font_charsets.h"

namespace viewkit {

namespace {

// Message numbers of the alias file's texts.
constexpr Msg file_not_found = static_cast<Msg>(48);
constexpr Msg cannot_open = static_cast<Msg>(49);
constexpr Msg newline_in_string = static_cast<Msg>(50);
constexpr Msg end_in_string = static_cast<Msg>(51);
constexpr Msg name_expected = static_cast<Msg>(52);
constexpr Msg bracket_expected = static_cast<Msg>(53);
constexpr Msg end_of_line_expected = static_cast<Msg>(54);
constexpr Msg invalid_identifier = static_cast<Msg>(55);
constexpr Msg tag_or_alias_expected = static_cast<Msg>(57);
constexpr Msg table_redefined = static_cast<Msg>(58);
constexpr Msg alias_outside_table = static_cast<Msg>(59);
constexpr Msg kind_error = static_cast<Msg>(60);
constexpr Msg kind_warning = static_cast<Msg>(61);
constexpr Msg kind_unknown = static_cast<Msg>(62);
constexpr Msg report_line = static_cast<Msg>(64);
constexpr Msg comment_not_terminated = static_cast<Msg>(78);

constexpr char invalid_specification[] = "Invalid font specification";
constexpr char box_title[] = "Font Alias Error";
constexpr char alias_base_name[] = "fontalias";
constexpr int alias_file_kind = 26;
constexpr char alias_file_name[] = "fontalias.cfg";
constexpr std::size_t longest_path = 1024;
constexpr std::size_t block_size = 2048;
constexpr unsigned char end_of_data = 0xFF;

// The catalogue's text wins; the English fallback is used when the catalogue gives an empty text,
// so a message box still says something without a translation.
std::string text_of(Msg number, std::string_view fallback) {
    std::string_view text = message_text(number);
    return std::string(text.empty() ? fallback : text);
}

enum class Tok : uint16_t {
    end_of_file = 0,
    end_of_line = 1,
    identifier = 2,
    string = 3,
    number = 4,
    open_bracket = 5,
    close_bracket = 6,
    dot = 7,
    star = 8,
    equals = 9,
    slash = 12,
    backslash = 13,
    colon = 14,
    separator = 15,
    comma = 16,
    percent = 17,
    other = 18,
    plus = 19,
};

// One token with the place where it began. The column is a byte offset from 0 into the line, which
// report() uses to place its caret. A number is built in 32 unsigned bits and wraps beyond them.
struct Token {
    Tok type = Tok::end_of_file;
    uint32_t line = 0;
    uint16_t column = 0;
    std::string text;  // identifiers and strings
    uint32_t number = 0;
};

struct Keyword {
    std::string_view word;
    uint16_t value;
};

// Style values are combined with a bitwise or in style_field(), while a weight, width or charset
// field takes a single value.
constexpr Keyword style_words[] = {
    {"blink", uiFnBlink},   {"inverted", uiFnInverted}, {"italic", uiFnItalic},
    {"oblique", uiFnOblique}, {"outline", uiFnOutline}, {"overstrike", uiFnOverstrike},
    {"plain", uiFnPlain},   {"shadow", uiFnShadow},     {"underline", uiFnUnderline},
};
constexpr Keyword weight_words[] = {
    {"bold", uiFnBold},           {"demibold", uiFnDemiBold},     {"demilight", uiFnDemiLight},
    {"extrabold", uiFnExtraBold}, {"extralight", uiFnExtraLight}, {"light", uiFnLight},
    {"medium", uiFnMedium},       {"ultrabold", uiFnUltraBold},   {"ultralight", uiFnUltraLight},
};
constexpr Keyword width_words[] = {
    {"dense", uiFnDense},           {"expand", uiFnExpand},         {"extradense", uiFnExtraDense},
    {"extraexpand", uiFnExtraExpand}, {"normal", uiFnNormalWidth},  {"semidense", uiFnSemiDense},
    {"semiexpand", uiFnSemiExpand}, {"ultradense", uiFnUltraDense}, {"ultraexpand", uiFnUltraExpand},
};
// A charset may also be written as its number: "latin1" and 31 store the same value.
constexpr Keyword charset_words[] = {
    {"ascii", 1},    {"asmo449", 62},  {"asmo708", 61},   {"big5", 865},     {"cp1250", 170},  {"cp1253", 174},
    {"cp1256", 560}, {"cp720", 558},   {"cp737", 380},    {"cp852", 150},    {"cp857", 156},   {"decmcs", 2},
    {"eucjp", 830},  {"euckr", 840},   {"euctw", 860},    {"gb2312", 850},   {"iso88596", 36}, {"iso88597", 37},
    {"iso88598", 38}, {"latin1", 31},  {"latin2", 32},    {"latin5", 370},   {"macarabic", 565}, {"sjis", 832},
};

template <std::size_t N>
std::optional<uint16_t> find_keyword(const Keyword (&table)[N], std::string_view word) {
    for (const Keyword& keyword : table)
        if (equal_ignoring_case(keyword.word, word)) return keyword.value;
    return std::nullopt;
}

/// Reads the file line by line: carriage returns dropped, a line feed kept at the end of its line; a 0xFF or
/// zero byte ends the data.
class LineReader {
  public:
    // Takes over the open file, which the destructor closes; the caller must not close it once a
    // reader exists.
    explicit LineReader(std::FILE* file) : file_(file), block_(block_size, '\0') {}
    ~LineReader() {
        if (file_) std::fclose(file_);
    }
    // A copy would close the same file a second time.
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// The next line, or false at the end of the data.
    bool next(std::string* line) {
        // Bytes are appended one by one, so a line may run across any number of blocks. A last
        // line without a line feed is still returned once, because it is not empty; the call after
        // it gives false. A blank line comes back as "\n" and so is not mistaken for the end.
        line->clear();
        while (!ended_) {
            if (position_ == filled_ && !fill()) break;
            unsigned char byte = static_cast<unsigned char>(block_[position_++]);
            // Tested on the unsigned byte, since a plain char may be signed and would then not
            // compare equal to 0xFF. Whatever follows the byte in the file is ignored.
            if (byte == end_of_data || byte == 0) {
                ended_ = true;
                break;
            }
            if (byte == '\r') continue;
            line->push_back(static_cast<char>(byte));
            if (byte == '\n') return true;
        }
        return !line->empty();
    }

  private:
    bool fill() {
        // A read error also gives 0 bytes and is treated as the end of the file.
        filled_ = std::fread(block_.data(), 1, block_size, file_);
        position_ = 0;
        if (filled_ == 0) ended_ = true;
        return filled_ != 0;
    }

    std::FILE* file_;
    std::string block_;
    std::size_t filled_ = 0, position_ = 0;
    bool ended_ = false;
};

class Parser {
  public:
    Parser(uiFontMapper* mapper, std::unique_ptr<LineReader> reader)
        : mapper_(mapper), context_(mapper->context), reader_(std::move(reader)) {
        // An unknown charset falls back to UTF-8, so charset_ can be used below without a null
        // test.
        charset_ = lang::find_charset(mapper->charset);
        if (!charset_) charset_ = &lang::utf8();
    }

    // Each pass handles one statement, and its handler also consumes the end of the line. After an
    // error the loop goes on with the next line, so one run can report errors on several lines.
    // Tables are linked only if no error set result_; tables read before an error stay in the
    // mapper without parents from this run.
    uiStatus run() {
        for (;;) {
            Token token = next();
            if (token.type == Tok::end_of_file) break;
            if (token.type == Tok::end_of_line) continue;
            if (token.type == Tok::open_bracket)
                header();
            else if (starts_alias(token.type))
                alias_line(token);
            else
                fail(token, text_of(tag_or_alias_expected, "Tag or Alias expected"));
        }
        if (result_ == uiOk) link_tables();
        return result_;
    }

  private:
    // A dot or a star can begin an alias because the face may be left out or left open, as in ".10
    // = Arial".
    static bool starts_alias(Tok type) {
        return type == Tok::identifier || type == Tok::string || type == Tok::dot || type == Tok::star ||
               type == Tok::percent;
    }

    // ---- reading characters

    bool at_line_end() const { return position_ >= line_.size(); }

    // Clearing line_failed_ here lets each line report one error of its own. At the end of the
    // data the line is emptied, which keeps at_line_end() true, and line_number_ stays at the last
    // line read.
    bool read_line() {
        if (!reader_->next(&line_)) {
            line_.clear();
            eof_ = true;
            return false;
        }
        ++line_number_;
        position_ = 0;
        line_failed_ = false;
        return true;
    }

    /// Moves to the next non-blank character, reading lines as needed; false at the end of the file.
    bool skip_blanks() {
        // The line feed does not count as blank, so it reaches next() and becomes the end_of_line
        // token that closes a statement.
        for (;;) {
            if (eof_) return false;
            if (at_line_end()) {
                if (!read_line()) return false;
                continue;
            }
            char c = line_[position_];
            if (c != ' ' && c != '\t') return true;
            ++position_;
        }
    }

    // '\0' stands for "past the end"; it cannot be confused with data, because the reader stops at
    // a zero byte.
    char peek(std::size_t ahead = 1) const {
        return position_ + ahead < line_.size() ? line_[position_ + ahead] : '\0';
    }

    std::string_view rest() const { return std::string_view(line_).substr(position_); }

    // ---- tokens

    Token next() {
        // A token handed back by a field parser comes out first. There is one slot only, so a
        // token must be taken again before another is handed back.
        if (pushed_) {
            Token token = std::move(*pushed_);
            pushed_.reset();
            return token;
        }
        for (;;) {
            // eof_ stays set, so every further call gives end_of_file again and a handler may read
            // past the end without harm.
            if (!skip_blanks()) return Token{Tok::end_of_file, line_number_, 0, {}, 0};
            Token token{Tok::other, line_number_, static_cast<uint16_t>(position_), {}, 0};
            char c = line_[position_];
            // Tested before the switch so that the mapper's separator wins over the character's
            // usual meaning: with ':' as separator, a colon yields separator and not colon.
            if (c == mapper_->separator) return single(token, Tok::separator);
            switch (c) {
                case '\n': return single(token, Tok::end_of_line);
                case '"':
                case '\'': return quoted(token, c);
                case '#':
                // Stops at the line feed, not after it, so "Helv = Arial # note" still gets the
                // end_of_line that its right side needs. On a last line without a line feed it
                // moves to the end of the line.
                case ';': position_ = line_.find('\n', position_) == std::string::npos ? line_.size()
                                                                                       : line_.find('\n', position_);
                    continue;
                case '/':
                    if (peek() != '*') return single(token, Tok::slash);
                    // Line feeds inside the comment produce no token, so a statement goes on after
                    // a comment that spans lines.
                    block_comment(token);
                    continue;
                case '\\':
                    // A backslash right before the line feed joins two lines: the line feed is
                    // stepped over without a token and skip_blanks() loads the next line. It also
                    // works with CR LF, as the reader has dropped the carriage return.
                    if (peek() == '\n') {
                        position_ = line_.size();
                        continue;
                    }
                    return single(token, Tok::backslash);
                case '%': return single(token, Tok::percent);
                case '*': return single(token, Tok::star);
                case '+': return single(token, Tok::plus);
                case ',': return single(token, Tok::comma);
                case '.': return single(token, Tok::dot);
                case ':': return single(token, Tok::colon);
                case '=': return single(token, Tok::equals);
                case '[': return single(token, Tok::open_bracket);
                case ']': return single(token, Tok::close_bracket);
                default: break;
            }
            if (c >= '0' && c <= '9') return number(token);
            if (charset_->has_class(rest(), lang::CharClass::alpha)) return identifier(token);
            // Steps over a whole character of the file's charset so that its later bytes are not
            // read as tokens; the minimum of 1 guarantees progress. The token keeps the type
            // other, which the grammar accepts nowhere.
            position_ += std::max<std::size_t>(1, charset_->char_length(line_, position_));
            return token;
        }
    }

    Token single(Token token, Tok type) {
        token.type = type;
        ++position_;
        return token;
    }

    Token number(Token token) {
        token.type = Tok::number;
        // Stops at the first non-digit, a dot included, so "9..bold" gives 9 and leaves both dots
        // as field separators.
        while (!at_line_end() && line_[position_] >= '0' && line_[position_] <= '9')
            token.number = token.number * 10u + static_cast<uint32_t>(line_[position_++] - '0');
        return token;
    }

    // The caller has checked the first character. Digits and '_' may follow it, but a word
    // beginning with a digit has already been read as a number.
    Token identifier(Token token) {
        token.type = Tok::identifier;
        std::size_t start = position_;
        while (!at_line_end() && (line_[position_] == '_' || charset_->has_class(rest(), lang::CharClass::alnum)))
            position_ += std::max<std::size_t>(1, charset_->char_length(line_, position_));
        token.text = line_.substr(start, position_ - start);
        return token;
    }

    Token quoted(Token token, char quote) {
        // The text starts after the opening quote, while the token's column still points at the
        // quote itself.
        std::size_t start = ++position_;
        while (!at_line_end()) {
            char c = line_[position_];
            // The token goes back with the type other, so the grammar rejects the line. That
            // second error stays silent because line_failed_ is already set, and the user sees
            // this more exact message. The position stays on the line feed.
            if (c == '\n') {
                report(token, text_of(newline_in_string, "Newline found in string constant"), false);
                return token;
            }
            // The pair keeps the quote from ending the string. Both characters remain in the text,
            // which is cut from the line unchanged.
            if (c == '\\' && peek() == quote) {
                position_ += 2;
                continue;
            }
            if (c == quote) {
                token.type = Tok::string;
                token.text = line_.substr(start, position_ - start);
                ++position_;
                return token;
            }
            // Moves by whole characters: in Shift-JIS, for one, the second byte of a character can
            // equal a backslash and would otherwise be taken for an escape.
            position_ += std::max<std::size_t>(1, charset_->char_length(line_, position_));
        }
        report(token, text_of(end_in_string, "EOF found in string constant"), false);
        return token;
    }

    void block_comment(const Token& start) {
        position_ += 2;
        for (;;) {
            std::size_t close = line_.find("*/", position_);
            if (close != std::string::npos) {
                position_ = close + 2;
                return;
            }
            if (!read_line()) {
                // Shown even when error printing is off. It does not touch result_, and the
                // following next() returns end_of_file.
                report(start, text_of(comment_not_terminated, "Comment not terminated"), true);
                return;
            }
        }
    }

    // ---- errors

    /// Shows the first error of a line: the line, a caret under the column and the message.
    void report(const Token& at, const std::string& message, bool always) {
        // A message marked always gets past the print option; the others need uiFnmPrintErrors.
        // Reporting alone leaves the parse result as it is: callers that want the parse to fail
        // set result_ themselves.
        if (!always && !(mapper_->options & uiFnmPrintErrors)) return;
        if (line_failed_ && at.line == line_number_) return;
        line_failed_ = true;
        // The source can be quoted only while the token's line is still loaded. After a continued
        // line or a long comment it is gone, and the message then carries just the line number.
        std::string source = at.line == line_number_ ? line_ : std::string();
        std::string text;
        if (!source.empty()) {
            if (source.back() != '\n') source += '\n';
            text += source;
            // Tabs are copied and other bytes become spaces, so the caret lines up with the source
            // above it. For column 5 this writes five padding characters, then the caret.
            for (std::size_t i = 0; i < at.column && i < source.size(); ++i) text += source[i] == '\t' ? '\t' : ' ';
            text += "^\n";
        }
        text += base::format_message(text_of(report_line, "{} at line {}: {} \n"),
                                     text_of(kind_error, "Error"), at.line, message);
        if (!source.empty()) text += '\n';
        _SUIFNMG_MESSAGE(context_, text.c_str());
    }

    /// A syntax error: reported, the rest of the line skipped, the parse's result made 1.
    void fail(const Token& at, const std::string& message) {
        report(at, message, false);
        skip_line();
        result_ = uiFailed;
    }

    void skip_line() {
        // A token handed back belongs to the line being dropped, so it goes too. If the
        // end_of_line token was already taken, the position is at the end and nothing of the next
        // line is lost.
        pushed_.reset();
        position_ = line_.size();
    }

    // ---- grammar

    static bool is_name(Tok type) { return type == Tok::identifier || type == Tok::string; }

    // Reads what follows '[' up to the end of the line. Names are joined without their quotes:
    // with ':' as separator, [Printer:"Laser Writer"] becomes Printer:Laser Writer. After a syntax
    // error current_ still points at the table before.
    void header() {
        std::string name;
        Token token = next();
        if (!is_name(token.type)) return fail(token, text_of(name_expected, "String or Identifier expected"));
        for (;;) {
            name += token.text;
            token = next();
            if (token.type == Tok::close_bracket) break;
            if (token.type != Tok::separator) return fail(token, text_of(bracket_expected, "']' expected"));
            token = next();
            if (!is_name(token.type)) return fail(token, text_of(name_expected, "String or Identifier expected"));
            name += mapper_->separator;
        }
        Token end = next();
        if (end.type != Tok::end_of_line && end.type != Tok::end_of_file)
            return fail(end, text_of(end_of_line_expected, "End of line expected"));
        if (AliasTable* existing = find_table(mapper_, name)) {
            report(token, base::format_message(text_of(table_redefined, "Table '{}' redefined at line {}"), name,
                                               token.line),
                   false);
            // The parse fails, yet the existing table becomes current so that the aliases below
            // are still checked and do not each report that they lie outside a table.
            result_ = uiFailed;
            current_ = existing;
            return;
        }
        auto table = std::make_unique<AliasTable>();
        table->name = name;
        // The raw pointer stays valid after the move below, since only ownership passes to the
        // mapper and the table itself stays where it is.
        current_ = table.get();
        mapper_->tables[fold_key(name)] = std::move(table);
    }

    // For "Helv.10 = Arial.9..bold" the left side gets face Helv and size 1000, the right side
    // face Arial, size 900 and weight bold, with its style bit clear because that field is empty.
    void alias_line(const Token& first) {
        // Zeroed so that the error paths can free both faces even if the right side was never
        // read.
        uiFontSpec left{}, right{};
        bool ok = spec(first, &left, true);
        if (ok) ok = spec(next(), &right, false);
        if (!ok) {
            free_face(left);
            free_face(right);
            return fail(first, invalid_specification);
        }
        // Checked after both sides are parsed, so a malformed alias is reported as such even
        // outside a table. Both faces must be released here, as no entry has received them.
        if (!current_) {
            free_face(left);
            free_face(right);
            return fail(first, text_of(alias_outside_table, "Alias not part of table definition"));
        }
        // A left side without a face, or with '*' for it, goes into the default chain. Others are
        // grouped by the folded face name, and the chain keeps the spelling seen first.
        std::string key = (left.mask & uiFnFace) ? std::string(string_view_of(left.face)) : default_chain_key;
        AliasChain& chain = current_->chains[fold_key(key)];
        if (chain.key.empty()) chain.key = key;
        // Entries stay in file order within their chain. From here on the faces belong to the
        // entry and must not be freed in this function.
        chain.entries.push_back(AliasEntry{left, right});
        ++current_->entry_count;
    }

    void free_face(uiFontSpec& spec) { _UIZUTSTRINGFREEINTERNAL(context_, &spec.face); }

    // The left side ends at '=' alone, the right side at the end of the line or of the file, so
    // the last alias needs no line feed.
    bool ending(Tok type, bool left) const {
        return left ? type == Tok::equals : type == Tok::end_of_line || type == Tok::end_of_file;
    }

    /// One side of an alias: face, then fields introduced by '.'.
    bool spec(Token token, uiFontSpec* out, bool left) {
        // Counts what was really given, so that a side made only of dots can be refused at the
        // end.
        int counted = 0;
        if (is_name(token.type)) {
            if (string_from(context_, &out->face, token.text, mapper_->charset) != uiOk) return false;
            out->mask |= uiFnFace;
            ++counted;
            token = next();
        } else if (token.type == Tok::star) {
            // The star counts as given but leaves the face bit clear, which marks the face as
            // unspecified.
            ++counted;
            token = next();
        }
        using Field = bool (Parser::*)(uiFontSpec*, int*);
        // Fields are known by position alone, so this order is the file format: size, style,
        // weight, width, charset.
        constexpr Field fields[] = {&Parser::size_field, &Parser::style_field, &Parser::weight_field,
                                    &Parser::width_field, &Parser::charset_field};
        for (Field field : fields) {
            // Later fields may be left out altogether. Each field parser must leave the token
            // after it unread or hand it back, because the loop reads that token next.
            if (ending(token.type, left)) break;
            if (token.type != Tok::dot) return false;
            if (!(this->*field)(out, &counted)) return false;
            token = next();
        }
        // Fails when something follows the fifth field.
        if (!ending(token.type, left)) return false;
        // For ". = Arial" the size field hands '=' back and the loop ends with a count of 0, so
        // the left side is invalid.
        return counted > 0;
    }

    bool size_field(uiFontSpec* out, int* counted) {
        Token token = next();
        if (token.type == Tok::number) {
            // Sizes are kept in hundredths: 10 is stored as 1000.
            out->size = token.number * 100u;
            out->mask |= uiFnSize;
            ++*counted;
        } else if (token.type == Tok::star) {
            ++*counted;
        } else {
            // An empty field: the token is the next dot or the end of the side, and spec() has to
            // see it.
            pushed_ = std::move(token);
        }
        return true;
    }

    /// A keyword field; the value is stored when one was given.
    template <std::size_t N>
    std::optional<uint16_t> keyword(const Keyword (&table)[N], int* counted) {
        Token token = next();
        if (token.type == Tok::star) return std::nullopt;
        // A number is taken without checking it against the table, cut to 16 bits.
        if (token.type == Tok::number) {
            ++*counted;
            return static_cast<uint16_t>(token.number);
        }
        if (is_name(token.type)) {
            if (auto value = find_keyword(table, token.text)) {
                ++*counted;
                return value;
            }
            // An unknown word is reported whatever the print option says, but only leaves the
            // field unset; the rest of the alias is still parsed.
            report(token, text_of(invalid_identifier, "Invalid identifier"), true);
            return std::nullopt;
        }
        pushed_ = std::move(token);
        return std::nullopt;
    }

    bool style_field(uiFontSpec* out, int* counted) {
        auto value = keyword(style_words, counted);
        if (!value) return true;
        out->style = *value;
        out->mask |= uiFnStyle;
        // More styles follow after ',' or '+', which mean the same, so "italic+underline" sets
        // both bits. After such a sign a known word or a number is required; anything else makes
        // the whole side invalid.
        for (;;) {
            Token token = next();
            if (token.type != Tok::comma && token.type != Tok::plus) {
                pushed_ = std::move(token);
                return true;
            }
            Token word = next();
            std::optional<uint16_t> more;
            if (word.type == Tok::number) more = static_cast<uint16_t>(word.number);
            if (is_name(word.type)) more = find_keyword(style_words, word.text);
            if (!more) return false;
            out->style |= *more;
        }
    }

    bool weight_field(uiFontSpec* out, int* counted) {
        // The mask bit is set only with a value, so an omitted weight can be told from a weight of
        // 0. Width and charset follow the same rule.
        if (auto value = keyword(weight_words, counted)) {
            out->weight = *value;
            out->mask |= uiFnWeight;
        }
        return true;
    }

    bool width_field(uiFontSpec* out, int* counted) {
        if (auto value = keyword(width_words, counted)) {
            out->width = *value;
            out->mask |= uiFnWidth;
        }
        return true;
    }

    bool charset_field(uiFontSpec* out, int* counted) {
        if (auto value = keyword(charset_words, counted)) {
            out->cs = *value;
            out->mask |= uiFnCharset;
        }
        return true;
    }

    /// Gives each table the shorter-named tables above it as parents, and "Global" at the top.
    void link_tables() {
        const char separator = mapper_->separator;
        AliasTable* global = find_table(mapper_, fallback_table);
        for (auto& [key, table] : mapper_->tables) {
            AliasTable* reached = table.get();
            std::string name = table->name;
            // Cuts the last name part again and again. With ':' as separator, A:B:C looks for A:B,
            // then A; if only A exists it becomes the direct parent, and the search goes on
            // upwards from there. The result depends on names alone, so the order in which tables
            // are visited does not matter.
            for (std::size_t cut; (cut = name.rfind(separator)) != std::string::npos;) {
                name.resize(cut);
                if (AliasTable* shorter = find_table(mapper_, name)) {
                    reached->parent = shorter;
                    reached = shorter;
                }
            }
            // The topmost table reached gets the global one. The first test keeps the global table
            // from becoming its own parent; if there is no such table, the parent stays null.
            if (reached != global && !reached->parent) reached->parent = global;
        }
    }

    uiFontMapper* mapper_;
    yvContext* context_;
    std::unique_ptr<LineReader> reader_;
    const lang::Charset* charset_ = nullptr;
    std::string line_;
    // Byte offset into line_; at or beyond its size the line is used up and the next read loads
    // another.
    std::size_t position_ = 0;
    uint32_t line_number_ = 0;
    bool eof_ = false;
    bool line_failed_ = false;
    // One token of lookahead, filled when a field turns out to be empty or a style list ends.
    std::optional<Token> pushed_;
    // Not owned: points into the mapper's tables, and is null until the first valid header.
    AliasTable* current_ = nullptr;
    // Once set to uiFailed it stays so for the rest of the run.
    uiStatus result_ = uiOk;
};

bool print_errors(uiFontMapper* mapper) {
    // Null is allowed because the path lookup may run in a context without a mapper.
    return mapper && (mapper->options & uiFnmPrintErrors);
}

void show_if_printing(uiFontMapper* mapper, Msg number, std::string_view fallback, std::string_view argument) {
    if (!print_errors(mapper)) return;
    std::string text = base::format_message(text_of(number, fallback), argument);
    _SUIFNMG_MESSAGE(mapper->context, text.c_str());
}

/// The alias file along the search path, then beside the program.
std::optional<std::string> search_alias_file(yvContext* context) {
    uiFileSearch search{};
    uiSearchStatus status{};
    if (_SLFINDINIT(&status, &search)) {
        search.product = "VK";
        search.version = "10";
        char path[longest_path];
        int found = _SLFINDFILE(&status, &search, alias_file_kind, alias_base_name, 0, 0, path, sizeof path);
        // Released on both outcomes, but only after a successful init; the path has already been
        // copied into the local buffer.
        _SLFINDDISPOSE(&search);
        if (found) return std::string(path);
    }
    (void)context;
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // found.
    std::error_code error;
    std::filesystem::path installed = base::program_data_dir() / alias_file_name;
    if (std::filesystem::is_regular_file(installed, error)) return installed.string();
    return std::nullopt;
}

}  // namespace

// A null file name starts the search for the default file. The result is uiOk only if the file was
// found, opened and parsed without a failure.
uiStatus parse_alias_file(uiFontMapper* mapper, const char* file_name) {
    char path[longest_path];
    if (_UIFNMYH_GETFILEPATH(mapper->context, file_name, path, sizeof path) != uiOk) return uiFailed;
    // Binary mode hands the bytes over unchanged; the line reader deals with carriage returns
    // itself.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        show_if_printing(mapper, cannot_open, "Unable to open font alias file '{}'", path);
        return uiFailed;
    }
    auto reader = std::unique_ptr<LineReader>(new (std::nothrow) LineReader(file));
    if (!reader) {
        // Without a reader nobody else owns the file yet, so it is closed here.
        std::fclose(file);
        return uiNoClientMemory;
    }
    Parser parser(mapper, std::move(reader));
    return parser.run();
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIFNMYP_PARSEALIASFILE(yvContext* context, const char* file_name) {
    uiFontMapper* mapper = mapper_of(context);
    if (!mapper) return uiWrongState;
    return parse_alias_file(mapper, file_name);
}

VIEWKIT_API uiStatus _UIFNMYH_GETFILEPATH(yvContext* context, const char* file_name, char* out_path, size_t size) {
    if (!out_path || size == 0) return uiFailed;
    // A given name is copied as it stands, without looking for the file; whether it exists shows
    // when it is opened. The length must stay below the size to leave room for the closing zero.
    if (file_name) {
        std::size_t length = std::strlen(file_name);
        if (length >= size || length >= longest_path) return uiFailed;
        std::memcpy(out_path, file_name, length + 1);
        return uiOk;
    }
    std::optional<std::string> found = search_alias_file(context);
    // A path too long for the caller's buffer is treated like a missing file, not cut short.
    if (!found || found->size() >= size) {
        show_if_printing(mapper_of(context), file_not_found, "Font alias file '{}' not found", alias_file_name);
        return uiFailed;
    }
    std::memcpy(out_path, found->c_str(), found->size() + 1);
    return uiOk;
}

VIEWKIT_API int _UIFNMZE_PRINTERROR(yvContext* context, int kind, const char* text) {
    // Any kind other than error or warning is labelled as unknown, and a null text becomes an
    // empty one.
    std::string word = kind == uiFnmKindError     ? text_of(kind_error, "Error")
                       : kind == uiFnmKindWarning ? text_of(kind_warning, "Warning")
                                                  : text_of(kind_unknown, "<Unknown>");
    std::string message = base::format_message("{}: {} \n", word, text ? text : "");
    return _SUIFNMG_MESSAGE(context, message.c_str());
}

VIEWKIT_API int _SUIFNMG_MESSAGE(yvContext*, const char* text) {
    // The box is modal, so parsing waits at each reported error until the user closes it. Its
    // owner is the window with the focus, if the calling thread has one.
    return win::MessageBox(win::GetFocus(), text ? text : "", box_title, win::MB_ICONEXCLAMATION);
}
