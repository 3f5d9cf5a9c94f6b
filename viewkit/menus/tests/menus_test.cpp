// Menus over the window layer: bars built from the application menu and a window's menu, their commands as
// events, pop-up menus, and the command table's limits.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/icons.h>
#include <platform/window/testing.h>

#include <viewkit/fields.h>
#include <viewkit/toolbar.h>
#include "../../tests/fixture.h"
#include "menus/records.h"

namespace {

// The injected input goes to this process's own windows; on the shared test display another test could take
// the focus while a menu is being tracked.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// ---- building descriptions

struct Menu {
    // A deque leaves its elements in place on push_back, and moving the whole Menu hands its
    // storage over, so the item addresses kept in `pointers` and in descriptions already taken
    // stay good. With a vector they would dangle as soon as it grew.
    std::deque<uiMenuItemAttrs> items;
    std::vector<uiMenuItemAttrs*> pointers;
    // The Menu above owns the Menu of each of its drop-downs, because a title item holds mere
    // pointers into it. The whole tree therefore has to outlive the call that is given its
    // description.
    std::deque<Menu> submenus;

    // Returns the Menu itself so that calls chain. The result is an lvalue even on a temporary,
    // hence the std::move around chains such as Menu().add(...) that are handed to sub.
    Menu& add(const uiMenuItemAttrs& item) {
        items.push_back(item);
        pointers.push_back(&items.back());
        return *this;
    }
    // Moves the drop-down's Menu in first and describes it at its lasting place. That description
    // is a snapshot: an item added to the inner Menu later would not be counted in it. An id of 0
    // leaves uiMiId out of the mask, so the title then has no id of its own.
    Menu& sub(const char* label, Menu&& menu, uint16_t id = 0) {
        submenus.push_back(std::move(menu));
        Menu& inner = submenus.back();
        uiMenuItemAttrs item{};
        item.mask = uiMiSubmenu | uiMiLabel | (id ? uiMiId : 0);
        item.label = uiString{const_cast<char*>(label), -1, 0};
        item.id = id;
        item.submenu = inner.desc();
        return add(item);
    }
    // Rebuilds `pointers` from `items`, because add has been filling it as well: without the clear
    // a menu of three items would hold six pointers. The result points into this Menu, and a later
    // add or desc on the same Menu may move the pointer array under it.
    uiMenuDesc desc() {
        pointers.clear();
        for (auto& item : items) pointers.push_back(&item);
        return uiMenuDesc{static_cast<uint16_t>(items.size()), pointers.data()};
    }
};

// Mask bits passed in `extra` promise fields that the caller fills in afterwards. A bit whose
// field is then left alone passes the zero from item{}; with uiMiEnabled that makes a disabled
// item.
uiMenuItemAttrs command(const char* label, uint16_t id, uint32_t extra = 0) {
    uiMenuItemAttrs item{};
    item.mask = uiMiLabel | uiMiId | extra;
    item.label = uiString{const_cast<char*>(label), -1, 0};
    item.id = id;
    return item;
}

// Carries neither text nor key. The labels that the tests expect for such items, "Cu&t\tControl+X"
// for instance, are supplied by the toolkit from the id.
uiMenuItemAttrs standard(uint16_t id) {
    uiMenuItemAttrs item{};
    item.mask = uiMiId;
    item.id = id;
    return item;
}

uiMenuItemAttrs separator() {
    uiMenuItemAttrs item{};
    item.mask = uiMiType;
    item.type = uiItemSeparator;
    return item;
}

// Names state and startgroup in the mask even when they are false, so the item says outright that
// it is unchecked and starts no group, instead of leaving those attributes out.
uiMenuItemAttrs typed(const char* label, uint16_t id, uint16_t type, bool checked = false, bool group = false) {
    uiMenuItemAttrs item = command(label, id, uiMiType | uiMiState | uiMiStartGroup);
    item.type = type;
    item.state = checked;
    item.startgroup = group;
    return item;
}

// ---- reading native menus

std::vector<std::string> entries(win::HMENU menu) {
    // Gives a native menu as one string per entry, so that a whole drop-down can be compared at
    // once. Mnemonic marks, doubled ampersands and the tab before an accelerator stay in the text,
    // and a separator becomes "-".
    std::vector<std::string> out;
    for (int i = 0; i < win::GetMenuItemCount(menu); ++i) {
        win::UINT state = win::GetMenuState(menu, static_cast<win::UINT>(i), win::MF_BYPOSITION);
        // The drop-down test has to come first. For an entry with a submenu GetMenuState puts the
        // number of its items in the high byte, and with eight items that is 0x0800, the very bit
        // of MF_SEPARATOR: a title over eight entries would read as a separator.
        if (!win::GetSubMenu(menu, i) && (state & win::MF_SEPARATOR)) {
            out.push_back("-");
            continue;
        }
        // Zeroed, so an entry without text gives an empty string. A text longer than 127 bytes
        // would be cut.
        char text[128] = {};
        win::GetMenuString(menu, static_cast<win::UINT>(i), text, sizeof text, win::MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

// Gives 0 when the entry at that position opens no drop-down, which is why some tests check the
// handle before they read from it.
win::HMENU dropdown(win::HMENU bar, int position) {
    return win::GetSubMenu(bar, position);
}

win::UINT state_at(win::HMENU menu, int position) {
    return win::GetMenuState(menu, static_cast<win::UINT>(position), win::MF_BYPOSITION);
}

using Strings = std::vector<std::string>;

// ---- events seen

struct FontChoice {
    // Both pointers are borrowed from the event and serve only to be compared by address with a
    // window and with a window's font record.
    uiWindow* target;
    uiWindowFont* record;
};
// Emptied by the test that reads it; MenuApp::start clears `seen` alone.
std::vector<FontChoice> font_choices;

// One shape for the different kinds of event. Commands fill the first four fields and the target;
// highlights fill item, checked and help from uiToolbarHelpOf and leave the target null;
// unhighlights carry nothing but their op.
struct Seen {
    uint16_t op;
    uint16_t item;
    uint16_t checked;
    uint32_t user_value;
    std::string help{};  // of a highlight
    void* target = nullptr;
};
// Shared by the tests of this program, since the callback is a plain function. MenuApp::start and
// send_number empty it, and a test that injects keys or messages itself has to clear it before it
// counts events.
std::vector<Seen> seen;

/// Records the events that menus make.
void record(yvContext*, uiEvent* event, uintptr_t) {
    // Serves as the callback of the window system, of the documents and of some views alike, so
    // `seen` holds their events in one common order. An op that is not listed is dropped, and a
    // test that counts events would not notice it.
    switch (event->op) {
        case uiOpAbout:
        case uiOpQuitRequest:
        case uiOpAppCommand:
        case uiOpAppItemHelp:
        case uiOpTypeOverSwitched:
        case uiOpCut:
        case uiOpCopy:
        case uiOpPaste:
        case uiOpClear:
        case uiOpMenuCommand:
        case uiOpWindowCommand:
        case uiOpWindowItemHelp:
        case uiOpCloseRequest:
        case uiOpWindowKey:
            // A key event goes through the same fields as a command. The accelerator test relies
            // on that: after a press of Delete it finds VK_DELETE in `item`.
            seen.push_back({event->op, event->data.command.item, event->data.command.checked,
                            event->data.command.user_value, "", event->target});
            break;
        case uiOpAppItemHighlight:
        case uiOpWindowItemHighlight: {
            const uiToolbarHelp help = uiToolbarHelpOf(event);
            // The help text is copied into a string of the record's own, and an item without help
            // gives an empty one. The target is not kept for highlights.
            seen.push_back({event->op, help.id, help.state, 0,
                            help.text ? std::string(help.text, static_cast<std::size_t>(help.length)) : ""});
            break;
        }
        case uiOpAppItemUnhighlight:
        case uiOpWindowItemUnhighlight:
            seen.push_back({event->op, 0, 0, 0});
            break;
        case uiOpWindowFontChosen:
            seen.push_back({event->op, 0, 0, 0});
            // Kept beside the entry in `seen`, which has no room for the font record.
            font_choices.push_back({static_cast<uiWindow*>(event->target), event->data.font.record});
            break;
        default:
            break;
    }
}

// The fixture of the menu tests: start brings up the window system with `record` listening,
// document makes windows, choose plays the window layer's part, and TearDown stops the window
// system again. A test has to call start before it makes a window.
struct MenuApp : StartedApp {
    // Remembers what start was given, because bar_of needs it to know which window carries the
    // bar.
    bool top_level = true;
    void start(bool top_level_documents, uiMenuDesc* app_menu = nullptr) {
        ASSERT_TRUE(offscreen);
        top_level = top_level_documents;
        seen.clear();
        uiAppAttrs names{};
        names.mask = uiAppSecondName;
        // The percent sign and braces are bait: if the name were used as a format when the About
        // label is made, they would not come out unchanged as they do in "&About Ledger %s {}...".
        names.second_name = uiString{const_cast<char*>("Ledger %s {}"), -1, 0};
        ASSERT_EQ(_UIAPS(context, &names), uiOk);
        uiWsAttrs ws{};
        // The menu bar bit is set only when there is a menu, so a null `menu_bar` is not offered
        // as an attribute.
        ws.mask = uiWsCallback | uiWsTopLevelDocs | (app_menu ? uint32_t{uiWsMenuBar} : 0u);
        ws.callback = record;
        ws.top_level_documents = top_level_documents;
        ws.menu_bar = app_menu;
        ASSERT_EQ(_UIWSST(context, &ws), uiOk);
    }
    // The window system stops before the base fixture is torn down, and the stop must succeed. So
    // a test that stops the window system itself has to start it again before it ends.
    void TearDown() override {
        EXPECT_EQ(_UIWSSH(context), uiOk);
        StartedApp::TearDown();
    }
    // Gives null when the toolkit refuses the window, which one test expects for menus that cannot
    // be a bar. With `show` false the window is created but stays hidden, so attributes can still
    // be set before it appears.
    uiWindow* document(const char* title, uiMenuDesc* menu, bool show = true) {
        uiWindowAttrs a{};
        a.mask = uiWnTitle | uiWnCallback | (menu ? uint32_t{uiWnMenu} : 0u);
        a.title = uiString{const_cast<char*>(title), -1, 0};
        a.callback = record;
        if (menu) a.menu = *menu;
        uiWindow* window = _UIWNC(context, &a);
        if (window && show) _UIWNSH(context, window);
        return window;
    }
    win::HWND native(uiWindow* window) { return _UI0MGWH(context, window); }
    // With top-level documents each window carries its own bar; otherwise the documents share the
    // bar of the root frame, and the argument does not matter. Tests often ask again after a
    // change instead of trusting a handle taken earlier.
    win::HMENU bar_of(uiWindow* window) {
        if (top_level) return win::GetMenu(native(window));
        uiWindow* root = nullptr;
        _UIWSGR(context, &root);
        return win::GetMenu(native(root));
    }
    /// Chooses an entry as the window layer does: a posted command, served by the loop.
    void choose(uiWindow* window, win::HMENU menu, int position) {
        // The position must be that of a command entry: for a title GetMenuItemID has no command
        // number to give. As the command is posted directly, the grey state of an entry does not
        // stop it here.
        send_number(window, win::GetMenuItemID(menu, position));
    }
    // Drains the queue and empties `seen` before it posts, so what is found there afterwards was
    // caused by this command alone. Of two calls in a row only the events of the second remain.
    void send_number(uiWindow* window, win::UINT number) {
        pump();
        seen.clear();
        win::PostMessage(native(window), win::WM_COMMAND, number, 0);
        pump();
    }
    // Lets the toolkit handle what is waiting and then returns to the test. `stopped` is an output
    // that the call requires; nothing here reads it.
    void pump() {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }
};

TEST_F(MenuApp, BarMergesTheApplicationMenuAndPlacesStandardItems) {
    Menu app;
    // The outer menu holds one drop-down and two bare standard items. Exit and About do not become
    // titles of the bar; the expectations below find them inside drop-downs.
    app.sub("Tools", std::move(Menu().add(command("Options", 20)))).add(standard(uiCmdExit)).add(standard(uiCmdAbout));
    uiMenuDesc app_desc = app.desc();
    start(true, &app_desc);
    uiMenuItemAttrs hidden = command("Gone", 40, uiMiHidden);
    hidden.hidden = 1;
    // Fonts 1 and 4 get uiMiEnabled while `enabled` stays 0 from item{}, so they are disabled.
    // Font 3 is hidden, and Font 2 says nothing about its state. It is therefore Font 2 that keeps
    // the shared "&Font..." entry from being grey.
    uiMenuItemAttrs font1 = standard(uiCmdFont1), font3 = standard(uiCmdFont3), font4 = standard(uiCmdFont4);
    font1.mask |= uiMiEnabled;
    font4.mask |= uiMiEnabled;
    font3.mask |= uiMiHidden;
    font3.hidden = 1;
    Menu own;
    own.sub("File", std::move(Menu()
                                  .add(separator())
                                  .add(command("Open", 1))
                                  .add(separator())
                                  .add(separator())
                                  .add(command("Save", 2))
                                  .add(separator())))
        .sub("Empty", std::move(Menu().add(hidden)))
        .sub("Edit", std::move(Menu()
                                   .add(standard(uiCmdCut))
                                   .add(standard(uiCmdCopy))
                                   .add(standard(uiCmdPaste))
                                   .add(standard(uiCmdClear))
                                   .add(font1)
                                   .add(standard(uiCmdFont2))
                                   .add(font3)
                                   .add(font4)))
        .add(standard(uiCmdAbout))
        .sub("", std::move(Menu().add(command("Contents", 9))), uiCmdHelp);
    // sub sets the label bit every time, here for an empty text. With the bit taken away the title
    // counts as unlabelled and gets the standard "&Help" of its id.
    own.items.back().mask &= ~static_cast<uint32_t>(uiMiLabel);
    uiMenuDesc own_desc = own.desc();
    uiWindow* window = document("Accounts", &own_desc);
    ASSERT_NE(window, nullptr);
    win::HMENU bar = bar_of(window);
    ASSERT_NE(bar, 0);
    // The application's titles come first and the window's follow in their own order. "Empty" is
    // gone, so Edit is at position 2 and Help at 3, which the lookups below count on.
    EXPECT_EQ(entries(bar), (Strings{"&Tools", "&File", "&Edit", "&Help"}));
    // Exit, given only as a title, ends the first drop-down; separators collapse; a title whose items are all
    // hidden is left out; the font items share one entry, enabled because one of them is; About, in both
    // menus, ends the Help drop-down once, the application's name taken as plain text.
    EXPECT_EQ(entries(dropdown(bar, 0)), (Strings{"&Options", "-", "E&xit"}));
    // Five items with three kinds of needless separator: the leading one and the trailing one
    // vanish, and the two between Open and Save become one.
    EXPECT_EQ(entries(dropdown(bar, 1)), (Strings{"&Open", "-", "&Save"}));
    EXPECT_EQ(entries(dropdown(bar, 2)),
              (Strings{"Cu&t\tControl+X", "&Copy\tControl+C", "&Paste\tControl+V", "Cl&ear\tDelete", "&Font..."}));
    EXPECT_FALSE(state_at(dropdown(bar, 2), 4) & win::MF_GRAYED);
    EXPECT_EQ(entries(dropdown(bar, 3)), (Strings{"&Contents", "-", "&About Ledger %s {}..."}));
}

TEST_F(MenuApp, LabelsKeepTheirAmpersandsAndMnemonicsFallBackToTheFirstCharacter) {
    start(true);
    // The label's own ampersand is doubled and the mark is then put before the D: R, "&&", "&D"
    // gives "R&&&D". A single one would be taken by the window layer for a mark.
    uiMenuItemAttrs research = command("R&D", 1, uiMiMnemonic);
    research.mnemonic = 'D';
    uiMenuItemAttrs zebra = command("Zebra", 2, uiMiMnemonic);
    zebra.mnemonic = 'q';
    // A mnemonic beyond ASCII, a code of the application's set, finds its other case in the label too (UTF-8
    // Cyrillic small zhe, capital Zhe there).
    uiMenuItemAttrs beetle = command("\xD0\x94\xD0\xBE\xD0\xBC \xD0\x96\xD1\x83\xD0\xBA", 3, uiMiMnemonic);
    // The two UTF-8 bytes D0 B6 of the small letter as one number. The label holds the capital, D0
    // 96, so the mark goes before the second word and not before the first character, as it would
    // if nothing matched.
    beetle.mnemonic = 0xD0B6;
    Menu own;
    own.sub("Teams", std::move(Menu().add(research).add(zebra).add(beetle)));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Teams", &desc);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(entries(dropdown(bar_of(window), 0)),
              (Strings{"R&&&D", "&Zebra", "\xD0\x94\xD0\xBE\xD0\xBC &\xD0\x96\xD1\x83\xD0\xBA"}));

    uiWindowAttrs got{};
    got.mask = uiWnMenu;
    ASSERT_EQ(_UIWNG(context, window, &got), uiOk);
    ASSERT_EQ(got.menu.nitems, 1);
    const uiMenuDesc& items = got.menu.items[0]->submenu;
    ASSERT_EQ(items.nitems, 3);
    // The attributes come back as the application gave them: a single ampersand and no mark. The
    // doubling exists in the native text alone.
    EXPECT_EQ(std::string(items.items[0]->label.text, items.items[0]->label.length), "R&D");
    EXPECT_EQ(items.items[0]->mnemonic, static_cast<uint32_t>('D'));
    EXPECT_EQ(items.items[2]->mnemonic, 0xD096u);  // the character found
    EXPECT_FALSE(items.items[0]->mask & (uiMiTearOff | uiMiHelp));
    // Gives back what _UIWNG allocated for the description and nulls the pointer, so `items` above
    // must not be used after this.
    _UIWNF(context, &got);
    EXPECT_EQ(got.menu.items, nullptr);
}

TEST_F(MenuApp, CommandsBecomeEventsAndMarksFollowTheChoice) {
    Menu app;
    app.sub("Tools", std::move(Menu().add(command("Options", 20)).add(standard(uiCmdExit))));
    uiMenuDesc app_desc = app.desc();
    start(true, &app_desc);
    Menu own;
    // Positions in this drop-down: Grid 0, a separator 1, Small 2, Large 3, a separator 4, Red 5,
    // Blue 6. Red does not start a group itself, so it is the separator that keeps Blue's mark
    // apart from Small and Large.
    own.sub("View", std::move(Menu()
                                  .add(typed("Grid", 30, uiItemCheck))
                                  .add(separator())
                                  .add(typed("Small", 31, uiItemRadio, true, true))
                                  .add(typed("Large", 32, uiItemRadio))
                                  .add(separator())
                                  .add(typed("Red", 33, uiItemRadio))
                                  .add(typed("Blue", 34, uiItemRadio, true))))
        .add(standard(uiCmdAbout));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("View", &desc);
    win::HMENU bar = bar_of(window);
    win::HMENU tools = dropdown(bar, 0), view = dropdown(bar, 1);
    ASSERT_EQ(entries(view).size(), 7u);

    choose(window, view, 3);  // Large
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpWindowCommand);
    EXPECT_EQ(seen[0].item, 32);
    EXPECT_EQ(seen[0].checked, 1);
    EXPECT_FALSE(state_at(view, 2) & win::MF_CHECKED);  // Small, same group
    EXPECT_TRUE(state_at(view, 3) & win::MF_CHECKED);
    EXPECT_TRUE(state_at(view, 6) & win::MF_CHECKED);  // Blue, the other group
    // A radio item makes the whole drop-down owner-drawn.
    EXPECT_TRUE(state_at(view, 0) & win::MF_OWNERDRAW);
    // Large is checked already. Choosing a radio item a second time changes nothing and makes no
    // event.
    choose(window, view, 3);
    EXPECT_TRUE(seen.empty());

    choose(window, view, 0);
    // The first choice checks Grid and the second unchecks it. send_number has emptied `seen` in
    // between, so the one event left is the second, with 0 as the new state.
    choose(window, view, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 30);
    EXPECT_EQ(seen[0].checked, 0);

    choose(window, tools, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpAppCommand);
    EXPECT_EQ(seen[0].item, 20);
    choose(window, tools, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpQuitRequest);
    // About was given only as a title and there is no Help drop-down, so one is made for it at the
    // end of the bar, after Tools and View, with About as its first entry.
    win::HMENU help = dropdown(bar, 2);
    choose(window, help, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpAbout);

    // A number that no item has, or one of the toolkit's own outside its range, runs nothing.
    for (win::UINT number : {0x3FFFu, 0x0FFFu, 0xB7FFu, 0x0000u}) {
        send_number(window, number);
        EXPECT_TRUE(seen.empty()) << number;
    }
}

TEST_F(MenuApp, AChosenRadioItemUnchecksTheHiddenMembersOfItsGroup) {
    start(true);
    uiMenuItemAttrs large = typed("Large", 43, uiItemRadio, true);
    // Hidden although it carries the group's mark: the native menu has no entry for it, so its
    // state can only be read from the toolkit's own items.
    large.mask |= uiMiHidden;
    large.hidden = 1;
    Menu own;
    own.sub("Size", std::move(Menu()
                                  .add(typed("Small", 41, uiItemRadio, false, true))
                                  .add(typed("Medium", 42, uiItemRadio))
                                  .add(large)
                                  .add(typed("Grid", 44, uiItemCheck, true))));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Size", &desc);
    win::HMENU size = dropdown(bar_of(window), 0);
    ASSERT_EQ(entries(size).size(), 3u);
    // Asks the toolkit and not the native menu, which is the one way to see the mark of a hidden
    // item.
    auto checked = [&](uint16_t id) {
        uiMenuItemAttrs item{};
        item.mask = uiMiState;
        EXPECT_EQ(_UIWNGI(context, window, id, &item), uiOk);
        return item.state;
    };
    choose(window, size, 1);  // Medium
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 42);
    EXPECT_EQ(checked(42), 1);
    // The hidden Large ends the group and loses its mark; the check item after it keeps its own.
    EXPECT_EQ(checked(43), 0);
    EXPECT_EQ(checked(44), 1);
    uiMenuItemAttrs show{};
    show.mask = uiMiHidden;
    show.hidden = 0;
    ASSERT_EQ(_UIWNSI(context, window, 43, &show), uiOk);
    // Looked up again after the change, so the test does not depend on the old handle still being
    // the drop-down. Large is back at position 2, between Medium and Grid, and comes back
    // unmarked.
    size = dropdown(bar_of(window), 0);
    ASSERT_EQ(entries(size).size(), 4u);
    EXPECT_FALSE(state_at(size, 2) & win::MF_CHECKED);
    EXPECT_TRUE(state_at(size, 1) & win::MF_CHECKED);
}

TEST_F(MenuApp, HighlightsReportTheItemLeftAndTheItemNowHighlighted) {
    Menu app;
    // Here the titles have ids, 2 for Tools and 3 for File, because a highlight on a title reports
    // the title's id.
    app.sub("Tools", std::move(Menu().add(command("Options", 20))), 2);
    uiMenuDesc app_desc = app.desc();
    start(true, &app_desc);
    uiMenuItemAttrs save = command("Save", 21, uiMiHelp);
    save.help = uiString{const_cast<char*>("Writes the ledger"), -1, 0};
    Menu own;
    own.sub("File", std::move(Menu().add(save).add(typed("Grid", 22, uiItemCheck, true))), 3);
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Ledger", &desc);
    pump();
    ASSERT_EQ(_UIWSGA(context), window);
    win::HMENU bar = bar_of(window);
    win::HMENU tools = dropdown(bar, 0), file = dropdown(bar, 1);
    // As the window layer sends them while it tracks a menu, inside the application's loop.
    auto select = [&](win::UINT id, win::UINT flags, win::HMENU menu) {
        win::PostMessage(native(window), win::WM_MENUSELECT, id,
                         win::MAKELPARAM(static_cast<win::WORD>(flags), static_cast<win::WORD>(menu)));
        pump();
    };
    // Reduces `seen` to its ops, so that the order of events can be compared in one go.
    auto ops = [] {
        std::vector<uint16_t> out;
        for (const Seen& s : seen) out.push_back(s.op);
        return out;
    };
    seen.clear();
    select(win::GetMenuItemID(file, 0), win::MF_HILITE, file);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpWindowItemHighlight);
    EXPECT_EQ(seen[0].item, 21);
    EXPECT_EQ(seen[0].help, "Writes the ledger");
    seen.clear();
    // Moving from Save to Grid makes two events: first that the old item is left, then the new one
    // with its check state. The id and state are therefore read from seen[1].
    select(win::GetMenuItemID(file, 1), win::MF_HILITE | win::MF_CHECKED, file);
    EXPECT_EQ(ops(), (std::vector<uint16_t>{uiOpWindowItemUnhighlight, uiOpWindowItemHighlight}));
    EXPECT_EQ(seen[1].item, 22);
    EXPECT_EQ(seen[1].checked, 1);
    // A drop-down title is found by its drop-down; the application menu's go to the window system.
    seen.clear();
    // With MF_POPUP the first number is the handle of the drop-down and not a command number. The
    // two selections make four events: Grid left, Tools (id 2) entered, Tools left, Options (id
    // 20) entered, at indexes 0 to 3.
    select(static_cast<win::UINT>(tools), win::MF_POPUP | win::MF_HILITE, bar);
    select(win::GetMenuItemID(tools, 0), win::MF_HILITE, tools);
    EXPECT_EQ(ops(), (std::vector<uint16_t>{uiOpWindowItemUnhighlight, uiOpAppItemHighlight, uiOpAppItemUnhighlight,
                                            uiOpAppItemHighlight}));
    EXPECT_EQ(seen[1].item, 2);
    EXPECT_EQ(seen[3].item, 20);
    // The window layer's own entries and the closing of the menu report only what was left.
    seen.clear();
    // Options was the entry highlighted last, so leaving it is reported to the window system. The
    // entry now selected belongs to no item and has no report of its own.
    select(0xF060, win::MF_HILITE | win::MF_SYSMENU, 0);
    EXPECT_EQ(ops(), (std::vector<uint16_t>{uiOpAppItemUnhighlight}));
    select(win::GetMenuItemID(file, 0), win::MF_HILITE, file);
    seen.clear();
    // Flags of 0xFFFF with no menu are the window layer's sign that the menu has closed. The
    // second one finds nothing highlighted any more and stays silent, hence a single event.
    select(0, 0xFFFF, 0);
    select(0, 0xFFFF, 0);
    EXPECT_EQ(ops(), (std::vector<uint16_t>{uiOpWindowItemUnhighlight}));
}

