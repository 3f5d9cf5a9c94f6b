// The edit control: single- and multi-line text with selection by mouse and keys, undo, the clipboard,
// word wrap, scrolling and the wheel. Positions are byte offsets into UTF-8 text in which a line break is
// CR LF. Cut, Clear and Delete send the control a Backspace character and Ctrl+V a WM_PASTE, so that a
// subclass sees every change as a message. A password edit shows a mask character and never copies.
#include <algorithm>

#include "src/controls/common.h"

namespace win::controls {
namespace {

// Counted in bytes of UTF-8, like text.size(), which it is compared with.
constexpr std::size_t default_limit = 30000;
constexpr int margin = 2;

struct Line {
    std::size_t start = 0;   // byte offset of the first character
    std::size_t length = 0;  // bytes, without the line break
};

// State of one edit window, created at WM_NCCREATE and freed at WM_NCDESTROY. The text is the
// source and lines is derived from it, so a change of text, font, width or mask must go through
// refresh before lines is used again.
struct Edit {
    std::string text;
    // The selection lies between these two in either order, and is empty when they are equal. The
    // caret is the end that moves; the anchor stays put while a selection is extended.
    std::size_t anchor = 0, caret = 0;
    std::size_t limit = default_limit;
    bool modified = false;
    char32_t password_char = 0;
    // One snapshot of the whole text and its selection, so there is a single level of undo.
    std::string undo_text;
    std::size_t undo_anchor = 0, undo_caret = 0;
    bool can_undo = false;
    // Index into lines, so it counts wrapped lines and not paragraphs.
    int first_line = 0;
    // Pixels by which the text is shifted to the left.
    int scroll_x = 0;
    HFONT font = 0;
    // The text rectangle in client coordinates. Its width decides the wrapping, and its height the
    // number of visible lines.
    RECT format{};
    // Set once EM_SETRECT has supplied the rectangle; set_format then leaves it alone when the
    // size or font changes.
    bool format_given = false;
    bool tracking = false;
    // Sorted by start. Layout puts at least one line in, even for empty text, and much of the code
    // indexes it without checking.
    std::vector<Line> lines;
    bool focused = false;
};

// The style is read from the window on each call and not kept in Edit, so a change made with
// SetWindowLong counts from the next message on.
DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}
bool multiline(HWND hwnd) {
    return style_of(hwnd) & ES_MULTILINE;
}
bool read_only(HWND hwnd) {
    return style_of(hwnd) & ES_READONLY;
}

const detail::Font& font(Edit* e) {
    return detail::font_of(control_font(e->font));
}

// UTF-8 continuation bytes have the form 10xxxxxx. Anything else, ASCII included, begins a
// character.
bool is_lead(unsigned char c) {
    return (c & 0xC0) != 0x80;
}

// Steps over one whole character, taking CR LF as one, so that the caret cannot stop inside a line
// break. With "é" stored as C3 A9, position 0 leads to 2. At or past the end the answer is the
// text size.
std::size_t next_pos(const std::string& t, std::size_t p) {
    if (p >= t.size()) return t.size();
    if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n') return p + 2;
    ++p;
    while (p < t.size() && !is_lead(static_cast<unsigned char>(t[p]))) ++p;
    return p;
}

// The mirror of next_pos: it backs up over continuation bytes until it meets a lead byte, and over
// CR LF in one step.
std::size_t prev_pos(const std::string& t, std::size_t p) {
    if (p == 0) return 0;
    if (p >= 2 && t[p - 1] == '\n' && t[p - 2] == '\r') return p - 2;
    --p;
    while (p > 0 && !is_lead(static_cast<unsigned char>(t[p]))) --p;
    return p;
}

QString shown(Edit* e, std::string_view piece) {
    QString q = QString::fromUtf8(piece.data(), static_cast<int>(piece.size()));
    if (e->password_char) {
        // Counts code points, so a character of two bytes gets one mask character and the mask
        // doesn't reveal byte lengths.
        int n = static_cast<int>(q.toStdU32String().size());
        return QString(n, QChar(static_cast<ushort>(e->password_char)));
    }
    return q;
}

// Measures the text as it is drawn, mask included, so that the caret, hit tests and wrapping agree
// with what is on screen.
int advance_of(Edit* e, std::string_view piece) {
    return render::advance(font(e), shown(e, piece));
}

// Rebuilds lines from the text. A multi-line edit gets at least one line per paragraph, and a
// trailing break gives an empty last line: "ab" followed by CR LF becomes {0, 2} and {4, 0}. The
// format rectangle must be set before this runs, as wrapping needs its width.
void layout(HWND hwnd, Edit* e) {
    e->lines.clear();
    const std::string& t = e->text;
    if (!multiline(hwnd)) {
        e->lines.push_back(Line{0, t.size()});
        return;
    }
    // With ES_AUTOHSCROLL the text scrolls sideways instead of wrapping.
    bool wrap = !(style_of(hwnd) & ES_AUTOHSCROLL);
    int width = e->format.right - e->format.left;
    std::size_t start = 0;
    while (true) {
        std::size_t end = t.find("\r\n", start);
        std::size_t para_end = end == std::string::npos ? t.size() : end;
        // Break the paragraph into lines that fit.
        std::size_t line_start = start;
        // Cuts one line off the front until the rest of the paragraph fits; that rest is pushed
        // after the loop.
        while (wrap && line_start < para_end &&
               advance_of(e, std::string_view(t).substr(line_start, para_end - line_start)) > width) {
            std::size_t fit = line_start, last_space = std::string::npos;
            std::size_t p = line_start;
            while (p < para_end) {
                std::size_t n = next_pos(t, p);
                if (advance_of(e, std::string_view(t).substr(line_start, n - line_start)) > width) break;
                // Remembers the place after the space, so the space stays at the end of the upper
                // line.
                if (t[p] == ' ') last_space = n;
                fit = n;
                p = n;
            }
            // Breaks after the last space that fitted, otherwise inside the word. With room for
            // five equal characters, "aaa bbb" has fit 5 and last_space 4, so the first line is
            // "aaa " and "bbb" remains. Taking at least one character keeps the loop moving when
            // the width is smaller than a single character.
            std::size_t cut = last_space != std::string::npos && last_space > line_start
                                  ? last_space
                                  : std::max(fit, next_pos(t, line_start));
            e->lines.push_back(Line{line_start, cut - line_start});
            line_start = cut;
        }
        e->lines.push_back(Line{line_start, para_end - line_start});
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

int line_of(Edit* e, std::size_t pos) {
    for (int i = static_cast<int>(e->lines.size()) - 1; i >= 0; --i)
        if (e->lines[static_cast<std::size_t>(i)].start <= pos) return i;
    return 0;
}

int line_height(Edit* e) {
    // At least one pixel, because other methods divide by this height.
    return std::max(1, font(e).height);
}

int visible_lines(Edit* e) {
    // A line that fits only partly is not counted, but the answer is at least one, so paging moves
    // even in a very low window.
    return std::max(1, static_cast<int>((e->format.bottom - e->format.top) / line_height(e)));
}

// Works out the text rectangle from the client area unless the program has given one. It depends
// on the font height, so it runs after a font change as well as after a resize.
void set_format(HWND hwnd, Edit* e) {
    if (e->format_given) return;
    RECT r;
    GetClientRect(hwnd, &r);
    e->format = RECT{margin, margin, r.right - margin, r.bottom - margin};
    if (!multiline(hwnd)) {
        int h = line_height(e);
        // Centres the one line vertically: a client height of 24 and a line height of 16 give top
        // 4 and bottom 20. A window lower than the line starts at 0.
        int top = std::max(0, static_cast<int>(r.bottom - h) / 2);
        e->format.top = top;
        e->format.bottom = top + h;
    }
}

// Turns a byte offset into the client position of its character's top left corner. Scrolling is
// taken off, so the point may lie outside the window. The caret, painting and pos_at share this,
// which keeps them in step.
POINT point_of(HWND hwnd, Edit* e, std::size_t pos) {
    int line = line_of(e, pos);
    const Line& l = e->lines[static_cast<std::size_t>(line)];
    // An offset inside the line break is placed at the end of the visible text.
    std::size_t in_line = std::min(pos, l.start + l.length) - l.start;
    int x = advance_of(e, std::string_view(e->text).substr(l.start, in_line));
    int line_width = advance_of(e, std::string_view(e->text).substr(l.start, l.length));
    int width = e->format.right - e->format.left;
    DWORD align = style_of(hwnd) & (ES_CENTER | ES_RIGHT);
    int offset = 0;
    if (align == ES_CENTER)
        offset = std::max(0, (width - line_width) / 2);
    else if (align == ES_RIGHT)
        offset = std::max(0, width - line_width);
    return POINT{e->format.left + offset + x - e->scroll_x, e->format.top + (line - e->first_line) * line_height(e)};
}

// The reverse of point_of: it finds the line from y, then walks that line's characters to compare
// x with their edges. Points outside the text give the nearest line and one of its ends.
std::size_t pos_at(HWND hwnd, Edit* e, int x, int y) {
    int line = e->first_line + (y - e->format.top) / line_height(e);
    // Division rounds toward zero, so a point just above the rectangle would otherwise count as
    // the first visible line. Taking the line before it lets a drag or the Up key scroll upward.
    if (y < e->format.top) line = e->first_line - 1;
    line = std::clamp(line, 0, static_cast<int>(e->lines.size()) - 1);
    const Line& l = e->lines[static_cast<std::size_t>(line)];
    POINT origin = point_of(hwnd, e, l.start);
    std::size_t best = l.start;
    std::size_t p = l.start;
    int previous = origin.x;
    while (p < l.start + l.length) {
        std::size_t n = next_pos(e->text, p);
        int right = origin.x + advance_of(e, std::string_view(e->text).substr(l.start, n - l.start));
        // The middle of a character decides which side of it is meant. For one spanning 10 to 20,
        // x = 14 gives the position before it and x = 15 goes on to the one after.
        if (x < (previous + right) / 2) return p;
        previous = right;
        best = n;
        p = n;
    }
    return best;
}

void update_scroll_bars(HWND hwnd, Edit* e) {
    if (style_of(hwnd) & WS_VSCROLL) {
        int maximum = std::max(0, static_cast<int>(e->lines.size()) - 1);
        // Windows hides a scroll bar whose range is empty, so a single line still gets the range 0
        // to 1. The maximum is the last line's index, which lets that line be scrolled to the top.
        SetScrollRange(hwnd, SB_VERT, 0, std::max(1, maximum), FALSE);
        SetScrollPos(hwnd, SB_VERT, e->first_line, TRUE);
    }
}

void place_caret(HWND hwnd, Edit* e) {
    // The system caret is shared between windows, so it is moved only while this control has the
    // focus.
    if (!e->focused) return;
    POINT p = point_of(hwnd, e, e->caret);
    SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret can be seen.
void show_caret_position(HWND hwnd, Edit* e) {
    int line = line_of(e, e->caret);
    int rows = visible_lines(e);
    if (line < e->first_line) e->first_line = line;
    if (line >= e->first_line + rows) e->first_line = line - rows + 1;
    // Wrapped text fits the width, so sideways scrolling is left to single-line and ES_AUTOHSCROLL
    // edits.
    if (!multiline(hwnd) || (style_of(hwnd) & ES_AUTOHSCROLL)) {
        const Line& l = e->lines[static_cast<std::size_t>(line)];
        int x = advance_of(e, std::string_view(e->text).substr(l.start, e->caret - l.start));
        int width = e->format.right - e->format.left;
        // Jumps a quarter of the width further than needed, so typing doesn't scroll at each
        // character. With width 100 and no scroll yet, a caret at 130 sets scroll_x to 55 and
        // appears at 75. The next line does the same on the left, stopping at 0.
        if (x - e->scroll_x > width - 1) e->scroll_x = x - width + width / 4;
        if (x < e->scroll_x) e->scroll_x = std::max(0, x - width / 4);
    }
}

// The order matters: the lines must be rebuilt before the caret's line is looked up, and both
// scroll positions must be settled before the scroll bar and the system caret are set from them.
void refresh(HWND hwnd, Edit* e) {
    layout(hwnd, e);
    show_caret_position(hwnd, e);
    update_scroll_bars(hwnd, e);
    InvalidateRect(hwnd, nullptr, FALSE);
    place_caret(hwnd, e);
}

std::size_t sel_min(Edit* e) {
    return std::min(e->anchor, e->caret);
}
std::size_t sel_max(Edit* e) {
    return std::max(e->anchor, e->caret);
}

// Must run before the text is altered. It replaces the previous snapshot.
void save_undo(Edit* e) {
    e->undo_text = e->text;
    e->undo_anchor = e->anchor;
    e->undo_caret = e->caret;
    e->can_undo = true;
}

// Shared by edits and undo. The notices go out after refresh, so a parent that asks for lines or
// text in its handler gets the new state.
void changed(HWND hwnd, Edit* e) {
    e->modified = true;
    refresh(hwnd, e);
    detail::notify_parent(hwnd, EN_UPDATE);
    detail::notify_parent(hwnd, EN_CHANGE);
}

// Replaces the selection; with `user`, the limit applies and a change notice goes out.
bool replace_selection(HWND hwnd, Edit* e, std::string insert, bool undoable) {
    if (!multiline(hwnd)) {
        // A single-line edit takes the text up to the first line end: "ab", a break and "cd"
        // inserts "ab".
        std::size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    } else {
        // Lone LF line ends become CR LF.
        std::string fixed;
        for (std::size_t i = 0; i < insert.size(); ++i) {
            if (insert[i] == '\n' && (i == 0 || insert[i - 1] != '\r')) fixed += '\r';
            fixed += insert[i];
        }
        insert.swap(fixed);
    }
    DWORD style = style_of(hwnd);
    // Changing case can change the number of bytes, so it comes before the limit is checked.
    if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
        QString q = QString::fromStdString(insert);
        insert = ((style & ES_UPPERCASE) ? q.toUpper() : q.toLower()).toStdString();
    }
    std::size_t a = sel_min(e), b = sel_max(e);
    // The selected bytes are about to go, so they don't count against the limit.
    std::size_t after = e->text.size() - (b - a) + insert.size();
    if (after > e->limit) {
        // With limit 10, text of 8 bytes and 3 selected, 5 bytes remain and 10 + 3 - 8 = 5 may be
        // inserted. The comparison comes first because the unsigned subtraction would wrap when
        // the text is already over the limit.
        std::size_t room = e->limit + (b - a) > e->text.size() ? e->limit + (b - a) - e->text.size() : 0;
        std::size_t cut = 0;
        while (cut < insert.size() && next_pos(insert, cut) <= room) cut = next_pos(insert, cut);
        // The cut falls after a whole character, so neither a UTF-8 sequence nor a CR LF is split.
        insert.resize(cut);
        detail::notify_parent(hwnd, EN_MAXTEXT);
        // Reports failure only when nothing would change. If there is a selection, it is still
        // deleted even though no new text fits.
        if (insert.empty() && a == b) return false;
    }
    // The selection still has its old ends here, so undo brings back both the text and what was
    // selected.
    if (undoable) save_undo(e);
    e->text.replace(a, b - a, insert);
    e->anchor = e->caret = a + insert.size();
    changed(hwnd, e);
    return true;
}

// Sets the caret and, unless extending, drops the selection. The text is unchanged, so the lines
// are not rebuilt, but the whole control is repainted because the highlight may have changed.
void move(HWND hwnd, Edit* e, std::size_t to, bool extend) {
    e->caret = std::min(to, e->text.size());
    if (!extend) e->anchor = e->caret;
    show_caret_position(hwnd, e);
    update_scroll_bars(hwnd, e);
    InvalidateRect(hwnd, nullptr, FALSE);
    place_caret(hwnd, e);
}

bool word_char(char c) {
    // Bytes of 0x80 and above count as part of a word, so letters outside ASCII don't split it,
    // and testing one byte of a longer character is enough.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80);
}

// Skips separators first and then the word before them: in "one two", 7 leads to 4, and 4 leads to
// 0.
std::size_t word_left(const std::string& t, std::size_t p) {
    while (p > 0 && !word_char(t[p - 1])) p = prev_pos(t, p);
    while (p > 0 && word_char(t[p - 1])) p = prev_pos(t, p);
    return p;
}

// Goes past the rest of the word and the separators after it, to the next word's start: in "one
// two", 0 leads to 4.
std::size_t word_right(const std::string& t, std::size_t p) {
    while (p < t.size() && word_char(t[p])) p = next_pos(t, p);
    while (p < t.size() && !word_char(t[p])) p = next_pos(t, p);
    return p;
}

// Draws the visible lines, each in up to three pieces so that the selected part has its own
// colours.
void paint(HWND hwnd, HDC hdc) {
    Edit* e = data<Edit>(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // This leaves the parent's text and background colours in the DC. They are read into ink and
    // paper before drawing overwrites them.
    HBRUSH brush = control_colors(hwnd, hdc, CTLCOLOR_EDIT);
    // The full client area is filled here because WM_ERASEBKGND is answered without erasing.
    FillRect(hdc, &rc, brush);
    COLORREF ink = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    COLORREF paper = GetBkColor(hdc);
    HGDIOBJ old_font = SelectObject(hdc, control_font(e->font));
    // Keeps text scrolled sideways out of the margins. The lower edge reaches at least to the
    // client's bottom margin, so a partly visible last line is drawn too.
    IntersectClipRect(hdc, e->format.left, e->format.top, e->format.right,
                      std::max(e->format.bottom, rc.bottom - margin));
    // Without the focus the selection is hidden, unless ES_NOHIDESEL asks for it to stay.
    bool show_selection = (e->focused || (style_of(hwnd) & ES_NOHIDESEL)) && e->anchor != e->caret;
    std::size_t a = sel_min(e), b = sel_max(e);
    int h = line_height(e);
    for (int i = e->first_line; i < static_cast<int>(e->lines.size()); ++i) {
        const Line& l = e->lines[static_cast<std::size_t>(i)];
        POINT at = point_of(hwnd, e, l.start);
        if (at.y > rc.bottom) break;
        std::size_t end = l.start + l.length;
        auto draw = [&](std::size_t from, std::size_t to, bool selected) {
            // The split below can give empty pieces, which end here.
            if (to <= from) return;
            QString s = shown(e, std::string_view(e->text).substr(from, to - from));
            std::string utf8 = s.toStdString();
            POINT p = point_of(hwnd, e, from);
            SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
            SetBkColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHT) : paper);
            SetBkMode(hdc, selected ? OPAQUE : TRANSPARENT);
            TextOut(hdc, p.x, p.y, utf8.c_str(), static_cast<int>(utf8.size()));
        };
        if (show_selection && a < end && b > l.start) {
            // Limits the selection to this line. For a line from 0 to 10 and a selection from 3 to
            // 6, the pieces are 0 to 3, 3 to 6 highlighted, and 6 to 10.
            std::size_t s0 = std::max(a, l.start), s1 = std::min(b, end);
            draw(l.start, s0, false);
            draw(s0, s1, true);
            draw(s1, end, false);
            if (b > end && multiline(hwnd)) {
                // The line break is selected too: show a little of it.
                POINT p = point_of(hwnd, e, end);
                RECT mark{p.x, p.y, p.x + 4, p.y + h};
                HBRUSH hb = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                FillRect(hdc, &mark, hb);
                DeleteObject(hb);
            }
        } else {
            draw(l.start, end, false);
        }
    }
    SelectObject(hdc, old_font);
}

std::string clipboard_text(HWND hwnd) {
    std::string result;
    if (!OpenClipboard(hwnd)) return result;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        // The block's size bounds the search for the terminating zero, so data without one is not
        // read past its end.
        if (const char* p = static_cast<const char*>(GlobalLock(h))) result.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return result;
}

void copy(HWND hwnd, Edit* e) {
    // Nothing selected leaves the clipboard's present contents in place.
    if (e->password_char || e->anchor == e->caret) return;
    std::string piece = e->text.substr(sel_min(e), sel_max(e) - sel_min(e));
    // One byte more for the terminating zero that CF_TEXT data carries.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, piece.size() + 1);
    if (!block) return;
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, piece.c_str(), piece.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd)) {
        // The clipboard didn't take the block, so it is still ours to free. After a successful
        // SetClipboardData it belongs to the system.
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Delete, Cut and Clear end here too, through WM_CHAR, so this one method removes whatever is
// selected.
void backspace(HWND hwnd, Edit* e) {
    if (read_only(hwnd)) {
        MessageBeep(0);
        return;
    }
    if (e->anchor == e->caret) {
        if (e->caret == 0) return;
        // Selects the character before the caret and lets replace_selection delete it. The undo
        // snapshot is taken after this, so undoing brings the character back selected.
        e->anchor = prev_pos(e->text, e->caret);
    }
    replace_selection(hwnd, e, std::string(), true);
}

void key_down(HWND hwnd, Edit* e, WPARAM key) {
    // GetKeyState sets the high bit while a key is down, which makes the result negative.
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const std::string& t = e->text;
    int line = line_of(e, e->caret);
    switch (key) {
        case VK_LEFT: {
            // Without Shift, an arrow key first collapses a selection to the edge on its side and
            // moves no further.
            if (!shift && e->anchor != e->caret) return move(hwnd, e, sel_min(e), false);
            return move(hwnd, e, control ? word_left(t, e->caret) : prev_pos(t, e->caret), shift);
        }
        case VK_RIGHT: {
            if (!shift && e->anchor != e->caret) return move(hwnd, e, sel_max(e), false);
            return move(hwnd, e, control ? word_right(t, e->caret) : next_pos(t, e->caret), shift);
        }
        case VK_HOME:
            // In a multi-line edit Home and End work on the caret's line as laid out; with
            // Control, on the whole text.
            if (control || !multiline(hwnd)) return move(hwnd, e, 0, shift);
            return move(hwnd, e, e->lines[static_cast<std::size_t>(line)].start, shift);
        case VK_END:
            if (control || !multiline(hwnd)) return move(hwnd, e, t.size(), shift);
            return move(
                hwnd, e,
                e->lines[static_cast<std::size_t>(line)].start + e->lines[static_cast<std::size_t>(line)].length,
                shift);
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            // With one line, Up and Down step by a character like Left and Right, and the page
            // keys do nothing.
            if (!multiline(hwnd)) {
                if (key == VK_UP) return move(hwnd, e, prev_pos(t, e->caret), shift);
                if (key == VK_DOWN) return move(hwnd, e, next_pos(t, e->caret), shift);
                return;
            }
            int step = (key == VK_UP || key == VK_DOWN) ? 1 : visible_lines(e);
            int target = line + ((key == VK_UP || key == VK_PRIOR) ? -step : step);
            target = std::clamp(target, 0, static_cast<int>(e->lines.size()) - 1);
            // Keeps the caret's x, so that the new position is under the old one. It is read
            // before first_line changes, and its y is not used.
            POINT p = point_of(hwnd, e, e->caret);
            if (key == VK_PRIOR || key == VK_NEXT)
                e->first_line =
                    std::clamp(e->first_line + (target - line), 0, std::max(0, static_cast<int>(e->lines.size()) - 1));
            // Uses the new first_line, as pos_at will. Moving up from the top row gives a y above
            // the rectangle, which pos_at takes as the line before.
            int y = e->format.top + (target - e->first_line) * line_height(e);
            return move(hwnd, e, pos_at(hwnd, e, p.x, y), shift);
        }
        case VK_DELETE:
            if (shift) {
                SendMessage(hwnd, WM_CUT, 0, 0);
                return;
            }
            if (read_only(hwnd)) return MessageBeep(0), void();
            if (e->anchor == e->caret) {
                if (e->caret >= t.size()) return;
                // Selects the next character, so the Backspace sent below deletes that one and not
                // the one before the caret.
                e->caret = next_pos(t, e->caret);
            }
            SendMessage(hwnd, WM_CHAR, VK_BACK, 1);
            return;
        case VK_INSERT:
            if (control)
                SendMessage(hwnd, WM_COPY, 0, 0);
            else if (shift)
                SendMessage(hwnd, WM_PASTE, 0, 0);
            return;
    }
}

// Control with a letter arrives as the letter's place in the alphabet, so Ctrl+C is 3 and Ctrl+V
// is 22. The clipboard and undo codes are sent on as messages; the rest act here directly.
void character(HWND hwnd, Edit* e, char32_t c) {
    switch (c) {
        case 8:
            backspace(hwnd, e);
            return;
        case 3:
            SendMessage(hwnd, WM_COPY, 0, 0);
            return;
        case 22:
            SendMessage(hwnd, WM_PASTE, 0, 0);
            return;
        case 24:
            SendMessage(hwnd, WM_CUT, 0, 0);
            return;
        case 26:
            SendMessage(hwnd, WM_UNDO, 0, 0);
            return;
        case 1:
            // Ctrl+A puts the anchor at the start and extends to the end, which also scrolls to
            // the end of the text.
            e->anchor = 0;
            move(hwnd, e, e->text.size(), true);
            return;
        case 13:
        case 10:
            if (!multiline(hwnd)) return;
            if (read_only(hwnd)) return;
            replace_selection(hwnd, e, "\r\n", true);
            return;
        case 9:
            if (!multiline(hwnd) || read_only(hwnd)) return;
            replace_selection(hwnd, e, "\t", true);
            return;
    }
    // Drops the control codes not handled above, such as Escape (27), so they don't end up in the
    // text.
    if (c < 32 || c == 127) return;
    if (read_only(hwnd)) {
        MessageBeep(0);
        return;
    }
    // False means that the limit left no room for the character.
    if (!replace_selection(hwnd, e, detail::utf8_of(c), true)) MessageBeep(0);
}

void make_caret(HWND hwnd, Edit* e) {
    // The caret is as high as a line, so a new font needs a new caret. It is created hidden, hence
    // the ShowCaret after it has been placed.
    CreateCaret(hwnd, 0, 1, line_height(e));
    place_caret(hwnd, e);
    ShowCaret(hwnd);
}

int last_line(const Edit* e) {
    return std::max(0, static_cast<int>(e->lines.size()) - 1);
}

// Shows the text from another first line, after a scroll of any kind.
void scrolled(HWND hwnd, Edit* e) {
    // Doesn't call show_caret_position, which would pull the view straight back to the caret.
    update_scroll_bars(hwnd, e);
    InvalidateRect(hwnd, nullptr, FALSE);
    place_caret(hwnd, e);
}

// What the edit control does with each message it answers, one function to a message.

LRESULT on_nccreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The window's text and mask are stored here, but no lines exist until WM_CREATE comes through
    // on_size and lays them out.
    Edit* made = create_data<Edit>(hwnd);
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    if (cs && (static_cast<DWORD>(cs->style) & ES_PASSWORD)) made->password_char = U'*';
    if (cs && cs->lpszName) made->text = cs->lpszName;
    return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT on_ncdestroy(HWND hwnd) {
    // This also zeroes the window word, so edit_proc passes later messages to the default
    // procedure.
    free_data<Edit>(hwnd);
    return 0;
}

LRESULT on_size(HWND hwnd, Edit* e) {
    // The rectangle comes first, because refresh wraps to its width.
    set_format(hwnd, e);
    refresh(hwnd, e);
    return 0;
}

LRESULT on_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT on_getdlgcode(HWND hwnd) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Makes a dialog leave keys such as Enter and Tab to the control, where they insert text.
    if (multiline(hwnd)) code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT on_setfocus(HWND hwnd, Edit* e) {
    // Must be set before make_caret, because place_caret does nothing without the focus.
    e->focused = true;
    detail::invalidate_frame(hwnd);
    make_caret(hwnd, e);
    InvalidateRect(hwnd, nullptr, FALSE);
    detail::notify_parent(hwnd, EN_SETFOCUS);
    return 0;
}

LRESULT on_killfocus(HWND hwnd, Edit* e) {
    e->focused = false;
    detail::invalidate_frame(hwnd);
    DestroyCaret();
    // Repaints because the selection may be hidden without the focus.
    InvalidateRect(hwnd, nullptr, FALSE);
    detail::notify_parent(hwnd, EN_KILLFOCUS);
    return 0;
}

LRESULT on_enable(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT on_setfont(HWND hwnd, Edit* e, WPARAM wParam) {
    // The handle is borrowed: the control doesn't delete it, so it must outlive its use here.
    e->font = static_cast<HFONT>(wParam);
    set_format(hwnd, e);
    refresh(hwnd, e);
    if (e->focused) make_caret(hwnd, e);
    return 0;
}

LRESULT on_settext(HWND hwnd, Edit* e, LPARAM lParam) {
    e->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
    if (e->text.size() > e->limit && e->limit) e->text.resize(e->limit);
    // Text set by the program starts afresh: no selection, scroll, undo or modified mark. The
    // notices are sent directly because changed would set modified again.
    e->anchor = e->caret = 0;
    e->first_line = 0;
    e->scroll_x = 0;
    e->can_undo = false;
    e->modified = false;
    refresh(hwnd, e);
    detail::notify_parent(hwnd, EN_UPDATE);
    detail::notify_parent(hwnd, EN_CHANGE);
    return TRUE;
}

LRESULT on_gettext(const Edit* e, WPARAM wParam, LPARAM lParam) {
    // A size of zero must stop here, since wParam - 1 would wrap round to a huge count.
    if (!lParam || wParam == 0) return 0;
    // The buffer size includes the terminating zero: size 5 with a text of 7 bytes copies 4 bytes,
    // adds the zero and answers 4.
    std::size_t n = std::min<std::size_t>(wParam - 1, e->text.size());
    std::memcpy(reinterpret_cast<char*>(lParam), e->text.data(), n);
    reinterpret_cast<char*>(lParam)[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT on_keydown(HWND hwnd, Edit* e, WPARAM wParam) {
    key_down(hwnd, e, wParam);
    return 0;
}

LRESULT on_char(HWND hwnd, Edit* e, WPARAM wParam) {
    character(hwnd, e, static_cast<char32_t>(wParam));
    return 0;
}

LRESULT on_button_down(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam) {
    SetFocus(hwnd);
    std::size_t p = pos_at(hwnd, e, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Shift keeps the anchor, so the click extends the selection.
    move(hwnd, e, p, wParam & MK_SHIFT);
    e->tracking = true;
    // With the mouse captured, moves and the button's release arrive even outside the window, and
    // a drag can scroll the text.
    SetCapture(hwnd);
    return 0;
}

// A double click selects the word under the mouse.
LRESULT on_double_click(HWND hwnd, Edit* e, LPARAM lParam) {
    std::size_t p = pos_at(hwnd, e, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    std::size_t a = p, b = p;
    while (a > 0 && word_char(e->text[a - 1])) a = prev_pos(e->text, a);
    while (b < e->text.size() && word_char(e->text[b])) b = next_pos(e->text, b);
    // In "one two", a double click at 5 selects 4 to 7. Away from a word both ends stay at the
    // click and the selection is empty.
    e->anchor = a;
    move(hwnd, e, b, true);
    return 0;
}

LRESULT on_mousemove(HWND hwnd, Edit* e, LPARAM lParam) {
    if (e->tracking) move(hwnd, e, pos_at(hwnd, e, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
    return 0;
}

LRESULT on_button_up(Edit* e) {
    // Releases the mouse only if a press in this control captured it.
    if (!e->tracking) return 0;
    e->tracking = false;
    ReleaseCapture();
    return 0;
}

LRESULT on_mousewheel(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam) {
    if (!multiline(hwnd)) return DefWindowProc(hwnd, WM_MOUSEWHEEL, wParam, lParam);
    // A wheel notch is 120, so it scrolls 120 / 40 = 3 lines. The cast keeps the sign: turning
    // toward the user gives -120 and raises first_line.
    e->first_line = std::clamp(e->first_line - static_cast<std::int16_t>(HIWORD(wParam)) / 40, 0, last_line(e));
    scrolled(hwnd, e);
    return 0;
}

LRESULT on_vscroll(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam) {
    int rows = visible_lines(e);
    int last = last_line(e);
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --e->first_line;
            break;
        case SB_LINEDOWN:
            ++e->first_line;
            break;
        case SB_PAGEUP:
            e->first_line -= rows;
            break;
        case SB_PAGEDOWN:
            e->first_line += rows;
            break;
        case SB_TOP:
            e->first_line = 0;
            break;
        case SB_BOTTOM:
            e->first_line = last;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb's position comes in the low word of lParam, as a signed 16-bit value.
            e->first_line = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            break;
        default:
            // Other codes, such as the end of scrolling, change nothing and send no notice.
            return 0;
    }
    // The cases above may step outside the text; this one clamp brings them back in range.
    e->first_line = std::clamp(e->first_line, 0, last);
    scrolled(hwnd, e);
    detail::notify_parent(hwnd, EN_VSCROLL);
    return 0;
}

LRESULT on_copy(HWND hwnd, Edit* e) {
    copy(hwnd, e);
    return 0;
}

// Cut and Clear delete by a Backspace character, so that a subclass sees the change as one.
LRESULT on_cut(HWND hwnd, Edit* e) {
    if (e->password_char || read_only(hwnd) || e->anchor == e->caret) return 0;
    // Must come before the Backspace, which removes the selected text.
    copy(hwnd, e);
    SendMessage(hwnd, WM_CHAR, VK_BACK, 1);
    return 0;
}

LRESULT on_clear(HWND hwnd, Edit* e) {
    if (read_only(hwnd) || e->anchor == e->caret) return 0;
    SendMessage(hwnd, WM_CHAR, VK_BACK, 1);
    return 0;
}

LRESULT on_paste(HWND hwnd, Edit* e) {
    if (read_only(hwnd)) return 0;
    std::string text = clipboard_text(hwnd);
    // An empty or unavailable clipboard leaves the selection as it was, where inserting an empty
    // string would delete it.
    if (!text.empty()) replace_selection(hwnd, e, text, true);
    return 0;
}

// Undo swaps the text with the one kept, so that a second undo takes the first back.
LRESULT on_undo(HWND hwnd, Edit* e) {
    if (!e->can_undo) return FALSE;
    std::swap(e->text, e->undo_text);
    std::swap(e->anchor, e->undo_anchor);
    std::swap(e->caret, e->undo_caret);
    // can_undo stays set, since the snapshot now holds the state just left.
    changed(hwnd, e);
    return TRUE;
}

LRESULT on_emptyundobuffer(Edit* e) {
    e->can_undo = false;
    return 0;
}

LRESULT on_getsel(Edit* e, WPARAM wParam, LPARAM lParam) {
    std::size_t a = sel_min(e), b = sel_max(e);
    // The pointers get the full offsets, while the return value has 16 bits for each: an offset of
    // 70000 is answered there as 65535.
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
    return MAKELRESULT(static_cast<WORD>(std::min<std::size_t>(a, 0xFFFF)),
                       static_cast<WORD>(std::min<std::size_t>(b, 0xFFFF)));
}

LRESULT on_setsel(HWND hwnd, Edit* e, LPARAM lParam) {
    WORD start = LOWORD(static_cast<std::uintptr_t>(lParam)), end = HIWORD(static_cast<std::uintptr_t>(lParam));
    // 0xFFFF, which is -1 in a word, stands for the end of the text. So 0 and -1 select
    // everything, and a start of -1 puts the caret at the end with nothing selected.
    std::size_t a = start == 0xFFFF ? e->text.size() : std::min<std::size_t>(start, e->text.size());
    std::size_t b = end == 0xFFFF ? e->text.size() : std::min<std::size_t>(end, e->text.size());
    if (start == 0xFFFF) b = a;
    e->anchor = a;
    move(hwnd, e, b, true);
    return 0;
}

LRESULT on_setselex(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam) {
    // Takes offsets of full width, for text beyond the reach of EM_SETSEL's 16 bits. Values past
    // the end are brought back to it.
    e->anchor = std::min<std::size_t>(static_cast<std::size_t>(wParam), e->text.size());
    move(hwnd, e, std::min<std::size_t>(static_cast<std::size_t>(lParam), e->text.size()), true);
    return 0;
}

LRESULT on_replacesel(HWND hwnd, Edit* e, LPARAM lParam) {
    // Read-only isn't checked, so a program can still insert text that the user could not type.
    // The limit applies as it does to typing.
    replace_selection(hwnd, e, lParam ? reinterpret_cast<const char*>(lParam) : "", true);
    return 0;
}

LRESULT on_limittext(Edit* e, WPARAM wParam) {
    // Zero asks for the largest limit. Text already longer than a new limit is not shortened.
    e->limit = wParam ? static_cast<std::size_t>(wParam) : 0x7FFFFFFE;
    return 0;
}

LRESULT on_setreadonly(HWND hwnd, WPARAM wParam) {
    DWORD style = style_of(hwnd);
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT on_setmodify(Edit* e, WPARAM wParam) {
    e->modified = wParam != 0;
    return 0;
}

LRESULT on_lineindex(Edit* e, WPARAM wParam) {
    // Narrowed to 16 bits with its sign, so both -1 and 0xFFFF ask for the caret's line.
    int line = static_cast<int>(static_cast<std::int16_t>(wParam));
    if (line < 0) line = line_of(e, e->caret);
    if (line >= static_cast<int>(e->lines.size())) return -1;
    return static_cast<LRESULT>(e->lines[static_cast<std::size_t>(line)].start);
}

LRESULT on_linefromchar(Edit* e, WPARAM wParam) {
    int pos = static_cast<std::int16_t>(wParam);
    return line_of(e, pos < 0 ? e->caret : static_cast<std::size_t>(pos));
}

// For -1, the length of the caret's line when nothing is selected.
LRESULT on_linelength(Edit* e, WPARAM wParam) {
    int pos = static_cast<std::int16_t>(wParam);
    if (pos < 0) {
        if (e->anchor != e->caret) return 0;
        return static_cast<LRESULT>(e->lines[static_cast<std::size_t>(line_of(e, e->caret))].length);
    }
    // The argument is a character's offset and not a line number, so its line is looked up first.
    return static_cast<LRESULT>(e->lines[static_cast<std::size_t>(line_of(e, static_cast<std::size_t>(pos)))].length);
}

// The buffer's first word says how many bytes it takes; the line is copied without a terminating zero.
LRESULT on_getline(const Edit* e, WPARAM wParam, LPARAM lParam) {
    if (!lParam || static_cast<int>(wParam) >= static_cast<int>(e->lines.size())) return 0;
    auto* buffer = reinterpret_cast<char*>(lParam);
    WORD size;
    // The size is read before the copy overwrites it, and by memcpy because a char buffer need not
    // be aligned for a WORD.
    std::memcpy(&size, buffer, sizeof size);
    const Line& l = e->lines[wParam];
    std::size_t n = std::min<std::size_t>(size, l.length);
    std::memcpy(buffer, e->text.data() + l.start, n);
    return static_cast<LRESULT>(n);
}

LRESULT on_linescroll(HWND hwnd, Edit* e, LPARAM lParam) {
    int lines = static_cast<std::int16_t>(multiline(hwnd) ? LOWORD(static_cast<std::uintptr_t>(lParam)) : 0);
    int columns = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    e->first_line = std::clamp(e->first_line + lines, 0, last_line(e));
    // Columns become pixels through the font's average width. The left end stops at 0; the right
    // has no bound here.
    e->scroll_x = std::max(0, e->scroll_x + columns * font(e).average_width);
    scrolled(hwnd, e);
    return TRUE;
}

LRESULT on_getrect(const Edit* e, LPARAM lParam) {
    if (lParam) *reinterpret_cast<RECT*>(lParam) = e->format;
    return 0;
}

// A null rectangle gives the text its usual place back.
LRESULT on_setrect(HWND hwnd, Edit* e, LPARAM lParam) {
    if (lParam) {
        e->format = *reinterpret_cast<const RECT*>(lParam);
        e->format_given = true;
    } else {
        // Must be cleared first, or set_format would return at once and keep the given rectangle.
        e->format_given = false;
        set_format(hwnd, e);
    }
    refresh(hwnd, e);
    return 0;
}

LRESULT on_setpasswordchar(HWND hwnd, Edit* e, WPARAM wParam) {
    // A password edit always masks.
    e->password_char = wParam || !(style_of(hwnd) & ES_PASSWORD) ? static_cast<char32_t>(wParam) : U'*';
    // The mask has its own width, so line breaks and the caret's place are worked out again.
    refresh(hwnd, e);
    return 0;
}

}  // namespace

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Comes before the lookup because this message creates the Edit that the others need.
    if (message == WM_NCCREATE) return on_nccreate(hwnd, wParam, lParam);
    Edit* e = data<Edit>(hwnd);
    // No Edit exists before WM_NCCREATE or after WM_NCDESTROY; such messages get the default
    // treatment.
    if (!e) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_NCDESTROY:
            return on_ncdestroy(hwnd);
        case WM_CREATE:
        case WM_SIZE:
            return on_size(hwnd, e);
        case WM_PAINT:
            return on_paint(hwnd);
        case WM_ERASEBKGND:
            // Claims the background as erased, since paint fills it; erasing here as well would
            // flicker.
            return 1;
        case WM_GETDLGCODE:
            return on_getdlgcode(hwnd);
        case WM_SETFOCUS:
            return on_setfocus(hwnd, e);
        case WM_KILLFOCUS:
            return on_killfocus(hwnd, e);
        case WM_ENABLE:
            return on_enable(hwnd);
        case WM_SETFONT:
            return on_setfont(hwnd, e, wParam);
        case WM_GETFONT:
            return e->font;
        case WM_SETTEXT:
            return on_settext(hwnd, e, lParam);
        case WM_GETTEXT:
            return on_gettext(e, wParam, lParam);
        case WM_GETTEXTLENGTH:
            // In bytes of UTF-8 without the terminating zero, so a caller of WM_GETTEXT needs one
            // byte more.
            return static_cast<LRESULT>(e->text.size());
        case WM_KEYDOWN:
            return on_keydown(hwnd, e, wParam);
        case WM_CHAR:
            return on_char(hwnd, e, wParam);
        case WM_LBUTTONDOWN:
            return on_button_down(hwnd, e, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            return on_double_click(hwnd, e, lParam);
        case WM_MOUSEMOVE:
            return on_mousemove(hwnd, e, lParam);
        case WM_LBUTTONUP:
            return on_button_up(e);
        case WM_MOUSEWHEEL:
            return on_mousewheel(hwnd, e, wParam, lParam);
        case WM_VSCROLL:
            return on_vscroll(hwnd, e, wParam, lParam);
        case WM_COPY:
            return on_copy(hwnd, e);
        case WM_CUT:
            return on_cut(hwnd, e);
        case WM_CLEAR:
            return on_clear(hwnd, e);
        case WM_PASTE:
            return on_paste(hwnd, e);
        case WM_UNDO:
        case EM_UNDO:
            return on_undo(hwnd, e);
        case EM_CANUNDO:
            return e->can_undo;
        case EM_EMPTYUNDOBUFFER:
            return on_emptyundobuffer(e);
        case EM_GETSEL:
            return on_getsel(e, wParam, lParam);
        case EM_SETSEL:
            return on_setsel(hwnd, e, lParam);
        case EM_SETSELEX:
            return on_setselex(hwnd, e, wParam, lParam);
        case EM_REPLACESEL:
            return on_replacesel(hwnd, e, lParam);
        case EM_LIMITTEXT:
            return on_limittext(e, wParam);
        case EM_SETREADONLY:
            return on_setreadonly(hwnd, wParam);
        case EM_GETMODIFY:
            return e->modified;
        case EM_SETMODIFY:
            return on_setmodify(e, wParam);
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(e->lines.size());
        case EM_LINEINDEX:
            return on_lineindex(e, wParam);
        case EM_LINEFROMCHAR:
            return on_linefromchar(e, wParam);
        case EM_LINELENGTH:
            return on_linelength(e, wParam);
        case EM_GETLINE:
            return on_getline(e, wParam, lParam);
        case EM_GETFIRSTVISIBLELINE:
            return e->first_line;
        case EM_LINESCROLL:
            return on_linescroll(hwnd, e, lParam);
        case EM_GETRECT:
            return on_getrect(e, lParam);
        case EM_SETRECT:
        case EM_SETRECTNP:
            return on_setrect(hwnd, e, lParam);
        case EM_SETPASSWORDCHAR:
            return on_setpasswordchar(hwnd, e, wParam);
        case EM_GETPASSWORDCHAR:
            return e->password_char;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::controls
