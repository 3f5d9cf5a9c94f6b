/* The loading half of a library whose implementation is loaded on first use. cmake/lazy_calls.cmake writes the
 * other half: a symbol for every exported function of the implementation, each jumping through a slot of
 * querline_lazy_slots. Every slot starts at a stub that calls querline_lazy_resolve; the first call loads the
 * implementation from the folder that holds this library, points every slot at its function and returns the
 * one asked for. A program that never calls the library never maps the implementation or what it needs.
 *
 * Built once for each such library, with LAZY_LIBRARY (this library's file name, for messages) and
 * LAZY_IMPLEMENTATION (the file name of the implementation) defined. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define HIDDEN __attribute__((visibility("hidden")))

extern HIDDEN void* querline_lazy_slots[];
extern HIDDEN const char* const querline_lazy_names[];
extern HIDDEN const unsigned long querline_lazy_count;

HIDDEN void* querline_lazy_resolve(unsigned long index);

static pthread_mutex_t lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static int loaded;
static int loading;
static char implementation[PATH_MAX];

/* Nothing can be returned to a caller that called a function of its own: without the implementation the
 * program cannot go on, as when the loader misses a library at the start. */
static void give_up(const char* what, const char* detail) {
    fprintf(stderr, "%s: %s%s%s\n", LAZY_LIBRARY, what, detail ? ": " : "", detail ? detail : "");
    abort();
}

/* The implementation lies beside this library, in the build tree as once installed. */
static void find_implementation(void) {
    Dl_info info;
    if (!dladdr((void*)querline_lazy_slots, &info) || !info.dli_fname) give_up("cannot find its own file", NULL);
    const char* slash = strrchr(info.dli_fname, '/');
    size_t folder = slash ? (size_t)(slash - info.dli_fname) + 1 : 0;
    if (folder + sizeof LAZY_IMPLEMENTATION > sizeof implementation) give_up("path too long", info.dli_fname);
    memcpy(implementation, info.dli_fname, folder);
    memcpy(implementation + folder, LAZY_IMPLEMENTATION, sizeof LAZY_IMPLEMENTATION);
}

HIDDEN void* querline_lazy_resolve(unsigned long index) {
    pthread_mutex_lock(&lock);
    if (!loaded) {
        if (loading) {
            /* The implementation's own start calls one of its functions while it is being loaded: the table is
             * not filled yet, so look that one up alone. The object is already known to the loader. */
            void* handle = dlopen(implementation, RTLD_LAZY | RTLD_NOLOAD);
            void* function = handle ? dlsym(handle, querline_lazy_names[index]) : NULL;
            if (!function) give_up("cannot find", querline_lazy_names[index]);
            pthread_mutex_unlock(&lock);
            return function;
        }
        loading = 1;
        find_implementation();
        /* Local: its symbols stay out of the program's scope, so that every caller, the implementation too,
         * goes on reaching the functions through this library's symbols and sees one address for each. */
        void* handle = dlopen(implementation, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) give_up("cannot load its implementation", dlerror());
        for (unsigned long i = 0; i < querline_lazy_count; ++i) {
            void* function = dlsym(handle, querline_lazy_names[i]);
            if (!function) give_up("its implementation lacks", querline_lazy_names[i]);
            __atomic_store_n(&querline_lazy_slots[i], function, __ATOMIC_RELEASE);
        }
        loaded = 1;
        loading = 0;
    }
    void* function = querline_lazy_slots[index];
    pthread_mutex_unlock(&lock);
    return function;
}
