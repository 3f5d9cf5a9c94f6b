// The control wrappers against real toolkit controls in an offscreen window.
#include "mediawid_fixture.h"

#include <defkit/box.h>
#include <defkit/serial.h>
#include <defkit/windows.h>
#include <viewkit/buttons.h>
#include <viewkit/fields.h>
#include <viewkit/lists.h>

#include <string>
#include <vector>

namespace {

// The wrappers need only a toolkit window, so the library is not started here. The tests that use
// its resources start and stop it themselves.
class Helpers : public MediaWidgets {
  protected:
    void SetUp() override {
        MediaWidgets::SetUp();
        uiWindowAttrs attributes{};
        attributes.mask = uiWnType;
        attributes.type = uiWindowDocument;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
    }
    void TearDown() override {
        // Quitting also clears the pointer. A test that opens another window stores it in this
        // member so that it is closed here, and one that has already closed it leaves null, which
        // is accepted.
        EXPECT_EQ(_MMTUQW_QUITWINDOW(context, &window), uiOk);
        EXPECT_EQ(window, nullptr);
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        MediaWidgets::TearDown();
    }

    std::vector<std::string> list_items(uiView* list) {
        uiTlAttrs attributes{};
        attributes.mask = uiTlItems;
        EXPECT_EQ(_UITLG(context, list, &attributes), uiOk);
        std::vector<std::string> items;
        // The texts are copied into strings of their own because _UITLF releases the list's items
        // right after.
        for (uint16_t i = 0; i < attributes.itemcnt; ++i) items.emplace_back(attributes.items[i].text);
        _UITLF(context, &attributes);
        return items;
    }

