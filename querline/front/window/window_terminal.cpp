/*
 * Gives the interpreter a scroll-back terminal in a window. The interpreter's own calls drive it:
 * write and take_interrupt look at the message queue through pump, and read_line runs a message
 * loop until a line is complete. Keys that arrive while no line is being read wait in typeahead_,
 * which read_line empties first. Handlers change the screen text and the view (top_, left_,
 * at_bottom_), and refresh paints the result. A close or an exit is only noted while a message is
 * being handled; after_dispatch acts on it once the dispatch has returned.
 */
#include "window_terminal.h"

#include <algorithm>
#include <cstring>

#include <platform/base/config.h>

#include "dialogs.h"
#include "menu.h"
#include "screen_text.h"

namespace querline::window {

using namespace win;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

constexpr const char* class_name = "QuerlineWClass";
constexpr const char* program_title = "Querline";
// The shortest time between two looks at the message queue, unless pump is forced.
constexpr auto pump_interval = milliseconds(8);
// The shortest time between paints that write or pump start on their own; a direct call of refresh
// paints at once.
constexpr auto frame_interval = milliseconds(30);
constexpr int wheel_step = 120;
constexpr int wheel_lines = 3;
constexpr int caret_width = 2;
constexpr int minimum_window_size = 200;
constexpr char32_t ctrl_c = 3;
// Typed control characters below this one are dropped (Tab, Backspace, Enter and Ctrl+C act first); the
// others, Delete among them, are kept in the line as typed.
constexpr char32_t first_stored_control = 30;
// A negative height asks CreateFont for the height of the characters rather than that of the whole
// cell.
constexpr int font_height = -15;
constexpr int margin = 4;  // pixels between the window's edge and the first column

// The one window procedure of the process finds its terminal here: the window layer calls a plain function.
WindowTerminal* the_terminal = nullptr;

// hwnd_ is set only when CreateWindow returns, so messages sent during the creation get the
// default handling.
LRESULT CALLBACK_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (the_terminal && the_terminal->handle() == hwnd) return the_terminal->procedure(message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool control_held() { return GetKeyState(VK_CONTROL) < 0; }

// Removes one whole UTF-8 character: it steps back over continuation bytes to the lead byte and
// cuts there. For an "a" followed by a three-byte character, `at` goes from 3 to 1 and the "a" is
// left.
void pop_character(std::string& text) {
    if (text.empty()) return;
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    text.erase(at);
}

}  // namespace

// Only the message catalogue is opened here; there is no window until open() has run.
WindowTerminal::WindowTerminal(std::string share_dir)
    : share_dir_(std::move(share_dir)),
      texts_(base::Catalogue::open("QUEL31", "kxw", base::message_language())) {}

// The window goes first, while the font and the members still exist, because DestroyWindow sends
// messages that procedure() still answers. For the same reason the_terminal is cleared last.
WindowTerminal::~WindowTerminal() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
    if (font_) DeleteObject(font_);
    if (the_terminal == this) the_terminal = nullptr;
}

std::string WindowTerminal::caption() const { return text(msg::Kxw::window_caption); }

// True means that the box was shown, and run_in_window then ends with its own status. False means
// that the window layer did not start, and the caller may fall back on the standard streams.
bool WindowTerminal::tell_texts_missing(std::string* error) {
    if (!Startup()) {
        if (error) *error = StartupError();
        return false;
    }
    // The catalogue holds the captions too, so the box has the program's name for its title.
    MessageBox(0, "Message file kxw<lang>.cat not found!", program_title, MB_OK);
    return true;
}

