// VBXHOST, the custom-control host: custom controls kept in separately built control files (shared objects
// with the suffix ".VBX", see <vbxhost/control.h>) live inside toolkit windows. This header is the application's
// side. Every operation takes the application's context block first; no exception leaves the library.
#pragma once

#include <stdint.h>

#include <viewkit/viewkit.h>
#include <vbxhost/control.h>

#ifdef __cplusplus
#define VBXHOST_EXTERN_C extern "C"
#else
#define VBXHOST_EXTERN_C
#endif

#if defined(VBXHOST_BUILDING)
#define VBXHOST_API VBXHOST_EXTERN_C __attribute__((visibility("default")))
#else
#define VBXHOST_API VBXHOST_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int uivbStatus;

enum {
    uivbOk = 0,
    uivbNoMemory = 12,
    uivbFileUnusable = 4180,  // the control file's name is unusable, or the file is not a loadable control
    uivbNoFileName = 4185,    // no control file was named
    uivbNoModelOfClass = 4192,
    uivbNoModel = 4193,
};

/// Lists the class names of the models that the control file `file` registers, in registration order: the
/// names go to `*array` (toolkit strings in an array of the context's heap) and their number to `*count`.
/// A name without '.' gets ".VBX" appended; a bare name is looked for in the current directory. A file that
/// cannot be used as a control (not this machine's shared object, unloadable, name longer than 128
/// characters) gives uivbFileUnusable with the outputs zeroed. Free the result with _UIVBCNF.
VBXHOST_API uivbStatus _UIVBCNE(yvContext* context, const uiString* file, int16_t* count, uiString** array);
/// Frees a result of _UIVBCNE: each string, then the array. Always uivbOk.
VBXHOST_API uivbStatus _UIVBCNF(yvContext* context, int16_t count, uiString* array);

/// The text that a control stored for an error code with VBSETERRORMESSAGE, or an empty text. It stays valid
/// while the library is loaded.
VBXHOST_API const char* _UIVBZGETERRORMESSAGE(uint16_t code);

#ifdef __cplusplus
}
#endif
