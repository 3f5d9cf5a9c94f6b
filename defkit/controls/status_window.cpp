// The status window: a modal toolkit window of native controls with a drawn progress bar. While it runs, the
// content view asks for a draw event after every slice of work, so the work callback is called whenever the
// event loop is idle; the loop serves input before idle draws, so the button is never starved.
#include <defkit/status_window.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "controls/counted_string.h"
#include "controls/view_font.h"

// Shows the progress of a long job and calls the job in slices from the window's own event loop.
// The wgswStatus holds all the state and is the user data of the content view and the button, so
// it stays at one address until destroy_status. _WGSWC builds the window and passes the caller's
// record to set_status, which later changes use too and which ends in lay_out. _WGSWRU then runs
// the loop, where status_callback calls the work, draws the bar and handles the button. The
// running flag links them: clearing it stops further work calls.
struct wgswStatus {
    uint16_t parts = 0;
    uiWindow* window = nullptr;
    uiView* content = nullptr;
    uiView* first_label = nullptr;
    uiView* second_label = nullptr;
    uiView* percentage_label = nullptr;
    // The bar with its frame, in the content view's coordinates. Only lay_out sets it, and only
    // while the bar is shown.
    uiRect bar{};
    uiView* button = nullptr;
    // The font given to the parts, or null, in which case measure asks the first label for its
    // font.
    uiFont* font = nullptr;
    int16_t line_spacing = 0;
    int16_t average_width = 0;
    int16_t maximum_width = 0;
    // Both colours are kept here as well as in the views, because the bar is not a view and
    // draw_bar paints it with them.
    uint32_t foreground = 0;
    uint32_t background = 0;
    uint16_t device_attribute = 0;
    uint16_t bar_device_attribute = 0;
    uintptr_t user_data = 0;
    wgswCallback cancel = nullptr;
    wgswCallback work = nullptr;
    uint16_t percentage = 0;
    // Once the caller has given a size this stays true, and lay_out no longer resizes the window.
    bool size_given = false;
    // True while _WGSWRU is in its loop. It lets draw events call the work, and it holds back
    // layout changes.
    bool running = false;
    // Whether the bar gets a bevelled frame; found out once in build.
    bool bevel = false;
};

