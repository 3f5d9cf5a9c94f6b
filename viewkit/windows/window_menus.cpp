// Menu bars of windows and of the window system: kept as the items they were given, shown through a native
// menu of the window layer, read and changed item by item, and performed as if chosen. In the frame, the
// Window item's submenu is the list of documents that the document area keeps.
#include <cctype>

#include "../core/strings.h"
#include "window_internal.h"

namespace viewkit {

struct MenuNode {
    uint16_t type = uiItemCommand;
    uint16_t id = 0;
    bool has_label = false, has_icon = false, has_accelerator = false, has_submenu = false;
    std::string label, icon;
    uint32_t mnemonic = 0;
    uiKey accelerator{};
    bool hidden = false, enabled = true, state = false, startgroup = false;
    uint16_t oleclientgroup = 0;
    std::vector<MenuNode> submenu;
    win::HMENU popup = 0;
};

class MenuBar {
public:
    std::vector<MenuNode> items;
    win::HMENU native = 0;
};

namespace {

/// Every field up to and including the submenu.
constexpr uint32_t whole_item = 0x1FFF;

std::string text_of(const uiString& s) {
    return std::string(string_view_of(s));
}

void apply_item(MenuNode& node, const uiMenuItemAttrs& a, uint32_t mask);

void fill_nodes(std::vector<MenuNode>& nodes, const uiMenuDesc& description) {
    nodes.clear();
    if (!description.items) return;
    for (uint16_t i = 0; i < description.nitems; ++i) {
        const uiMenuItemAttrs* a = description.items[i];
        if (!a) continue;
        MenuNode node;
        apply_item(node, *a, a->mask);
        nodes.push_back(std::move(node));
    }
}

void apply_item(MenuNode& node, const uiMenuItemAttrs& a, uint32_t mask) {
    if (mask & uiMiType) node.type = a.type;
    if (mask & uiMiId) node.id = a.id;
    if (mask & uiMiLabel) {
        node.has_label = a.label.text != nullptr;
        node.label = text_of(a.label);
    }
    if (mask & uiMiIcon) {
        node.has_icon = a.icon.text != nullptr;
        node.icon = text_of(a.icon);
    }
    if (mask & uiMiMnemonic) node.mnemonic = a.mnemonic;
    if (mask & uiMiAccelerator) {
        node.has_accelerator = true;
        node.accelerator = a.accelerator;
    }
    if (mask & uiMiHidden) node.hidden = a.hidden;
    if (mask & uiMiEnabled) node.enabled = a.enabled;
    if (mask & uiMiState) node.state = a.state;
    if (mask & uiMiStartGroup) node.startgroup = a.startgroup;
    if (mask & uiMiSubmenu) {
        node.has_submenu = a.submenu.nitems > 0;
        fill_nodes(node.submenu, a.submenu);
    }
    if (mask & uiMiOleClientGroup) node.oleclientgroup = a.oleclientgroup;
}

/// The native text: every "&" shown as itself, and the mnemonic character, when there is one, marked.
std::string native_text(const MenuNode& node) {
    std::string text;
    bool marked = node.mnemonic == 0;
    for (char c : node.label) {
        if (!marked && std::tolower(static_cast<unsigned char>(c)) ==
                           std::tolower(static_cast<int>(node.mnemonic & 0xFF))) {
            text += '&';
            marked = true;
        }
        text += c;
        if (c == '&') text += '&';
    }
    return text;
}

void build_native(std::vector<MenuNode>& nodes, win::HMENU menu) {
    for (MenuNode& node : nodes) {
        if (node.hidden) continue;
        if (node.type == uiItemSeparator) {
            win::AppendMenu(menu, win::MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::string text = native_text(node);
        win::UINT flags = win::MF_STRING | (node.enabled ? 0 : win::MF_GRAYED) | (node.state ? win::MF_CHECKED : 0);
        if (node.has_submenu || node.id == uiCmdWindow) {
            node.popup = win::CreatePopupMenu();
            build_native(node.submenu, node.popup);
            win::AppendMenu(menu, flags | win::MF_POPUP, node.popup, text.c_str());
        } else {
            win::AppendMenu(menu, flags, node.id, text.c_str());
        }
    }
}

void rebuild_native(MenuBar* bar) {
    if (bar->native) win::DestroyMenu(bar->native);
    bar->native = win::CreateMenu();
    build_native(bar->items, bar->native);
}

MenuNode* find_node(std::vector<MenuNode>& nodes, uint16_t id) {
    for (MenuNode& node : nodes) {
        if (node.type != uiItemSeparator && node.id == id) return &node;
        if (MenuNode* inner = find_node(node.submenu, id)) return inner;
    }
    return nullptr;
}

uiStatus export_nodes(yvContext* context, const std::vector<MenuNode>& nodes, uint32_t mask, uiMenuDesc* out);

void clear_unused(uiMenuItemAttrs* item) {
    item->label = uiString{};
    item->icon = uiString{};
    item->submenu = uiMenuDesc{};
}

/// One item into a client record that the caller has cleared; on failure the record holds nothing.
uiStatus export_item(yvContext* context, const MenuNode& node, uint32_t mask, uiMenuItemAttrs* item) {
    item->mask = mask & ~static_cast<uint32_t>(uiMiFont);  // items of these bars carry no font of their own
    if (mask & uiMiType) item->type = node.type;
    if (mask & uiMiId) item->id = node.id;
    if (!node.has_label) item->mask &= ~static_cast<uint32_t>(uiMiLabel);
    if (!node.has_icon) item->mask &= ~static_cast<uint32_t>(uiMiIcon);
    if (!node.has_accelerator) item->mask &= ~static_cast<uint32_t>(uiMiAccelerator);
    if (!node.has_submenu) item->mask &= ~static_cast<uint32_t>(uiMiSubmenu);
    uiStatus status = uiOk;
    if (item->mask & uiMiLabel) status = client_string_from(context, &item->label, node.label);
    if (!status && (item->mask & uiMiIcon)) status = client_string_from(context, &item->icon, node.icon);
    if (!status && (item->mask & uiMiSubmenu)) status = export_nodes(context, node.submenu, mask, &item->submenu);
    if (status) {
        _UIMNIF(context, item);
        clear_unused(item);
        return status;
    }
    if (mask & uiMiMnemonic) item->mnemonic = node.mnemonic;
    if (item->mask & uiMiAccelerator) item->accelerator = node.accelerator;
    if (mask & uiMiHidden) item->hidden = node.hidden;
    if (mask & uiMiEnabled) item->enabled = node.enabled;
    if (mask & uiMiState) item->state = node.state;
    if (mask & uiMiStartGroup) item->startgroup = node.startgroup;
    if (mask & uiMiOleClientGroup) item->oleclientgroup = node.oleclientgroup;
    return uiOk;
}

uiStatus export_nodes(yvContext* context, const std::vector<MenuNode>& nodes, uint32_t mask, uiMenuDesc* out) {
    *out = uiMenuDesc{};
    if (nodes.empty()) return uiOk;
    auto** items = static_cast<uiMenuItemAttrs**>(_UIAPCAL(context, nodes.size() * sizeof(uiMenuItemAttrs*)));
    if (!items) return uiNoClientMemory;
    for (std::size_t i = 0; i < nodes.size(); ++i) items[i] = nullptr;
    out->items = items;
    out->nitems = static_cast<uint16_t>(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto* item = static_cast<uiMenuItemAttrs*>(_UIAPCAL(context, sizeof(uiMenuItemAttrs)));
        uiStatus status = item ? uiOk : uiNoClientMemory;
        if (item) {
            *item = uiMenuItemAttrs{};
            status = export_item(context, nodes[i], mask, item);
            if (status) _UIAPCFR(context, item);
            else items[i] = item;
        }
        if (status) {
            _UIMNF(context, out);
            *out = uiMenuDesc{};
            return status;
        }
    }
    return uiOk;
}

MenuBar* bar_of(uiWindow* window) {
    return window ? static_cast<MenuBar*>(window->menu_bar) : nullptr;
}

MenuBar* root_bar(yvContext* context) {
    WindowSystemState* ws = window_system_of(context);
    return ws ? ws->menu_bar : nullptr;
}

uiStatus get_item(yvContext* context, MenuBar* bar, uint16_t id, uiMenuItemAttrs* item) {
    if (!item) return uiMissing;
    if (!bar) return uiFailed;
    MenuNode* node = find_node(bar->items, id);
    if (!node) return uiMissing;
    const uint32_t mask = item->mask;
    *item = uiMenuItemAttrs{};
    return export_item(context, *node, mask, item);
}

uiStatus set_item(yvContext* context, MenuBar* bar, uint16_t id, const uiMenuItemAttrs* item, uiWindow* window) {
    if (!item) return uiMissing;
    if (!bar) return uiFailed;
    MenuNode* node = find_node(bar->items, id);
    if (!node) return uiMissing;
    apply_item(*node, *item, item->mask & ~static_cast<uint32_t>(uiMiId));
    rebuild_native(bar);
    install_menu_bar(context, window);
    return uiOk;
}

uiStatus perform(yvContext* context, MenuBar* bar, uiWindow* window, uint16_t id) {
    MenuNode* node = bar ? find_node(bar->items, id) : nullptr;
    if (!node) return uiMissing;
    if (!node->enabled || node->hidden) return uiNotEnabled;
    return dispatch_menu_command(context, window, id);
}

void show_menu(yvContext* context, uiWindow* window, win::HMENU menu) {
    if (!has_own_native(window) || win::GetMenu(window->native_window) == menu) return;
    win::SetMenu(window->native_window, menu);
    win::DrawMenuBar(window->native_window);
    // The content keeps its size; a frame's document area moves below the bar.
    compute_frame_extents(context, window);
    if (window->kind == uiWindowRootFrame)
        layout(context, window);
    else
        set_native_size(context, window);
}

}  // namespace

MenuBar* menu_bar_create(yvContext* context, const uiMenuDesc& description, uiStatus* out_status) {
    MenuBar* bar = heap_new<MenuBar>(context);
    if (!bar) {
        if (out_status) *out_status = uiNoMemory;
        return nullptr;
    }
    fill_nodes(bar->items, description);
    rebuild_native(bar);
    if (out_status) *out_status = uiOk;
    return bar;
}

void menu_bar_free(yvContext* context, MenuBar* bar) {
    if (!bar) return;
    if (bar->native) win::DestroyMenu(bar->native);
    heap_delete(context, bar);
}

win::HMENU menu_bar_native(const MenuBar* bar) {
    return bar ? bar->native : 0;
}

uiStatus dispatch_menu_command(yvContext* context, uiWindow* window, uint16_t id) {
    App* app = app_of(context);
    if (!app) return uiFailed;
    // In the frame, the menu shown is the active document's, then the window system's own.
    uiWindow* owner = window;
    if (owner && owner->kind == uiWindowRootFrame) owner = top_level_documents(app) ? nullptr : app->active;
    if (owner && bar_of(owner) && find_node(bar_of(owner)->items, id)) {
        if (!owner->callback) return uiFailed;
        uiEvent event{};
        event.op = uiOpWindowCommand;
        event.target = owner;
        event.data.command.item = id;
        _UIEDWN(context, owner, &event);
        return uiOk;
    }
    MenuBar* bar = root_bar(context);
    MenuNode* node = bar ? find_node(bar->items, id) : nullptr;
    if (!node || !app->ws_callback) return uiFailed;
    uiEvent event{};
    event.op = uiOpAppCommand;
    event.data.command.item = id;
    event.data.command.checked = node->state;
    _UIEDWS(context, &event);
    return uiOk;
}

void install_menu_bar(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app) return;
    WindowSystemState* ws = window_system_of(context);
    win::HMENU application_menu = menu_bar_native(root_bar(context));
    if (top_level_documents(app)) {
        if (!window || window->kind != uiWindowDocument) return;
        win::HMENU own = menu_bar_native(bar_of(window));
        show_menu(context, window, own ? own : ((window->flags & window_flag::app_menu) ? application_menu : 0));
        return;
    }
    uiWindow* root = app->root;
    if (!root) return;
    uiWindow* shown_document = app->active && app->active->kind == uiWindowDocument ? app->active : nullptr;
    win::HMENU own = menu_bar_native(bar_of(shown_document));
    show_menu(context, root, own ? own : application_menu);
    attach_window_list_menu(context);
    (void)ws;
}

void attach_window_list_menu(yvContext* context) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    if (!app || !ws || !ws->mdi_client) return;
    win::HMENU list = 0;
    uiWindow* document = app->active && app->active->kind == uiWindowDocument ? app->active : nullptr;
    for (MenuBar* bar : {bar_of(document), root_bar(context)}) {
        if (!bar || list) continue;
        if (MenuNode* node = find_node(bar->items, uiCmdWindow)) list = node->popup;
    }
    ws->window_list_menu = list;
    if (list) win::SendMessage(ws->mdi_client, win::WM_MDISETMENU, 0, list);
}

uiStatus set_root_menu_bar(yvContext* context, const uiMenuDesc* description) {
    WindowSystemState* ws = window_system_of(context);
    if (!ws) return uiWrongState;
    MenuBar* fresh = nullptr;
    if (description && description->nitems) {
        uiStatus status = uiOk;
        fresh = menu_bar_create(context, *description, &status);
        if (!fresh) return status;
    }
    MenuBar* old = ws->menu_bar;
    ws->menu_bar = fresh;
    App* app = app_of(context);
    if (top_level_documents(app)) {
        for (uiWindow* w = app->first_window; w; w = w->next) install_menu_bar(context, w);
    } else {
        install_menu_bar(context, app->root);
    }
    menu_bar_free(context, old);
    return uiOk;
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiStatus _UIWNGM(yvContext* context, uiWindow* window, uiMenuDesc* out_menu) {
    if (!app_of(context) || !window || !out_menu) return uiMissing;
    MenuBar* bar = bar_of(window);
    if (!bar) {
        *out_menu = uiMenuDesc{};
        return uiOk;
    }
    return export_nodes(context, bar->items, whole_item, out_menu);
}

VIEWKIT_API uiStatus _UIWNSM(yvContext* context, uiWindow* window, const uiMenuDesc* menu) {
    App* app = app_of(context);
    if (!app || !window) return uiMissing;
    if (window->kind != uiWindowDocument) return uiOk;
    MenuBar* fresh = nullptr;
    if (menu && menu->nitems) {
        uiStatus status = uiOk;
        fresh = menu_bar_create(context, *menu, &status);
        if (!fresh) return status;
    }
    MenuBar* old = bar_of(window);
    window->menu_bar = fresh;
    if (top_level_documents(app) || app->active == window) install_menu_bar(context, window);
    menu_bar_free(context, old);
    return uiOk;
}

VIEWKIT_API uiStatus _UIWNSI(yvContext* context, uiWindow* window, uint16_t id, const uiMenuItemAttrs* item) {
    if (!app_of(context) || !window) return uiMissing;
    return set_item(context, bar_of(window), id, item, window);
}

VIEWKIT_API uiStatus _UIWNGI(yvContext* context, uiWindow* window, uint16_t id, uiMenuItemAttrs* item) {
    if (!app_of(context) || !window) return uiMissing;
    return get_item(context, bar_of(window), id, item);
}

VIEWKIT_API uiStatus _UIWNMNO(yvContext* context, uiWindow* window, uint16_t id) {
    if (!app_of(context) || !window) return uiMissing;
    return perform(context, bar_of(window), window, id);
}

VIEWKIT_API uiStatus _UIWSGM(yvContext* context, uiMenuDesc* out_menu) {
    if (!out_menu) return uiMissing;
    *out_menu = uiMenuDesc{};
    MenuBar* bar = root_bar(context);
    return bar ? export_nodes(context, bar->items, whole_item, out_menu) : uiOk;
}

VIEWKIT_API uiStatus _UIWSSM(yvContext* context, const uiMenuDesc* menu) {
    return set_root_menu_bar(context, menu);
}

VIEWKIT_API uiStatus _UIWSGI(yvContext* context, uint16_t id, uiMenuItemAttrs* item) {
    return get_item(context, root_bar(context), id, item);
}

VIEWKIT_API uiStatus _UIWSSI(yvContext* context, uint16_t id, const uiMenuItemAttrs* item) {
    App* app = app_of(context);
    if (!app) return uiWrongState;
    MenuBar* bar = root_bar(context);
    uiStatus status = set_item(context, bar, id, item, top_level_documents(app) ? nullptr : app->root);
    if (status == uiOk && top_level_documents(app))
        for (uiWindow* w = app->first_window; w; w = w->next) install_menu_bar(context, w);
    return status;
}

VIEWKIT_API uiStatus _UIWSMNO(yvContext* context, uint16_t id) {
    return perform(context, root_bar(context), nullptr, id);
}

VIEWKIT_API uiStatus _UI0MGNS(yvContext* context, uiNativeSystem* out_record) {
    if (!out_record) return uiMissing;
    *out_record = uiNativeSystem{};
    App* app = app_of(context);
    if (!app) return uiOk;
    out_record->instance = app->instance;
    if (WindowSystemState* ws = window_system_of(context)) out_record->mdi_client = ws->mdi_client;
    if (app->root && has_own_native(app->root)) out_record->root_window = app->root->native_window;
    return uiOk;
}
