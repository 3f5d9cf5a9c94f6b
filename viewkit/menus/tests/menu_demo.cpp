// A small program of menus for the desktop test: a document window with a menu bar (commands with help
// texts, an accelerator, a check item, a radio group, an entry that turns help mode on, Exit, a title that
// begins with an accented capital and About), a
// pop-up menu on the right button, and a second document beside it. Every command, help request, highlight
// and activation it receives is printed on a line of its own.
#include <cstdio>
#include <deque>
#include <vector>

#include <platform/window/messages.h>
#include <platform/window/types.h>

#include <viewkit/fonts.h>
#include <viewkit/toolbar.h>
#include <viewkit/viewkit.h>

namespace {

yvContext* context = nullptr;
uiPullDown* popup = nullptr;
uiView* content = nullptr;

void say(const char* format, unsigned a = 0, unsigned b = 0) {
    std::printf(format, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

void on_window_system(yvContext* c, uiEvent* event, uintptr_t) {
    switch (event->op) {
        case uiOpQuitRequest:
            say("quit");
            _UIWSQU(c);
            break;
        case uiOpAbout: say("about"); break;
        case uiOpAppCommand: say("app %u %u", event->data.command.item, event->data.command.checked); break;
        default: break;
    }
}

constexpr uint16_t help_mode_id = 50;

/// A key event as "char <code> <modifiers>" for a character (its code in the application's set), "key <virtual
/// key> <modifiers>" otherwise.
void say_key(const uiEvent* event) {
    const uint32_t code = event->data.key.code;
    const unsigned modifiers = event->data.key.modifiers & ~uint32_t{uiModCapsLock};
    if (code >= uiKeyCharacter)
        say("char %u %u", code - uiKeyCharacter, modifiers);
    else
        say("key %u %u", code, modifiers);
}

/// The content view sees a key before its window does: "view <code> <modifiers>".
void say_view_key(const uiEvent* event) {
    say("view %u %u", event->data.key.code, event->data.key.modifiers & ~uint32_t{uiModCapsLock});
}

void on_window(yvContext* c, uiEvent* event, uintptr_t number) {
    switch (event->op) {
        case uiOpWindowKey:
            say_key(event);
            break;
        case uiOpWindowCommand:
            say("command %u %u", event->data.command.item, event->data.command.checked);
            if (event->data.command.item == help_mode_id) _SSUIAPSF_SETFLAG(c, uiFlagHelpMode, 1);
            break;
        case uiOpWindowItemHelp: say("itemhelp %u", event->data.command.item); break;
        case uiOpWindowActivated: say("activated %u", static_cast<unsigned>(number)); break;
        case uiOpWindowItemHighlight: {
            const uiToolbarHelp help = uiToolbarHelpOf(event);
            std::printf("highlight %u %.*s\n", help.id, static_cast<int>(help.length), help.text ? help.text : "");
            std::fflush(stdout);
            break;
        }
        case uiOpWindowItemUnhighlight: say("left"); break;
        default: break;
    }
}

void on_content(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == uiOpKey) say_view_key(event);
    if (event->op == uiOpMenuCommand) say("popup %u %u", event->data.command.item, event->data.command.user_value);
    if (event->op == uiOpItemHighlight) say("popup highlight %u", uiToolbarHelpOf(event).id);
}

int on_message(yvContext* c, const void* raw, uintptr_t) {
    const auto* message = static_cast<const win::MSG*>(raw);
    if (message->message != win::WM_RBUTTONDOWN || !popup || !content) return 0;
    _UIPUPOP(c, popup, content, static_cast<int16_t>(win::GET_X_LPARAM(message->lParam)),
             static_cast<int16_t>(win::GET_Y_LPARAM(message->lParam)), 42);
    return 1;
}

struct Items {
    std::deque<uiMenuItemAttrs> items;
    std::vector<uiMenuItemAttrs*> pointers;
    uiMenuItemAttrs& add(uint32_t mask, const char* label, uint16_t id) {
        uiMenuItemAttrs& item = items.emplace_back();
        item.mask = mask | (label ? uiMiLabel : 0) | uiMiId;
        if (label) item.label = uiString{const_cast<char*>(label), -1, 0};
        item.id = id;
        pointers.push_back(&item);
        return item;
    }
    uiMenuDesc desc() { return uiMenuDesc{static_cast<uint16_t>(pointers.size()), pointers.data()}; }
};

}  // namespace

int main() {
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    context = _YVCNC();
    uiAppAttrs app{};
    app.mask = uiAppName;
    app.name = uiString{const_cast<char*>("Menus"), -1, 0};  // the floating status bar's title
    if (_UIAPST(context, &app) != uiOk) return 1;
    // The frame's status bar floats at the bottom of the screen, documents being top-level windows.
    uiWindowAttrs root{};
    root.mask = uiWnExtension;
    root.extension_mask = uiWnExtStatusType;
    root.statustype = 2;
    uiWsAttrs ws{};
    ws.mask = uiWsCallback | uiWsTopLevelDocs | uiWsRootFrame;
    ws.root_frame = &root;
    ws.callback = on_window_system;
    ws.top_level_documents = 1;
    if (_UIWSST(context, &ws) != uiOk) return 1;

    Items file, view, edit, summer, bar, popup_items;
    uiMenuItemAttrs& open = file.add(uiMiHelp, "Open", 1);
    open.help = uiString{const_cast<char*>("Opens a ledger"), -1, 0};
    file.add(0, "Help Mode", help_mode_id);
    uiMenuItemAttrs& save = file.add(uiMiAccelerator, "Save", 2);
    save.accelerator = uiKey{0, 'S', uiModControl, 0};
    file.add(uiMiType, nullptr, 0).type = uiItemSeparator;
    file.add(0, nullptr, uiCmdExit);
    uiMenuItemAttrs& grid = view.add(uiMiType, "Grid", 30);
    grid.type = uiItemCheck;
    view.add(uiMiType, nullptr, 0).type = uiItemSeparator;
    uiMenuItemAttrs& small = view.add(uiMiType | uiMiState | uiMiStartGroup, "Small", 31);
    small.type = uiItemRadio;
    small.state = small.startgroup = 1;
    view.add(uiMiType, "Large", 32).type = uiItemRadio;
    // Edit: an item with an icon and one in a font of its own, so that the drop-down is drawn by the toolkit.
    uiMenuItemAttrs& cut = edit.add(uiMiIcon, nullptr, uiCmdCut);
    cut.icon = uiString{const_cast<char*>("CUTM"), -1, 0};
    uiFontSpec bold{};
    bold.mask = uiFnWeight | uiFnStyle | uiFnSize;
    bold.weight = uiFnBold;
    bold.style = uiFnItalic;
    bold.size = 1400;
    uiMenuItemAttrs& emphasis = edit.add(uiMiFont, "Emphasis", 40);
    emphasis.font = _UIFNLK(context, &bold);
    edit.add(uiMiEnabled, "Unavailable", 41).enabled = 0;
    // A title that begins with a letter beyond ASCII: Alt and that letter, in either case, open it.
    summer.add(0, "Soleil", 60);
    uiMenuItemAttrs& file_title = bar.add(uiMiSubmenu, "File", 100);
    file_title.submenu = file.desc();
    uiMenuItemAttrs& view_title = bar.add(uiMiSubmenu, "View", 101);
    view_title.submenu = view.desc();
    uiMenuItemAttrs& edit_title = bar.add(uiMiSubmenu, "Edit", 102);
    edit_title.submenu = edit.desc();
    uiMenuItemAttrs& summer_title = bar.add(uiMiSubmenu, "\xC3\x89t\xC3\xA9", 103);  // "Été"
    summer_title.submenu = summer.desc();
    bar.add(0, nullptr, uiCmdAbout);

    uiWindowAttrs window{};
    window.mask = uiWnTitle | uiWnCallback | uiWnMenu | uiWnPosition | uiWnSize;
    window.title = uiString{const_cast<char*>("Menu Demo"), -1, 0};
    window.callback = on_window;
    window.userdata = 1;
    window.menu = bar.desc();
    window.x = 40;
    window.y = 40;
    window.wd = 420;
    window.ht = 260;
    uiWindow* document = _UIWNC(context, &window);
    if (!document) return 1;
    content = _UIWNGC(context, document);
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    callback.callback = on_content;
    _UIVWS(context, content, &callback);

    popup_items.add(0, "Rename", 5);
    popup_items.add(0, "Delete", 6);
    uiPuAttrs pa{};
    pa.mask = uiPuMenu;
    pa.menu = popup_items.desc();
    popup = _UIPUC(context, &pa);
    const uint16_t presses[3] = {win::WM_RBUTTONDOWN, 0, win::WM_RBUTTONDOWN};
    void* hook = _UI0MCBR(context, on_message, 0, presses);

    uiWindowAttrs beside = window;
    beside.mask = uiWnTitle | uiWnCallback | uiWnPosition | uiWnSize;
    beside.title = uiString{const_cast<char*>("Second Demo"), -1, 0};
    beside.userdata = 2;
    beside.x = 560;
    uiWindow* second = _UIWNC(context, &beside);
    if (!second) return 1;

    _UIWNSH(context, second);
    _UIWNSH(context, document);
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
    say("ready");
    _UIWSRU(context);

    _UI0MCBU(context, hook);
    _UIPUD(context, popup);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    say("bye");
    return 0;
}
