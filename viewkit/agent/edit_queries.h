// The field queries answered from a native edit control: its kind, its lines and its selection. The text of
// a password edit is never given out. Shared by the toolkit's handlers and the agent's own.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <platform/window/window.h>

#include <viewkit/agent.h>

namespace viewkit::edit_queries {

inline bool is_edit(win::HWND hwnd) {
    char name[uiQaClassNameSize] = {};
    return hwnd && win::IsWindow(hwnd) && win::GetClassName(hwnd, name, sizeof name) > 0 &&
           std::string_view(name) == "Edit";
}

inline int attributes(win::HWND hwnd) {
    auto style = static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
    int bits = uiQaFieldPresent;
    if (style & win::ES_READONLY) bits |= uiQaFieldReadOnly;
    if (style & win::ES_MULTILINE) bits |= uiQaFieldMultiLine;
    if (style & win::ES_PASSWORD) bits |= uiQaFieldSecure;
    return bits;
}

/// Lines of a text whose breaks are CR LF or LF.
inline std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

inline int count_characters(std::string_view text) {
    int count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

/// Calls back for each line; a secure field gives nothing.
inline int enumerate_lines(win::HWND hwnd, uiQaLineCallback callback, uintptr_t user_data) {
    if (!callback || (attributes(hwnd) & uiQaFieldSecure)) return 0;
    uint32_t number = 0;
    for (const std::string& line : split_lines(win::GetWindowTextString(hwnd)))
        if (int answer = callback(number++, line.c_str(), user_data)) return answer;
    return 0;
}

/// A byte offset of the edit's text as a line and a character position in it.
inline void position_of(std::string_view text, std::size_t offset, int32_t* line, int32_t* column) {
    offset = std::min(offset, text.size());
    std::string_view before = text.substr(0, offset);
    std::size_t line_start = before.rfind('\n');
    line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
    int32_t lines = 0;
    for (char c : before)
        if (c == '\n') ++lines;
    *line = lines;
    *column = count_characters(before.substr(line_start));
}

/// The byte offset of a line and character position; clamped to the text.
inline std::size_t offset_of(std::string_view text, int32_t line, int32_t column) {
    std::size_t at = 0;
    for (int32_t i = 0; i < line && at < text.size(); ++i) {
        std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    for (int32_t i = 0; i < column && at < text.size() && text[at] != '\r' && text[at] != '\n'; ++i) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

inline int get_selection(win::HWND hwnd, uiQaRange* out) {
    if (!out) return 0;
    std::string text = win::GetWindowTextString(hwnd);
    auto answer = static_cast<uint32_t>(win::SendMessage(hwnd, win::EM_GETSEL, 0, 0));
    position_of(text, win::LOWORD(answer), &out->start_line, &out->start);
    position_of(text, win::HIWORD(answer), &out->end_line, &out->end);
    return 1;
}

inline int set_selection(win::HWND hwnd, const uiQaRange* range) {
    if (!range) return 0;
    std::string text = win::GetWindowTextString(hwnd);
    auto start = static_cast<win::WORD>(offset_of(text, range->start_line, range->start));
    auto end = static_cast<win::WORD>(offset_of(text, range->end_line, range->end));
    win::SendMessage(hwnd, win::EM_SETSEL, 0, win::MAKELPARAM(start, end));
    return 1;
}

}  // namespace viewkit::edit_queries
