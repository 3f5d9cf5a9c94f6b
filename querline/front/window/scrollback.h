// The scroll-back of the terminal window: the newest lines written or typed, at most `length` of them,
// each at most `width` cells wide. Lines are numbered from the first line ever held, so that a selection
// or a find position keeps pointing at its text while old lines fall off the top.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace querline::window {

class Scrollback {
  public:
    static constexpr int min_width = 80, max_width = 1000;
    static constexpr int min_length = 100, max_length = 2000;

    Scrollback(int width = min_width, int length = min_length);

    int width() const { return width_; }
    int length() const { return length_; }
    /// Number of the oldest line held, and one past the newest (the current line).
    std::uint64_t first() const { return dropped_; }
    std::uint64_t end() const { return dropped_ + lines_.size(); }
    std::uint64_t current_number() const { return end() - 1; }
    bool holds(std::uint64_t number) const { return number >= first() && number < end(); }
    const std::string& line(std::uint64_t number) const { return lines_[std::size_t(number - dropped_)]; }
    std::string& current() { return lines_.back(); }
    const std::string& current() const { return lines_.back(); }

    /// Adds as much of the text as fits into the current line's width; returns the bytes taken.
    std::size_t append(std::string_view text);
    /// Starts a new current line, dropping the oldest one when the scroll-back is full.
    void new_line();
    void clear();
    /// A new size: the newest lines stay, each cut to the new width.
    void resize(int width, int length);

  private:
    int width_;
    int length_;
    std::deque<std::string> lines_;
    std::uint64_t dropped_ = 0;
};

}  // namespace querline::window