TEST_F(MenuApp, HelpModeReportsTheNextChosenItemThenRunsIt) {
    Menu app;
    app.sub("Tools", std::move(Menu().add(command("Options", 20)).add(standard(uiCmdExit))));
    uiMenuDesc app_desc = app.desc();
    start(true, &app_desc);
    Menu own;
    own.sub("File", std::move(Menu().add(command("Save", 21)))).add(standard(uiCmdWindow));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Ledger", &desc);
    win::HMENU bar = bar_of(window);
    win::HMENU tools = dropdown(bar, 0), file = dropdown(bar, 1), documents = dropdown(bar, 2);
    ASSERT_EQ(entries(documents), (Strings{"&1. Ledger"}));
    // Starts at a value that is neither 0 nor 1, so that the check below can only pass if the call
    // has really written the flag.
    uint16_t on = 9;
    EXPECT_EQ(_SSUIAPSF_SETFLAG(context, 3, 1), uiUnknownFlag);
    EXPECT_EQ(_SSUIAPGF_GETFLAG(context, 3, &on), uiUnknownFlag);
    ASSERT_EQ(_SSUIAPGF_GETFLAG(context, uiFlagHelpMode, &on), uiOk);
    EXPECT_EQ(on, 0);

    // One choice and the two events it must make: the help request with the item's id, then the
    // command itself.
    struct Case {
        win::HMENU menu;
        int position;
        uint16_t help_op, id, command_op;
    };
    const Case cases[] = {
        {file, 0, uiOpWindowItemHelp, 21, uiOpWindowCommand},
        {tools, 0, uiOpAppItemHelp, 20, uiOpAppCommand},
        {tools, 1, uiOpAppItemHelp, uiCmdExit, uiOpQuitRequest},  // Exit still ends, after the help request
    };
    for (const Case& c : cases) {
        ASSERT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagHelpMode, 1), uiOk);
        ASSERT_EQ(_SSUIAPGF_GETFLAG(context, uiFlagHelpMode, &on), uiOk);
        EXPECT_EQ(on, 1);
        // The pointer shows the mode over the window.
        win::SendMessage(native(window), win::WM_SETCURSOR, native(window),
                         win::MAKELPARAM(win::HTCLIENT, win::WM_MOUSEMOVE));
        // LoadCursor gives a shared handle for a standard cursor, so comparing handles is enough
        // to tell which cursor is shown.
        EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_HELP)));
        choose(window, c.menu, c.position);
        // The two events must come in this order: the application hears which item is asked about
        // before its command runs. For Exit that means help first and the quit request after it.
        ASSERT_EQ(seen.size(), 2u) << c.id;
        EXPECT_EQ(seen[0].op, c.help_op);
        EXPECT_EQ(seen[0].item, c.id);
        EXPECT_EQ(seen[1].op, c.command_op);
        ASSERT_EQ(_SSUIAPGF_GETFLAG(context, uiFlagHelpMode, &on), uiOk);
        EXPECT_EQ(on, 0) << "one choice ends the mode";
    }
    // An entry of the Window drop-down asks the window whose bar it is, for the Window item.
    ASSERT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagHelpMode, 1), uiOk);
    // One event only: the entry names the document "Ledger", but the help request carries the id
    // of the Window item that the list was made for.
    choose(window, documents, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpWindowItemHelp);
    EXPECT_EQ(seen[0].item, uiCmdWindow);
    EXPECT_EQ(seen[0].target, window);
    // The mode ended with the choice before, so this one gives the command without a help request.
    choose(window, file, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpWindowCommand);
}

