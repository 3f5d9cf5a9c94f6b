// The clipboard, shared with other programs through the window layer: formats registered by name, and data
// read and written in pieces between an open and a close.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <platform/window/api.h>

#include "internal.h"

namespace viewkit {

// Runs an application's clipboard session as a small state machine: closed, open, then reading or
// writing one block, and back to open. Formats are registered first, which ties a name to a
// window-layer number, and reads and writes find the format by that name. A transfer begins by
// locking a global memory block, moves through it in pieces with a cursor and a count of bytes
// left, and ends by unlocking it. The session lives in the application's ClipboardState, which
// start_transfers creates and stop_transfers frees after closing the clipboard.
uiStatus start_selection(yvContext* context);
void stop_selection(yvContext* context);

namespace {

enum Mode : uint16_t { closed = 0, open = 1, reading = 2, writing = 3 };

struct Format {
    uiString name{};
    uiString tag{};
    uint16_t type = 0;
    bool built_in = false;
    win::UINT number = 0;
    Format* next = nullptr;
};

}  // namespace

struct ClipboardState {
    Format* formats = nullptr;  // newest first
    uint16_t mode = closed;
    // Bytes from data to the end of the block; each piece moves data forward and lowers this by
    // the same amount.
    uint32_t left = 0;
    // While writing, the block is ours and must be freed or handed over; while reading, it belongs
    // to the clipboard and is just unlocked.
    win::HGLOBAL block = 0;
    unsigned char* data = nullptr;
    win::UINT writing_format = 0;
};

namespace {

constexpr uint16_t built_in_type = 1;
constexpr std::size_t tag_length = 4;

// A negative length means the text ends at its NUL. The view borrows the string's memory, so it
// must not outlive the string.
std::string_view text_of(const uiString& s) {
    if (!s.text || s.length == 0) return {};
    return s.length < 0 ? std::string_view(s.text) : std::string_view(s.text, static_cast<std::size_t>(s.length));
}

ClipboardState* state_of(yvContext* context) {
    App* app = app_of(context);
    return app ? app->clipboard : nullptr;
}

Format* find(ClipboardState& state, const uiString& name) {
    std::string_view wanted = text_of(name);
    for (Format* format = state.formats; format; format = format->next)
        if (text_of(format->name) == wanted) return format;
    return nullptr;
}

// Forgets the block without unlocking or freeing it, so callers do that first; they also set the
// mode themselves.
void clear_block(ClipboardState& state) {
    state.block = 0;
    state.data = nullptr;
    state.left = 0;
    state.writing_format = 0;
}

uiStatus register_format(yvContext* context, ClipboardState& state, const uiString* name, const uiString* tag,
                         uint16_t type, bool built_in) {
    if (!name || !name->text || !tag || !tag->text || !type) return uiFailed;
    if (text_of(*tag).size() != tag_length || text_of(*name).empty()) return uiFailed;
    if (Format* known = find(state, *name)) {
        // A built-in name may be registered again only with the tag and type it has: the text
        // format passes with "UITX" and type 1, and fails with type 2.
        if (known->built_in) return text_of(known->tag) == text_of(*tag) && known->type == type ? uiOk : uiFailed;
        uiString fresh{};
        // The new tag is imported before the old one is freed, so running out of memory leaves the
        // known format as it was.
        if (_UIZUTSTRINGIMPORT(context, &fresh, tag)) return uiNoMemory;
        _UIZUTSTRINGFREEINTERNAL(context, &known->tag);
        known->tag = fresh;
        known->type = type;
        return uiOk;
    }
    // The view need not end in a NUL, while the window layer wants a C string, hence the temporary
    // copy.
    win::UINT number = win::RegisterClipboardFormat(std::string(text_of(*name)).c_str());
    if (!number) return uiFailed;
    Format* format = heap_new<Format>(context);
    if (!format) return uiNoMemory;
    // The format is linked into the list only after both imports succeed, so find never meets a
    // half-filled one.
    if (_UIZUTSTRINGIMPORT(context, &format->name, name) || _UIZUTSTRINGIMPORT(context, &format->tag, tag)) {
        _UIZUTSTRINGFREEINTERNAL(context, &format->name);
        _UIZUTSTRINGFREEINTERNAL(context, &format->tag);
        heap_delete(context, format);
        return uiNoMemory;
    }
    format->type = type;
    format->built_in = built_in;
    format->number = number;
    format->next = state.formats;
    state.formats = format;
    return uiOk;
}

uiString literal(const char* text) {
    return uiString{const_cast<char*>(text), static_cast<int16_t>(std::strlen(text)), uiCharsetLiteral};
}

}  // namespace

uiStatus start_transfers(yvContext* context) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    if (uiStatus status = start_selection(context)) return status;
    if (app->clipboard) return uiOk;
    app->clipboard = heap_new<ClipboardState>(context);
    if (!app->clipboard) return uiNoMemory;
    const char* const built_ins[][2] = {
        {uiClipFormatImageTags, "UIIT"}, {uiClipFormatImage, "UIIM"}, {uiClipFormatText, "UITX"}};
    for (const auto& entry : built_ins) {
        uiString name = literal(entry[0]), tag = literal(entry[1]);
        if (uiStatus status = register_format(context, *app->clipboard, &name, &tag, built_in_type, true))
            return status;
    }
    return uiOk;
}

