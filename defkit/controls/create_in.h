// The create operation every composite family exports: a view of the family's class through the toolkit.
#pragma once

#include <viewkit/viewkit.h>

namespace defkit::controls {

/// A new view of the class below the parent (a null generic record counts as empty); null without a class or
/// when the class's create method fails.
inline uiView* create_in(yvContext* context, uiViewClass* view_class, uiView* parent, uiViewAttrs* generic,
                         void* attributes) {
    if (!view_class) return nullptr;
    uiViewAttrs none{};
    return _UIVWC(context, view_class, parent, generic ? generic : &none, attributes);
}

}  // namespace defkit::controls
