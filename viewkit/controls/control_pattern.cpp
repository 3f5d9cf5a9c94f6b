// The shared life of a control: creation over a subclassed native window, the class slots, the routing of
// the native window's messages, and labels with their mnemonic marker.
#include "control_pattern.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <platform/lang/charset.h>
#include <platform/window/gdi.h>

#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "../graphics/graphics_state.h"
#include "../text/internal.h"
#include "../windows/window_internal.h"
#include "key_translation.h"
#include "native_views.h"

namespace viewkit::controls {
namespace {

constexpr uint32_t generic_settable = 0xFB57FFFF;  // what the generic cut leaves of a mask
constexpr uint16_t extension_settable = 0x13;
constexpr uint32_t space_bar = 0x20;

bool is_frame_bar(uint16_t kind) {
    return kind == uiKindVerticalFrameBar || kind == uiKindHorizontalFrameBar || kind == uiKindStatusBar;
}

void* new_instance(yvContext* context, const Family& family) {
    void* instance = _SYVMMAL(context, family.instance_size);
    if (!instance) return nullptr;
    std::memset(instance, 0, family.instance_size);
    static_cast<InstanceHeader*>(instance)->family = &family;
    return instance;
}

void free_instance(yvContext* context, const Family& family, void* instance) {
    if (!instance) return;
    if (family.release) family.release(context, instance);
    _SYVMMFR(context, instance);
}

/// The native window of a new control, below the nearest ancestor's native window; a bar of the root frame
/// without a window of its own goes, visible, into a floating window of its own.
win::HWND create_native_window(const Family& family, uiView* view, const void* instance, uint16_t kind) {
    win::DWORD style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    if (family.style) style |= family.style(view, instance);
    win::HWND parent = native::parent_window_of(view);
    if (floats(view, kind)) {
        parent = create_floating_window(view);
        if (!parent) return 0;
        style |= win::WS_VISIBLE;
        view->flags |= view_flag::separate_window;
    }
    win::HWND hwnd = win::CreateWindow(family.native_class, "", style, 0, 0, 0, 0, parent,
                                       static_cast<win::HMENU>(family.control_id), 0, nullptr);
    if (!hwnd && (view->flags & view_flag::separate_window)) {
        win::DestroyWindow(parent);
        view->flags &= ~view_flag::separate_window;
    }
    return hwnd;
}

/// Links the native window to the view and puts the family's procedure in front of the native one.
bool subclass(const Family& family, uiView* view, win::HWND hwnd) {
    if (_UIZUTSETPARAMPROP(hwnd, view) != uiOk) return false;
    view->native_window = hwnd;
    view->flags |= view_flag::owns_native_window;
    auto previous = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(family.procedure)));
    // The family's own window class already runs the family's procedure.
    if (previous == family.procedure) previous = nullptr;
    if (previous && !family.native_procedure) family.native_procedure = previous;
    view->native_procedure = previous;
    win::SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOREDRAW);
    return true;
}

void sync_native_state(yvContext* context, const uiView* view, uint32_t mask) {
    if (!(view->flags & view_flag::owns_native_window)) return;
    // The native control draws and measures its text in the view's font.
    if ((mask & uiVwFont) && view->font)
        if (win::HFONT font = font_handle(context, view->font))
            win::SendMessage(view->native_window, win::WM_SETFONT, font, 0);
    if (mask & (uiVwPosition | uiVwInnerSize | uiVwOuterSize | uiVwCanvas)) native::place(view);
    if (mask & uiVwEnabled) win::EnableWindow(view->native_window, (view->flags & view_flag::enabled) ? 1 : 0);
    if (mask & uiVwNavigable) {
        win::LONG_PTR style = win::GetWindowLong(view->native_window, win::GWL_STYLE);
        style = (view->flags & view_flag::navigable) ? (style | win::WS_TABSTOP)
                                                     : (style & ~win::LONG_PTR(win::WS_TABSTOP));
        win::SetWindowLong(view->native_window, win::GWL_STYLE, style);
    }
}

