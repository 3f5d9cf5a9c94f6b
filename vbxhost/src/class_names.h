#pragma once

#include <vbxhost/vbxhost.h>

namespace vbxhost {

/// The class names of the models that a control file registers; see _UIVBCNE.
uivbStatus list_classes(yvContext* context, const uiString* file, int16_t* count, uiString** array);
/// Frees a list of list_classes.
void free_classes(yvContext* context, int16_t count, uiString* array);

}  // namespace vbxhost