namespace defkit::controls {
namespace {

constexpr uint16_t window_kind_dialog = 3;
constexpr const char* default_title = "Status Window";
constexpr const char* default_button = "Cancel";
constexpr uint16_t default_parts = wgswShowSecondText | wgswShowButton;
constexpr uint16_t default_device_attribute = 0;
constexpr uint16_t default_bar_device_attribute = 4;
constexpr int16_t frame_thickness = 2;
constexpr int16_t frame_sunken = 4;
constexpr uint16_t maximum_percentage = 100;
constexpr int16_t bar_width_in_characters = 32;
// Room for the longest text, "100%", so the label never needs a new layout when the percentage
// changes.
constexpr int16_t percentage_width_in_characters = 4;
/// The masks whose change lays the window out again: parts, size, font, both texts and the button label.
constexpr uint32_t layout_bits = wgswParts | wgswSize | wgswFont | wgswSecondText | wgswButtonLabel | wgswFirstText;
// Changes that apply_look sends to all the views at once.
constexpr uint32_t look_bits = wgswFont | wgswForeground | wgswBackground | wgswDeviceAttributes;

// Wraps a string without copying it, so the characters must last until the call that takes the
// result has returned.
uiString text_of(const char* text) {
    return uiString{text, uiLengthMeasured, uiCharsetDefault};
}

void status_callback(yvContext* context, uiEvent* event, uintptr_t user_data);

/// The inset of the filled part inside the bar's frame.
int16_t bar_inset(const wgswStatus& status) {
    if (status.line_spacing == 1) return 1;  // character cells
    return status.bevel ? 4 : 3;
}

bool shown(const wgswStatus& status, uint16_t part) {
    return (status.parts & part) != 0;
}

void show_part(yvContext* context, uiView* view, bool show) {
    if (!view) return;
    if (show)
        _UIVWMP(context, view);
    else
        _UIVWUN(context, view);
}

// Stores the font measures that lay_out works in. The first label must exist, and this has to run
// again after each font change.
void measure(yvContext* context, wgswStatus& status) {
    // Without a font of their own the parts show the dialog font that the labels are given.
    uiFont* font = status.font ? status.font : view_font(context, status.first_label);
    FontMeasures measures = measure_font(context, font);
    status.line_spacing = measures.line_spacing;
    status.average_width = measures.average_width;
    status.maximum_width = measures.maximum_width;
}

struct Preferred {
    int width = 0, height = 0;
};

// The size a view would like. If it can't be told the result is 0 by 0, so the part takes up no
// room of its own.
Preferred preferred(yvContext* context, uiView* view) {
    uiViewGeometry geometry{};
    if (_UIVWGR(context, view, &geometry) != uiOk) return {};
    return {geometry.answer[2], geometry.answer[3]};
}

// Negative sizes, which a very narrow window can produce, become 0.
uiStatus place(yvContext* context, uiView* view, int x, int y, int width, int height) {
    uiViewAttrs a{};
    a.mask = uiVwPosition | uiVwOuterSize;
    a.x = static_cast<int16_t>(x);
    a.y = static_cast<int16_t>(y);
    a.outerwd = static_cast<int16_t>(std::max(width, 0));
    a.outerht = static_cast<int16_t>(std::max(height, 0));
    return _UIVWS(context, view, &a);
}

/// Works the window's size out from the parts shown (unless the caller gave one) and places the parts.
uiStatus lay_out(yvContext* context, wgswStatus& status) {
    const int a = status.average_width, l = status.line_spacing, g = l / 2;
    int bar_width = bar_width_in_characters * a;
    // One and a half lines, but at least 3 units: with a line spacing of 1 the division gives 1,
    // and an inset of 1 on each side would leave no row to fill.
    const int bar_height = std::max(3 * l / 2, 3);
    Preferred first = preferred(context, status.first_label);
    Preferred second = preferred(context, status.second_label);
    Preferred button = preferred(context, status.button);
    Preferred percent = preferred(context, status.percentage_label);
    first.width += a;
    second.width += a;
    button.width += 2 * a;
    // Set from the font and not from the present text, so that the label is as wide at 5% as at
    // 100%.
    percent.width = percentage_width_in_characters * status.maximum_width;
    const int bar_part_width = bar_width + a + percent.width;
    const int bar_part_height = std::max(bar_height, g / 2 + 1 + percent.height);

    if (!status.size_given) {
        int width = 0, height = g;
        // Adds one shown part: the window gets as wide as the widest part, and the height grows by
        // the part and a gap. With a gap of 8, a bar part of 24 and a button of 28 come to 8 + 32
        // + 36 = 76.
        auto add = [&](uint16_t part, int w, int h) {
            if (!shown(status, part)) return;
            width = std::max(width, w);
            height += h + g;
        };
        add(wgswShowFirstText, first.width, first.height);
        add(wgswShowBar, bar_part_width, bar_part_height);
        add(wgswShowSecondText, second.width, second.height);
        add(wgswShowButton, button.width, button.height);
        uiWindowAttrs size{};
        size.mask = uiWnSize;
        size.wd = static_cast<int16_t>(width + 2 * a);
        size.ht = static_cast<int16_t>(height);
        // The window is sized before the content view is measured, as the parts are placed by the
        // width the content really has.
        if (uiStatus code = _UIWNS(context, status.window, &size)) return code;
    }

    uiViewAttrs inner{};
    inner.mask = uiVwInnerSize;
    if (uiStatus code = _UIVWG(context, status.content, &inner)) return code;
    const int window_width = inner.innerwd;
    // A narrow window shortens the bar and keeps the percentage whole. With a = 8, a bar of 256
    // and a label of 48 the parts need 328; a window 300 wide leaves 300 - 24 - 48 = 228 for the
    // bar.
    if (window_width < 3 * a + bar_width + percent.width) bar_width = std::max(window_width - 3 * a - percent.width, 0);

    int y = g;
    if (shown(status, wgswShowFirstText)) {
        if (uiStatus code = place(context, status.first_label, a, y, window_width - 2 * a, first.height)) return code;
        y += first.height + g;
    }
    if (shown(status, wgswShowBar)) {
        const int x = (window_width - bar_width - percent.width - a) / 2 + a;
        status.bar = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(bar_width),
                      static_cast<int16_t>(bar_height)};
        const int label_y = y + g / 2 + 1;
        if (uiStatus code =
                place(context, status.percentage_label, x + bar_width + a, label_y, percent.width, percent.height))
            return code;
        // Counted from the label's bottom edge. In character cells g is 0 and the label starts one
        // row down; with a label one row high, the extra 1 puts the next part at y + 3, just below
        // the three-row bar.
        y = label_y + percent.height + 5 * g / 3 + (g == 0 ? 1 : 0);
    }
    if (shown(status, wgswShowSecondText)) {
        if (uiStatus code = place(context, status.second_label, a, y, window_width - 2 * a, second.height)) return code;
        y += second.height + g;
    }
    if (shown(status, wgswShowButton)) {
        const int x = (window_width - button.width) / 2;
        if (uiStatus code = place(context, status.button, x, y, button.width, button.height)) return code;
    }
    // The bar is drawn and not a view, so moving it needs the whole content redrawn.
    _UIVWAD(context, status.content, nullptr);
    return uiOk;
}

/// The part of the bar inside its frame.
uiViewRect bar_inside(const wgswStatus& status) {
    const int16_t d = bar_inset(status);
    return {static_cast<int16_t>(status.bar.x + d), static_cast<int16_t>(status.bar.y + d),
            static_cast<int16_t>(std::max(status.bar.width - 2 * d, 0)),
            static_cast<int16_t>(std::max(status.bar.height - 2 * d, 0))};
}

// Takes a new percentage, with values above 100 cut to 100, and updates the label each time. Only
// the inside of the bar is marked for redrawing, and only if the value changed during a run, so a
// work callback may report the same value often at little cost.
uiStatus show_percentage(yvContext* context, wgswStatus& status, uint16_t value) {
    value = std::min(value, maximum_percentage);
    const bool changed = value != status.percentage;
    status.percentage = value;
    // The longest text, "100%", takes five bytes with its end mark.
    char text[8];
    std::snprintf(text, sizeof text, "%d%%", value);
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    label.label = text_of(text);
    uiStatus code = _UILBS(context, status.percentage_label, &label);
    if (status.running && changed) {
        uiViewRect inside = bar_inside(status);
        _UIVWAD(context, status.content, &inside);
    }
    return code;
}

// Stores the look for later drawing and gathers it into one request for the content view, the
// labels and the button. A view that refuses ends the call, and those after it keep their old
// look.
uiStatus apply_look(yvContext* context, wgswStatus& status, const wgswAttrs& a) {
    uiViewAttrs look{};
    if (a.mask & wgswFont) {
        status.font = a.font;
        look.mask |= uiVwFont;
        look.font = a.font;
    }
    if (a.mask & wgswForeground) {
        status.foreground = a.foreground;
        look.mask |= uiVwFgColor;
        look.fgcolor = a.foreground;
    }
    if (a.mask & wgswBackground) {
        status.background = a.background;
        look.mask |= uiVwBgColor;
        look.bgcolor = a.background;
    }
    if (a.mask & wgswDeviceAttributes) {
        status.device_attribute = a.device_attribute;
        status.bar_device_attribute = a.bar_device_attribute;
        look.mask |= uiVwDeviceAttribute;
        look.cmdevat = a.device_attribute;
    }
    if (!look.mask) return uiOk;
    for (uiView* view :
         {status.content, status.first_label, status.second_label, status.percentage_label, status.button}) {
        if (uiStatus code = _UIVWS(context, view, &look)) return code;
    }
    // The window has colours of its own. Only those named in the record are masked in, so the
    // other one is not overwritten.
    if (a.mask & (wgswForeground | wgswBackground)) {
        uiWindowAttrs colours{};
        colours.mask = (a.mask & wgswForeground ? uint32_t{uiWnFgColor} : 0u) |
                       (a.mask & wgswBackground ? uint32_t{uiWnBgColor} : 0u);
        colours.fgcolor = a.foreground;
        colours.bgcolor = a.background;
        if (uiStatus code = _UIWNS(context, status.window, &colours)) return code;
    }
    // Must follow the loop above: with a null font the measures come from the first label, which
    // has to have its new attributes by then.
    if (a.mask & wgswFont) measure(context, status);
    return uiOk;
}

// Collects title, position and size into a single window call, which is left out if none of them
// is given.
uiStatus apply_window(yvContext* context, wgswStatus& status, const wgswAttrs& a) {
    uiWindowAttrs window{};
    if (a.mask & wgswTitle) {
        window.mask |= uiWnTitle;
        window.title = a.title;
    }
    if (a.mask & wgswPosition) {
        window.mask |= uiWnPosition;
        window.x = a.x;
        window.y = a.y;
    }
    if (a.mask & wgswSize) {
        window.mask |= uiWnSize;
        window.wd = a.width;
        window.ht = a.height;
        status.size_given = true;
    }
    return window.mask ? _UIWNS(context, status.window, &window) : uiOk;
}

uiStatus apply_texts(yvContext* context, wgswStatus& status, const wgswAttrs& a) {
    auto set_label = [&](uiView* view, const uiString& text) {
        uiLbAttrs label{};
        label.mask = uiLbLabel;
        label.label = text;
        return _UILBS(context, view, &label);
    };
    if (a.mask & wgswFirstText)
        if (uiStatus code = set_label(status.first_label, a.first_text)) return code;
    if (a.mask & wgswSecondText)
        if (uiStatus code = set_label(status.second_label, a.second_text)) return code;
    if (a.mask & wgswButtonLabel) {
        uiPbAttrs button{};
        button.mask = uiPbLabel;
        button.label = a.button_label;
        if (uiStatus code = _UIPBS(context, status.button, &button)) return code;
    }
    return uiOk;
}

// Applies a record to the window, at creation and later. The parts, look and texts come before the
// layout because lay_out asks each view for its preferred size. The first failure ends the call
// with the earlier changes in place; the callbacks and user data are then still the old ones.
uiStatus set_status(yvContext* context, wgswStatus& status, const wgswAttrs& a) {
    if (a.mask & wgswParts) {
        status.parts = a.parts;
        show_part(context, status.first_label, shown(status, wgswShowFirstText));
        show_part(context, status.second_label, shown(status, wgswShowSecondText));
        // The percentage label goes with the bar, which has no view to show or hide.
        show_part(context, status.percentage_label, shown(status, wgswShowBar));
        show_part(context, status.button, shown(status, wgswShowButton));
    }
    if (a.mask & look_bits)
        if (uiStatus code = apply_look(context, status, a)) return code;
    if (uiStatus code = apply_window(context, status, a)) return code;
    if (uiStatus code = apply_texts(context, status, a)) return code;
    if (a.mask & wgswPercentage)
        if (uiStatus code = show_percentage(context, status, a.percentage)) return code;
    if (a.mask & wgswUserData) status.user_data = a.user_data;
    if (a.mask & wgswCancelCallback) status.cancel = a.cancel;
    if (a.mask & wgswWorkCallback) status.work = a.work;
    // Nothing is placed again during a run. Texts, fonts and parts do change then, but the views
    // keep their places until a later call with a layout bit while the window is not running.
    if (!status.running && (a.mask & layout_bits)) return lay_out(context, status);
    return uiOk;
}

uiStatus copy_label(yvContext* context, uiView* view, uiString& out) {
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    if (uiStatus code = _UILBG(context, view, &label)) return code;
    out = label.label;  // a client copy, now the caller's
    return uiOk;
}

// Answers what the mask asks for. The strings are client copies that the caller releases with
// _WGSWF.
uiStatus get_status(yvContext* context, wgswStatus& status, wgswAttrs& a) {
    if (a.mask & (wgswTitle | wgswPosition | wgswSize)) {
        uiWindowAttrs window{};
        window.mask = (a.mask & wgswTitle ? uint32_t{uiWnTitle} : 0u) |
                      (a.mask & wgswPosition ? uint32_t{uiWnPosition} : 0u) |
                      (a.mask & wgswSize ? uint32_t{uiWnSize} : 0u);
        if (uiStatus code = _UIWNG(context, status.window, &window)) return code;
        // Asking for any one of these writes all five fields, but only those whose bits were set
        // carry an answer.
        a.title = window.title;
        a.x = window.x;
        a.y = window.y;
        a.width = window.wd;
        a.height = window.ht;
    }
    if (a.mask & wgswForeground) a.foreground = status.foreground;
    if (a.mask & wgswBackground) a.background = status.background;
    if (a.mask & wgswFont) a.font = status.font;
    if (a.mask & wgswParts) a.parts = status.parts;
    if (a.mask & wgswPercentage) a.percentage = status.percentage;
    if (a.mask & wgswSecondText)
        if (uiStatus code = copy_label(context, status.second_label, a.second_text)) return code;
    if (a.mask & wgswFirstText)
        if (uiStatus code = copy_label(context, status.first_label, a.first_text)) return code;
    if (a.mask & wgswButtonLabel) {
        uiPbAttrs button{};
        button.mask = uiPbLabel;
        if (uiStatus code = _UIPBG(context, status.button, &button)) return code;
        a.button_label = button.label;
    }
    if (a.mask & wgswUserData) a.user_data = status.user_data;
    if (a.mask & wgswCancelCallback) a.cancel = status.cancel;
    if (a.mask & wgswWorkCallback) a.work = status.work;
    if (a.mask & wgswDeviceAttributes) {
        a.device_attribute = status.device_attribute;
        a.bar_device_attribute = status.bar_device_attribute;
    }
    return uiOk;
}

// Empty and negative areas are skipped, so draw_bar needn't test for 0% or 100%. The drawing
// colour stays changed afterwards.
void fill(yvContext* context, const uiRect& area, uint32_t colour) {
    if (area.width <= 0 || area.height <= 0) return;
    _UIGRSF(context, static_cast<int32_t>(colour));
    _UIOFRT(context, &area);
}

// Draws the frame and both halves of the bar on each expose, whatever area was damaged.
void draw_bar(yvContext* context, wgswStatus& status, const uiEvent& event) {
    // The background is painted only for damage that starts at the origin. The redraw asked for by
    // show_percentage starts inside the bar, so it leaves the surroundings alone and does not
    // flicker.
    if (event.data.expose.x == 0 && event.data.expose.y == 0) {
        uiRect all{event.data.expose.x, event.data.expose.y, event.data.expose.width, event.data.expose.height};
        fill(context, all, status.background);
    }
    uiFrameAttrs frame{};
    frame.mask = uiFrPosition | uiFrSize | uiFrThickness | uiFrStyle;
    frame.x = status.bar.x;
    frame.y = status.bar.y;
    frame.width = status.bar.width;
    frame.height = status.bar.height;
    frame.thickness = frame_thickness;
    frame.style = frame_sunken;
    if (!status.bevel) {
        uiFrameAttrs plain{};
        // Without a bevel _UIFRDF works out a plain frame from the wanted one, and that one is
        // drawn instead.
        _UIFRDF(context, &frame, &plain);
        frame = plain;
    }
    _UIGRSF(context, static_cast<int32_t>(status.foreground));
    _UIOFR(context, &frame);

    const uiViewRect inside = bar_inside(status);
    // Multiplies before dividing to keep the precision: 248 wide at 33% is 8184 / 100 = 81.
    int filled = static_cast<int>(static_cast<int32_t>(inside.width) * status.percentage / maximum_percentage);
    // A bar that has begun shows at least one unit, even where the division gives 0, as for 1% of
    // 50.
    if (status.percentage != 0) filled = std::max(filled, 1);
    fill(context, {inside.x, inside.y, static_cast<int16_t>(filled), inside.height}, status.foreground);
    // The rest is painted too, here 248 - 81 = 167 units, which wipes out the old filling when the
    // percentage goes down.
    fill(
        context,
        {static_cast<int16_t>(inside.x + filled), inside.y, static_cast<int16_t>(inside.width - filled), inside.height},
        status.background);
}

// Serves both the content view and the button and tells them apart by the event's target. The
// mapped event asks for the first draw, and each draw handled during a run asks for the next,
// which keeps the work going.
void status_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* status = reinterpret_cast<wgswStatus*>(user_data);
    if (!status || !event) return;
    const bool from_content = event->target == status->content;
    switch (event->op) {
        case uiOpViewMapped:
            if (from_content) _UIVWUP(context, status->content);
            break;
        case uiOpDraw:
            // A draw that arrives outside a run asks for no other, so the chain of work calls ends
            // here.
            if (!from_content || !status->running) break;
            // The status must still exist when the callback returns, because running is read next.
            // To stop from inside it the callback uses _WGSWHI, not _WGSWD.
            if (status->work) status->work(context, status, status->user_data);
            // The work callback may have ended the run or destroyed nothing of ours: ask again only while running.
            if (status->running) _UIVWUP(context, status->content);
            break;
        case uiOpExpose:
            if (from_content && shown(*status, wgswShowBar)) draw_bar(context, *status, *event);
            break;
        case uiOpButtonActivated:
            if (event->target != status->button) break;
            // The callback is told of the press but can't refuse it: the run ends and the window
            // is hidden in any case. As above, it must leave the status alive.
            if (status->cancel) status->cancel(context, status, status->user_data);
            status->running = false;
            _UIWNHI(context, status->window);
            break;
        default:
            break;
    }
}

