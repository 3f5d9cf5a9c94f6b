// Store scripts: the lexer, the reader with its statements and value readers, and the writer.
#include <objstore/script.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "src/type_codes.h"

#include "session/session_internal.h"

using qzs::cache_add;
using qzs::cache_find;

// Pairs by index with keywords, so both must change together. A repeated id makes a synonym:
// CLASSDEF sits at index 5 with 1000, the id of DESCRIBE, and INSTANCE at index 6 with 1001, the
// id of DEFINE.
OBJSTORE_API const int32_t _QZSGKWTKIDS[17] = {1000, 1001, 1002, 1003, 1004, 1000, 1001, 1005, 1006,
                                               1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014};
// Pairs by index with type_names and _QZSGVTS. The ids must stay one unbroken run from 2001 to
// 2020, because describe, assign and directive recognise a type word by that range alone.
OBJSTORE_API const int32_t _QZSGTPTKIDS[20] = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010,
                                               2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2019, 2020};
// The stored type code of each type word. Two words may share a code: UB2 and UWORD are both
// 0x2000, SB2 and SWORD both 0x3800. type_name_of takes the first match, so such a field is
// written back as UB2 or SB2.
OBJSTORE_API const uint16_t _QZSGVTS[20] = {0x0800, 0x1800, 0x2000, 0x2800, 0x2000, 0x3000, 0x3800,
                                            0x4000, 0x3800, 0x7000, 0x6000, 0x7800, 0x9000, 0x9800,
                                            0x8800, 0x4800, 0x5000, 0x8000, 0xD800, 0xE000};

