// The list: a native "listbox" window with one selected item or any set of them. A multiple-selection list
// keeps the selected indexes it last read, so that a selection change comes down to the one item that a
// click added or removed.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <platform/window/gdi.h>

#include "../controls/control_pattern.h"
#include "../controls/native_views.h"
#include "../core/objects.h"
#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "item_texts.h"

namespace viewkit::lists {
namespace {

using namespace viewkit::controls;

constexpr uint32_t generic_keep = 0xFFFFFE3F;  // no canvasmovable, canvasx/y or mnemonic
constexpr uint16_t cache_slack = 8;
// The list box's right-to-left reading order: a style bit at creation and, later, a message with that bit.
constexpr win::DWORD right_to_left_style = 0x4000;
constexpr win::UINT reading_order_message = win::WM_USER + 0x26;
constexpr uint32_t navigation_first = win::VK_PRIOR, navigation_last = win::VK_DOWN;

struct List {
    InstanceHeader header;
    uint16_t style;     // uiTlSingle or uiTlMultiple
    uint16_t selected;  // multiple selection: the selected count last read
    uint16_t* cache;    // multiple selection: the selected indexes last read, ascending
    uint16_t capacity;
    int16_t changed;  // the item whose selection changed last, -1 when none is known
    int widest;       // the widest item text, -1 until measured again
};

extern const Family family;

List* list_of(uiView* view) {
    return static_cast<List*>(instance_of(view, family));
}

win::LRESULT send(const uiView* view, win::UINT msg, win::WPARAM wparam = 0, win::LPARAM lparam = 0) {
    return win::SendMessage(view->native_window, msg, wparam, lparam);
}

void update_extent(uiView* view, List& list);

int item_count(const uiView* view) {
    win::LRESULT n = send(view, win::LB_GETCOUNT);
    return n < 0 ? 0 : static_cast<int>(n);
}

/// Makes room in the cache for every item; false when the heap has none.
bool reserve_cache(yvContext* context, List& list, int items) {
    if (list.cache && list.capacity >= items) return true;
    int capacity = std::min(items + cache_slack, 0xFFFF);
    auto* grown = static_cast<uint16_t*>(_SYVMMAL(context, sizeof(uint16_t) * static_cast<std::size_t>(capacity)));
    if (!grown) return false;
    if (list.cache) {
        std::memcpy(grown, list.cache, sizeof(uint16_t) * list.selected);
        _SYVMMFR(context, list.cache);
    }
    list.cache = grown;
    list.capacity = static_cast<uint16_t>(capacity);
    return true;
}

/// Reads the selected indexes of a multiple-selection list into `out` (room for `room`); their count.
int read_selection(const uiView* view, int* out, int room) {
    if (room <= 0) return 0;
    win::LRESULT n =
        send(view, win::LB_GETSELITEMS, static_cast<win::WPARAM>(room), reinterpret_cast<win::LPARAM>(out));
    return n < 0 ? 0 : static_cast<int>(n);
}

/// Reads the selection into the cache again; uiNoMemory when the cache cannot hold it.
uiStatus refresh_cache(yvContext* context, uiView* view, List& list) {
    if (list.style != uiTlMultiple) return uiOk;
    win::LRESULT count = send(view, win::LB_GETSELCOUNT);
    int n = count < 0 ? 0 : static_cast<int>(count);
    if (!reserve_cache(context, list, std::max(n, item_count(view)))) return uiNoMemory;
    ItemBuffer<int> buffer(context, static_cast<std::size_t>(n));
    if (n && !buffer.data()) return uiNoMemory;
    n = read_selection(view, buffer.data(), n);
    for (int i = 0; i < n; ++i) list.cache[i] = static_cast<uint16_t>(buffer.data()[i]);
    list.selected = static_cast<uint16_t>(n);
    return uiOk;
}

/// Finds the item that the last selection change added or removed, and caches the new selection.
void find_changed_item(yvContext* context, uiView* view, List& list, int n) {
    list.changed = -1;
    if (n <= 0) {
        list.selected = 0;
        return;
    }
    ItemBuffer<int> fresh(context, static_cast<std::size_t>(n));
    if (!fresh.data() || read_selection(view, fresh.data(), n) != n) return;
    if (!reserve_cache(context, list, std::max(n, item_count(view)))) return;
    const int* now = fresh.data();
    int old = list.selected;
    if (n == 1) {
        list.changed = static_cast<int16_t>(now[0]);
    } else {
        int compared = std::min(old, n);
        bool old_longer = old > n;
        auto longer = [&](int i) -> int { return old_longer ? list.cache[i] : now[i]; };
        int i = 0;
        while (i < compared && list.cache[i] == now[i]) ++i;
        if (i < compared)
            list.changed = static_cast<int16_t>(longer(i));
        else if (compared < std::max(old, n))
            list.changed = static_cast<int16_t>(longer(compared));
    }
    for (int i = 0; i < n; ++i) list.cache[i] = static_cast<uint16_t>(now[i]);
    list.selected = static_cast<uint16_t>(n);
}

uiEvent list_event(uint16_t op, int16_t index) {
    uiEvent event{};
    event.op = op;
    std::memcpy(event.data.bytes, &index, sizeof index);
    return event;
}

void selection_changed(yvContext* context, uiView* view, List& list) {
    if (list.style == uiTlMultiple) {
        win::LRESULT n = send(view, win::LB_GETSELCOUNT);
        find_changed_item(context, view, list, n < 0 ? 0 : static_cast<int>(n));
    }
    uiEvent event = list_event(uiOpListSelection, 0);
    native::post_late(context, view, event);
}

void activated(yvContext* context, uiView* view, List& list, bool by_enter) {
    int16_t index = -1;
    if (list.style == uiTlMultiple) {
        if (by_enter) selection_changed(context, view, list);
        // The caret stands in when no changed item is known, so that nothing selects every item.
        index = by_enter || list.changed < 0 ? static_cast<int16_t>(send(view, win::LB_GETCARETINDEX)) : list.changed;
        if (index >= 0) {
            send(view, win::LB_SETSEL, win::TRUE, index);
            refresh_cache(context, view, list);
        }
    } else {
        win::LRESULT current = send(view, win::LB_GETCURSEL);
        index = current < 0 ? -1 : static_cast<int16_t>(current);
    }
    uiEvent event = list_event(uiOpListActivated, index);
    native::post_late(context, view, event);
}

void command(yvContext* context, uiView* view, uintptr_t, intptr_t lparam) {
    List* list = list_of(view);
    if (!list) return;
    switch (win::HIWORD(static_cast<uintptr_t>(lparam))) {
        case win::LBN_SELCHANGE:
            selection_changed(context, view, *list);
            break;
        case win::LBN_DBLCLK:
            activated(context, view, *list, false);
            break;
        default:
            break;
    }
}

/// Fills the list with a new item list, drawn once at the end.
uiStatus set_items(yvContext* context, uiView* view, List& list, uint16_t count, const uiString* items) {
    send(view, win::LB_RESETCONTENT);
    send(view, win::WM_SETREDRAW, win::FALSE);
    list.widest = -1;
    uiStatus status = uiOk;
    for (uint16_t i = 0; i < count && status == uiOk; ++i) {
        ItemText text(context, items ? &items[i] : nullptr, true);
        if (!text.c_str()) {
            status = uiNoMemory;
            break;
        }
        win::LRESULT r = send(view, win::LB_INSERTSTRING, i, reinterpret_cast<win::LPARAM>(text.c_str()));
        if (r == win::LB_ERRSPACE)
            status = uiNoMemory;
        else if (r < 0)
            status = uiFailed;
    }
    send(view, win::WM_SETREDRAW, win::TRUE);
    update_extent(view, list);
    win::InvalidateRect(view->native_window, nullptr, win::TRUE);
    if (list.style == uiTlMultiple) {
        list.selected = 0;
        list.changed = -1;
        if (!reserve_cache(context, list, item_count(view)) && status == uiOk) status = uiNoMemory;
    }
    return status;
}

uiStatus set_selections(yvContext* context, uiView* view, List& list, uint16_t count, const uint16_t* selections) {
    if (count && !selections) return uiMissing;
    if (list.style != uiTlMultiple) {
        if (count > 0) send(view, win::LB_SETCURSEL, selections[0]);
        return uiOk;
    }
    if (count == item_count(view) && count > 0) {
        send(view, win::LB_SETSEL, win::TRUE, -1);
    } else {
        send(view, win::LB_SETSEL, win::FALSE, -1);
        for (uint16_t i = 0; i < count; ++i) send(view, win::LB_SETSEL, win::TRUE, selections[i]);
    }
    return refresh_cache(context, view, list);
}

uiStatus apply_attributes(yvContext* context, uiView* view, List& list, const uiTlAttrs& a) {
    if (a.mask & uiTlItems)
        if (uiStatus status = set_items(context, view, list, a.itemcnt, a.items)) return status;
    if (a.mask & uiTlSelections)
        if (uiStatus status = set_selections(context, view, list, a.selectioncnt, a.selections)) return status;
    return uiOk;
}

uiStatus init(yvContext*, void* instance, const void* attributes) {
    auto& list = *static_cast<List*>(instance);
    list.style = uiTlSingle;
    list.changed = -1;
    list.widest = -1;
    if (const auto* a = static_cast<const uiTlAttrs*>(attributes))
        if ((a->mask & uiTlSelectStyle) && a->selectstyle == uiTlMultiple) list.style = uiTlMultiple;
    return uiOk;
}

win::DWORD style(const uiView* view, const void* instance) {
    const auto& list = *static_cast<const List*>(instance);
    win::DWORD style = win::WS_VSCROLL | win::WS_HSCROLL | win::LBS_NOTIFY;
    style |= border_style(view);
    if (list.style == uiTlMultiple) style |= win::LBS_EXTENDEDSEL;
    if (view->direction == uiOrderRightToLeft) style |= right_to_left_style;
    return style;
}

uiStatus apply(yvContext* context, uiView* view, void* instance, const void* attributes) {
    if (!attributes) return uiOk;
    return apply_attributes(context, view, *static_cast<List*>(instance), *static_cast<const uiTlAttrs*>(attributes));
}

/// The widths of item texts in the list's font, measured on the application's screen DC (the list's own
/// when there is none).
class ItemWidths {
  public:
    explicit ItemWidths(uiView* view) : view_(view) {
        if (FontState* fonts = font_state(view->context)) {
            if (!fonts->screen_dc) fonts->screen_dc = win::GetDC(0);
            dc_ = fonts->screen_dc;
        }
        if (!dc_) dc_ = win::GetDC(view->native_window), own_ = true;
        auto font = static_cast<win::HFONT>(send(view, win::WM_GETFONT));
        if (font) old_ = win::SelectObject(dc_, font), selected_ = true;
    }
    ~ItemWidths() {
        if (selected_) win::SelectObject(dc_, old_);
        if (own_) win::ReleaseDC(view_->native_window, dc_);
    }
    ItemWidths(const ItemWidths&) = delete;
    ItemWidths& operator=(const ItemWidths&) = delete;

