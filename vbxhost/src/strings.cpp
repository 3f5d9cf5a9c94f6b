#include "strings.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

struct VBHszRecord {
    std::string text;
    int locks = 0;
};

struct VBHlstrRecord {
    bool temporary = false;
    uint16_t length = 0;
    char* data = nullptr;  // length + 1 bytes from malloc, the last a NUL; null only after a failed resize
};

namespace vbxhost {

namespace {

std::unordered_set<const void*>& live_handles() {
    // Handles pass between every control of the process without a context, so the set is process-wide.
    static std::unordered_set<const void*> handles;
    return handles;
}

}  // namespace

std::string text_of(const uiString& string, size_t limit) {
    if (!string.text) return {};
    std::string text = string.length < 0 ? std::string(string.text) : std::string(string.text, size_t(string.length));
    return text.substr(0, limit);
}

uiStatus set_text(yvContext* context, uiString* string, const char* text) {
    std::memset(string, 0, sizeof *string);
    return _UIZUTSTRINGSETTEXTALLOC(context, string, text ? text : "");
}

HSZ create_handle(std::string_view text) {
    auto* record = new (std::nothrow) VBHszRecord;
    if (!record) return nullptr;
    try {
        record->text.assign(text);
        live_handles().insert(record);
    } catch (const std::bad_alloc&) {
        delete record;
        return nullptr;
    }
    return record;
}

bool is_live_handle(const void* value) { return value && live_handles().count(value) != 0; }

void destroy_handle(HSZ string) {
    if (!is_live_handle(string)) return;
    live_handles().erase(string);
    delete string;
}

char* lock_handle(HSZ string) {
    if (!string) return nullptr;
    if (!is_live_handle(string)) return reinterpret_cast<char*>(string);
    ++string->locks;
    return string->text.data();
}

void unlock_handle(HSZ string) {
    if (is_live_handle(string) && string->locks > 0) --string->locks;
}

HLSTR create_counted(const void* bytes, uint16_t length, bool temporary) {
    if (!bytes) return nullptr;
    auto* record = new (std::nothrow) VBHlstrRecord;
    if (!record) return nullptr;
    record->data = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (!record->data) {
        delete record;
        return nullptr;
    }
    if (length) std::memcpy(record->data, bytes, length);
    record->data[length] = '\0';
    record->length = length;
    record->temporary = temporary;
    return record;
}

void destroy_counted(HLSTR string) {
    if (!string) return;
    std::free(string->data);
    delete string;
}

char* counted_bytes(HLSTR string) { return string ? string->data : nullptr; }

uint16_t counted_length(HLSTR string) { return string ? string->length : 0; }

uint16_t copy_counted(HLSTR string, void* buffer, uint16_t size) {
    if (!string || !buffer) return 0;
    uint16_t count = string->length < size ? string->length : size;
    auto* out = static_cast<char*>(buffer);
    if (count) {
        size_t copied = string->data ? strnlen(string->data, count) : 0;
        std::memcpy(out, string->data, copied);
        std::memset(out + copied, 0, count - copied);
    }
    out[count] = '\0';
    if (string->temporary) destroy_counted(string);
    return count;
}

int16_t resize_counted(HLSTR string, uint16_t length) {
    if (!string) return VB_ERR_NO_MEMORY;
    auto* grown = static_cast<char*>(std::realloc(string->data, size_t(length) + 1));
    if (!grown) {
        std::free(string->data);
        string->data = nullptr;
        string->length = 0;
        return VB_ERR_NO_MEMORY;
    }
    string->data = grown;
    string->length = length;
    grown[length] = '\0';
    return 0;
}

int16_t assign_counted(HLSTR* cell, const void* bytes, uint16_t length) {
    if (!cell) return VB_ERR_NO_MEMORY;
    if (*cell) {
        if (auto status = resize_counted(*cell, length)) return status;
        if (bytes && length) std::memmove((*cell)->data, bytes, length);
        return 0;
    }
    *cell = create_counted(bytes, length, false);
    return *cell ? 0 : VB_ERR_NO_MEMORY;
}

}  // namespace vbxhost
