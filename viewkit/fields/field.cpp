// The field: one line of text in a native "edit" window, measured in characters, with a maximum length that
// holds for typing, pasting, replacing and setting. A secure field masks its text and never gives it out.
#include <algorithm>
#include <cstring>
#include <new>

#include <platform/window/gdi.h>
#include <viewkit/fields.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/strings.h"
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
};

uiView* create_slot(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus unset_slot(yvContext*, uiViewAttrs*);
uiStatus generic_set(yvContext*, uiView*, void*, const uiViewAttrs*);
win::LRESULT procedure(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

uiViewClass field_class = {
    {const_cast<char*>("field"), 5, uiCharsetLiteral},
    nullptr,
    create_slot,
    generic_set,
    get_slot,
    unset_slot,
    event_slot,
    0,
    event_mask::keys,
    0,
    uiClassBuiltIn | uiClassNoMapEvents | uiClassGetsActivation | uiClassFramed,
};

uiStatus init(yvContext*, void* instance, const void* attributes);
void prepare(const void* attributes, uiViewAttrs* generic);
win::DWORD style(const uiView* view, const void* instance);
void after_subclass(yvContext* context, uiView* view, void* instance);
uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes);
void natural_size(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height);
void after_create(yvContext* context, uiView* view, void* instance, const uiViewAttrs& generic);
void command(yvContext* context, uiView* view, uintptr_t wparam, intptr_t lparam);
bool event(yvContext* context, uiView* view, void* instance, uiEvent* event);
bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result);

const Family family = [] {
    Family f;
    f.view_class = &field_class;
    f.native_class = "edit";
    f.procedure = procedure;
    f.instance_size = sizeof(Field);
    f.generic_keep = generic_keep;
    f.notification_op = uiOpFieldTextChanged;
    f.init = init;
    f.prepare = prepare;
    f.style = style;
    f.after_subclass = after_subclass;
    f.apply = apply;
    f.natural_size = natural_size;
    f.after_create = after_create;
    f.command = command;
    f.event = event;
    f.message = message;
    return f;
}();

uiView* create_slot(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                    uint16_t kind) {
    const auto* a = static_cast<const uiFiAttrs*>(attributes);
    if (a && (a->mask & uiFiRendered) && a->rendered == 1) return display::create(context, parent, generic, a, kind);
    return create(context, family, parent, generic, attributes, kind);
}

uiStatus unset_slot(yvContext* context, uiViewAttrs* attributes) {
    return unset(family, context, attributes);
}

win::LRESULT procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
    return window_procedure(family, hwnd, msg, wparam, lparam);
}

/// The generic set; a new event mode changes whether the user may edit.
uiStatus generic_set(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = set_slot(context, view, instance, attributes);
    if (instance && attributes && (attributes->mask & uiVwEventMode))
        apply_read_only(view, static_cast<Field*>(instance)->edit);
    return status;
}

Field* field_of(uiView* view) {
    return static_cast<Field*>(instance_of(view, family));
}

win::WNDPROC native_of(const uiView* view) {
    return view->native_procedure ? view->native_procedure : family.native_procedure;
}