/// The parts the caller's record gives when it names none.
uint16_t parts_given(const wgswAttrs& a) {
    // Parts that are named explicitly are taken as they are, even if none are set.
    if (a.mask & wgswParts) return a.parts;
    uint16_t parts = 0;
    // Each value given brings its own part along: a percentage and a first text show the bar and
    // the first label, but no button. A record with none of them gets the second label and the
    // button.
    if (a.mask & wgswPercentage) parts |= wgswShowBar;
    if (a.mask & wgswSecondText) parts |= wgswShowSecondText;
    if (a.mask & wgswButtonLabel) parts |= wgswShowButton;
    if (a.mask & wgswFirstText) parts |= wgswShowFirstText;
    return parts ? parts : default_parts;
}

// Asks the class of drawn views which attributes it supports: _UIVWU gets a mask with just the
// bevel bit, and the bit is still there afterwards if bevels are supported.
bool drawn_views_keep_bevel(yvContext* context) {
    uiViewAttrs probe{};
    probe.mask = uiVwBorderBevel;
    _UIVWU(context, _UIDNVC(context), &probe);
    return (probe.mask & uiVwBorderBevel) != 0;
}

// Makes a label with no text and no callback. Text and look come later from set_status, and build
// checks the result for null.
uiView* make_label(yvContext* context, wgswStatus& status, uint16_t alignment) {
    uiViewAttrs generic{};
    uiLbAttrs label{};
    label.mask = uiLbAlignment;
    label.alignment = alignment;
    return _UILBC(context, status.content, &generic, &label);
}

