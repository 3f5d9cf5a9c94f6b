// Wrappers that drive one attribute of one toolkit control, the file dialog, the quit question, window closing
// and the application cursor, for the media widgets' dialogs and the applications that use them.
#include "core.h"

#include <defkit/box.h>
#include <defkit/serial.h>
#include <defkit/windows.h>
#include <medstrm/medstrm.h>
#include <viewkit/buttons.h>
#include <viewkit/dialogs.h>
#include <viewkit/fields.h>
#include <viewkit/lists.h>
#include <viewkit/viewkit.h>
#include <viewkit/windows.h>

#include <cstring>

namespace mediawid {
namespace {

constexpr int helper_failed = 1;
constexpr int16_t no_selection = -1;
constexpr uint16_t recursive = 1;
constexpr const char* drawn_type = "drawn";
constexpr const char* window_type = "window";
constexpr const char* settings_type = "ws";
constexpr const char* quit_question = "Want to quit?";
constexpr const char* busy_cursor = "busy";
constexpr const char* default_cursor = "default";
constexpr uint16_t select_file = 1;

/// The setters' convention: 0 when the toolkit accepted, 1 for any refusal.
int accepted(uiStatus status) {
    return status == uiOk ? 0 : helper_failed;
}

uiString plain(const char* text) {
    return uiString{text, -1, 0};
}

/// A new client copy of a string the toolkit handed out.
int copy_string(yvContext* context, uiString* out, const uiString& source) {
    uiString copy{};
    mmStatus status = _MMUTCPYSTR(context, &copy, &source);
    if (status == mmOk) *out = copy;
    return status;
}

void set_application_cursor(yvContext* context, const char* name) {
    std::size_t size = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(_UIAPCAL(context, size));
    if (!copy) return;
    std::memcpy(copy, name, size);
    uiWsAttrs attributes{};
    attributes.mask = uiWsCursor;
    attributes.cursor = uiString{copy, -1, 0};
    _UIWSS(context, &attributes);
    uiWsAttrs flush{};
    _UIWSFL(context, &flush);
    _UIAPCFR(context, copy);
}

/// The pop-up lists that the dialogs fill at run time, emptied of the items saved with them.
constexpr const char* filled_pop_lists[] = {"srcpl", "skpl", "segdata_pl", "qzs_pl", "db_pl",
                                            "vidpl", "rate_pl", "datatype_pl", "encoding_pl", "codec_pl"};

void clear_pop_lists(yvContext* context, uiWindow* window) {
    uiView* content = _UIWNGC(context, window);
    if (!content) return;
    for (const char* name : filled_pop_lists) {
        uiView* list = _KAZUVF(context, content, name);
        if (!list) continue;
        uiPlAttrs attributes{};
        attributes.mask = uiPlItems;
        _UIPLS(context, list, &attributes);
    }
}

/// Reads the resource of the type into a fresh root node, hands the node to `build` and destroys the nodes on
/// every path: build's result, or 1 when the resource cannot be read.
template <typename Build>
int with_resource(yvContext* context, kazFile* file, const char* name, const char* type, Build build) {
    if (!file || !name) return helper_failed;
    kazNode* root = _KAZNCR(context);
    if (!root) return helper_failed;
    int result = helper_failed;
    if (_KAZRGC(context, file, name, type, root, name) == 0) result = build(root);
    _KAZNDY(context, root, name);
    _KAZNDY(context, root, nullptr);
    return result;
}

int set_menu_item(yvContext* context, uiWindow* window, uint16_t command, uint32_t bit, uint16_t value) {
    uiMenuItemAttrs item{};
    item.mask = bit;
    if (bit == uiMiEnabled)
        item.enabled = value;
    else
        item.hidden = value;
    return window ? _UIWNSI(context, window, command, &item) : _UIWSSI(context, command, &item);
}

}  // namespace
}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API int _MMTUGW_GETWINDOW(yvContext* context, kazFile* file, const char* name, uiWindow** out_window,
                                   uiEventCallback procedure, uintptr_t argument) {
    if (!out_window) return helper_failed;
    return with_resource(context, file, name, window_type, [&](kazNode* root) {
        uiWindow* window = nullptr;
        if (_KAZUWLD(context, &window, nullptr, root, name) != 0 || !window) return helper_failed;
        if (_KAZUWSE(context, window, recursive, procedure, argument) != 0) {
            _KAZUWDP(context, window);
            _UIWND(context, window);
            return helper_failed;
        }
        clear_pop_lists(context, window);
        uiView* content = _UIWNGC(context, window);
        if (content && _UIVWGC(context, content) != _UIDNVC(context)) _WGBXLO(context, content);
        *out_window = window;
        return 0;
    });
}

