// VIEWKIT: Fields, text edits, display-only fields, the edit text services and the pop-up list's edit field.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
