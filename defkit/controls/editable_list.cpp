// The editable list: an outer view that carries the application's callback and position around one toolkit list
// that fills it. The outer view handles the edit commands; the list's own events come back through its callback.
#include <defkit/editable_list.h>
#include <defkit/serial_controls.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "controls/counted_string.h"
#include "controls/create_in.h"
#include "frame.h"

namespace defkit::controls {
namespace {

struct EditableList {
    uiView* list;
    uint16_t can_add;
    uint16_t can_delete;
    uint16_t enabled;
    uiView* view;
};

/// The generic attributes that stay with the outer view, and those that go to the inner list.
constexpr uint32_t outer_bits = 0x0901F007;
constexpr uint32_t inner_bits = 0x26FFFFF8;
constexpr const char* format_tag = "WGEL";
constexpr uint16_t format_type = 16;
constexpr uint16_t clipboard_mode = 5;
/// The private block of a clipboard that claims more than this is not read.
constexpr uint32_t largest_block = 1u << 20;

uiView* create_method(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_method(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus get_method(yvContext*, uiView*, void*, uiViewAttrs*);
uiStatus event_method(yvContext*, uiView*, void*, uiEvent*);

const ClassSpec list_class{
    .name = "elist",
    .methods = uiVcCreate | uiVcSet | uiVcGet | uiVcEvent | uiVcScrolling | uiVcContainment,
    .create = create_method,
    .set = set_method,
    .get = get_method,
    .event = event_method,
    .scrolls_horizontally = 0,
    .scrolls_vertically = 0,
    .containment = 1,
};

uiString text_of(const char* text) {
    return uiString{text, uiLengthMeasured, uiCharsetDefault};
}

uiViewClass* view_class(yvContext* context) {
    uiViewClass* found = find_class(context, list_class);
    if (found) return found;
    uiViewClass* made = find_or_create_class(context, list_class);
    if (made) {
        uiString name = text_of(wgelClipboardFormat), tag = text_of(format_tag);
        _UICLRG(context, &name, &tag, format_type);
    }
    return made;
}

EditableList* list_of(yvContext* context, uiView* view) {
    return instance_of<EditableList>(context, view, list_class);
}

// ---- the selection

struct Selection {
    std::vector<uint16_t> indexes;  // in selection order
    std::vector<std::pair<std::string, uint16_t>> items;
};

Selection read_selection(yvContext* context, const EditableList& e) {
    Selection s;
    uiTlAttrs a{};
    a.mask = uiTlSelections;
    if (_UITLG(context, e.list, &a) != uiOk) return s;
    for (uint16_t i = 0; i < a.selectioncnt; ++i) {
        s.indexes.push_back(a.selections[i]);
        uiString item{};
        if (_UITLGI(context, e.list, static_cast<int16_t>(a.selections[i]), &item) == uiOk) {
            s.items.emplace_back(std::string(string_view(item)), item.charset);
            clear_string(context, item);
        } else {
            s.items.emplace_back(std::string(), uiCharsetDefault);
        }
    }
    _UITLF(context, &a);
    return s;
}

std::string joined(const Selection& s) {
    std::string text;
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (i) text += ", ";
        text += s.items[i].first;
    }
    return text;
}

// ---- edit commands

void set_command(yvContext* context, uiWindow* window, uint16_t id, bool enabled) {
    uiMenuItemAttrs item{};
    item.mask = uiMiEnabled;
    item.enabled = enabled ? 1 : 0;
    _UIWNSI(context, window, id, &item);
    if (_UIWSGA(context) == window) _UIWSSI(context, id, &item);
}

void update_commands(yvContext* context, const EditableList& e) {
    uiWindow* window = _UIVWGW(context, e.view);
    if (!window || _UIFSO(context, window) != e.list) return;
    uiTlAttrs a{};
    a.mask = uiTlSelections;
    uint16_t selected = 0;
    if (_UITLG(context, e.list, &a) == uiOk) selected = a.selectioncnt;
    _UITLF(context, &a);
    const bool s = e.enabled && selected > 0;
    set_command(context, window, uiCmdCopy, s);
    set_command(context, window, uiCmdCut, s && e.can_delete);
    set_command(context, window, uiCmdClear, s && e.can_delete);
    set_command(context, window, uiCmdPaste, e.enabled && e.can_add && _UITXCLA(context));
}

// ---- clipboard

void put_word(std::vector<unsigned char>& block, uint16_t word) {
    block.push_back(static_cast<unsigned char>(word & 0xFF));
    block.push_back(static_cast<unsigned char>(word >> 8));
}

/// The private block: the count, then each item's length, character set and text as 16-bit words holding the
/// first byte of each pair in their high half; zero bytes up to the declared size.
std::vector<unsigned char> private_block(const Selection& s, size_t declared) {
    std::vector<unsigned char> block;
    put_word(block, static_cast<uint16_t>(s.items.size()));
    for (const auto& [text, charset] : s.items) {
        put_word(block, static_cast<uint16_t>(text.size()));
        put_word(block, charset);
        for (size_t i = 0; i < text.size(); i += 2) {
            auto high = static_cast<unsigned char>(text[i]);
            auto low = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            put_word(block, static_cast<uint16_t>(high << 8 | low));
        }
    }
    if (block.size() < declared) block.resize(declared, 0);
    return block;
}

uiStatus write_clipboard(yvContext* context, const Selection& s) {
    if (uiStatus code = _UICLCR(context)) return code;
    const std::string text = joined(s);
    const uint16_t charset = s.items.empty() ? uint16_t{uiCharsetDefault} : s.items.front().second;
    if (uiStatus code = _UITXCLW(context, text.data(), charset, static_cast<int32_t>(text.size()))) return code;
    const size_t declared = text.size() + 5 * s.items.size() + 2;
    std::vector<unsigned char> block = private_block(s, declared);
    uiString name = text_of(wgelClipboardFormat);
    if (uiStatus code = _UICLWB(context, &name, static_cast<uint32_t>(block.size()))) return code;
    for (size_t at = 0; at < block.size();) {
        const auto piece = static_cast<uint16_t>(std::min<size_t>(block.size() - at, 0x7FFF));
        if (uiStatus code = _UICLWO(context, block.data() + at, piece)) return code;
        at += piece;
    }
    return _UICLWE(context);
}

using Items = std::vector<std::pair<std::string, uint16_t>>;

/// The items of the private format, as far as the block holds whole ones; the text as one item otherwise.
uiStatus read_clipboard(yvContext* context, Items& items) {
    uiString name = text_of(wgelClipboardFormat);
    uint32_t size = 0;
    if (_UICLRB(context, &name, &size) == uiOk) {
        std::vector<unsigned char> block(std::min(size, largest_block));
        size_t have = 0;
        while (have < block.size()) {
            uint16_t read = 0;
            const auto want = static_cast<uint16_t>(std::min<size_t>(block.size() - have, 0x7FFF));
            if (_UICLRF(context, block.data() + have, want, &read) != uiOk || read == 0) break;
            have += read;
        }
        _UICLRE(context);
        auto word = [&](size_t at) { return static_cast<uint16_t>(block[at] | block[at + 1] << 8); };
        if (have < 2) return uiOk;
        const uint16_t count = word(0);
        size_t at = 2;
        for (uint16_t i = 0; i < count; ++i) {
            if (at + 4 > have) break;
            const uint16_t length = word(at), charset = word(at + 2);
            at += 4;
            const size_t words = (length + 1u) / 2;
            if (at + 2 * words > have) break;  // a short read ends the paste
            std::string text;
            for (size_t w = 0; w < words; ++w) {
                const uint16_t pair = word(at + 2 * w);
                text += static_cast<char>(pair >> 8);
                if (text.size() < length) text += static_cast<char>(pair & 0xFF);
            }
            at += 2 * words;
            items.emplace_back(std::move(text), charset);
        }
        return uiOk;
    }
    uint32_t length = 0;
    if (uiStatus code = _UITXCLS(context, &length)) return code;
    std::string text(std::min(length, largest_block), '\0');
    uint16_t charset = 0;
    uint32_t read = 0;
    if (uiStatus code = _UITXCLR(context, text.data(), &charset, static_cast<uint32_t>(text.size()), &read))
        return code;
    text.resize(std::min<size_t>(read, text.size()));
    items.emplace_back(std::move(text), charset);
    return uiOk;
}

uiStatus edit(yvContext* context, EditableList& e, uint16_t op) {
    Selection s = read_selection(context, e);
    bool opened = false;
    auto open = [&]() -> uiStatus {
        if (opened) return uiOk;
        if (uiStatus code = _UICLOP(context, clipboard_mode)) return code;
        opened = true;
        return uiOk;
    };
    uiStatus result = uiOk;
    Items pasted;
    if (op == uiOpCut || (op == uiOpCopy && !s.items.empty())) {
        result = open();
        if (result == uiOk) result = write_clipboard(context, s);
    }
    // What is pasted is read before anything is removed, so a clipboard that cannot be read costs nothing.
    if (result == uiOk && op == uiOpPaste) {
        result = open();
        if (result == uiOk) result = read_clipboard(context, pasted);
    }
    int16_t position = 0;
    if (result == uiOk && (op == uiOpCut || op == uiOpClear || op == uiOpPaste)) {
        std::vector<uint16_t> order = s.indexes;
        std::sort(order.begin(), order.end());
        if (!order.empty()) position = static_cast<int16_t>(order.front());
        for (auto it = order.rbegin(); it != order.rend() && e.can_delete; ++it)
            if ((result = _UITLDL(context, e.list, static_cast<int16_t>(*it), 1)) != uiOk) break;
    }
    if (result == uiOk && op == uiOpPaste) {
        for (const auto& [text, charset] : pasted) {
            uiString item{text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 0x7FFF)), charset};
            if ((result = _UITLIN(context, e.list, position++, &item)) != uiOk) break;
        }
    }
    if (opened) _UICLCL(context);
    return result;
}

void reply_selection(yvContext* context, const EditableList& e) {
    Selection s = read_selection(context, e);
    std::string text = joined(s);
    if (text.empty()) return;
    _UITXSRP(context, text.data(), s.items.front().second, static_cast<int32_t>(text.size()));
}

// ---- the inner list's callback

void list_callback(yvContext* context, uiEvent* event, uintptr_t user_data) {
    auto* e = reinterpret_cast<EditableList*>(user_data);
    if (!e || !event) return;
    if (event->op == uiOpListSelection) {
        update_commands(context, *e);
        uiTlAttrs a{};
        a.mask = uiTlSelections;
        uint16_t selected = 0;
        if (_UITLG(context, e->list, &a) == uiOk) selected = a.selectioncnt;
        _UITLF(context, &a);
        if (selected)
            _UISETA(context, e->view);
        else
            _UISERL(context, e->view);
    }
    uiViewAttrs mode{};
    mode.mask = uiVwEventMode;
    _UIVWG(context, e->list, &mode);
    if (mode.eventmode != 0 || event->op == uiOpListSelection || event->op == uiOpListActivated) {
        uiEvent forwarded = *event;
        forwarded.target = e->view;
        _UIVRCE(context, e->view, &forwarded);
    }
}

// ---- class methods

int setup(yvContext* context, uiView* view, EditableList& e, wgelAttrs* attributes, const uiViewAttrs* generic,
          uint16_t) {
    e.view = view;
    e.can_add = attributes && (attributes->mask & wgelCanAdd) ? attributes->can_add : 1;
    e.can_delete = attributes && (attributes->mask & wgelCanDelete) ? attributes->can_delete : 1;
    e.enabled = generic && (generic->mask & uiVwEnabled) ? generic->enabled : 1;
    uiViewAttrs inner = generic ? *generic : uiViewAttrs{};
    inner.mask = (inner.mask & inner_bits) | uiVwCallback | uiVwPosition;
    inner.x = inner.y = 0;
    inner.callback = list_callback;
    inner.userdata = reinterpret_cast<uintptr_t>(&e);
    uiTlAttrs copy{};
    if (attributes && (attributes->mask & wgelList) && attributes->list) copy = *attributes->list;
    e.list = _UITLC(context, view, &inner, &copy);
    if (!e.list) return wgFailed;
    _UIVWMP(context, e.list);
    uiViewAttrs size{};
    size.mask = uiVwOuterSize;
    if (_UIVWG(context, e.list, &size) != uiOk) return wgFailed;
    uiViewAttrs outer{};
    outer.mask = uiVwInnerSize;
    outer.innerwd = size.outerwd;
    outer.innerht = size.outerht;
    return _UIVRS(context, view, &outer, nullptr) == uiOk ? wgOk : wgFailed;
}

/// The frame's create steps, except that the inner list is made from the caller's record and the outer view
/// from a reduced copy of it.
uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    static const uiViewAttrs none{};
    const uiViewAttrs& caller = generic ? *generic : none;
    uiViewAttrs outer = caller;
    // The list carries the border and the focus highlight; the outer view has neither.
    outer.mask = (outer.mask & outer_bits) | uiVwBorderUse | uiVwHighlightFocus;
    outer.borderuse = 0;
    outer.highlightfocus = 0;
    void* memory = _UIAPCAL(context, sizeof(EditableList));
    if (!memory) return nullptr;
    auto* e = new (memory) EditableList{};
    uiView* view = _UIVRC(context, view_class, e, parent, &outer);
    if (!view) {
        _UIAPCFR(context, e);
        return nullptr;
    }
    if (setup(context, view, *e, static_cast<wgelAttrs*>(attributes), &caller, kind) != wgOk) {
        _UIVWZFREE(context, view, 1);
        _UIAPCFR(context, e);
        return nullptr;
    }
    return view;
}