TEST_F(MenuApp, MenuMessagesThatAViewsWindowReceivesReachTheMenus) {
    start(true);
    uiMenuItemAttrs save = command("Save", 21, uiMiHelp);
    save.help = uiString{const_cast<char*>("Writes the ledger"), -1, 0};
    Menu own;
    own.sub("File", std::move(Menu().add(save)));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Ledger", &desc);
    pump();
    ASSERT_EQ(_UIWSGA(context), window);
    uiView* view = _UIVWC(context, nullptr, _UIWNGC(context, window), nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    // The view has a native window of its own, different from the document's. Menu messages sent
    // there must lead to the document's menu all the same.
    win::HWND hwnd = _UI0MGVH(context, view);
    ASSERT_NE(hwnd, 0);
    win::HMENU file = dropdown(bar_of(window), 0);
    const win::UINT number = win::GetMenuItemID(file, 0);
    // Creating the view may leave events in the queue; they are drained before `seen` is emptied
    // so that the count below covers the two posted messages alone.
    pump();
    seen.clear();
    win::PostMessage(hwnd, win::WM_MENUSELECT, number, win::MAKELPARAM(win::MF_HILITE, static_cast<win::WORD>(file)));
    win::PostMessage(hwnd, win::WM_COMMAND, number, 0);
    pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].op, uiOpWindowItemHighlight);
    EXPECT_EQ(seen[0].help, "Writes the ledger");
    EXPECT_EQ(seen[1].op, uiOpWindowCommand);
    EXPECT_EQ(seen[1].item, 21);
}

