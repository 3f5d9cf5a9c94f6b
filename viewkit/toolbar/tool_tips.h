// Tool tips of toolbar buttons: while the pointer rests on a button, a small pale-yellow window beside it
// shows the button's label, and the toolbar reports that help for the button's command begins. One tip
// window, one colormap, one toolbar font and two timers serve all toolbars of an application; they are made
// by the first toolbar and kept until the toolbar class goes. The poll timer runs only while a tip is shown,
// so an idle application does nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include <viewkit/viewkit.h>

namespace viewkit::toolbar {

/// What a tip needs to know of its button, as the toolbar describes it.
struct TipButton {
    int16_t x = 0, y = 0, width = 0, height = 0;  // the button box, in view coordinates
    std::string_view label;
    uiFont* font = nullptr;
    bool tips_wanted = false;  // the toolbar shows tips (not labels, not neither)
    bool horizontal = true;
};

// Asked of the toolbar (toolbar.cpp): the button of a laid-out entry, and its item help.
bool tip_button(yvContext* context, uiView* toolbar, std::size_t entry, TipButton* out);
void tip_help_begins(yvContext* context, uiView* toolbar, std::size_t entry);
void tip_help_ends(yvContext* context, uiView* toolbar);

/// Makes what is still missing of the application's tip window, colormap, timers and toolbar font;
/// uiFailed when a part cannot be made.
uiStatus make_tip_resources(yvContext* context);
/// The font of toolbars that name none (null before the resources are made).
uiFont* toolbar_font(yvContext* context);
/// The pointer moved over an entry: the tip for it is shown once the pointer has rested there for the delay.
void start_tip_delay(yvContext* context, uiView* toolbar, std::size_t entry);
/// Hides the tip of this toolbar (nothing when the tip belongs to another one) and ends its help.
void cancel_tip(yvContext* context, uiView* toolbar);
/// Hides the tip that shows, whichever toolbar it belongs to, and ends its help (before a modal dialog).
void cancel_showing_tip(yvContext* context);
/// Checks now that the pointer still rests on the tip's button; when not, the toolbar is told the pointer
/// left it.
void check_tip_pointer(yvContext* context);
/// The toolbar class goes: the tip window, colormap and timers are freed.
void release_tips(yvContext* context);

}  // namespace viewkit::toolbar
