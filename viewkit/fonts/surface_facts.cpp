// What the fonts learn of a drawing surface, and the font services the graphic context draws with.
#include "font_objects.h"
#include "graphics/graphics_state.h"

namespace viewkit {

bool describe_surface(yvContext*, uiSurface* surface, SurfaceFacts* facts) {
    if (!surface || !facts) return false;
    *facts = SurfaceFacts{};
    facts->kind = surface->kind;
    if (surface->kind != surface_view) facts->dc = surface->dc;
    // A printer's driver and device names come with the printer surfaces of printing; until then every
    // printer uses the tables of all printers.
    return true;
}

uiSurface* display_surface(yvContext* context) {
    graphics::Graphics* g = graphics::graphics_of(context);
    return g ? &g->display : nullptr;
}

void provide_font_services() {
    graphics::FontServices& services = graphics::font_services();
    services.system_font = [](yvContext* context) { return standard_font(context, standard_system); };
    services.native_font = font_handle;
    services.surface_font = default_font;
}

}  // namespace viewkit
