// The scroll box: a plain view that owns a content view and up to two scroll bars scrolling it. It only
// makes its children and lays them out; the bars and the content do the scrolling between them.
#include <algorithm>

#include <viewkit/controls.h>

#include "../core/app.h"
#include "../core/objects.h"
#include "../windows/window_internal.h"
#include "native_views.h"

namespace viewkit::controls {
namespace {

// Clears bits 6, 7 and 25 of a generic mask, so the fields behind them are ignored even when a
// caller fills them in.
constexpr uint32_t generic_keep = 0xFDFFFF3F;  // no canvasmovable, canvasx/y or baseline
constexpr uint32_t settable = uiSxContentSize | uiSxHorizontalLabel | uiSxVerticalLabel;
constexpr uint16_t extension_cut = uiVwExtDirChange | uiVwExtValidKeys;
constexpr int16_t default_content_side = 100;

// The instance record of one scroll box. create_slot allocates it and event_slot frees it when the
// view is destroyed. A null bar means the box was made without that bar. The record holds plain
// pointers to child views and frees none of them itself.
struct ScrollBox {
    uiView* vertical_bar;
    uiView* horizontal_bar;
    uiView* content;
};

uiView* create_slot(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_slot(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus unset_slot(yvContext*, uiViewAttrs*);
uiStatus event_slot(yvContext*, uiView*, void*, uiEvent*);

// The address of this record is what marks a view as a scroll box: box_of compares against it, so
// there must be exactly one.
uiViewClass box_class = {
    {const_cast<char*>("scrollbox"), 9, uiCharsetLiteral},
    nullptr,
    create_slot,
    set_slot,
    nullptr,
    unset_slot,
    event_slot,
    1,
    0,
    0,
    uiClassBuiltIn | uiClassNoMapEvents,
};

// The size starts at 0, so a query that writes nothing counts as a bar of no width.
int16_t vertical_bar_width(yvContext* context) {
    int16_t size = 0;
    _UIWNQV(context, nullptr, nullptr, nullptr, &size, nullptr);
    return size;
}

int16_t horizontal_bar_height(yvContext* context) {
    int16_t size = 0;
    _UIWNQH(context, nullptr, nullptr, nullptr, &size, nullptr);
    return size;
}

// Gives null for a null view and for a view of another class, so the public functions can test the
// result before they touch the instance.
ScrollBox* box_of(const uiView* view) {
    if (!view || view->view_class != &box_class) return nullptr;
    return static_cast<ScrollBox*>(view->instance);
}

// The extension mask is read only when uiVwExtension is set; without that bit its contents mean
// nothing and stay as they are.
void cut(uiViewAttrs* attributes) {
    attributes->mask &= generic_keep;
    if (attributes->mask & uiVwExtension) attributes->extension_mask &= ~extension_cut;
}

// The generic unset runs first and its status is what the caller gets; the cut then applies
// whether or not it succeeded.
uiStatus unset_slot(yvContext* context, uiViewAttrs* attributes) {
    if (!attributes) return uiMissing;
    uiStatus status = _UIVRU(context, attributes);
    cut(attributes);
    return status;
}

// On failure the outputs keep their old values, which is why callers set them to 0 beforehand.
bool inner_size(yvContext* context, uiView* view, int16_t* width, int16_t* height) {
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    if (_UIVWG(context, view, &size) != uiOk) return false;
    *width = size.innerwd, *height = size.innerht;
    return true;
}

// Maps the child after every placement, because an earlier lay_out may have unmapped it when the
// box was too small.
void place_child(yvContext* context, uiView* child, int x, int y, int width, int height) {
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize;
    place.x = static_cast<int16_t>(x), place.y = static_cast<int16_t>(y);
    place.outerwd = static_cast<int16_t>(width), place.outerht = static_cast<int16_t>(height);
    _UIVWS(context, child, &place);
    _UIVWMP(context, child);
}

// Splits the inner area between content and bars, leaving the corner between two bars empty. With
// an inner size of 200 by 100 and bars 16 thick, the content gets 184 by 84 at 0,0, the vertical
// bar 16 by 84 at 184,0 and the horizontal bar 184 by 16 at 0,84. In right-to-left order the
// vertical bar moves to x 0 and the other two start at x 16.
void lay_out(yvContext* context, uiView* view, const ScrollBox& box) {
    int16_t w = 0, h = 0;
    if (!inner_size(context, view, &w, &h)) return;
    const int bw = box.vertical_bar ? vertical_bar_width(context) : 0;
    const int bh = box.horizontal_bar ? horizontal_bar_height(context) : 0;
    const bool rtl = view->direction != direction_left_to_right;
    // A width of 10 with a bar of 16 would give the content a width of -6, so all children are
    // hidden instead. They come back with the next layout that fits. An exact fit still passes and
    // gives a content size of 0.
    if (w < bw || h < bh) {
        for (uiView* child : {box.content, box.vertical_bar, box.horizontal_bar})
            if (child) _UIVWUN(context, child);
        return;
    }
    if (box.content) place_child(context, box.content, rtl ? bw : 0, 0, w - bw, h - bh);
    if (box.vertical_bar) place_child(context, box.vertical_bar, rtl ? 0 : w - bw, 0, bw, h - bh);
    if (box.horizontal_bar)
        place_child(context, box.horizontal_bar, rtl && box.vertical_bar ? bw : 0, h - bh, w - bw, bh);
}

// Makes a view of the caller's class, or an autoscrolled drawn view when no class is named. The
// generic record is copied first, so the caller's own stays unchanged, and private_view is forced
// to 1 whatever it said.
uiView* make_content(yvContext* context, uiView* view, const uiSxAttrs* a) {
    const bool given = a && (a->mask & uiSxContent);
    uiViewAttrs generic{};
    if (given && a->content_generic) generic = *a->content_generic;
    generic.mask |= uiVwPrivate;
    generic.private_view = 1;
    if (given && a->content_class) return _UIVWC(context, a->content_class, view, &generic, a->content_attributes);
    uiDnAttrs drawn{};
    drawn.mask = uiDnAutoScrolled;
    drawn.autoscrolled = 1;
    return _UIDNC(context, view, &generic, &drawn);
}

// The bar is tied to its scrollee at creation, so the content must exist before this is called.
uiView* make_bar(yvContext* context, uiView* view, uiView* content, bool horizontal) {
    uiViewAttrs generic{};
    generic.mask = uiVwPrivate;
    generic.private_view = 1;
    uiSbAttrs bar{};
    bar.mask = uiSbHorizontal | uiSbScrollee;
    bar.horizontal = horizontal ? 1 : 0;
    bar.scrollee = content;
    return _UISBC(context, view, &generic, &bar);
}

// Bars are the default: a missing record or an unset mask bit gives one. Only a set bit with a
// type other than uiSxBarPresent leaves it out.
bool bar_wanted(const uiSxAttrs* a, uint32_t bit, uint16_t type) {
    return !a || !(a->mask & bit) || type == uiSxBarPresent;
}

/// The generic view of a new scroll box, made while the application says which node kind is being made.
uiView* make_view(yvContext* context, ScrollBox* box, uiView* parent, uiViewAttrs* generic, uint16_t kind) {
    // The kind is handed over through the app and the outer value is put back afterwards, so
    // nested creations do not disturb each other. The app is looked up again first, so nothing is
    // written to one that the context no longer holds.
    App* app = app_of(context);
    const uint16_t outer_kind = app ? app->pending_node_kind : 0;
    if (app) app->pending_node_kind = kind;
    uiView* view = _UIVRC(context, &box_class, box, parent, generic);
    if (app && app_of(context) == app) app->pending_node_kind = outer_kind;
    return view;
}

// Builds the box in a fixed order: record, view, content, bars, size, layout. Until the view
// exists a failure must free the record by hand; afterwards destroying the view does it through
// event_slot.
uiView* create_slot(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                    uint16_t kind) {
    const auto* a = static_cast<const uiSxAttrs*>(attributes);
    uiViewAttrs copy{};
    if (generic) copy = *generic;
    cut(&copy);
    // A content size and an outer size for the content view would be two answers to one question,
    // so the creation is refused before anything is allocated.
    if (a && (a->mask & uiSxContentSize) && (a->mask & uiSxContent) && a->content_generic &&
        (a->content_generic->mask & uiVwOuterSize))
        return nullptr;
    auto* box = static_cast<ScrollBox*>(_SYVMMAL(context, sizeof(ScrollBox)));
    if (!box) return nullptr;
    *box = {};
    uiView* view = make_view(context, box, parent, &copy, kind);
    if (!view) {
        _SYVMMFR(context, box);
        return nullptr;
    }
    // From here on destroying the view frees the instance and the children made so far.
    auto fail = [&]() -> uiView* {
        _UIVWD(context, view);
        return nullptr;
    };
    box->content = make_content(context, view, a);
    if (!box->content) return fail();
    // The 0 passed for a missing record is never looked at, since bar_wanted answers true on null
    // first.
    if (bar_wanted(a, uiSxVerticalBar, a ? a->vsatype : 0)) {
        box->vertical_bar = make_bar(context, view, box->content, false);
        if (!box->vertical_bar) return fail();
    }
    if (bar_wanted(a, uiSxHorizontalBar, a ? a->hsatype : 0)) {
        box->horizontal_bar = make_bar(context, view, box->content, true);
        if (!box->horizontal_bar) return fail();
    }
    // Without a size from the caller, the box is sized around its content: with bars 16 thick and
    // no content size, the inner size is 116 by 116. The sum is made in int and capped, because
    // 32760 + 16 would wrap to a negative int16_t.
    if (!(copy.mask & (uiVwInnerSize | uiVwOuterSize))) {
        const bool sized = a && (a->mask & uiSxContentSize);
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = static_cast<int16_t>(
            std::min<int>(vertical_bar_width(context) + (sized ? a->contentwd : default_content_side), INT16_MAX));
        size.innerht = static_cast<int16_t>(
            std::min<int>(horizontal_bar_height(context) + (sized ? a->contentht : default_content_side), INT16_MAX));
        // A bar of the root frame that floats takes its length from the screen.
        docked_size(view, &size.innerwd, &size.innerht);
        if (_UIVWS(context, view, &size) != uiOk) return fail();
    }
    // Needed here because a caller who gave a size skips the set above, and the children have no
    // places yet.
    lay_out(context, view, *box);
    return view;
}

// Bits outside the two masks are dropped silently rather than reported. The work is done on a
// copy, so the caller's record keeps its mask.
uiStatus set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    if (!view || !attributes || !instance) return uiMissing;
    uiViewAttrs copy = *attributes;
    copy.mask &= 0xFB57FFFF & generic_keep;
    if (copy.mask & uiVwExtension) copy.extension_mask &= 0x13;
    uiStatus status = _UIVRS(context, view, &copy, nullptr);
    if (status != uiOk) return status;
    // A new direction goes to the children as well, and the layout is redone because the vertical
    // bar changes sides.
    if ((copy.mask & uiVwExtension) && (copy.extension_mask & uiVwExtDirection)) {
        auto& box = *static_cast<ScrollBox*>(instance);
        uiViewAttrs direction{};
        direction.mask = uiVwExtension;
        direction.extension_mask = uiVwExtDirection;
        direction.direction = copy.direction;
        for (uiView* child : {box.vertical_bar, box.horizontal_bar, box.content})
            if (child) _UIVWS(context, child, &direction);
        lay_out(context, view, box);
    }
    return uiOk;
}

uiStatus event_slot(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    if (!view || !event || !instance) return uiMissing;
    auto& box = *static_cast<ScrollBox*>(instance);
    switch (event->op) {
        case uiOpResize:
            lay_out(context, view, box);
            return uiOk;
        // The callback runs while the record is still whole. The record is freed last, and nothing
        // may use the instance after that.
        case uiOpViewDestroy:
            _UIEZCALLVWINSTANCE(context, event, view);
            _UIVWZFREE(context, view, 1);
            _SYVMMFR(context, instance);
            return uiOk;
        case uiOpPointerEnter:
        case uiOpPointerLeave:
        case uiOpButtonPress:
        case uiOpButtonRelease:
        case uiOpPointerMotion:
            _UIVRCEP(context, view, event, 1);
            return uiOk;
        case uiOpViewCreated:
        case uiOpFocusIn:
        case uiOpFocusOut:
        case uiOpHelpRequest:
        case uiOpMayLoseFocus:
        case uiOpMenuCommand:
        case uiOpRightButtonPress:
            _UIEZCALLVWINSTANCE(context, event, view);
            return uiOk;
        default:
            // Tested as a bit, not a value, so every op that carries it reaches the callback.
            // Other ops not listed above return uiFailed.
            if (event->op & uiOpClient) {
                _UIEZCALLVWINSTANCE(context, event, view);
                return uiOk;
            }
            return uiFailed;
    }
}

// Reads the bar's present state and posts it to the content as a final scroll event, without
// moving the bar. If the request fails, nothing is posted and its status is returned.
uiStatus post_bar_values(yvContext* context, uiView* bar, uiView* content, bool horizontal) {
    uiScrollValues values{};
    values.mask = uiSvValue | uiSvThumbSize | uiSvRange;
    if (uiStatus status = native::send_request(context, bar, uiOpScrollGet, &values, uiOpRequestUnanswered))
        return status;
    uiEvent event{};
    event.op = uiOpScroll;
    event.data.scroll.horizontal = horizontal ? 1 : 0;
    event.data.scroll.minimum = values.minimum;
    event.data.scroll.maximum = values.maximum;
    event.data.scroll.value = values.value;
    event.data.scroll.thumbsize = values.thumbsize;
    event.data.scroll.reason = uiScrollFinal;
    return native::post_first(context, content, event);
}

}  // namespace
}  // namespace viewkit::controls

using namespace viewkit;
using namespace viewkit::controls;

// box_attributes travels on as an untyped pointer, which create_slot casts back to uiSxAttrs.
VIEWKIT_API uiView* _UISXC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiSxAttrs* box_attributes) {
    return _UIVWC(context, &box_class, parent, attributes, box_attributes);
}

