// Whole windows saved live, made again, and read back into attribute records.
#include "serial_fixture.h"

#include <string>
#include <vector>

namespace {

// The result borrows the caller's characters without copying them and carries -1 where a length
// would go, so the argument has to be null-terminated and must outlive the use; the calls here
// pass string literals.
uiString text(const char* value) {
    return uiString{const_cast<char*>(value), -1, 0};
}

// Filled in by SetUp before a test body runs. pane_load is handed no class argument, so it takes
// the class from here.
uiViewClass* pane_class = nullptr;
// Holds the latest result of _UIVWC in pane_load, null included. A load that stops earlier, while
// reading attributes, leaves the previous value standing.
uiView* last_pane = nullptr;

// A container class of the application's own, with the generic attributes only.
int pane_save(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return _KAZUGSV(context, view, node, name);
}
// Clears *out first, so an early return hands back null. A failure to read the generic attributes
// passes its own code on, while a view that could not be created gives 1.
int pane_load(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    *out = nullptr;
    uiViewAttrs generic{};
    uiWindow* window = _UIVWGW(context, parent);
    // A parent that belongs to no window passes null here instead of looking something up on a
    // null window.
    if (int code = _KAZUGLA(context, window ? _UIWNGP(context, window) : nullptr, &generic, node, name)) return code;
    *out = last_pane = _UIVWC(context, pane_class, parent, &generic, nullptr);
    // The attributes are released only after _UIVWC has used them, and also when that call
    // returned null.
    _KAZUGFR(context, &generic);
    if (*out && generic.mapped) _UIVWMP(context, *out);
    return *out ? 0 : 1;
}
// Stands in for both the save and the load handler, which share one signature. Returning 0 reports
// success with nothing written or read, so a pane's record holds the generic part alone.
int no_class_attributes(yvContext*, uiColormap*, void*, kazNode*, const char*) {
    return 0;
}

int clicks = 0;
// SetUp registers this function under a name, which lets a saved record refer to it and a loaded
// view get the same pointer back. The tests compare that pointer and its argument; they do not
// deliver an event.
void on_click(yvContext*, uiEvent*, uintptr_t argument) {
    clicks += static_cast<int>(argument);
}

struct Windows : SerialTest {
    void SetUp() override {
        SerialTest::SetUp();
        uiVcAttrs pane{};
        pane.mask = uiVcName | uiVcContainment;
        pane.name = text("pane");
        pane.containment = 2;
        pane_class = _UIVCC(context, &pane);
        // A fatal failure in SetUp keeps the test body from running, so the tests use pane_class
        // without checking it again.
        ASSERT_NE(pane_class, nullptr);
        kazClassOps ops{};
        // The mask tells which entries of ops count. The record size is flagged too and stays 0
        // from the initialiser, which suits attribute handlers that touch no record.
        ops.mask = kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadAttrs | kazOpRecordSize;
        ops.save_view = pane_save;
        ops.save_attributes = no_class_attributes;
        ops.load_view = pane_load;
        ops.load_attributes = no_class_attributes;
        // The handlers are filed under the same name as the view class, "pane". That name is what
        // appears as contentclass or type in a record and leads back to pane_load.
        ASSERT_EQ(_KAZUCSS(context, &pane.name, &ops), 0);
        ASSERT_EQ(_KAZUCSI(context), 0);
        kazEventProcPair procedure{"on_click", on_click};
        _KAZUER(context, &procedure, 1);
        // Gives the value 1 a name as well, matching the argument that make_document attaches to
        // the button.
        kazEventArgPair argument{"one", 1};
        _KAZUEAR(context, &argument, 1);
    }

