// The SQL buffer: the numbered lines of the statement being entered or last run, with a current line.
// One working area is edited; saved images of it are the SQL buffer, the command buffer and buffer variables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace querline {

/// A saved copy of the working area's lines.
struct BufferImage {
    std::vector<std::string> lines;
    std::size_t current = 0;
};

class SqlBuffer {
  public:
    /// The working area holds at most this many bytes, counting one separator per line.
    static constexpr std::size_t max_bytes = 65535;
    static constexpr std::size_t max_lines = 10922;

    enum class Grow { ok, text_full, index_full };

    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& line(std::size_t index) const { return lines_[index]; }
    /// 0-based index of the current line (0 for an empty buffer).
    std::size_t current() const { return current_; }
    void set_current(std::size_t index) { current_ = lines_.empty() ? 0 : std::min(index, lines_.size() - 1); }
    std::size_t bytes() const { return bytes_; }

    /// Whether `extra_bytes` more text in `extra_lines` more lines fit.
    Grow can_grow(std::size_t extra_bytes, std::size_t extra_lines) const;
    /// Inserts the text as line `position` (clamped to 0 .. size) and makes it current.
    Grow insert(std::size_t position, std::string_view text);
    /// Replaces the text of one line.
    Grow replace(std::size_t index, std::string_view text);
    void erase(std::size_t index);
    void clear();

    /// The statement text: the lines joined by newlines.
    std::string text() const;

    BufferImage save() const { return {lines_, current_}; }
    void load(const BufferImage& image);

  private:
    std::vector<std::string> lines_;
    std::size_t current_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace querline