namespace {

// The script's character classes are fixed, whatever the process's locale: a script reads the same everywhere.
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter_or_digit(char c) {
    return is_letter(c) || is_digit(c);
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
/// 0 when the texts are equal without regard to the case of A-Z.
int compare_no_case(const char* a, const char* b) {
    // Testing the end of a is enough: if b ends first, its zero byte differs from the character in
    // a and stops the loop.
    for (; *a && upper(*a) == upper(*b); ++a, ++b) {
    }
    return static_cast<unsigned char>(upper(*a)) - static_cast<unsigned char>(upper(*b));
}

const char* const keywords[17] = {"DESCRIBE", "DEFINE", "BEGIN", "END",    "NULLP",   "CLASSDEF",
                                  "INSTANCE", "LOAD",   "SAVE",  "DELETE", "COMPARE", "PUSH",
                                  "POP",      "ERROR",  "QUIT",  "COMMIT", "ROLLBACK"};
const char* const type_names[20] = {"BOOLEAN", "UB1",   "UB2",    "UB4",     "UWORD",   "SB1",    "SB2",
                                    "SB4",     "SWORD", "TEXT",   "CHAR",    "BINARY",  "BLONG",  "TLONG",
                                    "DATE",    "FLOAT", "DOUBLE", "VARCHAR", "VARCBIN", "VSMDATE"};

/// The script reader's codes, recorded as the sub-code of qzsScriptError; warnings are above the stop level.
enum ScriptCode : int {
    // The codes run without a gap from 0 to -47, because report uses the negated code as an index
    // into messages. A new code needs its text at the same index, and the lower bound
    // duplicate_object in report and _QZSGPR has to move with it.
    none = 0,
    end_of_script = -1,
    unknown_type_ignored = -2,
    benign_cast_ignored = -3,
    mapping_not_in_store = -4,
    comment_not_closed = -5,
    class_name_missing = -6,
    begin_missing = -7,
    unknown_type = -8,
    attribute_name_missing = -9,
    binary_length_missing = -10,
    end_missing = -11,
    hash_table_failed = -12,
    mapping_name_missing = -13,
    encoding_expected = -14,
    equals_missing = -15,
    bad_constant_value = -16,
    column_not_found = -17,
    mapping_unknown = -18,
    usage_field_unreadable = -19,
    mapping_field_unreadable = -20,
    right_paren_missing = -21,
    unknown_attribute = -22,
    illegal_cast = -23,
    string_expected = -24,
    hex_needs_integer = -25,
    integer_expected = -26,
    no_bind_descriptor = -27,
    attribute_not_defined = -28,
    unknown_identifier = -29,
    no_long_field_id = -30,
    quote_expected = -31,
    line_too_long = -32,
    bad_long_field_format = -33,
    long_field_io = -34,
    bad_binary_format = -35,
    binary_too_long = -36,
    binary_length_unreadable = -37,
    bad_descriptor_type = -38,
    length_not_numeric = -39,
    length_not_in_structure = -40,
    bad_float_format = -41,
    no_memory = -42,
    bad_hex_format = -43,
    nullp_not_pointer = -44,
    bad_directive = -45,
    include_not_opened = -46,
    duplicate_object = -47,
};

/// The text of each code, by its negated value.
const char* const messages[48] = {
    "  ",
    " EOF  ",
    "Warning: Unknown type, ignored.",
    "Warning: Benign mismatch: declared type and cast, cast ignored.",
    "Warning: Constant mapping or usage scheme is not in QZS.",
    "Error: Comment not closed.",
    "Error: Class name missing in class description or definition.",
    "Error: BEGIN is missing.",
    "Error: Unknown type.",
    "Error: Attribute name is missing in class description.",
    "Error: Length field must be specified for 'binary' attributes.",
    "Error: END is missing.",
    "Error: Hash Table operation failed.",
    "Error: Name of mapping is missing.",
    "Error: Constant encoding expected, but not found.",
    "Error: '=' is missing.",
    "Error: Constant value may be a quoted string, an integer,\n               or a hexadecimal integer.",
    "Error: Fully qualified column name not found.",
    "Error: Constant mapping unknown.",
    "Error: Unable to read map usage long field.",
    "Error: Unable to read long field containing mappings.",
    "Error: Right paren is missing in type specification.",
    "Error: Unknown attribute name.",
    "Error: Illegal mismatch between declared type and a cast.",
    "Error: Quoted string expected but not found.",
    "Error: Attribute using encoded hex should be of integral type.",
    "Error: Integer expected but not found.",
    "Error: Cannot obtain Bind Descriptor for class.",
    "Error: Attribute described in class, but not defined in instance.",
    "Error: Unknown identifier.",
    "Error: Unable to obtain long field ID.",
    "Error: Quote was expected but not found.",
    "Error: Line is too long.",
    "Error: Illegal Long Field format.",
    "Error: QZS long field I/O.",
    "Error: Illegal binary format.",
    "Error: Binary field exceeds Vesmit RAW(*) limit.",
    "Error: Unable to read length for a BINARY field.",
    "Error: Illegal type in client-provided Bind Descriptor.",
    "Error: Length attribute of a binary is not numeric.",
    "Error: Length attribute is not part of a structure.",
    "Error: Illegal Float format.",
    "Error: Memory allocation failed.",
    "Error: Illegal encoded hex format.",
    "Error: NULLP is allowed only for pointer types.",
    "Error: #directive invalid.",
    "Error: #include file could not be opened.",
    "Error: duplicate object encountered."};

// The k values must equal the ids in _QZSGKWTKIDS, since lookup hands those out unchanged.
// Punctuation can give the same ids: the lexer returns kBegin for "{" and kEnd for "}". Type words
// have no names here and are known by the range 2001 to 2020.
enum Tok {
    tEnd = -1,
    tIdent = 1,
    tLParen = 2,
    tRParen = 3,
    tEquals = 4,
    tComment = 5,
    tCommentEnd = 6,
    tString = 7,
    tNumber = 8,
    tLongId = 10,
    tDotted = 11,
    tHex = 12,
    tBar = 13,
    tColon = 14,
    tHash = 15,
    tComma = 16,
    tOther = 30,
    kDescribe = 1000,
    kDefine = 1001,
    kBegin = 1002,
    kEnd = 1003,
    kNullp = 1004,
    kLoad = 1005,
    kSave = 1006,
    kDelete = 1007,
    kCompare = 1008,
};

// Table numbers that keep the kinds of entry apart in the session's one name cache. For a mapping
// COLOR with RED = 1, tabMapEntry has the key "COLOR.RED" with the constant, and tabMapValue the
// key "COLOR.1" with the entry name. tabUsage leads from "Class.attribute" to a mapping name.
enum : uint32_t {
    tabClass = 9001,
    tabKeyword = 9002,
    tabType = 9003,
    tabMapEntry = 9004,
    tabMapValue = 9005,
    tabUsage = 9006,
    tabMapName = 9007
};

// Greatest number of characters in one token. For a quoted string the line feeds between its lines
// are not counted; _QZSGDF cuts TEXT and DATE values to the same 2000 so that they can be read
// back.
constexpr int max_token = 2000;
// The outermost reader has depth 0 and a reader at depth 8 refuses to open another file, so at
// most eight files are nested inside the first. This also ends a file that includes itself.
constexpr int max_include_depth = 8;
// Size in bytes of the buffer that assign offers for an @FRAG text; a longer fragment is cut
// there.
constexpr int32_t max_fragment = 16384;

// Relies on the integer codes lying next to each other from ub1 to sb4.
bool is_int_type(uint16_t t) {
    int c = objstore::codes::of(t);
    return c >= objstore::codes::ub1 && c <= objstore::codes::sb4;
}

}  // namespace

// State of one reader or writer. The delimiters, version, position and value memory belong to the
// block, while descriptors and mappings go into the session's cache and are shared with the
// readers of included files.
struct qzsgBlock {
    yvContext* context = nullptr;
    qzsSession* session = nullptr;
    std::string file_name;
    FILE* file = nullptr;
    bool writer = false;
    bool write_failed = false;
    std::string line;
    long pos = -1;  // -1: a new line is needed
    int32_t line_counter = 0;
    // Codes below this level end a statement, others are reported and passed over. With -1 the end
    // of the script passes and each code from -2 down stops; with -4 the three warnings pass and
    // errors from -5 down stop.
    int16_t stop = -1;
    // Drops to 0 at a failure that ends a statement and is not set back. From then on describe
    // builds no descriptor, and assign and instance store no plain values or objects, though the
    // script is still read for further errors.
    int ok = 1;
    int depth = 0;
    std::string text;
    // For a quoted string this counts the characters without line feeds, so it can be smaller than
    // the size of text.
    int16_t length = 0;
    int32_t id = 0;
    // For a type word, points to its code in _QZSGVTS. next does not clear it for other tokens, so
    // it may be read only after id has been found within 2001 to 2020.
    const void* value = nullptr;
    // Long fields that hold the mapping entries and the column usages. Zero means there is none,
    // and append_record then writes nothing.
    uint32_t map_lfid = 0, usage_lfid = 0;
    // Delimiters of quoted text and block values, replaced as a pair by change_delimiters.
    std::string open = "<<\"", close = "\">>";
    // These decide the byte order put_word uses. The default version lies below the threshold, so
    // hex words are taken in the machine's own order until a version line in a comment says
    // otherwise.
    uint32_t version = 0x02008000, threshold = 0x02009100;
    // Set once the writer has described A_QZSGATTR, so that further delimiter changes write only
    // the DEFINE.
    bool attr_described = false;
    // Owns the objects and the values they point to. They stay valid until the block is deleted,
    // so nothing in the session may keep a pointer into it.
    std::vector<std::unique_ptr<uint8_t[]>> memory;
    // Returns zeroed memory with one byte more than asked for. The spare byte ends copied text,
    // and makes a request for 0 bytes yield a real address. The result is null when memory runs
    // out.
    void* alloc(size_t n) {
        memory.emplace_back(new (std::nothrow) uint8_t[n + 1]());
        return memory.back().get();
    }
};

namespace {

// --- reporting ----------------------------------------------------------------------------------------------

// `label` names the reporting step in the text of a code that has no message of its own.
int report(qzsgBlock* b, int code, bool with_line = false, const char* label = "00") {
    char message[2100];
    char internal[64];
    const char* text = messages[0];
    // Codes outside the table, such as a status from the session's own calls, get a text made of
    // the label and the number. The buffer for that text is declared at function level because
    // text still points to it when the message is built.
    if (code <= none && code >= duplicate_object) {
        text = messages[-code];
    } else {
        std::snprintf(internal, sizeof internal, "Internal Error %s RC(%d)", label, code);
        text = internal;
    }
    std::snprintf(message, sizeof message, with_line ? "\"%s\", line %ld: %s" : "\"%s\", %ld: %s", b->file_name.c_str(),
                  static_cast<long>(b->line_counter), text);
    _QZSERS(b->context, b->session, qzsScriptError, static_cast<int16_t>(code), message);
    // Handing the code back lets callers report and return in one statement.
    return code;
}

// A failed check: reported; below the stop level the statement ends (true).
bool fails(qzsgBlock* b, int code, int& result, bool with_line = true) {
    report(b, code, with_line);
    // The comparison is strict, so a code equal to the stop level is tolerated. The caller's
    // result is changed only when the statement ends; otherwise the caller goes on as if the check
    // had passed.
    if (code < b->stop) {
        b->ok = 0;
        result = code;
        return true;
    }
    return false;
}

// --- lexer --------------------------------------------------------------------------------------------------

bool read_line(qzsgBlock* b) {
    if (!b->file) return false;
    b->line.clear();
    int c;
    // A line comes in pieces of at most 1023 characters, each counted as a line. Only a piece that
    // holds the real end has the line feed as its last character, which is how next tells a split
    // line from a finished one.
    while (b->line.size() < 1023 && (c = std::fgetc(b->file)) != EOF) {
        b->line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    // A last line without a line feed still counts; only a read that gives no character at all is
    // the end.
    if (b->line.empty()) return false;
    ++b->line_counter;
    b->pos = 0;
    return true;
}

// Gives a zero byte past the end, so scanning loops can look ahead without a bound check of their
// own. The position must not be negative.
char at(qzsgBlock* b, long p) {
    return p < static_cast<long>(b->line.size()) ? b->line[static_cast<size_t>(p)] : '\0';
}
bool starts(qzsgBlock* b, long p, const std::string& d) {
    // The position may equal the line's size but not pass it, since std::string::compare throws
    // beyond the end. An empty delimiter would match everywhere and is refused.
    return !d.empty() && b->line.compare(static_cast<size_t>(p), d.size(), d) == 0;
}

// Turns an identifier into a keyword or type id without regard to case. A word in neither table
// keeps the id tIdent, and text keeps the spelling of the script because names are compared by
// case later.
void lookup(qzsgBlock* b) {
    if (b->text.size() > 127) return;
    std::string up = b->text;
    for (auto& ch : up) ch = upper(ch);
    for (int i = 0; i < 17; ++i)
        if (up == keywords[i]) {
            b->id = _QZSGKWTKIDS[i];
            b->value = nullptr;
            return;
        }
    for (int i = 0; i < 20; ++i)
        if (up == type_names[i]) {
            b->id = _QZSGTPTKIDS[i];
            b->value = &_QZSGVTS[i];
            return;
        }
}

// Reads one token into id, text and length and returns 1, -1 at the end of the script, or an error
// code. With advance false the token is filled in just the same but stays unread, so the following
// call delivers it again.
int next(qzsgBlock* b, bool advance = true) {
    b->id = tOther;
    b->length = 0;
    b->text.clear();
    long saved = b->pos;
    bool new_line = false;
    long p;
    int result = 1;
    for (;;) {
        // A negative position asks for a fresh line. Blank lines set it again and go round, so a
        // token may come after several of them.
        if (b->pos < 0) {
            if (!read_line(b)) {
                b->id = tEnd;
                b->pos = -1;
                return tEnd;
            }
            new_line = true;
            saved = 0;
        }
        p = b->pos;
        while (at(b, p) == ' ' || at(b, p) == '\t') ++p;
        if (p >= static_cast<long>(b->line.size()) || at(b, p) == '\n' || at(b, p) == '\0') {
            b->pos = -1;
            continue;
        }
        break;
    }
    char c = at(b, p);
    auto single = [&](int id) {
        b->id = id;
        b->text.assign(1, c);
        b->length = 1;
        ++p;
    };
    // The delimiter is tested before the single characters, so one that starts with "(" or "#"
    // still opens a string. The order matters because change_delimiters accepts other delimiters.
    if (starts(b, p, b->open)) {
        p += static_cast<long>(b->open.size());
        b->id = tString;
        for (;;) {
            if (starts(b, p, b->close)) {
                p += static_cast<long>(b->close.size());
                break;
            }
            if (p >= static_cast<long>(b->line.size())) {
                bool had_lf = !b->line.empty() && b->line.back() == '\n';
                if (!read_line(b)) {
                    // Dropping the position leaves no half-read line behind, so the following call
                    // starts with a new read.
                    b->pos = -1;
                    return report(b, quote_expected, true);
                }
                if (!had_lf) --b->line_counter;  // the rest of a line longer than the buffer: still that line
                new_line = true;
                p = 0;
                if (had_lf) b->text.pop_back(), b->text.push_back('\n');
                continue;
            }
            char ch = at(b, p);
            if (ch == '\n') {
                // The line feed becomes part of the text but does not raise length, so many short
                // lines do not use up the token limit.
                b->text.push_back('\n');  // replaced above when the line ends here
                ++p;
                continue;
            }
            // The rest of the line is given up, so a caller that tolerates the code goes on with
            // the line after it.
            if (b->length >= max_token) {
                b->pos = -1;
                return line_too_long;
            }
            b->text.push_back(ch);
            ++b->length;
            ++p;
        }
        // A line feed kept from a line end is counted nowhere; one in the text itself never reaches here.
    } else if (c == '#') {
        single(tHash);
    } else if (c == '(') {
        single(tLParen);
    } else if (c == ')') {
        single(tRParen);
    } else if (c == ',') {
        single(tComma);
    } else if (c == ':') {
        single(tColon);
    } else if (c == '=') {
        single(tEquals);
    } else if (c == '{') {
        single(kBegin);
    } else if (c == '}') {
        single(kEnd);
    } else if (c == '/' && at(b, p + 1) == '*') {
        // Only the opening mark is a token here. The caller has to run skip_comment, which reads
        // the body token by token.
        b->id = tComment;
        b->text = "/*";
        b->length = 2;
        p += 2;
    } else if (c == '*' && at(b, p + 1) == '/') {
        b->id = tCommentEnd;
        b->text = "*/";
        b->length = 2;
        p += 2;
    } else if (is_letter(c) || c == '_') {
        // Reads a name, a dotted name or a bar expression in one loop. "READ | WRITE" becomes the
        // single token tBar with the text "READ|WRITE", without blanks, which map_constant can
        // split at the bars.
        b->id = tIdent;
        for (;;) {
            char ch = at(b, p);
            if (ch == '|') {
                b->text.push_back('|');
                b->id = tBar;
                ++p;
                while (at(b, p) == ' ' || at(b, p) == '\t') ++p;
                // A bar at the end of a line continues the expression on the next one, the form
                // map_written_value produces. That line must go on with a letter, a digit or an
                // underscore, or the expression is refused.
                if (at(b, p) == '\n' || p >= static_cast<long>(b->line.size())) {
                    if (!read_line(b)) {
                        result = bad_hex_format;
                        break;
                    }
                    new_line = true;
                    p = 0;
                    while (at(b, p) == ' ' || at(b, p) == '\t') ++p;
                    char f = at(b, p);
                    if (!(is_letter_or_digit(f) || f == '_')) {
                        result = bad_hex_format;
                        break;
                    }
                }
                continue;
            }
            if (ch == '.') b->id = tDotted;
            if (is_letter_or_digit(ch) || ch == '_' || ch == '.') {
                // A longer name is broken off here and its rest is read as the next token.
                if (b->text.size() >= max_token) break;
                b->text.push_back(ch);
                ++p;
                continue;
            }
            if (ch == ' ' || ch == '\t') {  // blanks before a bar belong to the expression
                long q = p;
                while (at(b, q) == ' ' || at(b, q) == '\t') ++q;
                if (at(b, q) == '|') {
                    p = q;
                    continue;
                }
            }
            break;
        }
        b->length = static_cast<int16_t>(b->text.size());
        // Dotted names and bar expressions are not looked up, so "BEGIN.x" stays a name although
        // BEGIN is a keyword.
        if (b->id == tIdent) lookup(b);
    } else if (is_digit(c) || c == '+' || c == '-') {
        // Only a lower case "0x" starts a hex constant. The prefix is kept in the text, because
        // describe_mapping recognises the constant by it.
        if (c == '0' && at(b, p + 1) == 'x') {
            b->id = tHex;
            b->text = "0x";
            p += 2;
            while (is_hex_digit(at(b, p)) && b->text.size() < max_token) b->text.push_back(at(b, p++));
        } else {
            // Takes any run of digits, points, signs and E without checking its shape, so
            // "2024-01-02" is one token. What it means is settled when assign converts it.
            b->id = tNumber;
            b->text.push_back(c);
            ++p;
            for (char ch;
                 (ch = at(b, p)) && (is_digit(ch) || ch == '.' || ch == 'E' || ch == 'e' || ch == '+' || ch == '-') &&
                 b->text.size() < max_token;
                 ++p)
                b->text.push_back(ch);
        }
        b->length = static_cast<int16_t>(b->text.size());
    } else {
        single(tOther);
    }
    // A line read on the way has replaced the earlier one, so an unread token can only go back to
    // the start of the current line. Looking ahead therefore suits tokens that lie on one line.
    if (advance)
        b->pos = p;
    else
        b->pos = new_line ? 0 : saved;
    return result;
}

// Reads the leading decimal number and ignores what follows it, so "12ab" gives 12. Blank text and
// text without a number give 0.
int32_t decimal(const std::string& t) {
    size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    return static_cast<int32_t>(std::strtol(t.c_str() + i, nullptr, 10));
}

// --- comments and the version line ----------------------------------------------------------------------------

void version_line(qzsgBlock* b, long hash_end) {
    const char* mark = "QZS Script Version";
    if (b->line.compare(static_cast<size_t>(hash_end), 18, mark) != 0) return;
    std::string v = b->line.substr(static_cast<size_t>(hash_end) + 18, 16);
    if (v.size() < 9) return;
    // The character after the mark, normally a blank, becomes a zero, so that the first part has
    // two digits like the others.
    v[0] = '0';
    uint32_t parts[4] = {0, 0, 0, 0};
    size_t at_pos = 0;
    // Reads four parts of two digits. A point followed by one digit and another point is turned
    // into a leading zero; otherwise the point is skipped. " 2.0.9.1.0" thus gives "02", "00",
    // "09" and "01", and "10" in the third place gives 10.
    for (int k = 0; k < 4 && at_pos + 1 < v.size(); ++k) {
        if (v[at_pos] == '.') {
            if (at_pos + 2 < v.size() && v[at_pos + 2] == '.')
                v[at_pos] = '0';
            else
                ++at_pos;
        }
        parts[k] = static_cast<uint32_t>(std::atoi(v.substr(at_pos, 2).c_str()));
        at_pos += 2;
    }
    // The parts 2, 0, 9 and 1 make 0x02009100, exactly the default threshold, so from that version
    // on hex words are read in written byte order.
    b->version = (parts[0] << 24) | (parts[1] << 20) | (parts[2] << 12) | (parts[3] << 8);
}

// Reads on to the closing mark. The body is split into tokens like the rest of the script, so a
// closing mark inside a quoted string does not end the comment.
int skip_comment(qzsgBlock* b) {
    for (;;) {
        int rc = next(b);
        if (rc == tEnd || b->id == tEnd) {
            report(b, comment_not_closed);
            if (comment_not_closed < b->stop) {
                b->ok = 0;
                return comment_not_closed;
            }
            // A closed comment and a tolerated open one both give end_of_script, so callers
            // recognise a failure by a result below that value, not by one other than 1.
            return end_of_script;
        }
        if (b->id == tCommentEnd) return end_of_script;
        if (b->id == tHash) version_line(b, b->pos);
    }
}

// --- descriptors --------------------------------------------------------------------------------------------

size_t field_bytes(uint16_t t) {
    return qzs::field_size(t);
}

// Looks in the session's cache first, where describe puts the classes of the script, and only then
// asks the session to build one. A built descriptor is cached, so the next object of the class
// finds it there. Null when neither knows the class.
const qzsStrcD* class_descriptor(qzsgBlock* b, const std::string& name) {
    if (qzsCacheEntry* e = cache_find(b->session->names, tabClass, name.c_str()))
        return static_cast<const qzsStrcD*>(e->data);
    qzsStrcD* d = nullptr;
    if (_QZSCBD(b->context, b->session, name.c_str(), "QZS", &d) == 1 && d) {
        cache_add(b->session, b->session->names, &b->session->names_list, tabClass, name.c_str(), 0, d);
        return d;
    }
    return nullptr;
}

// A descriptor kept as long as the session: one block holding the record, the fields and the names.
qzsStrcD* keep_descriptor(qzsSession* s, const std::string& cls, const std::vector<std::string>& names,
                          const std::vector<uint16_t>& types, const std::vector<int16_t>& maxl, uint32_t key) {
    size_t n = names.size();
    // Room for at least 16 field records is reserved even for a small class. The names follow the
    // records, so the text pointer below must use the same count.
    size_t bytes = sizeof(qzsStrcD) + std::max<size_t>(n, 16) * sizeof(qzsFieldD) + cls.size() + 1;
    for (auto& x : names) bytes += x.size() + 1;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes]());
    if (!block) return nullptr;
    auto* d = reinterpret_cast<qzsStrcD*>(block.get());
    auto* fields = reinterpret_cast<qzsFieldD*>(block.get() + sizeof(qzsStrcD));
    char* text = reinterpret_cast<char*>(fields + std::max<size_t>(n, 16));
    std::memcpy(text, cls.c_str(), cls.size() + 1);
    d->sdnameP = text;
    text += cls.size() + 1;
    size_t offset = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t size = field_bytes(types[i]);
        // Pointers and doubles are aligned to 8 bytes, everything else to 4; 0x5000 >> 11 is 10,
        // the double. A one-byte field at 0 moves the offset to 4, and a pointer after it goes to
        // (4 + 7) / 8 * 8 = 8.
        size_t align = qzs::is_pointer_type(types[i]) || (types[i] >> 11) == 10 ? 8 : 4;
        offset = (offset + align - 1) / align * align;
        std::memcpy(text, names[i].c_str(), names[i].size() + 1);
        fields[i].fdnameP = text;
        text += names[i].size() + 1;
        fields[i].fdoffs = static_cast<uint16_t>(offset);
        fields[i].fdtype = types[i];
        // For a BINARY attribute this is the index of the field that holds its length, as worked
        // out by describe.
        fields[i].fdmaxl = maxl[i];
        offset += (size + 3) / 4 * 4;
    }
    // The first field's flag carries the number of key columns. _QZSGDS reads it back and lists
    // that many fields from the start, so it is a count and not a mark on one field.
    if (n) fields[0].fdflag = key;
    d->sdnflds = static_cast<int16_t>(n);
    d->sdnbytes = static_cast<int16_t>((offset + 7) / 8 * 8);
    d->sdfldP = fields;
    // Moving the owner does not move the memory, so the pointers inside the record and the
    // returned address stay valid.
    s->kept.push_back(std::move(block));
    return d;
}