// Makes the window and all the parts, shown or not, so set_status never has to create one. On
// false some members may be set already; the caller cleans up with destroy_status.
bool build(yvContext* context, wgswStatus& status) {
    status.bevel = drawn_views_keep_bevel(context);
    uiWindowAttrs window{};
    // The bits for resizing and closing are in the mask while their fields stay 0, which turns
    // both off.
    window.mask = uiWnType | uiWnModality | uiWnTitle | uiWnCanResize | uiWnCanClose;
    window.type = window_kind_dialog;
    window.modality = uiModal;
    window.title = text_of(default_title);
    status.window = _UIWNC(context, &window);
    if (!status.window) return false;
    status.content = _UIWNGC(context, status.window);
    if (!status.content) return false;

    uiViewAttrs content{};
    content.mask = uiVwCallback | uiVwClearDamage | uiVwDeviceAttribute;
    content.callback = status_callback;
    content.userdata = reinterpret_cast<uintptr_t>(&status);
    if (_UIVWS(context, status.content, &content) != uiOk) return false;

    uiViewAttrs button_generic{};
    button_generic.mask = uiVwCallback;
    button_generic.callback = status_callback;
    button_generic.userdata = reinterpret_cast<uintptr_t>(&status);
    uiPbAttrs button{};
    button.mask = uiPbLabel | uiPbIsDefault;
    button.label = text_of(default_button);
    // Makes this the default button of the dialog.
    button.isdefault = 1;
    status.button = _UIPBC(context, status.content, &button_generic, &button);
    status.first_label = make_label(context, status, uiLbLeft);
    status.percentage_label = make_label(context, status, uiLbCentre);
    status.second_label = make_label(context, status, uiLbCentre);
    // Checked together once all four calls are done, as each of them needs only the content view.
    if (!status.button || !status.first_label || !status.percentage_label || !status.second_label) return false;

    // The look the window came with is the starting point, so draw_bar and get_status have real
    // values even if the caller never sets any.
    uiViewAttrs look{};
    look.mask = uiVwFont | uiVwFgColor | uiVwBgColor;
    if (_UIVWG(context, status.content, &look) != uiOk) return false;
    status.font = look.font;
    status.foreground = look.fgcolor;
    status.background = look.bgcolor;
    status.device_attribute = default_device_attribute;
    status.bar_device_attribute = default_bar_device_attribute;
    // Comes last because it needs both the font read above and the first label.
    measure(context, status);
    return true;
}

