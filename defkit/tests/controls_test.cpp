// The control serialisers' records: what they write, what a record must hold to load, and the views they make.
#include "serial_fixture.h"

#include <string>

namespace {

// Checks the control serialisers in their two forms: attribute records written and read without a
// view, and live views saved and loaded. The tests write under root, then change or remove single
// keys to get partial, older or broken records, and load those. SetUp registers the control
// classes before it makes the window, whose content is the parent for live views. Where one test
// uses both forms, the point is often how a saved view and a saved record differ.
struct Controls : SerialTest {
    void SetUp() override {
        SerialTest::SetUp();
        ASSERT_EQ(_KAZUCSI(context), 0);
        window = make_window();
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
    }
    std::string text_at(const char* path) {
        yvString text{};
        if (_KAZNGSG(context, root, path, &text) != 0) return "<none>";
        std::string result(text.text, text.length);
        _KAZCFR(context, text.text);
        return result;
    }
    // True for a node of any type, so unlike text_at it also finds numbers, flags and whole
    // branches.
    bool has(const char* path) { return _KAZNTY(context, root, path) != kazTypeNone; }
    uiWindow* window = nullptr;
    uiView* content = nullptr;
};

// One secure field is saved from the record and again from a live view, and the two must leave out
// the same four keys while keeping the flag and the maximum length.
TEST_F(Controls, ASecureFieldKeepsNothingOfItsText) {
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiSecure | uiFiSelection | uiFiCursorPos | uiFiMaxLen;
    field.value = uiString{"open sesame", -1, 0};
    field.secure = 1;
    field.fselect = 1;
    field.lselect = 4;
    field.cursorpos = 4;
    field.maxlen = 20;
    ASSERT_EQ(_KAZUFSA(context, nullptr, &field, root, "record"), 0);
    uiView* live = _UIFIC(context, content, nullptr, &field);
    ASSERT_EQ(_KAZUFSV(context, live, root, "live"), 0);
    for (const char* saved : {"record", "live"}) {
        // Builds paths such as record.attrs.value and live.attrs.secure.
        std::string attrs = std::string(saved) + ".attrs.";
        for (const char* key : {"value", "fselect", "lselect", "cursorpos"})
            EXPECT_FALSE(has((attrs + key).c_str())) << saved << " " << key;
        EXPECT_TRUE(has((attrs + "secure").c_str())) << saved;
        EXPECT_TRUE(has((attrs + "maxlen").c_str())) << saved;
    }
}

// Of the four ranges only 2..5 selects something: 5..5 is empty, -1..3 starts before the text and
// 4..1 runs backwards. Saving and loading still answer 0 for the rejected ones; the sole sign is
// that the selection bit stays out of the mask.
TEST_F(Controls, AFieldLoadsASelectionOnlyWhenItSelectsSomething) {
    struct Case {
        int32_t first, last;
        bool loaded;
    };
    for (Case c : {Case{2, 5, true}, Case{5, 5, false}, Case{-1, 3, false}, Case{4, 1, false}}) {
        uiFiAttrs field{};
        field.mask = uiFiSelection;
        field.fselect = c.first;
        field.lselect = c.last;
        // The cases share the record "f", so a range left over from an earlier case must not show
        // through in a later one.
        ASSERT_EQ(_KAZUFSA(context, nullptr, &field, root, "f"), 0);
        uiFiAttrs read{};
        ASSERT_EQ(_KAZUFLA(context, nullptr, &read, root, "f"), 0);
        EXPECT_EQ((read.mask & uiFiSelection) != 0, c.loaded) << c.first << ".." << c.last;
    }
}

// A live save has to ask the control for its values, and these two flags can be set but not read
// back. They are therefore missing from the live record, yet present when the same attributes are
// saved directly.
TEST_F(Controls, ALiveFieldLeavesOutWhatOnlySettingTakesAndTheCaretGivesTheFocus) {
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiAutoSkip | uiFiTypeOverMode;
    field.value = uiString{"abcdef", -1, 0};
    field.autoskip = 1;
    field.typeovermode = 1;
    uiView* live = _UIFIC(context, content, nullptr, &field);
    ASSERT_EQ(_KAZUFSV(context, live, root, "live"), 0);
    EXPECT_FALSE(has("live.attrs.autoskip"));
    EXPECT_FALSE(has("live.attrs.typeovermode"));
    ASSERT_EQ(_KAZUFSA(context, nullptr, &field, root, "record"), 0);
    EXPECT_TRUE(has("record.attrs.autoskip"));
    EXPECT_TRUE(has("record.attrs.typeovermode"));

    // Puts a caret position into the saved record by hand. Loading it must both place the caret at
    // 2 and give the new field the focus.
    ASSERT_NE(_KAZNSS4(context, root, "live.attrs.cursorpos", 2), nullptr);
    uiView* focused = nullptr;
    ASSERT_EQ(_KAZUFLV(context, &focused, content, root, "live"), 0);
    EXPECT_EQ(_UIFSO(context, window), focused);
    uiFiAttrs caret{};
    caret.mask = uiFiCursorPos;
    ASSERT_EQ(_UIFIG(context, focused, &caret), uiOk);
    EXPECT_EQ(caret.cursorpos, 2);

    // A position of -1 is no caret. The second field still loads, but the focus has to stay on the
    // first.
    ASSERT_NE(_KAZNSS4(context, root, "live.attrs.cursorpos", -1), nullptr);
    uiView* other = nullptr;
    ASSERT_EQ(_KAZUFLV(context, &other, content, root, "live"), 0);
    EXPECT_EQ(_UIFSO(context, window), focused);
}

// The node "leaf" holds a string, so generic attributes cannot be stored beneath it. The three
// controls meet the same failure but report it differently: the field passes on the generic code,
// while the text edit and the drawn view answer codes of their own.
TEST_F(Controls, ATextEditWhoseGenericAttributesFailAnswersItsOwnCode) {
    ASSERT_NE(_KAZNSC(context, root, "leaf", "not a record"), nullptr);
    EXPECT_EQ(_KAZUHSV(context, _UITEC(context, content, nullptr, nullptr), root, "leaf"), kazSerTextEdit);
    EXPECT_EQ(_KAZUFSV(context, _UIFIC(context, content, nullptr, nullptr), root, "leaf"), kazSerGeneric);
    EXPECT_EQ(_KAZUDSV(context, _UIDNC(context, content, nullptr, nullptr), root, "leaf"), kazSerDrawn);
}

TEST_F(Controls, ADrawnCanvasIsSavedInTheCurrentUnitAndLoadsOnlyWhole) {
    uiDnAttrs drawn{};
    drawn.mask = uiDnCanvasSize;
    drawn.canvaswd = 80;
    drawn.canvasht = 48;
    ASSERT_EQ(_KAZUKSS(context, kazUnitCells), 0);
    // The expected numbers come from the library's own conversion, so the test holds whatever size
    // a cell has.
    int32_t cell_width = 0, cell_height = 0;
    ASSERT_EQ(_KAZUKFH(context, 80, kazUnitCells, &cell_width), 0);
    ASSERT_EQ(_KAZUKFV(context, 48, kazUnitCells, &cell_height), 0);
    ASSERT_EQ(_KAZUDSA(context, nullptr, &drawn, root, "d"), 0);
    kazMeasure width{};
    ASSERT_EQ(_KAZNGL(context, root, "d.attrs.canvaswd", &width), 0);
    EXPECT_EQ(width.unit, kazUnitCells);
    EXPECT_EQ(width.value, cell_width);
    uiDnAttrs read{};
    ASSERT_EQ(_KAZUDLA(context, nullptr, &read, root, "d"), 0);
    ASSERT_EQ(read.mask, uint32_t(uiDnCanvasSize));
    // Going from pixels to cells and back may round, so the height is compared with the converted
    // value and not with 48.
    int16_t pixels = 0;
    ASSERT_EQ(_KAZUKTV(context, cell_height, kazUnitCells, &pixels), 0);
    EXPECT_EQ(read.canvasht, pixels);

    // A width without its height is no canvas size. The record read still carries the bit from the
    // load before, so a mask of 0 also shows that loading starts the mask anew instead of adding
    // to it.
    ASSERT_EQ(_KAZNDY(context, root, "d.attrs.canvasht"), 0);
    ASSERT_EQ(_KAZUDLA(context, nullptr, &read, root, "d"), 0);
    EXPECT_EQ(read.mask, 0u);
}

TEST_F(Controls, ACheckBoxValueSavedAsAFlagStillLoadsAndARadioWritesItsKeysInOrder) {
    // The record is built by hand with the value as a flag, where the control now holds a number.
    // It has no generic attributes, which the attribute loader does not need.
    kazNode* attrs = _KAZNCT(context, _KAZNCT(context, root, "box"), "attrs");
    ASSERT_NE(_KAZNSBO(context, attrs, "value", 1), nullptr);
    uiCbAttrs box{};
    ASSERT_EQ(_KAZUXLA(context, nullptr, &box, root, "box"), 0);
    EXPECT_EQ(box.mask, uint32_t(uiCbValue));
    EXPECT_EQ(box.value, 1);

    uiRdAttrs radio{};
    radio.mask = uiRdLabel | uiRdValue | uiRdAutoTabstop | uiRdAutoCoordinate;
    radio.label = uiString{"Air mail", -1, 0};
    ASSERT_EQ(_KAZURSV(context, _UIRDC(context, content, nullptr, &radio), root, "radio"), 0);
    std::string order;
    kazNode* record = _KAZNFD(context, root, "radio.attrs");
    // "@first" and "@next" step through the keys in stored order and end with null.
    for (kazNode* key = _KAZNFD(context, record, "@first"); key; key = _KAZNFD(context, key, "@next")) {
        uint16_t length = 0;
        char buffer[32];
        char* name = buffer;
        ASSERT_EQ(_KAZNNM(context, record, key, sizeof buffer, &length, &name), 0);
        order += std::string(name, length) + " ";
    }
    // The writer's own order counts, not the one in which the mask is put together above:
    // autotabstop comes before value. The loop adds a blank after each name, hence the one at the
    // end.
    EXPECT_EQ(order, "label autotabstop value autocoordinate ");
}

TEST_F(Controls, ListsLoadWhatTheyHoldUpToTheirCount) {
    uiString items[] = {{"one", -1, 0}, {"two", -1, 0}, {"three", -1, 0}};
    uint16_t selections[] = {0, 2};
    uiTlAttrs list{};
    list.mask = uiTlItems | uiTlSelections;
    list.itemcnt = 3;
    list.items = items;
    list.selectioncnt = 2;
    list.selections = selections;
    ASSERT_EQ(_KAZUTSA(context, nullptr, &list, root, "list"), 0);

    // The stored record keeps its three items and two selections while the cases rewrite nothing
    // but the counts, so count and content can disagree.
    struct Case {
        uint16_t items, selections;
        uint32_t mask;
        uint16_t items_read, selections_read;
    };
    // A count of 5 over three items reads three. A count of 0 drops the matching bit from the mask
    // and reads none, even though the entries are still there, and a selection count of 1 reads
    // one of the two.
    for (Case c : {Case{5, 2, uiTlItems | uiTlSelections, 3, 2}, Case{0, 1, uiTlSelections, 0, 1},
                   Case{3, 0, uiTlItems, 3, 0}}) {
        ASSERT_NE(_KAZNSUW(context, root, "list.attrs.itemcnt", c.items), nullptr);
        ASSERT_NE(_KAZNSUW(context, root, "list.attrs.selectioncnt", c.selections), nullptr);
        uiTlAttrs read{};
        ASSERT_EQ(_KAZUTLA(context, nullptr, &read, root, "list"), 0);
        EXPECT_EQ(read.mask, c.mask) << c.items << "/" << c.selections;
        EXPECT_EQ(read.itemcnt, c.items_read);
        EXPECT_EQ(read.selectioncnt, c.selections_read);
        // The case with no items would otherwise index before the array. In the other two the last
        // item read is items[2], "three".
        if (read.itemcnt) {
            EXPECT_EQ(std::string(read.items[read.itemcnt - 1].text), "three");
        }
        // Freeing also nulls the two pointers, so the record does not keep stale addresses.
        EXPECT_EQ(_KAZUTFR(context, &read), 0);
        EXPECT_EQ(read.items, nullptr);
        EXPECT_EQ(read.selections, nullptr);
    }

    // Saving again over a longer list leaves exactly the new items.
    list.itemcnt = 1;
    list.mask = uiTlItems;
    ASSERT_EQ(_KAZUTSA(context, nullptr, &list, root, "list"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "list.attrs.items"), 1);
}

// The user item is text outside the list. It has to survive the trip through a live view together
// with the two ordinary items.
TEST_F(Controls, APopListWithAUserItemComesBack) {
    uiString sizes[] = {{"S", -1, 0}, {"M", -1, 0}};
    uiPlAttrs pop{};
    pop.mask = uiPlItems | uiPlStyle | uiPlEditable | uiPlUserItem;
    pop.itemcnt = 2;
    pop.items = sizes;
    pop.style = uiPlWithEdit;
    pop.editable = 1;
    pop.useritem = uiString{"XXL", -1, 0};
    uiView* live = _UIPLC(context, content, nullptr, &pop);
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(_KAZUOSV(context, live, root, "pop"), 0);
    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUOLV(context, &loaded, content, root, "pop"), 0);
    uiPlAttrs read{};
    read.mask = uiPlItems | uiPlValueIndex | uiPlUserItem;
    ASSERT_EQ(_UIPLG(context, loaded, &read), uiOk);
    EXPECT_EQ(read.itemcnt, 2);
    // No listed item is the value, since the user item holds it, so the index is -1.
    EXPECT_EQ(read.valueindex, -1);
    EXPECT_EQ(std::string(read.useritem.text), "XXL");
    _UIPLF(context, &read);
}

