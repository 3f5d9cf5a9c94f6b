// The icon push button (class "iconpb"): a push button that shows a named toolkit icon in a two-pixel bevel
// that sinks while it is pressed. It reports to the view's callback with client events whose target is the
// button: a press, the click (release while pressed inside), and the pointer leaving and coming back while
// pressed. It is never saved in resources. The family's shared rules are in <defkit/controls.h>.
#pragma once

#include <defkit/controls.h>

enum {
    wgipOpClick = 0x8FF0,
    wgipOpLeft = 0x8FF8,
    wgipOpReturned = 0x8FF9,
    wgipOpPressed = 0x8FFA,
};

enum { wgipIconName = 0x1 };

typedef struct wgipAttrs {
    uint32_t mask;
    uiString icon;  // the toolkit icon's name
} wgipAttrs;

DEFKIT_API uint16_t _WGIPSU(yvContext* context);
DEFKIT_API uiViewClass* _WGIPVC(yvContext* context);
/// A new button; without a size in the generic record it takes the icon's size plus 5 each way (32 by 32 for
/// an icon that cannot be measured). Null on failure.
DEFKIT_API uiView* _WGIPC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgipAttrs* attributes);
/// With the icon name bit, the name becomes a copy of the given one and the button is redrawn: 0 or 13.
DEFKIT_API uint16_t _WGIPS(yvContext* context, uiView* view, wgipAttrs* attributes);
/// With the icon name bit, a client copy of the name (free it with _WGIPF): 0 or 13.
DEFKIT_API uint16_t _WGIPG(yvContext* context, uiView* view, wgipAttrs* attributes);
DEFKIT_API void _WGIPF(yvContext* context, wgipAttrs* attributes);
/// Does nothing.
DEFKIT_API void _WGIPU(yvContext* context, wgipAttrs* attributes);
/// Queues the click event for the button, as if it had been clicked: the toolkit's result.
DEFKIT_API uiStatus _WGIPNO(yvContext* context, uiView* view);
