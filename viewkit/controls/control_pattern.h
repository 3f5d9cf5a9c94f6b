// The pattern every control class follows. A control family describes itself once in a `Family` record:
// its class record, its native window class and styles, its instance record and the steps that differ
// (the family's setter, its natural size, its own event rows and window messages). The shared code here
// creates the control, subclasses its native window, serves the class slots and routes the messages of
// the native window, so that one family is one short file.
//
// A family file declares its record, builds its class record with class_record() and names its window
// procedure Slots<family>::procedure:
//
//   extern const Family family;
//   uiViewClass box_class = class_record<family>("checkbox", event_mask::keys, uiClassBuiltIn);
//   const Family family{.view_class = &box_class, .native_class = "button",
//                       .procedure = Slots<family>::procedure, ...};
#pragma once

#include <cstddef>
#include <string>

#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include "../core/app.h"
#include "../core/objects.h"

namespace viewkit::controls {

struct Family;

/// The first member of every control's instance record.
struct InstanceHeader {
    const Family* family = nullptr;
};

struct Family {
    uiViewClass* view_class = nullptr;
    /// The window-layer class of the native window; the family's own class when it registers one.
    const char* native_class = nullptr;
    /// The family's window procedure, which calls window_procedure() with this record.
    win::WNDPROC procedure = nullptr;
    std::size_t instance_size = sizeof(InstanceHeader);
    /// What the class's unset slot keeps of a generic mask, after the generic cut.
    uint32_t generic_keep = 0xFFFFFFFF;
    /// The event op of the family's change notification, handed to the instance callback; 0 for none.
    uint16_t notification_op = 0;
    int control_id = 1;

    /// Takes the values the native window needs at creation from the family's record (may be null).
    uiStatus (*init)(yvContext* context, void* instance, const void* attributes) = nullptr;
    /// Adjusts the cut copy of the generic record before the view is made.
    void (*prepare)(const void* attributes, uiViewAttrs* generic) = nullptr;
    /// The family's native styles beside WS_CHILD | WS_CLIPSIBLINGS.
    win::DWORD (*style)(const uiView* view, const void* instance) = nullptr;
    /// Makes the native window's state from the instance, right after subclassing.
    void (*after_subclass)(yvContext* context, uiView* view, void* instance) = nullptr;
    /// The family's setter, shared by creation and the family's S operation (the record may be null).
    uiStatus (*apply)(yvContext* context, uiView* view, void* instance, const void* attributes) = nullptr;
    /// The natural outer size, used when creation gives none and to answer geometry requests.
    void (*natural_size)(yvContext* context, uiView* view, void* instance, int16_t* width, int16_t* height) = nullptr;
    /// Runs after creation has applied everything and placed the native window.
    void (*after_create)(yvContext* context, uiView* view, void* instance, const uiViewAttrs& generic) = nullptr;
    /// Called by the parent's default handler when the native control sends WM_COMMAND.
    void (*command)(yvContext* context, uiView* view, uintptr_t wparam, intptr_t lparam) = nullptr;
    /// The family's own rows of the event slot, tried first: true when the family took the event.
    bool (*event)(yvContext* context, uiView* view, void* instance, uiEvent* event) = nullptr;
    /// The family's own window messages, tried before the default handler: true when done, with the result.
    bool (*message)(uiView* view, win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                    win::LRESULT* result) = nullptr;
    /// Shows the family's label in the native window again, marked for the view's mnemonic; null for families
    /// whose native window shows no label.
    void (*show_label)(const uiView* view, const void* instance) = nullptr;
    /// Frees what the instance holds (not the record itself).
    void (*release)(yvContext* context, void* instance) = nullptr;
    /// The y of the text baseline in the view's outer rectangle, for the generic get; null: one line of the view's
    /// font centred in its inner height, when the family reports a baseline at all.
    int16_t (*baseline)(yvContext* context, uiView* view, void* instance) = nullptr;
    /// Whether the lead byte of a double-byte character that the toolkit holds back still goes on to the native
    /// window (which searches its items by it).
    bool lead_bytes_reach_native = false;

