// The terminal in a window of its own: a scrolling text screen with a caret, type-ahead, a rectangular
// mouse selection, copy and paste, find, a menu bar and the front end's dialogs.
//
// The window has no thread and no loop of its own. read_line runs the message loop until Enter (or a menu
// command) completes a line; write and take_interrupt drain the waiting messages every few milliseconds,
// keeping keystrokes in the type-ahead queue (Ctrl+C only sets the interrupt), and repaint at most once a
// frame. The window procedure never unwinds: a close, or an exit that a menu command's handler asked for,
// is noted there and carried out by the loop that dispatched the message.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include <platform/base/catalogue.h>
#include <platform/window/window.h>

#include "querline/core/interpreter.h"
#include "querline/core/terminal.h"
#include "scrollback.h"

namespace querline::window {

/// What the LOGON dialog collected; each field reaches the logon on its own.
struct LogonFields {
    std::string user, password, host;
};

class WindowTerminal : public Terminal {
  public:
    static constexpr std::size_t typeahead_capacity = 3625;

    /// `share_dir` holds help/ and icons/. Nothing is shown until open().
    explicit WindowTerminal(std::string share_dir);
    ~WindowTerminal() override;

    /// True when the front end's own catalogue was found; without it no window is opened.
    bool has_texts() const { return texts_.status() == base::CatalogueStatus::open; }
    /// Says, in a box of its own before any window, that the front end's catalogue is missing; false
    /// (with the reason) without a display.
    bool tell_texts_missing(std::string* error);
    /// Starts the window layer and shows the window; false (with the reason) without a display.
    bool open(std::string* error);
    /// The interpreter that the menu and the dialogs talk to; set before it runs.
    void attach(Interpreter& interpreter) { interpreter_ = &interpreter; }
    /// The LOGON dialog; nothing when it was cancelled.
    std::optional<LogonFields> ask_logon();
    /// The answer the next hidden read returns without asking (the LOGON dialog's password).
    void preset_hidden_answer(std::string answer) { hidden_answer_ = std::move(answer); }

    void write(std::string_view text) override;
    std::optional<std::string> read_line() override;
    std::optional<std::string> read_hidden(std::string_view prompt) override;
    void flush() override;
    void clear() override;
    void message_box(std::string_view text) override;
    bool take_interrupt() override;
    bool interactive() const override { return true; }

    win::HWND handle() const { return hwnd_; }
    win::HICON icon() const { return icon_; }
    const Scrollback& screen() const { return screen_; }

    // The pieces the menu and the dialogs use.
    enum class BoxKind { warning, information, confirm };
    int box(std::string_view text, BoxKind kind);
    void inject(std::string line);
    void copy_selection();
    void paste();
    /// Searches from the remembered position; false (after telling the user) when nothing was found.
    bool find_next();
    void start_find_from_view() {
        find_line_ = top_;
        find_column_ = left_;
    }
    /// Scrolls to the bottom and fully left when the caret is out of view; true when it was.
    bool bring_caret_into_view();
    /// A cancelled Find: Find Next is greyed until a search finds something again.
    void cancel_find() {
        find_pattern_found_ = false;
        update_menu();
    }
    void set_find(std::string pattern, bool match_case) {
        find_pattern_ = std::move(pattern);
        find_match_case_ = match_case;
    }
    const std::string& find_pattern() const { return find_pattern_; }
    bool find_match_case() const { return find_match_case_; }
    void resize_screen(int width, int length);
    void clear_from_menu() { confirm_clear_ = true; }
    /// Runs a command handler with its output collected; shows what it printed in an information box.
    int run_captured(int (Interpreter::*handler)(std::string_view), std::string_view argument, bool show = true);
    const std::string& capture() const { return capture_; }
    Interpreter* interpreter() { return interpreter_; }
    const std::string& share_dir() const { return share_dir_; }
    bool reading() const { return reading_; }
    std::string caption() const;
    /// A text of the front end's catalogue, with its arguments put in.
    template <class... Args>
    std::string text(msg::Kxw name, const Args&... args) const {
        return texts_.format(int(name), args...);
    }

    win::LRESULT procedure(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

  private:
    struct Cell {
        std::uint64_t line = 0;
        int column = 0;
    };

    // message handling
    void pump(bool force, bool may_exit = true);
    bool is_interrupt_key(const win::MSG& m) const;
    void enqueue(const win::MSG& m);
    void dispatch_one(win::MSG& m, bool translate);
    void after_dispatch();
    void update_menu();
    // the screen
    void put_text(std::string_view text);
    void new_line();
    void refresh(bool now);
    void paint();
    void paint_row(win::HDC dc, std::uint64_t number, int y);
    void layout_bars();
    win::RECT text_area() const;
    int visible_rows() const;
    int visible_columns() const;
    int horizontal_limit() const;  // the largest first visible column
    void follow_bottom();
    void scroll_to(std::int64_t top, std::int64_t left);
    void update_scroll_bars();
    void place_caret();
    // input
    void on_char(char32_t c);
    void on_key(win::WPARAM key);
    void complete_line();
    void type_character(char32_t c);
    void backspace();
    // mouse selection
    Cell cell_at(int x, int y, bool round_up) const;
    void on_button_down(int x, int y);
    void on_mouse_move(int x, int y);
    void on_button_up(bool right);
    void drop_selection();
    std::string selected_text() const;
    void feed_text(std::string_view text);

    std::string share_dir_;
    base::Catalogue texts_;
    Interpreter* interpreter_ = nullptr;
    win::HWND hwnd_ = 0;
    win::HWND vertical_bar_ = 0, horizontal_bar_ = 0;  // scroll-bar controls beside the text
    win::HMENU menu_ = 0;
    win::HACCEL accelerators_ = 0;
    win::HFONT font_ = 0;
    win::HICON icon_ = 0;
    int cell_width_ = 8, cell_height_ = 16;

    Scrollback screen_;
    std::uint64_t top_ = 0;  // first visible line
    int left_ = 0;           // first visible column
    bool at_bottom_ = true;

    std::deque<win::MSG> typeahead_;
    bool interrupt_ = false;
    bool closing_ = false;
    bool close_interrupted_ = false;  // the close has stopped the running statement
    std::optional<ProgramExit> pending_exit_;
    bool no_output_ = false;
    std::chrono::steady_clock::time_point last_pump_{}, last_frame_{};
    bool dirty_ = false;

    // the line being read
    bool reading_ = false;
    bool line_ready_ = false;
    bool hidden_ = false;
    std::string input_;
    std::size_t input_start_ = 0;  // where typed text starts on the current screen line
    std::optional<std::string> hidden_answer_;
    bool has_focus_ = false;

    // selection (state 1) and find match (state 2)
    int selection_state_ = 0;
    bool capturing_ = false;
    Cell anchor_, corner_;
    std::uint64_t find_line_ = 0;
    int find_column_ = 0;
    std::string find_pattern_;
    bool find_match_case_ = false;
    bool find_pattern_found_ = false;

    bool capturing_output_ = false;
    std::string capture_;
    bool confirm_clear_ = false;
};

}  // namespace querline::window