bool WindowTerminal::open(std::string* error) {
    if (!Startup()) {
        if (error) *error = StartupError();
        return false;
    }
    // Set before the window is created, since CALLBACK_procedure can reach the terminal only
    // through it.
    the_terminal = this;
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = CALLBACK_procedure;
    icon_ = LoadIconFromFile((share_dir_ + "/icons/quel31.png").c_str());
    wc.hIcon = icon_;
    wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_IBEAM));
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = class_name;
    RegisterClass(&wc);
    font_ = CreateFont(font_height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                       "DejaVu Sans Mono");
    menu_ = menu::build(*this);
    accelerators_ = menu::accelerators();
    hwnd_ = CreateWindow(class_name, caption().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, 0, menu_, 0, nullptr);
    if (!hwnd_) {
        if (error) *error = "the terminal window cannot be created";
        return false;
    }
    // Both bars start without a size; layout_bars places them when WM_SIZE arrives. The horizontal
    // one also starts hidden, because it is shown only when the lines are wider than the view.
    vertical_bar_ = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd_, 0, 0, nullptr);
    horizontal_bar_ = CreateWindow("scrollbar", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, hwnd_, 0, 0, nullptr);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FIXED_FONT));
    SIZE size;
    GetTextExtentPoint(dc, "MMMMMMMMMM", 10, &size);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    // Ten characters are measured and averaged. The size must be known before the window is sized
    // and shown: layout_bars divides by the width, and WM_SETFOCUS makes the caret as high as a
    // cell. The lower bound of 1 keeps those divisions valid.
    cell_width_ = std::max<int>(1, size.cx / 10);
    cell_height_ = std::max(1, metrics.tmHeight + metrics.tmExternalLeading);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // The client area wanted is the full screen width by 30 rows. With 80 columns of 9 pixels that
    // is 2 * 4 + 720 = 728 pixels, to which the vertical bar is added below.
    RECT frame{0, 0, 2 * margin + screen_.width() * cell_width_, 30 * cell_height_};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    SetWindowPos(hwnd_, 0, 0, 0, frame.right - frame.left + GetSystemMetrics(SM_CXVSCROLL),
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    // A frame drawn by the window layer itself takes room that AdjustWindowRect does not count: grow by it.
    RECT client, outer;
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    int missing = 2 * margin + screen_.width() * cell_width_ + GetSystemMetrics(SM_CXVSCROLL) - client.right;
    if (missing > 0)
        SetWindowPos(hwnd_, 0, 0, 0, outer.right - outer.left + missing, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    SetFocus(hwnd_);
    update_menu();
    return true;
}

// ---- Messages ---------------------------------------------------------------------------------------------

bool WindowTerminal::is_interrupt_key(const MSG& m) const {
    // Ctrl+C counts in both its forms, the key press and the character 3 made from it, because
    // pump judges each message by itself.
    if (m.message == WM_CHAR) return m.wParam == ctrl_c;
    return m.message == WM_KEYDOWN && m.wParam == 'C' && control_held();
}

// When the queue is full the new key is lost with a beep; those typed earlier stay in order.
void WindowTerminal::enqueue(const MSG& m) {
    if (typeahead_.size() >= typeahead_capacity) {
        MessageBeep(0);
        return;
    }
    typeahead_.push_back(m);
}

// Handles the waiting messages without blocking. Calls that come too soon after the last one
// return at once unless `force` is set, so frequent writes stay cheap. With `may_exit` false, a
// close or an exit stays noted for a later call instead of ending the program from here.
void WindowTerminal::pump(bool force, bool may_exit) {
    auto now = steady_clock::now();
    if (!force && now - last_pump_ < pump_interval) return;
    last_pump_ = now;
    if (dirty_ && now - last_frame_ >= frame_interval) refresh(true);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            closing_ = true;
            break;
        }
        // Keys for the terminal itself are not dispatched here, because on_char drops characters
        // while no line is being read. They are queued for the next read_line; keys for other
        // windows, such as dialogs, go on to the dispatch below.
        if (m.hwnd == hwnd_ && (m.message == WM_KEYDOWN || m.message == WM_CHAR)) {
            if (is_interrupt_key(m)) {
                interrupt_ = true;
                continue;
            }
            // A key press that TranslateMessage takes is not queued itself: a WM_CHAR that it
            // posts comes round this loop and is queued instead.
            if (m.message == WM_KEYDOWN && TranslateMessage(&m)) continue;
            enqueue(m);
            continue;
        }
        if (m.message == WM_COMMAND && m.hwnd == hwnd_ && LOWORD(m.wParam) == menu::cancel_command) {
            interrupt_ = true;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        if (closing_ || pending_exit_) break;
    }
    if (may_exit) after_dispatch();
}

// Ends the program from a place where no window procedure is on the stack. An exit raised inside a
// handler was caught and kept in pending_exit_, so that the exception did not have to pass through
// the window layer. It is copied and cleared before the throw, so it is raised once.
void WindowTerminal::after_dispatch() {
    if (pending_exit_) {
        ProgramExit exit = *pending_exit_;
        pending_exit_.reset();
        throw exit;
    }
    if (closing_ && interpreter_) {
        // Cleared first: the exit may write, and write pumps messages and can come back here,
        // where a flag still set would start a second exit.
        closing_ = false;
        // With a connection open the exit may still have something to say (a commit that fails).
        no_output_ = !interpreter_->session().connected();
        interpreter_->exit_program(interpreter_->exit_code());
    }
}

// Called from inside a running statement too (the database client's interrupt check), so the exit that a
// close asks for is not run here: the close stops the statement, and the next write or read ends the program.
bool WindowTerminal::take_interrupt() {
    pump(false, false);
    // A close counts as one interrupt. Later checks answer from interrupt_ alone, so work done on
    // the way out is not stopped again by the same close.
    if (closing_ && !close_interrupted_) {
        close_interrupted_ = true;
        return true;
    }
    // Reading the flag clears it, so one Ctrl+C or Cancel is reported to one caller.
    bool was = interrupt_;
    interrupt_ = false;
    return was;
}

void WindowTerminal::flush() {
    refresh(true);
    // Whoever flushes is about to wait (HOST, an editor): the screen must show all that was written by then.
    GdiFlush();
}

// ---- Output -------------------------------------------------------------------------------------------

