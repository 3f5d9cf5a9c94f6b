// The display field. While drawn it is a windowless view whose text lives in its own stored value; with the
// focus it borrows its pair's hidden edit window and runs the same edit services as a field. A pair is the
// edit window of one look (border, case, alignment, reading order, secure) in one toolkit window, shared by
// every display field of that look there and destroyed with its last user.
#include "display_field.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <platform/lang/charset.h>
#include <platform/window/gdi.h>
#include <viewkit/agent.h>
#include <viewkit/graphics.h>
#include <viewkit/text.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "../graphics/graphics_state.h"
#include "edit_text.h"

namespace viewkit::fields::display {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = ~uint32_t(0x01C0);  // no canvasmovable, canvasx/y or mnemonic
constexpr int side_margin = 13;
constexpr int text_inset = 3;  // from the view's edge to the text, border included
constexpr win::COLORREF palette_relative = 0x02000000;
constexpr int pattern_tile = 8;  // patterns are 8 by 8
constexpr int16_t frame_raised = 3, frame_sunken = 4;

/// The look that fields share an edit window by.
struct Look {
    bool bordered = true;
    int16_t casefold = uiCaseAsTyped;
    int16_t alignment = uiAlignLeft;
    uint16_t direction = 0;
    bool secure = false;
    bool operator==(const Look&) const = default;
};

struct Pair {
    uiWindow* window = nullptr;
    Look look;
    win::HWND edit = 0;
    // Of the same style, never shown: it tells where the edit window would put the text of a field that is
    // drawn, whichever field holds the edit window meanwhile.
    win::HWND measure = 0;
    win::WNDPROC native = nullptr;  // the edit class's own procedure, put back before the window goes
    int uses = 0;
};

/// Pairs of all windows. Each belongs to one toolkit window and goes with its last field, so the list holds
/// only live windows' pairs; it is module-wide because fields of one window may come from any of its views.
std::vector<Pair*> pairs;

struct DisplayField {
    EditState edit;
    uiView* view = nullptr;
    std::string stored;  // the text while the field is drawn
    Pair* pair = nullptr;
    int native_presses = 0;  // presses the edit window saw itself, not to be replayed
    // The replayed press that gave the focus, in the edit window's coordinates: the edit window never saw it,
    // so a second press there soon after is made its double click.
    uint32_t click_time = 0;
    int16_t click_x = 0, click_y = 0;
};

uiView* create_slot(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus generic_set(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus event_slot(yvContext*, uiView*, void*, uiEvent*);
extern const Family family;

/// Named "field" as well; it takes presses, so that the one that gives the focus can be replayed.
uiViewClass display_class = [] {
    uiViewClass c =
        class_record<family>("field", event_mask::keys | event_mask::buttons,
                             uiClassBuiltIn | uiClassNoMapEvents | uiClassGetsActivation | uiClassFramed, generic_set);
    c.create = create_slot;
    c.event = event_slot;
    return c;
}();

void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height);
int16_t baseline(yvContext* context, uiView* view, void* instance);
void command(yvContext* context, uiView* view, uintptr_t wparam, intptr_t lparam);
bool borrowed_event(yvContext* context, uiView* view, void* instance, uiEvent* event);
bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam, win::LRESULT* result);
void release(yvContext* context, void* instance);

/// The rows a display field shares with fields while it holds a borrowed window.
const Family family{
    .view_class = &display_class,
    .native_class = "edit",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(DisplayField),
    .generic_keep = generic_keep,
    .notification_op = uiOpFieldTextChanged,
    .natural_size = natural_size,
    .command = command,
    .event = borrowed_event,
    .message = message,
    .release = release,
    .baseline = baseline,
};

DisplayField* display_of(const uiView* view) {
    if (!view || view->view_class != &display_class || !view->instance) return nullptr;
    return static_cast<DisplayField*>(view->instance);
}

bool is_borrowed(const uiView* view) {
    return view->flags & view_flag::owns_native_window;
}

bool is_shown(const uiView* view) {
    return view->flags & view_flag::windowless_shown;
}

// ---- pairs

/// Left, right or centred: the leading edge is the right one in right-to-left order.
int16_t placed_alignment(int16_t alignment, uint16_t direction) {
    const bool right_to_left = direction != 0 && direction != direction_left_to_right;
    if (alignment == uiAlignLeading) return right_to_left ? uiAlignRight : uiAlignLeft;
    if (alignment == uiAlignTrailing) return right_to_left ? uiAlignLeft : uiAlignRight;
    return alignment;
}

win::DWORD style_of(const Look& look) {
    win::DWORD style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::ES_AUTOHSCROLL;
    if (look.bordered) style |= win::WS_BORDER;
    if (look.casefold == uiCaseUpper) style |= win::ES_UPPERCASE;
    if (look.casefold == uiCaseLower) style |= win::ES_LOWERCASE;
    if (look.secure) return style | win::ES_PASSWORD;
    const int16_t alignment = placed_alignment(look.alignment, look.direction);
    if (alignment == uiAlignCentre) style |= win::ES_CENTER;
    if (alignment == uiAlignRight) style |= win::ES_RIGHT;
    return style;
}

Look look_of(const uiView* view, const EditState& edit) {
    return {bool(view->flags & view_flag::bordered), edit.casefold, edit.secure ? int16_t(uiAlignLeft) : edit.alignment,
            view->direction, edit.secure};
}

/// A pair whose edit window went with its toolkit window (freed without its fields' destroy events) is
/// dropped, so that a later window at the same address never meets it.
void drop_dead_pairs() {
    std::erase_if(pairs, [](Pair* pair) {
        const bool alive = win::IsWindow(pair->edit) && reinterpret_cast<win::WNDPROC>(win::GetWindowLong(
                                                            pair->edit, win::GWL_WNDPROC)) == family.procedure;
        if (!alive) delete pair;
        return !alive;
    });
}

Pair* find_or_make_pair(uiView* view, const EditState& edit) {
    drop_dead_pairs();
    const Look look = look_of(view, edit);
    for (Pair* pair : pairs)
        if (pair->window == view->window && pair->look == look) {
            ++pair->uses;
            return pair;
        }
    win::HWND parent = view->window ? view->window->native_window : 0;
    if (!parent) return nullptr;
    win::HWND hwnd = win::CreateWindow("edit", "", style_of(look), 0, 0, 0, 0, parent, win::HMENU(1), 0, nullptr);
    win::HWND measure = win::CreateWindow("edit", "", style_of(look), 0, 0, 0, 0, parent, win::HMENU(1), 0, nullptr);
    auto* pair = hwnd && measure ? new (std::nothrow) Pair{view->window, look, hwnd, measure, nullptr, 1} : nullptr;
    if (!pair) {
        if (hwnd) win::DestroyWindow(hwnd);
        if (measure) win::DestroyWindow(measure);
        return nullptr;
    }
    // The maximum length is the toolkit's, in characters.
    win::SendMessage(hwnd, win::EM_LIMITTEXT, 0, 0);
    pair->native = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(family.procedure)));
    if (!family.native_procedure) family.native_procedure = pair->native;
    pairs.push_back(pair);
    return pair;
}