TEST_F(MenuApp, AKeyThatEndsHelpModeInAViewGivesBackTheApplicationsCursor) {
    start(true);
    uiMenuItemAttrs find = command("Find", 4, uiMiAccelerator);
    // A key is named either by virtual key in the first field, as here, or by a character code in
    // the second, as in {0, 'q', uiModControl, 0}. The third field holds the modifiers.
    find.accelerator = uiKey{win::VK_F5, 0, 0, 0};
    Menu own;
    own.sub("File", std::move(Menu().add(find)));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Keys", &desc);
    uiView* view = _UIVWC(context, nullptr, _UIWNGC(context, window), nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    uiWsAttrs cursor{};
    cursor.mask = uiWsCursor;
    cursor.cursor = uiString{const_cast<char*>("crosshair"), -1, 0};
    ASSERT_EQ(_UIWSS(context, &cursor), uiOk);
    // The key has to arrive at the view's native window, not at the document's, for this path to
    // be tested.
    win::SetFocus(_UI0MGVH(context, view));
    pump();
    ASSERT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagHelpMode, 1), uiOk);
    // The cursor changes as soon as the flag is set, without a mouse message in between. The check
    // at the end asks the same of its return.
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_HELP)));
    seen.clear();
    win::testing::Key(win::VK_F5);
    pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].op, uiOpWindowItemHelp);
    EXPECT_EQ(seen[1].op, uiOpWindowCommand);
    // "crosshair" set above is the window layer's IDC_CROSS. Going back to the plain arrow would
    // fail here.
    EXPECT_EQ(win::GetCursor(), win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_CROSS)));
}

TEST_F(MenuApp, ReplacedItemsLeaveTheCommandTable) {
    start(true);
    Menu first;
    first.sub("File", std::move(Menu().add(command("Open", 1)).add(command("Close", 2))));
    uiMenuDesc desc = first.desc();
    uiWindow* window = document("Files", &desc);
    win::HMENU old_file = dropdown(bar_of(window), 0);
    // The numbers are kept because the drop-down they came from is about to be replaced.
    std::vector<win::UINT> old_numbers = {win::GetMenuItemID(old_file, 0), win::GetMenuItemID(old_file, 1)};
    // The description is gone once the lambda returns, so choosing the new item later works only
    // if the toolkit keeps its own copy of what it was given.
    auto replace = [&](const char* title, const char* label, uint16_t id) {
        Menu next;
        next.sub(title, std::move(Menu().add(command(label, id))));
        uiWindowAttrs set{};
        set.mask = uiWnMenu;
        set.menu = next.desc();
        EXPECT_EQ(_UIWNS(context, window, &set), uiOk);
        return dropdown(bar_of(window), 0);
    };
    // The new menu is built while the old one still stands, so it takes other numbers; the old ones run
    // nothing any more, and the menu after it takes them again from the front of the free chain.
    win::HMENU book = replace("Book", "New", 7);
    EXPECT_EQ(entries(bar_of(window)), (Strings{"&Book"}));
    for (win::UINT number : old_numbers) {
        send_number(window, number);
        EXPECT_TRUE(seen.empty());
    }
    choose(window, book, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 7);
    win::HMENU page = replace("Page", "Print", 8);
    win::UINT reused = win::GetMenuItemID(page, 0);
    // "Page" needs one number and both of the first menu's are free by now, so either of them is
    // right. Which one heads the free chain depends on the order in which they were given back.
    EXPECT_TRUE(reused == old_numbers[0] || reused == old_numbers[1]) << reused;
    choose(window, page, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 8);
}

TEST_F(MenuApp, TopLevelItemsThatCannotStandInABarAreRefused) {
    start(true);
    // Three kinds of item that need a drop-down around them: a separator, a font entry and a check
    // item. The window itself is refused, not just the item, so document returns null.
    for (uiMenuItemAttrs item : {separator(), standard(uiCmdFont2), typed("Grid", 3, uiItemCheck)}) {
        Menu own;
        own.add(item);
        uiMenuDesc desc = own.desc();
        EXPECT_EQ(document("Refused", &desc, false), nullptr);
    }
}

TEST_F(MenuApp, TheFrameListsTenDocumentsThroughMoreWindows) {
    start(false);
    std::vector<uiWindow*> documents;
    // None of the ten has a menu of its own, so what stands in the frame's bar comes from the
    // toolkit.
    for (int i = 1; i <= 10; ++i) documents.push_back(document(("Ledger " + std::to_string(i)).c_str(), nullptr));
    win::HMENU bar = bar_of(documents.back());
    ASSERT_NE(bar, 0);
    Strings titles = entries(bar);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "&Window");
    Strings window_menu = entries(dropdown(bar, static_cast<int>(titles.size()) - 1));
    Strings expected{"&Cascade", "&Tile", "&Arrange Icons", "-"};
    // Only nine documents are numbered; the tenth is reached through "&More Windows...", which
    // takes the place of a further line.
    for (int i = 1; i <= 9; ++i) expected.push_back("&" + std::to_string(i) + ". Ledger " + std::to_string(i));
    expected.push_back("&More Windows...");
    EXPECT_EQ(window_menu, expected);

    // A new title is listed at once; hiding documents shortens the list.
    uiWindowAttrs retitle{};
    retitle.mask = uiWnTitle;
    retitle.title = uiString{const_cast<char*>("Journal & Notes"), -1, 0};
    ASSERT_EQ(_UIWNS(context, documents[0], &retitle), uiOk);
    titles = entries(bar_of(documents[0]));
    // Index 4 is the first document, after three commands and a separator. The title's ampersand
    // is doubled, and the document keeps its number 1 under the new name.
    EXPECT_EQ(entries(dropdown(bar_of(documents[0]), static_cast<int>(titles.size()) - 1))[4], "&1. Journal && Notes");
    // Hides the documents at indexes 3 to 9, the fourth to the tenth. Three remain, so "&More
    // Windows..." goes as well.
    for (int i = 3; i < 10; ++i) _UIWNHI(context, documents[static_cast<std::size_t>(i)]);
    bar = bar_of(documents[0]);
    titles = entries(bar);
    window_menu = entries(dropdown(bar, static_cast<int>(titles.size()) - 1));
    EXPECT_EQ(window_menu, (Strings{"&Cascade", "&Tile", "&Arrange Icons", "-", "&1. Journal && Notes", "&2. Ledger 2",
                                    "&3. Ledger 3"}));
}

TEST_F(MenuApp, TheModulesTileStyleChoosesTheTileEntriesAndTheirDirection) {
    constexpr win::HINSTANCE module = 7;  // the task the fixture registers
    // The size includes the terminating zero, so the resource holds a complete C string.
    auto set_style = [&](const std::string& text) {
        ASSERT_TRUE(win::AddResource(module, "TEXT", "uiTileStyle", text.c_str(), text.size() + 1));
    };
    struct Case {
        const char* text;
        // The head of the expected Window drop-down, up to but not including the separator before
        // the documents.
        Strings commands;
        uint16_t tile;  // the entry chosen
        bool side_by_side;
    };
    const Case cases[] = {
        {"uiTILESTYLE_HORIZONLY", {"&Cascade", "&Tile", "&Arrange Icons"}, 0x7002, false},
        {"uiTILESTYLE_VERTONLY", {"&Cascade", "&Tile", "&Arrange Icons"}, 0x7002, true},
        {"uiTILESTYLE_BOTH", {"&Cascade", "Tile &Horizontal", "Tile &Vertical", "&Arrange Icons"}, 0x7004, true},
        {"uiTILESTYLE_BOTH", {"&Cascade", "Tile &Horizontal", "Tile &Vertical", "&Arrange Icons"}, 0x7003, false},
        {"uitilestyle_both", {"&Cascade", "&Tile", "&Arrange Icons"}, 0x7002, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The style is exchanged while the application is stopped and the application is then
        // started afresh. At this point the window system must not be running: the fixture has not
        // started it yet, and each later round finds it stopped at the end of the round before.
        ASSERT_EQ(_UIAPSH(context), uiOk);
        set_style(c.text);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        start(false);
        uiWindow* first = document("First", nullptr);
        uiWindow* second = document("Second", nullptr);
        ASSERT_TRUE(first && second);
        win::HMENU bar = bar_of(second);
        Strings titles = entries(bar);
        ASSERT_FALSE(titles.empty());
        Strings window_menu = entries(dropdown(bar, static_cast<int>(titles.size()) - 1));
        // Cuts off the separator and the documents. Were the menu shorter than expected, the
        // resize would add empty strings, and the comparison would fail instead of reading past
        // the end.
        window_menu.resize(c.commands.size());
        EXPECT_EQ(window_menu, c.commands);

        send_number(second, c.tile);
        win::RECT a{}, b{};
        win::GetWindowRect(native(first), &a);
        win::GetWindowRect(native(second), &b);
        // Side by side means equal tops and different left edges; one above the other means the
        // reverse. With both entries in the menu, 0x7004 must give the first arrangement and
        // 0x7003 the second.
        if (c.side_by_side) {
            EXPECT_EQ(a.top, b.top);
            EXPECT_NE(a.left, b.left);
        } else {
            EXPECT_EQ(a.left, b.left);
            EXPECT_NE(a.top, b.top);
        }
        // Both documents go and the queue is drained before the window system stops, so the next
        // round starts without windows.
        _UIWND(context, first);
        _UIWND(context, second);
        pump();
        ASSERT_EQ(_UIWSSH(context), uiOk);
    }
    // The other tests of this program run without a tile style, which this text stands for.
    set_style("uiTILESTYLE_HORIZONLY");
    ASSERT_EQ(_UIAPSH(context), uiOk);
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    // TearDown expects to stop a running window system, and the loop has left it stopped.
    start(false);
}

TEST_F(MenuApp, BarsThatShareADropDownAddExitOnceAndRemoveItWithTheLast) {
    Menu app;
    app.sub("Tools", std::move(Menu().add(command("Options", 20)))).add(standard(uiCmdExit));
    uiMenuDesc app_desc = app.desc();
    start(true, &app_desc);
    uiWindow* first = document("First", nullptr);
    uiWindow* second = document("Second", nullptr);
    win::HMENU tools = dropdown(bar_of(first), 0);
    ASSERT_NE(tools, 0);
    // Both bars hold the same native drop-down of the application menu. Were each bar to append
    // Exit for itself, it would stand there twice.
    EXPECT_EQ(dropdown(bar_of(second), 0), tools);
    EXPECT_EQ(entries(tools), (Strings{"&Options", "-", "E&xit"}));
    ASSERT_EQ(_UIWND(context, first), uiOk);
    pump();
    EXPECT_EQ(entries(tools), (Strings{"&Options", "-", "E&xit"}));
    ASSERT_EQ(_UIWND(context, second), uiOk);
    pump();
    // With the last bar gone, the separator goes together with Exit, and the drop-down is back to
    // what the application described. The handle still works then, since the drop-down belongs to
    // the application menu and not to a window.
    EXPECT_EQ(entries(tools), (Strings{"&Options"}));
}

TEST_F(MenuApp, AMaximizedDocumentInTheFrameKeepsItsMenu) {
    start(false);
    Menu own;
    own.sub("File", std::move(Menu().add(command("Open", 1))));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Big", &desc, false);
    ASSERT_NE(window, nullptr);
    uiWindowAttrs big{};
    // Set before the window is shown, so that the document first appears maximized and its menu
    // joins the bar in that state.
    big.mask = uiWnExtension;
    big.extension_mask = uiWnExtMaximized;
    big.maximized = 1;
    ASSERT_EQ(_UIWNS(context, window, &big), uiOk);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    pump();
    win::HMENU bar = bar_of(window);
    Strings titles = entries(bar);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles.back(), "&Window");
    // Counted from the end, because a maximized document may put an entry of its own in front of
    // the frame's titles. Window is last and File stands just before it.
    int file = static_cast<int>(titles.size()) - 2;
    EXPECT_EQ(titles[static_cast<std::size_t>(file)], "&File");
    choose(window, dropdown(bar, file), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 1);
}

