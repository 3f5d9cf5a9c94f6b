// VIEWKIT: Drawing surfaces and graphic contexts, fill patterns, pixmaps, bitmaps, icons, colours, colormaps and colour tables.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
