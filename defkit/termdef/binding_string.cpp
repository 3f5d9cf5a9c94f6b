// Binding strings: blank-separated key tokens, each a run of modifier words and one key word joined by blanks or
// "+", turned into the key records that key-binding tables compare.
#include <defkit/defkit.h>
#include <defkit/termdef.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool separator(char c) { return c == ' ' || c == '\t' || c == '+'; }

std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

/// Walks the words of a binding string. Quotes (double, single, back) open a stretch that only the same quote
/// closes, inside which blanks and "+" are ordinary; the quotes stay part of the word.
class WordReader {
public:
    explicit WordReader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }

    void skip_separators() {
        while (!at_end() && separator(text_[pos_])) ++pos_;
    }

    /// The next word, and after it the following blanks and "+" are skipped; `joined` tells whether a "+" was
    /// among them.
    std::string_view next(bool* joined = nullptr) {
        std::size_t start = pos_;
        char quote = 0;
        while (!at_end()) {
            char c = text_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (separator(c)) {
                break;
            } else if (c == '"' || c == '\'' || c == '`') {
                quote = c;
            }
            ++pos_;
        }
        std::string_view word = text_.substr(start, pos_ - start);
        bool plus = false;
        while (!at_end() && separator(text_[pos_])) plus |= text_[pos_++] == '+';
        if (joined) *joined = plus;
        return word;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::size_t count_tokens(std::string_view text) {
    WordReader reader(text);
    reader.skip_separators();
    std::size_t count = 0;
    bool continues = false;
    while (!reader.at_end()) {
        bool joined = false;
        if (reader.next(&joined).empty()) break;
        if (!continues) ++count;
        continues = joined;
    }
    return count;
}

template <typename Row>
const Row* find_row(const Row* rows, std::string_view name) {
    const Row* end = rows;
    while (end->name) ++end;
    const Row* row = std::lower_bound(rows, end, name, [](const Row& r, std::string_view n) {
        return std::string_view(r.name) < n;
    });
    return row != end && std::string_view(row->name) == name ? row : nullptr;
}

bool key_name_to_virtual(yvContext* context, std::string_view name, uint32_t* out) {
    std::string copy(name);
    uiString text{copy.data(), static_cast<int16_t>(std::min<std::size_t>(copy.size(), INT16_MAX)), 0};
    return _UIKYCFN(context, &text, out) == uiOk;
}

/// Fills the key code or the character of `key` from a key word; false when the word is no key.
bool key_from_word(yvContext* context, std::string_view word, yvKey* key) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        uint32_t virtual_key = 0;
        if (!key_name_to_virtual(context, word.substr(1, word.size() - 2), &virtual_key)) return false;
        key->keycap = virtual_key;
        return true;
    }
    if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') {
        key->keyval = static_cast<unsigned char>(word[1]);
        return true;
    }
    if (const yvtKeyName* row = find_row(_YVTKSKP, upper(word))) {
        uint32_t virtual_key = _UIKYCFS(context, row->number);
        if (virtual_key == 0) return false;
        key->keycap = virtual_key;
        return true;
    }
    uint32_t virtual_key = 0;
    bool named = key_name_to_virtual(context, word, &virtual_key);
    if (word.size() == 1 && (!named || virtual_key == static_cast<unsigned char>(word[0]))) {
        key->keyval = static_cast<unsigned char>(word[0]);
        return true;
    }
    if (!named) return false;
    key->keycap = virtual_key;
    return true;
}

void report(char* message, size_t size, std::string_view word) {
    if (!message || size == 0) return;
    std::size_t n = std::min(word.size(), size - 1);
    if (n) std::memcpy(message, word.data(), n);
    message[n] = '\0';
}

}  // namespace

DEFKIT_API int _YVTPRS(yvContext* context, const uiString* string, yvBinding* binding, char* message, size_t size) {
    report(message, size, {});
    if (!binding) return yvtBadArgument;
    binding->keys = nullptr;
    binding->key_count = 0;
    if (!string || (!string->text && string->length != 0)) return yvtBadArgument;
    std::string_view text;
    if (string->text) {
        text = string->length < 0 ? std::string_view(string->text)
                                  : std::string_view(string->text, static_cast<std::size_t>(string->length));
        text = text.substr(0, text.find('\0'));
    }
    std::size_t counted = count_tokens(text);
    if (counted == 0) return yvtNoKey;

    std::vector<yvKey> keys;
    WordReader reader(text);
    while (true) {
        reader.skip_separators();
        if (reader.at_end()) break;
        yvKey key{0, 0, 0, string->charset};
        while (!reader.at_end()) {
            std::string_view word = reader.next();
            if (word.empty()) break;
            if (const yvtModifierName* row = find_row(_YVTKMDP, upper(word))) {
                key.modifiers |= row->mask;
                continue;
            }
            if (!key_from_word(context, word, &key)) {
                report(message, size, word);
                return yvtBadKey;
            }
            break;
        }
        keys.push_back(key);
    }
    if (keys.size() > counted) {
        // Keys joined by "+" ("A+B") make more keys than tokens were counted.
        return yvtBadKey;
    }
    auto* array = static_cast<yvKey*>(_KAZCAL(context, keys.size() * sizeof(yvKey)));
    if (!array) return yvtNoMemory;
    std::copy(keys.begin(), keys.end(), array);
    binding->keys = array;
    binding->key_count = keys.size();
    return yvtOk;
}

namespace {

char* join(std::initializer_list<const char*> words, char* buffer) {
    std::string joined;
    bool first = true;
    for (const char* word : words) {
        if (!first) joined += '-';
        joined += word ? word : "";
        first = false;
    }
    if (!buffer) {
        buffer = static_cast<char*>(std::malloc(joined.size() + 1));
        if (!buffer) return nullptr;
    }
    std::memcpy(buffer, joined.c_str(), joined.size() + 1);
    return buffer;
}

}  // namespace

DEFKIT_API char* _YVTUBSN(const char* first, const char* second, char* buffer) { return join({first, second}, buffer); }

DEFKIT_API char* _YVTUBTN(const char* first, const char* second, const char* third, char* buffer) {
    return join({first, second, third}, buffer);
}
