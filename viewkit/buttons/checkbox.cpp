// The checkbox: a native button in a non-automatic style, so that the toolkit steps the value on a click
// and reports it.
#include <viewkit/buttons.h>

#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../controls/control_pattern.h"
#include "../core/strings.h"
#include "button_text.h"

namespace viewkit::buttons {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = 0xFFFFFF3F;  // no canvasmovable, canvasx/y
constexpr uint32_t reported = uiCbLabel | uiCbValue | uiCbStyle;
constexpr win::DWORD right_to_left_styles = 0x6020;
constexpr int16_t indeterminate = 2;
constexpr int glyph_width = 14;

struct Checkbox {
    LabelledInstance head;
    int16_t value;
    uint16_t style;
};

extern const Family family;

bool right_to_left(const uiView* view) {
    return view->direction != direction_left_to_right;
}

win::DWORD button_style(const uiView* view, uint16_t box_style) {
    win::DWORD s = box_style ? win::BS_3STATE : win::BS_CHECKBOX;
    if (right_to_left(view)) s |= right_to_left_styles;
    return s;
}

Checkbox* box_of(const uiView* view) {
    return static_cast<Checkbox*>(instance_of(view, family));
}

uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto* a = static_cast<const uiCbAttrs*>(attributes);
    if (a && (a->mask & uiCbStyle)) static_cast<Checkbox*>(instance)->style = a->style;
    return uiOk;
}

win::DWORD style(const uiView* view, const void* instance) {
    win::DWORD s = button_style(view, static_cast<const Checkbox*>(instance)->style);
    return s | border_style(view);
}

void show_value(const uiView* view, int16_t value) {
    if (view->native_window)
        win::SendMessage(view->native_window, win::BM_SETCHECK, static_cast<win::WPARAM>(value), 0);
}

uiStatus apply_record(yvContext* context, uiView* view, Checkbox& box, const uiCbAttrs& a) {
    const bool has_value = a.mask & uiCbValue, has_style = a.mask & uiCbStyle;
    if (has_value && has_style && a.value == indeterminate && a.style == 0) return uiConflicting;
    if (has_value && (a.value < 0 || a.value > box.style + 1)) return uiMissing;
    if (a.mask & uiCbLabel)
        if (uiStatus status = store_label(context, view, &box.head.label, &a.label, true)) return status;
    if (has_value) {
        box.value = a.value;
        show_value(view, box.value);
    }
    if (has_style) {
        if (a.style == 0 && !has_value && box.value == indeterminate) {
            box.value = 0;
            show_value(view, 0);
        }
        if (a.style != box.style && view->native_window)
            win::SendMessage(view->native_window, win::BM_SETSTYLE, button_style(view, a.style), win::FALSE);
        box.style = a.style;
    }
    return uiOk;
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    auto& box = *static_cast<Checkbox*>(instance);
    if (!attributes) {
        show_value(view, box.value);
        return uiOk;
    }
    // The style was taken at creation already, so a record with style 1 may also give value 2.
    return apply_record(context, view, box, *static_cast<const uiCbAttrs*>(attributes));
}

void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height) {
    if (view->kind != uiKindPlain && view->kind != uiKindVerticalFrameBar && view->kind != uiKindHorizontalFrameBar &&
        view->kind != uiKindStatusBar)
        return;
    TextSize text = measure(context, view, string_view_of(static_cast<Checkbox*>(instance)->head.label));
    // The inside of the box; its border goes round it.
    const int border = 2 * border_of(view);
    *width = static_cast<int16_t>(6 * win::GetSystemMetrics(win::SM_CXBORDER) + glyph_width + text.width + border);
    *height = static_cast<int16_t>(6 * win::GetSystemMetrics(win::SM_CYBORDER) + text.height + border);
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    Checkbox* box = box_of(view);
    if (!box || win::HIWORD(static_cast<uintptr_t>(lparam)) != win::BN_CLICKED) return;
    box->value = box->style ? static_cast<int16_t>((box->value + 1) % 3) : static_cast<int16_t>(box->value ? 0 : 1);
    show_value(view, box->value);
    post(context, view, uiOpCheckboxChanged, &box->value, sizeof box->value);
}

uiViewClass box_class = class_record<family>(
    "checkbox", event_mask::keys, uiClassBuiltIn | uiClassNoResizeEvents | uiClassNoMapEvents, toggle_set_slot);

const Family family{
    .view_class = &box_class,
    .native_class = "button",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(Checkbox),
    .generic_keep = generic_keep,
    .notification_op = uiOpCheckboxChanged,
    .init = init,
    .style = style,
    .apply = apply,
    .natural_size = natural_size,
    .command = command,
    .show_label = show_instance_label,
    .release = release_label,
};

}  // namespace
}  // namespace viewkit::buttons

using namespace viewkit;
using namespace viewkit::buttons;

VIEWKIT_API uiView* _UICBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiCbAttrs* box_attributes) {
    return _UIVWC(context, &box_class, parent, attributes, box_attributes);
}

VIEWKIT_API uiViewClass* _UICBVC(yvContext*) {
    return &box_class;
}

VIEWKIT_API uiStatus _UICBG(yvContext* context, uiView* view, uiCbAttrs* a) {
    Checkbox* box = box_of(view);
    if (!box || !a) return uiMissing;
    if (a->mask & uiCbValue) a->value = box->value;
    if (a->mask & uiCbAutoSkip) a->autoskip = 0;
    if (a->mask & uiCbStyle) a->style = box->style;
    if (a->mask & uiCbLabel) return controls::export_label(context, &a->label, box->head.label);
    return uiOk;
}

VIEWKIT_API void _UICBF(yvContext* context, uiCbAttrs* a) {
    if (a && (a->mask & uiCbLabel)) _UIZUTSTRINGFREECLIENT(context, &a->label);
}

VIEWKIT_API uiStatus _UICBS(yvContext* context, uiView* view, uiCbAttrs* a) {
    Checkbox* box = box_of(view);
    if (!box || !a) return uiMissing;
    return apply_record(context, view, *box, *a);
}

VIEWKIT_API uint16_t _UICBU(yvContext*, uiCbAttrs* a) {
    if (!a) return 0;
    a->mask &= reported;
    return static_cast<uint16_t>(a->mask);
}

VIEWKIT_API uiStatus _UICBNO(yvContext* context, uiView* view) {
    Checkbox* box = box_of(view);
    if (!box) return uiMissing;
    return post(context, view, uiOpCheckboxChanged, &box->value, sizeof box->value);
}
