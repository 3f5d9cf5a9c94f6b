// The sound dialog's settings panel: the wave devices, the output volume and input level, and the sample form of
// the dialog's sound object, run as a modal window.
#include "sound_dialog_state.h"

#include "core.h"

#include <codeclib/codeclib.h>
#include <defkit/box.h>
#include <defkit/serial.h>
#include <viewkit/dialogs.h>
#include <viewkit/lists.h>
#include <viewkit/viewkit.h>
#include <viewkit/windows.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace mediawid::sound {
namespace {

constexpr const char* panel_window = "mmmw_snd_dlg_ctrl";
constexpr const char* change_question = "SOUNDDIALOG_ALERT";

constexpr const char* output_device_list = "pdev_pl";
constexpr const char* volume_list = "pvol_pl";
constexpr const char* input_device_list = "rdev_pl";
constexpr const char* level_list = "rvol_pl";
constexpr const char* rate_list = "rrate_pl";
constexpr const char* data_type_list = "rdtype_pl";
constexpr const char* encoding_list = "rdencoding_pl";
constexpr const char* ok_button = "okb";
constexpr const char* cancel_button = "cancelb";

constexpr uint32_t busy = 1;
constexpr uint16_t busy_notice = 1;
constexpr uint32_t library_fields =
    mmosSetVolume | mmosSetLevel | mmosSetOutput | mmosSetInput | mmosSetRate | mmosSetType | mmosSetEncoding;
constexpr uint32_t all_data_types = mmosAllTypes;

/// A list of the panel whose positions stand for codes, with the message of each code.
struct Choice {
    int32_t code;
    const char* message;
};

constexpr Choice rate_choices[] = {
    {mmosRate4000, "RATE_4KHZ"},   {mmosRate5563, "RATE_5KHZ"},   {mmosRate7418, "RATE_7KHZ"},
    {mmosRate8000, "RATE_8KHZ"},   {mmosRate11025, "RATE_11KHZ"}, {mmosRate16000, "RATE_16KHZ"},
    {mmosRate22050, "RATE_22KHZ"}, {mmosRate32000, "RATE_32KHZ"}, {mmosRate44100, "RATE_44KHZ"},
    {mmosRate48000, "RATE_48KHZ"},
};
constexpr Choice data_type_choices[] = {
    {mmosMono8, "DATATYPE_8BITMONOAUDIO"},
    {mmosStereo8, "DATATYPE_8BITSTEREOAUDIO"},
    {mmosMono16, "DATATYPE_16BITMONOAUDIO"},
    {mmosStereo16, "DATATYPE_16BITSTEREOAUDIO"},
};
constexpr Choice encoding_choices[] = {
    {mmosLinear, "ENCODING_TWOS"},
    {mmosMuLaw, "ENCODING_ULAW"},
};

/// Volumes 0 to 255 on a list of ten positions.
uint32_t volume_position(uint32_t volume) {
    return (volume * 9 + 254) / 255;
}
uint8_t position_volume(uint32_t position) {
    return static_cast<uint8_t>(position * 255 / 9);
}

uiView* panel_view(yvContext* context, mmsdDialog* dialog, const char* name) {
    return dialog_view(context, dialog->panel, name);
}

/// Item texts read from messages, freed when the list has taken them.
class Items {
  public:
    explicit Items(yvContext* context) : context_(context) {}
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    ~Items() {
        for (uiString* message : messages_) free_message(context_, message);
    }
    /// The message's text, or `fallback` when there is no such message.
    void add(const char* message_name, const char* fallback) {
        uiString* message = get_message(context_, message_name);
        if (message) messages_.push_back(message);
        items_.push_back(message ? *message : uiString{fallback, -1, 0});
    }
    uiString* data() { return items_.data(); }
    uint32_t size() const { return static_cast<uint32_t>(items_.size()); }

