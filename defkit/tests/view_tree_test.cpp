// View trees: a panel of the application's own class holding a label, a push button and a private view, saved
// and built again in another window.
#include "serial_fixture.h"

#include <string>

namespace {

// Saves a panel with children from one window into a node tree and builds it again in a second
// window. The panel's class belongs to the test, so the fixture registers both the class and a
// pair of functions that save and load it; the class is kept in a global because the load function
// is handed no pointer to the fixture. One test follows a successful round trip down to callbacks
// and attached info, the other checks what remains after a load or save fails.
uiViewClass* panel_class = nullptr;

int save_panel(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return _KAZUGSV(context, view, node, name);
}

// Reads the generic attributes into a record, creates the view from them and then releases the
// record, whether or not the view was made. A read error is returned as it came; a view that could
// not be created gives 1.
int load_panel(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    uiViewAttrs attributes{};
    if (int code = _KAZUGLA(context, nullptr, &attributes, node, name)) return code;
    *out = _UIVWC(context, panel_class, parent, &attributes, nullptr);
    _KAZUGFR(context, &attributes);
    return *out ? 0 : 1;
}

int panel_events = 0;
// The tests compare this function's address with the restored callback and do not call it.
void on_panel(yvContext*, uiEvent*, uintptr_t argument) { panel_events += static_cast<int>(argument); }

struct ViewTrees : SerialTest {
    void SetUp() override {
        SerialTest::SetUp();
        ASSERT_EQ(_KAZUCSI(context), 0);
        uiVcAttrs attributes{};
        attributes.mask = uiVcName;
        attributes.name = uiString{const_cast<char*>("panel"), -1, 0};
        panel_class = _UIVCC(context, &attributes);
        ASSERT_NE(panel_class, nullptr);
        ASSERT_EQ(_UIVCRG(context, panel_class), uiOk);
        kazClassOps ops{};
        // Only the two operations set below are named in the mask; the panel has no attributes of
        // its own to save.
        ops.mask = kazOpSaveView | kazOpLoadView;
        ops.save_view = save_panel;
        ops.load_view = load_panel;
        // The same name as the class above, because the serialiser is registered by class name and
        // not by class pointer.
        uiString name{const_cast<char*>("panel"), -1, 0};
        ASSERT_EQ(_KAZUCSS(context, &name, &ops), 0);
        kazEventProcPair procedure{"on_panel", on_panel};
        kazEventArgPair argument{"five", 5};
        _KAZUER(context, &procedure, 1);
        _KAZUEAR(context, &argument, 1);

        // Two windows, so that a view found in the target must have been built by the load and
        // cannot be the original.
        source = make_window();
        target = make_window();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
    }

    // The children share the panel's own position and size, since layout plays no part here. The
    // last child is private, so the panel has three children but only two are expected in the
    // saved record.
    uiView* build_panel() {
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwInnerSize;
        generic.innerwd = 200;
        generic.innerht = 100;
        uiView* panel = _UIVWC(context, panel_class, _UIWNGC(context, source), &generic, nullptr);
        _KAZUVSN(context, panel, "form");
        // Function and argument match the pairs registered in SetUp, which is how the callback can
        // be stored as the name "on_panel".
        _KAZUVSE(context, panel, 0, on_panel, 5);

        uiLbAttrs label{};
        label.mask = uiLbLabel;
        label.label = uiString{const_cast<char*>("Name:"), -1, 0};
        _KAZUVSN(context, _UILBC(context, panel, &generic, &label), "caption");
        uiPbAttrs button{};
        button.mask = uiPbLabel;
        button.label = uiString{const_cast<char*>("OK"), -1, 0};
        _KAZUVSN(context, _UIPBC(context, panel, &generic, &button), "ok");
        uiViewAttrs hidden{};
        hidden.mask = uiVwPrivate;
        hidden.private_view = 1;
        _UIVWC(context, nullptr, panel, &hidden, nullptr);
        return panel;
    }