uiStatus geometry_answer(yvContext* context, const Family& family, uiView* view, void* instance, uiEvent* event) {
    int16_t width = view->width, height = view->height;
    if (family.natural_size) family.natural_size(context, view, instance, &width, &height);
    // The request and its answers are inside the border, which the core takes off and puts back.
    const int border = 2 * border_of(view);
    width = static_cast<int16_t>(std::max(0, width - border));
    height = static_cast<int16_t>(std::max(0, height - border));
    auto* g = static_cast<uiViewGeometry*>(event->data.request.record);
    if (!g) return uiMissing;
    g->answer[0] = g->width ? std::min(g->width, width) : width;
    g->answer[1] = g->height ? std::min(g->height, height) : height;
    g->answer[2] = g->width ? std::max(g->width, width) : width;
    g->answer[3] = g->height ? std::max(g->height, height) : height;
    return uiOk;
}

bool is_pointer_op(uint16_t op) {
    return op == uiOpPointerEnter || op == uiOpPointerLeave || op == uiOpButtonPress || op == uiOpButtonRelease ||
           op == uiOpPointerMotion;
}

bool goes_to_callback(uint16_t op, const Family& family) {
    switch (op) {
        case uiOpViewCreated:
        case uiOpFocusIn:
        case uiOpFocusOut:
        case uiOpHelpRequest:
        case uiOpMayLoseFocus:
        case uiOpMenuCommand:
        case uiOpRightButtonPress:
            return true;
        default:
            return (family.notification_op && op == family.notification_op) || (op & uiOpClient);
    }
}

win::LRESULT pass_on(const Family& family, const uiView* view, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                     win::LPARAM lparam) {
    win::WNDPROC native = view && view->native_procedure ? view->native_procedure : family.native_procedure;
    if (native) return win::CallWindowProc(native, hwnd, message, wparam, lparam);
    return win::DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

/// Messages that the default handler turns into toolkit events.
bool default_handler_takes(win::UINT message) {
    switch (message) {
        case win::WM_SETFOCUS:
        case win::WM_ENABLE:
        case win::WM_SHOWWINDOW:
        case win::WM_CTLCOLOR:
        case win::WM_SETCURSOR:
        case win::WM_MOUSEACTIVATE:
        case win::WM_DRAWITEM:
        case win::WM_MEASUREITEM:
        case win::WM_KEYDOWN:
        case win::WM_CHAR:
        case win::WM_SYSKEYDOWN:
        case win::WM_SYSCHAR:
        case win::WM_COMMAND:
        case win::WM_HSCROLL:
        case win::WM_VSCROLL:
        case win::WM_MENUSELECT:
            return true;
        default:
            return message >= win::WM_MOUSEFIRST && message <= win::WM_MBUTTONDBLCLK;
    }
}

uiView* create(yvContext* context, const Family& family, uiView* parent, const uiViewAttrs* generic,
               const void* attributes, uint16_t kind) {
    if (!app_of(context) || !parent) return nullptr;
    if (parent->view_class && parent->view_class->containment == 0) return nullptr;
    void* instance = new_instance(context, family);
    if (!instance) return nullptr;
    if (family.init && family.init(context, instance, attributes) != uiOk) {
        free_instance(context, family, instance);
        return nullptr;
    }
    uiViewAttrs copy{};
    if (generic) copy = *generic;
    unset(family, context, &copy);
    if (family.prepare) family.prepare(attributes, &copy);
    uiView* view = _UIVWZNEW(context, parent->window, parent, &copy, family.view_class);
    if (!view) {
        free_instance(context, family, instance);
        return nullptr;
    }
    view->instance = instance;
    view->kind = kind;
    if (is_frame_bar(kind)) view->flags |= view_flag::frame_bar;
    // From here on the view's release frees the instance and the native window.
    auto fail = [&]() -> uiView* {
        if (!(view->flags & view_flag::owns_native_window))
            free_instance(context, family, instance), view->instance = nullptr;
        _UIVWZFREE(context, view, 1);
        return nullptr;
    };
    win::HWND hwnd = create_native_window(family, view, instance, kind);
    if (!hwnd) return fail();
    if (!subclass(family, view, hwnd)) {
        win::DestroyWindow(hwnd);
        return fail();
    }
    view->command_hook = family.command;
    if (family.after_subclass) family.after_subclass(context, view, instance);
    if (family.apply && family.apply(context, view, instance, attributes) != uiOk) return fail();
    if (_UIVRS(context, view, &copy, nullptr) != uiOk) return fail();
    sync_native_state(context, view, copy.mask);
    // The family's record showed the label before the view had its mnemonic.
    if ((copy.mask & uiVwMnemonic) && family.show_label) family.show_label(view, instance);
    if (!(copy.mask & (uiVwInnerSize | uiVwOuterSize)) && family.natural_size) {
        uiViewAttrs size{};
        size.mask = uiVwOuterSize;
        size.outerwd = view->width;
        size.outerht = view->height;
        family.natural_size(context, view, instance, &size.outerwd, &size.outerht);
        // A bar of the root frame takes its default length from the screen when it floats.
        docked_size(view, &size.outerwd, &size.outerht);
        if (_UIVRS(context, view, &size, nullptr) != uiOk) return fail();
    }
    native::place(view);
    if (family.after_create) family.after_create(context, view, instance, copy);
    return view;
}

uiStatus unset(const Family& family, yvContext* context, uiViewAttrs* attributes) {
    if (!attributes) return uiMissing;
    uiStatus status = _UIVRU(context, attributes);
    attributes->mask &= family.generic_keep;
    if (attributes->mask & uiVwExtension) attributes->extension_mask &= ~(uiVwExtDirChange | uiVwExtValidKeys);
    return status;
}

uiStatus apply_generic(yvContext* context, uiView* view, const Family& family, const uiViewAttrs& attributes) {
    uiViewAttrs copy = attributes;
    copy.mask &= generic_settable & family.generic_keep;
    if (copy.mask & uiVwExtension) copy.extension_mask &= extension_settable;
    uiStatus status = _UIVRS(context, view, &copy, nullptr);
    sync_native_state(context, view, copy.mask);
    return status;
}

uiStatus set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    if (!view || !attributes || !instance) return uiMissing;
    return apply_generic(context, view, *static_cast<InstanceHeader*>(instance)->family, *attributes);
}