TEST_F(MenuApp, ExitWithoutADropDownOfItsOwnGetsAFileMenu) {
    Menu app;
    app.add(standard(uiCmdExit));
    uiMenuDesc app_desc = app.desc();
    start(false, &app_desc);
    uiWindow* root = nullptr;
    _UIWSGR(context, &root);
    win::HMENU bar = win::GetMenu(native(root));
    // The application gives Exit as a bare title and there is no drop-down to put it in, so the
    // toolkit makes "&File" for it, ahead of Window.
    EXPECT_EQ(entries(bar), (Strings{"&File", "&Window"}));
    EXPECT_EQ(entries(dropdown(bar, 0)), (Strings{"E&xit"}));
    choose(root, dropdown(bar, 0), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpQuitRequest);
}

TEST_F(MenuApp, AcceleratorsRunTheirCommandsWithCapsLockOnOrOff) {
    start(true);
    uiMenuItemAttrs quit = command("Quit", 3, uiMiAccelerator);
    // Given as a small letter and shown as "Control+Q": the case in which the application writes
    // the key does not matter.
    quit.accelerator = uiKey{0, 'q', uiModControl, 0};
    uiMenuItemAttrs find = command("Find", 4, uiMiAccelerator);
    find.accelerator = uiKey{win::VK_F5, 0, 0, 0};
    uiMenuItemAttrs wipe = command("Wipe", 5, uiMiAccelerator | uiMiEnabled);
    wipe.accelerator = uiKey{0, 'w', uiModControl, 0};
    wipe.enabled = 0;
    // Disabled like Wipe but on a key without modifiers. The two behave differently below:
    // Control+W is swallowed, while Delete goes on to the window.
    uiMenuItemAttrs erase = command("Erase", 6, uiMiAccelerator | uiMiEnabled);
    erase.accelerator = uiKey{win::VK_DELETE, 0, 0, 0};
    erase.enabled = 0;
    Menu own;
    own.sub("File", std::move(Menu().add(quit).add(find).add(wipe).add(erase)));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Keys", &desc);
    EXPECT_EQ(entries(dropdown(bar_of(window), 0)),
              (Strings{"&Quit\tControl+Q", "&Find\tF5", "&Wipe\tControl+W", "&Erase\tDelete"}));
    win::SetFocus(native(window));
    pump();
    seen.clear();
    win::testing::SetModifiers(false, true, false);
    win::testing::Key('W', "\x17");  // a disabled item's key is swallowed
    // The text is the control character that the keyboard gives with Control held: Q is 0x51 and
    // its low five bits are 0x11, as W, 0x57, gives 0x17.
    win::testing::Key('Q', "\x11");
    win::testing::SetModifiers(false, false, false);
    pump();
    // Two keys but one event: Control+W belongs to a disabled item and reaches neither the command
    // nor the window as a key.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpWindowCommand);
    EXPECT_EQ(seen[0].item, 3);

    seen.clear();
    win::testing::Key(win::VK_CAPITAL);
    win::testing::Key(win::VK_F5);
    // The queue is drained while Caps Lock is still on, so that F5 is handled in that state.
    // Switching it off again below keeps the toggled state from leaking into what follows.
    pump();
    win::testing::Key(win::VK_CAPITAL);
    pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 4);

    // Delete, the key of a disabled item, still reaches the window.
    seen.clear();
    win::testing::Key(win::VK_DELETE);
    pump();
    // The press arrives as an ordinary key event, and `record` shows its virtual key in the item
    // field.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpWindowKey);
    EXPECT_EQ(seen[0].item, win::VK_DELETE);

    // With Caps Lock on, the fixed keys keep their meaning: Insert switches type-over.
    seen.clear();
    win::testing::Key(win::VK_CAPITAL);
    win::testing::Key(win::VK_INSERT);
    pump();
    win::testing::Key(win::VK_CAPITAL);
    pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpTypeOverSwitched);
}

// Beyond ASCII the accelerators and mnemonics are codes of the application's set (UTF-8 'É' is 0xC389), and a
// typed character finds them in either case through each message that carries it.
TEST_F(MenuApp, CharactersBeyondAsciiFindTheirItemsInEitherCase) {
    start(true);
    uiMenuItemAttrs cafe = command("Caf\xC3\xA9", 3, uiMiAccelerator | uiMiMnemonic);
    cafe.accelerator = uiKey{0, 0xC3A9, uiModControl, 0};  // é, kept as É
    cafe.mnemonic = 0xC389;                                // É, the label's é
    // The literal is split after \x89 because "c" is a hexadecimal digit: written in one piece,
    // the escape would run on into "cole".
    uiMenuItemAttrs ecole = command("\xC3\x89" "cole", 4, uiMiAccelerator);
    ecole.accelerator = uiKey{0, 0xC389, uiModAlt, 0};
    Menu own;
    own.sub("File", std::move(Menu().add(cafe).add(ecole)));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Letters", &desc);
    win::HMENU items = dropdown(bar_of(window), 0);
    // Both accelerators are shown with the capital, whatever case they were given in. École has no
    // mnemonic of its own, so its first character is marked.
    EXPECT_EQ(entries(items), (Strings{"Caf&\xC3\xA9\tControl+\xC3\x89", "&\xC3\x89" "cole\tAlt+\xC3\x89"}));
    win::SetFocus(native(window));
    pump();
    const struct {
        const char* text;
        win::WPARAM typed;  // as the window layer gives it
    } cases[] = {{"\xC3\xA9", 0xE9}, {"\xC3\x89", 0xC9}};
    // The same letter in both cases goes through three messages in turn: a character with Control,
    // a system character with Alt and a menu character. Each must find its item even where the
    // item was described in the other case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        seen.clear();
        win::testing::SetModifiers(false, true, false);
        win::testing::Commit(c.text);  // a character message with Control
        win::testing::SetModifiers(false, false, true);
        win::testing::Key(win::VK_OEM_7, c.text);  // a system character message with Alt
        win::testing::SetModifiers(false, false, false);
        pump();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].item, 3);
        EXPECT_EQ(seen[1].item, 4);
        // A character the open drop-down has no marked entry for.
        const win::LRESULT answer =
            win::SendMessage(native(window), win::WM_MENUCHAR, c.typed, win::MAKELPARAM(win::MF_POPUP, items));
        // The high word tells the window layer to run an entry and the low word is its position. É
        // is marked in both entries; position 0, Café, is the first of them.
        EXPECT_EQ(answer, win::MAKELRESULT(0, win::MNC_EXECUTE));
    }
}

/// The same application in Latin-1, whose labels are one byte a character.
struct Latin1MenuApp : MenuApp {
    const uiAppAttrs* application_attributes() override {
        // Static, because the caller receives a pointer that has to stay good after this function
        // returns.
        static uiAppAttrs latin1 = [] {
            uiAppAttrs a{};
            a.mask = uiAppDefaultCharset;
            a.default_charset = 31;
            return a;
        }();
        return &latin1;
    }
};

TEST_F(Latin1MenuApp, LabelsReachTheWindowLayerAsTheirCharactersAndKeysFindThem) {
    start(true);
    // One byte a character here, so the accelerator below is the plain code 0xE9 and not the
    // two-byte 0xC3A9 of the UTF-8 tests.
    uiMenuItemAttrs cafe = command("Caf\xE9", 3, uiMiAccelerator);
    cafe.accelerator = uiKey{0, 0xE9, uiModControl, 0};  // é, kept as É
    Menu own;
    own.sub("\xC9t\xE9", std::move(Menu().add(cafe)));  // "Été"
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Caf\xE9s", &desc);
    // The window layer reads UTF-8: the title, the entry and its accelerator text arrive as those characters.
    EXPECT_EQ(entries(bar_of(window)).front(), "&\xC3\x89t\xC3\xA9");
    win::HMENU items = dropdown(bar_of(window), 0);
    EXPECT_EQ(entries(items), (Strings{"&Caf\xC3\xA9\tControl+\xC3\x89"}));
    win::SetFocus(native(window));
    pump();
    seen.clear();
    win::testing::SetModifiers(false, true, false);
    // The typed text is UTF-8, as the window layer delivers it, while the item's key is a Latin-1
    // code. The key is found only if one is converted to the other before they are compared.
    win::testing::Commit("\xC3\xA9");
    win::testing::SetModifiers(false, false, false);
    pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].item, 3);
}

TEST_F(MenuApp, EditCommandsGoToTheSelectionOwnerAndTheEditTarget) {
    start(true);
    Menu own;
    own.sub("Edit", std::move(Menu().add(standard(uiCmdCut)).add(standard(uiCmdCopy)).add(standard(uiCmdPaste))));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Edit", &desc);
    win::SetActiveWindow(native(window));
    pump();
    ASSERT_EQ(_UIWSGA(context), window);
    uiView* content = _UIWNGC(context, window);
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    // The content view reports to `record` as well, so that Copy and Paste, which go to a view and
    // not to the window, show up in `seen`.
    callback.callback = record;
    ASSERT_EQ(_UIVWS(context, content, &callback), uiOk);
    win::HMENU edit = dropdown(bar_of(window), 0);

    // Without a selection owner or edit target the commands reach no view.
    choose(window, edit, 1);
    EXPECT_TRUE(seen.empty());
    // The content view is made both selection owner and edit target, so Copy and Paste each have
    // someone to go to. The same choice of Copy that did nothing above now makes an event.
    ASSERT_EQ(_UISETA(context, content), uiOk);
    ASSERT_EQ(_UITGTA(context, content), uiOk);
    choose(window, edit, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpCopy);
    choose(window, edit, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpPaste);
}

/// A view that answers Copy by putting a line of text on the clipboard.
void copy_to_clipboard(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op != uiOpCopy || !win::OpenClipboard(0)) return;
    // Has to come before SetClipboardData: it clears what is there and makes the caller the
    // clipboard's owner.
    win::EmptyClipboard();
    // As an array its sizeof is 7, the terminating zero included, which CF_TEXT needs to mark the
    // end of the text.
    constexpr char line[] = "copied";
    // SetClipboardData asks for a movable block, which is why it is locked to be written and
    // unlocked again before it is handed over.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, sizeof line);
    std::memcpy(win::GlobalLock(block), line, sizeof line);
    win::GlobalUnlock(block);
    // From here on the clipboard owns the block, so it must be neither freed nor written to.
    win::SetClipboardData(win::CF_TEXT, block);
    win::CloseClipboard();
}