MEDIAWID_API int _MMTUGA_GETWINATTR(yvContext* context, kazFile* file, const char* name,
                                    uiWindowAttrs* attributes) {
    if (!attributes) return helper_failed;
    return with_resource(context, file, name, window_type, [&](kazNode* root) {
        return _KAZUWLA(context, attributes, nullptr, root, name) == 0 ? 0 : helper_failed;
    });
}

MEDIAWID_API int _MMTUGWSATTR(yvContext* context, kazFile* file, const char* name, uiWsAttrs* attributes) {
    if (!attributes) return helper_failed;
    return with_resource(context, file, name, settings_type, [&](kazNode* root) {
        return _KAZUWSL(context, attributes, root, name) == 0 ? 0 : helper_failed;
    });
}

MEDIAWID_API int _MMTUGD_GETDRAWN(yvContext* context, kazFile* file, uiView* parent, const char* name,
                                  uiView** out_view, uiEventCallback procedure, uintptr_t argument) {
    if (!out_view) return helper_failed;
    return with_resource(context, file, name, drawn_type, [&](kazNode* root) {
        uiView* view = nullptr;
        if (_KAZUVLD(context, &view, parent, root, name) != 0 || !view) return helper_failed;
        if (_KAZUVSE(context, view, recursive, procedure, argument) != 0) {
            _KAZUVDP(context, view);
            _UIVWD(context, view);
            return helper_failed;
        }
        *out_view = view;
        return 0;
    });
}

MEDIAWID_API int _MMTUTS_TLISTSET(yvContext* context, uiView* list, uiString* items, uint16_t count) {
    uiTlAttrs attributes{};
    attributes.mask = uiTlItems;
    attributes.itemcnt = count;
    attributes.items = items;
    return accepted(_UITLS(context, list, &attributes));
}

MEDIAWID_API int _MMTUTG1_TLISTGETONE(yvContext* context, uiView* list, int32_t* index) {
    uiTlAttrs attributes{};
    attributes.mask = uiTlSelections;
    if (_UITLG(context, list, &attributes) != uiOk) return helper_failed;
    if (index) *index = attributes.selectioncnt ? int32_t(attributes.selections[0]) : no_selection;
    _UITLF(context, &attributes);
    return 0;
}

MEDIAWID_API int _MMTUTCI_TLISTCHANGEITEM(yvContext* context, uiView* list, const uiString* text) {
    uiTlAttrs attributes{};
    attributes.mask = uiTlSelections;
    uiStatus status = _UITLG(context, list, &attributes);
    if (status != uiOk) return status;
    if (!attributes.selectioncnt) {
        _UITLF(context, &attributes);
        return helper_failed;
    }
    auto at = static_cast<int16_t>(attributes.selections[0]);
    status = _UITLIN(context, list, at, text);
    if (status == uiOk) status = _UITLDL(context, list, int16_t(at + 1), 1);
    if (status == uiOk) status = _UITLSE(context, list, at);
    _UITLF(context, &attributes);
    return status;
}

MEDIAWID_API int _MMTUFS_FIELDSET(yvContext* context, uiView* field, const uiString* value) {
    uiFiAttrs attributes{};
    attributes.mask = uiFiValue;
    if (value) attributes.value = *value;
    return accepted(_UIFIS(context, field, &attributes));
}