    // Builds the window that the round trip starts from: a menu bar, a pane as content, and in it
    // a caption, a button and a private label. Returns null if the window cannot be created. The
    // caller ends its use with _KAZUWDP and then _UIWND.
    uiWindow* make_document() {
        uiViewAttrs content{};
        uiMenuItemAttrs open{};
        open.mask = uiMiType | uiMiId | uiMiLabel;
        open.id = 1;
        open.label = text("Open");
        // The item arrays and the attribute records they point to are locals, so they have to stay
        // in scope until _UIWNC below has returned. Each menu count must match its array, here 1.
        uiMenuItemAttrs* inner[] = {&open};
        uiMenuItemAttrs file{};
        file.mask = uiMiType | uiMiId | uiMiLabel | uiMiSubmenu;
        file.id = 100;
        file.label = text("File");
        file.submenu = uiMenuDesc{1, inner};
        uiMenuItemAttrs* bar[] = {&file};
        uiWindowAttrs a{};
        a.mask = uiWnType | uiWnTitle | uiWnSize | uiWnMenu | uiWnContent;
        a.type = uiWindowDocument;
        a.title = text("Order");
        a.wd = 320;
        a.ht = 200;
        a.menu = uiMenuDesc{1, bar};
        a.content = uiWindowPart{pane_class, &content, nullptr};
        uiWindow* window = _UIWNC(context, &a);
        if (!window) return nullptr;
        uiView* pane = _UIWNGC(context, window);
        // One placement serves three children. The caption copies it at y 8, then y moves to 40
        // for the button, and the private label copies it after that, so it lies exactly over the
        // button.
        uiViewAttrs place{};
        place.mask = uiVwPosition | uiVwInnerSize;
        place.x = 8;
        place.y = 8;
        place.innerwd = 120;
        place.innerht = 24;
        uiLbAttrs label{};
        label.mask = uiLbLabel;
        label.label = text("Customer:");
        uiViewAttrs caption = place;
        caption.innerwd = 121;  // not a whole number of average characters of any font the examples use
        _KAZUVSN(context, _UILBC(context, pane, &caption, &label), "caption");
        place.y = 40;
        uiPbAttrs button{};
        button.mask = uiPbLabel;
        button.label = text("Send");
        uiView* send = _UIPBC(context, pane, &place, &button);
        _KAZUVSN(context, send, "send");
        // Attaches on_click with argument 1; after the reload these come back as callback and
        // userdata.
        _KAZUVSE(context, send, 0, on_click, 1);
        uiViewAttrs hidden = place;
        hidden.mask |= uiVwPrivate;
        hidden.private_view = 1;
        // The label record is reused with new text, which is possible because the caption has
        // already been created from it.
        label.label = text("private");
        _KAZUVSN(context, _UILBC(context, pane, &hidden, &label), "secret");
        _KAZUWSN(context, window, "order");
        return window;
    }

    /// The tree's bytes in the plain stream form, for comparing two trees.
    std::vector<uint8_t> bytes_of(kazNode* node, const char* path) {
        std::vector<uint8_t> bytes;
        // The lambda captures nothing, so it can be passed as a plain function; the vector travels
        // through the user pointer instead. It appends, so output delivered in several pieces is
        // joined in order.
        auto flush = [](yvContext*, void* user, uint32_t count, kazStreamWriter* writer) {
            auto* out = static_cast<std::vector<uint8_t>*>(user);
            // Only the first count bytes of the writer's buffer belong to this delivery.
            out->insert(out->end(), writer->data, writer->data + count);
        };
        EXPECT_EQ(_KAZSNW(context, node, path, &bytes, flush, nullptr, kazStreamPlain), 0);
        return bytes;
    }