// A scrollee is recorded by its resource name. One without a name cannot be recorded, so the key
// is left out and the save still succeeds.
TEST_F(Controls, AScrollBarFindsAScrolleeLoadedBeforeItAndSavesNoneWithoutAName) {
    uiView* unnamed = make_view(content);
    uiSbAttrs bar{};
    bar.mask = uiSbScrollee;
    bar.scrollee = unnamed;
    uiView* live = _UISBC(context, content, nullptr, &bar);
    ASSERT_EQ(_KAZUSSV(context, live, root, "bar"), 0);
    EXPECT_FALSE(has("bar.attrs.scrollee"));

    uiView* target = make_view(content);
    _KAZUVSN(context, target, "canvas");
    // The name is added by hand, and its view already exists, so the bar must be bound as soon as
    // it has loaded.
    ASSERT_NE(_KAZNSC(context, root, "bar.attrs.scrollee", "canvas"), nullptr);
    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUSLV(context, &loaded, content, root, "bar"), 0);
    uiSbAttrs read{};
    read.mask = uiSbScrollee;
    ASSERT_EQ(_UISBG(context, loaded, &read), uiOk);
    EXPECT_EQ(read.scrollee, target);
}

// The scrollee here is a view the window made for its vertical scroll area, not one built under
// content. The bar is loaded into content, so the search for the name must reach beyond the parent
// it is given.
TEST_F(Controls, AScrollBarLooksForItsScrolleeInTheWindowsScrollAreaViews) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnType | uiWnVerticalScrollType | uiWnVerticalScrollClass;
    attributes.type = uiWindowDocument;
    attributes.vsatype = 3;
    attributes.vsaclass = uiWindowPart{_UIDNVC(context), nullptr, nullptr};
    uiWindow* ruled = _UIWNC(context, &attributes);
    ASSERT_NE(ruled, nullptr);
    uiView* ruler = _UIWNGV(context, ruled);
    ASSERT_NE(ruler, nullptr);
    _KAZUVSN(context, ruler, "ruler");
    kazNode* record = _KAZNCT(context, root, "bar");
    // An empty branch is enough for the generic attributes, but loading a view needs it to be
    // there.
    ASSERT_NE(_KAZNCT(context, record, "genattrs"), nullptr);
    ASSERT_NE(_KAZNSC(context, _KAZNCT(context, record, "attrs"), "scrollee", "ruler"), nullptr);
    uiView* bar = nullptr;
    ASSERT_EQ(_KAZUSLV(context, &bar, _UIWNGC(context, ruled), root, "bar"), 0);
    uiSbAttrs read{};
    read.mask = uiSbScrollee;
    ASSERT_EQ(_UISBG(context, bar, &read), uiOk);
    EXPECT_EQ(read.scrollee, ruler);
}