void WindowTerminal::write(std::string_view text) {
    if (no_output_) return;
    if (capturing_output_) {
        // Captured output ends up in a message box, so it is cut at this many bytes. With 3990
        // held, a text of 30 adds its first 10; once the limit is reached, nothing more is added.
        constexpr std::size_t capture_limit = 4000;
        capture_.append(text.substr(0, capture_limit - std::min(capture_limit, capture_.size())));
        return;
    }
    if (!hwnd_) return;
    pump(false);
    if (has_focus_) left_ = 0;
    put_text(text);
    at_bottom_ = true;
    dirty_ = true;
    // Within the frame interval the text only marks the screen dirty; a later write, pump or
    // read_line paints it. A long listing is thus not painted line by line.
    if (steady_clock::now() - last_frame_ >= frame_interval) refresh(true);
}

// Splits the text at line feeds and drops carriage returns. What does not fit into the width is
// cut, not wrapped, as the count that append returns is not used. Text after the last line feed
// stays on the current line, where the next write or the typing goes on.
void WindowTerminal::put_text(std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        std::string clean;
        for (char c : piece)
            if (c != '\r') clean += c;
        screen_.append(clean);
        if (end == std::string_view::npos) break;
        new_line();
        text.remove_prefix(end + 1);
    }
}

// Every line end, typed or written, brings the view back to the first column.
void WindowTerminal::new_line() {
    screen_.new_line();
    // A full scroll-back has just lost its oldest line, and a view scrolled to the very top would
    // point at it.
    if (top_ < screen_.first()) top_ = screen_.first();
    left_ = 0;
    dirty_ = true;
}

void WindowTerminal::clear() {
    // The flag asks for one confirmation and is taken back before the box opens. If the user does
    // not press OK, the screen stays as it is, and the next clear does not ask unless the flag is
    // set again.
    bool ask = confirm_clear_;
    confirm_clear_ = false;
    if (ask && box(text(msg::Kxw::confirm_clear_screen), BoxKind::confirm) != IDOK) return;
    screen_.clear();
    top_ = screen_.first();
    left_ = 0;
    drop_selection();
    at_bottom_ = true;
    refresh(true);
}

int WindowTerminal::box(std::string_view message, BoxKind kind) {
    std::string shown(message);
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    // Plain boxes for now: the window layer's boxes with an icon fail while they build the icon control.
    UINT flags = kind == BoxKind::confirm ? MB_OKCANCEL : MB_OK;
    return MessageBox(hwnd_, shown.c_str(), caption().c_str(), flags);
}

void WindowTerminal::message_box(std::string_view message) {
    if (!hwnd_) return;
    box(message, BoxKind::warning);
}

// Runs an interpreter command with its output collected in capture_ instead of written to the
// screen. An exit raised by the command is kept for after_dispatch, and the result is then 0. With
// `show` false the text stays in capture_ for the caller.
int WindowTerminal::run_captured(int (Interpreter::*handler)(std::string_view), std::string_view argument,
                                 bool show) {
    if (!interpreter_) return 0;
    capture_.clear();
    capturing_output_ = true;
    int result = 0;
    try {
        result = (interpreter_->*handler)(argument);
    } catch (const ProgramExit& exit) {
        pending_exit_ = exit;
    }
    capturing_output_ = false;
    if (show && !capture_.empty()) {
        box(capture_, BoxKind::information);
        capture_.clear();
    }
    return result;
}

// ---- Input --------------------------------------------------------------------------------------------

