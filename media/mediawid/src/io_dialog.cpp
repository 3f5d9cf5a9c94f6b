// The design the five import and export dialogs share: creation from the resource file, the attribute record's
// set, get and free, the modal run, the source row, the file dialog, the client source, the choice lists and
// the one event procedure of every kind.
#include "io_dialog.h"

#include <defkit/box.h>
#include <defkit/serial.h>
#include <viewkit/buttons.h>
#include <viewkit/dialogs.h>
#include <viewkit/fields.h>
#include <viewkit/lists.h>
#include <viewkit/viewkit.h>
#include <viewkit/views.h>
#include <viewkit/windows.h>

#include <cstring>
#include <new>
#include <utility>

namespace mediawid::io {
namespace {

// Creation hands these bits to set_window_attributes together with the caller's window record, so
// they name the window attributes a dialog of this kind of design deals with.
constexpr uint32_t dialog_window_bits =
    mmmwAttrCallback | mmmwAttrPosition | mmmwAttrSize | mmmwAttrTitle | mmmwAttrIcon;
// set_list stops reading candidates once this many items have been gathered; the rest are dropped
// without an error.
constexpr std::size_t most_items = 255;
constexpr uint16_t key_enter = 1;
constexpr uint16_t key_escape = 4;
constexpr int platform_file_types = 2;  // filters by a four-character file type
constexpr int platform_filters = 3;     // filters by descriptions and patterns
constexpr const char* video_file_type = "MooV";
// Stack dimensions value for a run without a client source, where the source row is given neither
// of the axes that wgbxBothAxes names.
constexpr uint8_t frozen = 0;

// Indexed by ListId, so the order here must follow that enumeration; a swap would bind a list to
// another list's view without any error.
constexpr const char* list_names[list_count] = {"formatid_pl", "qfactor_pl", "codec_pl",
                                                "datatype_pl", "rate_pl",    "encoding_pl"};

// ---------------------------------------------------------------------------------------------------------------
// The kept attribute record

uint32_t& kept_mask(Dialog& d) {
    // The kept record is raw bytes because each kind has its own attribute structure. The mask is
    // read at offset 0 for every kind, so each structure must begin with it.
    return *reinterpret_cast<uint32_t*>(d.kept);
}
uiString& kept_label(Dialog& d) {
    // The offset is taken from mmiiAttr but used for every kind, so all the attribute structures
    // must hold file_label at this same place.
    return *reinterpret_cast<uiString*>(d.kept + offsetof(mmiiAttr, file_label));
}
unsigned char* kept_result(Dialog& d) {
    // Unlike the mask and the file label, the result, client source and selectable flag sit at
    // offsets that differ by kind and come from its layout.
    return d.kept + d.kind->layout.result;
}
uint32_t& result_mask(unsigned char* result) {
    return *reinterpret_cast<uint32_t*>(result);
}
mmrpRef& result_reference(const Kind& kind, unsigned char* result) {
    return *reinterpret_cast<mmrpRef*>(result + kind.layout.reference);
}
mmmwClientSource& kept_client(Dialog& d) {
    return *reinterpret_cast<mmmwClientSource*>(d.kept + d.kind->layout.client);
}
uint16_t& kept_selectable(Dialog& d) {
    return *reinterpret_cast<uint16_t*>(d.kept + d.kind->layout.selectable);
}

// Both conditions count: a client source that was set with a null get callback is treated as not
// offered, and the run then shows the file source alone.
bool offers_client_source(Dialog& d) {
    return (kept_mask(d) & mmmwIoClientSource) && kept_client(d).get;
}

// Clearing the pointer makes a second call harmless. set_attributes relies on this: if a copy
// fails after the old text is freed, the mask bit may still be set and destroy frees the same
// field again.
void free_text(yvContext* context, uiString& text) {
    if (text.text) _UIAPCFR(context, const_cast<char*>(text.text));
    text.text = nullptr;
}

// A kind of 0 means the reference holds nothing. Resetting the whole record afterwards lets it be
// filled or cleared again without a double release.
void clear_reference(yvContext* context, mmrpRef& reference) {
    if (reference.kind) _MMRPF(context, &reference);
    reference = mmrpRef{};
}

// ---------------------------------------------------------------------------------------------------------------
// Small toolkit steps

void hide(Dialog& d) {
    // Confirming, cancelling and a failing callback all leave the window this way. They set
    // cancelled or callback_error around it, and run reads those once the modal call has returned.
    _UIWNHI(d.context(), d.head.window);
}

void cancel(Dialog& d) {
    d.cancelled = 1;
    hide(d);
}

/// The field's text is not empty; nullopt-like failure is reported through `read`.
mmStatus field_has_text(Dialog& d, bool* has_text) {
    // The value fetched belongs to the attribute record, so its length is taken before _UIFIF
    // frees it. On failure has_text keeps its earlier value.
    uiFiAttrs field{};
    field.mask = uiFiValue;
    if (_UIFIG(d.context(), d.file_fi, &field) != uiOk) return mmFailed;
    *has_text = _MMUTSTRLEN(d.context(), &field.value) > 0;
    _UIFIF(d.context(), &field);
    return mmOk;
}

// OK follows the current source only: the field's text for a file, client_chosen for the client.
// Say a client source was chosen and the user switches to an empty file field: OK goes off, and
// switching back turns it on again, because client_chosen is still 1.
mmStatus update_ok(Dialog& d) {
    bool enabled = d.client_chosen != 0;
    if (d.from_file)
        if (field_has_text(d, &enabled) != mmOk) return mmFailed;
    return d.enable(d.ok_pb, enabled);
}

// A failed query counts as disabled, so the Enter key then does nothing rather than confirming.
bool is_enabled(Dialog& d, uiView* view) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwEnabled;
    if (_UIVWG(d.context(), view, &attributes) != uiOk) return false;
    bool enabled = attributes.enabled != 0;
    _UIVWF(d.context(), &attributes);
    return enabled;
}

// ---------------------------------------------------------------------------------------------------------------
// The steps of the event procedure

void confirm(Dialog& d) {
    yvContext* context = d.context();
    unsigned char* result = kept_result(d);
    // Drops the result bits of an earlier run, such as a format chosen then; this run sets its own
    // bits again below.
    result_mask(result) = 0;
    mmrpRef& reference = result_reference(*d.kind, result);
    // Only a file is read here. A client reference was already stored in the kept result by
    // choose_client_source when the user picked it.
    if (d.from_file) {
        uiFiAttrs field{};
        field.mask = uiFiValue;
        if (_UIFIG(context, d.file_fi, &field) != uiOk) return;  // the window stays open
        // The old reference must be released before the new one is written over it, or its storage
        // would be lost.
        clear_reference(context, reference);
        reference.kind = mmrpKindFile;
        mmStatus copied = _MMUTCPYSTR(context, &reference.file, &field.value);
        _UIFIF(context, &field);
        // Set before the copy's outcome is looked at, because destroy releases the kept reference
        // only when this bit is present.
        kept_mask(d) |= mmmwIoResult;
        if (copied != mmOk) {
            // A file reference without its name must not pass for the user's choice.
            d.callback_error = mmNoMemory;
            hide(d);
            return;
        }
    }
    // The shared code marks the reference, then the kind's run adds what its own lists hold. The
    // run has to be told before the window is hidden, as run drops it soon after the modal call
    // ends.
    result_mask(result) |= mmmwResultReference;
    if (d.run) d.run->confirm(d, result);
    d.cancelled = 0;
    hide(d);
}

void choose_client_source(Dialog& d) {
    yvContext* context = d.context();
    mmmwClientSource& client = kept_client(d);
    if (!client.get) return;
    mmrpRef chosen{};
    uint16_t user_cancelled = 0;
    // A non-zero code from the application ends the whole run, and run returns that code as its
    // status.
    if (uint16_t code = client.get(client.client_data, &chosen, &user_cancelled); code != 0) {
        d.callback_error = code;
        hide(d);
        return;
    }
    // Exactly 1 means the user backed out. A reference the callback filled in nevertheless is
    // still released, the earlier choice stays, and the dialog remains open.
    if (user_cancelled == 1) {
        if (chosen.kind && client.release) client.release(client.client_data, &chosen);
        return;
    }
    mmrpRef& stored = result_reference(*d.kind, kept_result(d));
    // From here the earlier choice is gone, whether it came from a file or from the client.
    clear_reference(context, stored);
    if (chosen.kind) {
        if (_MMRPCP(context, &stored, &chosen) != mmOk) {
            stored = mmrpRef{};
            return;
        }
        // The dialog now holds its own copy, so the application can have its reference back at
        // once instead of keeping it alive until the dialog ends.
        if (client.release) client.release(client.client_data, &chosen);
        kept_mask(d) |= mmmwIoResult;
    }
    d.client_chosen = 1;
    update_ok(d);
}

void choose_file(Dialog& d) {
    yvContext* context = d.context();
    // The label is applied at each opening, so one set after the dialog was created shows the next
    // time the user asks for a file.
    if (kept_mask(d) & mmmwIoFileLabel) {
        uiFdAttrs label{};
        label.mask = uiFdMessage;
        label.message = kept_label(d);
        if (_UIFDS(context, d.file_dialog, &label) != uiOk) return;
    }
    uint16_t cancelled = 0;
    // A failure and the user's cancelling are treated alike: the field keeps its text and OK its
    // state.
    if (_UIFDRU(context, d.file_dialog, &cancelled) != uiOk || cancelled) return;
    uiFdAttrs chosen{};
    chosen.mask = uiFdPath;
    if (_UIFDG(context, d.file_dialog, &chosen) != uiOk) return;
    // The path goes into the field, not into the result; confirm reads the field later, so the
    // user can still edit the path. The file dialog's copy is freed only after the field has been
    // set from it.
    int status = _MMTUFS_FIELDSET(context, d.file_fi, &chosen.path);
    _UIFDF(context, &chosen);
    if (status == 0) update_ok(d);
}

void select_source(Dialog& d, bool from_file) {
    // Stored first because update_ok, at the end, decides by it. The client button and the file
    // controls are then set to opposite states; if one of these steps fails, OK is not looked at
    // again.
    d.from_file = from_file ? 1 : 0;
    if (d.enable(d.client_pb, !from_file) != mmOk || d.enable(d.file_fi, from_file) != mmOk ||
        d.enable(d.file_pb, from_file) != mmOk)
        return;
    update_ok(d);
}

void list_changed(Dialog& d, uiView* view) {
    // Outside a run there is nobody to tell, so changes to the lists are ignored.
    if (!d.run) return;
    for (ListId id : d.kind->lists) {
        ChoiceList& list = d.list(id);
        if (list.view != view) continue;
        uint32_t index = 0;
        if (_MMTUPG_POPLISTGET(d.context(), view, &index) != 0) return;
        // Only the low 16 bits are taken as the position.
        index &= 0xFFFF;
        // A list still showing the resource's items has none recorded here, so even position 0
        // fails this test and the run is not told. For lists filled by set_list the check also
        // keeps the position valid for values, which is as long as items.
        if (index < list.items.size()) d.run->changed(d, id, static_cast<int32_t>(index));
        return;
    }
}

void key_pressed(Dialog& d, uiEvent* event) {
    // Caps Lock is masked out, so Enter and Escape work with it on. With any other modifier the
    // key is left unconsumed.
    if (event->data.key.modifiers & ~uint32_t(uiModCapsLock)) return;
    uint16_t symbol = _UIKYCTS(d.context(), event->data.key.code);
    if (symbol == key_enter) {
        // Consumed even when OK is disabled, so that Enter does nothing else in that case. The
        // button's state must be checked because confirm itself does not test for an empty field.
        event->data.key.consumed = 1;
        if (is_enabled(d, d.ok_pb)) confirm(d);
    } else if (symbol == key_escape) {
        event->data.key.consumed = 1;
        cancel(d);
    }
}

void help_requested(Dialog& d) {
    if (!d.head.notify || !d.head.callback) return;
    mmmwEvent notice{mmmwNoticeClosing, &d, 0};
    d.head.callback(d.context(), &notice, d.head.client_data);
}

void button_pressed(Dialog& d, uiView* button) {
    if (button == d.ok_pb)
        confirm(d);
    else if (button == d.cancel_pb)
        cancel(d);
    else if (button == d.client_pb)
        choose_client_source(d);
    else if (button == d.file_pb)
        choose_file(d);
}

// A radio button other than the two source buttons leaves the source alone and only has OK
// evaluated again.
void radio_selected(Dialog& d, uiView* radio) {
    if (radio == d.client_rd)
        select_source(d, false);
    else if (radio == d.file_rd)
        select_source(d, true);
    else
        update_ok(d);
}

void dispatch(Dialog& d, uiEvent* event) {
    auto* target = static_cast<uiView*>(event->target);
    switch (event->op) {
        case uiOpWindowCreated:
            _UIFST(d.context(), d.file_fi);
            break;
        case uiOpCloseRequest:
            cancel(d);
            break;
        case uiOpWindowHelp:
            help_requested(d);
            break;
        case uiOpWindowKey:
            key_pressed(d, event);
            break;
        case uiOpButtonActivated:
            button_pressed(d, target);
            break;
        case uiOpRadioSelected:
            radio_selected(d, target);
            break;
        case uiOpFieldTextChanged:
            update_ok(d);
            break;
        case uiOpPopValue:
            list_changed(d, target);
            break;
        default:
            break;
    }
}

// The argument is the Dialog pointer that create gave with the window. Running out of memory is
// caught here so that the exception does not pass through the toolkit's code that made the call.
void event_procedure(yvContext*, uiEvent* event, uintptr_t argument) {
    auto& d = *reinterpret_cast<Dialog*>(argument);
    try {
        dispatch(d, event);
    } catch (const std::bad_alloc&) {
        // A refill that ran out of memory leaves the list as it was; the dialog stays usable.
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Creation

mmStatus make_file_dialog(Dialog& d) {
    yvContext* context = d.context();
    uiFdAttrs attributes{};
    attributes.mask = uiFdType | uiFdSelectFile;
    attributes.type = uiFileOpen;
    attributes.selectfile = 1;
    // Stays null unless a message is copied below, which is what decides the freeing at the end:
    // the four-character type is a constant and must not be freed.
    char* filter = nullptr;
    const int platform = _UIAPQP();
    if (platform == platform_filters) {
        filter = message_copy(context, d.kind->filter_message);
        // On the platform with pattern filters the message is required; without it the dialog is
        // not created. The file type platform sets a filter for video kinds only, and other
        // platforms get none.
        if (!filter) return mmNotThere;
        attributes.mask |= uiFdFileType;
        attributes.filetype = uiString{filter, -1, 0};
    } else if (platform == platform_file_types && d.kind->video_file_type) {
        attributes.mask |= uiFdFileType;
        attributes.filetype = uiString{video_file_type, -1, 0};
    }
    d.file_dialog = _UIFDC(context, &attributes);
    if (filter) _UIAPCFR(context, filter);
    return d.file_dialog ? mmOk : mmFailed;
}

// Must succeed before initial_states, set_attributes or a run, all of which use the views without
// checking them for null. One missing name makes creation fail.
mmStatus find_controls(Dialog& d) {
    yvContext* context = d.context();
    uiView* content = _UIWNGC(context, d.head.window);
    if (!content) return mmFailed;
    struct Named {
        const char* name;
        uiView** view;
    };
    const Named named[] = {{"file_fi", &d.file_fi}, {"file_pb", &d.file_pb},     {"file_rd", &d.file_rd},
                           {"file_lb", &d.file_lb}, {"client_rd", &d.client_rd}, {"client_pb", &d.client_pb},
                           {"ok_pb", &d.ok_pb},     {"cancel_pb", &d.cancel_pb}};
    for (const Named& control : named)
        if (!(*control.view = _KAZUVF(context, content, control.name))) return mmNotThere;
    // Only the lists of this kind are looked up, so the resource window needs no others.
    for (ListId id : d.kind->lists)
        if (!(d.list(id).view = _KAZUVF(context, content, list_names[id]))) return mmNotThere;
    // The source row is found by its place, not by a name: it has to stay the first child in the
    // content view's stack, or lay_out_source_row would change a different one.
    d.source_stack = _WGBXTFD(context, _WGBXGC(context, content), wgbxRelFirstChild);
    if (!d.source_stack) return mmNotThere;
    // The file radio button's size is recorded while it is still as the resource made it, because
    // a run without a client source sets it to 0 by 0 and a later run with one needs the size
    // back.
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    if (_UIVWG(context, d.file_rd, &size) != uiOk) return mmFailed;
    d.file_radio_width = size.outerwd;
    d.file_radio_height = size.outerht;
    _UIVWF(context, &size);
    return mmOk;
}

// A new dialog starts on the file source with an empty field, so the client button and OK are off
// until a choice is made.
mmStatus initial_states(Dialog& d) {
    yvContext* context = d.context();
    if (_MMTURS_RADIOSET(context, d.client_rd, 0) != 0 || _MMTURS_RADIOSET(context, d.file_rd, 1) != 0) return mmFailed;
    for (auto [view, enabled] : {std::pair{d.client_pb, false}, std::pair{d.file_fi, true}, std::pair{d.file_pb, true},
                                 std::pair{d.ok_pb, false}})
        if (mmStatus status = d.enable(view, enabled); status != mmOk) return status;
    return mmOk;
}

// Also serves dialogs that create had to abandon half way, hence the null checks and the tests of
// the mask. The kind must already be set, since the offsets of the kept parts come from it.
void destroy(Dialog* d) {
    if (!d) return;
    yvContext* context = d->context();
    d->run.reset();
    for (ChoiceList& list : d->lists_) list.clear(context);
    if (d->file_dialog) _UIFDD(context, d->file_dialog);
    // Each bit says that the part was stored in the kept record; parts without their bit are not
    // touched.
    uint32_t mask = kept_mask(*d);
    if (mask & mmmwIoFileLabel) free_text(context, kept_label(*d));
    if (mask & mmmwIoResult) _MMRPF(context, &result_reference(*d->kind, kept_result(*d)));
    if (mask & mmmwIoClientSource) free_text(context, kept_client(*d).label);
    if (d->head.window) {
        _KAZUWDP(context, d->head.window);
        _UIWND(context, d->head.window);
    }
    delete d;
}

// ---------------------------------------------------------------------------------------------------------------
// The attribute record

mmStatus set_attributes(Dialog& d, const unsigned char* record) {
    yvContext* context = d.context();
    const uint32_t mask = *reinterpret_cast<const uint32_t*>(record);
    if (mask & mmmwIoFileLabel) {
        const auto& label = *reinterpret_cast<const uiString*>(record + offsetof(mmiiAttr, file_label));
        // The old label goes before the new one is copied; if the copy fails, the dialog is left
        // with no label, not with a dangling one.
        free_text(context, kept_label(d));
        if (mmStatus status = _MMUTCPYSTR(context, &kept_label(d), &label); status != mmOk) return status;
        kept_mask(d) |= mmmwIoFileLabel;
    }
    if (mask & mmmwIoClientSource) {
        const auto& client = *reinterpret_cast<const mmmwClientSource*>(record + d.kind->layout.client);
        mmmwClientSource& kept = kept_client(d);
        free_text(context, kept.label);
        if (mmStatus status = _MMUTCPYSTR(context, &kept.label, &client.label); status != mmOk) return status;
        kept.get = client.get;
        kept.release = client.release;
        kept.client_data = client.client_data;
        uiRdAttrs radio{};
        radio.mask = uiRdLabel;
        // The radio button gets a separate copy, freed right after it is applied, so the kept
        // label is not shared with this temporary record.
        if (mmStatus status = _MMUTCPYSTR(context, &radio.label, &kept.label); status != mmOk) return status;
        uiStatus applied = _UIRDS(context, d.client_rd, &radio);
        free_text(context, radio.label);
        if (applied != uiOk) return applied;
        kept_mask(d) |= mmmwIoClientSource;
    }
    if (mask & mmmwIoClientSelectable) {
        uint16_t selectable = *reinterpret_cast<const uint16_t*>(record + d.kind->layout.selectable);
        kept_selectable(d) = selectable;
        if (mmStatus status = d.enable(d.client_rd, selectable != 0); status != mmOk) return status;
        // For the value 1 the client button is brought in line with its radio button: it comes on
        // only if the client source is the one selected at this moment.
        if (selectable == 1) {
            uint16_t selected = 0;
            if (_MMTURG_RADIOGET(context, d.client_rd, &selected) != 0) return mmFailed;
            if (mmStatus status = d.enable(d.client_pb, selected != 0); status != mmOk) return status;
        }
        kept_mask(d) |= mmmwIoClientSelectable;
    }
    return mmOk;
}

// The caller's mask chooses what is returned. Texts and the reference are copied, so the record
// stays valid after the dialog changes or is destroyed and is released with free_attributes.
mmStatus get_attributes(Dialog& d, unsigned char* record) {
    yvContext* context = d.context();
    const uint32_t mask = *reinterpret_cast<uint32_t*>(record);
    if (mask & mmmwIoFileLabel) {
        auto& label = *reinterpret_cast<uiString*>(record + offsetof(mmiiAttr, file_label));
        free_text(context, label);
        if (mmStatus status = _MMUTCPYSTR(context, &label, &kept_label(d)); status != mmOk) return status;
    }
    if (mask & mmmwIoResult) {
        unsigned char* result = record + d.kind->layout.result;
        // The plain copy brings over the mask and the simple values but also the kept reference's
        // pointers. That reference is therefore reset at once and copied properly; otherwise
        // freeing the record would release what the dialog still owns.
        std::memcpy(result, kept_result(d), d.kind->layout.result_size);
        mmrpRef& reference = result_reference(*d.kind, result);
        reference = mmrpRef{};
        if (mmStatus status = _MMRPCP(context, &reference, &result_reference(*d.kind, kept_result(d)));
            status != mmOk) {
            // Leaves an empty reference after a failed copy, so the record holds nothing half
            // made.
            reference = mmrpRef{};
            return status;
        }
    }
    if (mask & mmmwIoClientSource) {
        auto& client = *reinterpret_cast<mmmwClientSource*>(record + d.kind->layout.client);
        const mmmwClientSource& kept = kept_client(d);
        client.label = uiString{};
        if (mmStatus status = _MMUTCPYSTR(context, &client.label, &kept.label); status != mmOk) return status;
        client.get = kept.get;
        client.release = kept.release;
        client.client_data = kept.client_data;
    }
    return mmOk;
}

// Needs the kind for its offsets but no dialog, so a record can be freed after its dialog is gone.
// The mask and pointers are not reset, which means one call for each filled record.
void free_attributes(yvContext* context, const Kind& kind, unsigned char* record) {
    const uint32_t mask = *reinterpret_cast<uint32_t*>(record);
    if (mask & mmmwIoFileLabel) {
        auto& label = *reinterpret_cast<uiString*>(record + offsetof(mmiiAttr, file_label));
        if (label.text) _UIAPCFR(context, const_cast<char*>(label.text));
    }
    if (mask & mmmwIoResult) _MMRPF(context, &result_reference(kind, record + kind.layout.result));
    if (mask & mmmwIoClientSource) {
        auto& client = *reinterpret_cast<mmmwClientSource*>(record + kind.layout.client);
        if (client.label.text) _UIAPCFR(context, const_cast<char*>(client.label.text));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The run

mmStatus lay_out_source_row(Dialog& d) {
    yvContext* context = d.context();
    // Decided anew for each run, since the application may set or withdraw its source between
    // runs. With a client source the row has the radio buttons; without one the label file_lb
    // stands in their place.
    const bool client = offers_client_source(d);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    wgbxStackAttrs stack{};
    stack.mask = wgbxStDimensions;
    if (client) {
        _UIVWUN(context, d.file_lb);
        for (uiView* view : {d.file_rd, d.client_rd, d.client_pb}) _UIVWMP(context, view);
        // Gives back the size recorded in find_controls. In the other branch size stays 0 by 0, so
        // the unused radio button takes no room in the row.
        size.outerwd = d.file_radio_width;
        size.outerht = d.file_radio_height;
        stack.dimensions = wgbxBothAxes;
    } else {
        for (uiView* view : {d.file_rd, d.client_rd, d.client_pb}) _UIVWUN(context, view);
        _UIVWMP(context, d.file_lb);
        stack.dimensions = frozen;
    }
    if (uiStatus status = _UIVWS(context, d.file_rd, &size); status != uiOk) return status;
    if (uint16_t status = _WGBXTS(context, d.source_stack, &stack); status != 0) return status;
    // A client source chosen before the application took it away cannot be chosen again: back to the file.
    if (!client && !d.from_file) {
        if (_MMTURS_RADIOSET(context, d.client_rd, 0) != 0 || _MMTURS_RADIOSET(context, d.file_rd, 1) != 0)
            return mmFailed;
        // Setting the radio buttons is not enough: from_file and the enabled controls must follow,
        // and this call also works out OK again.
        select_source(d, true);
    }
    return mmOk;
}

// Ends the kind's run object and frees the dialog's record of the list items and values; it does
// not set the list views themselves. Calling it with no run in progress does no harm.
void end_run(Dialog& d) {
    d.run.reset();
    for (ChoiceList& list : d.lists_) list.clear(d.context());
}

mmStatus run(Dialog& d, uint16_t* cancelled) {
    yvContext* context = d.context();
    d.callback_error = 0;
    d.cancelled = 0;
    // A client source has to be chosen again in every run. The file field is not cleared here, so
    // with its text still there OK can be available from the start.
    d.client_chosen = 0;
    end_run(d);
    mmStatus status = mmOk;
    d.run = d.kind->start(d, &status);
    // A kind that returns no run without giving a reason is taken to be out of memory.
    if (!d.run) return status != mmOk ? status : mmNoMemory;
    // Filling the lists and arranging the row can change what the window needs, so the layout is
    // done after both and before the window is shown. Each step is skipped once one has failed.
    status = d.run->fill(d);
    if (status == mmOk) status = lay_out_source_row(d);
    if (status == mmOk) status = update_ok(d) == mmOk ? mmOk : mmFailed;
    if (status == mmOk) status = _WGBXLO(context, _UIWNGC(context, d.head.window));
    if (status == mmOk) {
        _UIFST(context, d.file_fi);
        status = _UIWNRU(context, d.head.window);
    }
    // Reached on success and failure alike. The result is already in the kept record by now, put
    // there by confirm, so nothing the caller can ask for is lost.
    end_run(d);
    if (status != mmOk) return status;
    // An error raised during the run comes before the cancelled flag, and the caller's variable is
    // then left unwritten.
    if (d.callback_error) return d.callback_error;
    if (cancelled) *cancelled = d.cancelled;
    return mmOk;
}

// ---------------------------------------------------------------------------------------------------------------
// The exported operations of one kind

Dialog* create(yvContext* context, const Kind& kind, const mmmwWinAttr* window, const void* attributes) {
    mmmwAppBlock* block = app_block(context);
    // The window comes from the application's resource file, so without an open one there is
    // nothing to build from.
    if (!block || !block->resources) return nullptr;
    auto* d = new (std::nothrow) Dialog;
    if (!d) return nullptr;
    std::memcpy(d->head.tag.letters, kind.tag, sizeof d->head.tag.letters);
    // Kind and context are stored before the window is made, because the event procedure receives
    // this object and destroy needs both.
    d->kind = &kind;
    d->context_ = context;
    if (_MMTUGW_GETWINDOW(context, block->resources, kind.window, &d->head.window, event_procedure,
                          reinterpret_cast<uintptr_t>(d)) != 0) {
        // Makes destroy skip the window steps, as there is no window to take down.
        d->head.window = nullptr;
        destroy(d);
        return nullptr;
    }
    // The order matters: the states need the controls that were found, and the attributes come
    // last because they change the client radio button and its neighbours.
    bool made = make_file_dialog(*d) == mmOk && find_controls(*d) == mmOk && initial_states(*d) == mmOk;
    if (made && attributes) made = set_attributes(*d, static_cast<const unsigned char*>(attributes)) == mmOk;
    if (made && window) made = set_window_attributes(context, &d->head, window, dialog_window_bits) == mmOk;
    if (!made) {
        destroy(d);
        return nullptr;
    }
    return d;
}

// Kinds are compared by address, so each must be one single object. A dialog handed to another
// kind's operations, or a null one, is refused: destroying does nothing and the rest return
// mmMissing.
bool is_kind(const Dialog* d, const Kind& kind) {
    return d && d->kind == &kind;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shared with the kinds

void ChoiceList::clear(yvContext* context) {
    for (uiString& item : items) free_text(context, item);
    items.clear();
    values.clear();
    current = 0;
}

// Returns null when the message is missing, empty or cannot be copied, and the caller cannot tell
// which. The message itself is freed in each case once it has been found; the copy belongs to the
// caller.
char* message_copy(yvContext* context, const char* name) {
    uiString* message = get_message(context, name);
    if (!message) return nullptr;
    uiString copy{};
    bool usable = message->text && *message->text && _MMUTCPYSTR(context, &copy, message) == mmOk;
    free_message(context, message);
    return usable ? const_cast<char*>(copy.text) : nullptr;
}

// The automatic item is put in front of the formats offered. If two of them have usable texts the
// list gets three items; if none has, only the automatic one is left and all_but_one keeps the
// list as it was.
mmStatus ImportFormats::fill(Dialog& dialog, std::size_t table_size, std::vector<Candidate> offered) {
    current_ = automatic;
    if (table_size == 0) return mmOk;
    offered.insert(offered.begin(), Candidate{"AUTO", nullptr, automatic});
    // A list of the automatic item alone is left as the resource holds it; an empty one is set empty.
    return dialog.set_list(format_list, offered, 0, all_but_one);
}

bool ImportFormats::changed(Dialog& dialog, ListId list, int32_t position) {
    if (list != format_list) return false;
    // Position 0 is the automatic item put there by fill. For the others the value is read from
    // the recorded list, whose bounds list_changed has already checked.
    current_ = position == 0 ? automatic : dialog.list(format_list).values[position];
    return true;
}

void ImportFormats::confirm(uint32_t& mask, char* type, std::size_t size, const char* code) const {
    // With the automatic choice the format bit stays clear and the type field is not written, so
    // the application must test the bit before reading it.
    if (current_ == automatic || !code) return;
    mask |= mmmwResultFormat;
    copy_code(type, size, code);
}

// At most size - 1 characters are copied over a zeroed field, so it ends with a null: a field of 5
// given "ABCDEF" holds "ABCD". The size must be at least 1, since size - 1 would wrap round for 0.
void copy_code(char* field, std::size_t size, const char* code) {
    std::memset(field, 0, size);
    std::memcpy(field, code, strnlen(code, size - 1));
}

}  // namespace mediawid::io

using namespace mediawid::io;

// The new items are gathered apart from the current ones, so running out of memory or finding too
// few leaves the list as it was. was_set tells the caller whether the new items were put in,
// because too few still returns mmOk.
mmStatus mmmwIoDialog::set_list(ListId id, std::span<const Candidate> candidates, std::size_t selected,
                                std::size_t fewest, bool* was_set) {
    yvContext* context = this->context();
    if (was_set) *was_set = false;
    std::vector<uiString> items;
    std::vector<int32_t> values;
    auto drop = [&] {
        for (uiString& item : items) free_text(context, item);
    };
    for (const Candidate& candidate : candidates) {
        if (items.size() == most_items) break;
        char* text = message_copy(context, candidate.message);
        // The fallback text is used when the message gives nothing. A candidate with neither is
        // skipped, so positions in the list can differ from positions in candidates; values is
        // filled in step to keep the link.
        if (!text && candidate.fallback) {
            uiString fallback{candidate.fallback, -1, 0};
            uiString copy{};
            if (_MMUTCPYSTR(context, &copy, &fallback) != mmOk) {
                drop();
                return mmNoMemory;
            }
            text = const_cast<char*>(copy.text);
        }
        if (!text) continue;
        items.push_back(uiString{text, -1, 0});
        values.push_back(candidate.value);
    }
    // all_but_one turns away a list of exactly one item but lets an empty one through, which
    // empties the view. Any other number is a minimum: with 2, a single item leaves the old list
    // in place.
    if (fewest == all_but_one ? items.size() == 1 : items.size() < fewest) {
        drop();
        return mmOk;
    }
    // The middle of 5 items is position 2, and of 4 also 2. The count is that of the items kept,
    // not of the candidates.
    if (selected == middle_item) selected = items.size() / 2;
    // Skipped candidates can leave the wanted position past the end, so it falls back to the last
    // item: 6 in a list of 4 becomes 3.
    if (!items.empty() && selected >= items.size()) selected = items.size() - 1;
    ChoiceList& list = lists_[id];
    // The old texts must be freed before the move, which would otherwise overwrite the only
    // pointers to them.
    list.clear(context);
    list.items = std::move(items);
    list.values = std::move(values);
    if (_MMTUPS_POPLISTSET(context, list.view, static_cast<uint32_t>(list.items.size()), list.items.data(),
                           list.items.empty() ? 0 : static_cast<int32_t>(selected)) != 0)
        return mmFailed;
    // current holds the selected item's value, not its position; an empty list gives 0.
    list.current = list.items.empty() ? 0 : list.values[selected];
    if (was_set) *was_set = true;
    return mmOk;
}

mmStatus mmmwIoDialog::enable(uiView* view, bool enabled) {
    return _MMTUVE_VIEWENABLE(context(), view, enabled ? 1 : 0);
}

// Each kind's seven operations: one line each over the shared code.
#define MEDIAWID_IO_OPERATIONS(PREFIX, KIND, ATTR)                                                                \
    MEDIAWID_API mmmwIoDialog* PREFIX##C(yvContext* context, const mmmwWinAttr* window, const ATTR* attributes) { \
        try {                                                                                                     \
            return create(context, KIND, window, attributes);                                                     \
        } catch (const std::bad_alloc&) {                                                                         \
            return nullptr;                                                                                       \
        }                                                                                                         \
    }                                                                                                             \
    MEDIAWID_API void PREFIX##D(yvContext*, mmmwIoDialog* dialog) {                                               \
        if (is_kind(dialog, KIND)) destroy(dialog);                                                               \
    }                                                                                                             \
    MEDIAWID_API mmStatus PREFIX##G(yvContext*, mmmwIoDialog* dialog, ATTR* attributes) {                         \
        if (!is_kind(dialog, KIND) || !attributes) return mmMissing;                                              \
        return get_attributes(*dialog, reinterpret_cast<unsigned char*>(attributes));                             \
    }                                                                                                             \
    MEDIAWID_API void PREFIX##F(yvContext* context, ATTR* attributes) {                                           \
        if (attributes) free_attributes(context, KIND, reinterpret_cast<unsigned char*>(attributes));             \
    }                                                                                                             \
    MEDIAWID_API mmStatus PREFIX##S(yvContext*, mmmwIoDialog* dialog, const ATTR* attributes) {                   \
        if (!is_kind(dialog, KIND) || !attributes) return mmMissing;                                              \
        return set_attributes(*dialog, reinterpret_cast<const unsigned char*>(attributes));                       \
    }                                                                                                             \
    MEDIAWID_API void PREFIX##U(yvContext*, ATTR*) {}                                                             \
    MEDIAWID_API mmStatus PREFIX##RU(yvContext*, mmmwIoDialog* dialog, uint16_t* cancelled) {                     \
        if (!is_kind(dialog, KIND)) return mmMissing;                                                             \
        try {                                                                                                     \
            return run(*dialog, cancelled);                                                                       \
        } catch (const std::bad_alloc&) {                                                                         \
            end_run(*dialog);                                                                                     \
            return mmNoMemory;                                                                                    \
        }                                                                                                         \
    }

// The first line yields _MMIIC, _MMIID, _MMIIG and so on to _MMIIRU. Records are passed on as
// bytes, so the compiler cannot check that the kind's layout describes the structure named beside
// it; the two must be kept matched by hand.
MEDIAWID_IO_OPERATIONS(_MMII, image_import, mmiiAttr)
MEDIAWID_IO_OPERATIONS(_MMIE, image_export, mmieAttr)
MEDIAWID_IO_OPERATIONS(_MMSI, sound_import, mmsiAttr)
MEDIAWID_IO_OPERATIONS(_MMSE, sound_export, mmseAttr)
MEDIAWID_IO_OPERATIONS(_MMVI, video_import, mmviAttr)
