// The tool tip of toolbar buttons: a pop-up window shown without activation, its delay and poll timers, its
// placement beside the button and its drawing. The toolbar starts and cancels tips; this file only asks it
// for the button (tip_button) and has it report help.
#include "tool_tips.h"

#include <algorithm>
#include <string>

#include <platform/window/api.h>
#include <viewkit/controls.h>
#include <viewkit/fonts.h>
#include <viewkit/graphics.h>
#include <viewkit/text.h>
#include <viewkit/windows.h>

#include "../controls/native_views.h"
#include "../core/app.h"
#include "../core/objects.h"
#include "../fonts/font_objects.h"

namespace viewkit::toolbar {

/// The per-application tip state: what serves every toolbar of the application.
struct ToolTips {
    uiWindow* window = nullptr;
    uiTimer* delay = nullptr;   // its expiry shows the tip
    uiTimer* poll = nullptr;    // its expiry checks that the pointer still rests on the button
    uiView* toolbar = nullptr;  // the toolbar and entry the tip is for, while one is pending or shown
    std::size_t entry = 0;
    uiFont* font = nullptr;
    uiColormap* colormap = nullptr;
    bool help_shown = false;
    std::string label;  // what the shown tip draws
    uiFont* label_font = nullptr;
    uiTextRect extent{};
};

namespace {

constexpr uint32_t tip_delay_ms = 500;
constexpr uint32_t poll_interval_ms = 500;
constexpr int16_t tip_padding = 4;  // two pixels round the label
constexpr int16_t tip_gap = 3;      // between the button and the tip
constexpr uint16_t tip_window_kind = 6;
constexpr uint16_t toolbar_weight = 5;
enum TipCell : int32_t { cell_black = 0, cell_white = 1, cell_yellow = 2 };
constexpr int32_t copy_function = 4;
constexpr char tip_pattern[] = "gray50";  // white and yellow mixed: pale yellow

/// The application's record, made with its first toolbar and gone with the toolbar class.
ToolTips* state_of(yvContext* context, bool make) {
    App* app = app_of(context);
    if (!app) return nullptr;
    if (!app->toolbars && make) app->toolbars = heap_new<ToolTips>(context);
    return app->toolbars;
}

void tip_callback(yvContext* context, uiEvent* event, uintptr_t user_data);
void delay_expired(yvContext* context, uiEvent* event, uintptr_t user_data);
void poll_expired(yvContext* context, uiEvent* event, uintptr_t user_data);

uiColormap* make_colormap(yvContext* context) {
    uiColorDesc black{}, white{}, yellow{};
    black.mask = white.mask = yellow.mask = uiCdRgb;
    white.red = white.green = white.blue = 0xFFFF;
    yellow.red = yellow.green = 0xFFFF;
    uiColorDesc* colours[] = {&black, &white, &yellow};
    uiColormapAttrs a{};
    a.mask = uiCpColors;
    a.colors = colours;
    a.count = 3;
    return _UICPC(context, &a);
}

/// Above every other window. The window layer has no lasting topmost order (activating a window brings it
/// to the front), so the tip is raised again each time it is shown.
void keep_on_top(yvContext* context, uiWindow* window) {
    win::SetWindowPos(_UI0MGWH(context, window), win::HWND_TOPMOST, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

uiWindow* make_window(yvContext* context, ToolTips& tips) {
    uiViewAttrs content{};
    content.mask =
        uiVwCallback | uiVwBorderUse | uiVwBorderWidth | uiVwBorderBevel | uiVwFgColor | uiVwBgColor | uiVwBgPattern;
    content.callback = tip_callback;
    content.userdata = reinterpret_cast<uintptr_t>(&tips);
    content.borderuse = 1;
    content.borderwd = 1;
    content.borderbevel = 0;  // plain
    content.fgcolor = cell_white;
    content.bgcolor = cell_yellow;
    content.bgpattern = {const_cast<char*>(tip_pattern), -1, 0};
    uiWindowAttrs a{};
    a.mask = uiWnType | uiWnCallback | uiWnColormap | uiWnContent | uiWnSize | uiWnMinimum;
    a.type = tip_window_kind;
    a.callback = tip_callback;
    a.userdata = reinterpret_cast<uintptr_t>(&tips);
    a.colormap = tips.colormap;
    a.wd = a.ht = a.minwd = a.minht = 1;  // a tip is as small as its label
    a.content.view_class = _UIDNVC(context);
    a.content.attributes = &content;
    uiWindow* window = _UIWNC(context, &a);
    if (window) keep_on_top(context, window);
    return window;
}

uiTimer* make_timer(yvContext* context, ToolTips& tips, uiEventCallback callback) {
    uiTimerAttrs a{};
    a.mask = uiTimerCallback;
    a.callback = callback;
    a.user_data = reinterpret_cast<uintptr_t>(&tips);
    return _UITMC(context, &a);
}

uiFont* make_font(yvContext* context) {
    uiFont* standard = standard_font(context, standard_default);
    if (!standard) return nullptr;
    uiFontSpec spec{};
    spec.mask = uiFnWeight;
    spec.weight = toolbar_weight;
    uiFont* derived = _UIFNDE(context, standard, &spec);
    return derived ? derived : standard;
}

void draw_label(yvContext* context, const ToolTips& tips) {
    uiGcAttrs saved{};
    saved.mask = uiGcForeground | uiGcFunction;
    _UIGRG(context, &saved);
    uiGcAttrs ink{};
    ink.mask = uiGcForeground | uiGcFunction;
    ink.function = copy_function;
    ink.foreground = cell_black;
    _UIGRS(context, &ink);
    // The label's top one pixel inside the window.
    _UIOTX(context, tips.label.data(), static_cast<int32_t>(tips.label.size()), tips.label_font,
           static_cast<int16_t>(1 - tips.extent.x), static_cast<int16_t>(1 - tips.extent.y), -1);
    _UIGRS(context, &saved);
}

void tip_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto& tips = *reinterpret_cast<ToolTips*>(user_data);
    if (event->op == uiOpExpose && tips.toolbar && tips.help_shown && !tips.label.empty()) draw_label(context, tips);
    if (event->op == uiOpWindowDestroy) tips.window = nullptr;
}

/// The tip's top left corner on the screen: centred under a horizontal toolbar's button (above it near the
/// screen's bottom), centred right of a vertical one's (left of it near the right edge).
win::POINT placement(yvContext* context, uiView* toolbar, const TipButton& b, int16_t width, int16_t height) {
    const int16_t border = drawing_inset(toolbar);
    uiViewPoint at{};
    if (b.horizontal) {
        at.x = static_cast<int16_t>(border + b.x + (b.width - width) / 2);
        at.y = static_cast<int16_t>(border + b.y + b.height + tip_gap);
    } else {
        at.x = static_cast<int16_t>(border + b.x + b.width + tip_gap);
        at.y = static_cast<int16_t>(border + b.y + (b.height - height) / 2);
    }
    uiViewPoint screen{};
    _UIVWTD(context, toolbar, &at, &screen);
    win::POINT p{screen.x, screen.y};
    const int screen_width = win::GetSystemMetrics(win::SM_CXSCREEN);
    const int screen_height = win::GetSystemMetrics(win::SM_CYSCREEN);
    if (b.horizontal) {
        p.x = std::clamp<int>(p.x, 0, std::max(0, screen_width - width));
        if (p.y + height > screen_height) p.y -= b.height + height + 2 * tip_gap;
    } else {
        p.y = std::clamp<int>(p.y, 0, std::max(0, screen_height - height));
        if (p.x + width > screen_width) p.x -= b.width + width + 2 * tip_gap;
    }
    return p;
}

bool show_tip(yvContext* context, ToolTips& tips, const TipButton& button) {
    if (!tips.window || !button.tips_wanted || button.label.empty()) return false;
    tips.label.assign(button.label);
    tips.label_font = button.font;
    if (_UITXME(context, tips.label.data(), static_cast<int32_t>(tips.label.size()), button.font, 0, 0, -1,
                &tips.extent) != uiOk)
        return false;
    const int16_t width = static_cast<int16_t>(tips.extent.width + tip_padding);
    const int16_t height = static_cast<int16_t>(tips.extent.height + tip_padding);
    const win::POINT at = placement(context, tips.toolbar, button, width, height);
    uiWindowAttrs a{};
    a.mask = uiWnPosition | uiWnSize;
    a.x = static_cast<int16_t>(at.x), a.y = static_cast<int16_t>(at.y);
    a.wd = width, a.ht = height;
    if (_UIWNS(context, tips.window, &a) != uiOk) return false;
    keep_on_top(context, tips.window);
    _UIWNSH(context, tips.window);
    // A tip shown again for another button is drawn anew.
    if (uiView* content = _UIWNGC(context, tips.window)) _UIVWAD(context, content, nullptr);
    _UIWSSY(context);
    return true;
}

void delay_expired(yvContext* context, uiEvent*, uintptr_t user_data) {
    auto& tips = *reinterpret_cast<ToolTips*>(user_data);
    if (!tips.toolbar) return;
    TipButton button;
    if (!tip_button(context, tips.toolbar, tips.entry, &button)) return;
    // Help begins whether or not there is a tip to show (labels under the icons, or none).
    const bool was_shown = tips.help_shown;
    tips.help_shown = true;
    show_tip(context, tips, button);
    if (!was_shown) tip_help_begins(context, tips.toolbar, tips.entry);
    // The help ends when the pointer leaves the button, with a tip or without one.
    if (tips.toolbar) _UITMSC(context, tips.poll, poll_interval_ms);
}

bool pointer_rests(yvContext* context, const ToolTips& tips) {
    TipButton button;
    if (!tip_button(context, tips.toolbar, tips.entry, &button)) return false;
    win::POINT cursor{};
    if (!win::GetCursorPos(&cursor)) return false;
    uiViewPoint screen{static_cast<int16_t>(cursor.x), static_cast<int16_t>(cursor.y)}, at{};
    if (_UIVWFD(context, tips.toolbar, &screen, &at) != uiOk) return false;
    const int16_t border = drawing_inset(tips.toolbar);
    const int x = at.x - border, y = at.y - border;
    const bool inside = x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height;
    return inside && win::WindowFromPoint(cursor) == native_of(tips.toolbar, nullptr, nullptr);
}

void poll_expired(yvContext* context, uiEvent*, uintptr_t user_data) {
    if (reinterpret_cast<ToolTips*>(user_data)->help_shown) check_tip_pointer(context);
}

}  // namespace

uiStatus make_tip_resources(yvContext* context) {
    ToolTips* tips = state_of(context, true);
    if (!tips) return uiFailed;
    if (!tips->colormap && !(tips->colormap = make_colormap(context))) return uiFailed;
    if (!tips->window && !(tips->window = make_window(context, *tips))) return uiFailed;
    if (!tips->delay && !(tips->delay = make_timer(context, *tips, delay_expired))) return uiFailed;
    if (!tips->poll && !(tips->poll = make_timer(context, *tips, poll_expired))) return uiFailed;
    if (!tips->font && !(tips->font = make_font(context))) return uiFailed;
    return uiOk;
}

uiFont* toolbar_font(yvContext* context) {
    ToolTips* tips = state_of(context, false);
    return tips ? tips->font : nullptr;
}

void start_tip_delay(yvContext* context, uiView* toolbar, std::size_t entry) {
    ToolTips* tips = state_of(context, false);
    if (!tips || !tips->delay) return;
    // The tip of another toolbar goes first, with its help.
    if (tips->toolbar && tips->toolbar != toolbar) cancel_tip(context, tips->toolbar);
    tips->toolbar = toolbar;
    tips->entry = entry;
    _UITMSC(context, tips->delay, tip_delay_ms);
}

void cancel_tip(yvContext* context, uiView* toolbar) {
    ToolTips* tips = state_of(context, false);
    if (!tips || !tips->toolbar || tips->toolbar != toolbar) return;
    if (tips->delay) _UITMCA(context, tips->delay);
    tips->toolbar = nullptr;
    tips->entry = 0;
    if (!tips->help_shown) return;
    tips->help_shown = false;
    if (tips->poll) _UITMCA(context, tips->poll);
    if (tips->window) _UIWNHI(context, tips->window);
    tip_help_ends(context, toolbar);
}

void cancel_showing_tip(yvContext* context) {
    ToolTips* tips = state_of(context, false);
    if (tips && tips->toolbar) cancel_tip(context, tips->toolbar);
}

void check_tip_pointer(yvContext* context) {
    ToolTips* tips = state_of(context, false);
    if (!tips || !tips->toolbar) return;
    if (pointer_rests(context, *tips)) {
        _UITMSC(context, tips->poll, poll_interval_ms);
        return;
    }
    uiEvent leave{};
    leave.op = uiOpPointerLeave;
    leave.target = tips->toolbar;
    post_event(context, queue_late, leave);
}

void release_tips(yvContext* context) {
    App* app = app_of(context);
    ToolTips* tips = app ? app->toolbars : nullptr;
    if (!tips) return;
    // At the window system's stop the windows go first, without their destroy events.
    bool alive = false;
    for (uiWindow* w = app->first_window; w; w = w->next) alive = alive || w == tips->window;
    if (alive && !_UIWNID(context, tips->window)) _UIWND(context, tips->window);
    if (tips->colormap) _UICPD(context, tips->colormap);
    if (tips->delay) _UITMD(context, tips->delay);
    if (tips->poll) _UITMD(context, tips->poll);
    // The font belongs to the font cache.
    heap_delete(context, tips);
    app->toolbars = nullptr;
}

}  // namespace viewkit::toolbar
