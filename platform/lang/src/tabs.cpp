#include <platform/lang/convert.h>

namespace lang {

namespace {
constexpr int tab_width = 8;
}

std::string blanks_to_tabs(std::string_view line, const Charset& charset, int start_column) {
    std::string result;
    result.reserve(line.size());
    std::size_t kept = 0;  // length of result up to its last character that is not a blank or tab
    int column = start_column;
    int pending_blanks = 0;  // blanks read but not yet written

    for (std::size_t pos = 0; pos < line.size();) {
        const char byte = line[pos];
        if (byte != ' ' && byte != '\t' && static_cast<unsigned char>(byte) < 0x80 && charset.ascii_based()) {
            result.append(static_cast<std::size_t>(pending_blanks), ' ');
            pending_blanks = 0;
            result += byte;
            column += byte >= 0x20 && byte < 0x7F ? 1 : 0;
            kept = result.size();
            ++pos;
            continue;
        }
        const std::size_t length = charset.char_length(line, pos);
        const std::string_view character = line.substr(pos, length);
        pos += length;
        if (character == " ") {
            ++pending_blanks;
            ++column;
            if (column % tab_width == 0) {
                result.append(pending_blanks >= 2 ? std::string_view("\t") : std::string_view(" "));
                pending_blanks = 0;
            }
            continue;
        }
        result.append(static_cast<std::size_t>(pending_blanks), ' ');
        pending_blanks = 0;
        if (character == "\t") {
            column = (column / tab_width + 1) * tab_width;
            result += '\t';
            continue;
        }
        column += charset.char_width(character);
        result.append(character);
        kept = result.size();
    }
    result.resize(kept);
    return result;
}

}  // namespace lang
