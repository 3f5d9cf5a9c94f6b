// VIEWKIT: Menus, pop-up menus, menu bars, menu commands and keys, owner-drawn items.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
