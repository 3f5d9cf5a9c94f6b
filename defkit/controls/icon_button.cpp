// The icon push button: a drawn view with a toolkit icon and a bevel, and a small state machine for the pointer.
#include <defkit/icon_button.h>

#include <algorithm>
#include <iterator>

#include "controls/counted_string.h"
#include "controls/create_in.h"
#include "frame.h"

namespace defkit::controls {
namespace {

// Draws an icon inside a bevel and turns raw pointer events into the button's own client events.
// An IconButton record per view holds the icon, the size and the state; the create path fills it,
// the set method refreshes it from the view, and the event method draws and hit-tests from it.
// Pointer handling changes the state first and then reports, so the redraw and the callback both
// come after the new state is in place. The exported functions reach the same record through the
// view, after a check of its class.
enum class State : int16_t { disabled = -1, up = 0, pressed_outside = 1, pressed_inside = 2 };

struct IconButton {
    // Owned by the record: filled by copy_string in set_icon and freed by clear_string, there or
    // in release.
    uiString icon;
    int16_t platform;
    State state;
    // The view's inner size as last read back; draw and inside use these fields and don't ask the
    // view again.
    int16_t width, height;
};

constexpr int16_t initial_size = 37;
// Stands in for both sides when there is no icon to measure; with the bevel's room it gives 32 + 5
// = 37, the same as initial_size.
constexpr int16_t unmeasured_icon = 32;
constexpr int16_t bevel_room = 5;
constexpr int16_t bevel_thickness = 2;
constexpr int16_t style_sunken = 4;
constexpr int16_t style_raised = 3;
constexpr int16_t icon_offset_up = 2;
// One more than the raised offset, so the icon moves one pixel right and down while pressed.
constexpr int16_t icon_offset_pressed = 3;
constexpr const char* disabled_pattern = "gray50";

uiView* create_method(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_method(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus event_method(yvContext*, uiView*, void*, uiEvent*);

const ClassSpec icon_button_class{
    .name = "iconpb",
    .methods = uiVcCreate | uiVcSet | uiVcEvent | uiVcContainment,
    .create = create_method,
    .set = set_method,
    .event = event_method,
    .containment = 1,
};

IconButton* button_of(yvContext* context, uiView* view) {
    return instance_of<IconButton>(context, view, icon_button_class);
}

// Packs x into the low and y into the high 16 bits: point(3, 3) is 0x00030003. Narrowing to
// uint16_t first keeps the sign bits of a negative x out of y's half.
uint32_t point(int x, int y) {
    return static_cast<uint32_t>(static_cast<uint16_t>(x)) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}

/// The icon's size on the display plus room for the bevel.
uiViewGeometry natural_size(yvContext* context, const IconButton& button) {
    int16_t width = unmeasured_icon, height = unmeasured_icon;
    if (button.icon.text && button.icon.length > 0) {
        // Measured into separate variables, so a failed query leaves the fallback size whole. A 24
        // by 16 icon gives 29 by 21.
        int16_t w = 0, h = 0;
        if (_UIICGS(context, _UIWSGS(context, 0), &button.icon, &w, &h) == uiOk) {
            width = w;
            height = h;
        }
    }
    uiViewGeometry geometry{};
    geometry.answer[0] = geometry.answer[2] = static_cast<int16_t>(width + bevel_room);
    geometry.answer[1] = geometry.answer[3] = static_cast<int16_t>(height + bevel_room);
    return geometry;
}

/// Takes the view's inner size and enabled state; the button is redrawn when its state changes.
void read_back(yvContext* context, uiView* view, IconButton& button) {
    uiViewAttrs a{};
    a.mask = uiVwInnerSize | uiVwEnabled;
    // When the view can't be queried, the old size and state stay.
    if (_UIVWG(context, view, &a) != uiOk) return;
    button.width = a.innerwd;
    button.height = a.innerht;
    // A set of the size or of "enabled" also ends a press: the button comes up.
    State state = a.enabled == 1 ? State::up : State::disabled;
    // A press ended here sends no client event, and the release that follows finds the button up
    // and so reports no click. A change of size alone updates the fields without asking for a
    // redraw here.
    if (state != button.state) {
        button.state = state;
        _UIVWAD(context, view, nullptr);
    }
}

uint16_t set_icon(yvContext* context, uiView* view, IconButton& button, const wgipAttrs& attributes) {
    // Without the icon's bit the call succeeds and the present icon stays.
    if (!(attributes.mask & wgipIconName)) return wgOk;
    // Freed before the copy, which overwrites the field that holds the old text.
    clear_string(context, button.icon);
    if (copy_string(context, button.icon, attributes.icon) != 0) return wgStrNoMemory;
    _UIVWAD(context, view, nullptr);
    return wgOk;
}

int setup(yvContext* context, uiView* view, IconButton& button, wgipAttrs* attributes, const uiViewAttrs* generic,
          uint16_t) {
    button.platform = static_cast<int16_t>(_UIAPQP());
    button.width = button.height = initial_size;
    // The icon must be in place before the size is chosen, because natural_size measures it. A
    // failure here makes create_view free the icon, the view and the record.
    if (attributes && set_icon(context, view, button, *attributes) != wgOk) return wgFailed;
    // An inner or outer size given by the creator wins; the natural size is applied only when
    // neither was given.
    if (!generic || !(generic->mask & (uiVwInnerSize | uiVwOuterSize))) {
        uiViewGeometry geometry = natural_size(context, button);
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = geometry.answer[2];
        size.innerht = geometry.answer[3];
        _UIVWS(context, view, &size);
    }
    uiViewAttrs a{};
    a.mask = uiVwInnerSize | uiVwEnabled;
    // Read back from the view because the size may have come from the creator's attributes; if the
    // query fails, the initial size and the zeroed state, which is up, remain.
    if (_UIVWG(context, view, &a) == uiOk) {
        button.width = a.innerwd;
        button.height = a.innerht;
        button.state = a.enabled == 1 ? State::up : State::disabled;
    }
    return wgOk;
}

// Frees only what the record owns. Its callers, create_view after a failed setup and pass_on after
// the destroy event, free the record itself.
void release(yvContext* context, IconButton& button) {
    clear_string(context, button.icon);
}

uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    return create_view<IconButton, wgipAttrs>(context, view_class, parent, generic, static_cast<wgipAttrs*>(attributes),
                                              kind, setup, release);
}

uiStatus set_method(yvContext* context, uiView* view, void* instance, const uiViewAttrs* generic) {
    // The generic set runs first, since read_back asks the view for the resulting values.
    uiStatus code = _UIVRS(context, view, generic, nullptr);
    auto* button = static_cast<IconButton*>(instance);
    // An outer size changes the inner one too: read both back for the bevel and the hit test.
    if (code == uiOk && button && (generic->mask & (uiVwInnerSize | uiVwOuterSize | uiVwEnabled)))
        read_back(context, view, *button);
    return code;
}

/// Lays the gray pattern over the icon: the pattern's dots take the view's background colour and the pixels
/// between them keep the icon, which shows through dimmed.
void fill_disabled(yvContext* context, const IconButton& button) {
    // The drawing function is saved because the fill below replaces it, and the bevel is drawn
    // afterwards with the same context.
    uiGcAttrs saved{};
    saved.mask = uiGcFunction;
    _UIGRG(context, &saved);
    uiGcAttrs pattern{};
    pattern.mask = uiGcPattern | uiGcFunction;
    pattern.pattern = uiString{disabled_pattern, uiLengthMeasured, uiCharsetDefault};
    pattern.function = uiFnStippleInvertedTransparent;
    _UIGRS(context, &pattern);
    // Corners are relative to the view: a 37 by 37 button gives 0, 0 to 36, 36.
    uiRect all{0, 0, static_cast<int16_t>(button.width - 1), static_cast<int16_t>(button.height - 1)};
    _UIOFRT(context, &all);
    uiGcAttrs solid{};
    solid.mask = uiGcPattern | uiGcFunction;
    // A saved function of zero, as when the query filled nothing in, falls back to plain copying.
    solid.function = saved.function ? saved.function : uint16_t{uiFnCopy};
    _UIGRS(context, &solid);
}

// The order matters: icon, then the gray pattern, then the bevel, so the pattern dims the icon but
// doesn't cover the frame. Pressed outside looks the same as up.
void draw(yvContext* context, const IconButton& button) {
    const bool sunken = button.state == State::pressed_inside;
    if (button.icon.text && button.icon.length > 0) {
        int16_t at = sunken ? icon_offset_pressed : icon_offset_up;
        _UIOIC(context, &button.icon, point(at, at));
    }
    if (button.state == State::disabled) fill_disabled(context, button);
    uiFrameAttrs frame{};
    // The position's bit is set while its fields stay zero, which puts the frame at the view's top
    // left corner.
    frame.mask = uiFrPosition | uiFrSize | uiFrThickness | uiFrStyle;
    frame.width = button.width;
    frame.height = button.height;
    frame.thickness = bevel_thickness;
    frame.style = sunken ? style_sunken : style_raised;
    _UIOFR(context, &frame);
}

/// Sends one of the button's client events: redraws the button, then hands the event to the callback.
void report(yvContext* context, uiView* view, uint16_t op) {
    // The state must already be changed when this is called. The callback runs inside this
    // function, and pointer doesn't touch the record after it returns.
    _UIVWAD(context, view, nullptr);
    uiEvent event{};
    event.op = op;
    event.target = view;
    _UIVRCE(context, view, &event);
}

bool inside(const IconButton& button, int x, int y) {
    // The far edges are outside: with a width of 37, x from 0 to 36 counts as inside.
    return x >= 0 && x < button.width && y >= 0 && y < button.height;
}

// Press, drag out, drag back and release report pressed, left, returned and click in that order;
// releasing while outside reports nothing more. A disabled button ignores all of it.
void pointer(yvContext* context, uiView* view, IconButton& button, const uiEvent& event) {
    if (button.state == State::disabled) return;
    switch (event.op) {
        case uiOpButtonPress:
            button.state = State::pressed_inside;
            report(context, view, wgipOpPressed);
            break;
        case uiOpButtonRelease: {
            // Pressed outside is drawn as up, so only the click needs a redraw.
            const bool click = button.state == State::pressed_inside;
            button.state = State::up;
            if (click) report(context, view, wgipOpClick);
            break;
        }
        case uiOpPointerMotion: {
            // Motion matters only while a button is held, and only crossing the edge reports
            // anything; moves that stay on one side change nothing.
            if (!event.data.motion.held) break;
            const bool in = inside(button, event.data.motion.x, event.data.motion.y);
            if (button.state == State::pressed_outside && in) {
                button.state = State::pressed_inside;
                report(context, view, wgipOpReturned);
            } else if (button.state == State::pressed_inside && !in) {
                button.state = State::pressed_outside;
                report(context, view, wgipOpLeft);
            }
            break;
        }
        default:
            break;
    }
}

uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* button = static_cast<IconButton*>(instance);
    // With no record or no event there is nothing to act on, so the event is not passed to the
    // callback either.
    if (!button || !event) return uiOk;
    switch (event->op) {
        case uiOpViewCreated:
        case uiOpViewDestroy:
        case uiOpFocusIn:
        case uiOpFocusOut:
            // For the destroy event pass_on frees the record after the callback has run, so
            // `button` must not be used after this call.
            return pass_on(context, view, button, event, release);
        case uiOpGeometryRequest:
            // The natural size is written before the callback sees the request, so the callback
            // can still replace it.
            if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record)) {
                uiViewGeometry natural = natural_size(context, *button);
                std::copy(std::begin(natural.answer), std::end(natural.answer), geometry->answer);
            }
            return pass_on(context, view, button, event, release);
        case uiOpExpose:
            // Expose and the raw pointer events end here; the callback hears of the pointer only
            // through the client events from report.
            draw(context, *button);
            return uiOk;
        case uiOpButtonPress:
        case uiOpButtonRelease:
        case uiOpPointerMotion:
            pointer(context, view, *button, *event);
            return uiOk;
        default:
            // Client events go on to the callback; other events not named above are dropped with
            // uiOk.
            if (event->op >= uiOpClient) return pass_on(context, view, button, event, release);
            return uiOk;
    }
}

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uint16_t _WGIPSU(yvContext* context) {
    return start_up(context, icon_button_class);
}