// Both bars come before the page they name, so two entries wait for one name at the same time.
// Binding just the first of them would leave the other without a scrollee.
TEST_F(Controls, ScrollersWaitingForOneNameAreAllBoundWhenItLoads) {
    kazNode* form_record = _KAZNCT(context, root, "form");
    ASSERT_NE(_KAZNSC(context, form_record, "type", "drawn"), nullptr);
    ASSERT_NE(_KAZNCT(context, form_record, "genattrs"), nullptr);
    kazNode* children = _KAZNCL(context, form_record, "subviews");
    for (int i = 0; i < 2; ++i) {
        // "@tail" appends to the list, so the order of these calls is the order in which the
        // children load.
        kazNode* bar = _KAZNCT(context, children, "@tail");
        ASSERT_NE(_KAZNSC(context, bar, "type", "scrollbar"), nullptr);
        ASSERT_NE(_KAZNCT(context, bar, "genattrs"), nullptr);
        ASSERT_NE(_KAZNSC(context, _KAZNCT(context, bar, "attrs"), "scrollee", "page"), nullptr);
    }
    kazNode* page = _KAZNCT(context, children, "@tail");
    ASSERT_NE(_KAZNSC(context, page, "type", "drawn"), nullptr);
    ASSERT_NE(_KAZNSC(context, page, "name", "page"), nullptr);
    ASSERT_NE(_KAZNCT(context, page, "genattrs"), nullptr);
    // A child of an unknown class must not fail the form: the load below still answers 0.
    kazNode* unknown = _KAZNCT(context, children, "@tail");
    ASSERT_NE(_KAZNSC(context, unknown, "type", "nosuchclass"), nullptr);

    uiView* form = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &form, content, root, "form"), 0);
    uiView* drawn = _KAZUVF(context, form, "page");
    ASSERT_NE(drawn, nullptr);
    int bars = 0;
    for (uiView* child = _UIVWGZ(context, form); child; child = _UIVWGA(context, child)) {
        // The page is a child as well and has no scrollee to read, so other classes are passed
        // over.
        if (_UIVWGC(context, child) != _UISBVC(context)) continue;
        uiSbAttrs read{};
        read.mask = uiSbScrollee;
        ASSERT_EQ(_UISBG(context, child, &read), uiOk);
        EXPECT_EQ(read.scrollee, drawn);
        ++bars;
    }
    // Without this count the loop would pass even if no bar had loaded.
    EXPECT_EQ(bars, 2);
}

