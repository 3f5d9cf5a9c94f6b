#pragma once
// Message catalogues: numbered texts read from `<facility><language>.cat` files (one message a line:
// number, blanks, text; '#' lines and blank lines ignored; \n, \t and \\ escapes), and type-safe
// formatting of their texts with {}-placeholders. A text with a bad placeholder or too few arguments
// never fails: it is shown as it stands, followed by the arguments.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace base {

/// One formatting argument, type-erased. It refers to (does not copy) text arguments, so it must not
/// outlive the argument it was made from; format_message's variadic form takes care of that.
class FormatArg {
  public:
    enum class Kind : std::uint8_t { signed_integer, unsigned_integer, floating, text, character, boolean, pointer };

    FormatArg(bool value) : kind_(Kind::boolean) { number_.b = value; }
    FormatArg(char value) : kind_(Kind::character) { number_.c = value; }
    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
        FormatArg(T value)
        : kind_(Kind::signed_integer) {
        number_.i = value;
    }
    template <class T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>)
        FormatArg(T value)
        : kind_(Kind::unsigned_integer) {
        number_.u = value;
    }
    FormatArg(double value) : kind_(Kind::floating) { number_.d = value; }
    FormatArg(float value) : FormatArg(static_cast<double>(value)) {}
    FormatArg(std::string_view value) : kind_(Kind::text), text_(value) {}
    FormatArg(const std::string& value) : FormatArg(std::string_view(value)) {}
    FormatArg(const char* value) : FormatArg(std::string_view(value ? value : "(null)")) {}
    FormatArg(char* value) : FormatArg(static_cast<const char*>(value)) {}
    FormatArg(const void* value) : kind_(Kind::pointer) { number_.p = value; }

    Kind kind() const { return kind_; }
    long long as_signed() const { return number_.i; }
    unsigned long long as_unsigned() const { return number_.u; }
    double as_double() const { return number_.d; }
    char as_char() const { return number_.c; }
    bool as_bool() const { return number_.b; }
    const void* as_pointer() const { return number_.p; }
    std::string_view as_text() const { return text_; }

  private:
    Kind kind_;
    union {
        long long i;
        unsigned long long u;
        double d;
        char c;
        bool b;
        const void* p;
    } number_{};
    std::string_view text_;
};

/// Formats `pattern` ({fmt} syntax: {}, {0}, {1:>5}) with the arguments. On a bad pattern or too few
/// arguments the pattern is returned unchanged, followed by each argument after a blank.
std::string format_message(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string format_message(std::string_view pattern, const Args&... args) {
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(false)};
    return format_message(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

enum class CatalogueStatus {
    open,        // read; texts are available
    missing,     // the file does not exist
    unreadable,  // the file exists but could not be read
};

/// The texts of one catalogue file, kept in memory. Texts returned by text() stay valid while the
/// catalogue lives.
class Catalogue {
  public:
    /// An empty catalogue with status `missing`.
    Catalogue() = default;

    /// Reads the catalogue file at `path`.
    static Catalogue load(const std::filesystem::path& path);

    /// The file name of a facility's catalogue: the facility in lower case, the language, ".cat".
    static std::string file_name(std::string_view facility, std::string_view language);

    /// The directory of the message catalogues: the directory named by configuration value `key` (the
    /// program's home, e.g. "QUEL31") when that is set and not empty, else the program's data directory;
    /// in either case followed by "messages".
    static std::filesystem::path directory(std::string_view key);

    /// Reads the catalogue of `facility` (any case) in `language` from directory(key).
    static Catalogue open(std::string_view key, std::string_view facility, std::string_view language);

    CatalogueStatus status() const { return status_; }
    const std::filesystem::path& path() const { return path_; }

    /// The text of message `number`, or nullopt when the catalogue has none.
    std::optional<std::string_view> text(int number) const;

    /// Message `number` formatted with the arguments; for a message that is missing, a line that says so
    /// with the number and the catalogue's file name.
    template <class... Args>
    std::string format(int number, const Args&... args) const {
        const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(false)};
        return format_list(number, std::span<const FormatArg>(list, sizeof...(Args)));
    }
    std::string format_list(int number, std::span<const FormatArg> args) const;

    /// Line numbers (1-based) of lines that were neither comments, blank, nor "number text".
    const std::vector<int>& bad_lines() const { return bad_lines_; }

    std::size_t size() const { return texts_.size(); }

  private:
    CatalogueStatus status_ = CatalogueStatus::missing;
    std::filesystem::path path_;
    std::unordered_map<int, std::string> texts_;
    std::vector<int> bad_lines_;
};

}  // namespace base