win::DWORD alignment_style(int16_t alignment) {
    switch (alignment) {
        case uiAlignCentre:
            return win::ES_CENTER;
        case uiAlignRight:
        case uiAlignTrailing:
            return win::ES_RIGHT;
        default:
            return win::ES_LEFT;
    }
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

void prepare(const void*, uiViewAttrs* generic) {
    // Fields have a border unless the caller says otherwise.
    if (!(generic->mask & uiVwBorderUse)) {
        generic->mask |= uiVwBorderUse;
        generic->borderuse = 1;
    }
}

win::DWORD style(const uiView* view, const void* instance) {
    const auto& edit = static_cast<const Field*>(instance)->edit;
    win::DWORD style = win::ES_AUTOHSCROLL | alignment_style(edit.alignment);
    if ((view->flags & view_flag::bordered) && !(view->flags & view_flag::frame_bar)) style |= win::WS_BORDER;
    if (edit.secure) style |= win::ES_PASSWORD;
    if (edit.casefold == uiCaseLower) style |= win::ES_LOWERCASE;
    if (edit.casefold == uiCaseUpper) style |= win::ES_UPPERCASE;
    return style;
}

void after_subclass(yvContext*, uiView* view, void*) {
    // The maximum length is the toolkit's, in characters; the native window takes any number of bytes.
    win::SendMessage(view->native_window, win::EM_LIMITTEXT, 0, 0);
}

int border_width(const uiView* view) {
    return (view->flags & view_flag::bordered) ? std::max<int>(1, view->border_width) : 0;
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

/// The width in characters a view width holds, by the same average width that sizes the field.
int16_t cwidth_of(const uiView* view, int width) {
    int average = 1;
    font_metrics(view->native_window, &average, nullptr, nullptr);
    return static_cast<int16_t>(std::max(0, (width - 2 * border_width(view) - side_margin) / average));
}

uiStatus resize_to_cwidth(yvContext* context, uiView* view, const EditState& edit) {
    int16_t width = 0, height = 0;
    size_from_cwidth(view, edit, &width, &height);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    size.outerwd = width;
    size.outerht = view->height ? view->height : height;
    return _UIVRS(context, view, &size, nullptr);
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    auto& edit = static_cast<Field*>(instance)->edit;
    if (!attributes) return uiOk;
    // The caller's record is read, never written.
    const uiFiAttrs a = *static_cast<const uiFiAttrs*>(attributes);
    win::HWND hwnd = view->native_window;
    std::string value;
    std::size_t value_count = 0;
    if (a.mask & uiFiValue) {
        value = std::string(string_view_of(a.value));
        value = value.substr(0, std::min(value.find_first_of("\r\n"), value.size()));
        value_count = count_characters(value, false);
    }
    std::size_t present = count_characters(native_text(hwnd), false);
    if (a.mask & uiFiMaxLen) {
        if (a.maxlen < 0) return uiConflicting;
        std::size_t holding = (a.mask & uiFiValue) ? value_count : present;
        if (a.maxlen && static_cast<std::size_t>(a.maxlen) < holding) return uiConflicting;
    } else if ((a.mask & uiFiValue) && edit.maxlen && static_cast<std::size_t>(edit.maxlen) < value_count) {
        return uiConflicting;
    }
    if ((a.mask & uiFiAlignment) && a.alignment != edit.alignment && !edit.secure) {
        if (a.alignment < uiAlignCentre || a.alignment > uiAlignTrailing) return uiNoRoom;
        // The native window takes a new alignment in place: its text, font, limit, read-only state and
        // mapping stay as they are.
        edit.alignment = a.alignment;
        auto style = static_cast<win::DWORD>(win::GetWindowLong(hwnd, win::GWL_STYLE));
        style = (style & ~(win::ES_CENTER | win::ES_RIGHT)) | alignment_style(edit.alignment);
        win::SetWindowLong(hwnd, win::GWL_STYLE, static_cast<win::LONG_PTR>(style));
        win::InvalidateRect(hwnd, nullptr, 1);
    }
    if (a.mask & uiFiAlwaysHome) edit.alwayshome = a.alwayshome != 0;
    if (a.mask & uiFiEditable) edit.editable = a.editable != 0;
    apply_read_only(view, edit);
    if (a.mask & uiFiMaxLen) edit.maxlen = a.maxlen;
    if (a.mask & uiFiValue) set_native_text(hwnd, edit, value);
    if (a.mask & uiFiCursorPos) {
        edit.stored_first = edit.stored_last = static_cast<std::size_t>(std::max(0, a.cursorpos));
        set_native_selection(hwnd, edit, std::max(0, a.cursorpos), std::max(0, a.cursorpos));
    }
    if (a.mask & uiFiSelection) {
        if (a.fselect >= 0 && (a.lselect >= a.fselect || a.lselect == -1)) {
            edit.stored_first = static_cast<std::size_t>(a.fselect);
            edit.stored_last = a.lselect < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(a.lselect);
            set_native_selection(hwnd, edit, a.fselect, a.lselect);
        }
    }
    if (a.mask & uiFiCwidth) {
        edit.cwidth = std::max<int16_t>(0, a.cwidth);
        if (view->flags & view_flag::created)
            if (uiStatus status = resize_to_cwidth(context, view, edit)) return status;
    }
    return uiOk;
}

void natural_size(yvContext*, uiView* view, void* instance, int16_t* width, int16_t* height) {
    size_from_cwidth(view, static_cast<Field*>(instance)->edit, width, height);
}

void after_create(yvContext*, uiView* view, void* instance, const uiViewAttrs& generic) {
    auto& edit = static_cast<Field*>(instance)->edit;
    // A size given at creation names the width in characters.
    if (generic.mask & (uiVwInnerSize | uiVwOuterSize)) edit.cwidth = cwidth_of(view, view->width);
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    if (Field* field = field_of(view)) edit_command(context, view, field->edit, lparam);
}

bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& edit = static_cast<Field*>(instance)->edit;
    if (e->op == uiOpResize) {
        edit.cwidth = cwidth_of(view, view->width);
        return true;
    }
    return edit_event(context, view, edit, native_of(view), e);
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
    return edit_message(view, field->edit, native_of(view), hwnd, msg, wparam, lparam, result);
}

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
    const EditState& edit = field->edit;
    win::HWND hwnd = view->native_window;
    if (a->mask & uiFiValue) {
        std::string text = native_text(hwnd);
        if (export_text(context, &a->value, text) != uiOk) return uiNoClientMemory;
    }
    if (a->mask & uiFiAlignment) a->alignment = edit.alignment;
    if (a->mask & uiFiCwidth) a->cwidth = edit.cwidth;
    if (a->mask & uiFiCaseFold) a->casefold = edit.casefold;
    if (a->mask & uiFiMaxLen) a->maxlen = edit.maxlen;
    if (a->mask & uiFiEditable) a->editable = edit.editable ? 1 : 0;
    if (a->mask & uiFiSecure) a->secure = edit.secure ? 1 : 0;
    if (a->mask & uiFiAlwaysHome) a->alwayshome = edit.alwayshome ? 1 : 0;
    if (a->mask & (uiFiCursorPos | uiFiSelection)) {
        std::size_t first = 0, last = 0;
        native_selection(hwnd, edit, &first, &last);
        if (a->mask & uiFiCursorPos) a->cursorpos = static_cast<int32_t>(last);
        if (a->mask & uiFiSelection) a->fselect = static_cast<int32_t>(first), a->lselect = static_cast<int32_t>(last);
    }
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
    if (!field_of(view) && !display::is_display_field(view)) return uiMissing;
    uiEvent event{};
    event.op = uiOpFieldTextChanged;
    return native::post_first(context, view, event);
}