uiStatus get_slot(yvContext* context, uiView* view, void* instance, uiViewAttrs* attributes) {
    if (!view || !attributes || !instance) return uiMissing;
    const Family& family = *static_cast<InstanceHeader*>(instance)->family;
    uint32_t asked = attributes->mask;
    if ((asked & uiVwBaseline) && family.baseline) {
        attributes->baseline = family.baseline(context, view, instance);
    } else if ((asked & uiVwBaseline) && (family.generic_keep & uiVwBaseline)) {
        // A control that says nothing of its own centres one line of its font.
        const win::TEXTMETRIC metrics = native_text_metrics(view->native_window);
        attributes->baseline = centred_baseline(view, metrics.tmAscent, metrics.tmHeight);
    }
    unset(family, context, attributes);
    uiStatus status = _UIVRG(context, view, attributes);
    attributes->mask = asked;
    return status;
}

uiStatus event_slot(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    if (!view || !event || !instance) return uiMissing;
    const Family& family = *static_cast<InstanceHeader*>(instance)->family;
    if (family.event && family.event(context, view, instance, event)) return uiOk;
    uint16_t op = event->op;
    if (op == uiOpViewDestroy) {
        _UIEZCALLVWINSTANCE(context, event, view);
        _UIVWZFREE(context, view, 1);  // also frees the instance and the native window
        return uiOk;
    }
    if (goes_to_callback(op, family)) {
        _UIEZCALLVWINSTANCE(context, event, view);
        return uiOk;
    }
    if (is_pointer_op(op)) {
        _UIVRCEP(context, view, event, 1);
        return uiOk;
    }
    if (op == uiOpKey) {
        // The native control takes the space bar itself; the window's own key handling must not. The core
        // hands the key to the callback afterwards.
        if (event->data.key.code == native::key_code_of_character(space_bar)) event->data.key.consumed = 1;
        return uiOk;
    }
    if (op == uiOpGeometryRequest) return geometry_answer(context, family, view, instance, event);
    return uiFailed;
}