    int of(int index) {
        win::LRESULT length = send(view_, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(index));
        if (length < 0) return 0;
        text_.resize(static_cast<std::size_t>(length) + 1);
        send(view_, win::LB_GETTEXT, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(text_.data()));
        return of(std::string_view(text_.data(), static_cast<std::size_t>(length)));
    }
    int of(std::string_view text) {
        win::SIZE size{};
        win::GetTextExtentPoint(dc_, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

  private:
    uiView* view_;
    win::HDC dc_ = 0;
    win::HGDIOBJ old_ = 0;
    bool selected_ = false, own_ = false;
    std::string text_;
};

/// The widest item text in the list's font, measured once for each change of the items.
int widest_item(uiView* view, List& list) {
    if (list.widest >= 0) return list.widest;
    ItemWidths widths(view);
    int widest = 0, n = item_count(view);
    for (int i = 0; i < n; ++i) widest = std::max(widest, widths.of(i));
    list.widest = widest;
    return widest;
}

/// Lets the list scroll sideways as far as its widest item needs, whether or not it fits the list's width.
void update_extent(uiView* view, List& list) {
    const int frame = 4 * win::GetSystemMetrics(win::SM_CXBORDER);
    send(view, win::LB_SETHORIZONTALEXTENT,
         static_cast<win::WPARAM>(std::min(widest_item(view, list) + frame, 0x7FFF)));
}

/// An inserted item widens the list's extent without measuring the others again.
void item_inserted(uiView* view, List& list, std::string_view text) {
    if (list.widest >= 0) list.widest = std::max(list.widest, ItemWidths(view).of(text));
    update_extent(view, list);
}

struct Metrics {
    int item_width, item_height, frame;
};

Metrics metrics(uiView* view, List& list) {
    win::HWND hwnd = view->native_window;
    win::HDC dc = win::GetDC(hwnd);
    auto font = static_cast<win::HFONT>(send(view, win::WM_GETFONT));
    win::HGDIOBJ old = font ? win::SelectObject(dc, font) : 0;
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    if (font) win::SelectObject(dc, old);
    win::ReleaseDC(hwnd, dc);
    Metrics m{};
    m.item_width = std::max<int>(widest_item(view, list) + 2, tm.tmMaxCharWidth);
    win::LRESULT h = send(view, win::LB_GETITEMHEIGHT, 0);
    m.item_height = h > 0 ? static_cast<int>(h) : std::max<int>(1, tm.tmHeight);
    bool bordered = win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_BORDER;
    m.frame = bordered ? 2 * win::GetSystemMetrics(win::SM_CXBORDER) : 0;
    return m;
}

int16_t clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, 0, 0x7FFF));
}

void natural_size(yvContext*, uiView* view, void* instance, int16_t* width, int16_t* height) {
    auto& list = *static_cast<List*>(instance);
    Metrics m = metrics(view, list);
    *width = clamp16(win::GetSystemMetrics(win::SM_CXVSCROLL) + m.item_width + 2 + m.frame);
    *height = clamp16(std::max(1, item_count(view)) * m.item_height + m.frame);
}

/// The request and its answers are inside the border, which the core takes off and puts back.
uiStatus geometry_answer(uiView* view, List& list, uiViewGeometry* g) {
    if (!g) return uiMissing;
    Metrics m = metrics(view, list);
    int rows = g->height ? std::max(1, g->height / m.item_height) : std::max(1, item_count(view));
    int smaller = rows * m.item_height;
    bool whole = !g->height || smaller == g->height;
    int larger = whole ? smaller : smaller + m.item_height;
    int natural = win::GetSystemMetrics(win::SM_CXVSCROLL) + m.item_width + 2;
    g->answer[0] = clamp16(g->width ? std::min<int>(natural, g->width) : natural);
    g->answer[1] = clamp16(smaller);
    g->answer[2] = clamp16(g->width ? std::max<int>(natural, g->width) : natural);
    g->answer[3] = clamp16(larger);
    return uiOk;
}

bool event(yvContext* context, uiView* view, void* instance, uiEvent* e) {
    auto& list = *static_cast<List*>(instance);
    switch (e->op) {
        case uiOpKey: {
            uint32_t modifiers = e->data.key.modifiers & ~static_cast<uint32_t>(uiModCapsLock);
            uint32_t code = e->data.key.code;
            if (code == win::VK_RETURN && modifiers == 0) {
                activated(context, view, list, true);
                e->data.key.consumed = 1;
            } else if ((code == win::VK_RETURN || (code >= navigation_first && code <= navigation_last)) &&
                       (modifiers == 0 || (modifiers & (uiModShift | uiModControl))) && view->native_window) {
                win::CallWindowProc(view->native_procedure ? view->native_procedure : family.native_procedure,
                                    view->native_window, win::WM_KEYDOWN, code, 0);
                e->data.key.consumed = 1;
            }
            return true;
        }
        case uiOpListActivated:
            _UIEZCALLVWINSTANCE(context, e, view);
            return true;
        case uiOpGeometryRequest:
            e->data.request.answered = static_cast<uint16_t>(
                geometry_answer(view, list, static_cast<uiViewGeometry*>(e->data.request.record)));
            return true;
        default:
            return false;
    }
}

/// Keeps the pointer on the list's own scroll bar while its thumb is dragged; any other scroll message, or the
/// end of a mouse mode, lets it go.
void confine_to_scroll_bar(win::HWND hwnd, win::UINT msg, win::WPARAM wparam) {
    win::RECT bar{};
    if (msg == win::WM_CANCELMODE || win::LOWORD(wparam) != win::SB_THUMBTRACK || !win::GetWindowRect(hwnd, &bar)) {
        win::ClipCursor(nullptr);
        return;
    }
    if (msg == win::WM_VSCROLL)
        bar.left = std::max(bar.left, bar.right - win::GetSystemMetrics(win::SM_CXVSCROLL));
    else
        bar.top = std::max(bar.top, bar.bottom - win::GetSystemMetrics(win::SM_CYHSCROLL));
    win::ClipCursor(&bar);
}

bool message(uiView* view, win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam,
             win::LRESULT* result) {
    const bool scrolling = msg == win::WM_HSCROLL || msg == win::WM_VSCROLL;
    if ((scrolling || msg == win::WM_CANCELMODE) && view->eventmode != uiEventModeCallback)
        confine_to_scroll_bar(hwnd, msg, wparam);
    if (msg == win::WM_SETFONT)
        if (List* list = list_of(view)) list->widest = -1;  // the next change and size measure again
    // While the application takes the input, the list's own scroll bars stay put.
    if (scrolling && view->eventmode == uiEventModeCallback) {
        *result = 0;
        return true;
    }
    (void)lparam;
    return false;
}

/// The first item's line, centred in its item as the list box draws it, within the client area.
int16_t baseline(yvContext*, uiView* view, void*) {
    const win::TEXTMETRIC metrics = native_text_metrics(view->native_window);
    const int item = static_cast<int>(win::SendMessage(view->native_window, win::LB_GETITEMHEIGHT, 0, 0));
    win::RECT client{};
    win::GetClientRect(view->native_window, &client);
    const int line = std::max(0, item - metrics.tmHeight) / 2 + metrics.tmAscent;
    return static_cast<int16_t>(std::min<int>(line, client.bottom) + border_of(view));
}

void release(yvContext* context, void* instance) {
    auto& list = *static_cast<List*>(instance);
    if (list.cache) _SYVMMFR(context, list.cache);
    list.cache = nullptr;
}

/// A client copy of item `index`; uiNoClientMemory when it cannot be read or copied.
uiStatus client_item(yvContext* context, uiView* view, int index, uiString* out, uint16_t charset, bool convert) {
    win::LRESULT length = send(view, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(index));
    if (length < 0) return uiNoClientMemory;
    ItemBuffer<char> text(context, static_cast<std::size_t>(length) + 1);
    if (!text.data()) return uiNoMemory;
    send(view, win::LB_GETTEXT, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(text.data()));
    std::string chars = application_text(context, std::string_view(text.data(), static_cast<std::size_t>(length)));
    if (!convert) return client_string_from(context, out, chars, charset);
    uiString source{chars.data(), static_cast<int16_t>(std::min<std::size_t>(chars.size(), 0x7FFF)), charset};
    return _UIZUTSTRINGEXPORT(context, out, &source);
}

/// A new reading order is told to the list box, which draws its items again.
uiStatus class_set_slot(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes) {
    uiStatus status = set_slot(context, view, instance, attributes);
    if (status != uiOk || !right_to_left_support(app_of(context)) || !view->native_window) return status;
    if ((attributes->mask & uiVwExtension) && (attributes->extension_mask & uiVwExtDirection)) {
        send(view, reading_order_message, view->direction == uiOrderRightToLeft ? right_to_left_style : 0);
        win::InvalidateRect(view->native_window, nullptr, win::TRUE);
    }
    return status;
}

uiViewClass list_class = class_record<family>(
    "tlist", event_mask::keys, uiClassBuiltIn | uiClassNoResizeEvents | uiClassNoMapEvents | 0x100, class_set_slot);

const Family family{
    .view_class = &list_class,
    .native_class = "listbox",
    .procedure = Slots<family>::procedure,
    .instance_size = sizeof(List),
    .generic_keep = generic_keep,
    .notification_op = uiOpListSelection,
    .init = init,
    .style = style,
    .apply = apply,
    .natural_size = natural_size,
    .command = command,
    .event = event,
    .message = message,
    .release = release,
    .baseline = baseline,
    .lead_bytes_reach_native = true,
};

}  // namespace
}  // namespace viewkit::lists

