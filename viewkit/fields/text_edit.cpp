// The text edit: lines separated by a bare line feed in a native multi-line "edit" window (which keeps CR LF),
// measured in characters with a line break counting one, and a maximum length that holds for typing,
// pasting, replacing and setting.
#include <algorithm>
#include <new>

#include <platform/window/gdi.h>
#include <viewkit/controls.h>
#include <viewkit/fields.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/strings.h"
#include "edit_text.h"

namespace viewkit::fields {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = ~uint32_t(0x01C0);  // no canvasmovable, canvasx/y or mnemonic
constexpr uint32_t creation_only = uiTeWrapStyle | uiTeCaseFold;
constexpr uint32_t reported = 0x07FF;
constexpr int side_margin = 2, line_margin = 6;

/// A scroll bar the text edit drives: its view, and the maximum and value last sent.
struct Bar {
    uiView* view;
    int16_t maximum, value;
};

struct TextEdit {
    EditState edit;
    Bar vertical, horizontal;
    bool scrolling;  // following a bar: its own value changes send nothing back
};

extern const Family family;

int16_t clamp16(std::size_t value) {
    return static_cast<int16_t>(std::min<std::size_t>(value, 0x7FFF));
}

/// Sends an attached bar new values; 0 or the bar's answer.
uiStatus tell_bar(yvContext* context, const Bar& bar, uiScrollValues values) {
    if (!bar.view) return uiOk;
    return _UIVWSRS(context, bar.view, &values);
}

/// The vertical bar's range is the lines, the horizontal bar's the longest line's characters.
uiStatus update_maxima(yvContext* context, uiView* view, TextEdit& te) {
    win::HWND hwnd = view->native_window;
    auto lines = static_cast<int>(win::SendMessage(hwnd, win::EM_GETLINECOUNT, 0, 0));
    int16_t vertical = clamp16(static_cast<std::size_t>(std::max(0, lines - 1)));
    std::size_t longest = 0;
    if (te.horizontal.view) {
        std::string text = native_text(hwnd);
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = std::min(text.find("\r\n", start), text.size());
            longest = std::max(longest, count_characters(std::string_view(text).substr(start, end - start), false));
            start = end + 2;
        }
    }
    for (auto [bar, maximum] : {std::pair{&te.vertical, vertical}, std::pair{&te.horizontal, clamp16(longest)}}) {
        if (maximum == bar->maximum) continue;
        bar->maximum = maximum;
        uiScrollValues values{};
        values.mask = uiSvThumbSize | uiSvRange;
        values.maximum = maximum;
        if (bar->value > maximum) values.mask |= uiSvValue, bar->value = maximum;
        values.value = bar->value;
        if (uiStatus status = tell_bar(context, *bar, values)) return status;
    }
    return uiOk;
}

/// A bar's new value, sent when it differs and lies within the bar's range.
void set_bar_value(yvContext* context, Bar& bar, int16_t value) {
    if (value < 0 || value == bar.value || value > bar.maximum) return;
    bar.value = value;
    uiScrollValues values{};
    values.mask = uiSvValue;
    values.value = value;
    tell_bar(context, bar, values);
}

/// The vertical bar follows the first visible line.
void update_value(yvContext* context, uiView* view, TextEdit& te) {
    if (te.scrolling || !te.vertical.view) return;
    auto first =
        clamp16(static_cast<std::size_t>(win::SendMessage(view->native_window, win::EM_GETFIRSTVISIBLELINE, 0, 0)));
    set_bar_value(context, te.vertical, first);
}

/// The horizontal bar follows the caret's column, in characters from the start of its line.
void update_column(yvContext* context, uiView* view, TextEdit& te) {
    if (te.scrolling || !te.horizontal.view) return;
    win::HWND hwnd = view->native_window;
    std::size_t first = 0, last = 0;
    native_selection(hwnd, te.edit, &first, &last);
    const std::string text = native_text(hwnd);
    const std::size_t caret = byte_offset(text, last, true);
    const auto line = win::SendMessage(hwnd, win::EM_LINEFROMCHAR, caret, 0);
    const auto start = win::SendMessage(hwnd, win::EM_LINEINDEX, static_cast<win::WPARAM>(line), 0);
    if (start < 0 || static_cast<std::size_t>(start) > caret) return;
    const auto from = static_cast<std::size_t>(start);
    set_bar_value(context, te.horizontal,
                  clamp16(count_characters(std::string_view(text).substr(from, caret - from), true)));
}

