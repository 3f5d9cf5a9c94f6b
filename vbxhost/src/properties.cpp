// Property access by number for hosted controls, and the standard property and event tables.
#include "properties.h"

#include <platform/window/api.h>

#include <cstring>
#include <string>

#include "conversion.h"
#include "pictures.h"
#include "strings.h"

namespace vbxhost {

namespace {

constexpr uint32_t standard_flags = 0x00112600;
constexpr uint32_t standard_handle_flags = 0x00002820;

constexpr const char mouse_pointers[] =
    "0 - Default\0"
    "1 - Arrow\0"
    "2 - Cross\0"
    "3 - I Beam\0"
    "4 - Icon\0"
    "5 - Size\0"
    "6 - Size NE SW\0"
    "7 - Size NS\0"
    "8 - Size NW_SE\0"
    "9 - Size WE\0"
    "10 - Up Arrow\0"
    "11 - Hourglass\0"
    "12 - No Drop\0";
constexpr uint8_t mouse_pointer_maximum = 12;

constexpr VBPROPINFO standard(const char* name, uint8_t type, uint16_t offset) {
    return VBPROPINFO{name, standard_flags | type, offset, 0, nullptr, 0};
}
constexpr VBPROPINFO standard_handle(uint16_t offset) {
    return VBPROPINFO{nullptr, standard_handle_flags | vb_type::long_handle, offset, 0, nullptr, 0};
}

// Rows of the standard properties that the host computes when they are read.
namespace row {
constexpr int window = 3, back_colour = 4, fore_colour = 5, left = 6, top = 7, width = 8, height = 9, enabled = 10,
              visible = 11, caption = 13, parent_window = 21;
}

const VBPROPINFO standard_records[] = {
    standard("Name", vb_type::string, 0),
    standard("Index", vb_type::integer, 4),
    standard_handle(6),
    standard("BackColor", vb_type::colour, 8),
    standard("ForeColor", vb_type::colour, 12),
    standard("Left", vb_type::integer, 16),
    standard("Top", vb_type::integer, 18),
    standard("Width", vb_type::integer, 20),
    standard("Height", vb_type::integer, 22),
    standard("Enabled", vb_type::boolean, 24),
    standard("Visible", vb_type::boolean, 26),
    VBPROPINFO{"MousePointer", standard_flags | vb_type::enumeration, 28, 0, mouse_pointers, mouse_pointer_maximum},
    standard("Caption", vb_type::string, 30),
    standard("FontName", vb_type::string, 34),
    standard("FontBold", vb_type::boolean, 38),
    standard("FontItalic", vb_type::boolean, 40),
    standard("FontStrikethru", vb_type::boolean, 42),
    standard("FontUnderline", vb_type::boolean, 44),
    standard("FontSize", vb_type::real, 46),
    standard("TabIndex", vb_type::integer, 50),
    standard_handle(52),
    standard("DragMode", vb_type::enumeration, 54),
    standard("DragIcon", vb_type::picture, 56),
    standard("BorderStyle", vb_type::enumeration, 58),
    standard("TabStop", vb_type::boolean, 60),
    standard("Tag", vb_type::string, 62),
    standard("Text", vb_type::string, 66),
    standard("BorderStyle", vb_type::enumeration, 58),
    standard("ClipControls", vb_type::enumeration, 70),
    standard(nullptr, vb_type::integer, 72),
    standard("HelpContextID", vb_type::long_integer, 74),
    standard("LinkMode", vb_type::enumeration, 78),
    standard("LinkItem", vb_type::string, 80),
    standard("LinkTopic", vb_type::string, 84),
    standard("LinkTimeout", vb_type::integer, 88),
    standard("Left", vb_type::integer, 16),
    standard("Top", vb_type::integer, 18),
    standard("Alignment", vb_type::enumeration, 90),
    standard(nullptr, vb_type::enumeration, 91),
    standard("DataSource", vb_type::string, 92),
    standard("DataField", vb_type::string, 96),
    standard(nullptr, vb_type::boolean, 100),
};

// Rows 1 to 26 are records 0 to 25; row 27 has none; rows 28 to 43 are records 26 to 41 (and the last).
const VBPROPINFO* standard_row(int row) {
    if (row <= 0 || row >= standard_property_rows || row == 27) return nullptr;
    return &standard_records[row < 27 ? row - 1 : row - 2];
}

// Parameters of the standard events: every number is 32 bits (a long or a single real), and the source
// control of a drag is a counted string.
constexpr uint16_t one_integer[] = {VB_PARAM_LONG};
constexpr uint16_t two_integers[] = {VB_PARAM_LONG, VB_PARAM_LONG};
constexpr uint16_t drag_drop[] = {VB_PARAM_COUNTED, VB_PARAM_SINGLE, VB_PARAM_SINGLE};
constexpr uint16_t drag_over[] = {VB_PARAM_COUNTED, VB_PARAM_SINGLE, VB_PARAM_SINGLE, VB_PARAM_LONG};
constexpr uint16_t mouse[] = {VB_PARAM_LONG, VB_PARAM_LONG, VB_PARAM_SINGLE, VB_PARAM_SINGLE};

constexpr VBEVENTINFO plain_event(const char* name) {
    return VBEVENTINFO{name, 0, 0, nullptr, "", 1};
}
template <size_t n>
constexpr VBEVENTINFO event(const char* name, const uint16_t (&types)[n], const char* profile) {
    return VBEVENTINFO{name, uint16_t(n), uint16_t(2 * n), types, profile, 1};
}

const VBEVENTINFO standard_events[] = {
    plain_event("Click"),
    plain_event("DblClick"),
    event("DragDrop", drag_drop, "Source As Control,X As Single,Y As Single"),
    event("DragOver", drag_over, "Source As Control,X As Single,Y As Single,State As Integer"),
    plain_event("GotFocus"),
    event("KeyDown", two_integers, "KeyCode As Integer,Shift As Integer"),
    event("KeyPress", one_integer, "KeyAscii As Integer"),
    event("KeyUp", two_integers, "KeyCode As Integer,Shift As Integer"),
    plain_event("LostFocus"),
    event("MouseDown", mouse, "Button As Integer,Shift As Integer,X As Single,Y As Single"),
    event("MouseMove", mouse, "Button As Integer, Shift As Integer,X As Single,Y As Single"),
    event("MouseUp", mouse, "Button As Integer,Shift As Integer,X As Single,Y As Single"),
    event("LinkError", one_integer, "LinkErr As Integer"),
    event("LinkOpen", one_integer, "Cancel As Integer"),
    plain_event("LinkClose"),
    plain_event("LinkNotify"),
    plain_event("Change"),
    plain_event(nullptr),
};

bool is_16_bit(uint8_t type) {
    return type == vb_type::integer || type == vb_type::boolean || type == vb_type::picture ||
           (type >= vb_type::x_position && type <= vb_type::y_size);
}
bool is_pointer(uint8_t type) {
    return type == vb_type::string || type == vb_type::counted_string;
}
bool is_32_bit(uint8_t type) {
    return type == vb_type::long_integer || type == vb_type::colour || type == vb_type::real ||
           type == vb_type::long_handle;
}

/// The width a value of the type takes in a cell or in the control's bytes; 0 for an unknown type.
size_t width_of(uint8_t type) {
    if (is_pointer(type)) return sizeof(void*);
    if (is_16_bit(type)) return 2;
    if (type == vb_type::enumeration) return 1;
    if (is_32_bit(type)) return 4;
    return 0;
}

/// The stored value of a slot or of the control's bytes, widened to a pointer-sized number.
intptr_t load(const void* place, uint8_t type) {
    intptr_t value = 0;
    if (is_pointer(type)) {
        std::memcpy(&value, place, sizeof value);
    } else if (is_16_bit(type)) {
        uint16_t word;
        std::memcpy(&word, place, sizeof word);
        value = type == vb_type::picture ? intptr_t(word) : intptr_t(int16_t(word));
    } else if (type == vb_type::enumeration) {
        value = *static_cast<const uint8_t*>(place);
    } else {
        int32_t number;
        std::memcpy(&number, place, sizeof number);
        value = number;
    }
    return value;
}

void store(void* place, uint8_t type, intptr_t value) {
    if (is_pointer(type)) {
        std::memcpy(place, &value, sizeof value);
    } else if (is_16_bit(type)) {
        auto word = uint16_t(value);
        std::memcpy(place, &word, sizeof word);
    } else if (type == vb_type::enumeration) {
        *static_cast<uint8_t*>(place) = uint8_t(value);
    } else {
        auto number = int32_t(value);
        std::memcpy(place, &number, sizeof number);
    }
}

/// Where a property's value lives: its slot of the value store for a standard property, the control's
/// bytes at the data offset for the control's own; null when the offset leaves the control's bytes.
void* place_of(ControlInfo* info, uint16_t index, const VBPROPINFO* record) {
    if (is_standard_property(info, index)) return &info->value_store[index];
    const size_t width = width_of(type_of(record));
    if (!width || size_t(record->data_offset) + width > info->model->extra_bytes) return nullptr;
    return static_cast<unsigned char*>(control_bytes(info->control)) + record->data_offset;
}

bool in_run_mode() {
    return current_run_mode() == run_mode;
}

uint32_t view_colour(ControlInfo* info, uint32_t mask) {
    uiViewAttrs attributes{};
    attributes.mask = mask;
    if (_UIVWG(info->context, info->view, &attributes) != uiOk) return 0;
    return mask == uiVwBgColor ? attributes.bgcolor : attributes.fgcolor;
}

/// Brings a standard property's slot up to date with the window and the view before it is read.
void refresh_standard(ControlInfo* info, int row, intptr_t* slot) {
    VBHWND window = window_of(info);
    win::RECT client{};
    switch (row) {
        case row::window:
            *slot = window;
            break;
        case row::back_colour:
            *slot = int32_t(view_colour(info, uiVwBgColor));
            break;
        case row::fore_colour:
            *slot = int32_t(view_colour(info, uiVwFgColor));
            break;
        case row::left:
        case row::top:
            *slot = 0;
            break;
        case row::width:
        case row::height:
            win::GetClientRect(window, &client);
            *slot = row == row::width ? client.right - client.left + 1 : client.bottom - client.top + 1;
            break;
        case row::enabled:
        case row::visible: {
            uiViewAttrs attributes{};
            attributes.mask = row == row::enabled ? uiVwEnabled : uiVwIsMapped;
            if (_UIVWG(info->context, info->view, &attributes) == uiOk)
                *slot = row == row::enabled ? attributes.enabled : attributes.ismapped;
            break;
        }
        case row::caption: {
            std::string text = win::GetWindowTextString(window).substr(0, 254);
            auto current = reinterpret_cast<HSZ>(*slot);
            const char* stored = current ? lock_handle(current) : nullptr;
            const bool differs = stored && *stored && text != stored;
            if (current) unlock_handle(current);
            if (differs && !info->caption_write) {
                destroy_handle(current);
                *slot = 0;
            }
            if (!*slot) *slot = reinterpret_cast<intptr_t>(create_handle(text));
            break;
        }
        case row::parent_window:
            *slot = win::GetParent(window);
            break;
        default:
            break;
    }
}

int16_t read_stored(ControlInfo* info, uint16_t number, void* cell) {
    if (!info->value_store || number >= info->property_count) return -1;
    const VBPROPINFO* record = property_record(info, number);
    if (!record) return -1;
    int row = 0;
    const bool standard_property = is_standard_property(info, number, &row);
    if (!standard_property && !(record->flags & VB_PROP_READ_DATA)) return 0;
    if (standard_property) refresh_standard(info, row, &info->value_store[number]);
    void* place = place_of(info, number, record);
    const uint8_t type = type_of(record);
    if (!place || !width_of(type)) return -1;
    intptr_t value = load(place, type);
    if (type == vb_type::string) {
        auto* stored = reinterpret_cast<HSZ>(value);
        const char* text = stored ? lock_handle(stored) : "";
        HSZ copy = create_handle(text ? text : "");
        if (stored) unlock_handle(stored);
        if (!copy) return -1;
        value = reinterpret_cast<intptr_t>(copy);
    }
    store(cell, type, value);
    return 0;
}

/// Releases what a string, counted string or picture value owns.
void release_owned(uint8_t type, intptr_t value) {
    if (!value) return;
    if (type == vb_type::string)
        destroy_handle(reinterpret_cast<HSZ>(value));
    else if (type == vb_type::counted_string)
        destroy_counted(reinterpret_cast<HLSTR>(value));
    else if (type == vb_type::picture)
        free_picture(HPIC(value));
}

int16_t store_property(ControlInfo* info, uint16_t number, intptr_t value) {
    if (!info->value_store || number >= info->property_count) return -1;
    const VBPROPINFO* record = property_record(info, number);
    if (!record) return -1;
    int row = 0;
    const bool standard_property = is_standard_property(info, number, &row);
    if (!standard_property && !(record->flags & VB_PROP_STORE_DATA)) return -1;
    void* place = place_of(info, number, record);
    const uint8_t type = type_of(record);
    if (!place || !width_of(type)) return -1;
    const intptr_t old = load(place, type);
    switch (type) {
        case vb_type::string: {
            // The new text is taken before the old handle goes: they may be the same.
            auto* given = reinterpret_cast<HSZ>(value);
            const char* text = given ? lock_handle(given) : nullptr;
            HSZ copy = create_handle(text ? std::string_view(text) : std::string_view());
            if (given) unlock_handle(given);
            if (!copy) return -1;
            release_owned(type, old);
            store(place, type, reinterpret_cast<intptr_t>(copy));
            break;
        }
        case vb_type::enumeration:
            if (uint8_t(value) > record->enum_maximum) return 0;
            store(place, type, value);
            break;
        case vb_type::picture:
            // The new number takes over the caller's reference, so the old one is released even when it is
            // the same picture.
            release_owned(type, old);
            store(place, type, value);
            break;
        case vb_type::counted_string:
            if (old != value) release_owned(type, old);
            store(place, type, value);
            break;
        default:
            store(place, type, value);
            break;
    }
    if (standard_property && row == row::caption) {
        info->caption_write = true;
        auto* caption = reinterpret_cast<HSZ>(info->value_store[number]);
        const char* text = caption ? lock_handle(caption) : "";
        win::SetWindowText(window_of(info), text ? text : "");
        if (caption) unlock_handle(caption);
        info->caption_write = false;
    }
    return 0;
}

}  // namespace

bool is_standard_property(const ControlInfo* info, uint16_t index, int* row) {
    if (!info || !info->model || index >= info->property_count) return false;
    const VBLISTENTRY entry = info->model->properties[index];
    if (entry >= 0) return false;
    if (row) *row = int(-entry);
    return true;
}

const VBPROPINFO* property_record(const ControlInfo* info, uint16_t index) {
    if (!info || !info->model || index >= info->property_count) return nullptr;
    const VBLISTENTRY entry = info->model->properties[index];
    if (entry < 0) return entry < -(standard_property_rows - 1) ? nullptr : standard_row(int(-entry));
    return reinterpret_cast<const VBPROPINFO*>(entry);
}

const VBEVENTINFO* event_record(const ControlInfo* info, uint16_t index) {
    if (!info || !info->model || index >= info->event_count) return nullptr;
    const VBLISTENTRY entry = info->model->events[index];
    if (entry < 0) {
        const intptr_t row = -entry;
        return row >= standard_event_rows ? nullptr : &standard_events[row - 1];
    }
    return reinterpret_cast<const VBEVENTINFO*>(entry);
}

int16_t get_property(ControlInfo* info, uint16_t number, void* cell) {
    if (!info || !cell) return -1;
    const VBPROPINFO* record = property_record(info, number);
    if (!record) return -1;
    if (!is_standard_property(info, number)) {
        if (in_run_mode() && (record->flags & VB_PROP_NO_RUNTIME_READ)) {
            std::memset(cell, 0, width_of(type_of(record)) ? width_of(type_of(record)) : 4);
            return 0;
        }
        if (record->flags & (VB_PROP_READ_MESSAGE | VB_PROP_READ_HSZ)) {
            const bool as_hsz = (record->flags & VB_PROP_READ_HSZ) && type_of(record) == vb_type::string;
            return int16_t(call_control(info, window_of(info), as_hsz ? VB_MSG_GET_PROPERTY_HSZ : VB_MSG_GET_PROPERTY,
                                        number, reinterpret_cast<intptr_t>(cell)));
        }
    }
    return read_stored(info, number, cell);
}

int16_t set_property(ControlInfo* info, uint16_t number, intptr_t value) {
    if (!info) return -1;
    const VBPROPINFO* record = property_record(info, number);
    if (!record) return -1;
    const bool custom = !is_standard_property(info, number);
    if (custom && in_run_mode() && (record->flags & VB_PROP_NO_RUNTIME_SET)) return 0;
    if (custom && (record->flags & VB_PROP_CHECK_SET)) {
        if (intptr_t refused = call_control(info, window_of(info), VB_MSG_CHECK_PROPERTY, number, value))
            return int16_t(refused);
    }
    int16_t result = store_property(info, number, value);
    if (custom && (record->flags & VB_PROP_NOTIFY_SET))
        result = int16_t(call_control(info, window_of(info), VB_MSG_PROPERTY_SET, number, value));
    if (result) return result;
    if (!(info->host_set && info->host_set_index == number)) {
        if (custom && (record->flags & VB_PROP_SAVED))
            property_changed(info, uivbChangedSaved);
        else
            property_changed(info, uivbChangedProperty, number, value);
    }
    return 0;
}

int16_t read_value(ControlInfo* info, uint16_t index, intptr_t* cell) {
    *cell = 0;
    return get_property(info, index, cell);
}

void release_property_values(ControlInfo* info) {
    if (!info || !info->value_store) return;
    for (uint16_t index = 0; index < info->property_count; ++index) {
        const VBPROPINFO* record = property_record(info, index);
        const uint8_t type = type_of(record);
        if (!record) continue;
        if (is_standard_property(info, index)) {
            release_owned(type, info->value_store[index]);
            info->value_store[index] = 0;
        } else if ((record->flags & VB_PROP_STORE_DATA) && type == vb_type::string) {
            if (void* place = place_of(info, index, record)) {
                release_owned(type, load(place, type));
                store(place, type, 0);
            }
        }
    }
}

}  // namespace vbxhost