win::LRESULT window_procedure(const Family& family, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                              win::LPARAM lparam) {
    auto* view = static_cast<uiView*>(_UIZUTGETPARAMPROP(hwnd));
    if (!view || !view->context) return pass_on(family, view, hwnd, message, wparam, lparam);
    yvContext* context = view->context;
    App* app = app_of(context);
    bool callback_only = view->eventmode == uiEventModeCallback;
    if (message == win::WM_SETFOCUS && app) app->key_handled = true;
    if (message == win::WM_KEYDOWN && wparam == win::VK_SPACE && !callback_only)
        return pass_on(family, view, hwnd, message, wparam, lparam);
    if (message == win::WM_CHAR) {
        bool forward = true, wait = false;
        native::collect_dbcs_char(context, static_cast<unsigned>(wparam), &forward, &wait);
        if (wait) return family.lead_bytes_reach_native ? pass_on(family, view, hwnd, message, wparam, lparam) : 0;
    }
    win::LRESULT result = 0;
    if (family.message && family.message(view, hwnd, message, wparam, lparam, &result)) return result;
    uint16_t not_handled = 1;
    if (default_handler_takes(message)) {
        result = _UIVWZDEFWNDPROC(view, hwnd, message, wparam, lparam, &not_handled);
        // The handler may have freed the view; the native window is then gone as well.
        if (!win::IsWindow(hwnd)) return result;
    }
    if (callback_only && (message == win::WM_KEYDOWN || message == win::WM_CHAR)) return result;
    if (!not_handled) return result;
    return pass_on(family, view, hwnd, message, wparam, lparam);
}

win::DWORD border_style(const uiView* view) {
    return (view->flags & view_flag::bordered) && !(view->flags & view_flag::frame_bar) ? win::WS_BORDER : 0;
}

win::WNDPROC native_procedure_of(const uiView* view) {
    if (view->native_procedure) return view->native_procedure;
    const Family* family = family_of(view);
    return family ? family->native_procedure : nullptr;
}

win::TEXTMETRIC native_text_metrics(win::HWND hwnd) {
    win::TEXTMETRIC metrics{};
    win::HDC dc = win::GetDC(hwnd);
    if (!dc) return metrics;
    auto font = static_cast<win::HFONT>(win::SendMessage(hwnd, win::WM_GETFONT, 0, 0));
    if (!font) font = static_cast<win::HFONT>(win::GetStockObject(win::DEFAULT_GUI_FONT));
    win::HGDIOBJ old = win::SelectObject(dc, font);
    win::GetTextMetrics(dc, &metrics);
    win::SelectObject(dc, old);
    win::ReleaseDC(hwnd, dc);
    return metrics;
}

int border_of(const uiView* view) {
    return (view->flags & view_flag::bordered) ? view->border_width : 0;
}

int16_t centred_baseline(const uiView* view, int ascent, int height) {
    const int border = border_of(view);
    return static_cast<int16_t>((view->height - 2 * border - height) / 2 + ascent + border);
}

const Family* family_of(const uiView* view) {
    // The toolkit's own view window belongs to a class without a family; its instance is the class's.
    if (!view || !(view->flags & view_flag::owns_native_window) || view->core_window || view->attached_window ||
        !view->instance)
        return nullptr;
    const Family* family = static_cast<const InstanceHeader*>(view->instance)->family;
    return family && family->view_class == view->view_class ? family : nullptr;
}

void* instance_of(const uiView* view, const Family& family) {
    return family_of(view) == &family ? view->instance : nullptr;
}

void release_instance(yvContext* context, uiView* view) {
    const Family* family = family_of(view);
    if (!family) return;
    free_instance(context, *family, view->instance);
    view->instance = nullptr;
}

