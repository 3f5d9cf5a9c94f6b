#pragma once
// The language services: character sets and conversion.

#include <platform/lang/charset.h>
#include <platform/lang/convert.h>
