// Text on the clipboard and the text selection request. The layer's clipboard text is UTF-8 with CR LF line
// ends, which is what other programs read; "vesmit_text" beside it records the character set of the bytes.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include <platform/window/api.h>
#include <viewkit/text.h>
#include <viewkit/views.h>

#include "../core/app.h"
#include "../core/objects.h"
#include "../core/strings.h"
#include "internal.h"

namespace viewkit {
// Moves text between callers and the Win32 clipboard, and lets a caller ask the active window's
// owner view for its selected text. Writing stores a two-byte character set id in a private format
// and then CR LF text as CF_TEXT; reading takes them in the same order and drops the carriage
// returns again. Both check the context's clipboard mode first. A selection request registers its
// slots in a table by context, delivers an event, and the reply call fills the slots while that
// delivery is still running.
uint16_t clipboard_mode(yvContext* context);
unsigned clipboard_format_number(yvContext* context, const char* name);
}  // namespace viewkit

using namespace viewkit;
using namespace viewkit::text;

namespace {

enum Mode : uint16_t { closed = 0, open = 1, reading = 2, writing = 3 };
constexpr uint16_t selection_text_request = 0x1025;

/// The slots of a selection request in progress, by context; a reply finds none outside a request.
struct Request {
    // Both slots belong to the requester and may be null; the reply then skips that part but still
    // counts as an answer.
    char* buffer = nullptr;
    uint16_t* charset = nullptr;
    uint16_t size = 0;
    bool replied = false;
};
// Holds borrowed pointers to Request objects on the stack of _UITXSRQ, so an entry must be gone or
// replaced before that call returns.
std::unordered_map<yvContext*, Request*>& requests() {
    static std::unordered_map<yvContext*, Request*> table;
    return table;
}

/// The clipboard's text, bounded by its block: up to the first zero byte or the block's end.
std::string_view locked_text(win::HGLOBAL block, const char* data) {
    // GlobalSize can exceed the size asked for at allocation, so the first zero byte decides where
    // there is one, and the block size only stops the search in unterminated data.
    std::size_t size = win::GlobalSize(block);
    const void* zero = std::memchr(data, 0, size);
    return std::string_view(data, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - data) : size);
}

// Returns an unlocked block that the caller owns, or 0. SetClipboardData needs movable memory, and
// the zero fill leaves defined contents when no bytes are given.
win::HGLOBAL block_with(const void* bytes, std::size_t size) {
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, size);
    if (!block) return 0;
    void* data = win::GlobalLock(block);
    if (!data) {
        win::GlobalFree(block);
        return 0;
    }
    if (size && bytes) std::memcpy(data, bytes, size);
    win::GlobalUnlock(block);
    return block;
}

}  // namespace

extern "C" {

VIEWKIT_API uint16_t _UITXCLA(yvContext* context) {
    if (!app_of(context)) return 0;
    return win::IsClipboardFormatAvailable(win::CF_TEXT) ? 1 : 0;
}

// Counts the bytes as stored, carriage returns included, so the result is an upper bound for what
// _UITXCLR copies: "a\r\nb" gives 4 here and 3 there.
VIEWKIT_API uiStatus _UITXCLS(yvContext* context, uint32_t* out_length) {
    if (!app_of(context)) return uiWrongState;
    win::HGLOBAL block = win::GetClipboardData(win::CF_TEXT);
    if (!block) return uiNoClipboardData;
    auto* data = static_cast<const char*>(win::GlobalLock(block));
    if (!data) return uiFailed;
    std::size_t length = locked_text(block, data).size();
    win::GlobalUnlock(block);
    if (out_length) *out_length = static_cast<uint32_t>(length);
    return uiOk;
}

VIEWKIT_API uiStatus _UITXCLR(yvContext* context, char* buffer, uint16_t* out_charset, uint32_t size,
                              uint32_t* out_length) {
    uint16_t mode = clipboard_mode(context);
    if (mode != open && mode != reading) return uiWrongState;
    const unsigned private_format = clipboard_format_number(context, uiClipFormatText);
    if (!private_format) return uiFailed;
    uint16_t charset = default_charset(context);
    // A missing private block is no error: text put there by another program has none, and the
    // default set stands. Handles from GetClipboardData stay the clipboard's, so they are unlocked
    // but never freed.
    if (win::HGLOBAL block = win::GetClipboardData(private_format)) {
        auto* data = static_cast<const unsigned char*>(win::GlobalLock(block));
        if (!data) return uiFailed;
        if (win::GlobalSize(block) >= 2) {
            // Low byte first, matching the writer: bytes 0x34 0x12 give 0x1234. A stored zero
            // means no set was named and keeps the default.
            uint16_t stored = static_cast<uint16_t>(data[0] | (data[1] << 8));
            if (stored) charset = stored;
        }
        win::GlobalUnlock(block);
    }
    if (out_charset) *out_charset = charset;
    win::HGLOBAL block = win::GetClipboardData(win::CF_TEXT);
    if (!block) return uiNoClipboardData;
    auto* data = static_cast<const char*>(win::GlobalLock(block));
    if (!data) return uiFailed;
    std::string_view text = locked_text(block, data);
    // Without a buffer the call still reports the character set and whether text exists, but
    // leaves out_length untouched.
    if (buffer) {
        // Every single-byte carriage return goes, found character by character so that no byte of a multibyte
        // character is taken for one; the copy keeps whole characters only.
        const lang::Charset* set = charset_of(context, charset);
        std::string plain;
        plain.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            std::size_t step = set ? set->char_length(text, i) : 1;
            // A zero length or one running past the end falls back to a single byte, so the loop
            // advances on malformed text and stays within it.
            if (!step || i + step > text.size()) step = 1;
            if (!(step == 1 && text[i] == '\r')) plain.append(text.substr(i, step));
            i += step;
        }
        // The limit applies after the returns are removed. With size 4 and a UTF-8 text of two
        // ASCII letters and a three-byte character, n starts at 4, the walk stops at 2, and two
        // bytes are copied. No terminator is added; the caller relies on out_length.
        std::size_t n = std::min<std::size_t>(plain.size(), size);
        if (n < plain.size()) {
            std::size_t whole = 0;
            while (set && whole < n) {
                std::size_t step = set->char_length(plain, whole);
                if (!step || whole + step > n) break;
                whole += step;
            }
            if (set) n = whole;
        }
        std::memcpy(buffer, plain.data(), n);
        if (out_length) *out_length = static_cast<uint32_t>(n);
    }
    win::GlobalUnlock(block);
    return uiOk;
}

