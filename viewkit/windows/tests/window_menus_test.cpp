// Menu bars of windows and of the window system, and the frame's Window menu listing its documents.
#include "window_fixture.h"

namespace window_tests {
namespace {

constexpr uint16_t open_id = 0x101, report_id = 0x102, gone_id = 0x103, about_id = 0x104;

struct Menus : WindowSystem {
    // Members rather than locals, because the description that document_menu() returns points into
    // both builders.
    MenuBuilder file, bar;

    // Starting from fresh builders lets a test call this twice, but descriptions returned earlier
    // no longer hold after the second call.
    uiMenuDesc document_menu() {
        file = MenuBuilder{};
        bar = MenuBuilder{};
        // The tests rely on these positions in the native submenu: 0 for open_id, 1 for report_id
        // and 2 for gone_id, the one that starts disabled. The file menu is filled before the bar
        // takes its description.
        file.item("&Open", open_id).item("R&D report", report_id).item("Gone", gone_id, false);
        bar.submenu("&File", 0x100, file);
        return bar.description();
    }

    uiWindow* document_with_menu() {
        uiMenuDesc menu = document_menu();
        uiWindowAttrs a{};
        a.mask = uiWnCallback | uiWnMenu | uiWnTitle;
        a.callback = record;
        a.userdata = reinterpret_cast<uintptr_t>(&log);
        a.menu = menu;
        a.title = text("letters");
        return _UIWNC(context, &a);
    }
};

TEST_F(Menus, AWindowsMenuBarComesBackAsItWasGiven) {
    start(true);
    uiWindow* plain = make(uiWindowDocument);
    // Filled with a false count and a pointer that is not null, so that the zero and the null
    // below can only have been written by the call.
    uiMenuDesc none{7, reinterpret_cast<uiMenuItemAttrs**>(&none)};
    ASSERT_EQ(_UIWNGM(context, plain, &none), uiOk);
    EXPECT_EQ(none.nitems, 0);
    EXPECT_EQ(none.items, nullptr);

    uiWindow* window = document_with_menu();
    ASSERT_NE(window, nullptr);
    uiMenuDesc got{};
    ASSERT_EQ(_UIWNGM(context, window, &got), uiOk);
    ASSERT_EQ(got.nitems, 1);
    ASSERT_TRUE(got.items[0]->mask & uiMiSubmenu);
    const uiMenuDesc& inner = got.items[0]->submenu;
    ASSERT_EQ(inner.nitems, 3);
    // The label is read with its length instead of relying on a terminator, and before _UIMNF
    // releases the menu.
    EXPECT_EQ(std::string(inner.items[1]->label.text, inner.items[1]->label.length), "R&D report");
    EXPECT_EQ(inner.items[2]->enabled, 0);
    EXPECT_FALSE(inner.items[2]->mask & uiMiSubmenu);
    _UIMNF(context, &got);

    uiMenuItemAttrs item{};
    // The mask asks for two fields only. The id and state set below are markers that must survive
    // the call, and the mask itself must come back unchanged.
    item.mask = uiMiLabel | uiMiEnabled;
    item.id = 0x4321;  // not asked for: left as it was
    item.state = 7;
    ASSERT_EQ(_UIWNGI(context, window, report_id, &item), uiOk);
    EXPECT_EQ(std::string(item.label.text, item.label.length), "R&D report");
    EXPECT_EQ(item.enabled, 1);
    EXPECT_EQ(item.id, 0x4321);
    EXPECT_EQ(item.state, 7);
    EXPECT_EQ(item.mask, uint32_t(uiMiLabel | uiMiEnabled));
    _UIMNIF(context, &item);
    // Reading fails with uiFailed both for an id that the menu lacks and for a window that has no
    // menu at all.
    EXPECT_EQ(_UIWNGI(context, window, 0x999, &item), uiFailed);
    EXPECT_EQ(_UIWNGI(context, plain, report_id, &item), uiFailed);

    // The native menu shows the ampersand as itself, marks the first character as the mnemonic, and greys the
    // disabled item.
    win::HMENU shown = win::GetSubMenu(win::GetMenu(native(window)), 0);
    ASSERT_NE(shown, 0);
    char label[32] = {};
    win::GetMenuString(shown, 1, label, sizeof label, win::MF_BYPOSITION);
    // For "R&D report" the first letter gains an ampersand and the inner one is doubled, which
    // native menus draw as a single plain character.
    EXPECT_STREQ(label, "&R&&D report");
    EXPECT_TRUE(win::GetMenuState(shown, 2, win::MF_BYPOSITION) & win::MF_GRAYED);
}

TEST_F(Menus, PerformingAnItemRunsOnlyEnabledOnesAndChangingItTakesEffect) {
    start(true);
    uiWindow* window = document_with_menu();
    ASSERT_NE(window, nullptr);
    // A disabled item and an unknown id give different results, uiNotEnabled and uiMissing, and
    // neither sends a command.
    EXPECT_EQ(_UIWNMNO(context, window, gone_id), uiNotEnabled);
    EXPECT_EQ(log.count(uiOpWindowCommand), 0);
    EXPECT_EQ(_UIWNMNO(context, window, 0x999), uiMissing);
    EXPECT_EQ(_UIWNMNO(context, window, open_id), uiOk);
    // No serve() stands between the call and this check: the command reaches the callback before
    // _UIWNMNO returns.
    ASSERT_EQ(log.count(uiOpWindowCommand), 1);
    EXPECT_EQ(log.events.back().item, open_id);

    uiMenuItemAttrs enable{};
    enable.mask = uiMiEnabled;
    enable.enabled = 1;
    ASSERT_EQ(_UIWNSI(context, window, gone_id, &enable), uiOk);
    win::HMENU file_menu = win::GetSubMenu(win::GetMenu(native(window)), 0);
    EXPECT_FALSE(win::GetMenuState(file_menu, 2, win::MF_BYPOSITION) & win::MF_GRAYED);
    // Choosing it from the native menu (its command number) reaches the window like performing it.
    win::SendMessage(native(window), win::WM_COMMAND, win::GetMenuItemID(file_menu, 2), 0);
    // The message used the number that the native menu holds at position 2, not gone_id, and still
    // the event carries gone_id. The toolkit has to map native command numbers back to its own
    // ids.
    EXPECT_EQ(log.count(uiOpWindowCommand), 2);
    EXPECT_EQ(log.events.back().item, gone_id);

    // A window of type 3 accepts a menu bar with uiOk but keeps none: reading it back gives zero
    // items, and changing one of its items fails.
    uiWindow* dialog = make(3);
    uiMenuDesc menu = document_menu();
    EXPECT_EQ(_UIWNSM(context, dialog, &menu), uiOk);
    uiMenuDesc got{};
    ASSERT_EQ(_UIWNGM(context, dialog, &got), uiOk);
    EXPECT_EQ(got.nitems, 0);
    EXPECT_EQ(_UIWNSI(context, dialog, open_id, &enable), uiFailed);
}

TEST_F(Menus, TheWindowSystemsMenuBarServesDocumentsThatHaveNone) {
    // These builders have to live until start() has read the description, which points into them.
    MenuBuilder help, root_bar;
    help.item("&About", about_id).item("Later", gone_id, false);
    root_bar.submenu("&Help", 0x200, help);
    uiMenuDesc description = root_bar.description();
    start(true, &description);
    uiWindow* window = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    // The document was made without a menu of its own, so this native bar can only come from the
    // window system.
    EXPECT_NE(win::GetMenu(native(window)), 0);
    uiMenuDesc got{};
    ASSERT_EQ(_UIWSGM(context, &got), uiOk);
    EXPECT_EQ(got.nitems, 1);
    _UIMNF(context, &got);

    EXPECT_EQ(_UIWSMNO(context, gone_id), uiNotEnabled);
    uiMenuItemAttrs relabel{};
    // Only the label is replaced. Read back, it has its ampersand just as it was given, not in the
    // form a native menu uses.
    relabel.mask = uiMiLabel;
    relabel.label = text("&About this");
    ASSERT_EQ(_UIWSSI(context, about_id, &relabel), uiOk);
    uiMenuItemAttrs item{};
    item.mask = uiMiLabel;
    ASSERT_EQ(_UIWSGI(context, about_id, &item), uiOk);
    EXPECT_EQ(std::string(item.label.text, item.label.length), "&About this");
    _UIMNIF(context, &item);

    // Commands of the window system's bar reach its callback, from a document's native menu as well.
    uint16_t stopped = 0;
    uiEvent go{};
    go.op = 0x8001;
    // The lambda captures nothing, since it has to become a plain callback pointer; the native
    // command number therefore travels in the user data. It runs inside the loop, where the window
    // system's callback can be reached.
    auto perform = [](yvContext* context, uiEvent* event, uintptr_t user_data) {
        if (event->op != 0x8001) return;
        EXPECT_EQ(_UIWSMNO(context, about_id), uiOk);
        win::HWND hwnd = _UI0MGWH(context, static_cast<uiWindow*>(event->target));
        win::SendMessage(hwnd, win::WM_COMMAND, static_cast<win::WPARAM>(user_data), 0);
    };
    uiWindowAttrs a{};
    a.mask = uiWnCallback;
    // Replaces record for this window, so its later events no longer go to log.
    a.callback = perform;
    // The About entry's command number, as the native menu sends it.
    a.userdata = win::GetMenuItemID(win::GetSubMenu(win::GetMenu(native(window)), 0), 0);
    // The callback has to be in place before the queued event is served by _UIWSRNB.
    ASSERT_EQ(_UIWNS(context, window, &a), uiOk);
    ASSERT_EQ(_UIEQWN(context, window, &go, sizeof go), uiOk);
    ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    int commands = 0;
    for (const Seen& s : ws_log.events) commands += s.op == uiOpAppCommand && s.item == about_id;
    // One command comes from the direct _UIWSMNO call and one from the WM_COMMAND message sent to
    // the document.
    EXPECT_EQ(commands, 2);

    // Passing null removes the bar. The items can then no longer be found, and the document that
    // borrowed the bar loses its native menu too.
    ASSERT_EQ(_UIWSSM(context, nullptr), uiOk);
    EXPECT_EQ(_UIWSMNO(context, about_id), uiMissing);
    EXPECT_EQ(win::GetMenu(native(window)), 0);
}

TEST_F(Menus, TenDocumentsGiveTheWindowMenuItsMoreWindowsEntry) {
    MenuBuilder window_menu, root_bar;
    window_menu.item("&Tile", 0x300);
    // The submenu carries the id uiCmdWindow, and it is the one in which the frame's document list
    // is looked for below.
    root_bar.submenu("&Window", uiCmdWindow, window_menu);
    uiMenuDesc description = root_bar.description();
    start(false, &description);
    std::vector<uiWindow*> documents;
    for (int i = 0; i < 10; ++i) {
        uiWindowAttrs a{};
        a.mask = uiWnTitle;
        const std::string title = "sheet " + std::to_string(i + 1);
        // The title string lives only for this pass of the loop, which covers the _UIWNC call that
        // reads it.
        a.title = text(title.c_str());
        documents.push_back(_UIWNC(context, &a));
        ASSERT_NE(documents.back(), nullptr);
        ASSERT_EQ(_UIWNSH(context, documents.back()), uiOk);
    }
    win::HMENU frame_menu = win::GetMenu(native(root()));
    ASSERT_NE(frame_menu, 0);
    win::HMENU list = win::GetSubMenu(frame_menu, 0);
    ASSERT_NE(list, 0);
    const int count = win::GetMenuItemCount(list);
    // Tile, a separator, the frame's Cascade, Tile and Arrange Icons, a separator, nine documents and the entry
    // for the rest.
    ASSERT_EQ(count, 1 + 1 + 3 + 1 + 9 + 1);
    char label[64] = {};
    win::GetMenuString(list, static_cast<win::UINT>(count - 1), label, sizeof label, win::MF_BYPOSITION);
    EXPECT_STREQ(label, "&More Windows...");
    win::GetMenuString(list, 6, label, sizeof label, win::MF_BYPOSITION);
    EXPECT_STREQ(label, "&1. sheet 1");

    // The entry lists them all; the next after the active one is chosen with the keyboard.
    uiNativeSystem handles{};
    ASSERT_EQ(_UI0MGNS(context, &handles), uiOk);
    // Showing the documents left a later one active. The first is activated here so that the
    // choice below starts from a known place.
    win::SendMessage(handles.mdi_client, win::WM_MDIACTIVATE, native(documents[0]), 0);
    ASSERT_EQ(_UIWSGA(context), documents[0]);
    // The keys are put in before the command is sent, because SendMessage returns only when the
    // choice has been made. Down moves from the first document to the second, and Return accepts
    // it.
    win::testing::Key(win::VK_DOWN);
    win::testing::Key(win::VK_RETURN, "\r");
    const win::UINT more = win::GetMenuItemID(list, count - 1);
    win::SendMessage(native(root()), win::WM_COMMAND, more, 0);
    EXPECT_EQ(_UIWSGA(context), documents[1]);

    // Destroying one takes the entry away again.
    ASSERT_EQ(_UIWND(context, documents[9]), uiOk);
    serve();
    // The submenu is fetched again after the events are served, instead of trusting the old
    // handle. With nine documents left, the sum is 15.
    list = win::GetSubMenu(win::GetMenu(native(root())), 0);
    EXPECT_EQ(win::GetMenuItemCount(list), 1 + 1 + 3 + 1 + 9);
}

}  // namespace
}  // namespace window_tests
