/*
 * Turns a message catalogue file into a map from number to text and formats messages from it.
 * open() builds the path from the configured directory and the file name and passes it to load(),
 * which reads the whole file and parses it line by line, so later lookups don't touch the disk.
 * Load problems come back inside the object: a status tells a missing file from an unreadable one,
 * and malformed lines are noted by line number and skipped. format_list() uses a fixed text when a
 * number has no entry.
 */
#include <platform/base/catalogue.h>
#include <platform/base/config.h>
#include <platform/base/files.h>
#include <platform/base/paths.h>

#include <cctype>
#include <cerrno>
#include <charconv>

namespace base {

namespace fs = std::filesystem;

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// A backslash and the character after it are consumed as a pair, so two backslashes followed by n
// give one backslash and the letter n, not a line end. A lone backslash at the end is kept.
std::string unescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        switch (text[i + 1]) {
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case '\\':
                result += '\\';
                break;
            default:
                result += text[i];
                continue;  // not an escape: keep the backslash
        }
        ++i;
    }
    return result;
}

std::string_view strip_leading_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

}  // namespace

// Only the facility is lower-cased: "ABC" with "us" gives "abcus.cat", and a language in capitals
// stays so.
std::string Catalogue::file_name(std::string_view facility, std::string_view language) {
    std::string name;
    for (char c : facility) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + std::string(language) + ".cat";
}

fs::path Catalogue::directory(std::string_view key) {
    const auto home = config_value(key);
    const fs::path root = home && !home->empty() ? fs::path(*home) : program_data_dir();
    return root / "messages";
}

Catalogue Catalogue::open(std::string_view key, std::string_view facility, std::string_view language) {
    return load(directory(key) / file_name(facility, language));
}

Catalogue Catalogue::load(const fs::path& path) {
    Catalogue catalogue;
    catalogue.path_ = path;
    std::error_code error;
    const auto content = read_file(path, &error);
    if (!content) {
        catalogue.status_ =
            error == std::errc::no_such_file_or_directory ? CatalogueStatus::missing : CatalogueStatus::unreadable;
        return catalogue;
    }
    catalogue.status_ = CatalogueStatus::open;

    std::string_view rest = *content;
    int line_number = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view body = strip_leading_blanks(line);
        if (body.empty() || body.front() == '#') continue;

        int number = 0;
        // Parsing stops at the first character that isn't part of the number: "12 text" gives 12
        // with the tail " text", while "12abc" leaves "abc" and is refused below for want of a
        // blank.
        const auto [after, failure] = std::from_chars(body.data(), body.data() + body.size(), number);
        const std::string_view tail(after, static_cast<std::size_t>(body.data() + body.size() - after));
        const bool separated = tail.empty() || is_blank(tail.front());
        // The first text for a number wins; a repeated number is recorded as a bad line. So is one
        // too large for an int.
        if (failure != std::errc() || !separated || catalogue.texts_.count(number)) {
            catalogue.bad_lines_.push_back(line_number);
            continue;
        }
        // Blanks are stripped before unescaping, so a text can still begin with a tab written as
        // \t. A number alone on its line gives an empty text, which counts as present.
        catalogue.texts_.emplace(number, unescape(strip_leading_blanks(tail)));
    }
    return catalogue;
}

std::optional<std::string_view> Catalogue::text(int number) const {
    const auto it = texts_.find(number);
    if (it == texts_.end()) return std::nullopt;
    return std::string_view(it->second);
}

std::string Catalogue::format_list(int number, std::span<const FormatArg> args) const {
    if (const auto pattern = text(number)) return format_message(*pattern, args);
    const std::string file = path_.filename().string();
    const FormatArg where[] = {number, file};
    return format_message("Message {} is missing from {}", std::span<const FormatArg>(where));
}

}  // namespace base
