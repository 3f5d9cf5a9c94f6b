// Character-set conversion of tagged strings and single characters, on the language library's character sets.
// The state in slot 13 keeps the application's set (from NLS_LANG), the last source set converted from and the
// set last used for single characters, and the allocator that conversion results come from.
#include "heap.h"

#include <platform/lang/lang.h>

#include <cstring>
#include <string>

namespace suppkit::charsets {
namespace {

struct Cache {
    std::uint16_t id;
    const lang::Charset* charset;
};

struct CharsetState {
    int use_count;
    const lang::Charset* application;
    Cache last_source;  // the last set _YVCSCV converted from
    Cache characters;   // the last set of a single-character operation
    std::uintptr_t user_data;
    yvAllocate allocate;
    yvReallocate reallocate;
    yvFree free;
};

CharsetState* state_of(yvContext* context) {
    return context ? static_cast<CharsetState*>(context->slot[yvSlotCharset]) : nullptr;
}

void* heap_allocate(std::uintptr_t context, std::size_t size) {
    return heap::allocate(reinterpret_cast<yvContext*>(context), size);
}

void* heap_reallocate(std::uintptr_t context, void* old, std::size_t size) {
    return heap::reallocate(reinterpret_cast<yvContext*>(context), old, size, false);
}

void heap_free(std::uintptr_t context, void* pointer) {
    heap::release(reinterpret_cast<yvContext*>(context), pointer);
}

/// The set an identifier names, 0 being the application's; null when it is unknown.
const lang::Charset* charset_for(const CharsetState& state, std::uint16_t id) {
    return id == yvCharsetApplication ? state.application : lang::find_charset(id);
}

/// Like charset_for, remembering the last answer in `cache`; a failed look-up leaves the cache as it was.
const lang::Charset* cached(const CharsetState& state, Cache& cache, std::uint16_t id) {
    if (cache.charset && cache.id == id) return cache.charset;
    const lang::Charset* charset = charset_for(state, id);
    if (charset) cache = {id, charset};
    return charset;
}

std::size_t length_of(const yvString& text) {
    return text.length == yvMeasured && text.text ? std::strlen(text.text) : text.length;
}

/// Converts into a new, NUL-terminated buffer from the state's allocator.
int convert_to_buffer(const CharsetState& state, std::string_view text, const lang::Charset& from,
                      const lang::Charset& to, char** out_text, std::size_t* out_length) {
    std::string converted;
    try {
        converted = lang::convert(text, from, to);
    } catch (...) {
        return yvCsNoMemory;
    }
    if (converted.empty()) return yvCsNotPossible;
    auto* buffer = static_cast<char*>(state.allocate(state.user_data, converted.size() + 1));
    if (!buffer) return yvCsNoMemory;
    std::memcpy(buffer, converted.data(), converted.size() + 1);
    *out_text = buffer;
    *out_length = converted.size();
    return yvCsNewBuffer;
}

}  // namespace

int start(yvContext* context, const yvCharsetAttrs* attributes) {
    if (!context) return 1;
    if (CharsetState* state = state_of(context)) {
        ++state->use_count;
        return 0;
    }
    bool own_allocator = attributes && (attributes->mask & yvCharsetHasAllocator);
    if (own_allocator && (!attributes->allocate || !attributes->free)) return 1;
    const lang::Charset* application = &lang::default_charset();
    if (heap::start(context) != 0) return 1;
    auto* state = heap::make<CharsetState>(context);
    if (!state) {
        heap::stop(context);
        return 1;
    }
    *state = {1,
              application,
              {application->id(), application},
              {application->id(), application},
              reinterpret_cast<std::uintptr_t>(context),
              &heap_allocate,
              &heap_reallocate,
              &heap_free};
    if (own_allocator) {
        state->user_data = attributes->user_data;
        state->allocate = attributes->allocate;
        state->reallocate = attributes->reallocate;
        state->free = attributes->free;
    }
    context->slot[yvSlotCharset] = state;
    return 0;
}

int stop(yvContext* context) {
    CharsetState* state = state_of(context);
    if (!state) return yvCsNotStarted;
    if (--state->use_count > 0) return 0;
    context->slot[yvSlotCharset] = nullptr;
    heap::destroy(context, state);
    heap::stop(context);
    return 0;
}

int to_application(yvContext* context, yvString* text, yvConverted* result) {
    CharsetState* state = state_of(context);
    if (!state) return yvCsNotStarted;
    if (!text) return yvCsNoText;
    if (text->length == 0) return yvCsNothingToDo;
    if (!text->text) return yvCsNoText;
    std::size_t length = length_of(*text);
    if (length == 0) return yvCsNothingToDo;
    std::uint16_t application = state->application->id();
    if (text->charset == yvCharsetApplication || text->charset == application || application == yvCharsetAscii) {
        text->charset = application;
        return yvCsNothingToDo;
    }
    const lang::Charset* source = cached(*state, state->last_source, text->charset);
    if (!source) return yvCsNoText;
    if (lang::converts_in_place(*source, *state->application)) {
        lang::convert_in_place({text->text, length}, *source, *state->application);
        text->charset = application;
        return yvCsInPlace;
    }
    if (!result) return yvCsNotPossible;  // no record to hand a new buffer back in
    return convert_to_buffer(*state, {text->text, length}, *source, *state->application, &result->text,
                             &result->length);
}

int between(yvContext* context, yvString* text, yvString* target) {
    CharsetState* state = state_of(context);
    if (!state) return yvCsNotStarted;
    if (!text || !target) return yvCsNoText;
    if (text->length == 0) return yvCsNothingToDo;
    if (!text->text) return yvCsNoText;
    std::size_t length = length_of(*text);
    if (length == 0) return yvCsNothingToDo;
    // The identifiers are compared as given: 0 and the application's own identifier differ here, and such a
    // text is converted (in place, the set being the same) and tagged with the target's identifier.
    if (text->charset == target->charset) return yvCsNothingToDo;
    const lang::Charset* source = charset_for(*state, text->charset);
    const lang::Charset* destination = charset_for(*state, target->charset);
    if (text->charset == yvCharsetAscii && target->charset != yvCharsetApplication && destination &&
        destination->ascii_based())
        return yvCsNothingToDo;
    if (!source || !destination) return yvCsNoText;
    if (lang::converts_in_place(*source, *destination)) {
        lang::convert_in_place({text->text, length}, *source, *destination);
        text->charset = target->charset;
        return yvCsInPlace;
    }
    char* converted = nullptr;
    std::size_t converted_length = 0;
    int status = convert_to_buffer(*state, {text->text, length}, *source, *destination, &converted, &converted_length);
    if (status == yvCsNewBuffer) {
        target->text = converted;
        target->length =
            converted_length < yvMeasured ? static_cast<std::uint16_t>(converted_length) : std::uint16_t{yvMeasured};
    }
    return status;
}

int decode(yvContext* context, const char* bytes, std::uint16_t charset_id, std::uint32_t* out_code) {
    CharsetState* state = state_of(context);
    if (!state) return 0;  // nothing is done, and nothing went wrong
    if (!bytes) return 1;
    const lang::Charset* charset = cached(*state, state->characters, charset_id);
    std::uint32_t first = static_cast<unsigned char>(bytes[0]);
    if (!charset) {
        if (out_code) *out_code = first;
        return 1;
    }
    // The character ends at its own length or at a NUL, whichever comes first; a lone NUL is character 0.
    auto longest = static_cast<std::size_t>(charset->max_char_length());
    const void* end = std::memchr(bytes, '\0', longest);
    std::size_t available = end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : longest;
    lang::Decoded decoded = charset->decode({bytes, available ? available : 1});
    if (!decoded.valid) {
        if (out_code) *out_code = first;
        return 1;
    }
    if (out_code) *out_code = decoded.code;
    return 0;
}

std::size_t encode(yvContext* context, std::uint32_t code, char* buffer, std::uint16_t charset_id, std::size_t size) {
    CharsetState* state = state_of(context);
    if (!state || !buffer || !cached(*state, state->characters, charset_id)) return 0;
    std::string bytes = lang::Charset::encode(code);
    if (bytes.size() > size) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (bytes.size() < size) buffer[bytes.size()] = '\0';
    return bytes.size();
}

}  // namespace suppkit::charsets