uiStatus attach_bar(yvContext* context, TextEdit& te, bool horizontal, uiView* bar_view) {
    Bar& bar = horizontal ? te.horizontal : te.vertical;
    bar.view = bar_view;
    if (!bar_view) return uiOk;
    uiScrollValues values{};
    values.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvLineIncrement | uiSvPageIncrement;
    values.value = bar.value;
    values.thumbsize = horizontal ? te.edit.cwidth : 0;
    values.maximum = bar.maximum;
    values.lineincrement = 1;
    values.pageincrement = static_cast<int16_t>(std::max(0, (horizontal ? te.edit.cwidth : te.edit.cheight) - 1));
    return tell_bar(context, bar, values);
}

void follow_bar(uiView* view, TextEdit& te, bool horizontal, int16_t value) {
    Bar& bar = horizontal ? te.horizontal : te.vertical;
    int difference = value - bar.value;
    bar.value = value;
    if (!difference) return;
    te.scrolling = true;
    auto amount = static_cast<win::WORD>(static_cast<int16_t>(difference));
    win::SendMessage(view->native_window, win::EM_LINESCROLL, 0,
                     horizontal ? win::MAKELPARAM(0, amount) : win::MAKELPARAM(amount, 0));
    te.scrolling = false;
}

TextEdit* edit_of(uiView* view) {
    return static_cast<TextEdit*>(instance_of(view, family));
}

uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto& edit = static_cast<TextEdit*>(instance)->edit;
    new (&edit) EditState{edit.header};
    edit.multiline = true;
    edit.change_op = uiOpTextEditChanged;
    if (const auto* a = static_cast<const uiTeAttrs*>(attributes)) {
        if (a->mask & uiTeAlignment) edit.alignment = a->alignment;
        if (a->mask & uiTeCaseFold) edit.casefold = a->casefold;
        if (a->mask & uiTeWrapStyle) edit.wrapstyle = a->wrapstyle;
        if (a->mask & uiTeCheight) edit.cheight = a->cheight;
        if (a->mask & uiTeCwidth) edit.cwidth = a->cwidth;
    }
    if (edit.alignment < uiAlignCentre || edit.alignment > uiAlignTrailing) return uiNoRoom;
    edit.cwidth = std::max<int16_t>(0, edit.cwidth);
    edit.cheight = std::max<int16_t>(1, edit.cheight);
    return uiOk;
}

win::DWORD style(const uiView* view, const void* instance) {
    const auto& edit = static_cast<const TextEdit*>(instance)->edit;
    win::DWORD style = win::ES_MULTILINE | win::ES_AUTOVSCROLL | edit_style(view, edit);
    if (edit.wrapstyle == 1) style |= win::ES_AUTOHSCROLL;
    return style;
}

/// The inner size of cwidth average characters and cheight lines; with `outer` the border around.
void size_from_lines(const uiView* view, const EditState& edit, int16_t* width, int16_t* height, bool outer = true) {
    int average = 1, line = 1;
    font_metrics(view->native_window, &average, &line, nullptr);
    int border = outer ? 2 * border_width(view) : 0;
    *width = static_cast<int16_t>(std::clamp(edit.cwidth * average + side_margin + border, 0, 0x7FFF));
    *height = static_cast<int16_t>(std::clamp(line * edit.cheight + line_margin + border, 0, 0x7FFF));
}

uiStatus resize_to_lines(yvContext* context, uiView* view, const EditState& edit) {
    int16_t width = 0, height = 0;
    size_from_lines(view, edit, &width, &height, false);
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    size.innerwd = width;
    size.innerht = height;
    return _UIVRS(context, view, &size, nullptr);
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    auto& edit = static_cast<TextEdit*>(instance)->edit;
    if (!attributes) return uiOk;
    // The caller's record is read, never written.
    const uiTeAttrs a = *static_cast<const uiTeAttrs*>(attributes);
    if (uiStatus status = apply_shared(view, edit, a)) return status;
    if (a.mask & (uiTeCwidth | uiTeCheight)) {
        if (a.mask & uiTeCwidth) edit.cwidth = std::max<int16_t>(0, a.cwidth);
        if (a.mask & uiTeCheight) edit.cheight = std::max<int16_t>(1, a.cheight);
        if (view->flags & view_flag::created)
            if (uiStatus status = resize_to_lines(context, view, edit)) return status;
    }
    return uiOk;
}