    uiWindow* window = nullptr;
    uiView* content = nullptr;
};

// Borrows the characters without copying them, so they must outlive every use of the result.
uiString text(const char* t) {
    return uiString{t, -1, 0};
}

TEST_F(Helpers, ListItemIsReplacedInPlaceAndStaysSelected) {
    uiViewAttrs generic{};
    uiTlAttrs attributes{};
    uiView* list = _UITLC(context, content, &generic, &attributes);
    ASSERT_NE(list, nullptr);
    uiString items[] = {text("8 kHz"), text("11 kHz"), text("22 kHz")};
    ASSERT_EQ(_MMTUTS_TLISTSET(context, list, items, 3), 0);

    // Starting from 7 shows that the call really writes the -1 that stands for no selection.
    int32_t index = 7;
    ASSERT_EQ(_MMTUTG1_TLISTGETONE(context, list, &index), 0);
    EXPECT_EQ(index, -1);
    uiString changed = text("44 kHz");
    EXPECT_EQ(_MMTUTCI_TLISTCHANGEITEM(context, list, &changed), 1);  // nothing selected

    // Positions count from 0, so 2 selects the third item, 22 kHz.
    ASSERT_EQ(_UITLSE(context, list, 2), uiOk);
    ASSERT_EQ(_MMTUTCI_TLISTCHANGEITEM(context, list, &changed), 0);
    EXPECT_EQ(list_items(list), (std::vector<std::string>{"8 kHz", "11 kHz", "44 kHz"}));
    // Changing the text must not lose the selection, which would happen if the item were just
    // removed and added again.
    ASSERT_EQ(_MMTUTG1_TLISTGETONE(context, list, &index), 0);
    EXPECT_EQ(index, 2);
}

TEST_F(Helpers, PopUpListIndexAndText) {
    uiViewAttrs generic{};
    uiPlAttrs attributes{};
    uiView* pop = _UIPLC(context, content, &generic, &attributes);
    ASSERT_NE(pop, nullptr);
    uiString items[] = {text("Automatic"), text("8 bits"), text("16 bits")};
    // 0x10003 is taken as 3 items and 0x10001 as position 1, so 8 bits is selected.
    ASSERT_EQ(_MMTUPS_POPLISTSET(context, pop, 0x10003, items, 0x10001), 0);  // only the low 16 bits count
    uint32_t index = 99;
    ASSERT_EQ(_MMTUPG_POPLISTGET(context, pop, &index), 0);
    EXPECT_EQ(index, 1u);
    char buffer[32] = "x";
    ASSERT_EQ(_MMTUPSI_POPLISTSETINDEX(context, pop, 2), 0);
    // The call is given no buffer size, so the buffer must be large enough for the longest item.
    ASSERT_EQ(_MMTUPGS_POPLISTGETSTR(context, pop, buffer), 0);
    EXPECT_STREQ(buffer, "16 bits");
}

TEST_F(Helpers, FieldTextEditCheckboxAndRadioRoundTrip) {
    uiViewAttrs generic{};
    uiFiAttrs field_attributes{};
    uiView* field = _UIFIC(context, content, &generic, &field_attributes);
    uiTeAttrs edit_attributes{};
    uiView* edit = _UITEC(context, content, &generic, &edit_attributes);
    uiCbAttrs box_attributes{};
    uiView* box = _UICBC(context, content, &generic, &box_attributes);
    uiRdAttrs radio_attributes{};
    uiView* radio = _UIRDC(context, content, &generic, &radio_attributes);
    ASSERT_TRUE(field && edit && box && radio);

    uiString name = text("take one.wav");
    ASSERT_EQ(_MMTUFS_FIELDSET(context, field, &name), 0);
    uiString got{};
    ASSERT_EQ(_MMTUFG_FIELDGET(context, field, &got), 0);
    EXPECT_STREQ(got.text, "take one.wav");
    EXPECT_EQ(got.length, -1);
    // The get hands over an allocated text, which has to be freed before got is used again for the
    // edit field.
    _UIAPCFR(context, got.text);

    // The line break must come back unchanged.
    uiString lines = text("first\nsecond");
    ASSERT_EQ(_MMTUTES_TEDITSET(context, edit, &lines), 0);
    ASSERT_EQ(_MMTUTEG_TEDITGET(context, edit, &got), 0);
    EXPECT_STREQ(got.text, "first\nsecond");
    _UIAPCFR(context, got.text);

    // Neither state of the box is -5, so a get that wrote nothing would show.
    int16_t value = -5;
    ASSERT_EQ(_MMTUCS_CBOXSET(context, box, 1), 0);
    ASSERT_EQ(_MMTUCG_CBOXGET(context, box, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(_MMTUCS_CBOXSET(context, box, 2), 1);  // a two-state box refuses the third state
    // The refused set must leave the box as it was, still checked.
    ASSERT_EQ(_MMTUCG_CBOXGET(context, box, &value), 0);
    EXPECT_EQ(value, 1);

    uint16_t selected = 9;
    ASSERT_EQ(_MMTURS_RADIOSET(context, radio, 1), 0);
    ASSERT_EQ(_MMTURG_RADIOGET(context, radio, &selected), 0);
    EXPECT_EQ(selected, 1);
}

TEST_F(Helpers, TitleCursorAndClosing) {
    ASSERT_EQ(_MMTUWT_WINDOWTITLE(context, window, "Picture"), 0);
    uiWindowAttrs attributes{};
    attributes.mask = uiWnTitle;
    // The title is read through the toolkit itself, so the wrapper is not checked against its own
    // idea of it.
    ASSERT_EQ(_UIWNG(context, window, &attributes), uiOk);
    EXPECT_STREQ(attributes.title.text, "Picture");
    _UIWNF(context, &attributes);

    auto cursor = [&] {
        uiWsAttrs ws{};
        ws.mask = uiWsCursor;
        EXPECT_EQ(_UIWSG(context, &ws), uiOk);
        // The name is copied before _UIWSF releases the settings, and a missing cursor becomes an
        // empty name.
        std::string name = ws.cursor.text ? ws.cursor.text : "";
        _UIWSF(context, &ws);
        return name;
    };
    _MMTUBC_BUSYCURSOR(context);
    EXPECT_EQ(cursor(), "busy");
    _MMTUDC_DEFAULTCURSOR(context);
    EXPECT_EQ(cursor(), "default");

    // Quitting a null window counts as success, which the teardown relies on after tests that
    // close their window themselves.
    uiWindow* none = nullptr;
    EXPECT_EQ(_MMTUQW_QUITWINDOW(context, &none), 0);
}

TEST_F(Helpers, AMissingDrawnViewFailsAndLeavesTheFileUsable) {
    ASSERT_EQ(_MMMWST(context), mmOk);
    kazFile* file = block()->resources;
    uiView* view = nullptr;
    auto procedure = [](yvContext*, uiEvent*, uintptr_t) {};
    // A name the file does not have gives 1 and leaves the view null; a null file below is refused
    // the same way.
    EXPECT_EQ(_MMTUGD_GETDRAWN(context, file, content, "nosuchview", &view, procedure, 0), 1);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(_MMTUGD_GETDRAWN(context, nullptr, content, "nosuchview", &view, procedure, 0), 1);
    kazNode* root = _KAZNCR(context);
    // Reading the direction from the same file shows that the failed lookup did not close or spoil
    // it.
    EXPECT_EQ(_KAZRGC(context, file, "mmMSG:DIRECTION", "msg_string", root, "d"), 0);
    _KAZNDY(context, root, nullptr);
    EXPECT_EQ(_MMMWSD(context), mmOk);
}

TEST_F(Helpers, ASavedWindowComesBackBoundWithItsFilledListsEmptied) {
    // A dialog as the library keeps them: a window whose content is a box.
    ASSERT_EQ(_MMMWST(context), mmOk);
    // The fixture's window was made without a box as content, so it gives way to one that has it.
    // The new one goes into the same member for the teardown.
    ASSERT_EQ(_MMTUQW_QUITWINDOW(context, &window), 0);
    uiViewAttrs generic{};
    wgbxAttrs box{};
    uiWindowAttrs made{};
    made.mask = uiWnType | uiWnContent;
    made.type = uiWindowDocument;
    // The part only points at generic and box, so both must live until the window has been
    // created.
    made.content = uiWindowPart{_WGBXVC(context), &generic, &box};
    window = _UIWNC(context, &made);
    ASSERT_NE(window, nullptr);
    content = _UIWNGC(context, window);
    ASSERT_EQ(_UIVWGC(context, content), _WGBXVC(context));
    uiViewAttrs place{};
    uiPlAttrs pop{};
    uiString rates[] = {text("8 kHz"), text("11 kHz")};
    pop.mask = uiPlItems | uiPlValueIndex;
    pop.itemcnt = 2;
    pop.items = rates;
    pop.valueindex = 1;
    // Both lists get the same two items and differ in name. After loading, rate_pl must be empty
    // and other_pl still full, so it is the name that decides.
    _KAZUVSN(context, _UIPLC(context, content, &place, &pop), "rate_pl");
    uiPlAttrs kept = pop;
    _KAZUVSN(context, _UIPLC(context, content, &place, &kept), "other_pl");
    _KAZUWSN(context, window, "rates");

    std::string path = (dir.path() / "saved.res").string();
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = path.c_str();
    kazFile* file = _KAZFCR(context, &options);
    ASSERT_NE(file, nullptr);
    kazNode* root = _KAZNCR(context);
    // The window is written into a node first, then the resource is created, and only then is the
    // node stored in it.
    ASSERT_EQ(_KAZUWSV(context, window, root, "rates"), 0);
    ASSERT_EQ(_KAZRCR(context, file, "rates", "window"), 0);
    ASSERT_EQ(_KAZRSC(context, file, "rates", "window", root, "rates"), 0);
    _KAZNDY(context, root, nullptr);
    // The first window is gone before the load, so the views found later can only come from the
    // file.
    ASSERT_EQ(_MMTUQW_QUITWINDOW(context, &window), 0);

    // Static, so that the procedure can reach it without a capture; a lambda with captures would
    // not convert to the plain function pointer of an event callback.
    static int events = 0;
    auto procedure = [](yvContext*, uiEvent*, uintptr_t) { ++events; };
    uiWindow* loaded = nullptr;
    EXPECT_EQ(_MMTUGW_GETWINDOW(context, file, "nosuchwindow", &loaded, procedure, 7), 1);
    EXPECT_EQ(loaded, nullptr);
    ASSERT_EQ(_MMTUGW_GETWINDOW(context, file, "rates", &loaded, procedure, 7), 0);
    ASSERT_NE(loaded, nullptr);
    // Handed to the fixture at once, so that a failed assertion further down still gets the window
    // closed.
    window = loaded;
    uiView* loaded_content = _UIWNGC(context, loaded);
    auto item_count = [&](const char* name) {
        uiView* list = _KAZUVF(context, loaded_content, name);
        EXPECT_NE(list, nullptr) << name;
        uiPlAttrs read{};
        read.mask = uiPlItems;
        // A list that is missing or cannot be read gives -1, which cannot be mistaken for the 0 of
        // an emptied one.
        if (!list || _UIPLG(context, list, &read) != uiOk) return -1;
        int count = read.itemcnt;
        _UIPLF(context, &read);
        return count;
    };
    EXPECT_EQ(item_count("rate_pl"), 0);
    EXPECT_EQ(item_count("other_pl"), 2);
    uiViewAttrs bound{};
    bound.mask = uiVwCallback;
    ASSERT_EQ(_UIVWG(context, _KAZUVF(context, loaded_content, "other_pl"), &bound), uiOk);
    EXPECT_EQ(bound.callback, static_cast<uiEventCallback>(procedure));
    // The 7 passed to the load must arrive as user data in the views inside the window.
    EXPECT_EQ(bound.userdata, 7u);

    uiWindowAttrs attributes{};
    ASSERT_EQ(_MMTUGA_GETWINATTR(context, file, "rates", &attributes), 0);
    // The attributes read from the file are released before the same variable is used for the
    // failing lookup.
    _KAZUWFR(context, &attributes);
    EXPECT_EQ(_MMTUGA_GETWINATTR(context, file, "nosuchwindow", &attributes), 1);
    uiWsAttrs settings{};
    EXPECT_EQ(_MMTUGWSATTR(context, file, "nosettings", &settings), 1);
    EXPECT_EQ(_MMTUGWSATTR(context, file, "rates", nullptr), 1);
    // The file opened by this test is closed here; the library's stop comes last, after the window
    // is gone.
    EXPECT_EQ(_KAZFCL(context, file), 0);
    EXPECT_EQ(_MMTUQW_QUITWINDOW(context, &window), 0);
    EXPECT_EQ(_MMMWSD(context), mmOk);
}

}  // namespace