DEFKIT_API uiViewClass* _WGIPVC(yvContext* context) {
    return find_or_create_class(context, icon_button_class);
}

DEFKIT_API uiView* _WGIPC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgipAttrs* attributes) {
    // The class is found or created on the spot, so _WGIPSU need not have been called first.
    return create_in(context, _WGIPVC(context), parent, generic, attributes);
}

DEFKIT_API uint16_t _WGIPS(yvContext* context, uiView* view, wgipAttrs* attributes) {
    IconButton* button = button_of(context, view);
    // Fails for a view of another class as well as for null; a mask without the icon's bit
    // succeeds and changes nothing.
    if (!button || !attributes) return wgFailed;
    return set_icon(context, view, *button, *attributes);
}

DEFKIT_API uint16_t _WGIPG(yvContext* context, uiView* view, wgipAttrs* attributes) {
    IconButton* button = button_of(context, view);
    if (!button || !attributes) return wgFailed;
    if (!(attributes->mask & wgipIconName)) return wgOk;
    // The caller gets its own copy, to be given back through _WGIPF, which frees it only while the
    // icon's bit is still set in the mask.
    return static_cast<uint16_t>(copy_string(context, attributes->icon, button->icon));
}

DEFKIT_API void _WGIPF(yvContext* context, wgipAttrs* attributes) {
    if (attributes && (attributes->mask & wgipIconName)) clear_string(context, attributes->icon);
}

DEFKIT_API void _WGIPU(yvContext*, wgipAttrs*) {}

// Sends a click without going through pointer: the button's state is neither consulted nor
// changed, and no redraw is asked for.
DEFKIT_API uiStatus _WGIPNO(yvContext* context, uiView* view) {
    if (!button_of(context, view)) return wgFailed;
    uiEvent event{};
    event.op = wgipOpClick;
    event.target = view;
    return _UIEQVW(context, view, &event, sizeof event);
}