void release_pair(Pair* pair) {
    if (!pair || std::find(pairs.begin(), pairs.end(), pair) == pairs.end() || --pair->uses > 0) return;
    std::erase(pairs, pair);
    if (win::IsWindow(pair->edit)) {
        win::SetWindowLong(pair->edit, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(pair->native));
        _UIZUTSETPARAMPROP(pair->edit, nullptr);
        win::DestroyWindow(pair->edit);
        // The measuring window is a child of the same window: it is gone when the edit window is.
        win::DestroyWindow(pair->measure);
    }
    delete pair;
}

// ---- drawing

/// The view's font, else the application's standard one.
uiFont* font_of(yvContext* context, const uiView* view) {
    return view->font ? view->font : standard_font(context, standard_default);
}

/// The edit window shows and measures in the font the field is drawn in.
void send_font(yvContext* context, const uiView* view, win::HWND hwnd) {
    if (uiFont* font = font_of(context, view))
        if (win::HFONT handle = font_handle(context, font)) win::SendMessage(hwnd, win::WM_SETFONT, handle, 0);
}

/// What the field shows: its text, or as many '*' as it has characters.
std::string shown_text(const DisplayField& field) {
    if (!field.edit.secure) return field.stored;
    return std::string(count_characters(field.stored, false), '*');
}

/// The view's colours as the device context shows them.
win::COLORREF nearest(win::HDC dc, win::COLORREF colour) {
    return win::GetNearestColor(dc, colour & ~palette_relative);
}

win::COLORREF colour_of(yvContext* context, const uiView* view, uint32_t cell) {
    uiColormap* colormap = view->window && view->window->colormap ? view->window->colormap : _UIWSDP(context);
    return colormap ? _UICPZCOLORREF(context, colormap, static_cast<int32_t>(cell)) : 0;
}