using namespace viewkit;
using namespace viewkit::lists;

VIEWKIT_API uiViewClass* _UITLVC(yvContext*) {
    return &list_class;
}

VIEWKIT_API uiView* _UITLC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiTlAttrs* list_attributes) {
    return _UIVWC(context, &list_class, parent, attributes, list_attributes);
}

VIEWKIT_API uiStatus _UITLS(yvContext* context, uiView* view, uiTlAttrs* a) {
    List* list = list_of(view);
    if (!list || !a) return uiMissing;
    if (a->mask & uiTlSelectStyle) return uiCreationOnly;
    return apply_attributes(context, view, *list, *a);
}

VIEWKIT_API void _UITLF(yvContext* context, uiTlAttrs* a) {
    if (!a) return;
    if ((a->mask & uiTlItems) && a->items) {
        for (uint16_t i = 0; i < a->itemcnt; ++i) _UIZUTSTRINGFREECLIENT(context, &a->items[i]);
        _UIAPCFR(context, a->items);
        a->items = nullptr;
        a->itemcnt = 0;
    }
    if ((a->mask & uiTlSelections) && a->selections && a->selectioncnt) {
        _UIAPCFR(context, a->selections);
        a->selections = nullptr;
        a->selectioncnt = 0;
    }
}

VIEWKIT_API uiStatus _UITLG(yvContext* context, uiView* view, uiTlAttrs* a) {
    List* list = list_of(view);
    if (!list || !a) return uiMissing;
    int n = item_count(view);
    uiString* items = nullptr;
    uint16_t* selections = nullptr;
    uint16_t selected = 0;
    auto fail = [&](uiStatus status) {
        if (items) {
            for (int i = 0; i < n; ++i) _UIZUTSTRINGFREECLIENT(context, &items[i]);
            _UIAPCFR(context, items);
        }
        if (selections) _UIAPCFR(context, selections);
        return status;
    };
    if ((a->mask & uiTlItems) && n > 0) {
        items = static_cast<uiString*>(_UIAPCAL(context, sizeof(uiString) * static_cast<std::size_t>(n)));
        if (!items) return uiNoClientMemory;
        std::memset(items, 0, sizeof(uiString) * static_cast<std::size_t>(n));
        uint16_t charset = default_charset(context);
        for (int i = 0; i < n; ++i)
            if (uiStatus status = client_item(context, view, i, &items[i], charset, true)) return fail(status);
    }
    if ((a->mask & uiTlSelections) && n > 0) {
        if (list->style != uiTlMultiple) {
            win::LRESULT current = send(view, win::LB_GETCURSEL);
            if (current >= 0) {
                selections = static_cast<uint16_t*>(_UIAPCAL(context, sizeof(uint16_t)));
                if (!selections) return fail(uiNoClientMemory);
                selections[0] = static_cast<uint16_t>(current);
                selected = 1;
            }
        } else {
            win::LRESULT count = send(view, win::LB_GETSELCOUNT);
            if (count > 0) {
                ItemBuffer<int> read(context, static_cast<std::size_t>(count));
                selections =
                    static_cast<uint16_t*>(_UIAPCAL(context, sizeof(uint16_t) * static_cast<std::size_t>(count)));
                if (!selections) return fail(uiNoClientMemory);
                if (!read.data()) return fail(uiNoMemory);
                selected = static_cast<uint16_t>(read_selection(view, read.data(), static_cast<int>(count)));
                for (uint16_t i = 0; i < selected; ++i) selections[i] = static_cast<uint16_t>(read.data()[i]);
            }
        }
    }
    if (a->mask & uiTlItems) a->itemcnt = static_cast<uint16_t>(n), a->items = items;
    if (a->mask & uiTlSelections) {
        if (!selected && selections) _UIAPCFR(context, selections), selections = nullptr;
        a->selectioncnt = selected, a->selections = selections;
    }
    if (a->mask & uiTlSelectStyle) a->selectstyle = list->style;
    return uiOk;
}