void stop_transfers(yvContext* context) {
    App* app = app_of(context);
    if (!app) return;
    stop_selection(context);
    drop_paint_nodes(context, nullptr);
    ClipboardState* state = app->clipboard;
    if (!state) return;
    // Closing comes while the state still exists: it frees the block of an unfinished write and
    // gives the clipboard back, without which other programs could not open it.
    _UICLCL(context);
    while (Format* format = state->formats) {
        state->formats = format->next;
        _UIZUTSTRINGFREEINTERNAL(context, &format->name);
        _UIZUTSTRINGFREEINTERNAL(context, &format->tag);
        heap_delete(context, format);
    }
    heap_delete(context, state);
    app->clipboard = nullptr;
}

/// For the text clipboard: the clipboard's mode (0 closed, 1 open, 2 reading, 3 writing) and the window-layer
/// number of a registered format (0 when the application has not registered it).
uint16_t clipboard_mode(yvContext* context) {
    ClipboardState* state = state_of(context);
    return state ? state->mode : static_cast<uint16_t>(closed);
}

unsigned clipboard_format_number(yvContext* context, const char* name) {
    ClipboardState* state = state_of(context);
    if (!state || !name) return 0;
    // Length -1 makes text_of measure the name up to its NUL.
    uiString wanted{const_cast<char*>(name), -1, uiCharsetLiteral};
    Format* format = find(*state, wanted);
    return format ? format->number : 0;
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UICLRG(yvContext* context, const uiString* name, const uiString* tag, uint16_t type) {
    ClipboardState* state = state_of(context);
    if (!state) return uiWrongState;
    return register_format(context, *state, name, tag, type, false);
}

VIEWKIT_API uiStatus _UICLOP(yvContext* context, uint16_t) {
    ClipboardState* state = state_of(context);
    if (!state) return uiWrongState;
    if (state->mode == reading || state->mode == writing) return uiWrongState;
    // Opens are not counted: a second open changes nothing, and one close ends the session.
    if (state->mode == open) return uiOk;
    if (!win::OpenClipboard(0)) return uiFailed;
    state->mode = open;
    return uiOk;
}

VIEWKIT_API uiStatus _UICLCL(yvContext* context) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode == closed) return uiOk;
    // Closing in the middle of a write abandons it: the block never reached the clipboard, so it
    // is freed here.
    if (state->mode == writing) {
        win::GlobalUnlock(state->block);
        win::GlobalFree(state->block);
    } else if (state->mode == reading) {
        win::GlobalUnlock(state->block);
    }
    win::CloseClipboard();
    clear_block(*state);
    state->mode = closed;
    return uiOk;
}

