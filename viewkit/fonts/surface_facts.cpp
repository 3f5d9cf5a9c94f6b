// Stand-ins for what the drawing surfaces tell the fonts. The surfaces' own definitions take their place
// when they are linked in; until then every surface is drawn on like the display.
#include "font_objects.h"

namespace viewkit {

__attribute__((weak)) bool describe_surface(yvContext*, uiSurface*, SurfaceFacts*) {
    return false;
}

__attribute__((weak)) uiSurface* display_surface(yvContext*) {
    return nullptr;
}

}  // namespace viewkit