uiStatus set_method(yvContext* context, uiView* view, void* instance, const uiViewAttrs* generic) {
    auto* e = static_cast<EditableList*>(instance);
    if (!e || !e->list) return _UIVRS(context, view, generic, nullptr);
    uiViewAttrs inner = *generic;
    inner.mask &= inner_bits;
    if (inner.mask)
        if (uiStatus code = _UIVWS(context, e->list, &inner)) return code;
    uiViewAttrs outer = *generic;
    outer.mask &= outer_bits;
    if (generic->mask & (uiVwInnerSize | uiVwOuterSize)) {
        uiViewAttrs size{};
        size.mask = uiVwOuterSize;
        _UIVWG(context, e->list, &size);
        outer.mask |= uiVwInnerSize;
        outer.innerwd = size.outerwd;
        outer.innerht = size.outerht;
    }
    if (generic->mask & uiVwEnabled) e->enabled = generic->enabled;
    return _UIVRS(context, view, &outer, nullptr);
}

uiStatus get_method(yvContext* context, uiView* view, void* instance, uiViewAttrs* attributes) {
    auto* e = static_cast<EditableList*>(instance);
    if (!e || !e->list) return _UIVRG(context, view, attributes);
    const uint32_t asked = attributes->mask;
    if (uiStatus code = _UIVWG(context, e->list, attributes)) return code;
    uiViewAttrs own{};
    own.mask = asked & outer_bits;
    if (uiStatus code = _UIVRG(context, view, &own)) return code;
    if (asked & uiVwCallback) {
        attributes->callback = own.callback;
        attributes->userdata = own.userdata;
    }
    if (asked & uiVwPosition) {
        attributes->x = own.x;
        attributes->y = own.y;
    }
    if (asked & uiVwParent) attributes->parent = own.parent;
    if (asked & uiVwPrivate) attributes->private_view = own.private_view;
    if (asked & uiVwKind) attributes->kind = own.kind;
    return uiOk;
}

uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* e = static_cast<EditableList*>(instance);
    if (!e || !event) return uiOk;
    switch (event->op) {
        case uiOpViewCreated:
            _UIVRCE(context, view, event);
            return uiOk;
        case uiOpViewActivated:
        case uiOpFocusIn: {
            uiWindow* window = _UIVWGW(context, view);
            if (_UIWSGA(context) == window && _UIFSO(context, window) == e->list) _UITGTA(context, view);
            update_commands(context, *e);
            return uiOk;
        }
        case uiOpFocusOut:
            _UITGRE(context, _UIVWGW(context, view));
            _UIVRCE(context, view, event);
            return uiOk;
        case uiOpCut:
        case uiOpCopy:
        case uiOpPaste:
        case uiOpClear: {
            uiStatus code = edit(context, *e, event->op);
            update_commands(context, *e);
            return code;
        }
        case uiOpGeometryRequest: {
            _UIEDVW(context, e->list, event);
            uiViewAttrs sizes{};
            sizes.mask = uiVwInnerSize | uiVwOuterSize;
            _UIVWG(context, e->list, &sizes);
            if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record)) {
                const int dw = sizes.outerwd - sizes.innerwd, dh = sizes.outerht - sizes.innerht;
                geometry->answer[0] = static_cast<int16_t>(geometry->answer[0] + dw);
                geometry->answer[2] = static_cast<int16_t>(geometry->answer[2] + dw);
                geometry->answer[1] = static_cast<int16_t>(geometry->answer[1] + dh);
                geometry->answer[3] = static_cast<int16_t>(geometry->answer[3] + dh);
            }
            _UIVRCE(context, view, event);
            return uiOk;
        }
        case uiOpControlNotice3:
            reply_selection(context, *e);
            return uiOk;
        case uiOpViewDestroy:
            // The destroy event is the list's own business: it does not reach the application.
            _UIAPCFR(context, e);
            return uiOk;
        default:
            if (event->op >= uiOpClient) _UIVRCE(context, view, event);
            return uiOk;
    }
}