TEST_F(Controls, AScrollBoxKeepsItsContentOnlyWhenTheContentClassHasASerialiser) {
    uiDnAttrs canvas{};
    canvas.mask = uiDnCanvasSize;
    canvas.canvaswd = 500;
    canvas.canvasht = 700;
    uiViewAttrs content_generic{};
    uiSxAttrs box{};
    box.mask = uiSxContent | uiSxVerticalBar;
    box.vsatype = uiSxBarPresent;
    box.content_class = _UIDNVC(context);
    box.content_generic = &content_generic;
    box.content_attributes = &canvas;
    // Stores the generic attributes of the box itself; the box record written next goes into the
    // same node. Loading the view further down needs both.
    ASSERT_EQ(_KAZUGSA(context, nullptr, &content_generic, root, "box"), 0);
    ASSERT_EQ(_KAZUZSA(context, nullptr, &box, root, "box"), 0);
    EXPECT_EQ(text_at("box.contentclass"), "<none>");  // a char string, not a text
    EXPECT_TRUE(has("box.content.attrs.canvaswd"));

    uiSxAttrs read{};
    ASSERT_EQ(_KAZUZLA(context, nullptr, &read, root, "box"), 0);
    ASSERT_TRUE(read.mask & uiSxContent);
    EXPECT_EQ(read.content_class, _UIDNVC(context));
    // The attributes come back untyped, and the cast fits only because the content class is the
    // drawn one.
    EXPECT_EQ(static_cast<uiDnAttrs*>(read.content_attributes)->canvaswd, 500);
    EXPECT_EQ(_KAZUZFR(context, &read), 0);
    EXPECT_EQ(read.content_attributes, nullptr);

    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUZLV(context, &loaded, content, root, "box"), 0);
    uiDnAttrs shown{};
    shown.mask = uiDnCanvasSize;
    ASSERT_EQ(_UIDNG(context, _UISXGC(context, loaded), &shown), uiOk);
    EXPECT_EQ(shown.canvasht, 700);

    // Without an entry for the content's class the record holds no content, and a live box cannot be saved.
    uiVcAttrs own{};
    own.mask = uiVcName;
    own.name = uiString{"sheet", -1, 0};
    uiViewClass* sheet = _UIVCC(context, &own);
    // The class is now known to the toolkit, but the serialisers still have no entry for it.
    ASSERT_EQ(_UIVCRG(context, sheet), uiOk);
    box.content_class = sheet;
    box.content_attributes = &canvas;
    clear_errors();
    // Saving the record answers 0 although the content was left out, so the return code alone does
    // not tell that something is missing.
    ASSERT_EQ(_KAZUZSA(context, nullptr, &box, root, "plain"), 0);
    EXPECT_FALSE(has("plain.contentclass"));
    EXPECT_FALSE(has("plain.content"));
    box.content_attributes = nullptr;
    uiView* live = _UISXC(context, content, nullptr, &box);
    ASSERT_NE(live, nullptr);
    // The live save fails, yet the content class has been written by then: a failed save can leave
    // a partial record behind.
    EXPECT_EQ(_KAZUZSV(context, live, root, "live"), kazSerViewTree);
    EXPECT_TRUE(has("live.contentclass"));

    // A record without "content" gets the toolkit's own content.
    ASSERT_EQ(_KAZNDY(context, root, "box.content"), 0);
    ASSERT_EQ(_KAZUZLV(context, &loaded, content, root, "box"), 0);
    EXPECT_EQ(_UIVWGC(context, _UISXGC(context, loaded)), _UIDNVC(context));
}