uint32_t pack(int low, int high) {
    return static_cast<uint32_t>(static_cast<uint16_t>(low)) |
           (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}

/// The field's background brush: its pattern (0 bits in the text colour, 1 bits in the background), tiled
/// from the parent's canvas origin so that it lines up with the parent's own pattern, else its colour. The
/// device context's brush origin before is kept in `old_origin` when it changes.
win::HBRUSH background_brush(yvContext* context, uiView* view, win::HDC dc, win::COLORREF text, win::COLORREF paper,
                             std::optional<win::POINT>* old_origin) {
    win::HBRUSH brush = 0;
    if (!string_view_of(view->bgpattern).empty() &&
        graphics::create_pattern_brush(context, view->bgpattern, &brush, text, paper) == uiOk && brush) {
        int x = 0, y = 0;
        graphics::view_drawing_window(view, &x, &y);
        auto wrap = [](int v) { return ((v % pattern_tile) + pattern_tile) % pattern_tile; };
        win::UnrealizeObject(brush);
        win::POINT old{};
        win::SetBrushOrgEx(dc, wrap(x - view->x - view->canvas_x), wrap(y - view->y - view->canvas_y), &old);
        *old_origin = old;
        return brush;
    }
    return win::CreateSolidBrush(paper);
}

void line(win::HDC dc, win::COLORREF colour, int x1, int y1, int x2, int y2, int x3, int y3) {
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, colour);
    win::HGDIOBJ old = win::SelectObject(dc, pen);
    win::MoveToEx(dc, x1, y1, nullptr);
    win::LineTo(dc, x2, y2);
    win::LineTo(dc, x3, y3);
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

/// The sunken frame of the three-dimensional look, one pixel outside the view and along its edge: shadow and
/// black above and to the left, the parent's background and highlight below and to the right.
void sunken_frame(win::HDC dc, int w, int h, win::COLORREF parent_background) {
    const win::COLORREF shadow = nearest(dc, win::GetSysColor(win::COLOR_BTNSHADOW));
    const win::COLORREF highlight = nearest(dc, win::GetSysColor(win::COLOR_BTNHIGHLIGHT));
    line(dc, shadow, -1, h, -1, -1, w + 1, -1);
    line(dc, nearest(dc, 0), 0, h - 1, 0, 0, w, 0);
    line(dc, parent_background, 0, h - 1, w - 1, h - 1, w - 1, -1);
    line(dc, highlight, -1, h, w, h, w, -2);
}

/// Background and border: a bevelled frame with a border style, a black line without one, nothing without a
/// border; the brush fills what the frame leaves.
void draw_background(yvContext* context, uiView* view, win::HDC dc) {
    const int w = view->width, h = view->height;
    const win::COLORREF paper = nearest(dc, background_of(context, view));
    const win::COLORREF text = nearest(dc, (view->flags & view_flag::enabled) ? colour_of(context, view, view->fgcolor)
                                                                              : win::GetSysColor(win::COLOR_GRAYTEXT));
    const int old_rop = win::SetROP2(dc, win::R2_COPYPEN);
    const win::COLORREF old_paper = win::SetBkColor(dc, paper);
    const win::COLORREF old_text = win::SetTextColor(dc, text);
    const int old_mode = win::SetBkMode(dc, win::OPAQUE);
    std::optional<win::POINT> old_origin;
    win::HBRUSH brush = background_brush(context, view, dc, text, paper, &old_origin);
    win::RECT inside{0, 0, w, h};
    if (view->flags & view_flag::bordered) {
        if (view->borderbevel) {
            const win::COLORREF frame = view->parent ? nearest(dc, background_of(context, view->parent)) : paper;
            const int inset = drawn_in_3d(view) ? 1 : 2;
            if (inset == 1)
                sunken_frame(dc, w, h, frame);
            else
                _UIFRZRECTANGLE(context, dc, pack(0, 0), pack(w, h), 2,
                                view->borderbevel == 1 ? frame_raised : frame_sunken, frame);
            inside = {inset, inset, w - inset, h - inset};
        } else {
            win::HPEN pen = win::CreatePen(win::PS_INSIDEFRAME, 1, nearest(dc, 0));
            win::HGDIOBJ old_pen = win::SelectObject(dc, pen);
            win::HGDIOBJ old_brush = win::SelectObject(dc, brush);
            win::Rectangle(dc, 0, 0, w, h);
            win::SelectObject(dc, old_brush);
            win::SelectObject(dc, old_pen);
            win::DeleteObject(pen);
            inside = {};
        }
    }
    if (!win::IsRectEmpty(&inside)) win::FillRect(dc, &inside, brush);
    win::DeleteObject(brush);
    if (old_origin) win::SetBrushOrgEx(dc, old_origin->x, old_origin->y, nullptr);
    win::SetBkMode(dc, old_mode);
    win::SetTextColor(dc, old_text);
    win::SetBkColor(dc, old_paper);
    win::SetROP2(dc, old_rop);
}

/// Where the text lies while the field is drawn, in view coordinates: where the pair's edit window shows it at
/// the view's size and in its font, so that the text stays put when the field borrows that window.
win::RECT text_rectangle(yvContext* context, const uiView* view, const DisplayField& field) {
    win::HWND measure = field.pair ? field.pair->measure : 0;
    if (!measure) return {};
    constexpr win::UINT quietly = win::SWP_NOREDRAW | win::SWP_NOZORDER;
    win::SetWindowPos(measure, 0, view->x, view->y, view->width, view->height, quietly);
    send_font(context, view, measure);
    win::RECT format{};
    win::SendMessage(measure, win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&format));
    // The format rectangle is in the window's client area, inside its border.
    win::RECT outer{};
    win::GetWindowRect(measure, &outer);
    win::POINT client{0, 0};
    win::ClientToScreen(measure, &client);
    win::OffsetRect(&format, client.x - outer.left, client.y - outer.top);
    if (format.bottom > view->height) format.bottom = view->height - 4;
    win::SetWindowPos(measure, 0, view->x, view->y, 0, 0, quietly);
    return format;
}

/// The top of the text rectangle and the font's ascent, at most the rectangle's bottom.
int16_t drawn_baseline(yvContext* context, const uiView* view, const DisplayField& field) {
    uiFontMetrics metrics{};
    metrics.mask = uiFmAscent;
    _UIFNGM(context, font_of(context, view), &metrics);
    const win::RECT text = text_rectangle(context, view, field);
    return static_cast<int16_t>(std::min<int>(text.top + metrics.ascent, text.bottom));
}