    uiWindow* source = nullptr;
    uiWindow* target = nullptr;
};

TEST_F(ViewTrees, APanelIsSavedWithItsChildrenAndBuiltAgain) {
    uiView* panel = build_panel();
    ASSERT_NE(panel, nullptr);
    kazNode* info = _KAZNCR(context);
    _KAZNSU2(context, info, "version", 3);
    // Attached to the view before saving, so that the info travels in the panel's record under
    // "form.info".
    ASSERT_EQ(_KAZUVSI(context, panel, info, nullptr), 0);

    ASSERT_EQ(_KAZUVSV(context, panel, root, "form"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "form.subviews"), 2);  // the private view is left out
    char text[40] = {};
    uint32_t length = 0;
    ASSERT_EQ(_KAZNLC(context, root, "form.eventprocname", sizeof text, &length, text), 0);
    EXPECT_EQ(std::string(text), "on_panel");
    ASSERT_EQ(_KAZNLC(context, root, "form.subviews.@first.type", sizeof text, &length, text), 0);
    EXPECT_EQ(std::string(text), "label");
    EXPECT_EQ(_KAZNTY(context, root, "form.info.version"), kazTypeU16);

    // A child of a class nobody registered is skipped.
    kazNode* odd = _KAZNCT(context, _KAZNFD(context, root, "form.subviews"), "@tail");
    ASSERT_NE(_KAZNSC(context, odd, "type", "mystery"), nullptr);

    uiView* content = _UIWNGC(context, target);
    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &loaded, content, root, "form"), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(_KAZUVF(context, content, "form"), loaded);
    uiView* ok = _KAZUVF(context, loaded, "ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(_UIVWGP(context, ok), loaded);
    uiPbAttrs button{};
    button.mask = uiPbLabel;
    ASSERT_EQ(_UIPBG(context, ok, &button), uiOk);
    EXPECT_EQ(std::string(button.label.text), "OK");
    _UIPBF(context, &button);
    EXPECT_NE(_KAZUVF(context, loaded, "caption"), nullptr);
    int count = 0;
    for (uiView* child = _UIVWGZ(context, loaded); child; child = _UIVWGA(context, child)) ++count;
    // Neither the private view nor the unknown child came back, and skipping the latter did not
    // make the load fail.
    EXPECT_EQ(count, 2);

    uiViewAttrs events{};
    events.mask = uiVwCallback;
    ASSERT_EQ(_UIVWG(context, loaded, &events), uiOk);
    // The stored name was resolved to the registered function, and the argument to 5.
    EXPECT_EQ(events.callback, &on_panel);
    EXPECT_EQ(events.userdata, 5u);

    kazNode* copied = _KAZUVGI(context, loaded);
    ASSERT_NE(copied, nullptr);
    // The loaded view has an info node of its own, made from the record and not shared with the
    // source panel.
    EXPECT_NE(copied, info);
    EXPECT_EQ(_KAZNTY(context, copied, "version"), kazTypeU16);

    // Saving the loaded panel again gives the same record, less the skipped child.
    ASSERT_EQ(_KAZNDY(context, odd, nullptr), 0);
    kazNode* again = _KAZNCR(context);
    ASSERT_EQ(_KAZUVSV(context, loaded, again, "form"), 0);
    EXPECT_EQ(_KAZSNPS(context, again, "form", 0), _KAZSNPS(context, root, "form", 0));
    _KAZNDY(context, again, nullptr);
}

// The label comes before the damaged button, so it could already exist when the load fails.
// Finding neither "form" nor "caption" afterwards shows that the partly built tree was taken down
// again.
TEST_F(ViewTrees, AFailedLoadLeavesNothingBehind) {
    uiView* panel = build_panel();
    ASSERT_EQ(_KAZUVSV(context, panel, root, "form"), 0);
    ASSERT_EQ(_KAZNDY(context, root, "form.subviews.@last.genattrs"), 0);  // the button cannot load

    uiView* content = _UIWNGC(context, target);
    // Starts as a non-null address that is never followed, so the null seen later must have been
    // written by the failed load.
    uiView* loaded = reinterpret_cast<uiView*>(&panel);
    EXPECT_EQ(_KAZUVLD(context, &loaded, content, root, "form"), kazSerViewTree);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(_KAZUVF(context, content, "form"), nullptr);
    EXPECT_EQ(_KAZUVF(context, content, "caption"), nullptr);
    for (uiView* child = _UIVWGZ(context, content); child; child = _UIVWGA(context, child))
        EXPECT_TRUE(_UIVWID(context, child));

    // Saving a view of a class without a serialiser fails.
    clear_errors();
    uiVcAttrs attributes{};
    attributes.mask = uiVcName;
    attributes.name = uiString{const_cast<char*>("odd"), -1, 0};
    uiViewClass* odd_class = _UIVCC(context, &attributes);
    ASSERT_EQ(_UIVCRG(context, odd_class), uiOk);
    uiView* plain = make_view(content, odd_class);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(_KAZUVSV(context, plain, root, "plain"), kazSerViewTree);
    // The call returns the general view tree error, while the first code pushed names the cause, a
    // class without a serialiser.
    auto codes = pushed();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), kazSerNoClass);
    uiView* none = reinterpret_cast<uiView*>(&panel);
    // Loading answers with the missing class directly, unlike the save above, and also clears the
    // output pointer.
    EXPECT_EQ(_KAZUVLD(context, &none, content, root, "plain"), kazSerNoClass);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