// The content view can be made, but its child cannot, so the failure comes when the box and its
// content already exist. The load has to take them down again and answer the view tree code.
TEST_F(Controls, AScrollBoxWhoseContentFailsToFillLeavesNothingBehind) {
    uiViewAttrs generic{};
    ASSERT_EQ(_KAZUGSA(context, nullptr, &generic, root, "box"), 0);
    kazNode* inner = _KAZNCT(context, _KAZNFD(context, root, "box"), "content");
    ASSERT_NE(_KAZNSC(context, inner, "type", "drawn"), nullptr);
    ASSERT_NE(_KAZNSC(context, inner, "name", "inner"), nullptr);
    kazNode* broken = _KAZNCT(context, _KAZNCL(context, inner, "subviews"), "@tail");
    ASSERT_NE(_KAZNSC(context, broken, "type", "label"), nullptr);  // no "genattrs": it cannot load
    uiView* parent = make_view(content);
    // Starts out non-null, so the null expected below must have been stored by the failing call.
    uiView* out = parent;
    EXPECT_EQ(_KAZUZLV(context, &out, parent, root, "box"), kazSerViewTree);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(_UIVWGZ(context, parent), nullptr);
    // The half-made content carried the name "inner". It may not be found any more, whether the
    // search starts from no view or from the parent.
    EXPECT_EQ(_KAZUVF(context, nullptr, "inner"), nullptr);
    EXPECT_EQ(_KAZUVF(context, parent, "inner"), nullptr);
}

