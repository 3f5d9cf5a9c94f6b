// Pages: counting lines, ending a page with its bottom title, pausing, and starting the next with its
// top title and headings.

#include <algorithm>
#include <cstdio>

#include "command_text.h"
#include "engine.h"
#include "text_width.h"

namespace querline::report {
namespace {

// Counts the lines left on a page and turns the page when the next output would run into the
// bottom title's room. count_lines decides this and calls new_page, which prints the bottom title,
// refills lines_left_ and puts out the top title, leaving headings to start_line through
// headings_due_. Page lines and centred titles go through emit_counted, which lowers the count
// without starting a page.
constexpr size_t date_length = 10;

int digits_of(int page) {
    if (page > 9999) return 5;
    if (page >= 1000) return 4;
    if (page >= 100) return 3;
    if (page > 9) return 2;
    return 1;
}

// The page text with its marker ("&P", else "&p") replaced by the page number.
std::string page_text(std::string text, int page) {
    // Only the first marker is replaced, and "&P" wins even over an earlier "&p". A digit after it
    // sets the least width: "&P3" on page 7 gives "  7", while a longer number is never cut.
    size_t marker = text.find("&P");
    if (marker == std::string::npos) marker = text.find("&p");
    if (marker == std::string::npos) return text;
    size_t length = 2;
    int width = digits_of(page);
    if (marker + 2 < text.size() && text[marker + 2] >= '0' && text[marker + 2] <= '9') {
        width = text[marker + 2] - '0';
        length = 3;
    }
    std::string number = std::to_string(page);
    if (static_cast<int>(number.size()) < width) number.insert(0, static_cast<size_t>(width) - number.size(), ' ');
    return text.replace(marker, length, number);
}

}  // namespace

void ReportEngine::Impl::count_lines(int count) {
    if (settings_.page_size == 0) return;
    int bottom = bottom_lines();
    if (lines_left_ - bottom < 0) top_of_page_ = true;
    // With 5 lines left and 2 kept for the bottom, a count of 3 still fits and 4 turns the page. A
    // count of 0 never does.
    if (count > 0 && lines_left_ - bottom - count < 0) {
        set_new_values();
        new_page();
    }
    lines_left_ -= count;
}

void ReportEngine::Impl::emit_counted(std::string_view text) {
    if (!host_.interrupted()) host_.print(text);
    // Counted even when interrupted; otherwise the padding loop in print_bottom_title would never
    // end.
    if (settings_.page_size != 0) --lines_left_;
}

void ReportEngine::Impl::new_page() {
    if (settings_.page_size == 0 || in_page_change_ || in_bottom_title_ || host_.interrupted()) return;
    // Stops output made during the change from starting another page; start_line sets the same
    // flag while it prints headings.
    in_page_change_ = true;
    separator_pending_ = false;  // the page it would have begun begins now
    if (!break_definitions_.empty() && break_definitions_.front().kind == BreakKind::page && page_break_) {
        page_computes_ = true;
        ActiveBreak* only[] = {page_break_};
        bool saved_first = first_row_;
        test_breaks(only);
        // Testing the page break alone must not alter the first-row state of the ordinary breaks.
        first_row_ = saved_first;
        page_computes_ = false;
    }
    print_bottom_title();
    // Refilled only after the bottom title, whose padding depends on the old page's count.
    lines_left_ = settings_.page_size;
    pause();
    if (settings_.new_page > 0)
        for (int i = 0; i < settings_.new_page; ++i) emit_counted("\n");
    else
        host_.print("\f");
    // Raised before the top title, so that shows the new number; while it is still 0,
    // print_bottom_title prints nothing.
    ++page_number_;
    if (top_title_.on) {
        if (top_title_.old_style) {
            print_page_line();
            print_title(top_title_);
            emit_counted("\n");
        } else {
            print_title(top_title_);
        }
    }
    if (settings_.heading)
        headings_due_ = true;
    else
        carried_lines_ = 0;
    // Lets print_row and print_columns show values that duplicates would otherwise hide.
    top_of_page_ = true;
    in_page_change_ = false;
}

void ReportEngine::Impl::print_bottom_title() {
    if (in_bottom_title_ || page_number_ == 0 || embedded_start_ || host_.interrupted()) return;
    in_bottom_title_ = true;
    if (bottom_title_.on) {
        while (settings_.page_size != 0 && lines_left_ > bottom_title_.line_count) emit_counted("\n");
        print_title(bottom_title_);
    }
    in_bottom_title_ = false;
}

void ReportEngine::Impl::print_page_line() {
    const int line_size = settings_.line_size;
    // Read on page 1 and then kept, so later pages repeat the same date text.
    if (page_number_ == 1 || date_text_.empty()) date_text_ = host_.date_text();
    std::string left;
    if (auto date = host_.variable("_date"))
        left = date->text;
    else
        left = date_text_.substr(0, date_length);
    int left_width = 0;
    left.resize(prefix_fitting(left, line_size, left_width));

    std::string right;
    if (auto page = host_.variable("_page"))
        right = page_text(page->text, page_number_);
    else
        right = page_text(host_.message_text(ReportText::default_page_text, {}), page_number_);
    int right_width = display_width(right);

    std::string line = left;
    if (right_width <= line_size) {
        // In 80 columns, a right text of 10 starts at 70. If the left text takes 75, it would end
        // at 85 and is dropped whole.
        int start = std::max(line_size - right_width, left_width);
        line.append(static_cast<size_t>(start - left_width), ' ');
        if (start + right_width <= line_size) line += right;
    }
    emit_counted(line + "\n");
}

void ReportEngine::Impl::print_title(const TitleDefinition& title) {
    const int line_size = settings_.line_size;
    auto centred = [&](std::string_view piece) {
        std::string text = host_.substitute(piece);
        // Replaced before measuring, so a title piece stays one line and is counted as one.
        for (char& c : text)
            if (c == '\0' || c == '\t' || c == '\n') c = ' ';
        int used = 0;
        text.resize(prefix_fitting(text, line_size, used));
        std::string line(static_cast<size_t>((line_size - used) / 2), ' ');
        line += text;
        emit_counted(line + "\n");
    };
    if (title.text.empty()) {
        std::string sql = host_.sql_text();
        while (!sql.empty() && is_blank(sql.back())) sql.pop_back();
        centred(sql);
        return;
    }
    if (!title.old_style) {
        if (page_computes_) {
            host_.print_message(ReportText::title_during_page_summary, {});
            return;
        }
        int count = 0;
        run_title_clauses(title.text, count, true);
        return;
    }
    std::string_view text = title.text;
    // Each separator ends a centred line, so a trailing one adds a blank line. With no separator
    // set, the text is one line.
    for (;;) {
        size_t end = title.separator ? text.find(title.separator) : std::string_view::npos;
        centred(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void ReportEngine::Impl::pause() {
    if (!settings_.pause) return;
    if (!settings_.pause_text.empty()) host_.print(settings_.pause_text);
    if (!host_.wait_for_key() && !host_.interrupted()) host_.exit_program();
}

}  // namespace querline::report