VIEWKIT_API uiViewClass* _UISXVC(yvContext*) {
    return &box_class;
}

VIEWKIT_API uiStatus _UISXG(yvContext* context, uiView* view, uiSxAttrs* a) {
    ScrollBox* box = box_of(view);
    if (!box || !a) return uiMissing;
    // The content size is worked out, not asked of the content view: an inner width of 200 with a
    // vertical bar of 16 gives 184.
    if (a->mask & uiSxContentSize) {
        int16_t w = 0, h = 0;
        inner_size(context, view, &w, &h);
        a->contentwd = static_cast<int16_t>(w - (box->vertical_bar ? vertical_bar_width(context) : 0));
        a->contentht = static_cast<int16_t>(h - (box->horizontal_bar ? horizontal_bar_height(context) : 0));
    }
    if (a->mask & uiSxVerticalBar) a->vsatype = box->vertical_bar ? uiSxBarPresent : uiSxBarAbsent;
    if (a->mask & uiSxHorizontalBar) a->hsatype = box->horizontal_bar ? uiSxBarPresent : uiSxBarAbsent;
    return uiOk;
}

VIEWKIT_API void _UISXF(yvContext*, uiSxAttrs*) {}

VIEWKIT_API uiStatus _UISXS(yvContext* context, uiView* view, uiSxAttrs* a) {
    ScrollBox* box = box_of(view);
    if (!box || !a) return uiMissing;
    // One bit outside the settable set refuses the whole call before anything changes. The label
    // bits are accepted but have no effect.
    if (a->mask & ~settable) return uiCreationOnly;
    if (!(a->mask & uiSxContentSize)) return uiOk;
    if (view->kind != uiKindPlain) return uiCreationOnly;
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    // The clamp covers both ends: a bar of 16 with a content width of -20 gives 0 instead of -4,
    // and 32760 gives 32767. The children are not placed here; that is event_slot's answer to
    // uiOpResize.
    size.innerwd = static_cast<int16_t>(std::clamp<int>(vertical_bar_width(context) + a->contentwd, 0, INT16_MAX));
    size.innerht = static_cast<int16_t>(std::clamp<int>(horizontal_bar_height(context) + a->contentht, 0, INT16_MAX));
    return _UIVWS(context, view, &size);
}