std::optional<std::string> WindowTerminal::read_line() {
    if (!hwnd_) return std::nullopt;
    // A close or an exit noted while a statement ran is acted on before a new line is asked for.
    after_dispatch();
    hidden_answer_.reset();  // the LOGON dialog's password answers only the logon's own prompt
    reading_ = true;
    line_ready_ = false;
    input_.clear();
    // The bytes before this point are the prompt. backspace does not go past it, and inject cuts
    // the line back to it.
    input_start_ = screen_.current().size();
    at_bottom_ = true;
    update_menu();
    refresh(true);
    // A destructor does the cleaning up because after_dispatch can throw out of the loop below,
    // and the flags of this read must not stay set for the next one.
    struct EndOfRead {
        WindowTerminal& terminal;
        ~EndOfRead() {
            terminal.reading_ = false;
            terminal.hidden_ = false;
            terminal.capturing_ = false;
            // Find Next waits for a new Find once a command has been read.
            terminal.find_pattern_found_ = false;
            // State 1 is a selection made with the mouse; one made by find_next has state 2 and
            // stays on the screen.
            if (terminal.selection_state_ == 1) terminal.drop_selection();
            terminal.update_menu();
        }
    } end_of_read{*this};
    while (!line_ready_) {
        // Keys typed ahead come before new messages, one at a time, so that those left when a line
        // is complete serve the next read. They were translated before they were queued and are
        // dispatched as they are.
        if (!typeahead_.empty()) {
            MSG m = typeahead_.front();
            typeahead_.pop_front();
            DispatchMessage(&m);
            after_dispatch();
            continue;
        }
        // GetMessage blocks, so whatever is still unpainted must be shown before it.
        if (dirty_) refresh(true);
        MSG m;
        // GetMessage gives 0 for WM_QUIT. It is treated like a close, and the read gives no line
        // if after_dispatch returns.
        if (!GetMessage(&m, 0, 0, 0)) {
            closing_ = true;
            after_dispatch();
            return std::nullopt;
        }
        // A message taken as an accelerator has already been sent on as a command and must not be
        // dispatched as a key too.
        if (!accelerators_ || !TranslateAccelerator(hwnd_, accelerators_, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        after_dispatch();
    }
    return input_;
}

std::optional<std::string> WindowTerminal::read_hidden(std::string_view prompt) {
    // An answer preset from the LOGON dialog is used once, and no prompt is shown for it.
    // Otherwise hidden_ makes type_character echo stars, and the end of read_line switches that
    // off again.
    if (hidden_answer_) {
        std::string answer = std::move(*hidden_answer_);
        hidden_answer_.reset();
        return answer;
    }
    write(prompt);
    hidden_ = true;
    return read_line();
}

void WindowTerminal::inject(std::string line) {
    if (!reading_) return;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // The command shows after the prompt in place of what was typed so far, as if it had been typed.
    screen_.current().resize(input_start_);
    screen_.append(line);
    // The screen may have cut the line at its width; input_ keeps it whole, and that is what
    // read_line returns.
    input_ = std::move(line);
    new_line();
    line_ready_ = true;
    at_bottom_ = true;
    left_ = 0;
}

void WindowTerminal::on_char(char32_t c) {
    // Once the line is complete, further characters must not change input_ before read_line
    // returns it.
    if (!reading_ || line_ready_) return;
    if (selection_state_) drop_selection();
    // A caret out of view comes back first: the bottom, fully left, then a page right at a time.
    if (bring_caret_into_view()) {
        int columns = visible_columns();
        int caret = text_cells(screen_.current());
        while (caret > left_ + columns) left_ += columns;
        // With 40 columns in view and the caret at 95, left_ has gone from 0 to 40 to 80. On a
        // screen 100 wide the limit is 60, so the view ends there with the caret in its column 35.
        left_ = std::min(left_, horizontal_limit());
    }
    // Ctrl+C also completes the line, as the loop in read_line ends only then; the interrupt
    // itself is reported by take_interrupt.
    if (c == ctrl_c) {
        interrupt_ = true;
        complete_line();
    } else if (c == '\b') {
        backspace();
    } else if (c == '\r' || c == '\n') {
        complete_line();
    } else if (c == '\t') {
        // A typed tab becomes one blank, on the screen and in input_ alike.
        type_character(' ');
    } else if (c >= first_stored_control) {
        type_character(c);
    }
    dirty_ = true;
    refresh(true);
}

// Puts the character on the screen, as a star if hidden, and into input_ as typed. A character
// that does not fit into the width starts a new row. That row has no prompt, so input_start_
// becomes 0, while input_ goes on as one line. Backspace stops at the start of that row.
void WindowTerminal::type_character(char32_t c) {
    std::string echo;
    if (hidden_)
        echo = "*";
    else
        append_utf8(echo, c);
    int cells = hidden_ ? 1 : character_cells(c);
    if (text_cells(screen_.current()) + cells > screen_.width()) {
        new_line();
        input_start_ = 0;
    }
    screen_.current().append(echo);
    append_utf8(input_, c);
    // The caret never passes the right edge: the view follows it a column at a time.
    int caret = text_cells(screen_.current());
    // With 40 columns in view and left_ at 0, a caret at 41 moves left_ to 1.
    if (caret > left_ + visible_columns()) left_ = std::min(caret - visible_columns(), horizontal_limit());
}

// Returns false if the caret was already in view. Otherwise it shows the bottom at column 0 and
// returns true, and on_char then pages right to the caret.
bool WindowTerminal::bring_caret_into_view() {
    int caret = text_cells(screen_.current());
    if (at_bottom_ && caret >= left_ && caret <= left_ + visible_columns()) return false;
    at_bottom_ = true;
    left_ = 0;
    refresh(true);
    return true;
}

int WindowTerminal::horizontal_limit() const {
    return std::max(0, screen_.width() - visible_columns());
}

void WindowTerminal::backspace() {
    std::string& line = screen_.current();
    if (line.size() <= input_start_ || input_.empty()) return;
    // At the left edge of the view, a page left first.
    if (left_ > 0 && text_cells(line) <= left_) left_ = std::max(0, left_ - visible_columns());
    // The screen and input_ each lose a character of their own, since a star takes one byte where
    // the hidden character may take several.
    pop_character(line);
    if (line.size() < input_start_) line.resize(input_start_);
    pop_character(input_);
}

void WindowTerminal::complete_line() {
    new_line();
    line_ready_ = true;
    at_bottom_ = true;
    left_ = 0;
}

void WindowTerminal::on_key(WPARAM key) {
    bool horizontal = control_held();
    std::int64_t rows = std::max(1, visible_rows()), columns = std::max(1, visible_columns());
    std::int64_t top = std::int64_t(top_), left = left_;
    switch (key) {
        case VK_PRIOR: horizontal ? left -= columns : top -= rows; break;
        case VK_NEXT: horizontal ? left += columns : top += rows; break;
        case VK_HOME: horizontal ? left = 0 : top = 0; break;
        case VK_END: horizontal ? left = screen_.width() : top = std::int64_t(screen_.end()); break;
        case VK_UP: --top; break;
        case VK_DOWN: ++top; break;
        case VK_LEFT: --left; break;
        case VK_RIGHT: ++left; break;
        case 'C':
            if (control_held()) interrupt_ = true;
            return;
        default: return;
    }
    scroll_to(top, left);
}

// ---- The view -----------------------------------------------------------------------------------------

RECT WindowTerminal::text_area() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    client.right = std::max<LONG>(0, client.right - GetSystemMetrics(SM_CXVSCROLL));
    // The horizontal bar takes room only while it is visible, so layout_bars has to run before the
    // visible rows are counted for a new size.
    if (horizontal_bar_ && IsWindowVisible(horizontal_bar_))
        client.bottom = std::max<LONG>(0, client.bottom - GetSystemMetrics(SM_CYHSCROLL));
    return client;
}

// The vertical bar always stands at the right; the horizontal one only while lines are wider than the view.
void WindowTerminal::layout_bars() {
    // WM_SIZE can arrive before open has created the bars.
    if (!vertical_bar_ || !horizontal_bar_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    int bar = GetSystemMetrics(SM_CXVSCROLL), bar_height = GetSystemMetrics(SM_CYHSCROLL);
    // With a client width of 700, a bar of 16 and cells of 9 pixels, (700 - 16 - 4) / 9 gives 75
    // columns, so a screen of 80 needs the horizontal bar.
    int columns = std::max<int>(1, (client.right - bar - margin) / cell_width_);
    bool wide = screen_.width() > columns;
    ShowWindow(horizontal_bar_, wide ? SW_SHOW : SW_HIDE);
    int bottom = client.bottom - (wide ? bar_height : 0);
    MoveWindow(vertical_bar_, client.right - bar, 0, bar, bottom, TRUE);
    if (wide) MoveWindow(horizontal_bar_, 0, bottom, client.right - bar, bar_height, TRUE);
}

int WindowTerminal::visible_rows() const {
    RECT area = text_area();
    // At least one row, as in visible_columns, because find_next divides by both to find the page
    // of a match.
    return std::max<int>(1, (area.bottom - area.top) / cell_height_);
}

int WindowTerminal::visible_columns() const {
    RECT area = text_area();
    return std::max<int>(1, (area.right - area.left - margin) / cell_width_);
}

void WindowTerminal::follow_bottom() {
    std::uint64_t rows = std::uint64_t(visible_rows());
    std::uint64_t held = screen_.end() - screen_.first();
    top_ = held > rows ? screen_.end() - rows : screen_.first();
}

void WindowTerminal::scroll_to(std::int64_t top, std::int64_t left) {
    std::int64_t rows = visible_rows();
    std::int64_t first = std::int64_t(screen_.first());
    std::int64_t last_top = std::max(first, std::int64_t(screen_.end()) - rows);
    top = std::clamp(top, first, last_top);
    left = std::clamp<std::int64_t>(left, 0, std::max(0, screen_.width() - visible_columns()));
    // Set before the early return, since the view may already be in place while the flag is not.
    // As long as it is true, refresh works top_ out again from the newest line.
    at_bottom_ = top == last_top;
    if (std::uint64_t(top) == top_ && int(left) == left_) return;
    top_ = std::uint64_t(top);
    left_ = int(left);
    dirty_ = true;
    refresh(true);
}

void WindowTerminal::update_scroll_bars() {
    int rows = visible_rows();
    int held = int(screen_.end() - screen_.first());
    // The bars count from 0 while lines keep their running numbers, so first() is subtracted here
    // and added back when a scroll message arrives.
    int vertical_max = std::max(0, held - rows);
    SetScrollRange(vertical_bar_, SB_CTL, 0, vertical_max, FALSE);
    SetScrollPos(vertical_bar_, SB_CTL, int(top_ - screen_.first()), TRUE);
    EnableWindow(vertical_bar_, vertical_max > 0);
    int horizontal_max = std::max(0, screen_.width() - visible_columns());
    SetScrollRange(horizontal_bar_, SB_CTL, 0, horizontal_max, FALSE);
    SetScrollPos(horizontal_bar_, SB_CTL, left_, TRUE);
}

void WindowTerminal::refresh(bool) {
    if (!hwnd_) return;
    // top_ must be settled before the bars and the caret, which are both placed from it.
    if (at_bottom_) follow_bottom();
    if (top_ < screen_.first()) top_ = screen_.first();
    update_scroll_bars();
    InvalidateRect(hwnd_, nullptr, FALSE);
    // Paints now instead of waiting for a WM_PAINT from the queue, so output shows even while a
    // statement runs and no message loop is turning.
    UpdateWindow(hwnd_);
    place_caret();
    last_frame_ = steady_clock::now();
    dirty_ = false;
}

// The caret stands after the last character of the current line, as typing only adds there.
// Without the focus the window has no caret to move.
void WindowTerminal::place_caret() {
    if (!has_focus_) return;
    int column = text_cells(screen_.current()) - left_;
    std::int64_t row = std::int64_t(screen_.current_number()) - std::int64_t(top_);
    SetCaretPos(margin + column * cell_width_, int(row) * cell_height_);
}

void WindowTerminal::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // WM_ERASEBKGND is answered without erasing, so the background has to be filled here.
    FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FIXED_FONT));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    // Only rows touched by the invalid part are drawn. With cells 19 high and a part from 40 to
    // 90, these are rows 2 to 4.
    int first_row = std::max<int>(0, ps.rcPaint.top / cell_height_);
    int last_row = ps.rcPaint.bottom / cell_height_;
    for (int row = first_row; row <= last_row; ++row) {
        std::uint64_t number = top_ + std::uint64_t(row);
        if (!screen_.holds(number)) break;
        paint_row(dc, number, row * cell_height_);
    }
    SelectObject(dc, old);
    EndPaint(hwnd_, &ps);
}