void natural_size(yvContext*, uiView* view, void* instance, int16_t* width, int16_t* height) {
    size_from_lines(view, static_cast<TextEdit*>(instance)->edit, width, height);
}

/// Width in characters and height in lines that a view size holds, by the metrics that size the edit.
void lines_of(const uiView* view, EditState& edit) {
    int average = 1, line = 1;
    font_metrics(view->native_window, &average, &line, nullptr);
    int border = 2 * border_width(view);
    edit.cwidth = static_cast<int16_t>(std::max(0, (view->width - border - side_margin) / average));
    edit.cheight = static_cast<int16_t>(std::max(1, (view->height - border - line_margin) / line));
}

/// A new size in characters and lines: the width counted in the font's widest characters, the height in
/// lines without their internal leading. A size the edit took from its own cwidth and cheight keeps them.
void resized(const uiView* view, EditState& edit) {
    int16_t own_width = 0, own_height = 0;
    size_from_lines(view, edit, &own_width, &own_height);
    if (view->width == own_width && view->height == own_height) return;
    win::TEXTMETRIC metrics{};
    if (win::HDC dc = win::GetDC(view->native_window)) {
        auto font = static_cast<win::HFONT>(win::SendMessage(view->native_window, win::WM_GETFONT, 0, 0));
        win::HGDIOBJ old = font ? win::SelectObject(dc, font) : 0;
        win::GetTextMetrics(dc, &metrics);
        if (old) win::SelectObject(dc, old);
        win::ReleaseDC(view->native_window, dc);
    }
    const int widest = std::max(1, static_cast<int>(metrics.tmMaxCharWidth));
    const int line =
        std::max(1, static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading + metrics.tmExternalLeading));
    const int border = 2 * border_width(view);
    edit.cwidth = static_cast<int16_t>(std::max(0, (view->width - border) / widest));
    edit.cheight = static_cast<int16_t>(std::max(1, (view->height - border - line_margin) / line));
}

void after_create(yvContext*, uiView* view, void* instance, const uiViewAttrs& generic) {
    auto& edit = static_cast<TextEdit*>(instance)->edit;
    // The record was applied before the generic attributes gave the view its event mode.
    apply_read_only(view, edit);
    if (generic.mask & (uiVwInnerSize | uiVwOuterSize)) lines_of(view, edit);
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    TextEdit* te = edit_of(view);
    if (!te) return;
    if (win::HIWORD(static_cast<win::DWORD>(lparam)) == win::EN_CHANGE)
        if (const uiStatus status = update_maxima(context, view, *te)) {
            if (te->edit.setting_text) te->edit.bar_answer = status;  // the setter ends with it
            return;
        }
    edit_command(context, view, te->edit, lparam);
    update_value(context, view, *te);
}

bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& te = *static_cast<TextEdit*>(instance);
    auto& edit = te.edit;
    switch (e->op) {
        case uiOpResize:
            resized(view, edit);
            return true;
        case uiOpScrolleeChanged:
            attach_bar(context, te, e->data.scrollee.horizontal != 0, e->data.scrollee.bar);
            return true;
        case uiOpScroll:
            follow_bar(view, te, e->data.scroll.horizontal != 0, e->data.scroll.value);
            return true;
        case uiOpViewDestroy:
            // The bars forget the text edit as it goes.
            for (Bar* bar : {&te.vertical, &te.horizontal}) {
                if (!bar->view) continue;
                uiScrollValues values{};
                values.mask = uiSvView;
                uiView* bar_view = bar->view;
                bar->view = nullptr;
                _UIVWSRS(context, bar_view, &values);
            }
            return false;
        default:
            break;
    }
    bool taken = edit_event(context, view, edit, native_procedure_of(view), e);
    if (e->op == uiOpKey) update_value(context, view, te);
    return taken;
}

bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    TextEdit* edit = edit_of(view);
    if (!edit) return false;
    return edit_message(view, edit->edit, native_procedure_of(view), hwnd, msg, wparam, lparam, result);
}

