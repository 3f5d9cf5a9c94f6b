// The field: one line of text in a native "edit" window, measured in characters, with a maximum length that
// holds for typing, pasting, replacing and setting. A secure field masks its text and never gives it out.
#include <algorithm>
#include <cstring>
#include <new>

#include <platform/window/gdi.h>
#include <viewkit/fields.h>
#include <viewkit/views.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/strings.h"
#include "../windows/window_internal.h"
#include "display_field.h"
#include "edit_text.h"

namespace viewkit::fields {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = ~uint32_t(0x01C0);  // no canvasmovable, canvasx/y or mnemonic
constexpr uint32_t creation_only = uiFiSecure | uiFiCaseFold;
constexpr uint32_t reported = 0x15FF;
constexpr int side_margin = 13;

struct Field {
    EditState edit;
    bool cwidth_given = false;  // the creation record named the width in characters
};

extern const Family family;

Field* field_of(uiView* view) {
    return static_cast<Field*>(instance_of(view, family));
}

uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto& edit = static_cast<Field*>(instance)->edit;
    new (&edit) EditState{edit.header};
    edit.change_op = uiOpFieldTextChanged;
    if (const auto* a = static_cast<const uiFiAttrs*>(attributes)) {
        if (a->mask & uiFiAlignment) edit.alignment = a->alignment;
        if (a->mask & uiFiCaseFold) edit.casefold = a->casefold;
        if ((a->mask & uiFiSecure) && a->secure) edit.secure = true;
    }
    if (edit.alignment < uiAlignCentre || edit.alignment > uiAlignTrailing) return uiNoRoom;
    if (edit.secure) edit.alignment = uiAlignLeading;
    return uiOk;
}

win::DWORD style(const uiView* view, const void* instance) {
    return win::ES_AUTOHSCROLL | edit_style(view, static_cast<const Field*>(instance)->edit);
}

/// The outer size: an inner width of cwidth average characters and 13 pixels, and one line (half as high
/// again with a border), with the border around.
void size_from_cwidth(const uiView* view, const EditState& edit, int16_t* width, int16_t* height) {
    int average = 1, line = 1;
    font_metrics(view->native_window, &average, &line, nullptr);
    int border = 2 * border_width(view);
    *width = static_cast<int16_t>(std::clamp(edit.cwidth * average + side_margin + border, 0, 0x7FFF));
    if (view->flags & view_flag::bordered) line = line * 3 / 2;
    *height = static_cast<int16_t>(std::min(line + border, 0x7FFF));
}

/// The width in characters a view width holds for certain: counted in the font's widest characters.
int16_t cwidth_of(const uiView* view, int width) {
    int widest = 1;
    font_metrics(view->native_window, nullptr, nullptr, &widest);
    return static_cast<int16_t>(std::max(0, (width - 2 * border_width(view) - side_margin) / widest));
}

/// Sizes the view from its width in characters, one line high.
uiStatus resize_to_cwidth(yvContext* context, uiView* view, const EditState& edit) {
    int16_t width = 0, height = 0;
    size_from_cwidth(view, edit, &width, &height);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    size.outerwd = width;
    size.outerht = height;
    docked_size(view, &size.outerwd, &size.outerht);
    return _UIVRS(context, view, &size, nullptr);
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    auto& edit = static_cast<Field*>(instance)->edit;
    if (!attributes) return uiOk;
    // The caller's record is read, never written.
    const uiFiAttrs a = *static_cast<const uiFiAttrs*>(attributes);
    if (uiStatus status = apply_shared(view, edit, a)) return status;
    if (a.mask & uiFiCwidth) {
        edit.cwidth = std::max<int16_t>(0, a.cwidth);
        if (view->flags & view_flag::created) {
            if (uiStatus status = resize_to_cwidth(context, view, edit)) return status;
        } else {
            static_cast<Field*>(instance)->cwidth_given = true;
        }
    }
    return uiOk;
}

void natural_size(yvContext*, uiView* view, void* instance, int16_t* width, int16_t* height) {
    size_from_cwidth(view, static_cast<Field*>(instance)->edit, width, height);
}

void after_create(yvContext*, uiView* view, void* instance, const uiViewAttrs& generic) {
    auto& field = *static_cast<Field*>(instance);
    // The record was applied before the generic attributes gave the view its event mode.
    apply_read_only(view, field.edit);
    // A size given at creation names the width in characters, unless the record named that too. Given both,
    // the view keeps the size: a saved form holds both, and its width must come back as it was saved (the
    // width in characters counts the widest characters, a size made from it the average ones).
    if ((generic.mask & (uiVwInnerSize | uiVwOuterSize)) && !field.cwidth_given)
        field.edit.cwidth = cwidth_of(view, view->width);
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    if (Field* field = field_of(view)) edit_command(context, view, field->edit, lparam);
}

bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& edit = static_cast<Field*>(instance)->edit;
    if (e->op == uiOpGeometryRequest) {
        // A field wants the size its width in characters gives, whatever the proposal; the core puts the
        // border round it.
        auto* g = static_cast<uiViewGeometry*>(e->data.request.record);
        if (!g) return true;
        int16_t width = 0, height = 0;
        size_from_cwidth(view, edit, &width, &height);
        const int border = 2 * border_width(view);
        g->answer[0] = g->answer[2] = static_cast<int16_t>(std::max(0, width - border));
        g->answer[1] = g->answer[3] = static_cast<int16_t>(std::max(0, height - border));
        return true;
    }
    if (e->op == uiOpResize) {
        // A size the field took from its own width in characters keeps that width.
        int16_t own_width = 0, own_height = 0;
        size_from_cwidth(view, edit, &own_width, &own_height);
        if (view->width != own_width) edit.cwidth = cwidth_of(view, view->width);
        // Setting the selection again brings the text that a wider field has room for back into view.
        if (win::HWND hwnd = view->native_window) {
            win::DWORD first = 0, last = 0;
            win::SendMessage(hwnd, win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&first),
                             reinterpret_cast<win::LPARAM>(&last));
            win::SendMessage(hwnd, win::EM_SETSEL, 0, 0);
            win::SendMessage(hwnd, win::EM_SETSEL, first, static_cast<win::LPARAM>(last));
        }
        return true;
    }
    return edit_event(context, view, edit, native_procedure_of(view), e);
}

bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    Field* field = field_of(view);
    if (!field) return false;
    // A field never takes a line break or Escape from the keyboard.
    if (msg == win::WM_CHAR && field->edit.replaying && (wparam == '\n' || wparam == 27)) {
        *result = 0;
        return true;
    }
    return edit_message(view, field->edit, native_procedure_of(view), hwnd, msg, wparam, lparam, result);
}

int16_t baseline(yvContext*, uiView* view, void*) {
    return format_baseline(view);
}

/// A field made with rendered 1 is a display field.
uiView* create_slot(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                    void* attributes, uint16_t kind) {
    auto* a = static_cast<uiFiAttrs*>(attributes);
    if (a && (a->mask & uiFiRendered) && a->rendered == 1) return display::create(context, parent, generic, a, kind);
    return Slots<family>::create(context, view_class, parent, generic, attributes, kind);
}

uiViewClass field_class = [] {
    uiViewClass c = class_record<family>("field", event_mask::keys,
                                         uiClassBuiltIn | uiClassNoMapEvents | uiClassGetsActivation | uiClassFramed,
                                         edit_set_slot);
    c.create = create_slot;
    return c;
}();

const Family family{
    .view_class = &field_class,
    .native_class = "edit",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(Field),
    .generic_keep = generic_keep,
    .notification_op = uiOpFieldTextChanged,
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

bool is_field(const uiView* view) {
    return family_of(view) == &family;
}

}  // namespace viewkit::fields

using namespace viewkit;
using namespace viewkit::fields;

VIEWKIT_API uiViewClass* _UIFIVC(yvContext*) {
    return &field_class;
}

VIEWKIT_API uiView* _UIFIC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiFiAttrs* field) {
    return _UIVWC(context, &field_class, parent, attributes, field);
}

VIEWKIT_API uiStatus _UIFIG(yvContext* context, uiView* view, uiFiAttrs* a) {
    if (display::is_display_field(view)) return display::get(context, view, a);
    Field* field = field_of(view);
    if (!field || !a) return uiMissing;
    if (uiStatus status = get_shared(context, view, field->edit, a)) return status;
    // A field reports its switches as the bits they are kept in.
    constexpr int16_t secure_bit = 0x2, alwayshome_bit = 0x4;
    if (a->mask & uiFiSecure) a->secure = field->edit.secure ? secure_bit : 0;
    if (a->mask & uiFiAlwaysHome) a->alwayshome = field->edit.alwayshome ? alwayshome_bit : 0;
    if (a->mask & uiFiRendered) a->rendered = 0;
    return uiOk;
}

VIEWKIT_API void _UIFIF(yvContext* context, uiFiAttrs* a) {
    if (a && (a->mask & uiFiValue)) _UIZUTSTRINGFREECLIENT(context, &a->value);
}

VIEWKIT_API uiStatus _UIFIS(yvContext* context, uiView* view, uiFiAttrs* a) {
    if (display::is_display_field(view) && a && !(a->mask & creation_only)) return display::set(context, view, a);
    Field* field = field_of(view);
    if ((!field && !display::is_display_field(view)) || !a) return uiMissing;
    if (a->mask & creation_only) return uiCreationOnly;
    return apply(context, view, field, a);
}

VIEWKIT_API uint32_t _UIFIU(yvContext*, uiFiAttrs* a) {
    if (!a) return 0;
    a->mask &= reported;
    return a->mask;
}

VIEWKIT_API uiStatus _UIFIRE(yvContext* context, uiView* view, int32_t first, int32_t last, const uiString* text) {
    if (display::is_display_field(view)) return display::replace(context, view, first, last, text);
    Field* field = field_of(view);
    if (!field) return uiMissing;
    return replace(context, view, field->edit, first, last, text);
}

VIEWKIT_API uiStatus _UIFINO(yvContext* context, uiView* view) {
    Field* field = field_of(view);
    if (!field) return display::is_display_field(view) ? display::notify(context, view) : uiMissing;
    return post_change(context, view, field->edit);
}