    /// The native class's procedure, taken the first time a control of the family is subclassed.
    mutable win::WNDPROC native_procedure = nullptr;
};

/// The plain functions through which the class record and the window layer reach one family: its create and
/// unset slots and its window procedure.
template <const Family& family>
struct Slots {
    static uiView* create(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic,
                          void* attributes, uint16_t kind);
    static uiStatus unset(yvContext* context, uiViewAttrs* attributes);
    static win::LRESULT procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
};

/// The create steps: instance, view record, native window, subclassing, the family's and the generic
/// attributes, the natural size. Null on any failure, with nothing left behind.
uiView* create(yvContext* context, const Family& family, uiView* parent, const uiViewAttrs* generic,
               const void* attributes, uint16_t kind);

/// The class slots shared by every family.
uiStatus set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes);
uiStatus get_slot(yvContext* context, uiView* view, void* instance, uiViewAttrs* attributes);
uiStatus unset(const Family& family, yvContext* context, uiViewAttrs* attributes);
uiStatus event_slot(yvContext* context, uiView* view, void* instance, uiEvent* event);

/// A family's class record: its name, the shared get and event slots, the family's create and unset slots,
/// and `set` (the shared set slot unless the family adds to it).
template <const Family& family>
constexpr uiViewClass class_record(const char* name, uint32_t event_mask, uint16_t flags, uiClassSet set = set_slot) {
    return uiViewClass{
        {const_cast<char*>(name), static_cast<int16_t>(std::char_traits<char>::length(name)), uiCharsetLiteral},
        nullptr,
        Slots<family>::create,
        set,
        get_slot,
        Slots<family>::unset,
        event_slot,
        0,
        event_mask,
        0,
        flags};
}

/// Applies a generic record with the family's refused bits cut, then brings the native window along.
uiStatus apply_generic(yvContext* context, uiView* view, const Family& family, const uiViewAttrs& attributes);

/// Routes one message of a control's native window (see the family's window procedure).
win::LRESULT window_procedure(const Family& family, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                              win::LPARAM lparam);

/// Whether the default view handler turns a message of a native window into toolkit events.
bool default_handler_takes(win::UINT message);

/// WS_BORDER when the view has a border and is not a frame bar (whose frame draws it), else 0.
win::DWORD border_style(const uiView* view);
/// The procedure the control's native window had before the family's subclassing.
win::WNDPROC native_procedure_of(const uiView* view);

/// The metrics of the font a native window draws its text in (the control font when it was given none).
win::TEXTMETRIC native_text_metrics(win::HWND hwnd);
/// The width of the view's border, 0 without one.
int border_of(const uiView* view);
/// The y at which one line of a font (its ascent and height) is centred in the view's inner height, the border
/// added: where a control that centres its line has its text baseline.
int16_t centred_baseline(const uiView* view, int ascent, int height);

/// The family of a control view, or null for any other view.
const Family* family_of(const uiView* view);
/// The instance of a view of this family, or null.
void* instance_of(const uiView* view, const Family& family);
/// Frees a control view's instance record and what it holds.
void release_instance(yvContext* context, uiView* view);
/// Whether the user may change the control's text.
bool is_editable(const uiView* view);

/// The parent's answer to WM_CTLCOLOR for a control that takes its view's colours: the DC gets the view's text
/// and background colours, and the answer is a brush of its fill pattern or background (kept with the view),
/// lined up with the view's canvas; the stock white brush when none can be made.
win::HBRUSH control_colours(yvContext* context, uiView* view, win::HDC dc);

/// Labels keep every '&' doubled, so that the native window shows them literally.
uiStatus import_label(yvContext* context, uiString* stored, const uiString* given);
/// The native window text: the stored label with one '&' before the first character that is the mnemonic, or
/// else before the first that is the mnemonic but for case.
std::string native_label(yvContext* context, const uiString& stored, uint32_t mnemonic);
/// A client copy of a stored label, with the doubled '&' folded back.
uiStatus export_label(yvContext* context, uiString* out, const uiString& stored);

template <const Family& family>
uiView* Slots<family>::create(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic,
                              void* attributes, uint16_t kind) {
    return controls::create(context, family, parent, generic, attributes, kind);
}

template <const Family& family>
uiStatus Slots<family>::unset(yvContext* context, uiViewAttrs* attributes) {
    return controls::unset(family, context, attributes);
}

template <const Family& family>
win::LRESULT Slots<family>::procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return window_procedure(family, hwnd, message, wparam, lparam);
}

}  // namespace viewkit::controls