VIEWKIT_API uiStatus _UICLCR(yvContext* context) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode != open) return uiWrongState;
    return win::EmptyClipboard() ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UICLRB(yvContext* context, const uiString* name, uint32_t* out_size) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode != open) return uiWrongState;
    Format* format = name ? find(*state, *name) : nullptr;
    if (!format) return uiUnknownClipboardFormat;
    win::HGLOBAL block = win::GetClipboardData(format->number);
    if (!block) return uiNoClipboardData;
    auto* data = static_cast<unsigned char*>(win::GlobalLock(block));
    if (!data) return uiFailed;
    state->block = block;
    state->data = data;
    // GlobalSize can report more than the writer asked for, because allocations may be rounded up,
    // so a reader may find extra bytes at the end.
    state->left = static_cast<uint32_t>(win::GlobalSize(block));
    state->mode = reading;
    if (out_size) *out_size = state->left;
    return uiOk;
}

VIEWKIT_API uiStatus _UICLRF(yvContext* context, void* buffer, uint16_t count, uint16_t* out_read) {
    ClipboardState* state = state_of(context);
    if (out_read) *out_read = 0;
    if (!state || state->mode != reading) return uiWrongState;
    // A short read is no error. With 10 bytes in the block and count 4, calls give 4, 4, 2 and
    // then 0, each with uiOk, so 0 marks the end. As count is 16 bits wide, n always fits
    // out_read.
    const uint32_t n = std::min<uint32_t>(count, state->left);
    if (n && !buffer) return uiMissing;
    if (n) std::memcpy(buffer, state->data, n);
    state->data += n;
    state->left -= n;
    if (out_read) *out_read = static_cast<uint16_t>(n);
    return uiOk;
}

VIEWKIT_API uiStatus _UICLRE(yvContext* context) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode != reading) return uiOk;
    win::GlobalUnlock(state->block);
    clear_block(*state);
    // Back to open, not closed, so another format can be read without opening the clipboard again.
    state->mode = open;
    return uiOk;
}

VIEWKIT_API uiStatus _UICLWB(yvContext* context, const uiString* name, uint32_t size) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode != open) return uiWrongState;
    Format* format = name ? find(*state, *name) : nullptr;
    if (!format) return uiUnknownClipboardFormat;
    // The clipboard takes only moveable memory. Zero-filling gives bytes that no piece reaches a
    // known value.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, size);
    if (!block) return uiFailed;
    auto* data = static_cast<unsigned char*>(win::GlobalLock(block));
    if (!data) {
        win::GlobalFree(block);
        return uiFailed;
    }
    state->block = block;
    state->data = data;
    state->left = size;
    state->writing_format = format->number;
    state->mode = writing;
    return uiOk;
}

VIEWKIT_API uiStatus _UICLWO(yvContext* context, const void* bytes, uint16_t count) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode != writing) return uiWrongState;
    // A piece that does not fit is refused whole: with 2 bytes left, a count of 3 copies nothing
    // and the 2 bytes stay available.
    if (count > state->left) return uiNoRoom;
    if (!count) return uiOk;
    if (!bytes) return uiMissing;
    std::memcpy(state->data, bytes, count);
    state->data += count;
    state->left -= count;
    return uiOk;
}

VIEWKIT_API uiStatus _UICLWE(yvContext* context) {
    ClipboardState* state = state_of(context);
    if (!state || state->mode != writing) return uiOk;
    // The block must be unlocked before SetClipboardData, which on success makes it the system's;
    // only on failure is it still ours to free.
    win::GlobalUnlock(state->block);
    state->mode = open;
    const bool taken = win::SetClipboardData(state->writing_format, state->block) != 0;
    if (!taken) win::GlobalFree(state->block);
    clear_block(*state);
    return taken ? uiOk : uiFailed;
}

// For the graphics and image code: whether the clipboard is open (not in the middle of a read or a write).
namespace viewkit {

bool clipboard_is_open(yvContext* context) { return clipboard_mode(context) == open; }

}  // namespace viewkit