// Changes the record's mask in place and returns what is left of it, cut to 16 bits.
VIEWKIT_API uint16_t _UISXU(yvContext*, uiSxAttrs* a) {
    if (!a) return 0;
    a->mask &= ~uint32_t(uiSxHorizontalLabel | uiSxVerticalLabel);
    return static_cast<uint16_t>(a->mask);
}

// Posts the vertical values first, and a failure there keeps the horizontal ones from being
// posted. A box without bars succeeds and posts nothing.
VIEWKIT_API uiStatus _UISXN(yvContext* context, uiView* view) {
    ScrollBox* box = box_of(view);
    if (!box) return uiMissing;
    uiStatus result = uiOk;
    if (box->vertical_bar)
        if ((result = post_bar_values(context, box->vertical_bar, box->content, false))) return result;
    if (box->horizontal_bar) result = post_bar_values(context, box->horizontal_bar, box->content, true);
    return result;
}

VIEWKIT_API uiView* _UISXGC(yvContext*, uiView* view) {
    ScrollBox* box = box_of(view);
    return box ? box->content : nullptr;
}

// Null can mean either that the view is no scroll box or that the box has no horizontal bar.
VIEWKIT_API uiView* _UISXGH(yvContext*, uiView* view) {
    ScrollBox* box = box_of(view);
    return box ? box->horizontal_bar : nullptr;
}

VIEWKIT_API uiView* _UISXGV(yvContext*, uiView* view) {
    ScrollBox* box = box_of(view);
    return box ? box->vertical_bar : nullptr;
}