// --- statements ---------------------------------------------------------------------------------------------

int lex_failed(qzsgBlock* b, int rc, int& result) {
    // The end of the script is let through like a good token, because callers recognise it by id
    // and report what they miss there.
    if (rc != 1 && rc != end_of_script) return fails(b, rc, result) ? 1 : 0;
    return 0;
}

// Puts a name into a session table with its own copy of the data, so the entry outlives the reader
// that made it. False means a conflict or no memory.
bool insert_name(qzsgBlock* b, uint32_t table, const std::string& key, uint32_t value, const void* data,
                 size_t data_size) {
    qzsSession* s = b->session;
    if (qzsCacheEntry* e = cache_find(s->names, table, key.c_str())) {
        // The same mapping met again (an included file, say) is no conflict.
        return data && e->data && std::memcmp(e->data, data, data_size) == 0 && e->value == value;
    }
    void* copy = nullptr;
    if (data) {
        s->kept.emplace_back(new (std::nothrow) uint8_t[data_size + 1]());
        copy = s->kept.back().get();
        if (!copy) return false;
        std::memcpy(copy, data, data_size);
    }
    return cache_add(s, s->names, &s->names_list, table, key.c_str(), value, copy) != nullptr;
}

int append_record(qzsgBlock* b, uint32_t lfid, const char* record, int32_t size) {
    // Without a long field the entry lives only in the session's cache, and that counts as
    // success.
    if (!lfid) return 1;
    // Records go to the end of the field. A length that cannot be had is taken as 0, so the record
    // then goes to the start.
    int32_t offset = _QZSLEN(b->context, b->session, "QZSLFDESC", 1, lfid);
    if (offset < 0) offset = 0;
    return _QZSLWR(b->context, b->session, "QZSLFDESC", 1, lfid, offset, size, record, 0);
}

// Reads "name BEGIN entry = constant ... END". Each entry goes into the cache for this session and
// into the mapping long field, from which mapping_setup loads it in later ones.
int describe_mapping(qzsgBlock* b) {
    int result = 1;
    int rc = next(b);
    if (lex_failed(b, rc, result)) return result;
    if (b->id != tIdent && fails(b, mapping_name_missing, result, false)) return result;
    std::string mapping = b->text;
    // The result is left aside because describing the same mapping again finds the name present,
    // which is allowed in order to add entries.
    insert_name(b, tabMapName, mapping, 0, nullptr, 0);
    next(b);
    if (b->id != kBegin && fails(b, begin_missing, result, false)) return result;
    for (;;) {
        rc = next(b);
        if (lex_failed(b, rc, result)) return result;
        if (b->id == kEnd) return result;
        if (b->id == tEnd) return report(b, end_missing, true);
        if (b->id == tComment) {
            if (skip_comment(b) < end_of_script) return comment_not_closed;
            continue;
        }
        if (b->id != tIdent && fails(b, encoding_expected, result, false)) return result;
        std::string key = mapping + "." + b->text;
        next(b);
        if (b->id != tEquals && fails(b, equals_missing, result, false)) return result;
        rc = next(b);
        if (lex_failed(b, rc, result)) return result;
        if (b->id != tString && b->id != tNumber && b->id != tHex && fails(b, bad_constant_value, result, false))
            return result;
        // Filled with zeros, since all 32 bytes are stored and compared when the entry is met
        // again. Constants are cut to 31 characters.
        char value[32] = {};
        std::snprintf(value, sizeof value, "%.31s", b->text.c_str());
        // Hex constants also keep their number, so "0x00000010" has the value 16; anything else
        // has 0 and is used as text.
        uint32_t id = std::strncmp(value, "0x", 2) == 0 ? static_cast<uint32_t>(std::strtoul(value, nullptr, 16)) : 0;
        if (!insert_name(b, tabMapEntry, key, id, value, sizeof value) && fails(b, hash_table_failed, result, false))
            return result;
        // 77 bytes are a key of up to 44 characters with its end byte and a value of up to 31 with
        // its own: 45 + 32. The value starts right after the key's end byte, not at a fixed
        // column, and the readers find it the same way.
        char record[77] = {};
        std::snprintf(record, sizeof record, "%.44s", key.c_str());
        std::snprintf(record + std::strlen(record) + 1, 32, "%s", value);
        result = append_record(b, b->map_lfid, record, 77);
        if (result < b->stop) return result;
    }
}

// Reads pairs of "Class.attribute mapping" up to END. The mapping itself is not looked up, so a
// usage may come before the mapping it names.
int describe_usage(qzsgBlock* b) {
    int result = 1;
    next(b);
    if (b->id != kBegin && fails(b, begin_missing, result, false)) return result;
    for (;;) {
        int rc = next(b);
        if (lex_failed(b, rc, result)) return result;
        if (b->id == kEnd) return 1;
        if (b->id == tEnd) return report(b, end_missing, true);
        if (b->id == tComment) {
            if (skip_comment(b) < end_of_script) return comment_not_closed;
            continue;
        }
        if (b->id != tDotted && fails(b, column_not_found, result, false)) return result;
        std::string key = b->text;
        next(b);
        if (b->id != tIdent && fails(b, mapping_unknown, result, false)) return result;
        // Mapping names are cut to 21 characters here, and the 22 bytes are what mapping_setup
        // compares and stores for a usage.
        char name[22] = {};
        std::snprintf(name, sizeof name, "%.21s", b->text.c_str());
        if (!insert_name(b, tabUsage, key, 0, name, sizeof name) && fails(b, hash_table_failed, result, false))
            return result;
        // The key takes up to 60 characters and its end byte, the name up to 22 bytes right behind
        // it, which is 83 of the 84.
        char record[84] = {};
        std::snprintf(record, sizeof record, "%.60s", key.c_str());
        std::snprintf(record + std::strlen(record) + 1, 22, "%s", name);
        int w = append_record(b, b->usage_lfid, record, 84);
        if (w < b->stop) return w;
    }
}

// Reads a class description, builds its descriptor and puts it in the session, where the DEFINE
// statements that follow find it. The two words MAPPING and MAP_USAGE in place of the class name
// lead to other forms, so no class can be described under them.
int describe(qzsgBlock* b) {
    int result = 1;
    int rc = next(b);
    if (lex_failed(b, rc, result)) return result;
    if (b->id != tIdent && b->id != tDotted) {
        report(b, class_name_missing, true);
        b->ok = 0;
        return class_name_missing;
    }
    std::string cls = b->text;
    if (compare_no_case(cls.c_str(), "MAPPING") == 0) return describe_mapping(b);
    if (compare_no_case(cls.c_str(), "MAP_USAGE") == 0) return describe_usage(b);
    next(b);
    // A colon brings a list of names before BEGIN. Each turn reads a name and the token after it;
    // the names are passed over and nothing is kept of them.
    if (b->id == tColon) {
        for (;;) {
            next(b);
            next(b);
            if (b->id == tComma) continue;
            if (b->id == kBegin) break;
            if (fails(b, begin_missing, result)) return result;
            break;
        }
    } else if (b->id != kBegin && fails(b, begin_missing, result)) {
        return result;
    }
    std::vector<std::string> names, length_names;
    std::vector<uint16_t> types;
    uint32_t key = 0;
    for (;;) {
        rc = next(b);
        if (lex_failed(b, rc, result)) return result;
        if (b->id == kEnd || b->id == tEnd) break;
        if (b->id == tComment) {
            if (skip_comment(b) < end_of_script) return comment_not_closed;
            continue;
        }
        // This test comes before the type check, since PRIMARY is no type word and would end the
        // description as an unknown type.
        if (compare_no_case(b->text.c_str(), "PRIMARY") == 0) {
            next(b);
            if (compare_no_case(b->text.c_str(), "KEY") == 0) {
                next(b);
                // Only the number of names between the parentheses is kept, not which ones they
                // are. The key columns therefore have to be the first attributes of the class, in
                // order.
                if (b->id == tLParen)
                    while (next(b) != tEnd && b->id != tEnd && b->text[0] != ')')
                        if (b->id == tIdent || b->id == tDotted) ++key;
            }
            continue;
        }
        if (b->id < 2001 || b->id > 2020) {
            report(b, unknown_type, true);
            b->ok = 0;
            return unknown_type;
        }
        uint16_t type = *static_cast<const uint16_t*>(b->value);
        next(b);
        if (b->id != tIdent) return report(b, attribute_name_missing, true), b->ok = 0, attribute_name_missing;
        std::string name = b->text, length_name;
        // A binary attribute is written "BINARY length:data". The name read first is the length
        // attribute, and the one after the colon is the attribute itself.
        if (type == qzsBinP) {
            length_name = name;
            next(b);
            if (b->id != tColon) return report(b, binary_length_missing, true), b->ok = 0, binary_length_missing;
            next(b);
            if (b->id != tIdent) return report(b, attribute_name_missing, true), b->ok = 0, attribute_name_missing;
            name = b->text;
        }
        names.push_back(name);
        types.push_back(type);
        length_names.push_back(length_name);
    }
    if (b->id == tEnd) return report(b, end_missing, true), b->ok = 0, end_missing;
    // After an earlier failure the description has been checked but makes no descriptor. The
    // result 0 is not below the usual stop level, so the script is read on.
    if (!b->ok) return report(b, 0, true), 0;
    std::vector<int16_t> maxl(names.size(), 0);
    // Length names are resolved only now, so a length attribute may be declared after the binary
    // that uses it. It must be an integer of the same class, and its index is what the descriptor
    // keeps.
    for (size_t i = 0; i < names.size(); ++i) {
        if (types[i] != qzsBinP) continue;
        size_t j = 0;
        while (j < names.size() && names[j] != length_names[i]) ++j;
        if (j == names.size()) return report(b, length_not_in_structure, true), b->ok = 0, length_not_in_structure;
        if (!is_int_type(types[j])) return report(b, length_not_numeric, true), b->ok = 0, length_not_numeric;
        maxl[i] = static_cast<int16_t>(j);
    }
    qzsStrcD* d = keep_descriptor(b->session, cls, names, types, maxl, key);
    if (!d) return report(b, no_memory, true), b->ok = 0, no_memory;
    _QZSTCR(b->context, b->session, cls.c_str(), nullptr, d);
    if (!cache_add(b->session, b->session->names, &b->session->names_list, tabClass, cls.c_str(), 0, d) &&
        fails(b, hash_table_failed, result))
        return result;
    return 1;
}