/// The text format of the field's alignment; a secure field is drawn from the left.
win::UINT text_format(const DisplayField& field, uint16_t direction) {
    const int16_t alignment = field.edit.secure ? int16_t(uiAlignLeft) : field.edit.alignment;
    switch (placed_alignment(alignment, direction)) {
        case uiAlignCentre:
            return win::DT_CENTER;
        case uiAlignRight:
            return win::DT_RIGHT;
        default:
            return win::DT_LEFT;
    }
}

/// The text in the field's colours, each character on the field's background colour, clipped to the text
/// rectangle.
void draw(yvContext* context, uiView* view, DisplayField& field) {
    graphics::Graphics* g = graphics::graphics_of(context);
    if (!g || !g->current || !g->current->dc) return;
    win::HDC dc = g->current->dc;
    draw_background(context, view, dc);
    const std::string text = shown_text(field);
    if (text.empty()) return;
    const bool enabled = view->flags & view_flag::enabled;
    const win::COLORREF ink =
        nearest(dc, enabled ? colour_of(context, view, view->fgcolor) : win::GetSysColor(win::COLOR_GRAYTEXT));
    const win::COLORREF old_text = win::SetTextColor(dc, ink);
    const win::COLORREF old_paper = win::SetBkColor(dc, nearest(dc, background_of(context, view)));
    const int old_mode = win::SetBkMode(dc, win::OPAQUE);
    win::HFONT font = font_handle(context, font_of(context, view));
    win::HGDIOBJ old_font = font ? win::SelectObject(dc, font) : 0;
    win::RECT rectangle = text_rectangle(context, view, field);
    const auto length = static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX));
    win::DrawText(dc, text.data(), length, &rectangle,
                  text_format(field, view->direction) | win::DT_NOPREFIX | win::DT_SINGLELINE);
    if (font) win::SelectObject(dc, old_font);
    win::SetBkMode(dc, old_mode);
    win::SetBkColor(dc, old_paper);
    win::SetTextColor(dc, old_text);
}

void redraw(yvContext* context, uiView* view) {
    if (is_shown(view)) _UIVWAD(context, view, nullptr);
}

/// While it holds the edit window the field's line is where that window has it.
int16_t baseline(yvContext* context, uiView* view, void* instance) {
    return is_borrowed(view) ? format_baseline(view)
                             : drawn_baseline(context, view, *static_cast<DisplayField*>(instance));
}

// ---- borrowing and giving back

/// Unlinked first: what the window hears while it goes (losing the native focus) is no longer the field's.
/// Hiding it moves the native focus to its parent, and the toolkit's focus has already moved on.
void hide_unlinked(yvContext* context, win::HWND hwnd, win::HWND parent) {
    _UIZUTSETPARAMPROP(hwnd, nullptr);
    App* app = app_of(context);
    const bool suppressed = app && app->suppress_focus;
    if (app) app->suppress_focus = true;
    win::ShowWindow(hwnd, win::SW_HIDE);
    if (parent) win::SetParent(hwnd, parent);
    if (app) app->suppress_focus = suppressed;
}

void give_back(yvContext* context, uiView* view, DisplayField& field) {
    if (!is_borrowed(view)) return;
    win::HWND hwnd = view->native_window;
    // What was typed stays, also when the field lost the focus while it was not shown.
    field.stored = native_text(hwnd);
    if (!field.edit.alwayshome) native_selection(hwnd, field.edit, &field.edit.stored_first, &field.edit.stored_last);
    hide_unlinked(context, hwnd, view->window ? view->window->native_window : 0);
    view->native_window = 0;
    view->native_procedure = nullptr;
    view->command_hook = nullptr;
    view->flags &= ~view_flag::owns_native_window;
    view->flags |= view_flag::windowless;
    if (view->parent) view->parent->flags |= view_flag::covered_stale;
    if (view->flags & view_flag::mapped) view->flags |= view_flag::windowless_shown;
    field.native_presses = 0;
    field.click_time = 0;
    redraw(context, view);
}

bool borrow(yvContext* context, uiView* view, DisplayField& field) {
    Pair* pair = field.pair;
    if (!pair || !view->window || !(view->window->flags & window_flag::shown)) return false;
    win::HWND hwnd = pair->edit;
    if (uiView* holder = native::view_of(hwnd); holder && holder != view)
        if (DisplayField* other = display_of(holder)) give_back(context, holder, *other);
    win::SetParent(hwnd, native::parent_window_of(view));
    if (_UIZUTSETPARAMPROP(hwnd, view) != uiOk) return false;
    const bool shown = is_shown(view);
    view->flags &= ~(view_flag::windowless | view_flag::windowless_shown);
    view->flags |= view_flag::owns_native_window;
    if (view->parent) view->parent->flags |= view_flag::covered_stale;
    if (shown) view->flags |= view_flag::mapped;
    view->native_window = hwnd;
    view->native_procedure = pair->native;
    view->command_hook = command;
    win::EnableWindow(hwnd, (view->flags & view_flag::enabled) ? 1 : 0);
    send_font(context, view, hwnd);
    set_native_text(hwnd, field.edit, field.stored);
    set_native_selection(
        hwnd, field.edit, static_cast<int64_t>(field.edit.stored_first),
        field.edit.stored_last == static_cast<std::size_t>(-1) ? -1 : static_cast<int64_t>(field.edit.stored_last));
    apply_read_only(view, field.edit);
    native::place(view);
    native::show(view, shown);
    restore_native_focus(context);
    return true;
}