VIEWKIT_API uint16_t _UITLU(yvContext*, uiTlAttrs* a) {
    if (!a) return 0;
    a->mask &= 0x07;
    return static_cast<uint16_t>(a->mask);
}

VIEWKIT_API uiStatus _UITLNO(yvContext* context, uiView* view) {
    if (!list_of(view)) return uiMissing;
    uiEvent event = list_event(uiOpListSelection, 0);
    return native::post_first(context, view, event);
}

VIEWKIT_API uiStatus _UITLIN(yvContext* context, uiView* view, int16_t index, const uiString* item) {
    List* list = list_of(view);
    if (!list) return uiMissing;
    ItemText text(context, item, true);
    if (!text.c_str()) return uiNoMemory;
    win::LRESULT r = send(view, win::LB_INSERTSTRING, static_cast<win::WPARAM>(static_cast<intptr_t>(index)),
                          reinterpret_cast<win::LPARAM>(text.c_str()));
    if (r < 0) return uiFailed;
    item_inserted(view, *list, text.c_str());
    if (list->style == uiTlMultiple) return refresh_cache(context, view, *list);
    return uiOk;
}

VIEWKIT_API uiStatus _UITLDL(yvContext* context, uiView* view, int16_t first, uint16_t count) {
    List* list = list_of(view);
    if (!list) return uiMissing;
    int n = item_count(view);
    if (first < 0 || first >= n) return count ? uiFailed : uiOk;
    int last = std::min<int>(first + count, n) - 1;
    if (last >= first) send(view, win::WM_SETREDRAW, win::FALSE);
    for (int i = last; i >= first; --i) send(view, win::LB_DELETESTRING, static_cast<win::WPARAM>(i));
    if (last >= first) {
        send(view, win::WM_SETREDRAW, win::TRUE);
        win::InvalidateRect(view->native_window, nullptr, win::TRUE);
    }
    list->widest = -1;
    update_extent(view, *list);
    if (list->style == uiTlMultiple) {
        list->changed = -1;
        return refresh_cache(context, view, *list);
    }
    return uiOk;
}