// ---- resources

constexpr const char* list_record = "tlist";

constexpr Key<wgelAttrs> list_keys[] = {
    {"canadd", NodeKind::Bool, wgelCanAdd, &wgelAttrs::can_add},
    {"candelete", NodeKind::Bool, wgelCanDelete, &wgelAttrs::can_delete},
};

/// The list part, saved as a text list under "tlist": the select style, the items and the selections.
int save_list(yvContext* context, const wgelAttrs& a, kazNode* attrs) {
    if (!(a.mask & wgelList) || !a.list) return wgOk;
    // A record saved before the list was kept in the text list's form holds the same keys one level up: drop it,
    // so that the file does not carry two lists.
    if (kazNode* earlier = _KAZNFD(context, attrs, list_record); earlier && !_KAZNFD(context, earlier, attrs_record))
        _KAZNDY(context, earlier, "");
    return _KAZUTSA(context, nullptr, a.list, attrs, list_record);
}

void free_list_record(yvContext* context, uiTlAttrs* list) {
    if (!list) return;
    _KAZUTFR(context, list);
    _KAZCFR(context, list);
}

/// Reads a "tlist" record of the earlier form (the select style, "items" and "selections" with no counts) into
/// `list`, allocated as the text list's loader allocates, so that _KAZUTFR frees either. False when an element
/// cannot be read or memory runs out; what was read is left for the caller to free.
bool load_earlier_list(yvContext* context, kazNode* record, uiTlAttrs& list) {
    uint16_t word = 0;
    if (_KAZNGEW(context, record, "selectstyle", &word) == 0) {
        list.selectstyle = word;
        list.mask |= uiTlSelectStyle;
    }
    if (kazNode* items = _KAZNFD(context, record, "items")) {
        const auto count = static_cast<uint16_t>(std::clamp(_KAZNNC(context, items, ""), 0, 0xFFFF));
        list.mask |= uiTlItems;
        if (count) {
            list.items = static_cast<uiString*>(_KAZCAL(context, sizeof(uiString) * count));
            if (!list.items) return false;
            std::memset(list.items, 0, sizeof(uiString) * count);
        }
        for (kazNode* item = count ? _KAZNFD(context, items, "@first") : nullptr; item && list.itemcnt < count;
             item = _KAZNFD(context, item, "@next")) {
            yvString text{};
            if (_KAZNTY(context, item, "") != kazTypeString || _KAZNGSG(context, item, "", &text) != 0) return false;
            const size_t length = text.text ? std::min<size_t>(strnlen(text.text, text.length), 0x7FFF) : 0;
            auto* copy = static_cast<char*>(_KAZCAL(context, length + 1));
            if (copy) {
                if (length) std::memcpy(copy, text.text, length);
                copy[length] = 0;
            }
            if (text.text) _KAZCFR(context, text.text);
            if (!copy) return false;
            list.items[list.itemcnt++] = uiString{copy, static_cast<int16_t>(length), text.charset};
        }
    }
    if (kazNode* selections = _KAZNFD(context, record, "selections")) {
        const auto count = static_cast<uint16_t>(std::clamp(_KAZNNC(context, selections, ""), 0, 0xFFFF));
        list.mask |= uiTlSelections;
        if (count) {
            list.selections = static_cast<uint16_t*>(_KAZCAL(context, sizeof(uint16_t) * count));
            if (!list.selections) return false;
        }
        for (kazNode* s = count ? _KAZNFD(context, selections, "@first") : nullptr; s && list.selectioncnt < count;
             s = _KAZNFD(context, s, "@next")) {
            if (_KAZNGEW(context, s, "", &word) != 0 || word >= list.itemcnt) return false;
            list.selections[list.selectioncnt++] = word;
        }
    }
    return true;
}