MEDIAWID_API int _MMTUFG_FIELDGET(yvContext* context, uiView* field, uiString* value) {
    uiFiAttrs attributes{};
    attributes.mask = uiFiValue;
    if (_UIFIG(context, field, &attributes) != uiOk) return helper_failed;
    int status = value ? copy_string(context, value, attributes.value) : 0;
    _UIFIF(context, &attributes);
    return status;
}

MEDIAWID_API int _MMTUCG_CBOXGET(yvContext* context, uiView* box, int16_t* value) {
    uiCbAttrs attributes{};
    attributes.mask = uiCbValue;
    if (_UICBG(context, box, &attributes) != uiOk) return helper_failed;
    if (value) *value = attributes.value;
    _UICBF(context, &attributes);
    return 0;
}

MEDIAWID_API int _MMTUCS_CBOXSET(yvContext* context, uiView* box, int16_t value) {
    uiCbAttrs attributes{};
    attributes.mask = uiCbValue;
    attributes.value = value;
    return accepted(_UICBS(context, box, &attributes));
}

MEDIAWID_API int _MMTUPS_POPLISTSET(yvContext* context, uiView* list, uint32_t count, uiString* items, int32_t index) {
    uiPlAttrs attributes{};
    attributes.mask = uiPlItems | uiPlValueIndex;
    attributes.itemcnt = static_cast<uint16_t>(count);
    attributes.items = items;
    attributes.valueindex = static_cast<int16_t>(index);
    return accepted(_UIPLS(context, list, &attributes));
}

MEDIAWID_API int _MMTUPSI_POPLISTSETINDEX(yvContext* context, uiView* list, int32_t index) {
    uiPlAttrs attributes{};
    attributes.mask = uiPlValueIndex;
    attributes.valueindex = static_cast<int16_t>(index);
    return accepted(_UIPLS(context, list, &attributes));
}

MEDIAWID_API int _MMTUPG_POPLISTGET(yvContext* context, uiView* list, uint32_t* index) {
    uiPlAttrs attributes{};
    attributes.mask = uiPlValueIndex;
    if (_UIPLG(context, list, &attributes) != uiOk) return helper_failed;
    if (index) *index = static_cast<uint16_t>(attributes.valueindex);
    _UIPLF(context, &attributes);
    return 0;
}

MEDIAWID_API int _MMTUPGS_POPLISTGETSTR(yvContext* context, uiView* list, char* buffer) {
    uiPlAttrs attributes{};
    attributes.mask = uiPlItems | uiPlValueIndex;
    if (_UIPLG(context, list, &attributes) != uiOk) return helper_failed;
    if (buffer) {
        *buffer = '\0';
        int16_t at = attributes.valueindex;
        if (at >= 0 && at < attributes.itemcnt && attributes.items[at].text) {
            const uiString& item = attributes.items[at];
            std::size_t length = item.length < 0 ? std::strlen(item.text) : std::size_t(item.length);
            std::memcpy(buffer, item.text, length);
            buffer[length] = '\0';
        }
    }
    _UIPLF(context, &attributes);
    return 0;
}

MEDIAWID_API int _MMTURS_RADIOSET(yvContext* context, uiView* radio, uint16_t selected) {
    uiRdAttrs attributes{};
    attributes.mask = uiRdValue;
    attributes.value = selected;
    return accepted(_UIRDS(context, radio, &attributes));
}

MEDIAWID_API int _MMTURG_RADIOGET(yvContext* context, uiView* radio, uint16_t* selected) {
    uiRdAttrs attributes{};
    attributes.mask = uiRdValue;
    if (_UIRDG(context, radio, &attributes) != uiOk) return helper_failed;
    if (selected) *selected = attributes.value;
    _UIRDF(context, &attributes);
    return 0;
}

MEDIAWID_API int _MMTULS_LABELSET(yvContext* context, uiView* label, const uiString* text) {
    uiLbAttrs attributes{};
    attributes.mask = uiLbLabel;
    if (text) attributes.label = *text;
    return accepted(_UILBS(context, label, &attributes));
}

MEDIAWID_API int _MMTUTES_TEDITSET(yvContext* context, uiView* edit, const uiString* value) {
    uiTeAttrs attributes{};
    attributes.mask = uiTeValue;
    if (value) attributes.value = *value;
    return accepted(_UITES(context, edit, &attributes));
}

