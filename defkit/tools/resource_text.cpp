// The resource text's reader and writer, on the resource library's exported interface only.
#include "resource_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace defkit::text {
namespace {

constexpr uint16_t text_charset = 2000;  // the resource text itself is UTF-8
constexpr size_t max_name = 31;
constexpr uint16_t max_resources = 4096;         // entries of a resource directory
constexpr size_t max_child_names = 2047;         // names of a file's node-name table
constexpr const char* content_node = "content";  // where a content that is no record stands below the root

// ---------------------------------------------------------------------------------------------------------------
// The tree as read from a text

struct Translation {
    std::string language;
    std::string text;
    uint16_t charset = text_charset;
};

struct Value {
    uint16_t type = kazTypeNone;
    int64_t number = 0;
    bool empty = false;  // a char string without any value
    std::string bytes;
    uint16_t charset = text_charset;
    kazMeasure measure{};
    std::vector<Translation> translations;
    std::vector<std::pair<std::string, Value>> children;  // names are empty for list elements
};

struct Resource {
    std::string name, type, description;
    std::optional<uint32_t> serial;
    Value content;
    int line = 0, column = 0;
};

struct Document {
    std::string description, language, kind;
    std::vector<Resource> resources;
};

struct ParseError {
    int line, column;
    std::string message;
};

// ---------------------------------------------------------------------------------------------------------------
// Tokens

enum class Token { end, word, number, string, open, close, colon, lbracket, rbracket };

struct Lexer {
    std::string_view text;
    size_t at = 0;
    int line = 1, column = 1;

    Token kind = Token::end;
    std::string value;
    int token_line = 1, token_column = 1;

    [[noreturn]] void error(const std::string& message) const { throw ParseError{token_line, token_column, message}; }
    [[noreturn]] void error_here(const std::string& message) const { throw ParseError{line, column, message}; }

    char peek() const { return at < text.size() ? text[at] : 0; }
    char take() {
        char c = text[at++];
        if (c == '\n')
            ++line, column = 1;
        else
            ++column;
        return c;
    }

    void skip_space() {
        while (at < text.size()) {
            char c = peek();
            if (c == '#') {
                while (at < text.size() && peek() != '\n') take();
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                take();
            } else {
                break;
            }
        }
    }

    /// A character of a message: itself in quotes when printable, else its code.
    static std::string shown(char c) {
        static const char digits[] = "0123456789abcdef";
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
        return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 15];
    }

    static bool word_char(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
               c == '$' || c == '-' || c == '+';
    }

    int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void next() {
        skip_space();
        token_line = line, token_column = column;
        value.clear();
        if (at >= text.size()) {
            kind = Token::end;
            return;
        }
        char c = peek();
        switch (c) {
            case '{':
                take(), kind = Token::open;
                return;
            case '}':
                take(), kind = Token::close;
                return;
            case ':':
                take(), kind = Token::colon;
                return;
            case '[':
                take(), kind = Token::lbracket;
                return;
            case ']':
                take(), kind = Token::rbracket;
                return;
            case '"':
                read_string();
                return;
            default:
                break;
        }
        if (!word_char(c)) error_here("unexpected character " + shown(c));
        while (at < text.size() && word_char(peek())) value.push_back(take());
        bool numeric =
            !value.empty() &&
            ((value[0] >= '0' && value[0] <= '9') ||
             ((value[0] == '-' || value[0] == '+') && value.size() > 1 && value[1] >= '0' && value[1] <= '9'));
        kind = numeric ? Token::number : Token::word;
    }

