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
    uivbValueRefused = 4177,     // no such property, or the control refused the value
    uivbNotConvertible = 4181,   // no conversion between the two kinds
    uivbBadKind = 4182,          // a value kind above 8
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

/// Value kinds: 1 text, 2 integer, 3 boolean, 4 handle, 5 enumeration, 6 real, 7 colour, 8 picture; kind 0
/// names a property value of the property type in the high byte of the type word.
/// Converts the value at `source` (kind 1: the address of a text pointer; kinds 2 to 5 and 7: a 32-bit
/// integer; 6: a single real; 0: the property's own storage) to the kind in *kind_cell, or to the type's
/// default kind when that is 0 (written back). The result, on the context's heap, goes to *value: for text a
/// toolkit string, else a pointer-sized cell holding the integer, real or picture. uivbBadKind for a kind
/// above 8, uivbNotConvertible where no conversion exists. Free it with _UIVBCVF.
VBXHOST_API uivbStatus _UIVBCV(yvContext* context, uiView* view, uint16_t type_word, const void* source,
                               uint16_t* kind_cell, void** value);
/// Frees a result of _UIVBCV of the given kind and clears *value; other kinds are ignored. Always uivbOk.
VBXHOST_API uivbStatus _UIVBCVF(yvContext* context, uint16_t kind, void** value);

/// The text that a control stored for an error code with VBSETERRORMESSAGE, or an empty text. It stays valid
/// while the library is loaded.
VBXHOST_API const char* _UIVBZGETERRORMESSAGE(uint16_t code);

#ifdef __cplusplus
}
#endif
