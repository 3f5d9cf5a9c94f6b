// Window-system and application settings, alerts and file dialogs saved and loaded.
#include "serial_fixture.h"

#include <string>

namespace {

// Saves settings structures as branches of the fixture's node tree, loads them into other
// structures and compares the two. In each structure a mask says which fields count: on saving it
// picks what is written, and after loading it tells what was found. Loaded strings and nested
// structures are given back through the release call that matches the load. The strings built for
// saving only point at literals, and their length of -1 has them measured.
uiString text(const char* value) {
    return uiString{const_cast<char*>(value), -1, 0};
}

using Settings = SerialTest;

void on_system(yvContext*, uiEvent*, uintptr_t) {}

TEST_F(Settings, WindowSystemSettingsComeBackWithTheirRootFrame) {
    // The pair ties the procedure to a name, which lets the loaded settings come back with the
    // same address.
    kazEventProcPair procedure{"on_system", on_system};
    _KAZUER(context, &procedure, 1);
    uiMenuItemAttrs quit{};
    quit.mask = uiMiType | uiMiId | uiMiLabel;
    quit.id = uiCmdExit;
    quit.label = text("E&xit");
    uiMenuItemAttrs* items[] = {&quit};
    uiMenuDesc menu{1, items};
    uiWindowAttrs frame{};
    frame.mask = uiWnTitle | uiWnSize | uiWnCanResize | uiWnIcon;
    frame.title = text("Orders");
    frame.iconname = text("orders");  // without an image: the root frame takes no icon
    // Only the width is given; the height stays 0 although the size bit covers both.
    frame.wd = 640;
    frame.canresize = 1;
    uiWsAttrs w{};
    w.mask = uiWsCallback | uiWsCursor | uiWsMenuBar | uiWsRootFrame | uiWsTopLevelDocs | uiWsReserved | uiWsTypeOver |
             uiWsOrder | uiWsSystemName;
    w.callback = on_system;
    w.cursor = text("arrow");
    w.menu_bar = &menu;
    w.root_frame = &frame;
    w.top_level_documents = 1;
    // This field and the order below are set so that the test can see them left out of the saved
    // record.
    w.reserved = 1;
    w.type_over = 1;
    w.order = uiOrderRightToLeft;
    w.system_name = text("screen");
    ASSERT_EQ(_KAZUWSS(context, &w, root, "ws"), 0);
    // The bits are taken out of the caller's own structure, so its mask is no longer what was set
    // above.
    EXPECT_FALSE(w.mask & (uiWsReserved | uiWsOrder));  // cut before saving
    // Type 0 is the answer for a path without a node: no transient menu was named, so none is
    // stored.
    EXPECT_EQ(_KAZNTY(context, root, "ws.transientmenu"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "ws.root.attrs.wd"), kazTypeMeasure);

    uiWsAttrs loaded{};
    ASSERT_EQ(_KAZUWSL(context, &loaded, root, "ws"), 0);
    // Seven of the nine bits set for saving come back; the reserved and order bits are the two
    // missing.
    EXPECT_EQ(loaded.mask, uiWsCallback | uiWsCursor | uiWsMenuBar | uiWsRootFrame | uiWsTopLevelDocs | uiWsTypeOver |
                               uiWsSystemName);
    EXPECT_EQ(loaded.callback, on_system);
    EXPECT_EQ(std::string(loaded.cursor.text), "arrow");
    ASSERT_EQ(loaded.menu_bar->nitems, 1);
    EXPECT_EQ(loaded.menu_bar->items[0]->id, uiCmdExit);
    ASSERT_NE(loaded.root_frame, nullptr);
    EXPECT_EQ(std::string(loaded.root_frame->title.text), "Orders");
    EXPECT_FALSE(loaded.root_frame->mask & uiWnSize);  // geometry is applied by _KAZURLF
    EXPECT_FALSE(loaded.root_frame->mask & uiWnIcon);
    EXPECT_EQ(std::string(loaded.system_name.text), "screen");
    _KAZUWSFR(context, &loaded);
    // The release also clears the pointer, so the same structure can be loaded again below.
    EXPECT_EQ(loaded.root_frame, nullptr);

    // An older record keeps the type-over mode as a flag; without "root" nothing is allocated.
    _KAZNDY(context, root, "ws.root");
    _KAZNSBO(context, root, "ws.typeovermode", 1);
    ASSERT_EQ(_KAZUWSL(context, &loaded, root, "ws"), 0);
    EXPECT_TRUE(loaded.mask & uiWsTypeOver);
    EXPECT_EQ(loaded.type_over, 1);
    EXPECT_FALSE(loaded.mask & uiWsRootFrame);
    _KAZUWSFR(context, &loaded);
    EXPECT_EQ(_KAZUWSL(context, &loaded, root, "absent"), 1);
}

TEST_F(Settings, TheRootFrameTakesItsSavedSize) {
    EXPECT_EQ(_KAZURLF(context, root, "absent"), 1);
    _KAZNCT(context, root, "ws");
    // A record without a "root" branch is no failure, unlike the missing record above: there is
    // simply nothing to apply.
    EXPECT_EQ(_KAZURLF(context, root, "ws"), 0);
    uiWindow* frame = nullptr;
    ASSERT_EQ(_UIWSGR(context, &frame), uiOk);
    ASSERT_NE(frame, nullptr) << "the window system runs with a root frame here";
    uiWindowAttrs size{};
    size.mask = uiWnSize | uiWnMinimum;  // limits are given only when a frame is made
    size.minwd = size.minht = 100;
    size.wd = 500;
    size.ht = 300;
    // The frame's attributes are written straight to "ws.root", the place where loading from "ws"
    // looks for them.
    ASSERT_EQ(_KAZUWSA(context, &size, root, "ws.root"), 0);
    ASSERT_EQ(_KAZURLF(context, root, "ws"), 0);
    uiWindowAttrs read{};
    read.mask = uiWnSize;
    ASSERT_EQ(_UIWNG(context, frame, &read), uiOk);
    EXPECT_EQ(read.wd, 500);
    EXPECT_EQ(read.ht, 300);
}

TEST_F(Settings, ApplicationSettingsKeepTheLanguageWithItsEnd) {
    uiAppAttrs app{};
    app.mask = uiAppName | uiAppDefaultCharset | uiAppTextOrder | uiAppLanguage;
    app.name = text("orders");
    app.default_charset = 2000;
    app.text_order = uiOrderRightToLeft;
    // The language is a plain C string, not a counted one like the name.
    app.language = "fr";
    ASSERT_EQ(_KAZUAPSA(context, &app, root, "app"), 0);
    uint32_t length = 0;
    ASSERT_EQ(_KAZNGCL(context, root, "app.attrs.language", &length), 0);
    // "fr" is stored as three bytes, its NUL included.
    EXPECT_EQ(length, 3u);
    // The second save names the character set alone. It changes that value to 1 and leaves the
    // other three from the first save, which is why all four bits come back below.
    app.mask = uiAppDefaultCharset;
    app.default_charset = 1;
    ASSERT_EQ(_KAZUAPSA(context, &app, root, "app"), 0);

    uiAppAttrs loaded{};
    ASSERT_EQ(_KAZUAPLA(context, &loaded, root, "app"), 0);
    EXPECT_EQ(loaded.mask, uiAppName | uiAppDefaultCharset | uiAppTextOrder | uiAppLanguage);
    EXPECT_EQ(std::string(loaded.name.text), "orders");
    EXPECT_EQ(loaded.default_charset, 1);
    EXPECT_EQ(std::string(loaded.language), "fr");
    EXPECT_EQ(_KAZUAPFR(context, &loaded), 0);
    EXPECT_EQ(loaded.language, nullptr);

    _KAZNCT(context, root, "bare");
    ASSERT_EQ(_KAZUAPLA(context, &loaded, root, "bare"), 0);
    // An empty record loads with success and an empty mask, while an absent one answers 1.
    EXPECT_EQ(loaded.mask, 0u);
    EXPECT_EQ(_KAZUAPLA(context, &loaded, root, "absent"), 1);
}

TEST_F(Settings, AlertsAndFileDialogsKeepWhatTheirMasksName) {
    uiAlAttrs alert{};
    alert.mask = uiAlMessage | uiAlReserved;
    alert.message = text("Save the order?");
    ASSERT_EQ(_KAZUASA(context, &alert, root, "alert"), 0);
    // Only the message is stored; the reserved bit adds no child.
    EXPECT_EQ(_KAZNNC(context, root, "alert"), 1);

    uiColorDesc blue{};
    blue.mask = uiCdRgb;
    blue.blue = 0xFFFF;
    int32_t cell = 0;
    // The background field holds the number of a colour cell and not the colour itself, so the
    // colour is allocated first.
    ASSERT_EQ(_UICOAD(context, _UIWSDP(context), &blue, &cell), uiOk);
    alert.mask = uiAlButtons | uiAlTitle | uiAlBgColor | uiAlUse3d;
    alert.buttons = uiAlertYes | uiAlertNo;
    alert.title = text("Orders");
    alert.bgcolor = cell;
    alert.use3d = 1;
    ASSERT_EQ(_KAZUASA(context, &alert, root, "alert2"), 0);
    uiAlAttrs loaded{};
    ASSERT_EQ(_KAZUALA(context, &loaded, root, "alert2"), 0);
    EXPECT_EQ(loaded.mask, uiAlButtons | uiAlTitle | uiAlBgColor | uiAlUse3d);
    EXPECT_EQ(loaded.buttons, uiAlertYes | uiAlertNo);
    EXPECT_EQ(std::string(loaded.title.text), "Orders");
    EXPECT_EQ(loaded.bgcolor, cell);
    _KAZUAFR(context, &loaded);
    // A missing alert answers a code of its own, not the 1 that the window-system and application
    // loads give.
    EXPECT_EQ(_KAZUALA(context, &loaded, root, "absent"), kazSerAlert);

    uiFdAttrs dialog{};
    dialog.mask = uiFdFileType | uiFdCreator | uiFdSelectFile;
    dialog.filetype = text("Orders (*.ord)|*.ord|");
    dialog.creator = text("ORDR");
    dialog.selectfile = 1;
    ASSERT_EQ(_KAZUFDS(context, &dialog, root, "files"), 0);
    uiFdAttrs back{};
    ASSERT_EQ(_KAZUFDL(context, &back, root, "files"), 0);
    EXPECT_EQ(back.mask, uiFdFileType | uiFdCreator | uiFdSelectFile);
    // The text comes back character for character, with the bar at its end.
    EXPECT_EQ(std::string(back.filetype.text), "Orders (*.ord)|*.ord|");
    EXPECT_EQ(std::string(back.creator.text), "ORDR");
    _KAZUFDFR(context, &back);
    EXPECT_EQ(back.creator.text, nullptr);
}

}  // namespace
