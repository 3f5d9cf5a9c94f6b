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

// Exported data: a declaration in C as in C++, where the linkage specification already makes it one.
#ifdef __cplusplus
#define DEFKIT_DATA DEFKIT_API
#else
#define DEFKIT_DATA DEFKIT_API extern
#endif
