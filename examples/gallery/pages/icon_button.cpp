// The icon push button page: buttons with the toolkit's own icons, one of them disabled; clicks are logged.
#include <defkit/defkit.h>

#include "../page_views.h"

namespace {

// Holds the buttons between enter, which fills it, and leave, which drops them.
gallery::PageViews views;

void on_click(yvContext*, uiEvent* event, uintptr_t which) {
    if (event->op == wgipOpClick) gallery::log("icon button " + std::to_string(which) + " clicked");
}

uiView* button(gallery::Canvas& canvas, int16_t x, const char* icon, uintptr_t which, bool enabled = true) {
    uiViewAttrs at = gallery::placed(x, 16, 0, 0, on_click, which);
    // The enabled flag is put in the mask only to switch a button off; otherwise the attribute is
    // left unset.
    if (!enabled) {
        at.mask |= uiVwEnabled;
        at.enabled = 0;
    }
    wgipAttrs a{};
    a.mask = wgipIconName;
    a.icon = gallery::text(icon);
    return _WGIPC(canvas.context, canvas.view, &at, &a);
}

void enter(gallery::Canvas& canvas) {
    _WGIPSU(canvas.context);
    const char* icons[] = {"CUTM", "COPYM", "PASTEM", "HELPL", "PRINTL"};
    int16_t x = 16;
    // Numbers the buttons from 1, as the log shows them. The bound must match icons. x goes from
    // 16 in steps of 48 and is 256 after the loop, where the disabled sixth button then stands.
    for (uintptr_t i = 0; i < 5; ++i, x += 48) views.keep(canvas, button(canvas, x, icons[i], i + 1));
    views.keep(canvas, button(canvas, x, "QUITL", 6, false));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Icon buttons", 45, draw, nullptr, enter, leave);