extern "C" __attribute__((visibility("default")))
const VBPROPINFO* const _UIVBZAP_STDPROP[vbxhost::standard_property_rows] = {
    nullptr,
    &vbxhost::standard_records[0],
    &vbxhost::standard_records[1],
    &vbxhost::standard_records[2],
    &vbxhost::standard_records[3],
    &vbxhost::standard_records[4],
    &vbxhost::standard_records[5],
    &vbxhost::standard_records[6],
    &vbxhost::standard_records[7],
    &vbxhost::standard_records[8],
    &vbxhost::standard_records[9],
    &vbxhost::standard_records[10],
    &vbxhost::standard_records[11],
    &vbxhost::standard_records[12],
    &vbxhost::standard_records[13],
    &vbxhost::standard_records[14],
    &vbxhost::standard_records[15],
    &vbxhost::standard_records[16],
    &vbxhost::standard_records[17],
    &vbxhost::standard_records[18],
    &vbxhost::standard_records[19],
    &vbxhost::standard_records[20],
    &vbxhost::standard_records[21],
    &vbxhost::standard_records[22],
    &vbxhost::standard_records[23],
    &vbxhost::standard_records[24],
    &vbxhost::standard_records[25],
    nullptr,
    &vbxhost::standard_records[26],
    &vbxhost::standard_records[27],
    &vbxhost::standard_records[28],
    &vbxhost::standard_records[29],
    &vbxhost::standard_records[30],
    &vbxhost::standard_records[31],
    &vbxhost::standard_records[32],
    &vbxhost::standard_records[33],
    &vbxhost::standard_records[34],
    &vbxhost::standard_records[35],
    &vbxhost::standard_records[36],
    &vbxhost::standard_records[37],
    &vbxhost::standard_records[38],
    &vbxhost::standard_records[39],
    &vbxhost::standard_records[40],
    &vbxhost::standard_records[41],
};
