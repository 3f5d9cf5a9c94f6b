// The ODBC driver manager and Debian's SQLite driver leave small allocations behind at every connect and
// disconnect; the leak checker looks away while an ODBC test runs.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void foreign_leaks_begin() { __lsan_disable(); }
inline void foreign_leaks_end() { __lsan_enable(); }
#else
inline void foreign_leaks_begin() {}
inline void foreign_leaks_end() {}
#endif