// Takes down a status, complete or left half built by a failed build. The window goes first and
// the memory last.
void destroy_status(yvContext* context, wgswStatus* status) {
    if (status->window) {
        // A callback bit with a null callback detaches status_callback, so no event sent while the
        // window is being destroyed can reach the status. The labels never had a callback.
        uiViewAttrs quiet{};
        quiet.mask = uiVwCallback;
        if (status->button) _UIVWS(context, status->button, &quiet);
        if (status->content) _UIVWS(context, status->content, &quiet);
        status->running = false;
        _UIWND(context, status->window);
    }
    // The object was made by placement new in toolkit memory, so it is destroyed by hand and its
    // block given back to the same allocator.
    status->~wgswStatus();
    _UIAPCFR(context, status);
}

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

// Creates the window without showing it. On any failure everything made so far is destroyed and
// the result is null.
DEFKIT_API wgswStatus* _WGSWC(yvContext* context, const wgswAttrs* attributes) {
    void* block = _UIAPCAL(context, sizeof(wgswStatus));
    if (!block) return nullptr;
    auto* status = new (block) wgswStatus{};
    static const wgswAttrs none{};
    // A copy, because the parts and the mask are filled in below and the caller's record is const.
    wgswAttrs a = attributes ? *attributes : none;
    if (!build(context, *status)) {
        destroy_status(context, status);
        return nullptr;
    }
    a.parts = parts_given(a);
    // Always set, so that set_status shows the chosen parts and lays the window out even for an
    // empty record.
    a.mask |= wgswParts;
    if (set_status(context, *status, a) != uiOk) {
        destroy_status(context, status);
        return nullptr;
    }
    return status;
}

