// VIEWKIT: Window procedures, the modal run, window display and layout, window menus and native access, the window system's further attributes.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