    /// What a view's font is and measures.
    struct FontFacts {
        std::string face;
        uint32_t size = 0;
        uint16_t style = 0, weight = 0, cs = 0;
        int16_t average_width = 0, line_spacing = 0;
        // The defaulted comparison covers all six fields, so a font with the right face but
        // another size or width still counts as different.
        bool operator==(const FontFacts&) const = default;
    };
    FontFacts font_of(uiView* view) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwFont;
        EXPECT_EQ(_UIVWG(context, view, &attributes), uiOk);
        FontFacts facts;
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize | uiFnStyle | uiFnWeight | uiFnCharset;
        // A font that cannot be described gives default facts with an empty face. Two such results
        // would compare equal, which is why the round trip also checks the face of the first one
        // by name.
        if (_UIFNG(context, attributes.font, &spec) != uiOk) return facts;
        // The face is copied by its counted length before _UIFNF releases the record that holds
        // it.
        facts.face = std::string(spec.face.text, static_cast<std::size_t>(spec.face.length));
        facts.size = spec.size, facts.style = spec.style, facts.weight = spec.weight, facts.cs = spec.cs;
        _UIFNF(context, &spec);
        uiFontMetrics metrics{};
        metrics.mask = uiFmAverageWidth | uiFmLineSpacing;
        _UIFNGM(context, attributes.font, &metrics);
        facts.average_width = metrics.average_width, facts.line_spacing = metrics.line_spacing;
        return facts;
    }

    /// A document saved, made again from what was saved and saved once more holds the same bytes; its label
    /// comes back as wide as it was and in the same font. `face` is the application's default font.
    void saved_made_again_and_saved_the_same(const char* face);
};

/// Windows of an application in a single-byte character set, whose default font is not the system font.
struct SingleByteWindows : Windows {
    const uiAppAttrs* application_attributes() override {
        start.mask = uiAppLanguage;
        start.language = "FRENCH_FRANCE.ISO-8859-1";
        // The pointer refers to a member, so it stays valid after the call for as long as the
        // fixture lives.
        return &start;
    }
    uiAppAttrs start{};
};