TEST_F(MenuApp, PasteComesUpOnceCopyFilledTheClipboard) {
    // Empties the clipboard before the window system starts, because whatever an earlier test left
    // there would enable Paste from the outset.
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::CloseClipboard();
    start(true);
    Menu own;
    own.sub("Edit", std::move(Menu().add(standard(uiCmdCopy)).add(standard(uiCmdPaste))));
    uiMenuDesc desc = own.desc();
    uiWindow* window = document("Edit", &desc);
    win::SetActiveWindow(native(window));
    pump();
    uiView* content = _UIWNGC(context, window);
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    callback.callback = copy_to_clipboard;
    ASSERT_EQ(_UIVWS(context, content, &callback), uiOk);
    ASSERT_EQ(_UISETA(context, content), uiOk);
    ASSERT_EQ(_UITGTA(context, content), uiOk);
    win::HMENU edit = dropdown(bar_of(window), 0);
    EXPECT_TRUE(state_at(edit, 1) & win::MF_GRAYED);  // nothing to paste yet
    choose(window, edit, 0);
    // The handle is the one taken before the choice: the entry is updated in place, without the
    // test activating the window or setting the menu again.
    EXPECT_FALSE(state_at(edit, 1) & win::MF_GRAYED);
}

TEST_F(MenuApp, AWindowThatBecomesActiveAgainShowsWhatTheClipboardNowHolds) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::CloseClipboard();
    start(true);
    Menu own;
    own.sub("Edit", std::move(Menu().add(standard(uiCmdCopy)).add(standard(uiCmdPaste))));
    uiMenuDesc desc = own.desc();
    uiWindow* editor = document("Editor", &desc);
    win::SetActiveWindow(native(editor));
    pump();
    uiView* content = _UIWNGC(context, editor);
    // Only an edit target is set and no selection owner. That lets Paste depend on the clipboard
    // alone and keeps Copy grey to the end.
    ASSERT_EQ(_UITGTA(context, content), uiOk);
    win::HMENU edit = dropdown(bar_of(editor), 0);
    ASSERT_TRUE(state_at(edit, 1) & win::MF_GRAYED);
    uiWindow* other = document("Other", nullptr);
    win::SetActiveWindow(native(other));
    pump();
    ASSERT_EQ(_UIWSGA(context), other);
    // Another program fills the clipboard while the editor is in the background.
    uiEvent copy{};
    copy.op = uiOpCopy;
    // Called directly and not through a menu, so the toolkit gets no command that would make it
    // look at the clipboard.
    copy_to_clipboard(context, &copy, 0);
    // The background window still shows the old state; it is the activation below that brings
    // Paste up to date.
    EXPECT_TRUE(state_at(edit, 1) & win::MF_GRAYED);
    win::SetActiveWindow(native(editor));
    pump();
    ASSERT_EQ(_UIWSGA(context), editor);
    EXPECT_FALSE(state_at(edit, 1) & win::MF_GRAYED);
    EXPECT_TRUE(state_at(edit, 0) & win::MF_GRAYED);  // still nothing selected to copy
}

TEST_F(MenuApp, ControlF4ClosesTheDocumentAndAltF4TheFrame) {
    start(false);
    uiWindow* window = document("Letter", nullptr);
    pump();
    ASSERT_EQ(_UIWSGA(context), window);
    seen.clear();
    // The modifiers are set around each key and not around the loop: by the time pump runs they
    // are released again, so each F4 has to carry the state it was injected with.
    win::testing::SetModifiers(false, true, false);
    win::testing::Key(win::VK_F4);
    win::testing::SetModifiers(false, false, true);
    win::testing::Key(win::VK_F4);
    win::testing::SetModifiers(false, false, false);
    pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].op, uiOpCloseRequest);
    EXPECT_EQ(seen[1].op, uiOpQuitRequest);
}

// There is room for one procedure, so only one window at a time can be spied on, and the test has
// to put the procedure back before it goes on to another.
win::WNDPROC spied_procedure = nullptr;
std::vector<win::UINT> measured_heights;

win::LRESULT spy_on_measures(win::HWND hwnd, win::UINT message, win::WPARAM w_param, win::LPARAM l_param) {
    // The real procedure runs first, because it is what fills in the height that is read below.
    win::LRESULT answer = win::CallWindowProc(spied_procedure, hwnd, message, w_param, l_param);
    if (message == win::WM_MEASUREITEM)
        measured_heights.push_back(reinterpret_cast<win::MEASUREITEMSTRUCT*>(l_param)->itemHeight);
    return answer;
}

TEST_F(MenuApp, AnItemKeepsItsOwnFontOnceTheApplicationFreesItsRecord) {
    start(true);
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize;
    spec.face = uiString{const_cast<char*>("Courier"), -1, 0};
    spec.size = 3600;
    uiFont* large = _UIFNLK(context, &spec);
    ASSERT_NE(large, nullptr);
    uiMenuItemAttrs styled = command("Large", 1, uiMiFont);
    styled.font = large;
    Menu first;
    first.sub("Type", std::move(Menu().add(styled).add(command("Plain", 2))));
    uiMenuDesc first_desc = first.desc();
    uiWindow* a = document("First", &first_desc);
    ASSERT_NE(a, nullptr);

    // The item's font comes back as a copy of its own that the item free operation gives back.
    uiMenuItemAttrs got{};
    got.mask = uiMiFont | uiMiLabel;
    ASSERT_EQ(_UIWNGI(context, a, 1, &got), uiOk);
    ASSERT_TRUE(got.mask & uiMiFont);
    ASSERT_NE(got.font, nullptr);
    // A different pointer proves that the item does not hand out the application's own record, so
    // freeing the copy cannot touch it.
    EXPECT_NE(got.font, large);
    uiFontSpec read{};
    read.mask = uiFnSize | uiFnFace;
    ASSERT_EQ(_UIFNG(context, got.font, &read), uiOk);
    EXPECT_EQ(read.size, 3600u);
    _UIFNF(context, &read);
    uiMenuItemAttrs plain{};
    plain.mask = uiMiFont;
    // A font was asked for but this item has none. The call still succeeds, and it clears the bit
    // in the mask to say so.
    ASSERT_EQ(_UIWNGI(context, a, 2, &plain), uiOk);
    EXPECT_FALSE(plain.mask & uiMiFont);
    EXPECT_EQ(plain.font, nullptr);

    // A second menu made with that copy keeps drawing in the font after the application has freed it.
    uiMenuItemAttrs again = command("Again", 1, uiMiFont);
    again.font = got.font;
    Menu second;
    second.sub("Type", std::move(Menu().add(again).add(command("Plain", 2))));
    uiMenuDesc second_desc = second.desc();
    uiWindow* b = document("Second", &second_desc);
    ASSERT_NE(b, nullptr);
    // Freed only after the second window exists. What is measured below can then come only from a
    // font that the menu holds for itself.
    _UIMNIF(context, &got);
    EXPECT_EQ(got.font, nullptr);

    // The window layer measures the drop-down's entries as it opens it; Escape, waiting already, closes it.
    measured_heights.clear();
    win::HWND hwnd = native(b);
    spied_procedure = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(&spy_on_measures)));
    // Posted beforehand, because TrackPopupMenu runs a loop of its own and does not return until
    // the menu closes. Without a waiting key the test would stand still there.
    win::PostMessage(hwnd, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
    win::TrackPopupMenu(dropdown(bar_of(b), 0), 0, 10, 10, 0, hwnd, nullptr);
    win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(spied_procedure));
    ASSERT_GE(measured_heights.size(), 2u);  // each layout of the drop-down measures both
    // The entries are measured in menu order: index 0 is "Again" in the large font and index 1 is
    // "Plain". Had the item lost its font, both heights would be about the same.
    EXPECT_GT(measured_heights[0], 2 * measured_heights[1]);
    _UIWND(context, a);
    _UIWND(context, b);
    pump();
}

/// What an owner-drawn entry looked like when the window layer had it drawn: its rectangle's pixels by row.
struct DrawnEntry {
    win::RECT rect{};
    std::vector<std::vector<win::COLORREF>> pixels;
    // Coordinates count from the entry's own top left corner, not from the drop-down's, and there
    // is no bounds check: x and y must lie within the rectangle.
    win::COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
};
std::vector<DrawnEntry> drawn_entries;

win::LRESULT spy_on_drawing(win::HWND hwnd, win::UINT message, win::WPARAM w_param, win::LPARAM l_param) {
    // The entry is drawn by this call; the pixels below are read afterwards, while the device
    // context of the message is still valid.
    win::LRESULT answer = win::CallWindowProc(spied_procedure, hwnd, message, w_param, l_param);
    if (message != win::WM_DRAWITEM) return answer;
    const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(l_param);
    DrawnEntry entry{draw->rcItem, {}};
    // The rectangle is in drop-down coordinates, so for the second entry y does not begin at 0.
    // Appending row by row shifts it to the entry's own origin.
    for (int y = draw->rcItem.top; y < draw->rcItem.bottom; ++y) {
        entry.pixels.emplace_back();
        for (int x = draw->rcItem.left; x < draw->rcItem.right; ++x)
            entry.pixels.back().push_back(win::GetPixel(draw->hDC, x, y));
    }
    drawn_entries.push_back(std::move(entry));
    // Once the drop-down is drawn it can close.
    win::PostMessage(hwnd, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
    return answer;
}

TEST_F(MenuApp, DisabledIconsAreGreyedAndRightToLeftMenusStartAtTheRight) {
    constexpr int side = 16, margin = 8;
    const win::COLORREF ink = win::RGB(0x10, 0x20, 0x30);
    // An opaque icon of a single colour: the low 24 bits are the same 10, 20, 30 as `ink`, so
    // every icon pixel has a known value.
    std::vector<uint32_t> pixels(side * side, 0xFF102030);
    ASSERT_TRUE(win::AddIconResource(7, "ink", win::CreateIconFromPixels(side, side, pixels.data(), true)));
    for (bool right_to_left : {false, true}) {
        SCOPED_TRACE(right_to_left ? "right to left" : "left to right");
        if (right_to_left) {
            // The second round changes the reading direction of the running application and makes
            // a new window, without starting the window system a second time.
            uiAppAttrs order{};
            order.mask = uiAppTextOrder;
            order.text_order = uiOrderRightToLeft;
            ASSERT_EQ(_UIAPS(context, &order), uiOk);
        } else {
            start(true);
        }
        uiMenuItemAttrs on = command("Ink", 1, uiMiIcon), off = command("Ink", 2, uiMiIcon | uiMiEnabled);
        on.icon = off.icon = uiString{const_cast<char*>("ink"), -1, 0};
        off.enabled = 0;
        Menu own;
        own.sub("Look", std::move(Menu().add(on).add(off)));
        uiMenuDesc desc = own.desc();
        uiWindow* window = document("Look", &desc);
        ASSERT_NE(window, nullptr);
        drawn_entries.clear();
        win::HWND hwnd = native(window);
        spied_procedure = reinterpret_cast<win::WNDPROC>(
            win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(&spy_on_drawing)));
        win::TrackPopupMenu(dropdown(bar_of(window), 0), 0, 10, 10, 0, hwnd, nullptr);
        win::SetWindowLong(hwnd, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(spied_procedure));
        ASSERT_GE(drawn_entries.size(), 2u);
        const DrawnEntry& enabled = drawn_entries[0];
        const DrawnEntry& disabled = drawn_entries[1];
        const int width = enabled.rect.right - enabled.rect.left, height = enabled.rect.bottom - enabled.rect.top;
        // Read from left to right, the icon begins 8 pixels in. From right to left it ends 8
        // pixels before the edge, so it begins at width - 24. Vertically it is centred: a height
        // of 20 would put it at row 2.
        const int left = right_to_left ? width - margin - side : margin, top = (height - side) / 2;
        // Sampled in the first row but one, near the edge away from the icon, where neither the
        // icon nor the border column can be hit.
        const win::COLORREF background = enabled.at(right_to_left ? 1 : width - 2, 1);
        // In full on the enabled entry; on the disabled one every other pixel, in a checkerboard, lightened by
        // the background.
        int lit[2] = {}, unchanged[2] = {};
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                ASSERT_EQ(enabled.at(left + x, top + y), ink) << x << "," << y;
                win::COLORREF pixel = disabled.at(left + x, top + y);
                // The parity of x + y tells the two colours of a checkerboard apart, so each
                // counter covers 128 of the 256 pixels. Lightened means the bitwise or of ink and
                // background.
                lit[(x + y) % 2] += pixel == (ink | background);
                unchanged[(x + y) % 2] += pixel == ink;
            }
        }
        const int half = side * side / 2;
        // Either colour of the board may be the lightened one, as long as it is so throughout:
        // counts of 128 and 0 lightened with 0 and 128 unchanged pass, and so does the reverse.
        EXPECT_TRUE((lit[0] == half && unchanged[1] == half) || (lit[1] == half && unchanged[0] == half))
            << lit[0] << " " << lit[1] << " " << unchanged[0] << " " << unchanged[1];
        // The leading margin is on the reading side: nothing is drawn in the other side's first columns.
        const int far = right_to_left ? margin : width - margin - side;
        // Checks the mirrored place of the icon, over the full height of the entry: columns width
        // - 24 to width - 9 when reading from the left, 8 to 23 when reading from the right.
        for (int y = 0; y < height; ++y)
            for (int x = far; x < far + side; ++x) ASSERT_EQ(enabled.at(x, y), background) << x << "," << y;
        _UIWND(context, window);
        pump();
    }
}