// Draws neighbouring one-cell characters with a single call and starts a new run after anything
// else, so that each run begins exactly at its cell. For "ab", a wide character and "c", the run
// "ab" is drawn at column 0, the wide character at 2 and "c" at 4.
void WindowTerminal::paint_row(HDC dc, std::uint64_t number, int y) {
    const std::string& line = screen_.line(number);
    std::string run;
    int run_column = 0, column = 0;
    auto flush_run = [&] {
        if (!run.empty())
            TextOut(dc, margin + (run_column - left_) * cell_width_, y, run.data(), int(run.size()));
        run.clear();
    };
    for (std::size_t at = 0; at < line.size();) {
        std::size_t start = at;
        char32_t c = next_character(line, at);
        if (c == '\t') {
            flush_run();
            column = (column / tab_cells + 1) * tab_cells;
            run_column = column;
            continue;
        }
        int cells = character_cells(c);
        // A control character kept in a line has no glyph of its own: its cell stays blank, so that the
        // text after it stands in the columns that the selection and the caret count.
        bool control = c < U' ' || c == U'\x7f';
        if (cells != 1 || control) {
            flush_run();
            if (control) {
                run_column = ++column;
                continue;
            }
            if (cells > 0)
                TextOut(dc, margin + (column - left_) * cell_width_, y, line.data() + start, int(at - start));
            column += cells;
            run_column = column;
            continue;
        }
        if (run.empty()) run_column = column;
        run.append(line, start, at - start);
        ++column;
    }
    flush_run();
    // The selection is a block: the same columns on every row between its corners. Both corner
    // columns belong to it, hence right + 1. It is inverted after the text is drawn, on a freshly
    // filled background.
    if (selection_state_) {
        std::uint64_t top = std::min(anchor_.line, corner_.line), bottom = std::max(anchor_.line, corner_.line);
        if (number >= top && number <= bottom) {
            int left = std::min(anchor_.column, corner_.column), right = std::max(anchor_.column, corner_.column);
            RECT cells{margin + (left - left_) * cell_width_, y, margin + (right + 1 - left_) * cell_width_,
                       y + cell_height_};
            InvertRect(dc, &cells);
        }
    }
}

