// The file store's operations for the library's upper layers live in the public header, beside the exported ones.
#pragma once

#include <objstore/objstore.h>