/// What follows a message the window has handled: the attached bars keep up with the text and the caret.
void after_message(win::HWND hwnd, win::UINT msg) {
    if (!win::IsWindow(hwnd)) return;
    auto* view = static_cast<uiView*>(_UIZUTGETPARAMPROP(hwnd));
    TextEdit* te = view && view->context ? edit_of(view) : nullptr;
    if (!te) return;
    yvContext* context = view->context;
    switch (msg) {
        case win::WM_SHOWWINDOW:
            update_maxima(context, view, *te);
            break;
        case win::WM_KEYUP:
        case win::WM_LBUTTONUP:
            if (view->eventmode != uiEventModeCallback) update_column(context, view, *te);
            break;
        case win::WM_PAINT:
            update_column(context, view, *te);
            break;
        case win::WM_PASTE:
            // Whoever sent it, the edit commands follow the selection the paste left.
            selection_changed(context, view, te->edit);
            break;
        default:
            break;
    }
    // Asking for the first visible line (by either of its numbers) is what the update itself does.
    constexpr win::UINT first_visible_line_other = 0x00CE;
    if (msg != win::EM_GETFIRSTVISIBLELINE && msg != first_visible_line_other) update_value(context, view, *te);
}

win::LRESULT procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
    const win::LRESULT result = window_procedure(family, hwnd, msg, wparam, lparam);
    after_message(hwnd, msg);
    return result;
}

uiViewClass edit_class = class_record<family>("tedit", event_mask::keys,
                                              uiClassBuiltIn | uiClassNoMapEvents | uiClassGetsActivation |
                                                  uiClassFramed | uiClassScrollsHorizontally | uiClassScrollsVertically,
                                              edit_set_slot);

/// The first line's: a text edit draws its lines from the top of its format rectangle, whatever its height.
int16_t baseline(yvContext*, uiView* view, void*) {
    return format_baseline(view);
}

const Family family{
    .view_class = &edit_class,
    .native_class = "edit",
    .procedure = procedure,
    .instance_size = sizeof(TextEdit),
    .generic_keep = generic_keep,
    .notification_op = uiOpTextEditChanged,
    .init = init,
    .prepare = bordered_by_default,
    .style = style,
    .after_subclass = lift_native_limit,
    .apply = apply,
    .natural_size = natural_size,
    .after_create = after_create,
    .command = command,
    .event = event,
    .message = message,
    .baseline = baseline,
};

}  // namespace

bool is_text_edit(const uiView* view) {
    return family_of(view) == &family;
}

}  // namespace viewkit::fields

using namespace viewkit;
using namespace viewkit::fields;

VIEWKIT_API uiViewClass* _UITEVC(yvContext*) {
    return &edit_class;
}

VIEWKIT_API uiView* _UITEC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiTeAttrs* edit) {
    return _UIVWC(context, &edit_class, parent, attributes, edit);
}

VIEWKIT_API uiStatus _UITEG(yvContext* context, uiView* view, uiTeAttrs* a) {
    TextEdit* found = edit_of(view);
    if (!found || !a) return uiMissing;
    const EditState& edit = found->edit;
    if (uiStatus status = get_shared(context, view, edit, a)) return status;
    if (a->mask & uiTeCheight) a->cheight = edit.cheight;
    if (a->mask & uiTeWrapStyle) a->wrapstyle = edit.wrapstyle;
    if (a->mask & uiTeTypeOverMode) a->typeovermode = 0;
    return uiOk;
}

VIEWKIT_API void _UITEF(yvContext* context, uiTeAttrs* a) {
    if (a && (a->mask & uiTeValue)) _UIZUTSTRINGFREECLIENT(context, &a->value);
}

VIEWKIT_API uiStatus _UITES(yvContext* context, uiView* view, uiTeAttrs* a) {
    TextEdit* found = edit_of(view);
    if (!found || !a) return uiMissing;
    if (a->mask & creation_only) return uiCreationOnly;
    return apply(context, view, found, a);
}

VIEWKIT_API uint32_t _UITEU(yvContext*, uiTeAttrs* a) {
    if (!a) return 0;
    a->mask &= reported;
    return a->mask;
}

VIEWKIT_API uiStatus _UITERE(yvContext* context, uiView* view, int32_t first, int32_t last, const uiString* text) {
    TextEdit* found = edit_of(view);
    if (!found) return uiMissing;
    return replace(context, view, found->edit, first, last, text);
}

VIEWKIT_API uiStatus _UITENO(yvContext* context, uiView* view) {
    TextEdit* found = edit_of(view);
    if (!found) return uiMissing;
    return post_change(context, view, found->edit);
}