TEST_F(MenuApp, AFontChosenThroughAWindowsMenuGoesToThatWindow) {
    start(true);
    Menu own;
    own.sub("Text", std::move(Menu().add(standard(uiCmdFont1))));
    uiMenuDesc desc = own.desc();
    uiWindow* owner = document("Owner", &desc);
    // Made after Owner and shown, so it is the active window while the command is given for Owner.
    // The two must differ, or the target and the font could not be told apart.
    uiWindow* active = document("Active", nullptr);
    ASSERT_TRUE(owner && active);
    pump();
    ASSERT_EQ(_UIWSGA(context), active);
    font_choices.clear();
    // Enter, waiting already, closes the font dialog with OK; the dialog edits the active window's font.
    win::testing::Key(win::VK_RETURN);
    // Runs the command by its id for a given window, without a native menu, and returns once the
    // dialog has closed. The event is therefore recorded without a pump.
    ASSERT_EQ(_UIWNMNO(context, owner, uiCmdFont1), uiOk);
    ASSERT_EQ(font_choices.size(), 1u);
    // Two windows take part: the report goes to the one whose menu was used, while the font record
    // in it is the active window's.
    EXPECT_EQ(font_choices[0].target, owner);
    EXPECT_EQ(font_choices[0].record, _UIWNGF(context, active));
}

// ---- pop-up menus

struct PopupApp : MenuApp {
    // Set by a test that makes a pop-up menu; TearDown then destroys it. A test that makes another
    // one has to destroy that itself.
    uiPullDown* pulldown = nullptr;
    // The pop-up goes first, while the window system is still up. MenuApp::TearDown stops that.
    void TearDown() override {
        if (pulldown) {
            EXPECT_EQ(_UIPUD(context, pulldown), uiOk);
        }
        MenuApp::TearDown();
    }
    win::HMENU native_dropdown() { return pulldown->dropdown; }
};

TEST_F(PopupApp, ItemsAreWrappedAndCutToThePopupFields) {
    start(true);
    uiMenuItemAttrs open = command("Open", 1, uiMiMnemonic | uiMiAccelerator | uiMiIcon);
    open.mnemonic = 'p';
    open.accelerator = uiKey{0, 'O', uiModControl, 0};
    open.icon = uiString{const_cast<char*>("folder"), -1, 0};
    Menu items;
    items.add(open).add(separator()).add(standard(uiCmdCut));
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    a.menu = items.desc();
    pulldown = _UIPUC(context, &a);
    ASSERT_NE(pulldown, nullptr);
    // No mnemonic is marked in a pop-up, not even a standard one; the accelerator and icon are gone.
    EXPECT_EQ(entries(native_dropdown()), (Strings{"Open", "-", "Cut\tControl+X"}));

    uiPuAttrs got{};
    // The button was not set when the menu was made, so what comes back for it is the default, the
    // right one.
    got.mask = uiPuMenu | uiPuButton;
    ASSERT_EQ(_UIPUG(context, pulldown, &got), uiOk);
    EXPECT_EQ(got.button, uiButtonRight);
    // Although three items were given, the description comes back as one title that has them as
    // its drop-down. The toolkit keeps a pop-up as a bar of a single title.
    ASSERT_EQ(got.menu.nitems, 1);
    ASSERT_TRUE(got.menu.items[0]->mask & uiMiSubmenu);
    const uiMenuDesc& inner = got.menu.items[0]->submenu;
    ASSERT_EQ(inner.nitems, 3);
    EXPECT_FALSE(inner.items[0]->mask & (uiMiIcon | uiMiAccelerator));
    // Given back, the description nests the items one level deeper.
    uiPuAttrs again{};
    again.mask = uiPuMenu;
    again.menu = got.menu;
    ASSERT_EQ(_UIPUS(context, pulldown, &again), uiOk);
    // Freed only after the set above, whose description still points into `got`.
    _UIPUF(context, &got);
    EXPECT_EQ(win::GetMenuItemCount(native_dropdown()), 1);

    uiMenuItemAttrs wrapper{};
    wrapper.mask = uiMiSubmenu | uiMiId;
    ASSERT_EQ(_UIPUGI(context, pulldown, 0, &wrapper), uiOk);
    EXPECT_TRUE(wrapper.mask & uiMiSubmenu);
    // Two nested titles exist now, and id 0 finds the outer one: its drop-down has a single entry,
    // the inner title. The inner one would have shown three.
    EXPECT_EQ(wrapper.submenu.nitems, 1);
    _UIPUIF(context, &wrapper);
    uiMenuItemAttrs none{};
    none.mask = uiMiLabel;
    EXPECT_EQ(_UIPUGI(context, pulldown, 99, &none), uiFailed);
}

TEST_F(PopupApp, ItemUpdatesHideShowAndRelabelEntries) {
    start(true);
    uiMenuItemAttrs font2 = standard(uiCmdFont2);
    // Both font items are disabled: the bit is set and `enabled` is 0. They share one native entry
    // at position 6, which is therefore grey until one of them is enabled.
    font2.mask |= uiMiEnabled;
    uiMenuItemAttrs font3 = standard(uiCmdFont3);
    font3.mask |= uiMiEnabled;
    Menu items;
    items.add(command("Alpha", 1))
        .add(separator())
        .add(command("Beta", 2))
        .add(separator())
        .add(command("Gamma", 3))
        .add(separator())
        .add(font2)
        .add(font3);
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    a.menu = items.desc();
    pulldown = _UIPUC(context, &a);
    ASSERT_NE(pulldown, nullptr);
    EXPECT_TRUE(state_at(native_dropdown(), 6) & win::MF_GRAYED);

    uiMenuItemAttrs change{};
    change.mask = uiMiHidden;
    change.hidden = 1;
    ASSERT_EQ(_UIPUSI(context, pulldown, 2, &change), uiOk);
    // With Beta hidden its two separators meet and are shown as one. The items themselves are
    // kept, so both are back when Beta is shown again.
    EXPECT_EQ(entries(native_dropdown()), (Strings{"Alpha", "-", "Gamma", "-", "Font..."}));
    change.mask = uiMiLabel;
    change.label = uiString{const_cast<char*>("B&eta"), -1, 0};
    // A hidden item takes a new label without any change on the screen; the label appears with the
    // item further down, its ampersand doubled.
    ASSERT_EQ(_UIPUSI(context, pulldown, 2, &change), uiOk);
    EXPECT_EQ(entries(native_dropdown()), (Strings{"Alpha", "-", "Gamma", "-", "Font..."}));
    change.mask = uiMiHidden;
    change.hidden = 0;
    ASSERT_EQ(_UIPUSI(context, pulldown, 2, &change), uiOk);
    EXPECT_EQ(entries(native_dropdown()), (Strings{"Alpha", "-", "B&&eta", "-", "Gamma", "-", "Font..."}));

    // `change` still holds the label and hidden values of the earlier calls. Only the mask decides
    // what is applied, so it is set anew before each update.
    change.mask = uiMiEnabled;
    change.enabled = 1;
    ASSERT_EQ(_UIPUSI(context, pulldown, uiCmdFont3, &change), uiOk);
    EXPECT_FALSE(state_at(native_dropdown(), 6) & win::MF_GRAYED);
    EXPECT_EQ(_UIPUSI(context, pulldown, 42, &change), uiFailed);

    uiMenuItemAttrs label{};
    label.mask = uiMiLabel | uiMiHidden;
    label.type = 77;  // not asked for: left as it was
    ASSERT_EQ(_UIPUGI(context, pulldown, 2, &label), uiOk);
    // The raw label again, with one ampersand, although the native entry shows "B&&eta".
    EXPECT_EQ(std::string(label.label.text, label.label.length), "B&eta");
    EXPECT_EQ(label.hidden, 0);
    EXPECT_EQ(label.type, 77);
    _UIPUIF(context, &label);
}