// Value readers for hex words: written byte order from the threshold version on.
void put_word(qzsgBlock* b, const std::string& digits, uint8_t* out) {
    uint32_t v = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    // "01020304" becomes the bytes 01 02 03 04 from the threshold on. Before it the number is
    // copied as the machine holds it, which on a little-endian machine gives 04 03 02 01.
    if (b->version >= b->threshold) {
        out[0] = static_cast<uint8_t>(v >> 24);
        out[1] = static_cast<uint8_t>(v >> 16);
        out[2] = static_cast<uint8_t>(v >> 8);
        out[3] = static_cast<uint8_t>(v);
    } else {
        std::memcpy(out, &v, 4);
    }
}

// Skips to the opening delimiter of a block value; -1 at the end, 2 for NULLP, 1 at the body.
int open_block(qzsgBlock* b, long& p) {
    for (;;) {
        if (b->pos < 0 && !read_line(b)) return end_of_script;
        p = b->pos;
        while (p < static_cast<long>(b->line.size()) && is_white(at(b, p))) ++p;
        if (p >= static_cast<long>(b->line.size())) {
            b->pos = -1;
            continue;
        }
        // Only upper case NULLP is taken here, unlike the keyword in the lexer, which goes without
        // regard to case.
        if (b->line.compare(static_cast<size_t>(p), 5, "NULLP") == 0) {
            b->pos = p + 5;
            return 2;
        }
        if (!starts(b, p, b->open)) return quote_expected;
        p += static_cast<long>(b->open.size());
        return 1;
    }
}

// Reads the hex words of a (BINARY) or (BLONG) body into `out`; `limit` words at most (0: any).
int read_hex(qzsgBlock* b, long p, std::vector<uint8_t>& out, size_t limit, int bad) {
    for (;;) {
        // A line end also ends a group of digits, so a word cannot be split over two lines.
        if (p >= static_cast<long>(b->line.size()) || at(b, p) == '\n') {
            if (!read_line(b)) return quote_expected;
            p = 0;
            continue;
        }
        if (starts(b, p, b->close)) {
            p += static_cast<long>(b->close.size());
            // One character after the closing delimiter, normally the line feed, is passed over
            // with it. If that uses up the line, the next token comes from a new one.
            if (at(b, p)) ++p;
            b->pos = p >= static_cast<long>(b->line.size()) ? -1 : p;
            return 1;
        }
        char ch = at(b, p);
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++p;
            continue;
        }
        if (!is_hex_digit(ch)) return bad;
        std::string digits;
        while (digits.size() < 8 && is_hex_digit(at(b, p))) digits.push_back(at(b, p++));
        // The limit counts words of four bytes: 500 for a BINARY is 2000 bytes. It is tested
        // before the word is added, so exactly 500 are accepted.
        if (limit && out.size() / 4 >= limit) return binary_too_long;
        size_t at_size = out.size();
        if (digits.size() < 8 && !limit) {
            // A short group of a long field holds as many bytes as it has digit pairs, in written order.
            for (size_t k = 0; k + 1 < digits.size(); k += 2)
                out.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(k, 2).c_str(), nullptr, 16)));
            continue;
        }
        out.resize(at_size + 4);
        // A short group of a BINARY is filled with zeros on the right: "0a0b" is read as
        // "0a0b0000". The length attribute tells how many of these bytes count.
        if (digits.size() < 8) digits.append(8 - digits.size(), '0');
        put_word(b, digits, out.data() + at_size);
    }
}

// Reads a (TLONG) body: text up to a closing delimiter at a line end.
int read_long_text(qzsgBlock* b, long p, std::string& out) {
    for (;;) {
        std::string rest = b->line.substr(static_cast<size_t>(p));
        std::string body = rest;
        bool lf = !body.empty() && body.back() == '\n';
        if (lf) body.pop_back();
        if (body.size() >= b->close.size() &&
            body.compare(body.size() - b->close.size(), b->close.size(), b->close) == 0) {
            out += body.substr(0, body.size() - b->close.size());
            b->pos = -1;
            return 1;
        }
        out += rest;
        if (!read_line(b)) return bad_long_field_format;
        p = 0;
    }
}

// Stores a value in a new long field and returns its id through the last argument. The id is set
// before the data is written, so it is of use only when the result is 1.
int write_long(qzsgBlock* b, const std::vector<uint8_t>& data, int option, uint32_t& id) {
    int32_t lf = _QZSLID(b->context, b->session, "QZSLFDESC", 1);
    if (lf <= 0) return no_long_field_id;
    id = static_cast<uint32_t>(lf);
    // Written in pieces of at most 1000 bytes, each at its own offset: 2500 bytes make 1000, 1000
    // and 500.
    for (size_t off = 0; off < data.size(); off += 1000) {
        int32_t n = static_cast<int32_t>(std::min<size_t>(1000, data.size() - off));
        if (_QZSLWR(b->context, b->session, "QZSLFDESC", 1, lf, static_cast<int32_t>(off), n, data.data() + off,
                    static_cast<int16_t>(option)) < 1)
            return long_field_io;
    }
    // An empty value makes no pass through the loop, so one write of no bytes is made for it
    // instead.
    if (data.empty() && _QZSLWR(b->context, b->session, "QZSLFDESC", 1, lf, 0, 0, "", static_cast<int16_t>(option)) < 1)
        return long_field_io;
    return 1;
}

// True when the cast is a narrower type that the declared one can take in, such as UB1 for UB4 or
// SB2 for DOUBLE. Signed and unsigned integers are not mixed. The value is converted by the
// declared type in either case; the answer only picks the code.
bool benign(uint16_t cast, uint16_t attr) {
    auto in = [&](std::initializer_list<uint16_t> l) {
        for (auto t : l)
            if (t == attr) return true;
        return false;
    };
    switch (cast) {
        case qzsUb1:
            return in({qzsUb2, qzsUb4, qzsFloat, qzsDouble});
        case qzsUb2:
            return in({qzsUb4, qzsFloat, qzsDouble});
        case qzsUb4:
        case qzsSb4:
            return in({qzsFloat, qzsDouble});
        case qzsSb1:
            return in({qzsSb2, qzsSb4, qzsFloat, qzsDouble});
        case qzsSb2:
            return in({qzsSb4, qzsFloat, qzsDouble});
        case qzsDateP:
            return attr == qzsTextP;
        case qzsVsmDate:
            return attr == qzsDateP || attr == qzsTextP;
        default:
            return false;
    }
}

char* block_text(qzsgBlock* b, const std::string& t) {
    auto* p = static_cast<char*>(b->alloc(t.size() + 1));
    if (p) std::memcpy(p, t.data(), t.size());
    return p;
}

