// VIEWKIT: Native-control views, the common pattern of control classes, the scroll bar and the drawn view.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
