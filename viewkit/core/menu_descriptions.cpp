// Releasing the menu descriptions that get operations hand out in client memory.
#include <viewkit/viewkit.h>

VIEWKIT_API void _UIMNF(yvContext* context, uiMenuDesc* menu) {
    if (!menu || menu->nitems == 0 || !menu->items) return;
    for (uint16_t i = 0; i < menu->nitems; ++i) {
        if (!menu->items[i]) continue;
        _UIMNIF(context, menu->items[i]);
        _UIAPCFR(context, menu->items[i]);
        menu->items[i] = nullptr;
    }
    _UIAPCFR(context, menu->items);
    menu->items = nullptr;
    menu->nitems = 0;
}

VIEWKIT_API void _UIMNIF(yvContext* context, uiMenuItemAttrs* item) {
    if (!item) return;
    if (item->mask & uiMiSubmenu) _UIMNF(context, &item->submenu);
    if (item->mask & uiMiLabel) _UIZUTSTRINGFREECLIENT(context, &item->label);
    if (item->mask & uiMiIcon) _UIZUTSTRINGFREECLIENT(context, &item->icon);
    if ((item->mask & uiMiFont) && item->font) {
        _UIAPCFR(context, item->font);
        item->font = nullptr;
    }
}

VIEWKIT_API void _UIMNIU(yvContext*, uiMenuItemAttrs* item) {
    if (item) item->mask &= ~static_cast<uint32_t>(uiMiTearOff);
}
