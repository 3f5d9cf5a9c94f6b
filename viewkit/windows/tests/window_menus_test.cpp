// Menu bars of windows and of the window system, and the frame's Window menu listing its documents.
#include <algorithm>

#include "window_fixture.h"

namespace window_tests {
namespace {

constexpr uint16_t open_id = 0x101, report_id = 0x102, gone_id = 0x103, about_id = 0x104;

struct Menus : WindowSystem {
    MenuBuilder file, bar;

    uiMenuDesc document_menu() {
        file = MenuBuilder{};
        bar = MenuBuilder{};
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
    EXPECT_EQ(std::string(inner.items[1]->label.text, inner.items[1]->label.length), "R&D report");
    EXPECT_EQ(inner.items[2]->enabled, 0);
    _UIMNF(context, &got);

    uiMenuItemAttrs item{};
    item.mask = uiMiLabel | uiMiEnabled;
    ASSERT_EQ(_UIWNGI(context, window, report_id, &item), uiOk);
    EXPECT_EQ(std::string(item.label.text, item.label.length), "R&D report");
    EXPECT_EQ(item.enabled, 1);
    _UIMNIF(context, &item);
    uiMenuItemAttrs unknown{};
    unknown.mask = uiMiLabel;
    EXPECT_NE(_UIWNGI(context, window, 0x999, &unknown), uiOk);
    EXPECT_EQ(_UIWNGI(context, plain, report_id, &unknown), uiFailed);

    // Shown, a top-level document carries its bar on its own native window.
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    EXPECT_NE(win::GetMenu(native(window)), 0);
}

TEST_F(Menus, PerformingAnItemRunsOnlyEnabledOnesAndChangingItTakesEffect) {
    start(true);
    uiWindow* window = document_with_menu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(_UIWNMNO(context, window, gone_id), uiNotEnabled);
    EXPECT_EQ(_UIWNMNO(context, window, 0x999), uiMissing);
    serve();
    EXPECT_EQ(log.count(uiOpWindowCommand), 0);
    EXPECT_EQ(_UIWNMNO(context, window, open_id), uiOk);
    serve();
    ASSERT_EQ(log.count(uiOpWindowCommand), 1);
    EXPECT_EQ(log.events.back().item, open_id);

    uiMenuItemAttrs enable{};
    enable.mask = uiMiEnabled;
    enable.enabled = 1;
    ASSERT_EQ(_UIWNSI(context, window, gone_id, &enable), uiOk);
    EXPECT_EQ(_UIWNMNO(context, window, gone_id), uiOk);
    serve();
    EXPECT_EQ(log.count(uiOpWindowCommand), 2);
    EXPECT_EQ(log.events.back().item, gone_id);

    // Only documents carry a bar of their own.
    uiWindow* dialog = make(3);
    uiMenuDesc menu = document_menu();
    EXPECT_EQ(_UIWNSM(context, dialog, &menu), uiOk);
    uiMenuDesc got{};
    ASSERT_EQ(_UIWNGM(context, dialog, &got), uiOk);
    EXPECT_EQ(got.nitems, 0);
    EXPECT_EQ(_UIWNSI(context, dialog, open_id, &enable), uiFailed);
}

TEST_F(Menus, TheWindowSystemsMenuBarServesDocumentsThatHaveNone) {
    MenuBuilder help, root_bar;
    help.item("&About", about_id).item("Later", gone_id, false);
    root_bar.submenu("&Help", 0x200, help);
    uiMenuDesc description = root_bar.description();
    start(true, &description);
    uiWindow* window = make(uiWindowDocument);
    ASSERT_EQ(_UIWNSH(context, window), uiOk);
    EXPECT_NE(win::GetMenu(native(window)), 0);
    uiMenuDesc got{};
    ASSERT_EQ(_UIWSGM(context, &got), uiOk);
    EXPECT_EQ(got.nitems, 1);
    _UIMNF(context, &got);

    EXPECT_EQ(_UIWSMNO(context, gone_id), uiNotEnabled);
    uiMenuItemAttrs relabel{};
    relabel.mask = uiMiLabel;
    relabel.label = text("&About this");
    ASSERT_EQ(_UIWSSI(context, about_id, &relabel), uiOk);
    uiMenuItemAttrs item{};
    item.mask = uiMiLabel;
    ASSERT_EQ(_UIWSGI(context, about_id, &item), uiOk);
    EXPECT_EQ(std::string(item.label.text, item.label.length), "&About this");
    _UIMNIF(context, &item);

    // Commands of the window system's bar reach its callback while a loop runs.
    uint16_t stopped = 0;
    uiEvent go{};
    go.op = 0x8001;
    auto perform = [](yvContext* context, uiEvent* event, uintptr_t) {
        if (event->op != 0x8001) return;
        EXPECT_EQ(_UIWSMNO(context, about_id), uiOk);
    };
    uiWindowAttrs a{};
    a.mask = uiWnCallback;
    a.callback = perform;
    ASSERT_EQ(_UIWNS(context, window, &a), uiOk);
    ASSERT_EQ(_UIEQWN(context, window, &go, sizeof go), uiOk);
    ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    int commands = 0;
    for (const Seen& s : ws_log.events) commands += s.op == uiOpAppCommand && s.item == about_id;
    EXPECT_EQ(commands, 1);

    ASSERT_EQ(_UIWSSM(context, nullptr), uiOk);
    EXPECT_EQ(_UIWSMNO(context, about_id), uiMissing);
}

/// The labels of a native menu's entries.
std::vector<std::string> entries(win::HMENU menu) {
    std::vector<std::string> out;
    for (int i = 0; i < win::GetMenuItemCount(menu); ++i) {
        char label[80] = {};
        win::GetMenuString(menu, static_cast<win::UINT>(i), label, sizeof label, win::MF_BYPOSITION);
        out.push_back(label);
    }
    return out;
}

/// The drop-down of a bar that lists the frame's documents, or 0.
win::HMENU document_list(win::HMENU bar) {
    for (int i = 0; i < win::GetMenuItemCount(bar); ++i)
        if (win::HMENU sub = win::GetSubMenu(bar, i)) {
            const std::vector<std::string> labels = entries(sub);
            if (std::find(labels.begin(), labels.end(), "&1 sheet 1") != labels.end() ||
                std::find(labels.begin(), labels.end(), "&1. sheet 1") != labels.end())
                return sub;
        }
    return 0;
}

int numbered(const std::vector<std::string>& labels) {
    int n = 0;
    for (const std::string& label : labels)
        n += label.size() > 2 && label[0] == '&' && label[1] >= '1' && label[1] <= '9' && label.find("sheet") != std::string::npos;
    return n;
}

TEST_F(Menus, TenDocumentsGiveTheWindowMenuItsMoreWindowsEntry) {
    MenuBuilder window_menu, root_bar;
    window_menu.item("&Tile", 0x300);
    root_bar.submenu("&Window", uiCmdWindow, window_menu);
    uiMenuDesc description = root_bar.description();
    start(false, &description);
    std::vector<uiWindow*> documents;
    for (int i = 0; i < 10; ++i) {
        uiWindowAttrs a{};
        a.mask = uiWnTitle;
        const std::string title = "sheet " + std::to_string(i + 1);
        a.title = text(title.c_str());
        documents.push_back(_UIWNC(context, &a));
        ASSERT_NE(documents.back(), nullptr);
        ASSERT_EQ(_UIWNSH(context, documents.back()), uiOk);
    }
    // Every document is a child of the frame's document area.
    uiNativeSystem handles{};
    ASSERT_EQ(_UI0MGNS(context, &handles), uiOk);
    for (uiWindow* document : documents) EXPECT_EQ(win::GetParent(native(document)), handles.mdi_client);

    win::HMENU list = document_list(win::GetMenu(native(root())));
    ASSERT_NE(list, 0);
    std::vector<std::string> labels = entries(list);
    EXPECT_EQ(numbered(labels), 9);
    EXPECT_EQ(labels.back(), "&More Windows...");

    // Destroying one takes the entry away again.
    ASSERT_EQ(_UIWND(context, documents[9]), uiOk);
    serve();
    list = document_list(win::GetMenu(native(root())));
    ASSERT_NE(list, 0);
    labels = entries(list);
    EXPECT_EQ(numbered(labels), 9);
    EXPECT_NE(labels.back(), "&More Windows...");
}

}  // namespace
}  // namespace window_tests
