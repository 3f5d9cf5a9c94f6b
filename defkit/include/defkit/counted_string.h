// Counted strings of the composite controls: copies of uiString texts in client memory (_UIAPCAL), always
// NUL-terminated with their length stored. A string made here is released with _WGSTRCLEAR (or _WGSTRFREE for
// a record made by _WGSTRDUP); the character set is copied from the source.
#pragma once

#include <defkit/api.h>
#include <viewkit/viewkit.h>

enum { wgStrNoMemory = 13 };

/// A new client-memory record holding a copy of the source; null when memory fails (nothing left behind).
DEFKIT_API uiString* _WGSTRDUP(yvContext* context, const uiString* source);
/// Copies the source into the destination: 0, or 13 when memory fails (the destination's text is then null).
/// The destination's previous text is not released. A null source text gives an empty string.
DEFKIT_API int _WGSTRCOPY(yvContext* context, uiString* destination, const uiString* source);
/// Appends the source's text to the destination's: 0, or 13 when memory fails (the destination unchanged).
/// The destination keeps its character set.
DEFKIT_API int _WGSTRAPPEND(yvContext* context, uiString* destination, const uiString* source);
/// Releases the text, then sets the text to null and the length to 0; the character set stays. Always 0.
DEFKIT_API int _WGSTRCLEAR(yvContext* context, uiString* string);
/// Releases the text and the record of a string made by _WGSTRDUP; null does nothing.
DEFKIT_API void _WGSTRFREE(yvContext* context, uiString* string);
