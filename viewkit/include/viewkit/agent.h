// VIEWKIT: The test-automation query interface.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
