// The push button: a native button in push-button style. A press posts uiOpButtonActivated; the window's
// default and cancel buttons follow the flags and the mapped and enabled states of all its push buttons.
#include <algorithm>

#include <viewkit/buttons.h>

#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../controls/control_pattern.h"
#include "../core/strings.h"
#include "button_text.h"

namespace viewkit::buttons {
namespace {

using namespace viewkit::controls;

// no canvasmovable, canvasx/y, fgcolor, bgcolor, bgpattern or borderuse
constexpr uint32_t generic_keep = 0xFFFA3F3F;
constexpr uint32_t reported = uiPbLabel | uiPbIsDefault | uiPbIsCancel;
constexpr win::DWORD right_to_left_style = 0x2000;
constexpr uint16_t notification_pushed = 5;  // a second code that buttons send for a press

struct PushButton {
    LabelledInstance head;
    uint16_t isdefault, iscancel;
};

extern const Family family;

PushButton* button_of(const uiView* view) {
    return static_cast<PushButton*>(instance_of(view, family));
}

win::DWORD push_style(const uiView* view, bool looks_default) {
    win::DWORD s = looks_default ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
    if (view->direction != direction_left_to_right) s |= right_to_left_style;
    return s;
}

void restyle(const uiView* view, bool looks_default) {
    if (view && view->native_window)
        win::SendMessage(view->native_window, win::BM_SETSTYLE, push_style(view, looks_default), win::TRUE);
}

win::DWORD style(const uiView* view, const void*) {
    return push_style(view, false);
}

/// The first mapped, enabled push button of the window, in the order of its view tree, whose flag is set.
uiView* first_flagged(uiView* view, uint16_t PushButton::*flag) {
    for (; view; view = view->next_sibling) {
        const bool mapped = view->flags & view_flag::mapped;
        if (const PushButton* button = button_of(view))
            if (button->*flag && mapped && (view->flags & view_flag::enabled)) return view;
        if (mapped)
            if (uiView* found = first_flagged(view->first_child, flag)) return found;
    }
    return nullptr;
}

void recompute_buttons(uiWindow* window) {
    if (!window || !window->top_view) return;
    window->default_button = first_flagged(window->top_view->first_child, &PushButton::isdefault);
    window->cancel_button = first_flagged(window->top_view->first_child, &PushButton::iscancel);
}

/// Whether showing, hiding, enabling or disabling this button can change its window's default or cancel button:
/// only when it is flagged as one or is one now. A window that maps hundreds of plain buttons thus does not
/// walk its whole tree for each.
bool could_change_buttons(const uiView* view) {
    const PushButton* button = button_of(view);
    const uiWindow* window = view->window;
    if (!window) return false;
    if (!button) return true;
    return button->isdefault || button->iscancel || window->default_button == view || window->cancel_button == view;
}

uiStatus apply_record(yvContext* context, uiView* view, PushButton& button, const uiPbAttrs& a) {
    if (a.mask & uiPbLabel)
        if (uiStatus status = store_label(context, view, &button.head.label, &a.label, true)) return status;
    if (a.mask & uiPbIsDefault) {
        button.isdefault = a.isdefault;
        restyle(view, a.isdefault != 0);
    }
    if (a.mask & uiPbIsCancel) button.iscancel = a.iscancel;
    if (a.mask & (uiPbIsDefault | uiPbIsCancel)) recompute_buttons(view->window);
    return uiOk;
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    if (!attributes) return uiOk;
    return apply_record(context, view, *static_cast<PushButton*>(instance), *static_cast<const uiPbAttrs*>(attributes));
}

void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height) {
    TextSize text = measure(context, view, string_view_of(static_cast<PushButton*>(instance)->head.label));
    const int h = std::min(text.height * 15 / 10, text.height + 8);
    const int w = h + text.width;
    *height = static_cast<int16_t>(std::max(h, win::GetSystemMetrics(win::SM_CYSIZE)));
    *width = static_cast<int16_t>(std::max(w, win::GetSystemMetrics(win::SM_CXSIZE)));
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    const auto code = win::HIWORD(static_cast<uintptr_t>(lparam));
    if (code == win::BN_CLICKED || code == notification_pushed) post(context, view, uiOpButtonActivated);
}

bool event(yvContext* context, uiView* view, void*, uiEvent* e) {
    uiWindow* window = view->window;
    switch (e->op) {
        case uiOpViewMapped:
        case uiOpViewUnmapped:
        case uiOpViewEnabled:
        case uiOpViewDisabled:
            if (could_change_buttons(view)) recompute_buttons(window);
            return true;
        case uiOpFocusIn:
            // The focused button looks like the default one while it has the focus.
            if (window && window->default_button != view) restyle(window->default_button, false);
            restyle(view, true);
            _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        case uiOpFocusOut:
            restyle(view, false);
            if (window) restyle(window->default_button, true);
            _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        case uiOpButtonActivated:
            if (view->eventmode != uiEventModeCallback) _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        default:
            return false;
    }
}

/// A new reading direction restyles the native button, which keeps whether it looks like the default.
uiStatus class_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = labelled_set_slot(context, view, instance, attributes);
    if (status != uiOk) return status;
    if ((attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection) && view->native_window) {
        auto s = static_cast<win::DWORD>(win::GetWindowLong(view->native_window, win::GWL_STYLE)) & win::BS_TYPEMASK;
        restyle(view, s == win::BS_DEFPUSHBUTTON);
    }
    return status;
}

uiViewClass button_class =
    class_record<family>("pushb", event_mask::keys, uiClassBuiltIn | uiClassNoResizeEvents, class_set_slot);

const Family family{
    .view_class = &button_class,
    .native_class = "button",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(PushButton),
    .generic_keep = generic_keep,
    .notification_op = uiOpButtonActivated,
    .style = style,
    .apply = apply,
    .natural_size = natural_size,
    .command = command,
    .event = event,
    .show_label = show_instance_label,
    .release = release_label,
};

}  // namespace
}  // namespace viewkit::buttons

using namespace viewkit;
using namespace viewkit::buttons;

VIEWKIT_API uiView* _UIPBC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiPbAttrs* button_attributes) {
    return _UIVWC(context, &button_class, parent, attributes, button_attributes);
}

VIEWKIT_API uiViewClass* _UIPBVC(yvContext*) {
    return &button_class;
}

VIEWKIT_API uiStatus _UIPBG(yvContext* context, uiView* view, uiPbAttrs* a) {
    PushButton* button = button_of(view);
    if (!button || !a) return uiMissing;
    if (a->mask & uiPbIsDefault) a->isdefault = button->isdefault;
    if (a->mask & uiPbIsCancel) a->iscancel = button->iscancel;
    if (a->mask & uiPbLabel) return controls::export_label(context, &a->label, button->head.label);
    return uiOk;
}

VIEWKIT_API void _UIPBF(yvContext* context, uiPbAttrs* a) {
    if (a && (a->mask & uiPbLabel)) _UIZUTSTRINGFREECLIENT(context, &a->label);
}

VIEWKIT_API uiStatus _UIPBS(yvContext* context, uiView* view, uiPbAttrs* a) {
    PushButton* button = button_of(view);
    if (!button || !a) return uiMissing;
    return apply_record(context, view, *button, *a);
}

VIEWKIT_API uint16_t _UIPBU(yvContext*, uiPbAttrs* a) {
    if (!a) return 0;
    a->mask &= reported;
    return static_cast<uint16_t>(a->mask);
}
