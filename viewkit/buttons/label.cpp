// The label: a native "static" window whose text the toolkit paints itself, on one line, vertically
// centred, grey when disabled. It never takes the focus.
#include <algorithm>
#include <cstring>

#include <viewkit/buttons.h>
#include <viewkit/graphics.h>

#include <platform/window/gdi.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../controls/control_pattern.h"
#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "../graphics/graphics_state.h"
#include "button_text.h"

namespace viewkit::buttons {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = 0xFFFFF93F;  // no canvasmovable, canvasx/y, navigable or tabstop
constexpr uint32_t reported = uiLbAlignment | uiLbLabel | uiLbCharWidth;
constexpr win::DWORD right_to_left_style = 0x8000;
constexpr int italic_allowance = 20;
constexpr win::COLORREF fallback_grey = 0x02808080;  // palette-relative grey 128

struct Label {
    LabelledInstance head;
    uint16_t alignment;
    bool creating;  // the record is being applied by the create steps
    bool cwidth_given;
    uint16_t cwidth;
};

extern const Family family;

Label* label_of(const uiView* view) {
    return static_cast<Label*>(instance_of(view, family));
}

bool right_to_left(const uiView* view) {
    return view->direction != direction_left_to_right;
}

uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto& label = *static_cast<Label*>(instance);
    label.alignment = uiLbLeading;
    label.creating = true;
    if (auto* a = static_cast<const uiLbAttrs*>(attributes); a && (a->mask & uiLbAlignment))
        label.alignment = a->alignment;
    return uiOk;
}

win::DWORD style(const uiView* view, const void* instance) {
    win::DWORD s = win::WS_CLIPCHILDREN;
    s |= border_style(view);
    if (static_cast<const Label*>(instance)->alignment == uiLbRight) s |= win::SS_RIGHT;
    if (right_to_left(view)) s |= right_to_left_style;
    return s;
}

void after_subclass(yvContext*, uiView* view, void*) {
    view->flags &= ~(view_flag::navigable | view_flag::tabstop);
}

void damage(const uiView* view) {
    if (view->native_window) win::InvalidateRect(view->native_window, nullptr, win::TRUE);
}

void apply_cwidth(yvContext* context, uiView* view, uint16_t cwidth) {
    TextSize text = measure(context, view, {});
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    if (_UIVWG(context, view, &size) != uiOk) return;
    size.innerwd = static_cast<int16_t>(std::min<int>((cwidth + 1) * text.average_width, INT16_MAX));
    _UIVWS(context, view, &size);
}

uiStatus apply_record(yvContext* context, uiView* view, Label& label, const uiLbAttrs& a) {
    if (a.mask & uiLbLabel)
        if (uiStatus status = store_label(context, view, &label.head.label, &a.label, false)) return status;
    if (a.mask & uiLbAlignment) label.alignment = a.alignment;
    if (a.mask & uiLbCharWidth) {
        // The create steps size the label after the generic attributes have given it its font.
        if (label.creating)
            label.cwidth_given = true, label.cwidth = a.cwidth;
        else
            apply_cwidth(context, view, a.cwidth);
    }
    if (a.mask & reported) damage(view);
    return uiOk;
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    if (!attributes) return uiOk;
    return apply_record(context, view, *static_cast<Label*>(instance), *static_cast<const uiLbAttrs*>(attributes));
}

void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height) {
    const auto& label = *static_cast<Label*>(instance);
    TextSize text = measure(context, view, string_view_of(label.head.label));
    int w = text.width, h = text.height;
    if (label.creating && label.cwidth_given) {
        w = (label.cwidth + 1) * text.average_width;
        h = text.height + text.external_leading;
    } else if (label.creating && text.italic) {
        w += italic_allowance;
    }
    const int border = 2 * border_of(view);
    *width = static_cast<int16_t>(std::min(w + border, int(INT16_MAX)));
    *height = static_cast<int16_t>(std::min(h + border, int(INT16_MAX)));
}