// May be called during a run, for instance from the work callback to move the percentage on.
DEFKIT_API int _WGSWS(yvContext* context, wgswStatus* status, const wgswAttrs* attributes) {
    if (!status || !attributes) return uiFailed;
    return set_status(context, *status, *attributes);
}

DEFKIT_API int _WGSWG(yvContext* context, wgswStatus* status, wgswAttrs* attributes) {
    if (!status || !attributes) return uiFailed;
    return get_status(context, *status, *attributes);
}

// Releases the strings that _WGSWG answered. It goes by the mask, which must still be the one used
// for that call.
DEFKIT_API void _WGSWF(yvContext* context, wgswAttrs* attributes) {
    if (!attributes) return;
    if (attributes->mask & wgswTitle) clear_string(context, attributes->title);
    if (attributes->mask & wgswSecondText) clear_string(context, attributes->second_text);
    if (attributes->mask & wgswButtonLabel) clear_string(context, attributes->button_label);
    if (attributes->mask & wgswFirstText) clear_string(context, attributes->first_text);
}

// Shows the window and returns only when its event loop ends. A call made during a run, such as
// one from a callback, returns uiOk at once and starts no second loop.
DEFKIT_API int _WGSWRU(yvContext* context, wgswStatus* status) {
    if (!status) return uiFailed;
    if (status->running) return uiOk;
    if (uiStatus code = _UIWNSH(context, status->window)) return code;
    // Set before the loop starts, since draw events that find it false do no work.
    status->running = true;
    uiStatus result = _UIWNRU(context, status->window);
    // Cleared again for a loop that ended in some other way than by the button or _WGSWHI. The
    // status is written here, so it must not be destroyed during the run.
    status->running = false;
    return result;
}

// Ends a run from the program's side. The flag is cleared before the window is hidden, so a work
// callback that calls this is not called again.
DEFKIT_API int _WGSWHI(yvContext* context, wgswStatus* status) {
    if (!status) return uiFailed;
    status->running = false;
    return _UIWNHI(context, status->window);
}

DEFKIT_API void _WGSWD(yvContext* context, wgswStatus* status) {
    if (status) destroy_status(context, status);
}