// Replaces an entry name by its constant. The result is 1 when it was found, 0 when a single name
// has no entry, with the text then in upper case, and mapping_unknown when a part of a bar
// expression has none.
int map_constant(qzsgBlock* b, const std::string& mapping, std::string& text, bool bars) {
    auto up = [](std::string t) {
        for (auto& ch : t) ch = upper(ch);
        return t;
    };
    if (!bars) {
        qzsCacheEntry* e = cache_find(b->session->names, tabMapEntry, (mapping + "." + up(text)).c_str());
        if (!e) {
            text = up(text);
            return 0;
        }
        const char* v = static_cast<const char*>(e->data);
        // A hex constant is given back as a decimal text, because assign converts integers in base
        // 10: "0x10" becomes "16".
        text = std::strncmp(v, "0x", 2) == 0 ? std::to_string(e->value) : std::string(v);
        return 1;
    }
    unsigned long value = 0;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        std::string part = up(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        qzsCacheEntry* e = cache_find(b->session->names, tabMapEntry, (mapping + "." + part).c_str());
        if (!e) return mapping_unknown;
        // The parts are joined as bits: names for 0x00000001 and 0x00000004 give 5, returned as
        // the text "5".
        value |= std::strtoul(static_cast<const char*>(e->data), nullptr, 16);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    text = std::to_string(value);
    return 1;
}

// One assignment "name = [ (TYPE) ] value" into the object.
int assign(qzsgBlock* b, void* object, const qzsStrcD* d, std::vector<bool>& marks) {
    int result = 1;
    int rc = next(b);
    if (lex_failed(b, rc, result)) return result;
    // The kind of the token is not checked, so an attribute may be called like a keyword or a
    // type. The name must match the descriptor in case as well.
    std::string name = b->text;
    next(b);
    if (b->id != tEquals && fails(b, equals_missing, result)) return result;
    rc = next(b);
    if (lex_failed(b, rc, result)) return result;
    // An unknown name is remembered as -1 and reported only after the value has been read, so that
    // a tolerated one leaves the script at the next assignment.
    int fi = -1;
    for (int i = 0; i < d->sdnflds; ++i)
        if (d->sdfldP[i].fdnameP && name == d->sdfldP[i].fdnameP) {
            fi = i;
            break;
        }
    uint16_t cast = 0;
    bool has_cast = false;
    std::vector<uint8_t> data;
    uint32_t long_id = 0;
    bool null_value = false, block_value = false;
    if (b->id == tLParen) {
        next(b);
        if (b->id >= 2001 && b->id <= 2020) {
            cast = *static_cast<const uint16_t*>(b->value);
            has_cast = true;
        } else if (fails(b, unknown_type_ignored, result)) {
            return result;
        }
        next(b);
        if (b->id != tRParen && fails(b, right_paren_missing, result)) return result;
        // Block values are not read through next, because their bodies may hold anything. The
        // lexer has stopped just after the right parenthesis, which is where open_block goes on.
        if (has_cast && (cast == qzsBinP || cast == qzsLfid || cast == qzsTfid)) {
            long p = 0;
            int o = open_block(b, p);
            if (o == end_of_script) return report(b, end_missing, true), b->ok = 0, end_missing;
            if (o < 0 && fails(b, o, result)) return result;
            if (o == 2) {
                null_value = true;
            } else if (o == 1) {
                block_value = true;
                int r;
                if (cast == qzsTfid) {
                    std::string text;
                    r = read_long_text(b, p, text);
                    // A text beginning with @FRAG= names a piece of another file, and that piece
                    // becomes the value. If the file cannot be opened, the length is 0 and the
                    // value is empty.
                    if (r == 1 && text.compare(0, 6, "@FRAG=") == 0) {
                        std::vector<char> frag(max_fragment);
                        int32_t len = 0;
                        _QZSLUR(b->context, b->session, text.c_str(), &len, frag.data(), max_fragment);
                        text.assign(frag.data(), static_cast<size_t>(std::max(len, 0)));
                    }
                    data.assign(text.begin(), text.end());
                } else {
                    r = read_hex(b, p, data, cast == qzsBinP ? 500 : 0,
                                 cast == qzsBinP ? bad_binary_format : bad_long_field_format);
                }
                if (r != 1 && fails(b, r, result)) return result;
                // The data goes to a long field of its own, and only the field's id is put in the
                // object further down. This happens before the attribute is checked.
                if (cast != qzsBinP) {
                    r = write_long(b, data, cast == qzsLfid ? 1 : 0, long_id);
                    if (r != 1 && fails(b, r, result)) return result;
                }
            }
        } else {
            rc = next(b);
            if (lex_failed(b, rc, result)) return result;
        }
    }
    if (fi < 0) {
        if (fails(b, unknown_attribute, result)) return result;
        return result;
    }
    const qzsFieldD& f = d->sdfldP[fi];
    uint16_t type = f.fdtype;
    if (!block_value && !null_value && b->id == kNullp) null_value = true;
    // A long field's bytes read the same from a text or a binary block.
    bool long_pair = has_cast && (cast == qzsLfid || cast == qzsTfid) && (type == qzsLfid || type == qzsTfid);
    // The pass or stop depends on the level: with -3 a benign mismatch (-3) is tolerated, while an
    // illegal one (-23) still ends the statement.
    if (has_cast && cast != type && !long_pair) {
        int code = benign(cast, type) ? benign_cast_ignored : illegal_cast;
        if (fails(b, code, result)) return result;
    }
    uint8_t* at_field = qzs::field_at(object, f);
    if (null_value) {
        // What null means depends on the type: pointers become null, a VSMDATE gets seven zero
        // bytes, and numbers and long field ids with this mark become zero.
        switch (type) {
            case qzsTextP:
            case qzsDateP:
            case qzsVarChr:
            case qzsVarCBin:
            case qzsBinP:
                qzs::set_pointer(object, f, nullptr);
                break;
            case qzsVsmDate:
                std::memset(at_field, 0, 7);
                break;
            case qzsFloat:
            case qzsDouble:
            case qzsLfid:
            case qzsTfid:
                std::memset(at_field, 0, qzs::field_size(type));
                break;
            default:
                // Tolerated, the word is taken as the value it reads as.
                if (fails(b, nullp_not_pointer, result)) return result;
                null_value = false;
                break;
        }
        if (null_value) {
            // Null counts as defined; instance complains only about attributes that no assignment
            // has reached.
            marks[static_cast<size_t>(fi)] = true;
            return result;
        }
    }
    if (block_value) {
        if (type == qzsBinP) {
            // An empty block still gets an address of its own, because alloc adds a byte, and so
            // stays apart from NULLP. The length is not set here; the script has to assign the
            // length attribute itself.
            uint8_t* copy = static_cast<uint8_t*>(b->alloc(data.size()));
            std::memcpy(copy, data.data(), data.size());
            qzs::set_pointer(object, f, copy);
        } else if (type == qzsLfid || type == qzsTfid) {
            std::memcpy(at_field, &long_id, 4);
        } else if (fails(b, illegal_cast, result)) {
            return result;
        }
        marks[static_cast<size_t>(fi)] = true;
        return result;
    }
    // The token is copied because map_constant changes the text and the counted form below reads a
    // further token over it.
    std::string text = b->text;
    int kind = b->id;
    // The key uses the class name of the descriptor, not the one spelled in the script.
    qzsCacheEntry* usage = cache_find(b->session->names, tabUsage, (std::string(d->sdnameP) + "." + name).c_str());
    bool mapped = false;
    if (usage) {
        int r = map_constant(b, static_cast<const char*>(usage->data), text, kind == tBar);
        if (r < 0 && fails(b, r, result)) return result;
        mapped = r == 1;
    } else if ((type == qzsVarChr || type == qzsVarCBin) && kind == tNumber) {
        int count = decimal(text);
        rc = next(b);
        if (lex_failed(b, rc, result)) return result;
        if (b->id != tString && fails(b, string_expected, result)) return result;
        count = std::max(0, std::min<int>(count, static_cast<int>(b->text.size())));
        auto* v = static_cast<uint8_t*>(b->alloc(static_cast<size_t>(count) + 2));
        // The text is stored behind a two-byte length, which the writer and object_texts read
        // back.
        uint16_t c16 = static_cast<uint16_t>(count);
        std::memcpy(v, &c16, 2);
        std::memcpy(v + 2, b->text.data(), static_cast<size_t>(count));
        qzs::set_pointer(object, f, v);
        marks[static_cast<size_t>(fi)] = true;
        return result;
    }
    bool textual = type == qzsTextP || type == qzsBinP || type == qzsTextChr || type == qzsVarCBin ||
                   type == qzsDateP || type == qzsVarChr || type == qzsTextArr || type == qzsVsmDate;
    if (!textual) {
        // A bar expression stands for bits and so needs an integer attribute. A mapped value skips
        // the check of the token's kind, since the script held a name where the number or string
        // now stands.
        if (kind == tBar && !is_int_type(type) && fails(b, hex_needs_integer, result)) return result;
        if (is_int_type(type) && !mapped && kind != tNumber && fails(b, integer_expected, result)) return result;
    } else if (!mapped && kind != tString && fails(b, string_expected, result)) {
        return result;
    }
    // After an earlier failure the value has been checked but is not stored or marked.
    if (!b->ok) return result;
    switch (type) {
        case qzsBool1:
        case qzsUb1:
        case qzsSb1: {
            // Signed and unsigned types share this path because only the low bits are kept: "200"
            // is stored as the byte 0xC8, which an unsigned field reads as 200.
            int8_t v = static_cast<int8_t>(decimal(text));
            std::memcpy(at_field, &v, 1);
            break;
        }
        case qzsBool2:
        case qzsUb2:
        case qzsSb2: {
            int16_t v = static_cast<int16_t>(decimal(text));
            std::memcpy(at_field, &v, 2);
            break;
        }
        case qzsBool4:
        case qzsUb4:
        case qzsSb4:
        case qzsLfid:
        case qzsTfid: {
            // Converted in 64 bits first, so that the upper half of the unsigned range comes
            // through: "4294967295" is stored as 0xFFFFFFFF.
            int32_t v = static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10));
            std::memcpy(at_field, &v, 4);
            break;
        }
        case qzsFloat: {
            float v = std::strtof(text.c_str(), nullptr);
            std::memcpy(at_field, &v, 4);
            break;
        }
        case qzsDouble: {
            double v = std::strtod(text.c_str(), nullptr);
            std::memcpy(at_field, &v, 8);
            break;
        }
        case qzsTextChr:
            at_field[0] = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
            break;
        case qzsTextArr: {
            // The field's size includes the end byte, so a text array of 10 takes 9 characters and
            // the rest is cut off.
            size_t room = f.fdmaxl > 0 ? static_cast<size_t>(f.fdmaxl) : 1;
            size_t n = std::min(text.size(), room - 1);
            std::memcpy(at_field, text.data(), n);
            at_field[n] = 0;
            break;
        }
        case qzsTextP:
        case qzsDateP:
            qzs::set_pointer(object, f, block_text(b, text));
            break;
        case qzsVarChr:
        case qzsVarCBin: {
            auto* v = static_cast<uint8_t*>(b->alloc(text.size() + 2));
            uint16_t c16 = static_cast<uint16_t>(text.size());
            std::memcpy(v, &c16, 2);
            std::memcpy(v + 2, text.data(), text.size());
            qzs::set_pointer(object, f, v);
            break;
        }
        case qzsVsmDate: {
            int y = 0, mo = 0, da = 0, h = 0, mi = 0, se = 0;
            // One character of any kind separates the parts, and parts that are missing stay 0.
            // "1995.10.12 08:30:00" gives the bytes 19, 95, 10, 12, 8, 30, 0, with century and
            // year kept apart; a year below 100 is put in century 19.
            std::sscanf(text.c_str(), "%d%*c%d%*c%d%*c%d%*c%d%*c%d", &y, &mo, &da, &h, &mi, &se);
            int century = y < 100 ? 19 : y / 100;
            uint8_t v[7] = {static_cast<uint8_t>(century), static_cast<uint8_t>(y < 100 ? y : y % 100),
                            static_cast<uint8_t>(mo),      static_cast<uint8_t>(da),
                            static_cast<uint8_t>(h),       static_cast<uint8_t>(mi),
                            static_cast<uint8_t>(se)};
            std::memcpy(at_field, v, 7);
            break;
        }
        default:
            if (fails(b, unknown_type, result)) return result;
            return result;
    }
    marks[static_cast<size_t>(fi)] = true;
    return result;
}

// Takes over the two texts of an A_QZSGATTR object as delimiters. Reader and writer both call it
// after such an object, so that they switch at the same place in the script.
void change_delimiters(qzsgBlock* b, const void* object, const qzsStrcD* d) {
    const char *begq = nullptr, *endq = nullptr;
    for (int i = 0; i < d->sdnflds; ++i) {
        if (!qzs::is_pointer_type(d->sdfldP[i].fdtype)) continue;
        if (std::strcmp(d->sdfldP[i].fdnameP, "begq") == 0)
            begq = static_cast<const char*>(qzs::get_pointer(object, d->sdfldP[i]));
        if (std::strcmp(d->sdfldP[i].fdnameP, "endq") == 0)
            endq = static_cast<const char*>(qzs::get_pointer(object, d->sdfldP[i]));
    }
    // Both must be present, equally long and of 1 to 4 characters; otherwise the old pair stays.
    // They change together, since one alone would leave values that cannot be closed.
    if (begq && endq && std::strlen(begq) == std::strlen(endq) && std::strlen(begq) >= 1 && std::strlen(begq) <= 4) {
        b->open = begq;
        b->close = endq;
    }
}

// Reads "Class BEGIN assignments END" and, after a comma, further objects of the same class. A
// descriptor given by the caller is used for all of them in place of the one known by name.
int instance(qzsgBlock* b, const qzsStrcD* given, int keyword) {
    int result = 1;
    int rc = next(b);
    if (lex_failed(b, rc, result)) return result;
    if (b->id != tIdent && b->id != tDotted) return report(b, class_name_missing, true), b->ok = 0, class_name_missing;
    std::string cls = b->text;
    const qzsStrcD* d = given;
    for (;;) {
        next(b);
        if (b->id != kBegin && fails(b, begin_missing, result)) return result;
        if (!d) d = class_descriptor(b, cls);
        if (!d) return report(b, no_bind_descriptor, true), b->ok = 0, no_bind_descriptor;
        // Zeroed memory owned by the block, so the object and its values stay until the block is
        // deleted.
        void* object = b->alloc(static_cast<size_t>(d->sdnbytes));
        std::vector<bool> marks(static_cast<size_t>(d->sdnflds), false);
        int ended = 0;  // 1 END, 2 end of input, 3 given up
        for (;;) {
            // The first assignment is read before any look for END, so a body is expected to hold
            // at least one.
            result = assign(b, object, d, marks);
            if (result < b->stop) {
                ended = 3;
                break;
            }
            // Only a look ahead: if the token is the next attribute's name, assign has to find it
            // unread.
            rc = next(b, false);
            if (rc != 1 && rc != end_of_script) {
                ended = 3;
                break;
            }
            while (b->id == tComment) {
                // The opening mark was only looked at, so it is taken here before the body is
                // skipped. Several comments in a row are handled by looking again after each.
                next(b);
                skip_comment(b);
                next(b, false);
            }
            if (b->id == kEnd) {
                ended = 1;
                break;
            }
            if (b->id == tEnd) {
                ended = 2;
                break;
            }
        }
        if (ended == 2) {
            report(b, end_missing, true);
            b->ok = 0;
            result = end_missing;
        }
        if (ended == 1) {
            // Each attribute of the class has to be assigned, if only with NULLP. The first one
            // that is not is reported, and the object is not stored.
            for (size_t i = 0; i < marks.size(); ++i)
                if (!marks[i]) {
                    report(b, attribute_not_defined, true);
                    b->ok = 0;
                    result = attribute_not_defined;
                    break;
                }
            // Only DEFINE and SAVE put the object in the store. For LOAD, DELETE and COMPARE the
            // body is read and checked in the same way and nothing more is done with it here.
            if (result != attribute_not_defined && b->ok && (keyword == kDefine || keyword == kSave)) {
                // The insert call takes an array of objects, so this one is wrapped in an array of
                // length 1.
                auto* one = static_cast<qzsObjArray*>(b->alloc(sizeof(qzsObjArray)));
                one->count = 1;
                one->objects[0] = object;
                int st = _QZSINS(b->context, b->session, cls.c_str(), one, d);
                if (st == qzsDuplicate) {
                    report(b, duplicate_object, true);
                    return duplicate_object;
                }
                // The delimiters change once the attribute object is in the store.
                if (st == 1 && cls == "A_QZSGATTR") change_delimiters(b, object, d);
            }
        }
        // END was only looked at so far. It is taken now after a good object; after a failure the
        // tokens are left where they are.
        if (result > 0) next(b);  // END
        rc = next(b, false);
        // A comma brings another object, which starts again at BEGIN without repeating the class
        // name.
        if (b->id == tComma) {
            next(b);
            continue;
        }
        return rc;
    }
}