/// Reads "tlist" into a new record; a list that cannot be read leaves the bit clear and is no failure.
int load_list(yvContext* context, wgelAttrs& a, kazNode* attrs) {
    kazNode* record = _KAZNFD(context, attrs, list_record);
    if (!record) return wgOk;
    auto* list = static_cast<uiTlAttrs*>(_KAZCAL(context, sizeof(uiTlAttrs)));
    if (!list) return wgOk;
    std::memset(list, 0, sizeof *list);
    const bool read = _KAZNFD(context, record, attrs_record) ? _KAZUTLA(context, nullptr, list, attrs, list_record) == 0
                                                             : load_earlier_list(context, record, *list);
    if (!read) {
        free_list_record(context, list);
        return wgOk;
    }
    a.list = list;
    a.mask |= wgelList;
    return wgOk;
}

uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgelAttrs* attributes);
void free_loaded(yvContext* context, wgelAttrs* attributes) {
    if (attributes && (attributes->mask & wgelList)) {
        free_list_record(context, attributes->list);
        attributes->list = nullptr;
        attributes->mask &= ~wgelList;
    }
}

uint16_t get_for_save_with_list(yvContext* context, uiView* view, wgelAttrs* attributes);
void free_saved(yvContext* context, wgelAttrs* attributes);