// ---- Mouse selection, clipboard and find --------------------------------------------------------------

WindowTerminal::Cell WindowTerminal::cell_at(int x, int y, bool) const {
    // A point outside the text gives the nearest line held and a column of the screen. With left_
    // at 10 and cells 9 wide, x = 40 gives 10 + 36 / 9 = 14.
    std::int64_t row = std::max(0, y) / cell_height_;
    std::int64_t line = std::int64_t(top_) + row;
    line = std::clamp<std::int64_t>(line, std::int64_t(screen_.first()), std::int64_t(screen_.current_number()));
    int column = std::clamp(left_ + std::max(0, x - margin) / cell_width_, 0, screen_.width() - 1);
    return Cell{std::uint64_t(line), column};
}

void WindowTerminal::on_button_down(int x, int y) {
    if (!reading_) return;
    // A click below the newest line starts nothing, although cell_at would move it to that line.
    if (top_ + std::uint64_t(std::max(0, y) / cell_height_) > screen_.current_number()) return;
    drop_selection();
    anchor_ = corner_ = cell_at(x, y, false);
    capturing_ = true;
    // With the mouse captured, moves outside the window still arrive, and on_mouse_move scrolls by
    // them.
    SetCapture(hwnd_);
}

void WindowTerminal::on_mouse_move(int x, int y) {
    if (!capturing_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    // Each move message outside the window scrolls by one line or column. The corner is worked out
    // afterwards, from the view as it then stands, so the selection grows with the scrolling.
    if (y >= client.bottom) scroll_to(std::int64_t(top_) + 1, left_);
    if (y < 0) scroll_to(std::int64_t(top_) - 1, left_);
    if (x >= client.right) scroll_to(std::int64_t(top_), left_ + 1);
    if (x < 0) scroll_to(std::int64_t(top_), left_ - 1);
    Cell corner = cell_at(std::min<int>(x, client.right - 1), std::min<int>(y, client.bottom - 1), true);
    // A click without a move selects nothing. Once a selection exists, coming back to the anchor
    // leaves it one cell large.
    if (selection_state_ == 0 && corner.line == anchor_.line && corner.column == anchor_.column) return;
    corner_ = corner;
    selection_state_ = 1;
    update_menu();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void WindowTerminal::on_button_up(bool right) {
    // Releasing the right button during a drag with the left one feeds the selected text to the
    // input as if typed. At other times it only drops the selection.
    if (right) {
        if (capturing_ && selection_state_ == 1) {
            std::string text = selected_text();
            capturing_ = false;
            ReleaseCapture();
            drop_selection();
            feed_text(text);
        } else {
            drop_selection();
        }
        return;
    }
    if (!capturing_) return;
    capturing_ = false;
    ReleaseCapture();
}

void WindowTerminal::drop_selection() {
    if (!selection_state_) return;
    selection_state_ = 0;
    InvalidateRect(hwnd_, nullptr, FALSE);
    update_menu();
}

std::string WindowTerminal::selected_text() const {
    std::uint64_t top = std::min(anchor_.line, corner_.line), bottom = std::max(anchor_.line, corner_.line);
    int left = std::min(anchor_.column, corner_.column), right = std::max(anchor_.column, corner_.column);
    std::string text;
    for (std::uint64_t number = top; number <= bottom; ++number) {
        if (!screen_.holds(number)) continue;
        if (!text.empty() || number > top) text += "\r\n";
        // Both columns are included, so columns 3 to 5 ask for 3 cells.
        text += cell_range(screen_.line(number), left, right - left + 1);
    }
    return text;
}

void WindowTerminal::copy_selection() {
    // Text marked by find_next has state 2 and is not copied.
    std::string selected = selection_state_ == 1 ? selected_text() : std::string();
    // Blank cells copy as blanks; only a selection that holds no line at all is empty.
    if (selected.empty()) {
        box(text(msg::Kxw::selection_empty), BoxKind::information);
        return;
    }
    // One byte more for the closing zero that CF_TEXT needs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
    char* data = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!data) {
        if (block) GlobalFree(block);
        box(text(msg::Kxw::no_memory_for_selection), BoxKind::warning);
        return;
    }
    std::memcpy(data, selected.c_str(), selected.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd_)) {
        GlobalFree(block);
        box(text(msg::Kxw::clipboard_unavailable), BoxKind::warning);
        return;
    }
    EmptyClipboard();
    // The clipboard owns the block from here on; until now each failure had to free it.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    drop_selection();
    update_menu();
}