int directive(qzsgBlock* b) {
    int result = 1;
    next(b);
    // The word after "#" may also be a keyword or a type word, as the lexer gives those ids of
    // their own. Only include, in lower case, does something; another word is accepted without
    // effect.
    bool word = b->id == tIdent || (b->id >= 1000 && b->id <= 1014) || (b->id >= 2001 && b->id <= 2020);
    if (!word && fails(b, bad_directive, result, false)) return result;
    if (b->text != "include") return 1;
    next(b);
    if (b->id != tString && fails(b, include_not_opened, result, false)) return result;
    if (b->depth >= max_include_depth) {
        fails(b, include_not_opened, result, false);
        return include_not_opened;
    }
    // Mode 2 makes a reader on the same session, so classes and mappings described in the included
    // file are known to this one afterwards. Delimiters and version start at their defaults and do
    // not carry over in either direction.
    qzsgBlock* inner = _QZSGIN(b->context, b->session, -1, 2);
    if (!inner) return no_memory;
    inner->depth = b->depth + 1;
    if (!_QZSGFOP(b->context, inner, b->text.c_str(), "r")) {
        delete inner;
        report(b, include_not_opened);
        if (include_not_opened < b->stop) b->ok = 0;
        return include_not_opened;
    }
    // The included file is always read with the stop level -1. Its result then passes through the
    // including reader, which weighs it against its own level.
    result = _QZSGPR(b->context, inner, -1, nullptr);
    _QZSGFCL(b->context, inner);
    delete inner;  // the including reader still needs the keywords registered in the session
    return result;
}

// Finds the two long fields that keep mappings and usages, under fixed names, and loads their
// records into the cache. In a store without them it creates and registers both instead. It must
// run before any statement, since assign looks for usages only in the cache.
int mapping_setup(qzsgBlock* b) {
    qzrMapRow row{};
    int rc = _QZSKFD(b->context, b->session, 999, "map_lfid", &row);
    if (rc <= 0) {
        // A status of 0 or a tolerated code means that nothing is registered yet; a code below the
        // stop level is a real failure and is handed back.
        if (rc < b->stop) return rc;
        int32_t a = _QZSLID(b->context, b->session, "QZSLFDESC", 1);
        int32_t u = _QZSLID(b->context, b->session, "QZSLFDESC", 1);
        b->map_lfid = a > 0 ? static_cast<uint32_t>(a) : 0;
        b->usage_lfid = u > 0 ? static_cast<uint32_t>(u) : 0;
        rc = _QZSKIN(b->context, b->session, 999, "map_lfid", 0, b->map_lfid,
                     "TextLF contains hash entries for Constant Mappings compressed into strings");
        if (rc < b->stop) return rc;
        rc = _QZSKIN(b->context, b->session, 999, "mapusg_lfid", 0, b->usage_lfid,
                     "TextLF contains hash entries for Column Usage defs. of Constant Mappings");
        if (rc < b->stop) return rc;
        return 1;
    }
    b->map_lfid = row.objid;
    qzrMapRow usage{};
    rc = _QZSKFD(b->context, b->session, 999, "mapusg_lfid", &usage);
    if (rc < b->stop) return rc;
    b->usage_lfid = rc > 0 ? usage.objid : 0;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t lf = pass == 0 ? b->usage_lfid : b->map_lfid;
        int32_t size = pass == 0 ? 84 : 77;
        int32_t len = lf ? _QZSLEN(b->context, b->session, "QZSLFDESC", 1, static_cast<int32_t>(lf)) : 0;
        // Goes by whole records, so an incomplete one at the end is not read.
        for (int32_t off = 0; off + size <= len; off += size) {
            std::vector<char> rec(static_cast<size_t>(size) + 1, 0);
            if (_QZSLRD(b->context, b->session, "QZSLFDESC", 1, static_cast<int32_t>(lf), off, size, rec.data(), 0) <=
                0) {
                int r = 0;
                if (fails(b, pass == 0 ? usage_field_unreadable : mapping_field_unreadable, r, false)) return r;
                break;
            }
            std::string key(rec.data());
            // The extra zero byte behind the record ends the value even when it fills its space.
            // The value begins directly after the key's own end byte.
            const char* value = rec.data() + key.size() + 1;
            char copy[33] = {};
            std::snprintf(copy, sizeof copy, "%s", value);
            uint32_t id = pass == 1 && std::strncmp(copy, "0x", 2) == 0
                              ? static_cast<uint32_t>(std::strtoul(copy, nullptr, 16))
                              : 0;
            // The sizes 22 and 32 match those used by describe_usage and describe_mapping, so a
            // script that describes the same entry again meets equal data and no conflict.
            if (!insert_name(b, pass == 0 ? tabUsage : tabMapEntry, key, id, copy, pass == 0 ? 22 : 32)) {
                int r = 0;
                if (fails(b, hash_table_failed, r, false)) return r;
            }
        }
    }
    return 1;
}

/// True for the text of a decimal or hexadecimal constant ("12", "-3", "0x00000001"), which is written as it is.
bool is_number_text(const std::string& t) {
    size_t i = 0;
    bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    if (hex)
        i = 2;
    else if (!t.empty() && t[0] == '-')
        i = 1;
    // Refuses an empty text and a lone "-". A lone "0x" fails as well: it is too short to count as
    // hex, and its "x" is no digit.
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!(is_digit(t[i]) || (hex && is_hex_digit(t[i])))) return false;
    return true;
}

/// The writer's view of the stored mappings: each usage (Class.attribute -> mapping) into table 9006, and each
/// mapping entry turned round (MAPPING.constant -> entry name) into table 9005. 1, or the code of a read that failed.
int load_writer_mappings(qzsgBlock* b) {
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t lf = pass == 0 ? b->usage_lfid : b->map_lfid;
        int32_t size = pass == 0 ? 84 : 77;
        int32_t len = _QZSLEN(b->context, b->session, "QZSLFDESC", 1, static_cast<int32_t>(lf));
        for (int32_t off = 0; off + size <= len; off += size) {
            std::vector<char> rec(static_cast<size_t>(size) + 1, 0);
            if (_QZSLRD(b->context, b->session, "QZSLFDESC", 1, static_cast<int32_t>(lf), off, size, rec.data(), 0) <=
                0)
                return pass == 0 ? usage_field_unreadable : mapping_field_unreadable;
            std::string key(rec.data());
            std::string value(rec.data() + key.size() + 1);
            bool kept = false;
            if (pass == 0) {
                char name[22] = {};
                std::snprintf(name, sizeof name, "%s", value.c_str());
                kept = insert_name(b, tabUsage, key, 0, name, sizeof name);
            } else {
                size_t dot = key.find('.');
                // The record "COLOR.RED" with the constant "0x00000001" becomes the key
                // "COLOR.0x00000001" with the data "RED", so the writer can go from a value to its
                // name.
                std::string mapping = key.substr(0, dot), entry = dot == std::string::npos ? "" : key.substr(dot + 1);
                char name[33] = {};
                std::snprintf(name, sizeof name, "%s", entry.c_str());
                kept = insert_name(b, tabMapValue, mapping + "." + value, 0, name, sizeof name);
            }
            // In the turned table two entries of a mapping with the same constant share one key,
            // and as their names differ, insert_name refuses the second and the load ends.
            if (!kept) return hash_table_failed;
        }
    }
    return 1;
}

// --- writer helpers -------------------------------------------------------------------------------------------

void out(qzsgBlock* b, const std::string& t) {
    if (!b->file) return;
    // The failure is only remembered here, so callers need not check each write; _QZSGFCL returns
    // it as the result of closing.
    if (std::fwrite(t.data(), 1, t.size(), b->file) != t.size()) b->write_failed = true;
    for (char ch : t)
        if (ch == '\n') ++b->line_counter;
}

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    va_list ap;
    va_start(ap, f);
    char small[512];
    va_list copy;
    // The first formatting uses up its argument list, so a copy is kept for a second run when the
    // text does not fit in the small buffer.
    va_copy(copy, ap);
    int n = std::vsnprintf(small, sizeof small, f, ap);
    va_end(ap);
    std::string r;
    if (n < static_cast<int>(sizeof small)) {
        r.assign(small, static_cast<size_t>(std::max(n, 0)));
    } else {
        // vsnprintf also writes an end byte, so the string is made one larger for the call and cut
        // back afterwards.
        r.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(r.data(), r.size(), f, copy);
        r.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    return r;
}

// Hex words of bytes in memory order; `exact` writes a short last group of only the bytes that are left.
std::string words_hex(const uint8_t* p, size_t n, bool exact = false) {
    std::string s = "\n";
    size_t groups = 0;
    for (size_t i = 0; i < n; i += 4) {
        uint8_t w[4] = {0, 0, 0, 0};
        size_t k = std::min<size_t>(4, n - i);
        std::memcpy(w, p + i, k);
        if (exact && k < 4) {
            for (size_t j = 0; j < k; ++j) s += fmt("%02x", w[j]);
            s += " ";
        } else {
            s += fmt("%02x%02x%02x%02x ", w[0], w[1], w[2], w[3]);
        }
        if (++groups % 8 == 0) s += "\n";
    }
    if (groups % 8 != 0 || n == 0) s += "\n";
    return s;
}

// The table gives the first word with the code. The switch adds types that occur in descriptors
// but have no entry in the table, and null tells the caller that the type has no word in a script.
const char* type_name_of(uint16_t t) {
    for (int i = 0; i < 20; ++i)
        if (_QZSGVTS[i] == t) return type_names[i];
    switch (t) {
        case qzsBool1:
        case qzsBool4:
            return "BOOLEAN";
        case qzsTextArr:
            return "TEXT";
        case qzsLTextP:
            return "TLONG";
        case qzsLBinP:
            return "BLONG";
        default:
            return nullptr;
    }
}