VIEWKIT_API uint16_t _UITLGC(yvContext*, uiView* view) {
    return list_of(view) ? static_cast<uint16_t>(item_count(view)) : 0;
}

VIEWKIT_API uiStatus _UITLGI(yvContext* context, uiView* view, int16_t index, uiString* out) {
    if (!list_of(view)) return uiMissing;
    if (!out) return uiOk;
    if (index < 0) return uiNoClientMemory;
    return client_item(context, view, index, out, default_charset(context), false);
}

VIEWKIT_API uiStatus _UITLSE(yvContext* context, uiView* view, int16_t index) {
    List* list = list_of(view);
    if (!list) return uiMissing;
    if (list->style != uiTlMultiple)
        return send(view, win::LB_SETCURSEL, static_cast<uint16_t>(index)) < 0 ? uiFailed : uiOk;
    if (send(view, win::LB_SETSEL, win::TRUE, index) < 0) return uiFailed;
    return refresh_cache(context, view, *list);
}

VIEWKIT_API uiStatus _UITLDS(yvContext* context, uiView* view, int16_t index) {
    List* list = list_of(view);
    if (!list) return uiMissing;
    if (list->style != uiTlMultiple) {
        if (index >= 0 && send(view, win::LB_GETCURSEL) == index)
            send(view, win::LB_SETCURSEL, static_cast<win::WPARAM>(-1));
        return uiOk;
    }
    if (index < 0 || send(view, win::LB_SETSEL, win::FALSE, index) < 0) return uiFailed;
    return refresh_cache(context, view, *list);
}

VIEWKIT_API uiStatus _UITLDA(yvContext*, uiView* view) {
    List* list = list_of(view);
    if (!list) return uiMissing;
    if (list->style != uiTlMultiple) {
        send(view, win::LB_SETCURSEL, static_cast<win::WPARAM>(-1));
        return uiOk;
    }
    list->selected = 0;
    list->changed = -1;
    return send(view, win::LB_SETSEL, win::FALSE, -1) < 0 ? uiFailed : uiOk;
}