// ---- attributes

std::string current_text(const uiView* view, const DisplayField& field) {
    return is_borrowed(view) ? native_text(view->native_window) : field.stored;
}

/// A field of one case keeps every letter of its set in that case, not only the ASCII ones.
void fold_case(yvContext* context, std::string& text, int16_t casefold, uint16_t charset) {
    if (casefold != uiCaseUpper && casefold != uiCaseLower) return;
    const lang::Charset* set = lang::find_charset(charset ? charset : default_charset(context));
    if (!set) set = &lang::utf8();
    text = casefold == uiCaseUpper ? set->to_upper(text) : set->to_lower(text);
}

int average_width_of(yvContext* context, const uiView* view, int* line) {
    // The pair's edit window measures in the view's font, shown or not.
    int average = 1;
    win::HWND hwnd = display_of(view) && display_of(view)->pair ? display_of(view)->pair->edit : 0;
    if (hwnd) send_font(context, view, hwnd);
    font_metrics(hwnd, &average, line, nullptr);
    return average;
}

void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height) {
    const auto& edit = static_cast<DisplayField*>(instance)->edit;
    int line = 1;
    const int average = average_width_of(context, view, &line);
    const int border = 2 * border_width(view);
    *width = static_cast<int16_t>(std::clamp(edit.cwidth * average + side_margin + border, 0, 0x7FFF));
    if (view->flags & view_flag::bordered) line = line * 3 / 2;
    *height = static_cast<int16_t>(std::min(line + border, 0x7FFF));
}

/// The width in characters that surely fit: counted in the font's widest characters, as a field counts.
int16_t cwidth_from(yvContext* context, const uiView* view) {
    const DisplayField* field = display_of(view);
    win::HWND hwnd = field && field->pair ? field->pair->edit : 0;
    if (hwnd) send_font(context, view, hwnd);
    int widest = 1;
    font_metrics(hwnd, nullptr, nullptr, &widest);
    return static_cast<int16_t>(std::max(0, (view->width - 2 * border_width(view) - side_margin) / widest));
}

uiStatus resize_to_cwidth(yvContext* context, uiView* view, DisplayField& field) {
    int16_t width = 0, height = 0;
    natural_size(context, view, &field, &width, &height);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    size.outerwd = width;
    size.outerht = view->height ? view->height : height;
    return _UIVRS(context, view, &size, nullptr);
}

/// A new alignment is another look: the field moves to that look's pair, borrowing again if it held the old.
uiStatus change_alignment(yvContext* context, uiView* view, DisplayField& field, int16_t alignment) {
    const int16_t old_alignment = field.edit.alignment;
    field.edit.alignment = alignment;
    Pair* fresh = find_or_make_pair(view, field.edit);
    if (!fresh) {
        field.edit.alignment = old_alignment;
        return uiNoMemory;
    }
    // A secure field looks the same in every alignment: it keeps its pair.
    if (fresh == field.pair) {
        release_pair(fresh);
        return uiOk;
    }
    const bool held = is_borrowed(view);
    if (held) give_back(context, view, field);
    release_pair(field.pair);
    field.pair = fresh;
    if (held) borrow(context, view, field);
    redraw(context, view);
    return uiOk;
}

uiStatus apply(yvContext* context, uiView* view, DisplayField& field, const uiFiAttrs* attributes, bool creating) {
    if (!attributes) return uiOk;
    // The caller's record is read, never written.
    const uiFiAttrs a = *attributes;
    EditState& edit = field.edit;
    std::string value;
    std::size_t value_count = 0;
    if (a.mask & uiFiValue) {
        value = std::string(string_view_of(a.value));
        value = value.substr(0, std::min(value.find_first_of("\r\n"), value.size()));
        fold_case(context, value, edit.casefold, a.value.charset);
        // The field keeps and draws its text in the window layer's form, as its edit window holds it.
        value = layer_text(context, value, a.value.charset);
        value_count = count_characters(value, false);
    }
    const std::string present = current_text(view, field);
    if (a.mask & uiFiMaxLen) {
        if (a.maxlen < 0) return uiConflicting;
        const std::size_t holding = (a.mask & uiFiValue) ? value_count : count_characters(present, false);
        if (a.maxlen && static_cast<std::size_t>(a.maxlen) < holding) return uiConflicting;
    } else if ((a.mask & uiFiValue) && edit.maxlen && static_cast<std::size_t>(edit.maxlen) < value_count) {
        return uiConflicting;
    }
    if ((a.mask & uiFiAlignment) && !creating && a.alignment != edit.alignment) {
        if (a.alignment < uiAlignCentre || a.alignment > uiAlignTrailing) return uiNoRoom;
        if (uiStatus status = change_alignment(context, view, field, a.alignment)) return status;
    }
    if (a.mask & uiFiAlwaysHome) edit.alwayshome = a.alwayshome != 0;
    if (a.mask & uiFiEditable) edit.editable = a.editable != 0;
    if (is_borrowed(view)) apply_read_only(view, edit);
    if (a.mask & uiFiMaxLen) edit.maxlen = a.maxlen;
    if ((a.mask & uiFiValue) && value != present) {
        if (is_borrowed(view))
            set_native_text(view->native_window, edit, value);
        else
            field.stored = value;
        redraw(context, view);
    }
    if (a.mask & uiFiCursorPos) {
        edit.stored_first = edit.stored_last = static_cast<std::size_t>(std::max(0, a.cursorpos));
        if (is_borrowed(view)) set_native_selection(view->native_window, edit, a.cursorpos, a.cursorpos);
    }
    if ((a.mask & uiFiSelection) && a.fselect >= 0 && (a.lselect >= a.fselect || a.lselect == -1)) {
        edit.stored_first = static_cast<std::size_t>(a.fselect);
        edit.stored_last = a.lselect < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(a.lselect);
        if (is_borrowed(view)) set_native_selection(view->native_window, edit, a.fselect, a.lselect);
    }
    if (a.mask & uiFiCwidth) {
        edit.cwidth = std::max<int16_t>(0, a.cwidth);
        if (!creating)
            if (uiStatus status = resize_to_cwidth(context, view, field)) return status;
    }
    return uiOk;
}

