// VIEWKIT: The image transfer engine, its sources and consumers, the colour quantizer and the dithering stages.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
