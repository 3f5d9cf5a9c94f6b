// Item texts on their way into a native list: a NUL-terminated copy of the text a descriptor names, in the
// window layer's form, on the stack when short and on the toolkit heap otherwise; and scratch arrays on the heap.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "../core/app.h"
#include "../core/strings.h"

namespace viewkit::lists {

class ItemText {
  public:
    /// `blank_empty`: a missing or empty text becomes one blank, as list rows need some text to show.
    ItemText(yvContext* context, const uiString* item, bool blank_empty) : context_(context) {
        std::size_t length = item ? resolved_length(*item) : 0;
        if (length == 0) {
            short_[0] = blank_empty ? ' ' : '\0';
            short_[1] = '\0';
            text_ = short_;
            return;
        }
        // The native list holds its rows in the window layer's form.
        const std::string layer = layer_text(context, string_view_of(*item), item->charset);
        length = layer.size();
        char* to = short_;
        if (length >= sizeof short_) {
            heap_ = static_cast<char*>(_SYVMMAL(context, length + 1));
            if (!heap_) return;
            to = heap_;
        }
        std::memcpy(to, layer.data(), length);
        to[length] = '\0';
        text_ = to;
    }
    ~ItemText() {
        if (heap_) _SYVMMFR(context_, heap_);
    }
    ItemText(const ItemText&) = delete;
    ItemText& operator=(const ItemText&) = delete;
    /// Null when the heap had no room.
    const char* c_str() const { return text_; }

  private:
    yvContext* context_;
    char short_[64];
    char* heap_ = nullptr;
    const char* text_ = nullptr;
};

template <typename T>
class ItemBuffer {
  public:
    ItemBuffer(yvContext* context, std::size_t count) : context_(context) {
        data_ = static_cast<T*>(_SYVMMAL(context, sizeof(T) * (count ? count : 1)));
    }
    ~ItemBuffer() {
        if (data_) _SYVMMFR(context_, data_);
    }
    ItemBuffer(const ItemBuffer&) = delete;
    ItemBuffer& operator=(const ItemBuffer&) = delete;
    T* data() const { return data_; }

  private:
    yvContext* context_;
    T* data_ = nullptr;
};

}  // namespace viewkit::lists