// ---- class slots

void free_field(yvContext* context, DisplayField* field) {
    if (!field) return;
    release_pair(field->pair);
    field->~DisplayField();
    _SYVMMFR(context, field);
}

/// A borrowing field freed without its destroy event (its window went first): the shared window is taken
/// back from it before the view's release would destroy it with the view, and what the field holds is freed.
/// The view's release frees the record itself.
void release(yvContext* context, void* instance) {
    auto* field = static_cast<DisplayField*>(instance);
    if (uiView* view = field->view; view && is_borrowed(view)) {
        hide_unlinked(context, view->native_window, 0);
        view->native_window = 0;
    }
    release_pair(field->pair);
    field->~DisplayField();
}

uiView* create_slot(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                    uint16_t kind) {
    return create(context, parent, generic, static_cast<uiFiAttrs*>(attributes), kind);
}

uiStatus generic_set(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = set_slot(context, view, instance, attributes);
    auto* field = static_cast<DisplayField*>(instance);
    if (!field || !attributes) return status;
    if (is_borrowed(view) && (attributes->mask & uiVwEventMode)) apply_read_only(view, field->edit);
    redraw(context, view);
    return status;
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    if (DisplayField* field = display_of(view)) edit_command(context, view, field->edit, lparam);
}

bool borrowed_event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& field = *static_cast<DisplayField*>(instance);
    if (e->op == uiOpResize) {
        field.edit.cwidth = cwidth_from(context, view);
        return true;
    }
    return edit_event(context, view, field.edit, field.pair ? field.pair->native : nullptr, e);
}

/// Whether a press in the edit window is the second click of the replayed one: near it and soon after. Either
/// way the replayed click is spent.
bool second_click(DisplayField& field, win::LPARAM lparam) {
    if (!field.click_time) return false;
    const uint32_t elapsed = win::GetMessageTime() - field.click_time;
    field.click_time = 0;
    const int dx = std::abs(win::GET_X_LPARAM(lparam) - field.click_x);
    const int dy = std::abs(win::GET_Y_LPARAM(lparam) - field.click_y);
    return elapsed <= win::GetDoubleClickTime() && 2 * dx <= win::GetSystemMetrics(win::SM_CXDOUBLECLK) &&
           2 * dy <= win::GetSystemMetrics(win::SM_CYDOUBLECLK);
}

bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    DisplayField* field = display_of(view);
    if (!field || !field->pair) return false;
    // A field never takes a line break or Escape from the keyboard.
    if (msg == win::WM_CHAR && field->edit.replaying && (wparam == '\n' || wparam == 27)) {
        *result = 0;
        return true;
    }
    if (msg == win::WM_LBUTTONDOWN && !field->edit.replaying) {
        ++field->native_presses;
        if (second_click(*field, lparam)) {
            *result = window_procedure(family, hwnd, win::WM_LBUTTONDBLCLK, wparam, lparam);
            return true;
        }
    }
    if (msg == win::WM_LBUTTONDBLCLK) ++field->native_presses;
    return edit_message(view, field->edit, field->pair->native, hwnd, msg, wparam, lparam, result);
}

/// The press that gave the focus came through the parent's window: the borrowed window gets it as if the
/// user had clicked it, so that the caret lands where the user clicked.
void replay_press(uiView* view, DisplayField& field, const uiEvent& e) {
    const win::LPARAM point = win::MAKELPARAM(e.data.press.x, e.data.press.y);
    field.edit.replaying = true;
    win::CallWindowProc(field.pair->native, view->native_window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, point);
    win::CallWindowProc(field.pair->native, view->native_window, win::WM_LBUTTONUP, 0, point);
    field.edit.replaying = false;
    field.click_time = std::max<uint32_t>(1, win::GetMessageTime());
    field.click_x = e.data.press.x;
    field.click_y = e.data.press.y;
    selection_changed(view->context, view, field.edit);
}