VIEWKIT_API uiStatus _UITXCLW(yvContext* context, const char* text, uint16_t charset, int32_t length) {
    uint16_t mode = clipboard_mode(context);
    if (mode != open && mode != writing) return uiWrongState;
    // Null text is accepted only with length 0, which stores an empty string. A negative length
    // means the text runs to its zero byte.
    if (!text && length != 0) return uiFailed;
    const unsigned private_format = clipboard_format_number(context, uiClipFormatText);
    if (!private_format) return uiFailed;
    std::string_view given = run_text(text, length);
    // Other programs read the layer's text as UTF-8: text of another set goes there converted.
    const uint16_t set_id = charset ? charset : default_charset(context);
    // Declared outside the branch because `given` becomes a view into it and is read until the
    // line ends are done.
    std::string converted;
    uint16_t recorded = charset;
    // UTF-8 and ASCII bytes already serve as UTF-8, and an unknown set can't be converted; these
    // go out unchanged with the caller's id, even if it is zero. After a conversion the recorded
    // id must change too, or a reader would decode UTF-8 as the old set.
    if (set_id != yvCharsetUtf8 && set_id != yvCharsetAscii && lang::find_charset(set_id)) {
        converted = layer_text(context, given, set_id);
        given = converted;
        recorded = yvCharsetUtf8;
    }
    const unsigned char id[2] = {static_cast<unsigned char>(recorded & 0xFF),
                                 static_cast<unsigned char>(recorded >> 8)};
    win::HGLOBAL id_block = block_with(id, sizeof id);
    if (!id_block) return uiFailed;
    // On success the system owns the block and it must not be freed here; only a refused block is
    // still ours. The same holds for the text block below.
    if (!win::SetClipboardData(private_format, id_block)) {
        win::GlobalFree(id_block);
        return uiFailed;
    }
    std::string lines;
    lines.reserve(given.size() + given.size() / 8 + 1);
    for (std::size_t i = 0; i < given.size(); ++i) {
        // Only a bare line feed gains a return: "a\nb" becomes "a\r\nb", while an existing CR LF
        // pair stays as it is.
        if (given[i] == '\n' && (i == 0 || given[i - 1] != '\r')) lines.push_back('\r');
        lines.push_back(given[i]);
    }
    // The extra byte takes in the string's own terminator, which CF_TEXT requires.
    win::HGLOBAL text_block = block_with(lines.data(), lines.size() + 1);
    if (!text_block) return uiFailed;
    if (!win::SetClipboardData(win::CF_TEXT, text_block)) {
        win::GlobalFree(text_block);
        return uiFailed;
    }
    return uiOk;
}

// Works synchronously: the owner has to call _UITXSRP before the event delivery returns, otherwise
// the result is uiFailed.
VIEWKIT_API uiStatus _UITXSRQ(yvContext* context, char* buffer, uint16_t* out_charset, uint16_t size) {
    uiWindow* window = active_window(context);
    uiView* owner = window ? _UISEOW(context, window) : nullptr;
    if (!owner) return uiFailed;
    // Clearing first leaves zeros behind a short reply. A reply of `size` bytes or more fills the
    // buffer with no terminator.
    if (buffer && size) std::memset(buffer, 0, size);
    Request request{buffer, out_charset, size, false};
    auto& table = requests();
    // A handler may start another request on the same context while this one is being delivered.
    // The outer entry is remembered and put back afterwards, so a later reply reaches the outer
    // request and not a dead stack object.
    Request* outer = nullptr;
    if (auto found = table.find(context); found != table.end()) outer = found->second;
    table[context] = &request;
    uiEvent event{};
    event.op = selection_text_request;
    event.target = owner;
    _UIEDVW(context, owner, &event);
    if (outer)
        table[context] = outer;
    else
        table.erase(context);
    return request.replied ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UITXSRP(yvContext* context, const char* text, uint16_t charset, int32_t length) {
    auto found = requests().find(context);
    // A reply outside a request is ignored and still reports success.
    if (found == requests().end()) return uiOk;
    Request& request = *found->second;
    // Set before any copying, so an empty selection also counts as an answer and the request
    // returns uiOk.
    request.replied = true;
    std::string_view given = run_text(text, length);
    std::size_t n = std::min<std::size_t>(given.size(), request.size);
    if (request.buffer && n) std::memcpy(request.buffer, given.data(), n);
    if (request.charset) *request.charset = charset;
    return uiOk;
}

}  // extern "C"
