// The selection owner and edit target of each window, and synchronous transfers from the selection owner of
// the active window: the list of its formats, and its data in one format.
#include <algorithm>
#include <cstring>

#include <platform/window/api.h>

#include "../menus/menus_internal.h"
#include "internal.h"

namespace viewkit {

// Carries one transfer at a time between two parties that run nested in one call. The requester's
// call delivers an event to the owner, whose handler answers through this record before the
// delivery returns. The app keeps a single record and reuses it, so a new request resets what the
// last one left. The counters keep the order position <= written <= size.
struct SelectionTransfer {
    win::HGLOBAL block = 0;
    unsigned char* data = nullptr;
    // May be 0 while the block still holds one byte, so an empty answer differs from no answer.
    uint32_t size = 0;      // announced
    uint32_t written = 0;   // by the owner
    uint32_t position = 0;  // read by the requester
    // The requester's own pointers, set only while the formats event is being delivered. Null
    // tells the reply that nobody waits for the list.
    uiString** out_formats = nullptr;
    uint16_t* out_count = nullptr;
    // Tells an owner that ignored the event from one that replied with an error of its own.
    bool answered = false;
    uiStatus result = uiOk;
};

namespace {

/// What the standard edit commands act on in a window: Cut, Copy and Clear on the selection owner, Paste on
/// the edit target while the clipboard holds anything.
bool edit_probe(yvContext*, uiWindow* window, menus::EditState* state) {
    state->selection_owner = window->selection_owner;
    state->edit_target = window->edit_target;
    // Without an edit target the clipboard is not asked at all.
    state->can_paste = window->edit_target && win::CountClipboardFormats() > 0;
    return true;
}

// Does nothing harmful to an empty transfer. The counters go back to 0 together with the data
// pointer; answered, result and the requester's pointers stay as they are.
void release_block(SelectionTransfer& transfer) {
    if (transfer.block) {
        win::GlobalUnlock(transfer.block);
        win::GlobalFree(transfer.block);
    }
    transfer.block = 0;
    transfer.data = nullptr;
    transfer.size = transfer.written = transfer.position = 0;
}

// Null until start_selection has run and again after stop_selection.
SelectionTransfer* transfer_of(yvContext* context) {
    App* app = app_of(context);
    return app ? app->selection : nullptr;
}

// Requests go to the active window's owner, whichever window the requester belongs to.
uiView* active_owner(yvContext* context) {
    uiWindow* window = active_window(context);
    return window ? window->selection_owner : nullptr;
}

// Callers must look at the status before they change the owner: when posting fails, ownership
// stays as it was.
uiStatus post_lost(yvContext* context, uiView* view) {
    uiEvent event{};
    event.op = uiOpSelectionLost;
    event.target = view;
    return post_event(context, queue_first, event);
}

}  // namespace

// May be called again, since an existing transfer is kept. The probe is set before the allocation,
// so the edit commands have it even when uiNoMemory is returned.
uiStatus start_selection(yvContext* context) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    menus::set_edit_probe(edit_probe);
    if (!app->selection) app->selection = heap_new<SelectionTransfer>(context);
    return app->selection ? uiOk : uiNoMemory;
}

void stop_selection(yvContext* context) {
    App* app = app_of(context);
    if (!app || !app->selection) return;
    // The record has no destructor that would free the block, so the block goes first.
    release_block(*app->selection);
    heap_delete(context, app->selection);
    app->selection = nullptr;
}

}  // namespace viewkit

using namespace viewkit;

namespace {

/// Tells the menus' standard edit commands that the window's selection owner or edit target changed.
void edit_commands(yvContext* context, uiWindow* window, uint16_t refresh) {
    // These two bits describe the window's present state, while the refresh bits name the commands
    // to update. A claim in a window without an edit target sends 0x40 | 0x4 = 0x44; with one it
    // sends 0x4C.
    constexpr uint16_t has_owner = 0x4, has_target = 0x8;
    uint16_t flags = refresh;
    if (window->selection_owner) flags |= has_owner;
    if (window->edit_target) flags |= has_target;
    menus::edit_commands_changed(context, window, flags);
}

constexpr uint16_t refresh_cut_copy_clear = 0x40, refresh_paste = 0x80;

}  // namespace