/// A field that cannot borrow the edit window (its window is not shown) stays drawn, but still owns the
/// selection and is the edit target as a borrowing one would be; it has no selection to cut or copy.
void take_focus_drawn(yvContext* context, uiView* view, const EditState& edit) {
    if (!edit.secure) _UISETA(context, view);
    const bool changes = edit.editable && view->eventmode != uiEventModeCallback;
    if (changes)
        _UITGTA(context, view);
    else
        _UITGRE(context, view->window);
    update_edit_commands(context, view->window, false, changes);
}

/// The test agent's questions while the field is drawn: a display-only field with its stored text and
/// selection. A secure field's text is never given out.
bool answer_field_query(yvContext* context, DisplayField& field, uiEvent* e) {
    auto* request = static_cast<uiQaFieldRequest*>(e->data.request.record);
    if (!request || request->mask != uiRqQaField) return false;
    EditState& edit = field.edit;
    uiStatus answer = uiOk;
    switch (request->action) {
        case uiQaAskAttributes:
            request->attributes = static_cast<uint16_t>(uiQaFieldPresent | uiQaFieldReadOnly | uiQaFieldNoCaret |
                                                        (edit.secure ? uiQaFieldSecure : 0));
            break;
        case uiQaAskText:
            answer = export_text(context, &request->text, edit.secure ? std::string() : field.stored);
            break;
        case uiQaAskSelection: {
            const std::size_t last = edit.stored_last == static_cast<std::size_t>(-1)
                                         ? count_characters(field.stored, false)
                                         : edit.stored_last;
            request->start = static_cast<int32_t>(edit.stored_first);
            request->end = static_cast<int32_t>(last);
            break;
        }
        case uiQaAskSetSelection:
            edit.stored_first = static_cast<std::size_t>(std::max(0, request->start));
            edit.stored_last = static_cast<std::size_t>(std::max(request->start, request->end));
            break;
        default:
            return false;
    }
    e->data.request.answered = static_cast<uint16_t>(answer);
    return true;
}

uiStatus drawn_event(yvContext* context, uiView* view, DisplayField& field, uiEvent* e) {
    switch (e->op) {
        case uiOpRequestFirst:
            return answer_field_query(context, field, e) ? uiOk : uiFailed;
        case uiOpViewCreated:
        case uiOpMayLoseFocus:
        case uiOpRightButtonPress:
        case uiOpFocusOut:
            _UIEZCALLVWINSTANCE(context, e, view);
            return uiOk;
        case uiOpFocusIn:
            if (borrow(context, view, field)) return controls::event_slot(context, view, &field, e);
            take_focus_drawn(context, view, field.edit);
            _UIEZCALLVWINSTANCE(context, e, view);
            return uiOk;
        case uiOpViewEnabled:
        case uiOpViewDisabled:
            redraw(context, view);
            return uiOk;
        case uiOpExpose:
            if (is_shown(view)) draw(context, view, field);
            return uiOk;
        case uiOpResize:
            field.edit.cwidth = cwidth_from(context, view);
            return uiOk;
        case uiOpGeometryRequest:
            return controls::event_slot(context, view, &field, e);
        case uiOpPointerEnter:
        case uiOpPointerLeave:
        case uiOpButtonPress:
        case uiOpButtonRelease:
        case uiOpPointerMotion:
            _UIVRCEP(context, view, e, 1);
            return uiOk;
        default:
            if (e->op & uiOpClient) _UIEZCALLVWINSTANCE(context, e, view);
            return uiFailed;
    }
}

uiStatus event_slot(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    if (!view || !e || !instance) return uiMissing;
    auto& field = *static_cast<DisplayField*>(instance);
    if (e->op == uiOpViewDestroy) {
        give_back(context, view, field);
        _UIEZCALLVWINSTANCE(context, e, view);
        view->instance = nullptr;
        _UIVWZFREE(context, view, 1);
        free_field(context, &field);
        return uiOk;
    }
    if (!is_borrowed(view)) return drawn_event(context, view, field, e);

    if (e->op == uiOpButtonPress && e->data.press.button == 1) {
        if (field.native_presses > 0) {
            --field.native_presses;
        } else {
            replay_press(view, field, *e);
            return uiOk;
        }
    }
    uiStatus status = controls::event_slot(context, view, &field, e);
    if (e->op == uiOpFocusOut) give_back(context, view, field);
    return status;
}

}  // namespace

bool is_display_field(const uiView* view) {
    return display_of(view) != nullptr;
}

