// START (and "@", "@@"), GET and SAVE: script levels and the files of the SQL buffer.
#include <platform/base/config.h>
#include <platform/base/files.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "command_table.h"
#include "querline/core/interpreter.h"
#include "querline/core/lexer.h"
#include "querline/messages.h"

namespace querline {

namespace {
// Splits a command's argument into a file name and options, then connects that file with the
// interpreter's shared state. Starting a script stores its arguments as numbered variables,
// searches for the file and pushes the open handle on levels_, whose top entry also supplies the
// directory for names completed by complete_nested_name. GET and SAVE parse the whole argument
// before load_file or save_buffer runs, so a malformed command changes neither the buffer nor a
// file. A failed read or write is passed on to run_oserror_action.
constexpr std::size_t file_name_limit = 4096;
constexpr std::size_t argument_limit = 239;

bool has_extension(std::string_view name) {
    // Only the part after the last slash counts: v1.2/load has no extension, while load.sql and
    // .profile have one.
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return last.find('.') != std::string_view::npos;
}

std::vector<std::string> name_variants(std::string_view name, std::string_view suffix) {
    if (has_extension(name) || suffix.empty()) return {std::string(name)};
    return base::system_name_variants(name, "." + std::string(suffix));
}
}  // namespace

// Builds the one name that SAVE writes and that messages quote: with suffix sql, report becomes
// report.sql and report.txt stays as it is.
std::string Interpreter::with_suffix(std::string_view name, std::string_view suffix) const {
    if (has_extension(name) || suffix.empty()) return std::string(name);
    return std::string(name) + "." + std::string(suffix);
}

// On nullptr errno tells the caller why. The path is set as soon as the search succeeds, even if
// fopen then fails.
std::FILE* Interpreter::open_script(const std::string& name, std::string& path) {
    std::vector<std::string> names = name_variants(name, settings_.suffix);
    // While startup files are being pushed, the platform's variants of the bare file name are
    // tried too, in the directory given and without duplicates.
    if (pushing_startup_) {
        std::filesystem::path given(name);
        for (const std::string& variant : base::system_name_variants("", given.filename().string())) {
            std::string full = (given.parent_path() / variant).string();
            if (std::find(names.begin(), names.end(), full) == names.end()) names.push_back(full);
        }
    }
    // The empty entry stands for the name as given, ahead of the SQLPATH directories.
    std::vector<std::string> directories{""};
    std::optional<std::string> sqlpath = base::config_value("SQLPATH");
    if (sqlpath)
        for (std::string& directory : base::split_search_list(*sqlpath)) directories.push_back(std::move(directory));
    std::optional<std::filesystem::path> found = base::find_file(names, directories);
    if (!found) {
        errno = ENOENT;
        return nullptr;
    }
    path = found->string();
    return std::fopen(path.c_str(), "r");
}

bool Interpreter::push_script(std::string_view text, bool quiet) {
    std::string_view rest = skip_blanks(text);
    if (rest.empty()) return false;
    // The depth is checked before anything is parsed, so a START refused here leaves the numbered
    // variables as they were.
    if (int(levels_.size()) >= max_script_levels) {
        say(msg::Kx2::too_many_nested_scripts, {max_script_levels});
        return false;
    }
    TextArgument name = read_text(rest, file_name_limit);
    if (name.error != TextError::none) {
        report_text_error(name, file_name_limit);
        return false;
    }
    // The words after the name become variables 1, 2 and so on: load a b defines 1 as a and 2 as
    // b. They are stored before the file is opened, so they stay defined when the search fails.
    for (int position = 1; !skip_blanks(rest).empty(); ++position) {
        TextArgument argument = read_text(rest, argument_limit);
        if (argument.error != TextError::none) {
            report_text_error(argument, argument_limit);
            return false;
        }
        if (!define_text(std::to_string(position), argument.value)) return false;
    }
    std::string path;
    std::FILE* file = open_script(name.value, path);
    if (!file) {
        // Saved at once, since later calls may overwrite errno.
        int error = errno;
        // A WHENEVER OSERROR action stands in for the message.
        if (!oserror_action_.empty())
            run_oserror_action(error);
        else if (!quiet)
            say(msg::Kx2::script_not_found, {with_suffix(name.value, settings_.suffix)});
        return false;
    }
    levels_.push_back({path, file});
    return true;
}

// Rewrites only the name at the start of the text and keeps the arguments behind it; on false the
// text is unchanged. Inside /a/main.sql, part 7 becomes /a/part 7, while a name that has a
// directory keeps its own.
bool Interpreter::complete_nested_name(std::string& text) {
    std::string_view rest = text;
    TextArgument name = read_text(rest, file_name_limit);
    if (name.error != TextError::none || name.value.empty()) return false;
    std::filesystem::path given(name.value);
    if (!given.has_parent_path() && !levels_.empty()) {
        std::filesystem::path current(levels_.back().name);
        given = current.parent_path() / given;
    }
    // Adding the directory can push a name that was read within the limit past it.
    if (given.string().size() > file_name_limit) return false;
    text = quote_if_needed(given.string()) + std::string(rest);
    return true;
}

int Interpreter::cmd_start(std::string_view argument) {
    return push_script(argument, false) ? 1 : 0;
}

// ---- GET --------------------------------------------------------------------------------------------------

namespace {
enum ListWord { list = 1, nolist = 2 };
constexpr Keyword list_words[] = {{"list", 0, list}, {"nolist", 0, nolist}};
enum SaveMode { append = 1, create = 2, replace = 3 };
constexpr Keyword save_modes[] = {{"append", 2, append}, {"create", 2, create}, {"replace", 3, replace}};
constexpr Keyword file_word[] = {{"file", 0, 1}};
}  // namespace

int Interpreter::cmd_get(std::string_view argument) {
    std::string_view text = argument;
    take_keyword(text, file_word);
    // Tested on a copy, so that a file name is still in the text for read_text below; GET LIST
    // counts as a missing name.
    std::string_view probe = text;
    if (skip_blanks(text).empty() || take_keyword(probe, list_words)) {
        say(msg::Kx2::file_name_missing);
        return 0;
    }
    TextArgument name = read_text(text, file_name_limit);
    if (name.error != TextError::none) {
        report_text_error(name, file_name_limit);
        return 0;
    }
    bool show = true;
    if (!skip_blanks(text).empty()) {
        const Keyword* word = take_keyword(text, list_words);
        // Only one word may follow the name. It is checked before the file is read, so a mistyped
        // word leaves the buffer intact.
        if (!word || !skip_blanks(text).empty()) {
            say(msg::Kx2::get_unexpected_word);
            return 0;
        }
        show = word->value == list;
    }
    return load_file(name.value, show) ? 1 : 0;
}

// Fills the SQL buffer from the file and sets block_mode_ by the first SQL or block command it
// meets. Unlike open_script it does not search SQLPATH.
bool Interpreter::load_file(const std::string& name, bool show) {
    std::vector<std::string> names = name_variants(name, settings_.suffix);
    std::vector<std::string> here{""};
    std::optional<std::filesystem::path> found = base::find_file(names, here);
    std::error_code error;
    std::optional<std::string> content;
    // The whole file is read before the buffer is cleared, so a failed read keeps the old text.
    if (found) content = base::read_file(*found, &error);
    if (!content) {
        say(msg::Kx2::get_open_failed, {with_suffix(name, settings_.suffix)});
        // Only the read fills in the error; a file that was not found has no code of its own and
        // counts as ENOENT.
        run_oserror_action(found ? error.value() : ENOENT);
        return false;
    }
    use_sql_buffer();
    buffer_.clear();
    std::string_view rest = *content;
    // The scan only looks for the command that sets block_mode_; lines are stored whatever the
    // state. Command words inside a document or a comment are passed over, and after done no line
    // is looked up any more.
    enum class Scan { commands, in_document, in_comment, done } scan = Scan::commands;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            say(msg::Kx2::line_without_line_end, {static_cast<long long>(number)});
            rest = {};
        } else {
            rest.remove_prefix(end + 1);
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (scan == Scan::in_document) {
            if (trim(line) == "#") scan = Scan::commands;
        } else if (scan == Scan::in_comment) {
            if (line.find("*/") != std::string_view::npos) scan = Scan::commands;
        } else if (scan == Scan::commands) {
            std::size_t consumed = 0;
            int row = lookup_command(line, consumed);
            if (row > 0) {
                unsigned flags = command_table()[std::size_t(row) - 1].flags;
                if (flags & command_flag::block) {
                    block_mode_ = true;
                    scan = Scan::done;
                } else if (flags & command_flag::sql) {
                    block_mode_ = false;
                    scan = Scan::done;
                } else if (flags & command_flag::document) {
                    scan = Scan::in_document;
                } else if (flags & command_flag::comment) {
                    if (line.find("*/") == std::string_view::npos) scan = Scan::in_comment;
                }
            }
        }
        // A blank line is read as INPUT reads one: it is not stored and leaves the reader taking SQL lines.
        if (skip_blanks(line).empty()) {
            settings_.mode = ReaderMode::sql_entry;
            continue;
        }
        // The first line goes to index 0, each later one behind the current line. A refused line
        // ends the loading, but what was stored stays and the result is still true.
        if (!buffer_insert(buffer_.empty() ? 0 : buffer_.current() + 1, line)) break;
    }
    if (!buffer_.empty()) {
        // One closing slash or block terminator is dropped from the end, which also removes the
        // slash that save_buffer adds to the SQL buffer.
        std::string_view last = trim(buffer_.line(buffer_.size() - 1));
        if (last == "/" ||
            (block_mode_ && settings_.blockterminator && last.size() == 1 && last[0] == settings_.blockterminator))
            buffer_.erase(buffer_.size() - 1);
    }
    if (show && !buffer_.empty()) list_lines(0, buffer_.size() - 1);
    return true;
}