VIEWKIT_API uiStatus _UISETA(yvContext* context, uiView* view) {
    if (!app_of(context) || !view || !view->window) return uiMissing;
    uiWindow* window = view->window;
    // The previous owner's event is posted before the change, so a failure leaves it the owner. A
    // view that claims again what it already owns posts nothing but still refreshes the commands.
    if (uiView* previous = window->selection_owner; previous && previous != view)
        if (uiStatus status = post_lost(context, previous)) return status;
    window->selection_owner = view;
    edit_commands(context, window, refresh_cut_copy_clear);
    return uiOk;
}

VIEWKIT_API uiStatus _UISERL(yvContext* context, uiView* view) {
    if (!app_of(context) || !view || !view->window) return uiMissing;
    uiWindow* window = view->window;
    // A late release from a view that has since been replaced must not take the selection from the
    // new owner, so it succeeds without effect.
    if (window->selection_owner != view) return uiOk;
    // The releasing view gets the lost event too, just as a displaced one does.
    if (uiStatus status = post_lost(context, view)) return status;
    window->selection_owner = nullptr;
    edit_commands(context, window, refresh_cut_copy_clear);
    return uiOk;
}

VIEWKIT_API uiView* _UISEOW(yvContext*, uiWindow* window) {
    return window ? window->selection_owner : nullptr;
}

// Unlike a claim of the selection, this posts nothing to the view that was the target before.
VIEWKIT_API uiStatus _UITGTA(yvContext* context, uiView* view) {
    if (!app_of(context) || !view || !view->window) return uiMissing;
    view->window->edit_target = view;
    edit_commands(context, view->window, refresh_paste);
    return uiOk;
}

VIEWKIT_API uiStatus _UITGRE(yvContext* context, uiWindow* window) {
    if (!app_of(context) || !window) return uiMissing;
    window->edit_target = nullptr;
    edit_commands(context, window, refresh_paste);
    return uiOk;
}

VIEWKIT_API uiView* _UITGOW(yvContext*, uiWindow* window) {
    return window ? window->edit_target : nullptr;
}

// Works only if the owner calls _UISEFRP from inside its handler. When there is no owner or no
// reply, the caller's variables are left unwritten.
VIEWKIT_API uiStatus _UISEFRQ(yvContext* context, uiString** out_formats, uint16_t* out_count) {
    SelectionTransfer* transfer = transfer_of(context);
    uiView* owner = active_owner(context);
    if (!transfer || !owner) return uiFailed;
    transfer->out_formats = out_formats;
    transfer->out_count = out_count;
    transfer->answered = false;
    transfer->result = uiOk;
    uiEvent event{};
    event.op = uiOpSelectionFormats;
    event.target = owner;
    deliver_view_event(context, owner, &event);
    // The pointers belong to the caller and may not outlive this call, so a reply that comes later
    // must not find them.
    transfer->out_formats = nullptr;
    transfer->out_count = nullptr;
    return transfer->answered ? transfer->result : uiFailed;
}

// Hands the requester copies in client memory, to be given back with _UISEFFR. A count of 0 is a
// valid reply: a null list and uiOk.
VIEWKIT_API uiStatus _UISEFRP(yvContext* context, const uiString* formats, uint16_t count) {
    SelectionTransfer* transfer = transfer_of(context);
    if (!transfer) return uiWrongState;
    // Set before the checks, so that the requester gets the owner's error, such as uiMissing,
    // instead of the general uiFailed.
    transfer->answered = true;
    auto fail = [&](uiStatus status) {
        if (transfer->out_count) *transfer->out_count = 0;
        if (transfer->out_formats) *transfer->out_formats = nullptr;
        return transfer->result = status;
    };
    if (count && !formats) return fail(uiMissing);
    uiString* copies = nullptr;
    if (count) {
        copies = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString) * count));
        if (!copies) return fail(uiNoClientMemory);
        std::memset(copies, 0, sizeof(uiString) * count);
        for (uint16_t i = 0; i < count; ++i) {
            if (uiStatus status = _UIZUTSTRINGEXPORT(context, &copies[i], &formats[i])) {
                // Only the entries before the failing one were exported. If entry 2 fails, entries
                // 0 and 1 are freed, then the array.
                _UISEFFR(context, copies, i);
                return fail(status);
            }
        }
    }
    // With nowhere to put the list the copies are freed at once, and the count reported below is
    // 0.
    if (transfer->out_formats)
        *transfer->out_formats = copies;
    else
        _UISEFFR(context, copies, count);
    if (transfer->out_count) *transfer->out_count = transfer->out_formats ? count : 0;
    return transfer->result = uiOk;
}

