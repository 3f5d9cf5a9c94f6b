/*
 * Lets the report engine run in memory, with no terminal or database. The engine pulls rows from a
 * VectorRows, described by the column helpers, and sends what it prints to a FakeHost, whose
 * public fields a test sets before a command and reads after it. Report text and numbered messages
 * are kept apart, so each can be compared alone. Where the engine asks for a message's wording,
 * the host takes it from a Catalogue, so those tests need the catalogue files at hand.
 */
#pragma once
// A host that records every printed line, answers messages with their number and arguments, keeps
// variables in a map, and a row source over rows given in the test.

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "querline/report/report.h"

namespace querline::report::testing {

/// The interpreter's own message texts, read from its catalogue files in the source tree.
class Catalogue {
  public:
    // An entry is a number, blanks and a text. Empty lines, lines starting with # and lines
    // without a blank are skipped; any other line must begin with a number, or std::stoi throws.
    explicit Catalogue(const std::string& file) {
        const std::string path = std::string(QUEL31_MESSAGES_DIR) + "/" + file;
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read the message catalogue " + path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            size_t blank = line.find_first_of(" \t");
            if (blank == std::string::npos) continue;
            size_t start = line.find_first_not_of(" \t", blank);
            std::string text;
            // When only blanks follow the number, the loop starts at the end of the line and the
            // text stays empty.
            for (size_t i = start == std::string::npos ? line.size() : start; i < line.size(); ++i) {
                // \n and \t become a newline and a tab, and any other escaped character stands for
                // itself. A backslash that ends the line is kept.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    char next = line[++i];
                    text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                } else {
                    text += line[i];
                }
            }
            // If a number occurs twice, the later text replaces the earlier one.
            texts_[std::stoi(line.substr(0, blank))] = text;
        }
    }
    // Fills the placeholders of a text, or returns nullopt for an unknown number. {} takes the
    // next argument in turn, while {1} picks by position from zero and doesn't advance that turn:
    // "{1} of {}" with a and b gives "b of a".
    std::optional<std::string> format(int number, std::initializer_list<std::string_view> args) const {
        auto found = texts_.find(number);
        if (found == texts_.end()) return std::nullopt;
        std::vector<std::string_view> list(args);
        std::string out;
        const std::string& text = found->second;
        size_t next = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            size_t close = text.find('}', i);
            // A brace that is never closed is copied as it stands.
            if (text[i] == '{' && close != std::string::npos) {
                std::string inside = text.substr(i + 1, close - i - 1);
                // Anything after a colon inside the braces is ignored.
                size_t index = inside.empty() ? next++ : std::stoul(inside.substr(0, inside.find(':')));
                // A placeholder without a matching argument yields nothing.
                if (index < list.size()) out += list[index];
                i = close;
            } else {
                out += text[i];
            }
        }
        return out;
    }

  private:
    std::map<int, std::string> texts_;
};

class FakeHost : public ReportHost {
  public:
    ReportSettings values;
    std::string output;                              // everything printed, in order
    std::vector<std::string> messages;               // "number: arg|arg" of every printed message
    std::map<std::string, VariableValue> variables;  // upper-case names
    std::vector<std::string> variable_log;           // "NAME=text" of every set
    std::string sql = "select * from t";
    bool interrupt = false;
    int pauses = 0;
    bool confirms = true;