using namespace suppkit;

namespace {

/// Runs a call into the language library; what it throws (it allocates) becomes `failure`.
template <class Result, class Call>
Result guarded(Result failure, Call call) {
    try {
        return call();
    } catch (...) {
        return failure;
    }
}

}  // namespace

SUPPKIT_API int _YVCSSU(yvContext* context, const yvCharsetAttrs* attributes) {
    return guarded(1, [&] { return charsets::start(context, attributes); });
}

SUPPKIT_API int _YVCSSH(yvContext* context) {
    return charsets::stop(context);
}

SUPPKIT_API int _YVCSCV(yvContext* context, yvString* text, yvConverted* result) {
    return guarded(int{yvCsNoMemory}, [&] { return charsets::to_application(context, text, result); });
}

SUPPKIT_API int _YVCSCVD(yvContext* context, yvString* text, yvString* target) {
    return guarded(int{yvCsNoMemory}, [&] { return charsets::between(context, text, target); });
}

SUPPKIT_API int _YVCSSTC(yvContext* context, const char* bytes, uint16_t charset, uint32_t* out_code) {
    return guarded(1, [&] { return charsets::decode(context, bytes, charset, out_code); });
}

SUPPKIT_API size_t _YVCSCTS(yvContext* context, uint32_t code, char* buffer, uint16_t charset, size_t size) {
    return guarded(std::size_t{0}, [&] { return charsets::encode(context, code, buffer, charset, size); });
}