TEST_F(PopupApp, TheChosenCommandGoesToTheViewWithTheUserValue) {
    start(true);
    uiWindow* window = document("Popup", nullptr);
    uiView* content = _UIWNGC(context, window);
    uiViewAttrs callback{};
    callback.mask = uiVwCallback;
    callback.callback = record;
    ASSERT_EQ(_UIVWS(context, content, &callback), uiOk);
    Menu items;
    items.add(command("Rename", 5)).add(command("Delete", 6));
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    a.menu = items.desc();
    pulldown = _UIPUC(context, &a);
    ASSERT_NE(pulldown, nullptr);
    pump();
    seen.clear();
    // The keys wait in the queue before the menu opens, because _UIPUPOP returns only when it has
    // closed. The first Down goes to Rename and the second to Delete, id 6.
    win::testing::Key(win::VK_DOWN);
    win::testing::Key(win::VK_DOWN);
    win::testing::Key(win::VK_RETURN);
    ASSERT_EQ(_UIPUPOP(context, pulldown, content, 10, 10, 77), uiOk);
    // The call itself has returned by now; the chosen command reaches the view when the loop runs.
    pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, uiOpMenuCommand);
    EXPECT_EQ(seen[0].item, 6);
    EXPECT_EQ(seen[0].user_value, 77u);

    // In help mode the window it was popped up in hears the help request first.
    ASSERT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagHelpMode, 1), uiOk);
    pump();
    seen.clear();
    win::testing::Key(win::VK_DOWN);
    win::testing::Key(win::VK_RETURN);
    ASSERT_EQ(_UIPUPOP(context, pulldown, content, 10, 10, 78), uiOk);
    pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].op, uiOpWindowItemHelp);
    EXPECT_EQ(seen[0].item, 5);
    // The help request goes to the window that contains the view, while the command after it goes
    // to the view's own callback.
    EXPECT_EQ(seen[0].target, window);
    EXPECT_EQ(seen[1].op, uiOpMenuCommand);
    EXPECT_EQ(seen[1].user_value, 78u);

    uiPullDown* empty = _UIPUC(context, nullptr);
    ASSERT_NE(empty, nullptr);
    // Without attributes the pop-up has no items, and showing it reports a failure instead of
    // opening an empty menu.
    EXPECT_EQ(_UIPUPOP(context, empty, content, 0, 0, 1), uiSystemCallFailed);
    // Destroyed by hand, since the fixture knows only `pulldown`.
    EXPECT_EQ(_UIPUD(context, empty), uiOk);
}

TEST_F(PopupApp, EditCommandsFollowAReadOnlyEditWithASelection) {
    start(true);
    uiWindow* window = document("Notes", nullptr);
    win::SetActiveWindow(native(window));
    pump();
    ASSERT_EQ(_UIWSGA(context), window);
    uiView* content = _UIWNGC(context, window);
    // A view over a read-only edit control of the window layer, its text partly selected.
    win::HWND edit = win::CreateWindow("edit", "read only text", win::WS_CHILD | win::WS_VISIBLE | win::ES_READONLY, 0,
                                       0, 120, 20, native(window), 0, 0, nullptr);
    ASSERT_NE(edit, 0);
    // Selects the characters from 0 up to 4. Start and end travel together in the last parameter,
    // the end in its high word.
    win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(0, 4));
    uiView* view = _UIVWC(context, nullptr, content, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    const win::HWND own = view->native_window;  // the view's own window, put back before the view goes
    // Puts the edit control in the view's place, so the toolkit asks that control about its
    // selection and whether it can be changed. The view's own window is kept in `own` and must be
    // put back.
    view->native_window = edit;
    Menu items;
    items.add(standard(uiCmdCut)).add(standard(uiCmdCopy)).add(standard(uiCmdPaste)).add(standard(uiCmdClear));
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    a.menu = items.desc();
    pulldown = _UIPUC(context, &a);
    ASSERT_NE(pulldown, nullptr);
    auto enabled = [&](uint16_t id) {
        uiMenuItemAttrs item{};
        item.mask = uiMiEnabled;
        EXPECT_EQ(_UIPUGI(context, pulldown, id, &item), uiOk);
        return item.enabled;
    };
    // The states are worked out as the menu is popped up, so each change of selection needs
    // another call before `enabled` is asked. The waiting Escape closes the menu at once.
    auto pop = [&] {
        win::testing::Key(win::VK_ESCAPE);
        EXPECT_EQ(_UIPUPOP(context, pulldown, content, 5, 5, 0), uiOk);
    };
    // Without a selection owner or edit target, all four are grey.
    pop();
    for (uint16_t id : {uiCmdCut, uiCmdCopy, uiCmdPaste, uiCmdClear}) EXPECT_EQ(enabled(id), 0) << id;
    ASSERT_EQ(_UISETA(context, view), uiOk);
    pop();
    EXPECT_EQ(enabled(uiCmdCopy), 1);
    // There is a selection, so Copy is possible, but Cut and Clear would change a read-only text
    // and stay grey.
    EXPECT_EQ(enabled(uiCmdCut), 0);
    EXPECT_EQ(enabled(uiCmdClear), 0);
    // An empty selection leaves nothing to copy.
    win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(2, 2));
    pop();
    EXPECT_EQ(enabled(uiCmdCopy), 0);
    ASSERT_EQ(_UISERL(context, view), uiOk);
    // The order matters: the selection is released first, then the view gets its own window back,
    // and only then is the edit control destroyed. Otherwise the view would be left with the
    // handle of a window that no longer exists.
    view->native_window = own;
    win::DestroyWindow(edit);
}

// With an empty clipboard Paste greys for a field as the edit target, but a target of another class leaves
// it as it is.
TEST_F(PopupApp, PasteFollowsTheClipboardOnlyForTheEditControlsClasses) {
    start(true);
    uiWindow* window = document("Notes", nullptr);
    win::SetActiveWindow(native(window));
    pump();
    ASSERT_EQ(_UIWSGA(context), window);
    uiView* content = _UIWNGC(context, window);
    uiView* field = _UIFIC(context, content, nullptr, nullptr);
    uiView* plain = _UIVWC(context, nullptr, content, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::CloseClipboard();
    Menu items;
    items.add(standard(uiCmdPaste));
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    a.menu = items.desc();
    pulldown = _UIPUC(context, &a);
    ASSERT_NE(pulldown, nullptr);
    // The field comes first on purpose of the check: its round greys Paste, and the plain view's
    // round must then find it enabled again, so the grey does not stick to the item.
    const struct {
        uiView* target;
        int enabled;
    } cases[] = {{field, 0}, {plain, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(_UITGTA(context, c.target), uiOk);
        win::testing::Key(win::VK_ESCAPE);
        EXPECT_EQ(_UIPUPOP(context, pulldown, content, 5, 5, 0), uiOk);
        uiMenuItemAttrs item{};
        item.mask = uiMiEnabled;
        EXPECT_EQ(_UIPUGI(context, pulldown, uiCmdPaste, &item), uiOk);
        EXPECT_EQ(item.enabled, c.enabled) << (c.target == field ? "field" : "plain view");
    }
    ASSERT_EQ(_UITGRE(context, window), uiOk);
}

TEST_F(PopupApp, TheCommandTableHoldsTwelveBitsOfSlots) {
    start(true);
    // 4096 is two to the twelfth, one more than the table can hold with slot 0 kept back. The
    // items all have id 1, as it is the slot and not the id that must be unique.
    std::deque<uiMenuItemAttrs> many(4096, command("Item", 1));
    std::vector<uiMenuItemAttrs*> pointers;
    for (auto& item : many) pointers.push_back(&item);
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    // Slot 0 is never given out: 4095 command items fit, one more does not.
    a.menu = uiMenuDesc{4096, pointers.data()};
    EXPECT_EQ(_UIPUC(context, &a), nullptr);
    a.menu = uiMenuDesc{4095, pointers.data()};
    // This succeeds only if the attempt above gave back whatever slots it had taken before it
    // failed, since the whole table is needed.
    pulldown = _UIPUC(context, &a);
    ASSERT_NE(pulldown, nullptr);
    for (int i = 0; i < win::GetMenuItemCount(native_dropdown()); ++i)
        ASSERT_EQ(win::GetMenuItemID(native_dropdown(), i) & 0xF000u, 0x3000u);
    uiPuAttrs one{};
    one.mask = uiPuMenu;
    one.menu = uiMenuDesc{1, pointers.data()};
    // Even a single item fails here: the new menu is built while the old one still holds all 4095
    // slots.
    EXPECT_EQ(_UIPUS(context, pulldown, &one), uiFailed);
}

TEST_F(PopupApp, APopupMenuLeftAliveGoesWithTheWindowSystem) {
    start(true);
    Menu items;
    items.add(command("Keep", 1)).add(typed("Mark", 2, uiItemCheck));
    uiPuAttrs a{};
    a.mask = uiPuMenu;
    a.menu = items.desc();
    // Kept in a local variable and not in `pulldown`, so TearDown does not destroy it and the
    // window-system stop finds it still alive.
    uiPullDown* kept = _UIPUC(context, &a);
    ASSERT_NE(kept, nullptr);
    // The leak checker sees whether its items went with the window-system stop.
    EXPECT_EQ(_UIPUS(context, reinterpret_cast<uiPullDown*>(&a), &a), uiWrongState);
}

TEST(MenuCharacters, FirstCharacterCodes) {
    // Stays null: these character functions are called without a started application, which is why
    // this is a plain TEST without the fixture.
    yvContext* context = nullptr;
    // A code is written on failure too: the first byte of the text, or 0 for an empty one. In a
    // good case the bytes are joined with the first on top, so 82 A0 becomes 0x82A0 and the "x"
    // after it is left alone.
    const struct {
        const char* text;
        uint16_t charset;
        uiStatus status;
        uint32_t code;
    } cases[] = {
        {"\xC3\xA9t\xC3\xA9", 2000, uiOk, 0xC3A9},  // a UTF-8 character's bytes as one number
        {"\xFFx", 2000, uiFailed, 0xFF},
        {"\xE9t", 31, uiOk, 0xE9},
        {"\xE2\x82", 2000, uiFailed, 0xE2},  // cut short
        // A double-byte character of a multibyte set is one code; a set that is not known gives its first byte.
        {"\x82\xA0x", 832, uiOk, 0x82A0},
        {"\x82\xA0x", 9999, uiFailed, 0x82},
        {"\xE9", 1, uiFailed, 0xE9},  // no character of ASCII
        {"", 2000, uiFailed, 0},      // nothing to decode, in any set
        {"", 31, uiFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t code = 0;
        EXPECT_EQ(_UITXGC(context, c.text, c.charset, &code), c.status);
        EXPECT_EQ(code, c.code);
        // A failed code stands for no character, so there is nothing to write back.
        if (c.status != uiOk) continue;
        // The code writes back as the character's bytes.
        char back[4] = {};
        const uint16_t written = _UITXPC(context, back, sizeof back, c.charset, code);
        // Only as many bytes as were written are compared, because the text may go on: for "été"
        // the code 0xC3A9 writes two bytes of the five.
        EXPECT_EQ(std::string(back, written), std::string(c.text, written));
        // The length that is written must agree with the length the toolkit finds when it steps
        // over the character in the text.
        EXPECT_EQ(written, _UITXNC(context, c.text, c.charset));
    }
}

}  // namespace
