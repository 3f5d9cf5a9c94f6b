// VIEWKIT: Fonts, the font alias file and the font-name mapper.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
