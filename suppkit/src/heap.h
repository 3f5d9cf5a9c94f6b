// The context's heap as the rest of the library uses it. Records built with make() live in the heap and are
// released with destroy(); both tolerate a context without a heap (make gives null).
#pragma once

#include <suppkit/suppkit.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace suppkit::heap {

int start(yvContext* context);
int stop(yvContext* context);
void* allocate(yvContext* context, std::size_t size);
/// Moves `old` to a new area of `size` bytes; `size` 0 gives null unless `empty_allowed`.
void* reallocate(yvContext* context, void* old, std::size_t size, bool empty_allowed);
void release(yvContext* context, void* pointer);

template <class T, class... Args>
T* make(yvContext* context, Args&&... args) {
    void* memory = allocate(context, sizeof(T));
    return memory ? new (memory) T{std::forward<Args>(args)...} : nullptr;
}

template <class T>
T* make_array(yvContext* context, std::size_t count) {
    static_assert(std::is_trivially_destructible_v<T>, "arrays are released without destructors");
    if (count == 0 || count > SIZE_MAX / sizeof(T)) return nullptr;
    T* items = static_cast<T*>(allocate(context, count * sizeof(T)));
    if (items)
        for (std::size_t i = 0; i < count; ++i) new (items + i) T{};
    return items;
}

template <class T>
void destroy(yvContext* context, T* object) {
    if (!object) return;
    object->~T();
    release(context, object);
}

/// A NUL-terminated copy of `length` bytes of `text` (null text copies nothing); null when memory runs out.
char* copy_text(yvContext* context, const char* text, std::size_t length);

}  // namespace suppkit::heap