// ---- SAVE -------------------------------------------------------------------------------------------------

int Interpreter::cmd_save(std::string_view argument) {
    std::string_view text = argument;
    take_keyword(text, file_word);
    std::string_view probe = text;
    if (take_keyword(probe, save_modes)) {
        say(msg::Kx2::save_mode_before_name);
        return 0;
    }
    if (skip_blanks(text).empty()) {
        say(msg::Kx2::file_name_missing);
        return 0;
    }
    TextArgument name = read_text(text, file_name_limit);
    if (name.error != TextError::none) {
        report_text_error(name, file_name_limit);
        return 0;
    }
    // Without a mode word SAVE refuses to overwrite an existing file.
    int mode = create;
    if (!skip_blanks(text).empty()) {
        const Keyword* word = take_keyword(text, save_modes);
        if (!word || !skip_blanks(text).empty()) {
            say(msg::Kx2::save_unexpected_word);
            return 0;
        }
        mode = word->value;
    }
    return save_buffer(name.value, mode) ? 1 : 0;
}

bool Interpreter::save_buffer(const std::string& name, int mode) {
    if (buffer_.empty()) {
        say(msg::Kx2::nothing_to_save);
        return false;
    }
    std::string path = with_suffix(name, settings_.suffix);
    std::string data;
    if (mode == create && base::file_exists(path)) {
        say(msg::Kx2::file_exists, {path});
        return false;
    }
    // APPEND to a file that does not exist starts from empty data and so creates it. An existing
    // file is read first and written back whole: old line a and buffer line b give a, b and, for
    // the SQL buffer, a closing slash.
    if (mode == append && base::file_exists(path)) {
        std::error_code error;
        std::optional<std::string> old = base::read_file(path, &error);
        if (!old) {
            say(msg::Kx2::append_open_failed, {path});
            run_oserror_action(error.value());
            return false;
        }
        data = std::move(*old);
    }
    for (const std::string& line : buffer_.lines()) data += line + "\n";
    if (sql_buffer_current()) data += "/\n";
    std::error_code error;
    if (!base::write_file_replacing(path, data, &error)) {
        if (mode == append)
            say(msg::Kx2::append_open_failed, {path});
        else
            say(msg::Kx2::file_create_failed);
        run_oserror_action(error.value());
        return false;
    }
    msg::Kx2 done = mode == append   ? msg::Kx2::saved_appended
                    : mode == create ? msg::Kx2::saved_created
                                     : msg::Kx2::saved_replaced;
    say(done, {message(msg::Kx2::word_file), path});
    return true;
}

}  // namespace querline