const Family<wgelAttrs> list_family{
    .spec = list_class,
    .view_class = view_class,
    .keys = list_keys,
    .save_mask = wgelAll,
    .create = create_for_load,
    .get = get_for_save_with_list,
    .free = free_loaded,
    .save_first = save_list,
    .load_more = load_list,
};

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uint16_t _WGELSU(yvContext* context) {
    return view_class(context) ? wgOk : wgFailed;
}

DEFKIT_API uiViewClass* _WGELVC(yvContext* context) {
    return view_class(context);
}

DEFKIT_API uiView* _WGELC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgelAttrs* attributes) {
    return create_in(context, _WGELVC(context), parent, generic, attributes);
}

DEFKIT_API uint16_t _WGELS(yvContext* context, uiView* view, wgelAttrs* attributes) {
    EditableList* e = list_of(context, view);
    if (!e || !attributes) return wgFailed;
    if (attributes->mask & wgelCanAdd) e->can_add = attributes->can_add;
    if (attributes->mask & wgelCanDelete) e->can_delete = attributes->can_delete;
    if ((attributes->mask & wgelList) && attributes->list)
        return static_cast<uint16_t>(_UITLS(context, e->list, attributes->list));
    update_commands(context, *e);
    return wgOk;
}

DEFKIT_API uint16_t _WGELG(yvContext* context, uiView* view, wgelAttrs* attributes) {
    EditableList* e = list_of(context, view);
    if (!e || !attributes) return wgFailed;
    if (attributes->mask & wgelCanAdd) attributes->can_add = e->can_add;
    if (attributes->mask & wgelCanDelete) attributes->can_delete = e->can_delete;
    if ((attributes->mask & wgelList) && attributes->list)
        return static_cast<uint16_t>(_UITLG(context, e->list, attributes->list));
    return wgOk;
}

DEFKIT_API void _WGELF(yvContext* context, wgelAttrs* attributes) {
    if (attributes && (attributes->mask & wgelList) && attributes->list) _UITLF(context, attributes->list);
}

DEFKIT_API void _WGELU(yvContext*, wgelAttrs*) {}