void WindowTerminal::paste() {
    if (!OpenClipboard(hwnd_)) {
        box(text(msg::Kxw::clipboard_unavailable), BoxKind::warning);
        return;
    }
    HANDLE block = GetClipboardData(CF_TEXT);
    std::string pasted;
    if (block) {
        if (const char* data = static_cast<const char*>(GlobalLock(block))) {
            // GlobalSize bounds the search for the closing zero in case the block has none. The
            // text is copied because the block belongs to the clipboard.
            pasted.assign(data, strnlen(data, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    feed_text(pasted);
}

// Queues the text as typed characters, so several lines answer several reads. A line end of either
// form becomes one return: "a\r\nb\n" gives a, return, b, return. When the queue is full, the rest
// is dropped with a beep.
void WindowTerminal::feed_text(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = next_character(text, at);
        if (c == '\n' && at >= 2 && text[at - 2] == '\r') continue;
        if (c == '\n') c = '\r';
        if (typeahead_.size() >= typeahead_capacity) {
            MessageBeep(0);
            return;
        }
        typeahead_.push_back(MSG{hwnd_, WM_CHAR, WPARAM(c), 1, GetTickCount(), {}});
    }
}

bool WindowTerminal::find_next() {
    // The line where the search should go on has left the scroll-back, so it starts at the oldest
    // line held.
    if (find_line_ < screen_.first()) {
        find_line_ = screen_.first();
        find_column_ = 0;
    }
    for (std::uint64_t number = find_line_; number < screen_.end(); ++number) {
        const std::string& line = screen_.line(number);
        std::size_t from = number == find_line_ ? offset_of(line, find_column_) : 0;
        std::size_t found = find_text(line, find_pattern_, from, find_match_case_);
        if (found == std::string::npos) continue;
        int column = column_of(line, found);
        // At least one cell, so that a match made only of combining marks can still be shown.
        int width = std::max(1, text_cells(std::string_view(line).substr(found, find_pattern_.size())));
        drop_selection();
        anchor_ = Cell{number, column};
        corner_ = Cell{number, column + width - 1};
        selection_state_ = 2;
        find_line_ = number;
        // The next search starts behind this match, so matches do not overlap: "aa" is found in
        // "aaaa" at columns 0 and 2.
        find_column_ = column + width;
        std::uint64_t rows = std::uint64_t(visible_rows());
        int columns = visible_columns();
        std::int64_t top = std::int64_t(top_);
        // A match out of view brings up the page that holds it, counted from the oldest line. With
        // 30 rows, the line at position 75 gives 75 / 30 * 30 = 60.
        if (number < top_ || number >= top_ + rows)
            top = std::int64_t(screen_.first() + (number - screen_.first()) / rows * rows);
        int left = column < left_ || column + width > left_ + columns ? column / columns * columns : left_;
        at_bottom_ = false;
        find_pattern_found_ = true;
        scroll_to(top, left);
        // scroll_to paints only when the view moves, and the new mark must show even if it did
        // not.
        InvalidateRect(hwnd_, nullptr, FALSE);
        update_menu();
        return true;
    }
    drop_selection();
    box(text(msg::Kxw::search_not_found), BoxKind::information);
    find_pattern_found_ = false;
    update_menu();
    return false;
}

void WindowTerminal::resize_screen(int width, int length) {
    screen_.resize(width, length);
    // The new width decides whether the horizontal bar is shown, and the rows counted by refresh
    // depend on that.
    layout_bars();
    if (top_ < screen_.first()) top_ = screen_.first();
    left_ = std::min(left_, std::max(0, width - visible_columns()));
    drop_selection();
    at_bottom_ = true;
    refresh(true);
}

void WindowTerminal::update_menu() {
    if (!menu_) return;
    menu::update(*this, menu_, selection_state_ == 1, find_pattern_found_);
    DrawMenuBar(hwnd_);
}

std::optional<LogonFields> WindowTerminal::ask_logon() { return logon_dialog(*this); }

// ---- The window procedure ---------------------------------------------------------------------------------

LRESULT WindowTerminal::procedure(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_SIZE:
            drop_selection();
            layout_bars();
            if (hwnd_) refresh(true);
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = POINT{minimum_window_size, minimum_window_size};
            return 0;
        }
        case WM_SETFOCUS:
            has_focus_ = true;
            // The caret exists only while the window has the focus, and WM_KILLFOCUS destroys it.
            CreateCaret(hwnd_, 0, caret_width, cell_height_);
            place_caret();
            ShowCaret(hwnd_);
            update_menu();
            return 0;
        case WM_KILLFOCUS:
            drop_selection();
            has_focus_ = false;
            HideCaret(hwnd_);
            DestroyCaret();
            return 0;
        case WM_KEYDOWN: on_key(wParam); return 0;
        case WM_CHAR: on_char(char32_t(wParam)); return 0;
        case WM_VSCROLL:
        case WM_HSCROLL: {
            bool vertical = message == WM_VSCROLL;
            std::int64_t position = vertical ? std::int64_t(top_ - screen_.first()) : left_;
            std::int64_t page = vertical ? visible_rows() : visible_columns();
            // This lies beyond the last possible top or left; scroll_to brings it back into range.
            std::int64_t maximum = vertical ? std::int64_t(screen_.end() - screen_.first()) : screen_.width();
            std::int64_t target = position;
            switch (LOWORD(wParam)) {
                case SB_LINEUP: target -= 1; break;
                case SB_LINEDOWN: target += 1; break;
                case SB_PAGEUP: target -= page; break;
                case SB_PAGEDOWN: target += page; break;
                // The text moves where the thumb is let go, not while it is dragged.
                case SB_THUMBPOSITION: target = LOWORD(lParam); break;
                case SB_TOP: target = 0; break;
                case SB_BOTTOM: target = maximum; break;
                default: return 0;
            }
            if (vertical)
                scroll_to(std::int64_t(screen_.first()) + target, left_);
            else
                scroll_to(std::int64_t(top_), target);
            if (GetFocus() != hwnd_) SetFocus(hwnd_);  // a click on a bar leaves the keyboard with the text
            return 1;
        }
        case WM_MOUSEWHEEL: {
            // The delta is signed, and HIWORD alone would lose the sign. A step of 120 gives 120 *
            // 3 / 120 = 3 lines up, and -120 gives 3 down.
            int delta = static_cast<short>(HIWORD(wParam));
            scroll_to(std::int64_t(top_) - delta * wheel_lines / wheel_step, left_);
            return 0;
        }
        case WM_LBUTTONDOWN: on_button_down(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_MOUSEMOVE: on_mouse_move(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_LBUTTONUP:
            // The last position of the mouse still counts for the corner before the drag ends.
            on_mouse_move(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            on_button_up(false);
            return 0;
        case WM_RBUTTONUP: on_button_up(true); return 0;
        case WM_INITMENU: update_menu(); return 0;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // While no line is being read, Cancel only sets the interrupt, Exit and About run, and
            // other commands are ignored.
            if (!reading_) {
                if (id == menu::cancel_command) interrupt_ = true;
                if (id != menu::exit_command && id != menu::about_command) return 0;
            }
            try {
                menu::run(*this, id);
            } catch (const ProgramExit& exit) {
                pending_exit_ = exit;
            }
            return 0;
        }
        // The window is not destroyed here, so the exit that after_dispatch starts can still write
        // to it.
        case WM_CLOSE: closing_ = true; return 0;
        default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

}  // namespace querline::window
