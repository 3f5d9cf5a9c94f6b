// VIEWKIT: Focus, selection, the edit target and the clipboard, view events, drawing and damage, further view attributes.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
