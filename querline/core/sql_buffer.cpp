/*
 * Keeps SQL text as lines, with a current index and a running byte count that charges each line
 * its length plus one. Insert and replace consult can_grow before changing anything, so a refused
 * edit leaves the buffer untouched; load recounts from the image instead.
 */
#include "querline/core/sql_buffer.h"
#include <algorithm>

namespace querline {

SqlBuffer::Grow SqlBuffer::can_grow(std::size_t extra_bytes, std::size_t extra_lines) const {
    // Reaching max_bytes exactly is refused: with 10 bytes left, 9 fit.
    if (extra_bytes >= max_bytes - bytes_) return Grow::text_full;
    if (lines_.size() + extra_lines > max_lines) return Grow::index_full;
    return Grow::ok;
}

SqlBuffer::Grow SqlBuffer::insert(std::size_t position, std::string_view text) {
    if (Grow g = can_grow(text.size() + 1, 1); g != Grow::ok) return g;
    position = std::min(position, lines_.size());
    lines_.insert(lines_.begin() + std::ptrdiff_t(position), std::string(text));
    bytes_ += text.size() + 1;
    current_ = position;
    return Grow::ok;
}

SqlBuffer::Grow SqlBuffer::replace(std::size_t index, std::string_view text) {
    std::string& line = lines_.at(index);
    // Edits that don't lengthen the line skip the limit check.
    if (text.size() > line.size())
        if (Grow g = can_grow(text.size() - line.size(), 0); g != Grow::ok) return g;
    bytes_ = bytes_ - line.size() + text.size();
    // The temporary copies text before line changes, so text may view this same line.
    line = std::string(text);
    return Grow::ok;
}

void SqlBuffer::erase(std::size_t index) {
    bytes_ -= lines_.at(index).size() + 1;
    lines_.erase(lines_.begin() + std::ptrdiff_t(index));
    // The following line becomes current, or the new last one: erasing index 2 of 3 gives 1.
    if (lines_.empty())
        current_ = 0;
    else if (index < lines_.size())
        current_ = index;
    else
        current_ = lines_.size() - 1;
}

void SqlBuffer::clear() {
    lines_.clear();
    current_ = 0;
    bytes_ = 0;
}

std::string SqlBuffer::text() const {
    std::string out;
    // Lines "a" and "bc" count 5 but yield 4 characters, as no newline follows the last.
    out.reserve(bytes_);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    return out;
}

void SqlBuffer::load(const BufferImage& image) {
    lines_ = image.lines;
    bytes_ = 0;
    for (const std::string& line : lines_) bytes_ += line.size() + 1;
    current_ = lines_.empty() ? 0 : lines_.size() - 1;
}

}  // namespace querline