void Windows::saved_made_again_and_saved_the_same(const char* face) {
    uiWindow* window = make_document();
    ASSERT_NE(window, nullptr);
    // Measured before the window is destroyed, since the comparison further down takes place when
    // this caption no longer exists.
    const FontFacts made = font_of(_KAZUVF(context, _UIWNGC(context, window), "caption"));
    EXPECT_EQ(made.face, face);
    ASSERT_EQ(_KAZUWSV(context, window, root, "first"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "first.contentclass"), kazTypeChars);
    // The pane has three children and the record two: 3 - 1 private = 2.
    EXPECT_EQ(_KAZNNC(context, root, "first.content.subviews"), 2);  // the private label is left out
    EXPECT_EQ(_KAZNTY(context, root, "first.attrs.menu.items.@first.submenu.nitems"), kazTypeWord);
    // The names go before the window does. The later lookup of "order" is then answered by the
    // loaded window and not by a leftover entry.
    _KAZUWDP(context, window);
    _UIWND(context, window);

    uiWindow* loaded = nullptr;
    ASSERT_EQ(_KAZUWLD(context, &loaded, nullptr, root, "first"), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(_KAZUWFD(context, "order"), loaded);
    uiView* content = _UIWNGC(context, loaded);
    EXPECT_EQ(_UIVWGC(context, content), pane_class);
    uiView* send = _KAZUVF(context, content, "send");
    ASSERT_NE(send, nullptr);
    // The private label was not saved, so the loaded tree must not contain it either.
    EXPECT_EQ(_KAZUVF(context, content, "secret"), nullptr);
    uiView* caption = _KAZUVF(context, content, "caption");
    ASSERT_NE(caption, nullptr);
    uiViewAttrs shape{};
    shape.mask = uiVwInnerSize | uiVwFont;
    ASSERT_EQ(_UIVWG(context, caption, &shape), uiOk);
    // The width must survive exactly; a size rounded to whole average characters could not give
    // 121 again.
    EXPECT_EQ(shape.innerwd, 121);
    EXPECT_EQ(shape.innerht, 24);
    EXPECT_EQ(font_of(caption), made);
    uiViewAttrs events{};
    events.mask = uiVwCallback;
    ASSERT_EQ(_UIVWG(context, send, &events), uiOk);
    EXPECT_EQ(events.callback, on_click);
    EXPECT_EQ(events.userdata, 1u);
    uiWindowAttrs read{};
    read.mask = uiWnTitle | uiWnSize | uiWnMenu;
    ASSERT_EQ(_UIWNG(context, loaded, &read), uiOk);
    EXPECT_EQ(std::string(read.title.text), "Order");
    EXPECT_EQ(read.wd, 320);
    EXPECT_EQ(read.ht, 200);
    ASSERT_GE(read.menu.nitems, 1);
    // Releases what _UIWNG filled in, so the title and menu have to be checked above this line.
    _UIWNF(context, &read);

    // Saving the loaded window under a second key lets both records sit side by side, and
    // comparing their bytes also catches differences in attributes not checked one by one above.
    ASSERT_EQ(_KAZUWSV(context, loaded, root, "second"), 0);
    EXPECT_EQ(bytes_of(root, "first"), bytes_of(root, "second"));
    _KAZUWDP(context, loaded);
    _UIWND(context, loaded);
}

TEST_F(Windows, ADocumentSavedLiveIsMadeAgainAndSavesTheSame) {
    saved_made_again_and_saved_the_same("System");
}

TEST_F(SingleByteWindows, ADocumentSavedLiveIsMadeAgainAndSavesTheSame) {
    saved_made_again_and_saved_the_same("MS Sans Serif");
}

TEST_F(Windows, ADialogIsSavedWithoutAMenuBar) {
    uiViewAttrs content{};
    uiWindowAttrs a{};
    a.mask = uiWnType | uiWnTitle | uiWnContent;
    a.type = 3;  // a modal dialog
    a.title = text("Options");
    a.content = uiWindowPart{pane_class, &content, nullptr};
    uiWindow* dialog = _UIWNC(context, &a);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(_KAZUWSV(context, dialog, root, "dialog"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "dialog.attrs.type"), kazTypeWord);
    // Type 0 is the answer expected for a path where nothing was written. The attributes above
    // never set uiWnMenu, and saving must not add a menu record.
    EXPECT_EQ(_KAZNTY(context, root, "dialog.attrs.menu"), 0);
    _UIWND(context, dialog);
}

TEST_F(Windows, AWindowMadeWithoutAContentClassSavesItsDrawnContentAndLoadsItBack) {
    uiWindowAttrs a{};
    a.mask = uiWnTitle | uiWnSize;
    a.title = text("Plain");
    a.wd = 160;
    a.ht = 90;
    uiWindow* window = _UIWNC(context, &a);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_KAZUWSV(context, window, root, "plain"), 0);
    yvString saved{};
    ASSERT_EQ(_KAZNGCS(context, root, "plain.contentclass", &saved), 0);
    // No content class was given, yet the record must name one: "drawn". The text is read by its
    // counted length and released afterwards with _KAZCFR.
    EXPECT_EQ(std::string(saved.text, saved.length), "drawn");
    _KAZCFR(context, saved.text);
    _UIWND(context, window);
    uiWindow* loaded = nullptr;
    ASSERT_EQ(_KAZUWLD(context, &loaded, nullptr, root, "plain"), 0);
    ASSERT_NE(loaded, nullptr);
    // The saved name has to lead back to the class that _UIDNVC returns, which closes the round
    // trip for default content.
    EXPECT_EQ(_UIVWGC(context, _UIWNGC(context, loaded)), _UIDNVC(context));
    _UIWND(context, loaded);
}

