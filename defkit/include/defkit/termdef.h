// Terminal definitions: binding strings and the key-name tables they are written with, the platform names and
// the resource-name builders of bind tables.
#pragma once

#include <defkit/api.h>
#include <suppkit/suppkit.h>
#include <viewkit/types.h>

#include <stddef.h>
#include <stdint.h>

/// A standard key name and its toolkit key number; rows in ascending byte order, closed by {NULL, 0}.
typedef struct yvtKeyName {
    const char* name;
    uint16_t number;
} yvtKeyName;

/// A modifier name and its mask; rows in ascending byte order, closed by {NULL, 0}.
typedef struct yvtModifierName {
    const char* name;
    uint32_t mask;
} yvtModifierName;

enum {
    yvtOk = 0,
    yvtNoMemory = 1,
    yvtNoKey = 2000,     // the binding string names no key at all
    yvtBadKey = 2001,    // a word that is no key, or keys joined by "+"
    yvtBadArgument = 2002,
};

enum {
    yvtPlatformMotif = 1,
    yvtPlatformMacintosh,
    yvtPlatformWindows,
    yvtPlatformPm,
    yvtPlatformCharmode,
    yvtPlatformBlockmode,
    yvtPlatformX,
    yvtPlatformOpenlook,
};

DEFKIT_API const yvtKeyName _YVTKSKP[];
DEFKIT_API const yvtModifierName _YVTKMDP[];

/// Parses a binding string ("CONTROL+X", "SHIFT F3 F4", "'a'", "\"Num Lock\"") into binding->keys (a new
/// array, free with _KAZCFR) and binding->key_count; binding->mask is left alone. On failure keys is null and
/// `message` (when given with a size above 0) holds the word that failed, cut to size - 1 characters; on
/// success it holds an empty text. Answers yvtOk, yvtNoMemory, yvtNoKey, yvtBadKey or yvtBadArgument.
DEFKIT_API int _YVTPRS(yvContext* context, const uiString* text, yvBinding* binding, char* message, size_t size);
/// The platform's short name for a platform code: 0, or 1 when the code is unknown (out untouched).
DEFKIT_API int _YVTPFGN(yvContext* context, uint16_t platform, const char** out_name);
/// first-second into `buffer`, or into a new block (free with free()) when buffer is null. The buffer must hold
/// both words, the hyphen and the NUL.
DEFKIT_API char* _YVTUBSN(const char* first, const char* second, char* buffer);
/// first-second-third, as _YVTUBSN.
DEFKIT_API char* _YVTUBTN(const char* first, const char* second, const char* third, char* buffer);