// Looks each class up by name and compares the functions it was registered with. The drawn view
// and the scroll bar have no free function, so null is the right answer for them.
TEST_F(Controls, TheBuiltInClassesAreAllRegistered) {
    struct Case {
        const char* name;
        kazSaveView save;
        kazFreeAttrs free;
    };
    for (Case c :
         {Case{"checkbox", _KAZUXSV, _KAZUXFR}, Case{"drawn", _KAZUDSV, nullptr}, Case{"field", _KAZUFSV, _KAZUFFR},
          Case{"poplist", _KAZUOSV, _KAZUOFR}, Case{"radio", _KAZURSV, _KAZURFR}, Case{"scrollbar", _KAZUSSV, nullptr},
          Case{"scrollbox", _KAZUZSV, _KAZUZFR}, Case{"tedit", _KAZUHSV, _KAZUHFR},
          Case{"tlist", _KAZUTSV, _KAZUTFR}}) {
        uiString name{c.name, -1, 0};
        kazClassOps ops{};
        ops.mask = kazOpSaveView | kazOpFreeAttrs | kazOpLoadFixUp;
        ASSERT_EQ(_KAZUCSG(context, &name, &ops), 0) << c.name;
        EXPECT_EQ(ops.save_view, c.save) << c.name;
        EXPECT_EQ(ops.free_attributes, c.free) << c.name;
        EXPECT_EQ(ops.load_fix_up, nullptr);
        // The name must also be known to the toolkit, not just to the serialisers.
        EXPECT_NE(_UIVCFD(context, &name), nullptr) << c.name;
    }
}