MEDIAWID_API int _MMTUTEG_TEDITGET(yvContext* context, uiView* edit, uiString* value) {
    uiTeAttrs attributes{};
    attributes.mask = uiTeValue;
    if (_UITEG(context, edit, &attributes) != uiOk) return helper_failed;
    int status = value ? copy_string(context, value, attributes.value) : 0;
    _UITEF(context, &attributes);
    return status;
}

MEDIAWID_API int _MMTUWT_WINDOWTITLE(yvContext* context, uiWindow* window, const char* title) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnTitle;
    attributes.title = plain(title);
    return accepted(_UIWNS(context, window, &attributes));
}

MEDIAWID_API int _MMTUVE_VIEWENABLE(yvContext* context, uiView* view, uint16_t enabled) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwEnabled;
    attributes.enabled = enabled;
    return _UIVWS(context, view, &attributes);
}

MEDIAWID_API int _MMTUEITEM_ENABLE(yvContext* context, uint16_t command, uint16_t enabled) {
    return set_menu_item(context, nullptr, command, uiMiEnabled, enabled);
}

MEDIAWID_API int _MMTUHITEM_HIDE(yvContext* context, uint16_t command, uint16_t hidden) {
    return set_menu_item(context, nullptr, command, uiMiHidden, hidden);
}

MEDIAWID_API int _MMTUWEITEM_ENABLE(yvContext* context, uiWindow* window, uint16_t command, uint16_t enabled) {
    if (!window) return helper_failed;
    return set_menu_item(context, window, command, uiMiEnabled, enabled);
}

MEDIAWID_API int _MMTUWHITEM_HIDE(yvContext* context, uiWindow* window, uint16_t command, uint16_t hidden) {
    if (!window) return helper_failed;
    return set_menu_item(context, window, command, uiMiHidden, hidden);
}

MEDIAWID_API int _MMTUGF_GETFILE(yvContext* context, uint16_t type, int32_t, int32_t, const char* label,
                                 uiString* path) {
    uiFdAttrs attributes{};
    attributes.mask = uiFdType | uiFdSelectFile;
    attributes.type = type;
    attributes.selectfile = select_file;
    if (label) {
        attributes.mask |= uiFdMessage;
        attributes.message = plain(label);
    }
    uiFileDialog* dialog = _UIFDC(context, &attributes);
    if (!dialog) return helper_failed;
    uint16_t cancelled = 0;
    int result = helper_failed;
    if (_UIFDRU(context, dialog, &cancelled) == uiOk) {
        if (cancelled) {
            result = mmtuCancelled;
        } else {
            uiFdAttrs chosen{};
            chosen.mask = uiFdPath;
            if (_UIFDG(context, dialog, &chosen) == uiOk) {
                result = path ? copy_string(context, path, chosen.path) : 0;
                _UIFDF(context, &chosen);
            }
        }
    }
    _UIFDD(context, dialog);
    return result;
}

MEDIAWID_API int _MMTUQW_QUITWINDOW(yvContext* context, uiWindow** window) {
    if (!window || !*window) return 0;
    _KAZUWDP(context, *window);
    int status = _UIWND(context, *window);
    *window = nullptr;
    return status;
}

MEDIAWID_API int _MMTUQQ_QUITQUERY(yvContext* context) {
    uiAlAttrs attributes{};
    attributes.mask = uiAlMessage;
    attributes.message = plain(quit_question);
    uiAlert* alert = _UIALC(context, &attributes);
    if (!alert) return 0;
    uint16_t button = 0;
    uiStatus status = _UIALRU(context, alert, &button);
    _UIALD(context, alert);
    return status == uiOk && button == uiAlertYes ? 1 : 0;
}

MEDIAWID_API void _MMTUBC_BUSYCURSOR(yvContext* context) {
    set_application_cursor(context, busy_cursor);
}

MEDIAWID_API void _MMTUDC_DEFAULTCURSOR(yvContext* context) {
    set_application_cursor(context, default_cursor);
}