TEST_F(Windows, AChildOfAnUnknownClassIsSkippedAndAFailedLoadLeavesNothingNamed) {
    uiWindow* window = make_document();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(_KAZUWSV(context, window, root, "saved"), 0);
    _KAZUWDP(context, window);
    _UIWND(context, window);
    kazNode* list = _KAZNFD(context, root, "saved.content.subviews");
    // Appends a third entry after the caption and the button. Its type has no registered class,
    // and the load must still return 0 with the button in place.
    _KAZNSC(context, _KAZNCT(context, list, "@tail"), "type", "nosuch");
    uiWindow* loaded = nullptr;
    ASSERT_EQ(_KAZUWLD(context, &loaded, nullptr, root, "saved"), 0);
    EXPECT_NE(_KAZUVF(context, _UIWNGC(context, loaded), "send"), nullptr);
    _KAZUWDP(context, loaded);
    _UIWND(context, loaded);

    // A named pane that loads, then a button whose record cannot be read.
    kazNode* pane = _KAZNCT(context, list, "@tail");
    // The empty genattrs node added below is enough for this pane to load. The pushb entry after
    // it has a type and nothing else, so the load fails once the pane already exists.
    _KAZNSC(context, pane, "type", "pane");
    _KAZNSC(context, pane, "name", "early");
    _KAZNCT(context, pane, "genattrs");
    _KAZNSC(context, _KAZNCT(context, list, "@tail"), "type", "pushb");
    // Cleared so that a non-null value afterwards proves that this load got as far as creating a
    // pane.
    last_pane = nullptr;
    // A non-null marker, never dereferenced, shows that a failing load itself writes null to the
    // result.
    loaded = reinterpret_cast<uiWindow*>(1);
    EXPECT_EQ(_KAZUWLD(context, &loaded, nullptr, root, "saved"), kazSerViewTree);
    EXPECT_EQ(loaded, nullptr);
    ASSERT_NE(last_pane, nullptr);
    char name[kazResourceNameSize];
    // The pane had been read with the name "early", so an empty name here shows that the failed
    // load took the name back.
    EXPECT_EQ(std::string(_KAZUVGN(context, last_pane, name)), "");
    EXPECT_EQ(_KAZUWFD(context, "order"), nullptr);
}

TEST_F(Windows, AContentClassWithoutSerialiserLeavesTheDefaultContentFilledFromTheRecord) {
    uiVcAttrs bare{};
    bare.mask = uiVcName;
    bare.name = text("bare");
    // The view class exists but gets no _KAZUCSS call, unlike "pane" in SetUp. The class can
    // therefore be found while its load handlers cannot.
    ASSERT_NE(_UIVCC(context, &bare), nullptr);
    kazNode* window = _KAZNCT(context, root, "w");
    _KAZNSC(context, window, "contentclass", "bare");
    // Built from the inside out: the content node, its subviews list, then a new entry at the tail
    // of that list.
    kazNode* label = _KAZNCT(context, _KAZNCL(context, _KAZNCT(context, window, "content"), "subviews"), "@tail");
    _KAZNSC(context, label, "type", "label");
    _KAZNSC(context, label, "name", "hello");
    _KAZNCT(context, label, "genattrs");
    _KAZNCT(context, window, "attrs");
    uiWindowAttrs a{};
    // Empties the error list so that pushed() below reports this one read.
    clear_errors();
    ASSERT_EQ(_KAZUWLA(context, &a, nullptr, root, "w"), 0);
    // Reading still succeeds with the content bit unset. The full load then uses default content,
    // and the label "hello" must turn up inside it.
    EXPECT_FALSE(a.mask & uiWnContent);
    EXPECT_EQ(pushed(), std::vector<int>{kazSerNoClass}) << "the class lookup reports the missing entry";
    _KAZUWFR(context, &a);
    uiWindow* loaded = nullptr;
    ASSERT_EQ(_KAZUWLD(context, &loaded, nullptr, root, "w"), 0);
    EXPECT_NE(_KAZUVF(context, _UIWNGC(context, loaded), "hello"), nullptr);
    _KAZUWDP(context, loaded);
    _UIWND(context, loaded);
}

