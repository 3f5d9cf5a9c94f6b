// VIEWKIT: Checkboxes, radio buttons, push buttons and labels.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