  private:
    yvContext* context_;
    std::vector<uiString*> messages_;
    std::vector<uiString> items_;
};

void fill_devices(yvContext* context, mmsdDialog* dialog, const char* list_name, const mmosDevice* devices,
                  uint8_t count, uint8_t current) {
    uiView* list = panel_view(context, dialog, list_name);
    if (!list || count == 0) return;
    Items items(context);
    for (uint8_t i = 0; i < count; ++i) items.add(devices[i].name, devices[i].name);
    _MMTUPS_POPLISTSET(context, list, items.size(), items.data(), current);
}

/// Fills a list with the choices whose bits the mask holds, in table order, and selects the object's value, the
/// library's when the object has none, or the first. Answers the number of items.
template <std::size_t N>
uint32_t fill_codes(yvContext* context, uiView* list, const Choice (&choices)[N], uint32_t mask, int32_t* codes,
                    int32_t object_value, int32_t library_value) {
    Items items(context);
    uint32_t count = 0;
    for (const Choice& choice : choices) {
        if (!(mask & uint32_t(choice.code))) continue;
        codes[count++] = choice.code;
        items.add(choice.message, choice.message);
    }
    if (!list || count == 0) return count;
    const int32_t wanted = object_value == mmosUnspecified ? library_value : object_value;
    int32_t selected = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (codes[i] == wanted) selected = int32_t(i);
    _MMTUPS_POPLISTSET(context, list, items.size(), items.data(), selected);
    return count;
}

/// The lists of the object's format: rates and encodings of its format entry, data types of its codec.
void fill_form(yvContext* context, mmsdDialog* dialog, const mmosSettings& settings) {
    mmosObject* object = dialog->kept.object;
    if (!object) return;
    mmosObjAttrs own{};
    own.flags = mmosAttrType | mmosAttrRate | mmosAttrDataType | mmosAttrEncoding | mmosAttrCompression;
    if (_MMOSOG(context, object, &own) != mmOk) return;
    mmosFormatEntry entry{};
    entry.flags = mmosEntryAll;
    if (_MMOSFFG(context, own.type, &entry) != mmOk) return;
    mmclCodecInfo codec{};
    codec.mask = mmclInfoDataTypes;
    if (_MMCLIG(context, own.compression, &codec) != mmOk) {
        _MMOSFFF(context, &entry);
        return;
    }
    const uint32_t data_type_mask = codec.data_types & all_data_types;
    dialog->encoding_mask = entry.encodings;
    if (entry.rates)
        fill_codes(context, panel_view(context, dialog, rate_list), rate_choices, entry.rates, dialog->rate_codes,
                   own.rate, settings.rate);
    if (data_type_mask)
        dialog->data_type_count = fill_codes(context, panel_view(context, dialog, data_type_list), data_type_choices,
                                             data_type_mask, dialog->data_types, own.data_type, settings.data_type);
    if (entry.encodings)
        dialog->encoding_count = fill_codes(context, panel_view(context, dialog, encoding_list), encoding_choices,
                                            entry.encodings, dialog->encodings, own.encoding, settings.encoding);
    _MMCLIF(context, &codec);
    _MMOSFFF(context, &entry);
}

void fill(yvContext* context, mmsdDialog* dialog, const mmosSettings& settings) {
    mmosDeviceInfo info{};
    if (_MMOSIG(context, &info) != mmOk) return;
    fill_devices(context, dialog, output_device_list, info.outputs, info.output_count, settings.output);
    fill_devices(context, dialog, input_device_list, info.inputs, info.input_count, settings.input);
    _MMOSIF(context, &info);
    if (uiView* list = panel_view(context, dialog, volume_list))
        _MMTUPSI_POPLISTSETINDEX(context, list, volume_position(settings.volume));
    if (uiView* list = panel_view(context, dialog, level_list))
        _MMTUPSI_POPLISTSETINDEX(context, list, volume_position(settings.level));
    fill_form(context, dialog, settings);
    const uint16_t recording = dialog->head.kept.recording_allowed == 1 ? 1 : 0;
    for (const char* name : {input_device_list, level_list, rate_list, data_type_list, encoding_list})
        if (uiView* list = panel_view(context, dialog, name)) _MMTUVE_VIEWENABLE(context, list, recording);
}

void replace_list(yvContext* context, mmsdDialog* dialog, const char* list_name, const Choice* choices, uint32_t count,
                  int32_t* codes, int32_t selected) {
    Items items(context);
    for (uint32_t i = 0; i < count; ++i) {
        codes[i] = choices[i].code;
        items.add(choices[i].message, choices[i].message);
    }
    if (uiView* list = panel_view(context, dialog, list_name))
        _MMTUPS_POPLISTSET(context, list, items.size(), items.data(), selected);
}

/// Mu-law is offered for 8-bit data only: the data-type and encoding lists follow each other.
void data_type_chosen(yvContext* context, mmsdDialog* dialog, uint32_t position) {
    if (!(dialog->encoding_mask & uint32_t(mmosMuLaw)) || position >= dialog->data_type_count) return;
    const int32_t type = dialog->data_types[position];
    const bool sixteen = type == mmosMono16 || type == mmosStereo16;
    if (sixteen && dialog->encoding_count == 2) {
        replace_list(context, dialog, encoding_list, encoding_choices, 1, dialog->encodings, 0);
        dialog->encoding_count = 1;
    } else if (!sixteen && dialog->encoding_count == 1) {
        replace_list(context, dialog, encoding_list, encoding_choices, 2, dialog->encodings, 0);
        dialog->encoding_count = 2;
    }
}

void encoding_chosen(yvContext* context, mmsdDialog* dialog, uint32_t position, uint32_t data_type_position) {
    if (position >= dialog->encoding_count) return;
    const int32_t encoding = dialog->encodings[position];
    if (encoding == mmosMuLaw && dialog->data_type_count == 4) {
        const int32_t kept = data_type_position <= 1 ? int32_t(data_type_position) : 0;
        replace_list(context, dialog, data_type_list, data_type_choices, 2, dialog->data_types, kept);
        dialog->data_type_count = 2;
    } else if (encoding == mmosLinear && dialog->data_type_count == 2) {
        replace_list(context, dialog, data_type_list, data_type_choices, 4, dialog->data_types,
                     int32_t(data_type_position));
        dialog->data_type_count = 4;
    }
}

bool list_position(yvContext* context, mmsdDialog* dialog, const char* name, uint32_t* position) {
    uiView* list = panel_view(context, dialog, name);
    return list && _MMTUPG_POPLISTGET(context, list, position) == 0;
}

void list_changed(yvContext* context, mmsdDialog* dialog, uiView* list) {
    uint32_t position = 0;
    if (_MMTUPG_POPLISTGET(context, list, &position) != 0) return;
    if (list == panel_view(context, dialog, data_type_list)) return data_type_chosen(context, dialog, position);
    if (list != panel_view(context, dialog, encoding_list)) return;
    uint32_t type_position = 0;
    if (!list_position(context, dialog, data_type_list, &type_position)) type_position = 0;
    encoding_chosen(context, dialog, position, type_position);
}

void close_panel(yvContext* context, mmsdDialog* dialog) {
    close_window(context, dialog->panel);
}

mmStatus empty_object(yvContext* context, mmosObject* object) {
    mmosStreamFormat format{};
    if (mmStatus status = _MMOSOST(context, object, &format, 0, mmosWriteMode); status != mmOk) return status;
    uint8_t nothing[4] = {};  // a put of no samples still names a buffer
    mmStatus put = _MMOSOPT(context, object, 0, nothing);
    mmStatus finished = _MMOSOFS(context, object);
    return put != mmOk ? put : finished;
}

/// A new sample form for the object: set at once on an empty sound, after the question on one with samples.
mmStatus apply_form(yvContext* context, mmsdDialog* dialog, mmosObjAttrs& form) {
    mmosObject* object = dialog->kept.object;
    mmosExtraInfo extra{};
    extra.flags = mmosExtraLength;
    if (mmStatus status = _MMOSOTG(context, object, &extra); status != mmOk) return status;
    if (extra.data_length == 0) return _MMOSOS(context, object, &form);
    if (ask(context, change_question, uiAlertYes | uiAlertCancel) != uiAlertYes) return mmOk;
    if (mmStatus status = empty_object(context, object); status != mmOk) return status;
    if (mmStatus status = _MMOSOS(context, object, &form); status != mmOk) return status;
    refresh_from_object(context, dialog);
    refresh_bar_and_labels(context, dialog, true);
    refresh_controls(context, dialog);
    return mmOk;
}

mmStatus accept(yvContext* context, mmsdDialog* dialog) {
    mmosObject* object = dialog->kept.object;
    mmosObjAttrs current{};
    current.flags = mmosAttrRate | mmosAttrDataType | mmosAttrEncoding;
    if (object)
        if (mmStatus status = _MMOSOG(context, object, &current); status != mmOk) return status;

    mmosSettings settings{};
    mmosObjAttrs form{};
    uint32_t position = 0;
    if (list_position(context, dialog, output_device_list, &position))
        settings.flags |= mmosSetOutput, settings.output = uint8_t(position);
    if (list_position(context, dialog, volume_list, &position))
        settings.flags |= mmosSetVolume, settings.volume = position_volume(position);
    if (list_position(context, dialog, input_device_list, &position))
        settings.flags |= mmosSetInput, settings.input = uint8_t(position);
    if (list_position(context, dialog, level_list, &position))
        settings.flags |= mmosSetLevel, settings.level = position_volume(position);
    if (list_position(context, dialog, rate_list, &position) && position < std::size(dialog->rate_codes))
        form.flags |= mmosAttrRate, form.rate = dialog->rate_codes[position];
    if (list_position(context, dialog, data_type_list, &position) && position < std::size(dialog->data_types))
        form.flags |= mmosAttrDataType, form.data_type = dialog->data_types[position];
    if (list_position(context, dialog, encoding_list, &position) && position < std::size(dialog->encodings))
        form.flags |= mmosAttrEncoding, form.encoding = dialog->encodings[position];
    close_panel(context, dialog);

    // Without a sound only the devices and volumes can change.
    const bool changed = ((form.flags & mmosAttrRate) && form.rate != current.rate) ||
                         ((form.flags & mmosAttrDataType) && form.data_type != current.data_type) ||
                         ((form.flags & mmosAttrEncoding) && form.encoding != current.encoding);
    if (object && changed)
        if (mmStatus status = apply_form(context, dialog, form); status != mmOk) return status;
    return _MMOSS(context, &settings);
}

void panel_procedure(yvContext* context, uiEvent* event, uintptr_t argument) {
    auto* dialog = reinterpret_cast<mmsdDialog*>(argument);
    if (!dialog || !event || !dialog->panel) return;
    switch (event->op) {
        case uiOpButtonActivated: {
            auto* button = static_cast<uiView*>(event->target);
            if (button == panel_view(context, dialog, ok_button)) {
                if (mmStatus status = accept(context, dialog); status != mmOk)
                    notify(context, dialog, mmmwNoticeError, status);
            } else if (button == panel_view(context, dialog, cancel_button)) {
                close_panel(context, dialog);
            }
            return;
        }
        case uiOpPopValue:
            return list_changed(context, dialog, static_cast<uiView*>(event->target));
        case uiOpWindowKey:
            if (_UIKYCTS(context, event->data.key.code) == escape_symbol) close_panel(context, dialog);
            return;
        case uiOpCloseRequest:
            return close_panel(context, dialog);
        default:
            return;
    }
}

/// A device the sound library uses now cannot be changed. The input side counts only when there is one.
bool devices_busy(yvContext* context) {
    if (_MMLLBU(context, mmllCurrentDevice, mmllOutput, nullptr) == busy) return true;
    mmosDeviceInfo info{};
    if (_MMOSIG(context, &info) != mmOk) return false;
    const bool has_input = info.input_count > 0;
    _MMOSIF(context, &info);
    return has_input && _MMLLBU(context, mmllCurrentDevice, mmllInput, nullptr) == busy;
}

}  // namespace

void open_settings(yvContext* context, mmsdDialog* dialog) {
    if (dialog->panel) return;
    if (devices_busy(context)) return notify(context, dialog, mmmwNoticeError, busy_notice);
    mmmwAppBlock* block = app_block(context);
    if (!block || _MMTUGW_GETWINDOW(context, block->resources, panel_window, &dialog->panel, panel_procedure,
                                    reinterpret_cast<uintptr_t>(dialog)) != 0) {
        dialog->panel = nullptr;
        return fail(context, dialog, mmFailed);
    }
    mmosSettings settings{};
    settings.flags = library_fields;
    if (_MMOSG(context, &settings) == mmOk) {
        fill(context, dialog, settings);
        if (uiView* content = _UIWNGC(context, dialog->panel)) _WGBXLO(context, content);
        _MMOSF(context, &settings);
    }
    uiWindow* panel = dialog->panel;
    _UIWNSH(context, panel);
    _UIWNRU(context, panel);
}

}  // namespace mediawid::sound