// The texts of an object that are written between delimiters.
void object_texts(qzsgBlock* b, const void* object, const qzsStrcD* d, std::vector<std::string>& texts) {
    for (int i = 0; i < d->sdnflds; ++i) {
        const qzsFieldD& f = d->sdfldP[i];
        const uint8_t* p = qzs::field_at(object, f);
        const void* ptr = qzs::is_pointer_type(f.fdtype) ? qzs::get_pointer(object, f) : nullptr;
        switch (f.fdtype) {
            case qzsTextP:
            case qzsDateP:
                if (ptr) texts.emplace_back(static_cast<const char*>(ptr));
                break;
            case qzsTextArr:
                texts.emplace_back(
                    reinterpret_cast<const char*>(p),
                    strnlen(reinterpret_cast<const char*>(p), f.fdmaxl > 0 ? static_cast<size_t>(f.fdmaxl) : 1));
                break;
            case qzsTextChr:
                texts.emplace_back(1, static_cast<char>(p[0]));
                break;
            case qzsVarChr:
            case qzsVarCBin:
                if (ptr) {
                    uint16_t n;
                    std::memcpy(&n, ptr, 2);
                    texts.emplace_back(static_cast<const char*>(ptr) + 2, n);
                }
                break;
            case qzsLTextP:
                if (ptr)
                    texts.emplace_back(static_cast<const char*>(ptr),
                                       static_cast<size_t>(std::max(0, qzs::data_length(d, object, i))));
                break;
            case qzsTfid: {
                int32_t id;
                std::memcpy(&id, p, 4);
                int32_t len = id ? _QZSLEN(b->context, b->session, "QZSLFDESC", 1, id) : 0;
                if (len > 0) {
                    std::string t(static_cast<size_t>(len), '\0');
                    // A field that cannot be read is left out here; _QZSGDF reads it again when it
                    // writes the value and reports the failure then.
                    if (_QZSLRD(b->context, b->session, "QZSLFDESC", 1, id, 0, len, t.data(), 0) == 1)
                        texts.push_back(t);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

// --- exported calls -------------------------------------------------------------------------------------------

OBJSTORE_API qzsgBlock* _QZSGIN(yvContext* context, qzsSession* session, int16_t stop, int mode) {
    if (!session) return nullptr;
    auto* b = new (std::nothrow) qzsgBlock;
    if (!b) {
        _QZSERS(context, session, qzsScriptError, no_memory, messages[-no_memory]);
        return nullptr;
    }
    b->context = context;
    b->session = session;
    b->stop = stop;
    b->writer = mode == 1;
    if (b->writer) {
        qzrMapRow m{}, u{};
        bool found =
            _QZSKFD(context, session, 999, "map_lfid", &m) > 0 && _QZSKFD(context, session, 999, "mapusg_lfid", &u) > 0;
        if (found) {
            b->map_lfid = m.objid;
            b->usage_lfid = u.objid;
        }
        // Both ids are needed for the mappings to be of use; either missing leaves nothing loaded.
        if (found && (m.objid == 0 || u.objid == 0)) return b;
        if (!found || load_writer_mappings(b) <= 0)
            _QZSERS(context, session, qzsScriptError, mapping_not_in_store, messages[-mapping_not_in_store]);
    }
    return b;
}

// Opens the script for a block from _QZSGIN and returns 1, or 0 when it cannot. The name is kept,
// up to 79 characters, for the messages. "stdin" is refused here like a missing name.
OBJSTORE_API int _QZSGFOP(yvContext*, qzsgBlock* b, const char* name, const char* mode) {
    if (!b || !name || std::strcmp(name, "stdin") == 0) return 0;
    b->file = std::fopen(name, mode ? mode : "r");
    if (!b->file) return 0;
    b->file_name = std::string(name).substr(0, 79);
    // Each file starts with the default version, until a version line in one of its comments sets
    // its own.
    b->version = 0x02008000;
    b->threshold = 0x02009100;
    return 1;
}

// Reads a whole script: it loads the mappings, then takes one statement at a time by its first
// token and hands the rest to that statement's function. The stop level given here replaces the
// one from _QZSGIN. A descriptor from the caller serves the objects of the script.
OBJSTORE_API int _QZSGPR(yvContext* context, qzsgBlock* b, int16_t stop, const qzsStrcD* desc) {
    if (!b) return no_memory;
    b->stop = stop;
    int result = 1;
    // Stays false for a script of comments only, which is then answered with qzsScriptError
    // instead of 1.
    bool seen = false;
    for (int i = 0; i < 17; ++i)
        _QZSHFA(context, b->session, tabKeyword, keywords[i], static_cast<uint32_t>(_QZSGKWTKIDS[i]), 0);
    for (int i = 0; i < 20; ++i)
        _QZSHFA(context, b->session, tabType, type_names[i], static_cast<uint32_t>(_QZSGTPTKIDS[i]), _QZSGVTS[i]);
    int rc = mapping_setup(b);
    if (rc < b->stop) {
        // A failure of the session's own (such as a back end that keeps no object map) is no script error, so it
        // was not reported on the way: the error record still says why the reading ended.
        if (rc > none || rc < duplicate_object) {
            char message[2100];
            std::snprintf(message, sizeof message, "\"%s\": Error: the stored mappings cannot be read (status %d).",
                          b->file_name.c_str(), rc);
            _QZSERS(b->context, b->session, qzsScriptError, static_cast<int16_t>(rc), message);
        }
        return rc;
    }
    for (;;) {
        rc = next(b);
        if (rc != 1 && rc != end_of_script) {
            // The label appears only for a code without a message of its own and tells which of
            // the two reads failed.
            report(b, rc, true, "05");
            if (rc < b->stop) return rc;
        }
        if (b->id == tEnd) break;
        switch (b->id) {
            case tComment:
                result = skip_comment(b);
                break;
            case tHash:
                result = directive(b);
                seen = true;
                break;
            case kDescribe:
                result = describe(b);
                seen = true;
                break;
            case kDefine:
                result = instance(b, desc, kDefine);
                seen = true;
                break;
            case kLoad:
            case kSave:
            case kDelete:
            case kCompare: {
                // Kept now, because the read that follows overwrites b->id. One further word
                // stands between this keyword and the class name and is passed over.
                int keyword = b->id;
                rc = next(b);
                if (rc != 1 && rc != end_of_script) {
                    report(b, rc, true, "06");
                    if (rc < b->stop) return rc;
                }
                result = instance(b, desc, keyword);
                seen = true;
                break;
            }
            default:
                report(b, unknown_identifier);
                if (unknown_identifier < b->stop) {
                    b->ok = 0;
                    return unknown_identifier;
                }
                // A tolerated unknown word is passed over, but the error stays as the result
                // unless a later statement replaces it.
                result = qzsScriptError;
        }
        if (b->id == tEnd || result < b->stop) break;
    }
    // end_of_script is what skip_comment returns, so a script that ends with a comment counts as a
    // success. In general the result is that of the last statement, not the worst one.
    if (result == end_of_script || result == 1) return seen ? 1 : qzsScriptError;
    return result;
}

// Returns 1 only when everything written has reached the file. With no open file it returns 0,
// which is also the answer to a second call.
OBJSTORE_API int _QZSGFCL(yvContext*, qzsgBlock* b) {
    if (!b || !b->file) return 0;
    // Both calls are made and kept apart, so the file is closed even if the flush fails. Buffered
    // text is often written only here, so an error such as a full disk may first show at this
    // point.
    bool flush_failed = std::fflush(b->file) != 0;
    bool close_failed = std::fclose(b->file) != 0;
    b->file = nullptr;
    if (b->write_failed || flush_failed || close_failed) {
        if (b->writer)
            _QZSERS(b->context, b->session, qzsScriptError, long_field_io,
                    "Error: the script file could not be written.");
        return 0;
    }
    return 1;
}

// Ends a block: closes a file that is still open, takes the keywords out of the session and frees
// the memory. Objects read with the block are gone after this, while descriptors and mappings stay
// with the session.
OBJSTORE_API int _QZSGTM(yvContext*, qzsgBlock* b) {
    if (!b) return 1;
    if (b->file) std::fclose(b->file);
    if (b->session->names)
        for (int i = 0; i < 17; ++i)
            qzs::cache_remove(b->session->names, &b->session->names_list, tabKeyword, keywords[i]);
    delete b;
    return 1;
}

// Opens a script for writing and starts it with a comment that holds the header and the banner. A
// mode starting with "r" writes none. The "#" of the banner stands inside the comment because
// skip_comment looks there for the version line.
OBJSTORE_API int _QZSGFOH(yvContext* context, qzsgBlock* b, const char* name, const char* mode, const char* header) {
    if (!b || !name || std::strcmp(name, "stdin") == 0) return 0;
    b->file = std::fopen(name, mode ? mode : "w");
    if (!b->file) return 0;
    b->file_name = std::string(name).substr(0, 79);
    b->writer = true;
    if (!mode || mode[0] != 'r') {
        char banner[257] = {};  // at most 256 characters of the banner
        _QZRCPR(context, banner, sizeof banner - 1, "#QZS Script");
        out(b, fmt("/*\n%s\n%s*/\n\n", header ? header : "", banner));
    }
    // Equal values pass the test in put_word, so this block stands for the written byte order,
    // which is also how words_hex puts the bytes out.
    b->version = 0;
    b->threshold = 0;
    return 1;
}

// Writes a class in the form describe reads. Without a descriptor from the caller one is built and
// cached, and found hands back the one used, so the caller can pass it on to _QZSGDF.
OBJSTORE_API int _QZSGDS(yvContext* context, qzsgBlock* b, const char* cls, const qzsStrcD* desc,
                         const qzsStrcD** found) {
    if (!b) return qzsNullHandle;
    const qzsStrcD* d = desc;
    if (!d) {
        qzsStrcD* built = nullptr;
        if (_QZSCBD(context, b->session, cls, "QZS", &built) <= 0 || !built) return report(b, no_bind_descriptor);
        d = built;
        cache_add(b->session, b->session->names, &b->session->names_list, tabClass, cls, 0, built);
    }
    if (found) *found = d;
    out(b, fmt("DESCRIBE  %s\nBEGIN\n", cls ? cls : d->sdnameP ? d->sdnameP : ""));
    for (int i = 0; i < d->sdnflds; ++i) {
        const qzsFieldD& f = d->sdfldP[i];
        const char* t = type_name_of(f.fdtype);
        if (!t) {
            int r = 0;
            // A type without a word ends the description or, if tolerated, is left out of it.
            if (fails(b, bad_descriptor_type, r, false)) return r;
            continue;
        }
        // The length attribute goes before the colon, as describe expects it. An index outside the
        // class falls to the plain form, so no name is read past the field records.
        if (f.fdtype == qzsBinP && f.fdmaxl >= 0 && f.fdmaxl < d->sdnflds)
            out(b, fmt("  %-8s  %s:%s\n", t, d->sdfldP[f.fdmaxl].fdnameP, f.fdnameP));
        else
            out(b, fmt("  %-8s  %s\n", t, f.fdnameP));
    }
    if (d->sdnflds > 0 && d->sdfldP[0].fdflag) {
        std::string k = "  PRIMARY KEY(";
        // Lists as many leading attributes as the count says, but no more than the class has.
        for (uint32_t i = 0; i < d->sdfldP[0].fdflag && i < static_cast<uint32_t>(d->sdnflds); ++i)
            k += (i ? "," : "") + std::string(d->sdfldP[i].fdnameP);
        out(b, k + ")\n");
    }
    out(b, "END\n\n");
    return 1;
}

namespace {

/// The text a simple value is written as when its attribute has a mapping (table 9006): the entry name of the
/// mapping's constant with that text, or with that text in single quotes (table 9005); for an integer attribute
/// without such a constant, its bits as entry names joined by bars. `value` is left alone without a mapping. 1, or
/// mapping_unknown when a bit has no constant (that bit is then left out).
int map_written_value(qzsgBlock* b, const std::string& attribute, uint16_t type, const std::string& raw,
                      std::string& value) {
    qzsCacheEntry* usage = cache_find(b->session->names, tabUsage, attribute.c_str());
    if (!usage || !usage->data) return 1;
    std::string mapping = static_cast<const char*>(usage->data);
    auto entry_of = [&](const std::string& text) -> const char* {
        qzsCacheEntry* e = cache_find(b->session->names, tabMapValue, (mapping + "." + text).c_str());
        return e && e->data ? static_cast<const char*>(e->data) : nullptr;
    };
    // The text is tried as it is and then in single quotes, because a constant may have been
    // stored with them.
    const char* hit = entry_of(raw);
    if (!hit) hit = entry_of("'" + raw + "'");
    if (hit) {
        value = hit;
        return 1;
    }
    if (!is_int_type(type)) return 1;
    // digits only: a sign gives 0
    uint32_t number = 0;
    for (char c : raw) {
        if (c < '0' || c > '9') {
            number = 0;
            break;
        }
        number = number * 10 + uint32_t(c - '0');
    }
    int result = 1;
    std::string bars;
    for (int bit = 0; bit < 32; ++bit) {
        uint32_t single = uint32_t{1} << bit;
        if (!(number & single)) continue;
        // A bit is found only by a constant written with eight lower case hex digits. With
        // constants 0x00000001 and 0x00000004, a value of 5 is written as their two names joined
        // by a bar.
        const char* name = entry_of(fmt("0x%08lx", static_cast<unsigned long>(single)));
        if (!name) {
            result = mapping_unknown;
            continue;
        }
        // The bar ends the line and the next name stands on a new one; next joins such lines again
        // into one bar expression.
        if (!bars.empty()) bars += " |\n                      ";
        bars += name;
    }
    value = bars.empty() ? "0" : bars;
    return result;
}

}  // namespace

// Writes one object in the form instance reads. Before the object it may write a change of
// delimiters. Returns 1, or the last tolerated failure, after which the object has still been
// written.
OBJSTORE_API int _QZSGDF(yvContext* context, qzsgBlock* b, const void* object, const qzsStrcD* desc, const char* cls) {
    if (!b || !object) return qzsNullHandle;
    const qzsStrcD* d = desc;
    if (!d) d = class_descriptor(b, cls ? cls : "");
    if (!d) return report(b, no_bind_descriptor);
    std::string name = d->sdnameP ? d->sdnameP : cls;
    // A value holding the closing delimiter is written after a change to delimiters that none of it holds.
    std::vector<std::string> texts;
    object_texts(b, object, d, texts);
    auto clash = [&](const std::string& close) {
        for (auto& t : texts)
            if (t.find(close) != std::string::npos) return true;
        return false;
    };
    // An A_QZSGATTR object is left out of this, since it is itself the means of changing the
    // delimiters.
    if (name != "A_QZSGATTR" && clash(b->close)) {
        const char* alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string open, close;
        // Tries the pairs "<aa[" and "]aa>", then "ab" and so on, 3844 in all, until no text of
        // the object holds the closing one. If all occur, the old delimiters stay.
        for (int i = 0; i < 62 * 62 && close.empty(); ++i) {
            std::string mid = {alphabet[i / 62], alphabet[i % 62]};
            std::string c = "]" + mid + ">";
            // The new closing delimiter is itself written between the old ones, so it must not
            // contain the old closing one.
            if (!clash(c) && c.find(b->close) == std::string::npos) {
                open = "<" + mid + "[";
                close = c;
            }
        }
        if (!close.empty()) {
            if (!b->attr_described) {
                out(b, "DESCRIBE  A_QZSGATTR\nBEGIN\n  TEXT      begq\n  TEXT      endq\nEND\n\n");
                b->attr_described = true;
            }
            // Written with the old delimiters, and only then are the new ones set: the reader
            // switches after it has stored this object. Both new ones have four characters, which
            // change_delimiters accepts.
            out(b, "DEFINE  A_QZSGATTR\nBEGIN\n   begq             = " + b->open + open + b->close +
                       "\n   endq             = " + b->open + close + b->close + "\nEND\n\n");
            b->open = open;
            b->close = close;
        }
    }
    out(b, "DEFINE  " + name + "\nBEGIN\n");
    int result = 1;
    for (int i = 0; i < d->sdnflds; ++i) {
        const qzsFieldD& f = d->sdfldP[i];
        const uint8_t* p = qzs::field_at(object, f);
        const void* ptr = qzs::is_pointer_type(f.fdtype) ? qzs::get_pointer(object, f) : nullptr;
        std::string head = fmt("   %-16s = ", f.fdnameP);
        std::string v;
        std::string raw;  // a simple value's text without delimiters, as a mapping knows it
        // Simple values go through the mapping at the end of the loop. Blocks, counted texts and
        // long fields are written in their own case and go straight to the next field.
        bool simple = true;
        auto quoted = [&](const std::string& t) { return b->open + t + b->close; };
        switch (f.fdtype) {
            case qzsBool1:
                v = fmt("%d", p[0]);
                break;
            case qzsBool2:
            case qzsSb2: {
                int16_t x;
                std::memcpy(&x, p, 2);
                v = fmt("%d", x);
                break;
            }
            case qzsBool4:
            case qzsUb4:
            case qzsSb4: {
                int32_t x;
                std::memcpy(&x, p, 4);
                // Unsigned four-byte values are printed as signed: 4294967295 is written as -1,
                // which assign turns back into the same bits.
                v = fmt("%ld", static_cast<long>(x));
                break;
            }
            case qzsUb1:
                v = fmt("%u", p[0]);
                break;
            case qzsUb2: {
                uint16_t x;
                std::memcpy(&x, p, 2);
                v = fmt("%u", x);
                break;
            }
            case qzsSb1:
                v = fmt("%d", static_cast<int8_t>(p[0]));
                break;
            case qzsFloat: {
                float x;
                std::memcpy(&x, p, 4);
                // Nine significant digits are enough to get the same float back, as 17 are for a
                // double.
                v = fmt("%.9g", static_cast<double>(x));
                break;
            }
            case qzsDouble: {
                double x;
                std::memcpy(&x, p, 8);
                v = fmt("%.17g", x);
                break;
            }
            case qzsTextChr:
                raw = std::string(1, static_cast<char>(p[0]));
                v = quoted(raw);
                break;
            case qzsTextArr:
                raw = std::string(
                    reinterpret_cast<const char*>(p),
                    strnlen(reinterpret_cast<const char*>(p), f.fdmaxl > 0 ? static_cast<size_t>(f.fdmaxl) : 1));
                v = quoted(raw);
                break;
            case qzsTextP:
            case qzsDateP:
                if (!ptr) {
                    v = "NULLP";
                    simple = false;
                } else {
                    std::string t(static_cast<const char*>(ptr));
                    // A longer text could not be read back, because next refuses a quoted string
                    // of more than 2000 characters.
                    if (t.size() > 2000) {
                        _QZUTLP(
                            fmt("  Warning: Line %ld - String will be truncated.\n", static_cast<long>(b->line_counter))
                                .c_str());
                        t.resize(2000);
                    }
                    raw = t;
                    v = quoted(t);
                }
                break;
            case qzsVsmDate:
                // Century and year are two bytes written side by side, so 19 and 95 come out as
                // "1995", the form assign takes apart again.
                raw = fmt("%02d%02d.%02d.%02d %02d:%02d:%02d", p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
                v = b->open + raw + b->close;
                break;
            case qzsBinP:
            case qzsLBinP: {
                const char* mark = f.fdtype == qzsBinP ? "(BINARY)" : "(BLONG)";
                if (!ptr) {
                    out(b, fmt("   %-16s = %s NULLP\n", f.fdnameP, mark));
                    continue;
                }
                // The words are filled up to four bytes, so the exact length comes back through
                // the length attribute, which is written as a value of its own.
                int32_t n = std::max(0, qzs::data_length(d, object, i));
                out(b, fmt("   %-16s = %s\n", f.fdnameP, mark) + b->open +
                           words_hex(static_cast<const uint8_t*>(ptr), static_cast<size_t>(n)) + b->close + "\n");
                continue;
            }
            case qzsLTextP: {
                if (!ptr) {
                    out(b, fmt("   %-16s =(TLONG) NULLP\n", f.fdnameP));
                    continue;
                }
                int32_t n = std::max(0, qzs::data_length(d, object, i));
                out(b, fmt("   %-16s = (TLONG)\n", f.fdnameP) + b->open +
                           std::string(static_cast<const char*>(ptr), static_cast<size_t>(n)) + b->close + "\n");
                continue;
            }
            case qzsVarChr:
            case qzsVarCBin: {
                if (!ptr) {
                    out(b, fmt("   %-16s = (%s) NULLP\n", f.fdnameP, f.fdtype == qzsVarChr ? "VARCHAR" : "VARCBIN"));
                    continue;
                }
                uint16_t n;
                std::memcpy(&n, ptr, 2);
                // The count goes first and the text on the next line, which is the counted form
                // that assign reads.
                out(b, head + fmt("%u\n", n) + "     " + b->open + std::string(static_cast<const char*>(ptr) + 2, n) +
                           b->close + "\n");
                continue;
            }
            case qzsLfid:
            case qzsTfid: {
                int32_t id;
                std::memcpy(&id, p, 4);
                if (id == 0) {
                    out(b, fmt("   %-16s = (%s) NULLP\n", f.fdnameP, f.fdtype == qzsLfid ? "BLONG" : "TLONG"));
                    continue;
                }
                int32_t len = _QZSLEN(context, b->session, "QZSLFDESC", 1, id);
                std::string data(static_cast<size_t>(std::max(len, 0)), '\0');
                if (len <= 0 || _QZSLRD(context, b->session, "QZSLFDESC", 1, id, 0, len, data.data(),
                                        f.fdtype == qzsLfid ? 1 : 0) != 1) {
                    // An empty block keeps the attribute present in the script, so that instance
                    // does not miss it on reading. A length of 0 or less is treated like a failed
                    // read.
                    out(b, head + "(" + (f.fdtype == qzsLfid ? "BLONG" : "TLONG") + ")\n" + b->open + b->close + "\n");
                    result = report(b, long_field_io);
                    if (long_field_io < b->stop) return long_field_io;
                    continue;
                }
                // A text that reads as a fragment reference is written as words, which read back as they are.
                bool as_words = f.fdtype == qzsLfid || data.compare(0, 6, "@FRAG=") == 0;
                if (as_words)
                    out(b, head + "(BLONG)\n" + b->open +
                               words_hex(reinterpret_cast<const uint8_t*>(data.data()), data.size(), true) + b->close +
                               "\n");
                else
                    out(b, head + "(TLONG)\n" + b->open + data + b->close + "\n");
                continue;
            }
            default: {
                int r = 0;
                if (fails(b, bad_descriptor_type, r, false)) return r;
                continue;
            }
        }
        if (simple) {
            // An empty text also has an empty raw, and the comparison with the bare pair of
            // delimiters keeps it apart from a number. Otherwise its delimiters would be looked up
            // as a constant.
            if (raw.empty() && v != b->open + b->close) raw = v;  // the numbers: their text is the value
            int mapped = map_written_value(b, name + "." + f.fdnameP, f.fdtype, raw, v);
            if (mapped < 0) {
                int r = 0;
                if (fails(b, mapped, r, false)) return r;
                result = mapped;
            }
        }
        out(b, head + v + "\n");
    }
    out(b, "END\n\n");
    // An A_QZSGATTR object given by the caller changes the delimiters for what is written after
    // it, just as it will for the reader.
    if (name == "A_QZSGATTR") change_delimiters(b, object, d);
    return result;
}

// Writes the stored mappings and then their usages, straight from the long fields. The first pass
// is over mappings here, while in mapping_setup and load_writer_mappings it is over usages.
OBJSTORE_API int _QZSGSM(yvContext* context, qzsgBlock* b) {
    if (!b) return qzsNullHandle;
    int result = 1;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t lf = pass == 0 ? b->map_lfid : b->usage_lfid;
        int32_t size = pass == 0 ? 77 : 84;
        int32_t len = lf ? _QZSLEN(context, b->session, "QZSLFDESC", 1, static_cast<int32_t>(lf)) : 0;
        if (len <= 0) {
            report(b, mapping_not_in_store);
            if (mapping_not_in_store < b->stop) return mapping_not_in_store;
            // With no usages an empty block is written, while missing mappings leave nothing in
            // the script.
            if (pass == 1) out(b, "DESCRIBE MAP_USAGE\nBEGIN\nEND\n\n");
            continue;
        }
        std::string last;
        if (pass == 1) out(b, "DESCRIBE MAP_USAGE\nBEGIN\n");
        for (int32_t off = 0; off + size <= len; off += size) {
            std::vector<char> rec(static_cast<size_t>(size) + 1, 0);
            result = _QZSLRD(context, b->session, "QZSLFDESC", 1, static_cast<int32_t>(lf), off, size, rec.data(), 0);
            if (result <= 0) return report(b, pass == 0 ? mapping_field_unreadable : usage_field_unreadable);
            std::string key(rec.data());
            std::string value(rec.data() + key.size() + 1);
            if (pass == 0) {
                size_t dot = key.find('.');
                std::string mapping = key.substr(0, dot), entry = dot == std::string::npos ? "" : key.substr(dot + 1);
                // Records of one mapping are expected side by side. A change of name closes the
                // open block and starts another, so a mapping extended later appears in a second
                // block, which the reader joins to the first.
                if (mapping != last) {
                    if (!last.empty()) out(b, "END\n\n");
                    out(b, "DESCRIBE MAPPING " + mapping + "\nBEGIN\n");
                    last = mapping;
                }
                // A text constant goes between delimiters, so that it reads back as the text it was.
                std::string constant = is_number_text(value) ? value : b->open + value + b->close;
                out(b, fmt("   %-10s = %s\n", entry.c_str(), constant.c_str()));
            } else {
                out(b, fmt("  %-20s  %s\n", key.c_str(), value.c_str()));
            }
        }
        if (pass == 0 && !last.empty()) out(b, "END\n\n");
        if (pass == 1) out(b, "END\n\n");
    }
    return result;
}

// Copies a marked piece of a text file into the buffer and gives its size through length. The text
// is not ended with a zero byte, so callers must go by the length. 1 means that the file was
// opened; without the marker in it the length is 0.
OBJSTORE_API int _QZSLUR(yvContext*, qzsSession*, const char* item, int32_t* length, char* buffer, int32_t size) {
    if (length) *length = 0;
    if (!item || !buffer || size <= 0) return 0;
    // The first six characters are the "@FRAG=" that assign has tested for. Of the rest only the
    // first line counts: "a.sql part1" names the file "a.sql" and the tag "part1".
    std::string text = std::strlen(item) > 6 ? std::string(item + 6) : std::string();
    size_t nl = text.find('\n');
    for (size_t i = 0; i < (nl == std::string::npos ? text.size() : nl); ++i)
        if (text[i] == '(' || text[i] == ')') text[i] = ' ';
    if (nl != std::string::npos) text.erase(nl);
    size_t blank = text.find(' ');
    std::string file = text.substr(0, blank), tag = blank == std::string::npos ? "" : text.substr(blank + 1);
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return 0;
    std::string marker = "/*CBEG(\"" + tag + "\")*/";
    char line[257];
    bool inside = false;
    int32_t used = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (!inside) {
            inside = std::strncmp(line, marker.c_str(), marker.size()) == 0;
            continue;
        }
        if (std::strncmp(line, "/*CEND*/", 8) == 0) break;
        int32_t n = static_cast<int32_t>(std::strlen(line));
        if (used + n > size) n = size - used;  // a fragment never passes its buffer
        std::memcpy(buffer + used, line, static_cast<size_t>(n));
        used += n;
        _QZUTLP((":" + std::string(line, static_cast<size_t>(n))).c_str());
        if (used >= size) break;
    }
    std::fclose(f);
    _QZUTLP(("qzslur: objname=" + std::string(item) + "\n").c_str());
    if (length) *length = used;
    return 1;
}