    void read_string() {
        take();
        kind = Token::string;
        while (true) {
            if (at >= text.size() || peek() == '\n') error("the text has no closing quote");
            char c = take();
            if (c == '"') return;
            if (c != '\\') {
                value.push_back(c);
                continue;
            }
            if (at >= text.size()) error("the text has no closing quote");
            int escape_line = line, escape_column = column - 1;
            char e = take();
            switch (e) {
                case '\\':
                    value.push_back('\\');
                    break;
                case '"':
                    value.push_back('"');
                    break;
                case 'n':
                    value.push_back('\n');
                    break;
                case 'r':
                    value.push_back('\r');
                    break;
                case 't':
                    value.push_back('\t');
                    break;
                case 'x': {
                    int high = at < text.size() ? hex_digit(peek()) : -1;
                    if (high >= 0) take();
                    int low = high >= 0 && at < text.size() ? hex_digit(peek()) : -1;
                    if (low < 0) throw ParseError{escape_line, escape_column, "\\x needs two hex digits"};
                    take();
                    value.push_back(char(high * 16 + low));
                    break;
                }
                default:
                    throw ParseError{escape_line, escape_column, std::string("unknown escape \\") + e};
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Parser

struct TypeName {
    std::string_view word;
    uint16_t type;
    int64_t low, high;
};

constexpr TypeName integer_types[] = {
    {"u8", kazTypeU8, 0, 0xFF},
    {"u16", kazTypeU16, 0, 0xFFFF},
    {"u32", kazTypeU32, 0, 0xFFFFFFFF},
    {"word", kazTypeWord, 0, 0xFFFF},
    {"s8", kazTypeS8, -128, 127},
    {"s16", kazTypeS16, -32768, 32767},
    {"s32", kazTypeS32, INT32_MIN, INT32_MAX},
    {"sword", kazTypeSignedWord, -32768, 32767},
};

class Parser {
  public:
    Parser(std::string_view text, std::filesystem::path folder) : folder_(std::move(folder)) {
        constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";  // some editors begin UTF-8 with it
        if (text.substr(0, 3) == byte_order_mark) text.remove_prefix(3);
        lex_.text = text;
        lex_.next();
    }

    Document document() {
        Document doc;
        bool seen_file = false;
        while (lex_.kind != Token::end) {
            std::string word = expect_word();
            if (word == "file") {
                if (seen_file) lex_.error("a second file block");
                seen_file = true;
                file_block(doc);
            } else if (word == "resource") {
                doc.resources.push_back(resource());
            } else {
                word_error("expected file or resource, found " + word);
            }
        }
        return doc;
    }

  private:
    std::string expect_word() {
        if (lex_.kind != Token::word) lex_.error("expected a keyword");
        std::string word = lex_.value;
        word_line_ = lex_.token_line, word_column_ = lex_.token_column;
        lex_.next();
        return word;
    }
    /// An error at the keyword that expect_word() read last.
    [[noreturn]] void word_error(const std::string& message) const {
        throw ParseError{word_line_, word_column_, message};
    }
    std::string expect_string(const char* what) {
        if (lex_.kind != Token::string) lex_.error(std::string("expected ") + what + " in quotes");
        std::string text = lex_.value;
        lex_.next();
        return text;
    }
    void expect(Token kind, const char* what) {
        if (lex_.kind != kind) lex_.error(std::string("expected ") + what);
        lex_.next();
    }
    int64_t number(int64_t low, int64_t high) {
        if (lex_.kind != Token::number) lex_.error("expected a number");
        const std::string& t = lex_.value;
        size_t at = 0;
        bool negative = t[0] == '-';
        if (t[0] == '-' || t[0] == '+') ++at;
        int base = 10;
        if (t.size() > at + 2 && t[at] == '0' && (t[at + 1] == 'x' || t[at + 1] == 'X')) base = 16, at += 2;
        int64_t value = 0;
        if (at == t.size()) lex_.error("expected a number");
        for (; at < t.size(); ++at) {
            int d = lex_.hex_digit(t[at]);
            if (d < 0 || d >= base) lex_.error("malformed number " + t);
            value = value * base + d;
            if (value > (int64_t(1) << 33)) lex_.error("number out of range: " + t);
        }
        if (negative) value = -value;
        if (value < low || value > high)
            lex_.error("number out of range: " + t + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
        lex_.next();
        return value;
    }

    void file_block(Document& doc) {
        expect(Token::open, "{");
        while (lex_.kind != Token::close) {
            std::string word = expect_word();
            if (word == "description") {
                doc.description = expect_string("the description");
                if (doc.description.size() > 256) lex_.error("a file description holds at most 256 bytes");
            } else if (word == "language") {
                doc.language = expect_string("the language code");
                if (doc.language.empty() || doc.language.size() > 3)
                    lex_.error("a language code has 1 to 3 characters");
            } else if (word == "kind") {
                doc.kind = expect_string("the kind");
                if (doc.kind != "RSRC" && doc.kind != "OLE2STG") lex_.error("the kind is RSRC or OLE2STG");
            } else {
                word_error("unknown file property " + word);
            }
        }
        lex_.next();
    }

    Resource resource() {
        Resource r;
        r.line = lex_.token_line, r.column = lex_.token_column;
        r.name = expect_string("the resource name");
        if (r.name.size() > max_name) lex_.error("a resource name has at most 31 bytes");
        if (expect_word() != "type") word_error("expected type");
        r.type = expect_string("the type name");
        if (r.type.size() > max_name) lex_.error("a type name has at most 31 bytes");
        expect(Token::open, "{");
        bool has_content = false;
        while (lex_.kind != Token::close) {
            std::string word = expect_word();
            if (word == "description") {
                r.description = expect_string("the description");
                if (r.description.size() > 79) lex_.error("a resource description holds at most 79 bytes");
            } else if (word == "serial") {
                r.serial = uint32_t(number(0, 0xFFFFFFFE));
            } else if (word == "content") {
                r.content = value(0);
                has_content = true;
            } else {
                word_error("unknown resource property " + word);
            }
        }
        if (!has_content) lex_.error("the resource has no content");
        lex_.next();
        return r;
    }

    Value value(int depth) {
        if (depth > 150) lex_.error("lists and records are nested too deeply");
        std::string word = lex_.kind == Token::word ? expect_word() : std::string();
        if (word.empty()) lex_.error("expected a value type");
        Value v;
        for (const TypeName& t : integer_types)
            if (word == t.word) {
                v.type = t.type;
                v.number = number(t.low, t.high);
                return v;
            }
        if (word == "bool") {
            v.type = kazTypeBool;
            std::string b = lex_.kind == Token::word ? lex_.value : "";
            if (b != "true" && b != "false") lex_.error("expected true or false");
            v.number = b == "true";
            lex_.next();
        } else if (word == "chars") {
            v.type = kazTypeChars;
            if (lex_.kind == Token::word && lex_.value == "null") {
                v.empty = true;
                lex_.next();
            } else {
                v.bytes = expect_string("the text");
                if (v.bytes.find('\0') != std::string::npos) lex_.error("a char string holds no NUL");
            }
        } else if (word == "text") {
            v.type = kazTypeString;
            v.bytes = expect_string("the text");
            if (v.bytes.size() > 0xFFFE) lex_.error("a text holds at most 65534 bytes");
            v.charset = charset_option();
            if (lex_.kind == Token::open) translations(v);
        } else if (word == "blob") {
            v.type = kazTypeBlob;
            blob(v);
        } else if (word == "measure") {
            v.type = kazTypeMeasure;
            v.measure.unit = uint8_t(number(0, 255));
            v.measure.axis = uint8_t(number(0, 255));
            v.measure.value = int32_t(number(INT32_MIN, INT32_MAX));
        } else if (word == "list") {
            v.type = kazTypeList;
            expect(Token::open, "{");
            while (lex_.kind != Token::close) v.children.emplace_back(std::string(), value(depth + 1));
            lex_.next();
        } else if (word == "record") {
            v.type = kazTypeRecord;
            expect(Token::open, "{");
            while (lex_.kind != Token::close) {
                std::string name = child_name(v);
                expect(Token::colon, ":");
                v.children.emplace_back(std::move(name), value(depth + 1));
            }
            lex_.next();
        } else {
            word_error("unknown value type " + word);
        }
        return v;
    }

    std::string child_name(const Value& record) {
        if (lex_.kind != Token::word && lex_.kind != Token::string && lex_.kind != Token::number)
            lex_.error("expected a child name");
        std::string name = lex_.value;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (name.empty() || name.size() > max_name) lex_.error("a child name has 1 to 31 bytes");
        if (name[0] == '@' || name.find('.') != std::string::npos || name.find('\0') != std::string::npos)
            lex_.error("a child name neither starts with @ nor holds a dot");
        for (const auto& [other, child] : record.children)
            if (other == name) lex_.error("the name " + name + " is used twice in this record");
        lex_.next();
        return name;
    }

    uint16_t charset_option() {
        if (lex_.kind != Token::word || lex_.value != "charset") return text_charset;
        lex_.next();
        return uint16_t(number(0, 0xFFFF));
    }

    void translations(Value& v) {
        lex_.next();
        while (lex_.kind != Token::close) {
            if (lex_.kind != Token::word) lex_.error("expected a language code");
            Translation t;
            t.language = lex_.value;
            if (t.language.size() > 3 || t.language == "___") lex_.error("a language code has 1 to 3 characters");
            for (const Translation& other : v.translations)
                if (other.language == t.language) lex_.error("a second text for language " + t.language);
            lex_.next();
            expect(Token::colon, ":");
            t.text = expect_string("the translated text");
            if (t.text.size() > 0xFFFE) lex_.error("a text holds at most 65534 bytes");
            t.charset = charset_option();
            v.translations.push_back(std::move(t));
        }
        lex_.next();
    }

    void blob(Value& v) {
        if (lex_.kind == Token::word && lex_.value == "file") {
            lex_.next();
            std::string name = expect_string("the file name");
            std::filesystem::path path =
                std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : folder_ / name;
            std::ifstream in(path, std::ios::binary);
            if (!in) lex_.error("cannot read " + path.string());
            v.bytes.assign(std::istreambuf_iterator<char>(in), {});
            return;
        }
        if (lex_.kind != Token::lbracket) lex_.error("expected [ hex bytes ] or file");
        // The hex digits are read straight from the text: a blob of megabytes is one scan.
        Lexer& l = lex_;
        while (true) {
            l.skip_space();
            if (l.at >= l.text.size()) l.error_here("the blob has no closing ]");
            if (l.peek() == ']') {
                l.take();
                break;
            }
            int high = l.hex_digit(l.peek());
            if (high < 0) l.error_here("expected hex digits or ]");
            l.take();
            int low = l.at < l.text.size() ? l.hex_digit(l.peek()) : -1;
            if (low < 0) l.error_here("hex digits come in pairs");
            l.take();
            v.bytes.push_back(char(high * 16 + low));
        }
        l.next();
    }

    Lexer lex_;
    std::filesystem::path folder_;
    int word_line_ = 1, word_column_ = 1;
};

// ---------------------------------------------------------------------------------------------------------------
// Building a tree and writing a file

struct Context {
    yvContext* context;
    kazFile* file;
    std::string problem;
};

bool build(yvContext* context, kazNode* parent, const char* path, const Value& v, std::vector<const Value*>& texts) {
    kazNode* node = nullptr;
    switch (v.type) {
        case kazTypeBool:
            node = _KAZNSBO(context, parent, path, uint16_t(v.number));
            break;
        case kazTypeU8:
            node = _KAZNSU1(context, parent, path, uint16_t(v.number));
            break;
        case kazTypeU16:
            node = _KAZNSU2(context, parent, path, uint16_t(v.number));
            break;
        case kazTypeU32:
            node = _KAZNSU4(context, parent, path, uint32_t(v.number));
            break;
        case kazTypeWord:
            node = _KAZNSUW(context, parent, path, uint16_t(v.number));
            break;
        case kazTypeS8:
            node = _KAZNSS1(context, parent, path, int16_t(v.number));
            break;
        case kazTypeS16:
            node = _KAZNSS2(context, parent, path, int16_t(v.number));
            break;
        case kazTypeS32:
            node = _KAZNSS4(context, parent, path, int32_t(v.number));
            break;
        case kazTypeSignedWord:
            node = _KAZNSSW(context, parent, path, int16_t(v.number));
            break;
        case kazTypeMeasure:
            node = _KAZNSL(context, parent, path, &v.measure);
            break;
        case kazTypeBlob:
            node = _KAZNSB(context, parent, path, uint32_t(v.bytes.size()), v.bytes.data());
            break;
        case kazTypeChars:
            node = _KAZNSC(context, parent, path, v.empty ? nullptr : v.bytes.c_str());
            break;
        case kazTypeString: {
            yvString s{const_cast<char*>(v.bytes.data()), uint16_t(v.bytes.size()), v.charset};
            node = _KAZNSS(context, parent, path, &s);
            texts.push_back(&v);
            break;
        }
        case kazTypeList:
        case kazTypeRecord:
            node = v.type == kazTypeList ? _KAZNCL(context, parent, path) : _KAZNCT(context, parent, path);
            if (!node) return false;
            for (const auto& [name, child] : v.children)
                if (!build(context, node, v.type == kazTypeList ? "@tail" : name.c_str(), child, texts)) return false;
            return true;
        default:
            return false;
    }
    return node != nullptr;
}

/// Adds the names of the record children in `v` and below.
void child_names(const Value& v, std::set<std::string>& names) {
    for (const auto& [name, child] : v.children) {
        if (v.type == kazTypeRecord) names.insert(name);
        child_names(child, names);
    }
}

uint32_t serial_of(yvContext* context, kazFile* file, const std::string& name, const std::string& type) {
    uint16_t count = _KAZRNO(context, file);
    std::vector<kazEntryHeader> entries(count);
    count = _KAZRLH(context, file, 0, entries.data(), count);
    for (uint16_t i = 0; i < count; ++i)
        if (name == entries[i].name && type == entries[i].type) return entries[i].serial;
    return 0;
}

bool write_file(yvContext* context, const Document& doc, const std::string& output, const std::string& source_name,
                std::string& error) {
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = output.c_str();
    if (!doc.kind.empty()) {
        options.mask |= kazFileKind;
        options.kind = doc.kind.c_str();
    }
    kazFile* file = _KAZFCR(context, &options);
    if (!file) {
        error = output + ": cannot create the resource file";
        return false;
    }
    auto failed = [&](const Resource* r, const std::string& message) {
        error = r ? source_name + ":" + std::to_string(r->line) + ":" + std::to_string(r->column) + ": " + message
                  : output + ": " + message;
        _KAZFCL(context, file);  // never committed: the file goes again
        return false;
    };
    _KAZFSD(context, file, doc.description.c_str());
    if (!doc.language.empty() && _KAZYSBL(context, file, doc.language.c_str()) != 0)
        return failed(nullptr, "cannot set the language " + doc.language);
    std::map<uint32_t, const Resource*> serials;  // each serial groups the texts of one resource
    std::set<std::string> names;                  // the distinct child names, which the file stores once each
    for (const Resource& r : doc.resources) {
        if (_KAZRNO(context, file) == max_resources)
            return failed(&r, "a resource file holds at most " + std::to_string(max_resources) + " resources");
        if (r.serial) {
            auto taken = serials.find(*r.serial);
            if (taken != serials.end())
                return failed(&r, "serial " + std::to_string(*r.serial) + " is used by resource \"" +
                                      taken->second->name + "\" of type \"" + taken->second->type + "\" already");
        }
        int status = _KAZRCR(context, file, r.name.c_str(), r.type.c_str());
        if (status == kazResourceExists)
            return failed(&r, "resource \"" + r.name + "\" of type \"" + r.type + "\" is defined twice");
        if (status != 0) return failed(&r, "cannot create the resource (code " + std::to_string(status) + ")");
        if (r.serial && _KAZYSRI(context, file, r.name.c_str(), r.type.c_str(), *r.serial) != 0)
            return failed(&r, "cannot set the serial");
        serials.emplace(serial_of(context, file, r.name, r.type), &r);
        if (r.content.type != kazTypeRecord) names.insert(content_node);
        child_names(r.content, names);
        if (names.size() > max_child_names)
            return failed(&r, "the resources up to this one use " + std::to_string(names.size()) +
                                  " different child names; a resource file holds at most " +
                                  std::to_string(max_child_names));
        kazNode* root = _KAZNCR(context);
        std::vector<const Value*> texts;
        // A record content is the root itself; any other value stands below it and is written from there.
        const char* at = r.content.type == kazTypeRecord ? "" : content_node;
        bool built = root && build(context, root, at, r.content, texts);
        status = built ? _KAZRSC(context, file, r.name.c_str(), r.type.c_str(), root, at) : 1;
        if (root) _KAZNDY(context, root, nullptr);
        if (!built) return failed(&r, "cannot build the node tree");
        if (status != 0) return failed(&r, "cannot write the content (code " + std::to_string(status) + ")");
        if (!r.description.empty()) _KAZRSD(context, file, r.name.c_str(), r.type.c_str(), r.description.c_str());
        uint32_t serial = serial_of(context, file, r.name, r.type);
        for (size_t n = 0; n < texts.size(); ++n)
            for (const Translation& t : texts[n]->translations) {
                int32_t table = _KAZYCR(context, file, t.language.c_str());
                yvString s{const_cast<char*>(t.text.data()), uint16_t(t.text.size()), t.charset};
                if (table < 0 || _KAZYSS(context, file, uint32_t(table), serial, uint32_t(n), &s) != 0)
                    return failed(&r, "cannot store the " + t.language + " text");
            }
    }
    if (_KAZFCO(context, file) != 0) return failed(nullptr, "cannot commit the resource file");
    if (_KAZFCL(context, file) != 0) {
        error = output + ": cannot close the resource file";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Dumping

bool valid_utf8_at(std::string_view s, size_t at, size_t& length) {
    auto byte = static_cast<unsigned char>(s[at]);
    length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > s.size()) return false;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return false;
    return true;
}

std::string quoted(std::string_view s, bool utf8) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t length;
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else if (c >= 0x80 && utf8 && valid_utf8_at(s, i, length))
            out.append(s.substr(i, length)), i += length - 1;
        else
            out += "\\x", out += digits[c >> 4], out += digits[c & 15];
    }
    return out + "\"";
}

std::string name_text(const std::string& name) {
    bool plain = !name.empty();
    for (char c : name)
        if (!Lexer::word_char(c) || c == '@' || (c >= 'A' && c <= 'Z')) plain = false;
    if (plain && ((name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '+')) plain = false;
    return plain ? name : quoted(name, true);
}

struct Language {
    std::string code;
    uint32_t table;
};

class Dumper {
  public:
    Dumper(yvContext* context, kazFile* file, std::vector<Language> languages)
        : context_(context), file_(file), languages_(std::move(languages)) {}

    void resource(const kazEntryHeader& entry, std::string& out) {
        serial_ = entry.serial;
        number_ = 0;
        out += "resource " + quoted(entry.name, true) + " type " + quoted(entry.type, true) + " {\n";
        if (*entry.description) out += "  description " + quoted(entry.description, true) + "\n";
        out += "  serial " + std::to_string(entry.serial) + "\n";
        out += "  content ";
        kazNode* root = _KAZNCR(context_);
        int status = _KAZRGC(context_, file_, entry.name, entry.type, root, content_node);
        if (status != 0)
            failed_ = "cannot read resource \"" + std::string(entry.name) + "\" (code " + std::to_string(status) + ")";
        kazNode* content = _KAZNFD(context_, root, content_node);
        node(content ? content : root, 1, out);
        _KAZNDY(context_, root, nullptr);
        out += "}\n";
    }

    const std::string& failure() const { return failed_; }

  private:
    void indent(int depth, std::string& out) { out.append(size_t(depth) * 2, ' '); }

    void node(kazNode* n, int depth, std::string& out) {
        uint16_t type = _KAZNTY(context_, n, nullptr);
        switch (type) {
            case kazTypeBool: {
                uint16_t v = 0;
                _KAZNGBO(context_, n, nullptr, &v);
                out += v ? "bool true" : "bool false";
                break;
            }
            case kazTypeU8: {
                uint8_t v = 0;
                _KAZNGU1(context_, n, nullptr, &v);
                out += "u8 " + std::to_string(v);
                break;
            }
            case kazTypeU16: {
                uint16_t v = 0;
                _KAZNGU2(context_, n, nullptr, &v);
                out += "u16 " + std::to_string(v);
                break;
            }
            case kazTypeU32: {
                uint32_t v = 0;
                _KAZNGU4(context_, n, nullptr, &v);
                out += "u32 " + std::to_string(v);
                break;
            }
            case kazTypeWord: {
                uint16_t v = 0;
                _KAZNGUW(context_, n, nullptr, &v);
                out += "word " + std::to_string(v);
                break;
            }
            case kazTypeS8: {
                int8_t v = 0;
                _KAZNGS1(context_, n, nullptr, &v);
                out += "s8 " + std::to_string(v);
                break;
            }
            case kazTypeS16: {
                int16_t v = 0;
                _KAZNGS2(context_, n, nullptr, &v);
                out += "s16 " + std::to_string(v);
                break;
            }
            case kazTypeS32: {
                int32_t v = 0;
                _KAZNGS4(context_, n, nullptr, &v);
                out += "s32 " + std::to_string(v);
                break;
            }
            case kazTypeSignedWord: {
                int16_t v = 0;
                _KAZNGSW(context_, n, nullptr, &v);
                out += "sword " + std::to_string(v);
                break;
            }
            case kazTypeMeasure: {
                kazMeasure m{};
                _KAZNGL(context_, n, nullptr, &m);
                out +=
                    "measure " + std::to_string(m.unit) + " " + std::to_string(m.axis) + " " + std::to_string(m.value);
                break;
            }
            case kazTypeBlob:
                blob(n, depth, out);
                break;
            case kazTypeChars: {
                uint32_t length = 0;
                char* text = nullptr;
                _KAZNGCH(context_, n, nullptr, &length, &text);
                if (length == 0)
                    out += "chars null";
                else
                    out += "chars " + quoted(std::string_view(text, strnlen(text, length)), true);
                _KAZCFR(context_, text);
                break;
            }
            case kazTypeString:
                text(n, depth, out);
                break;
            case kazTypeList:
            case kazTypeRecord: {
                out += type == kazTypeList ? "list {\n" : "record {\n";
                for (kazNode* child = _KAZNFD(context_, n, "@first"); child;
                     child = _KAZNFD(context_, child, "@next")) {
                    indent(depth + 1, out);
                    if (type == kazTypeRecord) {
                        char* name = nullptr;
                        uint16_t length = 0;
                        _KAZNNM(context_, n, child, 64, &length, &name);
                        out += name_text(name ? name : "") + ": ";
                        _KAZCFR(context_, name);
                    }
                    node(child, depth + 1, out);
                }
                indent(depth, out);
                out += "}";
                break;
            }
            default:
                failed_ = "a node of type " + std::to_string(type) + " has no text form";
                break;
        }
        out += "\n";
    }

    void blob(kazNode* n, int depth, std::string& out) {
        static const char digits[] = "0123456789abcdef";
        uint32_t length = 0;
        void* bytes = nullptr;
        _KAZNGB(context_, n, nullptr, &length, &bytes);
        auto* b = static_cast<const unsigned char*>(bytes);
        out += "blob [";
        for (uint32_t i = 0; i < length; ++i) {
            if (i % 32 == 0) {
                out += "\n";
                indent(depth + 1, out);
            }
            out += digits[b[i] >> 4];
            out += digits[b[i] & 15];
        }
        if (length) {
            out += "\n";
            indent(depth, out);
        }
        out += "]";
        _KAZCFR(context_, bytes);
    }

    void text(kazNode* n, int depth, std::string& out) {
        yvString s{nullptr, 0, 0};
        _KAZNGSG(context_, n, nullptr, &s);
        out += "text " + quoted(std::string_view(s.text ? s.text : "", s.length), s.charset == text_charset);
        if (s.charset != text_charset) out += " charset " + std::to_string(s.charset);
        _KAZCFR(context_, s.text);
        std::string translated;
        for (const Language& language : languages_) {
            yvString t{nullptr, 0, 0};
            if (_KAZYGS(context_, file_, language.table, serial_, number_, &t) != 0) continue;
            indent(depth + 1, translated);
            translated += language.code + ": " + quoted(std::string_view(t.text, t.length), t.charset == text_charset);
            if (t.charset != text_charset) translated += " charset " + std::to_string(t.charset);
            translated += "\n";
            _KAZCFR(context_, t.text);
        }
        if (!translated.empty()) {
            out += " {\n" + translated;
            indent(depth, out);
            out += "}";
        }
        ++number_;
    }

    yvContext* context_;
    kazFile* file_;
    std::vector<Language> languages_;
    uint32_t serial_ = 0, number_ = 0;
    std::string failed_;
};

bool is_compound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char first[8] = {};
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return in.read(reinterpret_cast<char*>(first), 8) && std::memcmp(first, signature, 8) == 0;
}

}  // namespace

bool compile(yvContext* context, std::string_view source, const std::string& source_name, const std::string& output,
             std::string& error) {
    Document doc;
    try {
        Parser parser(source, std::filesystem::path(source_name).parent_path());
        doc = parser.document();
    } catch (const ParseError& e) {
        error = source_name + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message;
        return false;
    }
    return write_file(context, doc, output, source_name, error);
}

bool dump(yvContext* context, const std::string& path, std::string& out, std::string& error) {
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = path.c_str();
    kazFile* file = _KAZFOP(context, &options);
    if (!file) {
        error = path + ": not a resource file, or it cannot be read";
        return false;
    }
    uint16_t conversion = _KAZGCST(context);
    _KAZSCST(context, 0);  // texts as stored, with their own character sets
    _KAZYSL(context, file, "___", nullptr);
    char description[257] = {};
    _KAZFGD(context, file, sizeof description, description);
    char language[4] = {};
    _KAZYGBL(context, file, language);
    out = "# resource text written by defkit-rc\n";
    out += "file {\n";
    if (is_compound(path)) out += "  kind \"OLE2STG\"\n";
    if (*description) out += "  description " + quoted(description, true) + "\n";
    out += "  language " + quoted(language, true) + "\n}\n";

    std::vector<Language> languages;
    uint16_t tables = _KAZYQL(context, file, nullptr);
    if (tables > 1) {
        std::vector<std::array<char, 4>> codes(tables);
        std::vector<char*> pointers(tables);
        for (size_t i = 0; i < tables; ++i) pointers[i] = codes[i].data();
        _KAZYQL(context, file, pointers.data());
        for (size_t i = 1; i < tables; ++i) {
            int32_t table = _KAZYFD(context, file, codes[i].data());
            if (table > 0 && table != kazDefaultTable) languages.push_back({codes[i].data(), uint32_t(table)});
        }
        std::sort(languages.begin(), languages.end(),
                  [](const Language& a, const Language& b) { return a.code < b.code; });
    }
    uint16_t count = _KAZRNO(context, file);
    std::vector<kazEntryHeader> entries(count);
    count = _KAZRLH(context, file, 0, entries.data(), count);
    entries.resize(count);
    std::sort(entries.begin(), entries.end(), [](const kazEntryHeader& a, const kazEntryHeader& b) {
        int t = std::strcmp(a.type, b.type);
        return t != 0 ? t < 0 : std::strcmp(a.name, b.name) < 0;
    });
    Dumper dumper(context, file, languages);
    for (const kazEntryHeader& entry : entries) {
        out += "\n";
        dumper.resource(entry, out);
    }
    _KAZSCST(context, conversion);
    _KAZFCL(context, file);
    if (!dumper.failure().empty()) {
        error = path + ": " + dumper.failure();
        return false;
    }
    return true;
}

}  // namespace defkit::text