TEST_F(Windows, AttributesAreReadKeyByKey) {
    kazNode* attrs = _KAZNCT(context, _KAZNCT(context, root, "w"), "attrs");
    _KAZGNSH(context, attrs, "x", 10);  // no "y"
    _KAZNSC(context, attrs, "title", "plain text");
    _KAZNSBO(context, attrs, "canclose", 1);
    uiWindowAttrs a{};
    clear_errors();
    ASSERT_EQ(_KAZUWLA(context, &a, nullptr, root, "w"), 0);
    // Three entries went in and one bit comes out: x without y sets nothing, the title stored as
    // plain characters is not taken, and canclose is. The read returns 0 all the same, with a
    // single kazWrongType pushed.
    EXPECT_EQ(a.mask, uiWnCanClose);
    EXPECT_EQ(pushed(), std::vector<int>{kazWrongType});
    _KAZUWFR(context, &a);

    _KAZNSC(context, root, "w.contentclass", "nosuch");
    _KAZNCT(context, root, "w.content");
    // An unknown content class that comes with a content record fails the whole read, unlike the
    // known class without handlers in the test before.
    EXPECT_EQ(_KAZUWLA(context, &a, nullptr, root, "w"), 1);
    _KAZUWFR(context, &a);
    // The content is made readable first, so the next failure can only come from the vsa entries.
    _KAZNSC(context, root, "w.contentclass", "pane");
    _KAZNCT(context, root, "w.content.genattrs");
    _KAZNSUW(context, attrs, "vsatype", 3);
    _KAZNSC(context, root, "w.vsaclass", "nosuch");
    _KAZNCT(context, root, "w.vsa");
    EXPECT_EQ(_KAZUWLA(context, &a, nullptr, root, "w"), kazSerWindow);
    _KAZUWFR(context, &a);

    // Without the attrs node the window load must fail and give no window, although the content
    // record is still there.
    _KAZNDY(context, root, "w.attrs");
    uiWindow* window = nullptr;
    EXPECT_EQ(_KAZUWLD(context, &window, nullptr, root, "w"), kazSerWindow);
    EXPECT_EQ(window, nullptr);
}

TEST_F(Windows, ColoursResolveInASavedPaletteElseTheCallersColormap) {
    uiWindowAttrs a{};
    a.mask = uiWnFgColor;
    uiColorDesc red{};
    red.mask = uiCdRgb;
    red.red = 0xFFFF;
    int32_t cell = 0;
    // The foreground colour is a cell number in a colormap. The record must hold the colour's
    // components instead, which the read of fgcolor.red below confirms.
    ASSERT_EQ(_UICOAD(context, _UIWSDP(context), &red, &cell), uiOk);
    a.fgcolor = static_cast<uint32_t>(cell);
    ASSERT_EQ(_KAZUWSA(context, &a, root, "w"), 0);
    // Reads the component back into red itself, so the palette built next uses the saved value.
    EXPECT_EQ(_KAZNGU2(context, root, "w.attrs.fgcolor.red", &red.red), 0);

    uiColorDesc* colors[] = {&red};
    uiColormapAttrs palette{uiCpColors, colors, 1};
    uiColormap* given = _UICPC(context, &palette);
    uiWindowAttrs loaded{};
    ASSERT_EQ(_KAZUWLA(context, &loaded, given, root, "w"), 0);
    // With no palette in the record the result refers to the caller's colormap. It remains the
    // test's to destroy, which happens at the very end.
    EXPECT_EQ(loaded.colormap, given);
    EXPECT_TRUE(loaded.mask & uiWnFgColor);
    _KAZUWFR(context, &loaded);

    // Adding a palette to the same record makes the next read create a colormap of its own, even
    // though the caller passes one again.
    ASSERT_EQ(_KAZUPSA(context, &palette, root, "w.attrs.colorpal"), 0);
    ASSERT_EQ(_KAZUWLA(context, &loaded, given, root, "w"), 0);
    ASSERT_TRUE(loaded.mask & uiWnColormap);
    EXPECT_NE(loaded.colormap, given);
    // The colormap made from the saved palette is destroyed here explicitly, in addition to
    // releasing the attributes.
    _UICPD(context, loaded.colormap);
    _KAZUWFR(context, &loaded);
    _UICPD(context, given);
}

}  // namespace
