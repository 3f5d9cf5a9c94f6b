// VIEWKIT: Alerts, the file dialog, the colour dialog and window fonts.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
