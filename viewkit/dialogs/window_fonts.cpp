// Window font records: the font that a window, or the window system, offers its application to draw with,
// kept as a `uiFontSpec` and as the window layer's description, with entries of the application's own.
// Records are made from the system font on first request and edited through _UIFMS or the FONT command.
#include <cstring>

#include <platform/window/gdi.h>

#include "../core/app.h"
#include "../core/strings.h"
#include "../fonts/font_charsets.h"
#include "../fonts/font_objects.h"
#include "../menus/records.h"
#include "../windows/window_internal.h"
#include "window_fonts.h"

namespace viewkit {

namespace {

// Each record holds its font twice, as a toolkit spec and as the window layer's logical
// description, and the functions here keep the two in step. A new record starts from the stock
// system font, and its spec is derived from that description, measured on the record's device. A
// get hands out copies in client memory, which the matching free call releases, while the record's
// face and entries stay on the toolkit heap. A set builds its replacement completely in a pending
// structure and commits it after the last step that can fail, so a refused set leaves the record
// unchanged.
constexpr uint32_t record_fields = 0x7FF;  // every field of a `uiFontSpec`
constexpr uint16_t light_weight = uiFnDemiLight, heavy_weight = uiFnBold;
// Weights up to and including this one count as light: 400 and 500 become demi-light, 501 and 700
// become bold.
constexpr int heaviest_light_weight = 500;
// Two separate codes let the caller of a set tell a font for another device from a font that was
// not found.
constexpr uiStatus wrong_device = uiConflicting;
constexpr uiStatus no_such_font = uiNoRoom;

/// The point size of a description on a device, and the character height it really has there.
bool measure(yvContext* context, uiSurface* surface, const win::LOGFONT& logical, uint32_t* out_size,
             int* out_height) {
    win::HDC dc = measuring_dc(context, surface);
    if (!dc) return false;
    win::HFONT font = win::CreateFontIndirect(&logical);
    if (!font) return false;
    win::HGDIOBJ previous = win::SelectObject(dc, font);
    win::TEXTMETRIC metrics{};
    bool measured = previous && win::GetTextMetrics(dc, &metrics);
    // The old font is selected back first, because a font must not be deleted while a device
    // context holds it.
    if (previous) win::SelectObject(dc, previous);
    win::DeleteObject(font);
    // Tested after the clean-up, so a failed measurement leaks no font and leaves both outputs
    // untouched. The height is stored negative, which in a logical font means character height
    // without internal leading: a cell of 16 with 3 of leading gives -13.
    if (!measured) return false;
    *out_size = point_size_of(metrics, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    *out_height = -(metrics.tmHeight - metrics.tmInternalLeading);
    return true;
}

/// Client copies are freed in reverse, so that a failure half-way leaves nothing behind.
void free_copies(yvContext* context, uiFmAttrs* attributes, uint32_t copied) {
    // Just the fields named in the mask are freed, so pointers the caller put in other fields are
    // left alone. Freed pointers are nulled, which makes a second call harmless.
    if ((copied & uiFmFont) && attributes->font) {
        // The face text is released first, as its pointer lives inside the block freed next.
        _UIZUTSTRINGFREECLIENT(context, &attributes->font->face);
        _UIAPCFR(context, attributes->font);
        attributes->font = nullptr;
    }
    if ((copied & uiFmEntries) && attributes->entries) {
        _UIAPCFR(context, attributes->entries);
        attributes->entries = nullptr;
    }
}

/// The window whose record it is, or null.
uiWindow* window_of_record(yvContext* context, const uiWindowFont* record) {
    App* app = app_of(context);
    // The owner is found by comparing record pointers along the application's window list. A
    // context without an application gives null.
    for (uiWindow* w = app ? app->first_window : nullptr; w; w = w->next)
        if (w->font == record) return w;
    return nullptr;
}

/// Whether the record has an owner with a menu: the window system's menu or the window's menu bar.
bool owner_has_menu(yvContext* context, const uiWindowFont* record) {
    WindowSystemState* ws = window_system_of(context);
    menus::MenuState* menus = menus::state_of(context);
    // For the window system's own record the application menu alone decides, and no window is
    // searched.
    if (ws && ws->font == record) return menus && menus->app_menu;
    uiWindow* window = window_of_record(context, record);
    // A window's menu may be known to the window itself or to the menu state, and either is
    // enough.
    return window && (window->menu_bar || (menus && menus->window_menus.count(window)));
}

// A null surface stands for the display, so null and the display's own surface compare equal.
bool same_device(yvContext* context, uiSurface* a, uiSurface* b) {
    uiSurface* display = display_surface(context);
    return (a ? a : display) == (b ? b : display);
}

/// What a set would store, made in full before the record is touched.
struct PendingSet {
    uiFontSpec spec{};  // face on the toolkit heap
    win::LOGFONT logical{};
    // On the toolkit heap as well. A successful set hands it to the record, a failed one frees it.
    uint32_t* entries = nullptr;
};

// Looks up the requested font and fills the pending set from the font actually found, not from the
// request. Whatever it leaves in the pending set on failure is the caller's to free.
uiStatus take_font(yvContext* context, uiSurface* surface, const uiFontSpec& given, PendingSet* pending) {
    const bool names_device = (given.mask & uiFnDevice) != 0;
    // A font that names no device counts as a display font. When the record has no surface, this
    // check is skipped and a font for any device may pass.
    if (surface && !same_device(context, surface, names_device ? given.device : nullptr)) return wrong_device;
    uiFont* font = _UIFNLK(context, &given);
    if (!font) return no_such_font;
    uiFontSpec read{};
    read.mask = uiFnAll;
    if (uiStatus status = _UIFNG(context, font, &read)) return status;
    pending->spec = read;
    // The stored spec states every field and permits nearest matches and synthesis, even if the
    // request that found the font did not.
    pending->spec.mask = record_fields;
    pending->spec.matchnearest = 1;
    pending->spec.cansynthesize = 1;
    // The assignment above also copied the face pointer, which belongs to the spec just read and
    // is freed below. It is cleared so that the pending spec gets a copy of its own.
    pending->spec.face = uiString{};
    uiStatus status = string_from(context, &pending->spec.face, string_view_of(read.face), read.face.charset);
    _UIFNF(context, &read);
    // Looked at after the read spec is freed, so both outcomes release it.
    if (status != uiOk) return uiNoMemory;
    pending->logical = *font_logical(font);
    return uiOk;
}

}  // namespace

// Derives the spec from the record's logical font. A size of 0 asks for measuring, which also
// replaces the logical height with the real one. Any other size is taken as given and the height
// stays.
uiStatus rebuild_font_spec(yvContext* context, uiWindowFont* record, uint32_t size) {
    int height = record->logical.lfHeight;
    if (size == 0 && !measure(context, record->surface, record->logical, &size, &height)) return uiFailed;
    uiFontSpec spec{};
    spec.mask = record_fields;
    // This is the last step that can fail, and the record has not been touched yet.
    if (string_from(context, &spec.face, record->logical.lfFaceName) != uiOk) return uiNoMemory;
    spec.size = size;
    spec.style = logical_style(record->logical);
    spec.weight = record->logical.lfWeight <= heaviest_light_weight ? light_weight : heavy_weight;
    spec.width = uiFnNormalWidth;
    spec.imagetext = 0;
    spec.kerning = 0;
    spec.matchnearest = 1;
    spec.cansynthesize = 1;
    // The spec names the display outright, while the record's own surface stays null to mean the
    // same.
    spec.device = record->surface ? record->surface : display_surface(context);
    spec.cs = charset_from_win(record->logical.lfCharSet, default_charset(context));
    // The old face is freed once its replacement exists, and the plain assignment then passes the
    // new one to the record.
    _UIZUTSTRINGFREEINTERNAL(context, &record->spec.face);
    record->spec = spec;
    record->logical.lfHeight = height;
    return uiOk;
}

uiWindowFont* new_font_record(yvContext* context, uiSurface* surface, uint16_t flags, uiStatus* out_status) {
    uiStatus ignored = uiOk;
    uiStatus& status = out_status ? *out_status : ignored;
    status = uiNoMemory;
    uiWindowFont* record = heap_new<uiWindowFont>(context);
    if (!record) return nullptr;
    record->surface = surface;
    record->flags = flags;
    // Past the record itself every failure, the face name's copy too, is the font's.
    status = uiFailed;
    win::HGDIOBJ system = win::GetStockObject(win::SYSTEM_FONT);
    // The conditions run in order: the stock font must exist and describe itself before the spec
    // can be built from it. The size of 0 makes the rebuild measure the font.
    if (!system || !win::GetObject(system, sizeof record->logical, &record->logical) ||
        rebuild_font_spec(context, record, 0) != uiOk) {
        // The rebuild stores a face in the record just when it succeeds, so there is no face to
        // free here.
        heap_delete(context, record);
        return nullptr;
    }
    return record;
}

// Accepts null. The face and the entries go first because their pointers are inside the record.
void free_font_record(yvContext* context, uiWindowFont* record) {
    if (!record) return;
    _UIZUTSTRINGFREEINTERNAL(context, &record->spec.face);
    if (record->entries) _SYVMMFR(context, record->entries);
    heap_delete(context, record);
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIFMG(yvContext* context, uiWindowFont* record, uiFmAttrs* attributes) {
    if (!app_of(context) || !record || !attributes) return uiMissing;
    const uint32_t mask = attributes->mask;
    if (mask & uiFmSurface) attributes->surface = record->surface;
    if (mask & uiFmFlag) attributes->flag = record->flags & font_record_flag::window_system;
    // Collects which client copies this call has made, so a later failure frees those and nothing
    // the caller supplied.
    uint32_t copied = 0;
    if (mask & uiFmFont) {
        auto* copy = static_cast<uiFontSpec*>(_UIAPCAL(context, sizeof(uiFontSpec)));
        if (!copy) return uiNoClientMemory;
        *copy = record->spec;
        // The structure copy brought along the record's own face pointer. Without this the
        // client's free would reach into the record.
        copy->face = uiString{};
        attributes->font = copy;
        copied |= uiFmFont;
        if (_UIZUTSTRINGEXPORT(context, &copy->face, &record->spec.face) != uiOk) {
            // A face whose export failed is emptied so the clean-up has no half-made text to free.
            copy->face = uiString{};
            free_copies(context, attributes, copied);
            return uiNoClientMemory;
        }
    }
    if (mask & uiFmEntries) {
        // A record without entries yields a null pointer and a count of 0, and allocates nothing.
        attributes->entries = nullptr;
        attributes->entrycount = record->entry_count;
        if (record->entry_count) {
            auto* entries = static_cast<uint32_t*>(_UIAPCAL(context, record->entry_count * sizeof(uint32_t)));
            if (!entries) {
                free_copies(context, attributes, copied);
                return uiNoClientMemory;
            }
            std::memcpy(entries, record->entries, record->entry_count * sizeof(uint32_t));
            attributes->entries = entries;
        }
    }
    return uiOk;
}

VIEWKIT_API void _UIFMF(yvContext* context, uiFmAttrs* attributes) {
    // The caller's mask decides what is freed, so it should still name the fields of the get. The
    // surface and flag bits are dropped, as those fields own no memory.
    if (attributes) free_copies(context, attributes, attributes->mask & (uiFmFont | uiFmEntries));
}

VIEWKIT_API uiStatus _UIFMS(yvContext* context, uiWindowFont* record, uiFmAttrs* attributes) {
    if (!app_of(context) || !record || !attributes) return uiMissing;
    if (!owner_has_menu(context, record)) return uiFailed;
    const uint32_t mask = attributes->mask;
    // The font is checked against the surface the record will have after this call: the new one if
    // given, otherwise the present one.
    uiSurface* surface = (mask & uiFmSurface) ? attributes->surface : record->surface;
    PendingSet pending;
    uiStatus status = uiOk;
    if (mask & uiFmFont) {
        if (!attributes->font) return uiMissing;
        status = take_font(context, surface, *attributes->font, &pending);
    }
    // A count of 0 skips the copy and leaves the pending entries null, which empties the record's
    // list on commit.
    if (status == uiOk && (mask & uiFmEntries) && attributes->entrycount) {
        if (!attributes->entries) {
            status = uiMissing;
        } else if (!(pending.entries = static_cast<uint32_t*>(_SYVMMAL(context, attributes->entrycount * sizeof(uint32_t))))) {
            status = uiNoMemory;
        } else {
            std::memcpy(pending.entries, attributes->entries, attributes->entrycount * sizeof(uint32_t));
        }
    }
    // Failures of the font and of the entries meet here, so a font already taken is released when
    // the entries fail.
    if (status != uiOk) {
        _UIZUTSTRINGFREEINTERNAL(context, &pending.spec.face);
        if (pending.entries) _SYVMMFR(context, pending.entries);
        return status;
    }
    if (mask & uiFmFlag) {
        // Nothing from here on can fail. Any nonzero flag sets the one bit, and the record's other
        // flag bits are kept.
        record->flags = static_cast<uint16_t>((record->flags & ~font_record_flag::window_system) |
                                              (attributes->flag ? font_record_flag::window_system : 0));
    }
    if (mask & uiFmSurface) record->surface = attributes->surface;
    if (mask & uiFmFont) {
        // The old face is freed before the assignment overwrites its pointer. The pending face
        // then belongs to the record and is not freed here.
        _UIZUTSTRINGFREEINTERNAL(context, &record->spec.face);
        record->spec = pending.spec;
        record->logical = pending.logical;
    }
    if (mask & uiFmEntries) {
        if (record->entries) _SYVMMFR(context, record->entries);
        record->entries = pending.entries;
        record->entry_count = attributes->entrycount;
    }
    return uiOk;
}
