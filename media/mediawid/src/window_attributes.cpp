// One set, get and free of the window attributes of every dialog and the player, dispatched on the kind tag.
#include "core.h"

#include <medstrm/medstrm.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <iterator>

namespace mediawid {
namespace {

// The callback is the one bit here that window_bits lacks, because it lives in the instance and
// has no place in the toolkit's window.
constexpr uint32_t dialog_bits = mmmwAttrCallback | mmmwAttrPosition | mmmwAttrSize | mmmwAttrTitle | mmmwAttrIcon;
// Each of these bits needs its row in window_fields. Both the set and the get cut their mask down
// to them before they touch the window, so a new window attribute must be added in both places.
constexpr uint32_t window_bits =
    mmmwAttrPosition | mmmwAttrSize | mmmwAttrTitle | mmmwAttrIcon | mmmwAttrKind | mmmwAttrModality | mmmwAttrAppMenu;
// Strings are copies that somebody has to free, so the kept copy goes without them and a get
// fetches them from the window for every kind.
constexpr uint32_t string_bits = mmmwAttrTitle | mmmwAttrIcon;

// One row for each sort of instance. Bits outside set_bits or get_bits are dropped silently and
// raise no error.
struct Kind {
    const char* tag;
    uint32_t set_bits;
    uint32_t get_bits;
    bool get_from_kept;  // all but the title and icons come from the copy of the last set
    mmStatus (*setter)(yvContext*, mmmwInstance*, const mmmwWinAttr*) = nullptr;  // in place of the common one
};

// The comparison includes the NUL, so the order of the rows does not matter as long as the tags
// differ. The player reports its kind and modality but does not take them in a set.
constexpr Kind kinds[] = {
    {MMMW_TAG_IMAGE_IMPORT, dialog_bits, dialog_bits, false},
    {MMMW_TAG_IMAGE_EXPORT, dialog_bits, dialog_bits, false},
    {MMMW_TAG_SOUND_IMPORT, dialog_bits, dialog_bits, false},
    {MMMW_TAG_SOUND_EXPORT, dialog_bits, dialog_bits, false},
    {MMMW_TAG_VIDEO_IMPORT, dialog_bits, dialog_bits, false},
    {MMMW_TAG_SOUND_DIALOG, dialog_bits | mmmwAttrRecording | mmmwAttrCancel | mmmwAttrAppMenu, ~0u, true,
     set_sound_dialog_attributes},
    {MMMW_TAG_VIDEO_PLAYER, dialog_bits | mmmwAttrAppMenu,
     dialog_bits | mmmwAttrKind | mmmwAttrModality | mmmwAttrAppMenu, false},
};

/// The kind whose tag, NUL included, begins the instance.
const Kind* kind_of(const void* instance) {
    if (!instance) return nullptr;
    const auto* letters = static_cast<const char*>(instance);
    // A tag of four letters compares five bytes, so the same letters followed by an x instead of
    // the NUL do not match. The instance must have that many readable bytes.
    for (const Kind& kind : kinds)
        if (std::memcmp(letters, kind.tag, std::strlen(kind.tag) + 1) == 0) return &kind;
    return nullptr;
}

/// Window bit of the record and the toolkit's window attribute it stands for.
struct WindowField {
    uint32_t bit;
    uint32_t toolkit_bit;
};

constexpr WindowField window_fields[] = {
    {mmmwAttrKind, uiWnType},         {mmmwAttrModality, uiWnModality}, {mmmwAttrAppMenu, uiWnAppMenu},
    {mmmwAttrPosition, uiWnPosition}, {mmmwAttrSize, uiWnSize},         {mmmwAttrTitle, uiWnTitle},
    {mmmwAttrIcon, uiWnIcon},
};

// Bits without a row are left out: the title and callback bits together give uiWnTitle alone.
uint32_t toolkit_mask(uint32_t bits) {
    uint32_t mask = 0;
    for (const WindowField& field : window_fields)
        if (bits & field.bit) mask |= field.toolkit_bit;
    return mask;
}

// Only for attributes whose strings set_window copied. Those filled by _UIWNG go back through
// _UIWNF instead.
void free_strings(yvContext* context, uiWindowAttrs& attributes) {
    for (uiString* text : {&attributes.title, &attributes.iconname, &attributes.iconimage})
        if (text->text) _UIAPCFR(context, text->text);
}

// Each step runs only while the status is still mmOk, so the first failure is the one returned,
// and every path ends in the same release of the copies.
mmStatus set_window(yvContext* context, mmmwInstance* instance, const mmmwWinAttr* record, uint32_t bits) {
    uiWindowAttrs attributes{};
    attributes.mask = toolkit_mask(bits);
    // The numbers are filled in whatever was asked for; the mask alone says which of them are
    // meant.
    attributes.appmenu = record->app_menu;
    attributes.x = record->x;
    attributes.y = record->y;
    attributes.wd = record->width;
    attributes.ht = record->height;
    mmStatus status = mmOk;
    if (bits & mmmwAttrTitle) status = _MMUTCPYSTR(context, &attributes.title, &record->title);
    if (status == mmOk && (bits & mmmwAttrIcon))
        status = _MMUTCPYSTR(context, &attributes.iconname, &record->icon_name);
    if (status == mmOk && (bits & mmmwAttrIcon))
        status = _MMUTCPYSTR(context, &attributes.iconimage, &record->icon_image);
    if (status == mmOk && !instance->window) status = mmMissing;
    if (status == mmOk) status = _UIWNS(context, instance->window, &attributes) == uiOk ? mmOk : mmFailed;
    // This also runs after a failed copy or a missing window. The attributes began zeroed, so a
    // string that was never reached has a null text and is skipped.
    free_strings(context, attributes);
    return status;
}

mmStatus copy_out(yvContext* context, uiString* destination, const uiString& source) {
    *destination = uiString{};
    return _MMUTCPYSTR(context, destination, &source);
}

// The record is written only once nothing can fail any more, so an error here leaves its window
// fields as they were.
mmStatus get_window(yvContext* context, mmmwInstance* instance, mmmwWinAttr* record, uint32_t bits) {
    if (!instance->window) return mmMissing;
    uiWindowAttrs attributes{};
    attributes.mask = toolkit_mask(bits);
    if (_UIWNG(context, instance->window, &attributes) != uiOk) return mmFailed;
    mmStatus status = mmOk;
    uiString title{}, icon_name{}, icon_image{};
    if (bits & mmmwAttrTitle) status = copy_out(context, &title, attributes.title);
    if (status == mmOk && (bits & mmmwAttrIcon)) status = copy_out(context, &icon_name, attributes.iconname);
    if (status == mmOk && (bits & mmmwAttrIcon)) status = copy_out(context, &icon_image, attributes.iconimage);
    // If the title and icon name were copied and the icon image failed, the first two are freed
    // here. The toolkit's own strings are released separately by _UIWNF.
    if (status != mmOk) {
        for (const uiString* text : {&title, &icon_name, &icon_image})
            if (text->text) _UIAPCFR(context, text->text);
        _UIWNF(context, &attributes);
        return status;
    }
    if (bits & mmmwAttrKind) record->kind = attributes.type;
    if (bits & mmmwAttrModality) record->modality = attributes.modality;
    if (bits & mmmwAttrAppMenu) record->app_menu = attributes.appmenu;
    if (bits & mmmwAttrPosition) record->x = attributes.x, record->y = attributes.y;
    if (bits & mmmwAttrSize) record->width = attributes.wd, record->height = attributes.ht;
    // The record now owns the copies, and the caller gives them back with _MMMWF. A string already
    // in the record is overwritten without being freed.
    if (bits & mmmwAttrTitle) record->title = title;
    if (bits & mmmwAttrIcon) record->icon_name = icon_name, record->icon_image = icon_image;
    _UIWNF(context, &attributes);
    return mmOk;
}

/// The kept copy of the sound dialog takes the fields of the set, its strings left out.
void keep(mmmwInstance* instance, const mmmwWinAttr* record, uint32_t bits) {
    mmmwWinAttr& kept = instance->kept;
    // The mask only grows: a set of the size after a set of the position leaves both bits on.
    kept.mask |= bits & ~string_bits;
    if (bits & mmmwAttrCallback) kept.callback = record->callback, kept.client_data = record->client_data;
    if (bits & mmmwAttrPosition) kept.x = record->x, kept.y = record->y;
    if (bits & mmmwAttrSize) kept.width = record->width, kept.height = record->height;
    if (bits & mmmwAttrRecording) kept.recording_allowed = record->recording_allowed;
    if (bits & mmmwAttrCancel) kept.cancel_shown = record->cancel_shown;
    if (bits & mmmwAttrAppMenu) kept.app_menu = record->app_menu;
}

void report_kept(const mmmwInstance* instance, mmmwWinAttr* record, uint32_t bits) {
    const mmmwWinAttr& kept = instance->kept;
    if (bits & mmmwAttrCallback) record->callback = kept.callback, record->client_data = kept.client_data;
    if (bits & mmmwAttrPosition) record->x = kept.x, record->y = kept.y;
    if (bits & mmmwAttrSize) record->width = kept.width, record->height = kept.height;
    if (bits & mmmwAttrRecording) record->recording_allowed = kept.recording_allowed;
    if (bits & mmmwAttrCancel) record->cancel_shown = kept.cancel_shown;
    if (bits & mmmwAttrAppMenu) record->app_menu = kept.app_menu;
    // keep writes neither the kind nor the modality, so these two show what the instance was given
    // elsewhere.
    if (bits & mmmwAttrKind) record->kind = kept.kind;
    if (bits & mmmwAttrModality) record->modality = kept.modality;
}

}  // namespace

// Needs a valid instance and record, which _MMMWS checks beforehand. The callback and the kept
// copy change before the window does, so they stay changed even when the window's part then fails.
mmStatus set_window_attributes(yvContext* context, mmmwInstance* instance, const mmmwWinAttr* record,
                               uint32_t honoured) {
    uint32_t bits = record->mask & honoured;
    if (bits & mmmwAttrCallback) {
        instance->callback = record->callback;
        instance->client_data = record->client_data;
        instance->notify = 1;
    }
    keep(instance, record, bits);
    // A set of the callback alone succeeds here even when the instance has no window.
    if (!(bits & window_bits)) return mmOk;
    return set_window(context, instance, record, bits & window_bits);
}

}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API mmStatus _MMMWS(yvContext* context, void* instance, const mmmwWinAttr* record) {
    const Kind* kind = kind_of(instance);
    // The tag is checked before the record, so an unknown instance gives mmNotThere even with a
    // null record. The cast below relies on the tag having matched.
    if (!kind) return mmNotThere;
    if (!record) return mmMissing;
    auto* widget = static_cast<mmmwInstance*>(instance);
    // A kind's own setter gets the record with its mask uncut, so it has to pick the bits it
    // honours itself.
    if (kind->setter) return kind->setter(context, widget, record);
    return set_window_attributes(context, widget, record, kind->set_bits);
}