win::HBRUSH control_colours(yvContext* context, uiView* view, win::HDC dc) {
    uiColormap* colormap = view->window && view->window->colormap ? view->window->colormap : _UIWSDP(context);
    if (!colormap) return 0;
    const win::COLORREF text = _UICPZCOLORREF(context, colormap, static_cast<int32_t>(view->fgcolor));
    const win::COLORREF background = _UICPZCOLORREF(context, colormap, static_cast<int32_t>(view->bgcolor));
    win::SetTextColor(dc, text);
    win::SetBkColor(dc, background);
    win::SetBkMode(dc, win::OPAQUE);
    const bool patterned = !string_view_of(view->bgpattern).empty();
    if (view->control_brush && (view->control_brush_colour != background || view->control_brush_text != text ||
                                view->control_brush_patterned != patterned)) {
        win::DeleteObject(view->control_brush);
        view->control_brush = 0;
    }
    if (!view->control_brush) {
        // The view's fill pattern in its two colours, else its background colour.
        if (patterned &&
            graphics::create_pattern_brush(context, view->bgpattern, &view->control_brush, text, background) != uiOk)
            view->control_brush = 0;
        if (!view->control_brush) view->control_brush = win::CreateSolidBrush(background);
        view->control_brush_colour = background;
        view->control_brush_text = text;
        view->control_brush_patterned = patterned;
    }
    if (!view->control_brush) return static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH));
    // A pattern lines up with the view's scrolled canvas, as the view's own background does.
    constexpr int pattern_tile = 8;
    auto wrap = [](int v) { return ((v % pattern_tile) + pattern_tile) % pattern_tile; };
    win::UnrealizeObject(view->control_brush);
    win::SetBrushOrg(dc, wrap(view->canvas_x), wrap(view->canvas_y));
    return view->control_brush;
}

bool is_editable(const uiView* view) {
    // Asked of fields and text edits: their native edit window knows whether it is read-only.
    if (!view || !view->native_window) return false;
    return !(static_cast<win::DWORD>(win::GetWindowLong(view->native_window, win::GWL_STYLE)) & win::ES_READONLY);
}

uiStatus import_label(yvContext* context, uiString* stored, const uiString* given) {
    uiString fresh{};
    if (uiStatus status = _UIZUTSTRINGIMPORT(context, &fresh, given)) return status;
    if (uiStatus status = double_ampersands(context, &fresh)) {
        _UIZUTSTRINGFREEINTERNAL(context, &fresh);
        return status;
    }
    _UIZUTSTRINGFREEINTERNAL(context, stored);
    *stored = fresh;
    return uiOk;
}

std::string native_label(yvContext* context, const uiString& stored, uint32_t mnemonic) {
    std::string text(string_view_of(stored));
    if (mnemonic == 0) return text;
    const lang::Charset* set = text::charset_of(context, stored.charset);
    struct Character {
        std::size_t at;
        uint32_t code;
    };
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '&') {
            at += 2;  // a doubled '&' stands for itself
            continue;
        }
        const std::size_t length = set ? set->char_length(text, at) : 1;
        if (length == 0) break;
        const uint32_t code =
            set ? set->decode(std::string_view(text).substr(at, length)).code : static_cast<unsigned char>(text[at]);
        characters.push_back({at, code});
        at += length;
    }
    // The character that is the mnemonic itself, else the first that is it but for case.
    auto lower = [set](uint32_t code) {
        if (set) return set->lower_code(code);
        return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
    };
    auto marked = [&](auto&& matches) {
        for (const Character& c : characters)
            if (matches(c.code)) return text.insert(c.at, 1, '&'), true;
        return false;
    };
    if (!marked([&](uint32_t code) { return code == mnemonic; }))
        marked([&](uint32_t code) { return lower(code) == lower(mnemonic); });
    return text;
}

uiStatus export_label(yvContext* context, uiString* out, const uiString& stored) {
    if (!out) return uiMissing;
    return client_string_from(context, out, single_ampersands(string_view_of(stored)), stored.charset);
}

}  // namespace viewkit::controls