// The array does not carry its length, so count must be the one handed out with it.
VIEWKIT_API uiStatus _UISEFFR(yvContext* context, uiString* formats, uint16_t count) {
    if (!formats) return uiOk;
    for (uint16_t i = 0; i < count; ++i) _UIZUTSTRINGFREECLIENT(context, &formats[i]);
    _UIAPCFR(context, formats);
    return uiOk;
}

VIEWKIT_API uiStatus _UISERB(yvContext* context, const uiString* format) {
    SelectionTransfer* transfer = transfer_of(context);
    uiView* owner = active_owner(context);
    if (!transfer || !owner) return uiFailed;
    // A new request drops whatever the previous transfer still had unread.
    release_block(*transfer);
    transfer->answered = false;
    transfer->result = uiOk;
    uiEvent event{};
    event.op = uiOpConvertSelection;
    event.target = owner;
    // The owner receives the caller's own string, not a copy; the cast only fits the event's
    // non-const field.
    event.data.request.record = const_cast<uiString*>(format);
    deliver_view_event(context, owner, &event);
    // Only a successful _UISEPB sets answered, so an owner whose allocation failed also ends here.
    if (!transfer->answered) return uiFailed;
    transfer->position = 0;
    return transfer->result;
}

// Called by the owner while it handles the convert event. A second call replaces the block and
// loses what was written to the first.
VIEWKIT_API uiStatus _UISEPB(yvContext* context, uint32_t size) {
    SelectionTransfer* transfer = transfer_of(context);
    if (!transfer) return uiWrongState;
    release_block(*transfer);
    // A movable block of zero bytes cannot be locked, and a null data pointer would read as no
    // transfer, hence at least one byte.
    transfer->block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, size ? size : 1);
    if (!transfer->block) return uiFailed;
    transfer->data = static_cast<unsigned char*>(win::GlobalLock(transfer->block));
    if (!transfer->data) {
        win::GlobalFree(transfer->block);
        transfer->block = 0;
        return uiFailed;
    }
    transfer->size = size;
    transfer->answered = true;
    transfer->result = uiOk;
    return uiOk;
}

VIEWKIT_API uiStatus _UISEPO(yvContext* context, const void* bytes, uint16_t count) {
    SelectionTransfer* transfer = transfer_of(context);
    if (!transfer || !transfer->data) return uiWrongState;
    if (!count) return uiOk;
    if (!bytes) return uiMissing;
    // All or nothing: with 100 announced and 80 written, 30 more bytes are refused and none is
    // copied. The subtraction cannot wrap because written never passes size.
    if (count > transfer->size - transfer->written) return uiNoRoom;
    std::memcpy(transfer->data + transfer->written, bytes, count);
    transfer->written += count;
    return uiOk;
}

// Nothing is left to finish, since written already records how much arrived.
VIEWKIT_API uiStatus _UISEPE(yvContext*) {
    return uiOk;
}

// Reads on from the last position, and a read of 0 bytes with uiOk marks the end. With 150 bytes
// written and a buffer of 100, successive calls give 100, 50 and 0.
VIEWKIT_API uiStatus _UISERF(yvContext* context, void* buffer, uint16_t count, uint16_t* out_read) {
    SelectionTransfer* transfer = transfer_of(context);
    if (out_read) *out_read = 0;
    if (!transfer || !transfer->data) return uiWrongState;
    // Only what the owner wrote is handed on, never the rest of the announced block.
    const uint32_t n = std::min<uint32_t>(count, transfer->written - transfer->position);
    if (n && !buffer) return uiMissing;
    if (n) std::memcpy(buffer, transfer->data + transfer->position, n);
    transfer->position += n;
    if (out_read) *out_read = static_cast<uint16_t>(n);
    return uiOk;
}

// Ends the transfer and frees its block; a second call finds no block and answers uiFailed.
VIEWKIT_API uiStatus _UISERE(yvContext* context) {
    SelectionTransfer* transfer = transfer_of(context);
    if (!transfer || !transfer->block) return uiFailed;
    release_block(*transfer);
    return uiOk;
}