MEDIAWID_API mmStatus _MMMWG(yvContext* context, void* instance, mmmwWinAttr* record) {
    const Kind* kind = kind_of(instance);
    if (!kind) return mmNotThere;
    if (!record) return mmMissing;
    auto* widget = static_cast<mmmwInstance*>(instance);
    uint32_t bits = record->mask & kind->get_bits;
    if (kind->get_from_kept) {
        // With size and title asked of the sound dialog, the size comes from the kept copy, and
        // only the title bit remains for the window.
        report_kept(widget, record, bits & ~string_bits);
        bits &= string_bits;
    } else if (bits & mmmwAttrCallback) {
        record->callback = widget->callback;
        record->client_data = widget->client_data;
    }
    bits &= window_bits;
    // The record's mask is left as the caller set it, so the same record can go on to _MMMWF.
    return bits ? get_window(context, widget, record, bits) : mmOk;
}

// Goes by the mask, so it must still name the strings the get filled in. The texts must come from
// the toolkit's allocator, never from a literal.
MEDIAWID_API void _MMMWF(yvContext* context, mmmwWinAttr* record) {
    if (!record) return;
    auto release = [&](uiString& text) {
        if (text.text) _UIAPCFR(context, text.text);
        // With the pointer cleared, a second free of the same record does nothing.
        text.text = nullptr;
    };
    if (record->mask & mmmwAttrTitle) release(record->title);
    if (record->mask & mmmwAttrIcon) release(record->icon_name), release(record->icon_image);
}