TEST_F(Controls, AToolBarKeepsItsButtonsAsAMenuAndNeedsItsRecord) {
    uiMenuItemAttrs open{};
    open.mask = uiMiType | uiMiId | uiMiLabel;
    open.type = uiTbPush;
    open.id = 101;
    open.label = uiString{"Open", -1, 0};
    uiMenuItemAttrs gap{};
    gap.mask = uiMiType;
    gap.type = uiTbSeparator;
    uiMenuItemAttrs* items[] = {&open, &gap};
    uiTbAttrs bar{};
    bar.mask = uiTbMenu | uiTbShowLabels;
    bar.nitems = 2;
    bar.items = items;
    bar.showlabels = uiTbLabelsShown;
    uiView* live = _UITBC(context, content, nullptr, &bar);
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(_KAZUQSV(context, live, root, "bar"), 0);
    EXPECT_TRUE(has("bar.genattrs"));
    EXPECT_TRUE(has("bar.attrs.menu"));
    // The icon size was not set above, so a live save writes more than the attributes given at
    // creation. The bevel width is still left out.
    EXPECT_TRUE(has("bar.attrs.iconsize"));
    EXPECT_FALSE(has("bar.attrs.bevelwd"));
    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUQLV(context, &loaded, content, root, "bar"), 0);
    uiTbAttrs read{};
    read.mask = uiTbMenu | uiTbShowLabels;
    ASSERT_EQ(_UITBG(context, loaded, &read), uiOk);
    ASSERT_EQ(read.nitems, 2);
    EXPECT_EQ(read.items[0]->id, 101);
    EXPECT_EQ(std::string(read.items[0]->label.text), "Open");
    EXPECT_EQ(read.showlabels, uiTbLabelsShown);
    _UITBF(context, &read);

    // A record without a menu loads and answers 0, with the menu bit clear. An empty menu branch
    // is an error instead, because its count is missing, and reading stops there.
    ASSERT_EQ(_KAZNDY(context, root, "bar.attrs.menu"), 0);
    uiTbAttrs bare{};
    ASSERT_EQ(_KAZUQLA(context, nullptr, &bare, root, "bar"), 0);
    EXPECT_FALSE(bare.mask & uiTbMenu);
    // The same record is used for the next load, so what it holds is given back first.
    _KAZUQFR(context, &bare);
    ASSERT_NE(_KAZNCT(context, root, "bar.attrs.menu"), nullptr);
    EXPECT_EQ(_KAZUQLA(context, nullptr, &bare, root, "bar"), 1) << "a menu without its count";
    EXPECT_FALSE(bare.mask & uiTbShowLabels) << "the keys after the menu are not read";
    _KAZUQFR(context, &bare);
    // With the whole attribute branch gone, the record and the view loader both answer the tool
    // bar's own code.
    ASSERT_EQ(_KAZNDY(context, root, "bar.attrs"), 0);
    EXPECT_EQ(_KAZUQLA(context, nullptr, &bare, root, "bar"), kazSerToolBar);
    EXPECT_EQ(_KAZUQLV(context, &loaded, content, root, "bar"), kazSerToolBar);
    // The variable held the bar loaded earlier, so null shows that the failing call cleared it.
    EXPECT_EQ(loaded, nullptr);
}

}  // namespace
