/*
 * Holds the lines in a deque whose back is the current line; the constructor, new_line and clear
 * each leave one there. Lines taken off the front are counted in dropped_, which turns a line's
 * number into its index.
 */
#include "scrollback.h"

#include "screen_text.h"

namespace querline::window {

Scrollback::Scrollback(int width, int length) : width_(width), length_(length) { lines_.emplace_back(); }

std::size_t Scrollback::append(std::string_view text) {
    std::string& line = lines_.back();
    int used = text_cells(line);
    if (used >= width_) return 0;
    std::string_view head = text;
    // A tab's width depends on where it starts: measure the joined line.
    std::string joined = line;
    joined.append(text);
    std::string_view fits = head_within(joined, width_);
    // With 78 of 80 cells used, appending abc takes 2 bytes.
    std::size_t taken = fits.size() > line.size() ? fits.size() - line.size() : 0;
    line.append(head.substr(0, taken));
    return taken;
}

void Scrollback::new_line() {
    if (int(lines_.size()) >= length_) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.emplace_back();
}

void Scrollback::clear() {
    // Cleared lines count as dropped, so their numbers are not given out again.
    dropped_ += lines_.size();
    lines_.clear();
    lines_.emplace_back();
}

void Scrollback::resize(int width, int length) {
    while (int(lines_.size()) > length) {
        lines_.pop_front();
        ++dropped_;
    }
    for (std::string& line : lines_) line.resize(head_within(line, width).size());
    width_ = width;
    length_ = length;
}

}  // namespace querline::window
