// The export macro shared by every header of the resource library.
#pragma once

#ifdef __cplusplus
#define DEFKIT_EXTERN_C extern "C"
#else
#define DEFKIT_EXTERN_C
#endif

#if defined(DEFKIT_BUILDING)
#define DEFKIT_API DEFKIT_EXTERN_C __attribute__((visibility("default")))
#else
#define DEFKIT_API DEFKIT_EXTERN_C
#endif
