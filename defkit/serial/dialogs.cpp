// The alert and file-dialog serialisers: the configuration of the toolkit's two standard dialogs kept as keys
// of the record node.name. Colours are described and allocated in the window system's default colormap.
#include "records.h"

namespace defkit::serial {
namespace {

/// A colour of a dialog record, kept as a colormap cell of the default colormap.
template <typename Record>
struct ColorKey {
    const char* key;
    uint32_t bit;
    int32_t Record::*cell;
};

template <typename Record>
int save_colors(yvContext* context, std::span<const ColorKey<Record>> rows, const Record& record, kazNode* node) {
    for (const ColorKey<Record>& row : rows) {
        if (!(record.mask & row.bit)) continue;
        if (int code = _KAZUCSV(context, _UIWSDP(context), record.*row.cell, node, row.key)) return code;
    }
    return 0;
}

/// A colour that cannot be read leaves its bit clear.
template <typename Record>
void load_colors(yvContext* context, std::span<const ColorKey<Record>> rows, Record& record, kazNode* node) {
    for (const ColorKey<Record>& row : rows) {
        if (!_KAZNFD(context, node, row.key)) continue;
        int32_t cell = 0;
        if (_KAZUCLD(context, _UIWSDP(context), &cell, node, row.key) != 0) continue;
        record.*row.cell = cell;
        record.mask |= row.bit;
    }
}

/// A dialog record: the keys before its colours, the colours, the keys after them.
template <typename Record>
struct DialogRecord {
    int code;
    std::span<const Key<Record>> head;
    std::span<const ColorKey<Record>> colors;
    std::span<const Key<Record>> tail;
};

template <typename Record>
int save_dialog(yvContext* context, const DialogRecord<Record>& type, const Record& record, kazNode* node,
                const char* name) {
    kazNode* target = find_or_make_record(context, node, name);
    if (!target) return type.code;
    const Walk walk{context, nullptr, type.code};
    if (int code = save_keys<Record>(walk, type.head, record, target)) return code;
    if (int code = save_colors<Record>(context, type.colors, record, target)) return code;
    return save_keys<Record>(walk, type.tail, record, target);
}

template <typename Record>
int load_dialog(yvContext* context, const DialogRecord<Record>& type, Record& record, kazNode* node, const char* name) {
    record.mask = 0;
    kazNode* source = _KAZNFD(context, node, name);
    if (!source) return type.code;
    const Walk walk{context, nullptr, type.code};
    if (!load_keys<Record>(walk, type.head, record, source)) return type.code;
    load_colors<Record>(context, type.colors, record, source);
    if (!load_keys<Record>(walk, type.tail, record, source)) return type.code;
    return 0;
}

/// A text of a dialog record, in the order the free releases them.
template <typename Record>
struct FreedText {
    uint32_t bit;
    uiString Record::*text;
};

/// Frees the texts in the record's order: the last free's result.
template <typename Record>
int free_dialog(yvContext* context, std::span<const FreedText<Record>> texts, Record& record) {
    int result = 0;
    for (const FreedText<Record>& row : texts) {
        uiString& text = record.*row.text;
        if (!(record.mask & row.bit) || !text.text) continue;
        result = _KAZCFR(context, const_cast<char*>(text.text));
        text = uiString{};
    }
    return result;
}

using Al = uiAlAttrs;

constexpr Key<Al> alert_head[] = {
    {"icon", NodeKind::EnumWord, uiAlIcon, &Al::icon},
    {"modality", NodeKind::EnumWord, uiAlModality, &Al::modality},
    {"buttons", NodeKind::EnumWord, uiAlButtons, &Al::buttons},
    {"defaultbutton", NodeKind::EnumWord, uiAlDefaultButton, &Al::defaultbutton},
    {"yeslabel", NodeKind::String, uiAlYesLabel, &Al::yeslabel},
    {"nolabel", NodeKind::String, uiAlNoLabel, &Al::nolabel},
    {"cancellabel", NodeKind::String, uiAlCancelLabel, &Al::cancellabel},
    {"message", NodeKind::String, uiAlMessage, &Al::message},
    {"title", NodeKind::String, uiAlTitle, &Al::title},
};
constexpr ColorKey<Al> alert_colors[] = {
    {"fgcolor", uiAlFgColor, &Al::fgcolor},
    {"bgcolor", uiAlBgColor, &Al::bgcolor},
};
// The set-only value (uiAlReserved) is not kept.
constexpr Key<Al> alert_tail[] = {
    {"direction", NodeKind::EnumWord, uiAlDirection, &Al::direction},
    {"use3d", NodeKind::Bool, uiAlUse3d, &Al::use3d},
};
const DialogRecord<Al> alert{kazSerAlert, alert_head, alert_colors, alert_tail};
constexpr FreedText<Al> alert_texts[] = {
    {uiAlTitle, &Al::title},     {uiAlMessage, &Al::message},         {uiAlYesLabel, &Al::yeslabel},
    {uiAlNoLabel, &Al::nolabel}, {uiAlCancelLabel, &Al::cancellabel},
};

using Fd = uiFdAttrs;

constexpr Key<Fd> file_head[] = {
    {"type", NodeKind::EnumWord, uiFdType, &Fd::type},
    {"message", NodeKind::String, uiFdMessage, &Fd::message},
};
constexpr ColorKey<Fd> file_colors[] = {
    {"fgcolor", uiFdFgColor, &Fd::fgcolor},
    {"bgcolor", uiFdBgColor, &Fd::bgcolor},
};
constexpr Key<Fd> file_tail[] = {
    {"selectfile", NodeKind::Bool, uiFdSelectFile, &Fd::selectfile},
    {"selectdir", NodeKind::Bool, uiFdSelectDir, &Fd::selectdir},
    {"title", NodeKind::String, uiFdTitle, &Fd::title},
    {"filetype", NodeKind::String, uiFdFileType, &Fd::filetype},
    {"creator", NodeKind::String, uiFdCreator, &Fd::creator},
};
const DialogRecord<Fd> file_dialog{kazSerFileDialog, file_head, file_colors, file_tail};
constexpr FreedText<Fd> file_texts[] = {
    {uiFdMessage, &Fd::message},
    {uiFdTitle, &Fd::title},
    {uiFdFileType, &Fd::filetype},
    {uiFdCreator, &Fd::creator},
};

}  // namespace
}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUASA(yvContext* context, const uiAlAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? save_dialog(context, alert, *attributes, node, name) : kazSerAlert;
}
DEFKIT_API int _KAZUALA(yvContext* context, uiAlAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? load_dialog(context, alert, *attributes, node, name) : kazSerAlert;
}
DEFKIT_API int _KAZUAFR(yvContext* context, uiAlAttrs* attributes) {
    return attributes ? free_dialog<Al>(context, alert_texts, *attributes) : 0;
}

DEFKIT_API int _KAZUFDS(yvContext* context, const uiFdAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? save_dialog(context, file_dialog, *attributes, node, name) : kazSerFileDialog;
}
DEFKIT_API int _KAZUFDL(yvContext* context, uiFdAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? load_dialog(context, file_dialog, *attributes, node, name) : kazSerFileDialog;
}
DEFKIT_API int _KAZUFDFR(yvContext* context, uiFdAttrs* attributes) {
    return attributes ? free_dialog<Fd>(context, file_texts, *attributes) : 0;
}
