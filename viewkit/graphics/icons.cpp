// Icons: named pictures resolved once per application into a screen icon or a printer bitmap.
#include "graphics_state.h"

namespace viewkit::graphics {

void release_icon_cache(yvContext*) {}

}  // namespace viewkit::graphics