uiView* create(yvContext* context, uiView* parent, const uiViewAttrs* generic, uiFiAttrs* attributes, uint16_t kind) {
    if (!app_of(context) || !parent) return nullptr;
    // The caller's record shows the defaults its mask leaves out (the mask stays as it was).
    if (attributes) {
        if (!(attributes->mask & uiFiAlignment)) attributes->alignment = uiAlignLeft;
        if (!(attributes->mask & uiFiCaseFold)) attributes->casefold = uiCaseAsTyped;
        if (!(attributes->mask & uiFiSecure)) attributes->secure = 0;
    }
    void* memory = _SYVMMAL(context, sizeof(DisplayField));
    if (!memory) return nullptr;
    auto* field = new (memory) DisplayField;
    field->edit.header.family = &family;
    field->edit.change_op = uiOpFieldTextChanged;
    field->edit.alignment = uiAlignLeft;
    if (attributes) {
        if (attributes->mask & uiFiAlignment) field->edit.alignment = attributes->alignment;
        if (attributes->mask & uiFiCaseFold) field->edit.casefold = attributes->casefold;
        if ((attributes->mask & uiFiSecure) && attributes->secure) field->edit.secure = true;
    }
    if (field->edit.alignment < uiAlignCentre || field->edit.alignment > uiAlignTrailing) {
        free_field(context, field);
        return nullptr;
    }
    uiViewAttrs copy{};
    if (generic) copy = *generic;
    unset(family, context, &copy);
    bordered_by_default(attributes, &copy);
    const bool sized = copy.mask & (uiVwInnerSize | uiVwOuterSize);
    uiView* view = create_generic(context, &display_class, field, parent, &copy, GenericWindow::none);
    if (!view) {
        free_field(context, field);
        return nullptr;
    }
    view->kind = kind;
    field->view = view;
    auto fail = [&]() -> uiView* {
        view->instance = nullptr;
        _UIVWZFREE(context, view, 1);
        free_field(context, field);
        return nullptr;
    };
    if (!(field->pair = find_or_make_pair(view, field->edit))) return fail();
    if (apply(context, view, *field, attributes, true) != uiOk) return fail();
    if (sized) {
        field->edit.cwidth = cwidth_from(context, view);
    } else if (resize_to_cwidth(context, view, *field) != uiOk) {
        return fail();
    }
    return view;
}

uiStatus get(yvContext* context, uiView* view, uiFiAttrs* a) {
    DisplayField* field = display_of(view);
    if (!field || !a) return uiMissing;
    const EditState& edit = field->edit;
    if ((a->mask & uiFiValue) && export_text(context, &a->value, current_text(view, *field)) != uiOk)
        return uiNoClientMemory;
    if (a->mask & uiFiAlignment) a->alignment = edit.alignment;
    if (a->mask & uiFiCwidth) a->cwidth = edit.cwidth;
    if (a->mask & uiFiCaseFold) a->casefold = edit.casefold;
    if (a->mask & uiFiMaxLen) a->maxlen = edit.maxlen;
    if (a->mask & uiFiEditable) a->editable = edit.editable ? 1 : 0;
    if (a->mask & uiFiSecure) a->secure = edit.secure ? 1 : 0;
    if (a->mask & uiFiAlwaysHome) a->alwayshome = edit.alwayshome ? 1 : 0;
    if (a->mask & (uiFiCursorPos | uiFiSelection)) {
        std::size_t first = edit.stored_first, last = edit.stored_last;
        if (is_borrowed(view)) {
            native_selection(view->native_window, edit, &first, &last);
        } else if (last == static_cast<std::size_t>(-1)) {
            last = count_characters(field->stored, false);
        }
        if (a->mask & uiFiCursorPos) a->cursorpos = static_cast<int32_t>(is_borrowed(view) ? last : first);
        if (a->mask & uiFiSelection) a->fselect = static_cast<int32_t>(first), a->lselect = static_cast<int32_t>(last);
    }
    if (a->mask & uiFiRendered) a->rendered = 0;
    return uiOk;
}

uiStatus set(yvContext* context, uiView* view, const uiFiAttrs* a) {
    DisplayField* field = display_of(view);
    if (!field || !a) return uiMissing;
    return apply(context, view, *field, a, false);
}

uiStatus replace(yvContext* context, uiView* view, int32_t first, int32_t last, const uiString* text) {
    DisplayField* field = display_of(view);
    if (!field) return uiMissing;
    if (is_borrowed(view)) return fields::replace(context, view, field->edit, first, last, text);
    const std::string& present = field->stored;
    const std::size_t count = count_characters(present, false);
    if (first < 0 || last < first || static_cast<std::size_t>(last) > count) return uiMissing;
    std::string given = text ? layer_text(context, string_view_of(*text), text->charset) : std::string();
    given = given.substr(0, std::min(given.find_first_of("\r\n"), given.size()));
    const std::size_t after = count - static_cast<std::size_t>(last - first) + count_characters(given, false);
    if (field->edit.maxlen > 0 && after > static_cast<std::size_t>(field->edit.maxlen)) return uiMissing;
    const std::size_t a = byte_offset(present, static_cast<std::size_t>(first), false);
    const std::size_t b = byte_offset(present, static_cast<std::size_t>(last), false);
    uiFiAttrs value{};
    value.mask = uiFiValue;
    const std::string result = present.substr(0, a) + given + present.substr(b);
    value.value = {const_cast<char*>(result.c_str()), uiLengthMeasured, yvCharsetUtf8};  // already the layer's form
    return apply(context, view, *field, &value, false);
}

uiStatus notify(yvContext* context, uiView* view) {
    DisplayField* field = display_of(view);
    return field ? post_change(context, view, field->edit) : uiMissing;
}

}  // namespace viewkit::fields::display
