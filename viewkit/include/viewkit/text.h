// VIEWKIT: Text drawing, measuring and caret movement, bidirectional text, clipboard text, frames and separators.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