    void print(std::string_view text) override { output += text; }
    // Lines are recorded as the spool file gets them, padded to LINESIZE.
    void print_line(std::string_view line, std::size_t blanks) override {
        // The line brings its own end as its last character. That is taken off so that the padding
        // can go before the newline: "ab\n" with 3 blanks is recorded as "ab", three blanks and a
        // newline.
        output.append(line.substr(0, line.size() - 1));
        output.append(blanks, ' ');
        output += '\n';
    }
    std::string message_text(ReportText number, std::initializer_list<std::string_view> args) override {
        // Static, so the file is read once, at the first request, and shared by all hosts in the
        // process.
        static const Catalogue kx2("kx2us.cat");
        // A number without a text gives "?", whereas feedback_text passes the nullopt on.
        std::string text = kx2.format(static_cast<int>(number), args).value_or("?");
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Messages are recorded apart from the report's lines, as "number: arg|arg".
    void print_message(ReportText number, std::initializer_list<std::string_view> args) override {
        std::string text = std::to_string(static_cast<int>(number));
        // The first argument follows a colon and later ones a bar, so sum and 2 under number 83
        // become "83: sum|2".
        bool first = true;
        for (auto arg : args) {
            text += first ? ": " : "|";
            text += arg;
            first = false;
        }
        messages.push_back(text);
    }
    std::optional<std::string> feedback_text(int number, std::initializer_list<std::string_view> args) override {
        static const Catalogue kx1("kx1us.cat");
        auto text = kx1.format(number, args);
        if (text && !text->empty() && text->back() == '\n') text->pop_back();
        return text;
    }
    ReportSettings settings() override { return values; }
    std::optional<VariableValue> variable(std::string_view name) override {
        // The name is folded to upper case before the search, so a test that fills the map
        // directly must use upper-case keys.
        auto found = variables.find(upper(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    }
    bool set_variable(std::string_view name, const VariableValue& value) override {
        variables[upper(name)] = value;
        // A trailing # marks a numeric value: "N=5#" is the number and "N=5" the text.
        variable_log.push_back(upper(name) + "=" + value.text + (value.is_number ? "#" : ""));
        return true;
    }
    std::string substitute(std::string_view text) override {
        std::string out(text);
        for (auto& [name, value] : variables) {
            std::string reference = "&" + name;
            for (size_t at; (at = out.find(reference)) != std::string::npos;)
                out.replace(at, reference.size(), value.text);
        }
        return out;
    }
    std::string sql_text() override { return sql; }
    // Fixed, so output that includes the date compares equal on every run.
    std::string date_text() override { return "Mon Dec 28 19:48:09 2026"; }
    bool interrupted() override { return interrupt; }
    // Returns at once and leaves a mark in the output, which shows where among the printed lines
    // the pause fell.
    bool wait_for_key() override {
        ++pauses;
        output += "<pause>";
        return true;
    }
    // Does nothing, so the test process goes on after the call.
    void exit_program() override {}
    void show_setting(std::string_view name) override { output += "show " + std::string(name) + "\n"; }
    void clear_screen() override { output += "<clear screen>\n"; }
    void clear_sql_buffer() override {}
    void clear_current_buffer() override {}
    void stop_timers() override {}
    bool confirms_clear() override { return confirms; }

    /// The printed lines with trailing blanks removed (as TRIMOUT does).
    std::vector<std::string> lines() const {
        // Empty lines are kept, and a form feed stays at the start of its line.
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(output);
        while (std::getline(in, line)) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    std::string trimmed() const {
        std::string all;
        // Each line gets a newline, even a last one that was printed without it.
        for (const auto& line : lines()) all += line + "\n";
        return all;
    }

  private:
    static std::string upper(std::string_view name) {
        std::string out(name);
        // std::toupper is undefined for negative values, which bytes above 127 can be where char
        // is signed, hence the cast to unsigned char.
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }
};

/// Rows given as texts; std::nullopt is a null.
class VectorRows : public RowSource {
  public:
    using Row = std::vector<std::optional<std::string>>;
    explicit VectorRows(std::vector<Row> rows) : rows_(std::move(rows)) {}
    FetchStatus next() override {
        // Tested before the end of the rows and without moving on, so a failing source keeps
        // failing. fail_at(1) delivers row 0 and then fails; fail_at(0) fails on the first call.
        if (fail_at_ >= 0 && at_ + 1 == fail_at_) return FetchStatus::failed;
        if (at_ + 1 >= static_cast<long>(rows_.size())) return FetchStatus::end;
        ++at_;
        return FetchStatus::row;
    }
    // Valid only after next() has returned a row, because the position starts at -1, and the
    // column index is not checked. The view points into the stored rows, so the source must
    // outlive it.
    std::optional<std::string_view> value(size_t column) override {
        const auto& cell = rows_[static_cast<size_t>(at_)][column];
        if (!cell) return std::nullopt;
        return std::string_view(*cell);
    }
    void fail_at(long row) { fail_at_ = row; }

  private:
    std::vector<Row> rows_;
    long at_ = -1;
    long fail_at_ = -1;
};

// The width serves as both the stored and the displayed size; tests pass 0 for a column without a
// width of its own.
inline ColumnDescription text_column(std::string name, int width) {
    ColumnDescription column;
    column.name = std::move(name);
    column.type = ColumnType::text;
    column.data_size = width;
    column.display_size = width;
    return column;
}

// Takes no width, since the sizes are the same for each number column. Tests change the printed
// width through num_width, a FORMAT or a long name.
inline ColumnDescription number_column(std::string name) {
    ColumnDescription column;
    column.name = std::move(name);
    column.type = ColumnType::number;
    column.data_size = 22;
    column.display_size = 40;
    return column;
}

}  // namespace querline::report::testing