void after_create(yvContext* context, uiView* view, void* instance, const uiViewAttrs& generic) {
    auto& label = *static_cast<Label*>(instance);
    label.creating = false;
    if (label.cwidth_given && (generic.mask & (uiVwInnerSize | uiVwOuterSize)))
        apply_cwidth(context, view, label.cwidth);
}

/// A label asked for its size answers the extent of its text whatever was proposed: it cannot fold its line.
void answer_geometry(yvContext* context, uiView* view, const Label& label, uiEvent* e) {
    auto* g = static_cast<uiViewGeometry*>(e->data.request.record);
    if (!g) return;
    const TextSize text = measure(context, view, string_view_of(label.head.label));
    const auto width = static_cast<int16_t>(std::min(text.width, int(INT16_MAX)));
    const auto height = static_cast<int16_t>(std::min(text.height, int(INT16_MAX)));
    g->answer[0] = g->answer[2] = width;
    g->answer[1] = g->answer[3] = height;
}

bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    if (e->op == uiOpGeometryRequest) {
        answer_geometry(context, view, *static_cast<Label*>(instance), e);
        return true;
    }
    // Labels take no keys.
    return e->op == uiOpKey;
}

win::COLORREF colour_of(yvContext* context, const uiView* view, uint32_t cell) {
    uiColormap* colormap = view->window && view->window->colormap ? view->window->colormap : _UIWSDP(context);
    return colormap ? _UICPZCOLORREF(context, colormap, static_cast<int32_t>(cell)) : 0;
}

win::UINT format_of(const uiView* view, uint16_t alignment) {
    win::UINT format = win::DT_VCENTER | win::DT_SINGLELINE;
    switch (alignment) {
        case uiLbCentre:
            return format | win::DT_CENTER;
        case uiLbRight:
            return format | win::DT_RIGHT;
        case uiLbLeading:
            return right_to_left(view) ? format | win::DT_RIGHT : format;
        case uiLbTrailing:
            return right_to_left(view) ? format : format | win::DT_RIGHT;
        default:
            return format;
    }
}

void paint(uiView* view, const Label& label, win::HDC dc) {
    yvContext* context = view->context;
    const win::COLORREF background = colour_of(context, view, view->bgcolor);
    win::COLORREF text = colour_of(context, view, view->fgcolor);
    if (!(view->flags & view_flag::enabled)) {
        text = win::GetSysColor(win::COLOR_GRAYTEXT);
        if ((text & 0xFFFFFF) == (background & 0xFFFFFF)) text = fallback_grey;
    }
    win::RECT client{};
    win::GetClientRect(view->native_window, &client);
    // The view's fill pattern, in its foreground and background colours, else its background colour.
    win::HBRUSH brush = 0;
    if (!string_view_of(view->bgpattern).empty() &&
        graphics::create_pattern_brush(context, view->bgpattern, &brush, colour_of(context, view, view->fgcolor),
                                       background) != uiOk)
        brush = 0;
    if (!brush) brush = win::CreateSolidBrush(background);
    win::FillRect(dc, &client, brush ? brush : static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH)));
    if (brush) win::DeleteObject(brush);
    win::SetBkColor(dc, background);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, text);
    const std::string shown =
        layer_text(context, native_label(context, label.head.label, view->mnemonic), label.head.label.charset);
    win::HFONT font = view->font ? font_handle(context, view->font) : 0;
    win::HGDIOBJ previous =
        win::SelectObject(dc, font ? static_cast<win::HGDIOBJ>(font) : win::GetStockObject(win::DEFAULT_GUI_FONT));
    win::DrawText(dc, shown.c_str(), -1, &client, format_of(view, label.alignment));
    if (previous) win::SelectObject(dc, previous);
}

/// Copies as much of the text as fits in `size` bytes with its terminator, never splitting a character;
/// answers the whole text's length.
win::LRESULT copy_text(std::string_view text, win::WPARAM size, char* buffer) {
    if (!buffer || size == 0) return static_cast<win::LRESULT>(text.size());
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<win::LRESULT>(text.size());
}

bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    Label* label = label_of(view);
    if (!label) return false;
    // The native window answers for its text in the layer's form, as every native window does.
    auto native_text = [&] {
        return layer_text(view->context, string_view_of(label->head.label), label->head.label.charset);
    };
    switch (msg) {
        case win::WM_PAINT: {
            if (!win::IsWindowVisible(hwnd)) return false;
            win::PAINTSTRUCT ps{};
            win::HDC dc = win::BeginPaint(hwnd, &ps);
            if (dc && ps.rcPaint.right > ps.rcPaint.left && ps.rcPaint.bottom > ps.rcPaint.top) paint(view, *label, dc);
            win::EndPaint(hwnd, &ps);
            *result = 0;
            return true;
        }
        case win::WM_ENABLE:
            win::InvalidateRect(hwnd, nullptr, win::TRUE);
            return false;
        case win::WM_GETTEXT:
            *result = copy_text(native_text(), wparam, reinterpret_cast<char*>(lparam));
            return true;
        case win::WM_GETTEXTLENGTH:
            *result = static_cast<win::LRESULT>(native_text().size());
            return true;
        case win::WM_NCHITTEST:
            if (view->eventmode != uiEventModeCallback) return false;
            *result = win::HTCLIENT;
            return true;
        default:
            return false;
    }
}

/// A new reading order moves the text of a label aligned to its leading or trailing edge: it is drawn again.
uiStatus class_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = set_slot(context, view, instance, attributes);
    if (status != uiOk) return status;
    const bool direction_given = (attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection);
    if (direction_given && right_to_left_support(app_of(context))) damage(view);
    return status;
}

uiViewClass label_class =
    class_record<family>("label", 0, uiClassBuiltIn | uiClassNoResizeEvents | uiClassNoMapEvents, class_set_slot);

const Family family{
    .view_class = &label_class,
    .native_class = "static",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(Label),
    .generic_keep = generic_keep,
    .control_id = 0,
    .init = init,
    .style = style,
    .after_subclass = after_subclass,
    .apply = apply,
    .natural_size = natural_size,
    .after_create = after_create,
    .event = event,
    .message = message,
    .release = release_label,
};

}  // namespace
}  // namespace viewkit::buttons

using namespace viewkit;
using namespace viewkit::buttons;

VIEWKIT_API uiView* _UILBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiLbAttrs* label_attributes) {
    return _UIVWC(context, &label_class, parent, attributes, label_attributes);
}

VIEWKIT_API uiViewClass* _UILBVC(yvContext*) {
    return &label_class;
}

VIEWKIT_API uiStatus _UILBG(yvContext* context, uiView* view, uiLbAttrs* a) {
    Label* label = label_of(view);
    if (!label || !a) return uiMissing;
    if (a->mask & uiLbAlignment) a->alignment = label->alignment;
    if (a->mask & uiLbCharWidth) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        _UIVWG(context, view, &size);
        // A width that is not a whole number of characters is not one: 0, so that a saved label keeps its
        // width in pixels instead of coming back a few pixels narrower.
        const int average = measure(context, view, {}).average_width;
        const int characters = average > 0 ? size.innerwd / average : 0;
        a->cwidth = characters > 0 && characters * average == size.innerwd ? static_cast<uint16_t>(characters - 1) : 0;
    }
    if (a->mask & uiLbLabel) return controls::export_label(context, &a->label, label->head.label);
    return uiOk;
}

VIEWKIT_API void _UILBF(yvContext* context, uiLbAttrs* a) {
    if (a && (a->mask & uiLbLabel)) _UIZUTSTRINGFREECLIENT(context, &a->label);
}

VIEWKIT_API uiStatus _UILBS(yvContext* context, uiView* view, uiLbAttrs* a) {
    Label* label = label_of(view);
    if (!label || !a) return uiMissing;
    return apply_record(context, view, *label, *a);
}

VIEWKIT_API uint16_t _UILBU(yvContext*, uiLbAttrs* a) {
    if (!a) return 0;
    a->mask &= reported;
    return static_cast<uint16_t>(a->mask);
}
