// The image view's transitions: slides, in which the shown image leaves the view while the next one enters, and
// wipes, in which strips of the next image run across the shown one. Each step runs from a toolkit timer; while a
// transition runs, the view refuses to be changed and paints nothing on exposure.
#include "image_view_state.h"

#include <mediawid/image_transitions.h>

#include <viewkit/graphics.h>
#include <viewkit/viewkit.h>
#include <viewkit/views.h>

#include <algorithm>

namespace mediawid {

namespace {

constexpr uint32_t base_periods[] = {1000, 500, 250, 50, 5};  // by speed code
constexpr uint32_t wipe_base = 40;
constexpr uint32_t slide_quarters = 4;
constexpr uint32_t first_step_delay = 1;
constexpr int16_t slide_parts = 100;
constexpr uint8_t fastest = 4;
constexpr uint8_t option_release_shown = 1, option_drop_next = 2;

enum class Family { cut, slide, wipe };

Family family_of(uint32_t effect) {
    switch (effect) {
        case mmivEffectCut:
            return Family::cut;
        case mmivEffectSlideRight:
        case mmivEffectSlideLeft:
        case mmivEffectSlideDown:
        case mmivEffectSlideUp:
            return Family::slide;
        default:
            return Family::wipe;
    }
}

bool known_effect(uint32_t effect) {
    for (uint32_t e : {mmivEffectCut, mmivEffectWipeCorner, mmivEffectWipeCentre, mmivEffectSlideRight,
                       mmivEffectSlideLeft, mmivEffectSlideDown, mmivEffectSlideUp, mmivEffectWipeAcross,
                       mmivEffectWipeFromMiddle, mmivEffectWipeDown, mmivEffectWipeUpFromMiddle})
        if (effect == uint32_t(e)) return true;
    return false;
}

bool horizontal_slide(uint32_t effect) {
    return effect == mmivEffectSlideRight || effect == mmivEffectSlideLeft;
}

}  // namespace

struct Transition {
    uint32_t effect;
    uint32_t period;  // milliseconds between steps
    ImageView* view;
    uiTimer* timer;
    uiImageSource* next;
    uiRaster* next_raster;      // the next image in the display's form, painted during the steps
    uiColormap* next_colormap;  // the next raster's own colormap, when the next image is indexed
    uiImageSource* next_reader;
    Resolution next_resolution;
    int16_t next_width, next_height;             // image pixels
    int16_t next_displayed_w, next_displayed_h;  // at the view's zoom
    int16_t next_x, next_y;                      // where the next image ends, in the drawn view's visible area
    int16_t shown_x, shown_y;                    // where the shown image starts there
    int16_t visible_w, visible_h;
    // slides
    int16_t step;
    int32_t travel, shifted;
    uint32_t steps_done;
    // wipes: the part of the next image uncovered so far, in visible coordinates, and how far it has grown
    int16_t wipe_step;
    int32_t reach;
};

namespace {

/// An image as a transition paints it: its raster, a reader of the raster, and its sizes.
struct Picture {
    uiRaster* raster;
    uiImageSource* reader;
    Resolution resolution;
    int16_t width, height, displayed_w, displayed_h;
};

/// Draws the part of a picture with its top-left corner at (x, y) of the visible area that lies in `area`.
bool draw_picture(Transition& t, const Picture& p, const Rect& area, int16_t x, int16_t y, int16_t origin_x,
                  int16_t origin_y) {
    ImageView& v = *t.view;
    const Rect covered = intersect(area, Rect{x, y, p.displayed_w, p.displayed_h});
    if (!covered.width || !p.raster) return true;
    const Rect source = intersect(
        to_image_for(v, p.resolution,
                     Rect{int16_t(covered.x - x), int16_t(covered.y - y), covered.width, covered.height}, v.zoom),
        Rect{0, 0, p.width, p.height});
    if (!source.width) return true;
    const Rect target = to_screen_from(v, p.resolution, source, v.zoom);
    const uiImageRect from{source.x, source.y, source.width, source.height};
    const uiImageRect to{int16_t(target.x + x - origin_x), int16_t(target.y + y - origin_y), target.width,
                         target.height};
    if (target.width == source.width && target.height == source.height) {
        const uiImagePoint at{to.x, to.y};
        return _UIOIMR(v.context, p.raster, &from, &at) == uiOk;
    }
    const uiImageOptions options{uiImoMethod | uiImoForceGrey | uiImoDither, v.transfer, v.force_index,
                                 v.colour_reduction};
    return p.reader && _UIOIM(v.context, p.reader, &options, &from, &to) == uiOk;
}

Picture next_picture(const Transition& t) {
    return Picture{t.next_raster, t.next_reader,      t.next_resolution, t.next_width,
                   t.next_height, t.next_displayed_w, t.next_displayed_h};
}

Picture shown_picture(ImageView& v) {
    return Picture{v.raster,          raster_source(v),  v.resolution, int16_t(v.image_width), int16_t(v.image_height),
                   v.displayed_width, v.displayed_height};
}

/// Paints part of the drawn view's visible area: the background, then the shown image with its corner at
/// (shown_x, shown_y) when `with_shown`, then the next image with its corner at (next_x, next_y).
bool paint_frame(Transition& t, const Rect& part, bool with_shown, int16_t shown_x, int16_t shown_y, int16_t next_x,
                 int16_t next_y) {
    ImageView& v = *t.view;
    const Rect area = intersect(part, Rect{0, 0, t.visible_w, t.visible_h});
    if (!area.width) return true;
    int16_t origin_x = 0, origin_y = 0;
    canvas_origin(v, &origin_x, &origin_y);
    if (_UIVWDB(v.context, v.drawn) != uiOk) return false;
    _UIGRSF(v.context, _UIGRGB(v.context));
    const uiRect cleared{int16_t(area.x - origin_x), int16_t(area.y - origin_y), area.width, area.height};
    _UIOFRT(v.context, &cleared);
    bool drawn = true;
    if (with_shown) drawn = draw_picture(t, shown_picture(v), area, shown_x, shown_y, origin_x, origin_y);
    drawn = draw_picture(t, next_picture(t), area, next_x, next_y, origin_x, origin_y) && drawn;
    _UIVWDE(v.context);
    return drawn;
}

bool paint_next(Transition& t, const Rect& part) {
    return paint_frame(t, part, false, 0, 0, t.next_x, t.next_y);
}

/// The next image becomes the shown one: its raster replaces the view's, and the display is computed again.
void hand_over(Transition& t) {
    ImageView& v = *t.view;
    if (v.transition_option == option_release_shown) v.release_flag = 1;
    if (v.transition_option == option_drop_next) {
        _UIIMSD(v.context, t.next);
        t.next = nullptr;
    }
    if (v.release_flag == 1 && v.image) _UIIMSD(v.context, v.image);
    drop_raster(v);
    drop_undo(v);
    v.image = t.next;
    v.next_image = nullptr;
    v.release_flag = 0;
    if (t.next_reader) _UIIMSD(v.context, t.next_reader);
    t.next_reader = nullptr;
    v.raster = t.next ? t.next_raster : nullptr;
    v.raster_colormap = t.next ? t.next_colormap : nullptr;
    if (!v.raster && t.next_raster) _UIIMRD(v.context, t.next_raster);
    if (!v.raster_colormap && t.next_colormap) _UICPD(v.context, t.next_colormap);
    t.next_raster = nullptr;
    t.next_colormap = nullptr;
    v.resolution = t.next ? t.next_resolution : v.screen;
    take_image_size(v);
    compute_canvas(v);
    reset_canvas_origin(v);
    damage_all(v);
}

void finish(Transition* t) {
    ImageView& v = *t->view;
    if (t->timer) {
        _UITMCA(v.context, t->timer);
        _UITMD(v.context, t->timer);
    }
    if (t->next_reader) _UIIMSD(v.context, t->next_reader);
    if (t->next_raster) _UIIMRD(v.context, t->next_raster);
    if (t->next_colormap) _UICPD(v.context, t->next_colormap);
    v.transition = nullptr;
    v.transition_running = 0;
    _UIAPCFR(v.context, t);
}

bool slide_step(Transition& t) {
    ImageView& v = *t.view;
    t.shifted += std::min<int32_t>(t.step, t.travel - t.shifted);
    ++t.steps_done;
    const int16_t s = int16_t(t.shifted), travel = int16_t(t.travel);
    int16_t shown_x = t.shown_x, shown_y = t.shown_y, next_x = t.next_x, next_y = t.next_y;
    switch (t.effect) {
        case mmivEffectSlideRight:
            shown_x = int16_t(shown_x + s), next_x = int16_t(next_x - travel + s);
            break;
        case mmivEffectSlideLeft:
            shown_x = int16_t(shown_x - s), next_x = int16_t(next_x + travel - s);
            break;
        case mmivEffectSlideDown:
            shown_y = int16_t(shown_y + s), next_y = int16_t(next_y - travel + s);
            break;
        default:
            shown_y = int16_t(shown_y - s), next_y = int16_t(next_y + travel - s);
            break;
    }
    if (!paint_frame(t, Rect{0, 0, t.visible_w, t.visible_h}, true, shown_x, shown_y, next_x, next_y)) return false;
    if (t.shifted >= t.travel) {
        hand_over(t);
        v.transition_running = 0;
    }
    return true;
}

/// The part of the next image uncovered after growing to `reach`, for each wipe.
Rect wiped(const Transition& t, int32_t reach) {
    const int16_t w = t.visible_w, h = t.visible_h;
    auto at_most = [](int32_t n, int16_t limit) { return int16_t(std::clamp<int32_t>(n, 0, limit)); };
    switch (t.effect) {
        case mmivEffectWipeAcross:
            return Rect{0, 0, at_most(reach, w), h};
        case mmivEffectWipeDown:
            return Rect{0, 0, w, at_most(reach, h)};
        case mmivEffectWipeCorner:
            return Rect{0, 0, at_most(reach, w), at_most(reach, h)};
        case mmivEffectWipeFromMiddle: {
            const int16_t left = at_most(w / 2 - reach, w), right = at_most(w / 2 + reach, w);
            return Rect{left, 0, int16_t(right - left), h};
        }
        case mmivEffectWipeUpFromMiddle: {
            const int16_t top = at_most(h / 2 - reach, h), bottom = at_most(h / 2 + reach, h);
            return Rect{0, top, w, int16_t(bottom - top)};
        }
        default: {  // from the centre outward
            const int16_t left = at_most((w + 1) / 2 - reach, w), top = at_most((h + 1) / 2 - reach, h);
            const int16_t right = at_most((w + 1) / 2 + reach, w), bottom = at_most((h + 1) / 2 + reach, h);
            return Rect{left, top, int16_t(right - left), int16_t(bottom - top)};
        }
    }
}

bool covers(const Rect& r, int16_t w, int16_t h) {
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= w && r.y + r.height >= h;
}

/// Paints what the wipe uncovers in this step: the grown part less the part uncovered before.
bool wipe_step(Transition& t) {
    const Rect before = wiped(t, t.reach);
    t.reach += t.wipe_step;
    const Rect after = wiped(t, t.reach);
    bool good = true;
    // The band between the two rectangles, as up to four strips.
    const Rect strips[] = {
        Rect{after.x, after.y, after.width, int16_t(before.y - after.y)},
        Rect{after.x, int16_t(before.y + before.height), after.width,
             int16_t(after.y + after.height - before.y - before.height)},
        Rect{after.x, before.y, int16_t(before.x - after.x), before.height},
        Rect{int16_t(before.x + before.width), before.y, int16_t(after.x + after.width - before.x - before.width),
             before.height},
    };
    if (before.width == 0 || before.height == 0) {
        good = paint_next(t, after);
    } else {
        for (const Rect& strip : strips)
            if (strip.width > 0 && strip.height > 0) good = paint_next(t, strip) && good;
    }
    if (covers(after, t.visible_w, t.visible_h)) {
        hand_over(t);
        t.view->transition_running = 0;
    }
    return good;
}

void step(yvContext*, uiEvent*, uintptr_t user_data) {
    auto* t = reinterpret_cast<Transition*>(user_data);
    ImageView& v = *t->view;
    if (!v.transition_running) return;
    if (family_of(t->effect) == Family::slide) {
        if (!slide_step(*t)) {
            // A step that cannot paint ends the transition with the next image shown.
            hand_over(*t);
            v.transition_running = 0;
        } else if (v.transition_running) {
            _UITMSC(v.context, t->timer, t->period);
        }
    } else {
        _UITMSC(v.context, t->timer, t->period);
        if (!wipe_step(*t) && v.transition_running) return;
    }
    if (!v.transition_running) finish(t);
}

mmStatus start(ImageView& v, uint32_t effect, uint8_t speed, uiImageSource* next) {
    if (effect == 0) return mmOk;
    if (!next || !known_effect(effect) || v.transition_running || v.transition) return mmWrongState;
    auto* t = static_cast<Transition*>(_UIAPCAL(v.context, sizeof(Transition)));
    if (!t) return mmOk;
    *t = Transition{};
    t->effect = effect;
    t->view = &v;
    t->next = next;
    v.effect = effect;
    v.speed = speed;
    v.next_image = next;
    remove_band(v);
    auto fail = [&](mmStatus status) {
        if (t->next_reader) _UIIMSD(v.context, t->next_reader);
        if (t->next_raster) _UIIMRD(v.context, t->next_raster);
        if (t->next_colormap) _UICPD(v.context, t->next_colormap);
        v.next_image = nullptr;
        _UIAPCFR(v.context, t);
        return status;
    };
    if (mmStatus status = resolution_of(v, next, &t->next_resolution); status != mmOk) return fail(status);
    uiImageSourceAttrs size{};
    size.mask = uiImsSize;
    mmStatus status = _UIIMSG(v.context, next, &size);
    t->next_width = size.width;
    t->next_height = size.height;
    _UIIMSF(v.context, next, &size);
    if (status != mmOk) return fail(status);
    const Rect shown = to_screen_from(v, t->next_resolution, Rect{0, 0, t->next_width, t->next_height}, v.zoom);
    t->next_displayed_w = shown.width;
    t->next_displayed_h = shown.height;
    t->visible_w = v.visible_width;
    t->visible_h = v.visible_height;
    t->next_x = shown.width < t->visible_w ? int16_t((t->visible_w - shown.width) / 2) : int16_t(0);
    t->next_y = shown.height < t->visible_h ? int16_t((t->visible_h - shown.height) / 2) : int16_t(0);
    int16_t origin_x = 0, origin_y = 0;
    canvas_origin(v, &origin_x, &origin_y);
    t->shown_x = int16_t(v.offset_x + origin_x);
    t->shown_y = int16_t(v.offset_y + origin_y);
    t->next_raster = make_raster(v, next, &t->next_colormap);
    if (!t->next_raster) return fail(mmFailed);
    t->next_reader = _UIIMRSC(v.context, t->next_raster);
    if (!t->next_reader) return fail(mmFailed);
    const uint32_t base = base_periods[std::min<uint8_t>(speed, fastest)];
    const Family family = family_of(effect);
    if (family == Family::cut) {
        hand_over(*t);
        _UIAPCFR(v.context, t);
        return mmOk;
    }
    if (family == Family::slide) {
        t->period = base / slide_quarters;
        const bool across = horizontal_slide(effect);
        t->travel = std::min(across ? v.canvas_width : v.canvas_height, across ? v.visible_width : v.visible_height);
        t->step = int16_t(std::max<int32_t>(1, t->travel / slide_parts));
    } else {
        t->period = wipe_base / slide_quarters;
        t->wipe_step = speed >= fastest ? 2 : 1;
        v.image = next;  // a wipe hands the source over at once; its raster follows at the end
        v.next_image = nullptr;
    }
    uiTimerAttrs timer{};
    timer.mask = uiTimerCallback;
    timer.callback = step;
    timer.user_data = reinterpret_cast<uintptr_t>(t);
    t->timer = _UITMC(v.context, &timer);
    if (!t->timer) return fail(mmNoMemory);
    v.transition = t;
    v.transition_running = 1;
    _UITMSC(v.context, t->timer, first_step_delay);
    return mmOk;
}

}  // namespace

void cancel_transition(ImageView& v) {
    if (v.transition) finish(v.transition);
}

}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API mmStatus _MMIVZTRANSITION(yvContext* context, uiView* view, uint32_t effect, uint8_t speed,
                                       uiImageSource* next) {
    ImageView* v = instance_of(context, view);
    if (!v) return mmFailed;
    return start(*v, effect, speed, next);
}