DEFKIT_API uiStatus _WGELNO(yvContext* context, uiView* view) {
    EditableList* e = list_of(context, view);
    return e ? _UITLNO(context, e->list) : uiStatus{wgFailed};
}

DEFKIT_API uiStatus _WGELDL(yvContext* context, uiView* view, uint32_t first_and_count) {
    EditableList* e = list_of(context, view);
    if (!e) return wgFailed;
    return _UITLDL(context, e->list, static_cast<int16_t>(first_and_count & 0xFFFF),
                   static_cast<uint16_t>(first_and_count >> 16));
}

DEFKIT_API uiStatus _WGELDS(yvContext* context, uiView* view, int16_t index) {
    EditableList* e = list_of(context, view);
    return e ? _UITLDS(context, e->list, index) : uiStatus{wgFailed};
}

DEFKIT_API uiStatus _WGELDA(yvContext* context, uiView* view) {
    EditableList* e = list_of(context, view);
    return e ? _UITLDA(context, e->list) : uiStatus{wgFailed};
}

DEFKIT_API uiStatus _WGELGI(yvContext* context, uiView* view, int16_t index, uiString* out) {
    EditableList* e = list_of(context, view);
    return e ? _UITLGI(context, e->list, index, out) : uiStatus{wgFailed};
}

DEFKIT_API uint16_t _WGELGC(yvContext* context, uiView* view) {
    EditableList* e = list_of(context, view);
    return e ? _UITLGC(context, e->list) : uint16_t{0};
}

DEFKIT_API uiStatus _WGELIN(yvContext* context, uiView* view, int16_t index, const uiString* item) {
    EditableList* e = list_of(context, view);
    return e ? _UITLIN(context, e->list, index, item) : uiStatus{wgFailed};
}

DEFKIT_API uiStatus _WGELSE(yvContext* context, uiView* view, int16_t index) {
    EditableList* e = list_of(context, view);
    return e ? _UITLSE(context, e->list, index) : uiStatus{wgFailed};
}

namespace defkit::controls {
namespace {
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgelAttrs* attributes) {
    return _WGELC(context, parent, generic, attributes);
}
/// Save-view reads the whole list into a record of its own, which free_saved releases.
uint16_t get_for_save_with_list(yvContext* context, uiView* view, wgelAttrs* attributes) {
    auto* list = static_cast<uiTlAttrs*>(_UIAPCAL(context, sizeof(uiTlAttrs)));
    if (!list) return wgFailed;
    std::memset(list, 0, sizeof *list);
    list->mask = uiTlSelectStyle | uiTlItems | uiTlSelections;
    attributes->list = list;
    uint16_t code = _WGELG(context, view, attributes);
    if (code != wgOk) free_saved(context, attributes);
    return code;
}
void free_saved(yvContext* context, wgelAttrs* attributes) {
    if (!attributes->list) return;
    _UITLF(context, attributes->list);
    _UIAPCFR(context, attributes->list);
    attributes->list = nullptr;
}
}  // namespace
}  // namespace defkit::controls

DEFKIT_API int _WGELRSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    if (!view || !node) return wgFailed;
    if (int code = _KAZUGSV(context, view, node, name)) return code;
    wgelAttrs attributes{};
    attributes.mask = wgelAll;
    if (get_for_save_with_list(context, view, &attributes) != wgOk) return wgFailed;
    int result = save_attrs(context, list_family, attributes, node, name);
    free_saved(context, &attributes);
    return result;
}

DEFKIT_API int _WGELRSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return save_attrs(context, list_family, *static_cast<const wgelAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGELRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_view(context, list_family, view, parent, node, name);
}

DEFKIT_API int _WGELRLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return load_attrs(context, list_family, *static_cast<wgelAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGELRFR(yvContext* context, void* attributes) {
    if (attributes) free_loaded(context, static_cast<wgelAttrs*>(attributes));
    return 0;
}

DEFKIT_API int _WGELREG(yvContext* context) {
    const kazClassOps ops{0, _WGELRSV, _WGELRSA, _WGELRLV, nullptr, _WGELRLA, 0, nullptr};
    return register_family<list_family>(context, ops);
}
