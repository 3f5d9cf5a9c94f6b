// Focus owners, Tab and the arrows, mnemonics, the may-lose-focus question, and what a freed view leaves.
#include "fixture.h"

namespace {

const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

struct Focus : DocumentWindow {
    void SetUp() override {
        ASSERT_TRUE(offscreen);
        DocumentWindow::SetUp();
    }

    uiView* control(uint32_t mask = 0, uiViewAttrs* more = nullptr) {
        uiView* view = child(content, 0, 0, 20, 20, mask, more);
        EXPECT_NE(view, nullptr);
        return view;
    }

    void key(uint32_t code, uint32_t modifiers = 0) {
        uiEvent event{};
        event.op = uiOpKey;
        event.target = _UIFSO(context, window) ? _UIFSO(context, window) : content;
        event.data.key.code = code;
        event.data.key.modifiers = modifiers;
        ASSERT_EQ(_UIVWSC(context, &event), uiOk);
        run_waiting();
    }
};

constexpr uint32_t tab = 9, left = 0x25, right = 0x27, down = 0x28;

TEST_F(Focus, TabGoesRoundTheTabStopsAndShiftTabBack) {
    uiView* a = control();
    uiView* b = control();
    uiViewAttrs no_stop{};
    no_stop.tabstop = 0;
    uiView* skipped = control(uiVwTabStop, &no_stop);
    uiView* c = control();
    ASSERT_EQ(_UIFST(context, a), uiOk);
    run_waiting();
    EXPECT_EQ(log.count(uiOpFocusIn, a), 1);
    key(tab);
    EXPECT_EQ(_UIFSO(context, window), b);
    EXPECT_EQ(log.count(uiOpMayLoseFocus, a), 1);  // asked before it went
    EXPECT_EQ(log.count(uiOpFocusOut, a), 1);
    key(tab);
    EXPECT_EQ(_UIFSO(context, window), c);  // past the view that is no tab stop
    key(tab);
    EXPECT_EQ(_UIFSO(context, window), a);  // from the last to the first
    key(tab, uiModShift);
    EXPECT_EQ(_UIFSO(context, window), c);
    EXPECT_EQ(log.count(uiOpFocusIn, skipped), 0);
    EXPECT_EQ(_UIFSOIT(context, window, 1), c);
}

TEST_F(Focus, AKeyTypedIntoTheWindowReachesTheFocusOwnerFirst) {
    uiView* a = control();
    uiView* b = control();
    ASSERT_EQ(_UIFST(context, a), uiOk);
    run_waiting();
    log.events.clear();
    win::PostMessage(_UI0MGVH(context, a), win::WM_KEYDOWN, win::VK_TAB, 0);  // a's window has the focus
    run_waiting();
    EXPECT_EQ(log.count(uiOpKey, a), 1);        // the owner saw it and left it
    EXPECT_EQ(log.count(uiOpKey, content), 1);  // so it climbed
    EXPECT_EQ(_UIFSO(context, window), b);      // and moved the focus
}

TEST_F(Focus, ArrowsStayInTheGroupAndSkipDisabledViews) {
    uiViewAttrs group{};
    group.group = 1;
    uiViewAttrs disabled{};
    disabled.enabled = 0;
    uiView* first = control(uiVwGroup, &group);
    uiView* second = control();
    control(uiVwEnabled, &disabled);
    uiView* next_group = control(uiVwGroup, &group);
    control();
    ASSERT_EQ(_UIFST(context, second), uiOk);
    key(right);
    EXPECT_EQ(_UIFSO(context, window), first);  // round, past the disabled one, within the group
    key(left);
    EXPECT_EQ(_UIFSO(context, window), second);
    key(down);
    key(down);
    EXPECT_NE(_UIFSO(context, window), next_group);
}

TEST_F(Focus, AMnemonicOfALabelFocusesTheControlAfterIt) {
    uiViewAttrs label{};
    label.navigable = 0;
    label.mnemonic = 'n';
    uiView* start = control();
    control(uiVwNavigable | uiVwMnemonic, &label);
    uiView* field = control();
    uiViewAttrs other{};
    other.mnemonic = 'q';
    uiView* button = control(uiVwMnemonic, &other);
    ASSERT_EQ(_UIFST(context, start), uiOk);
    key(uiKeyCharacter + 'N');  // typed into the window, matched without regard to case
    EXPECT_EQ(_UIFSO(context, window), field);
    uiEvent typed{};
    typed.op = uiOpKey;
    typed.data.key.code = uiKeyCharacter + 'q';
    EXPECT_EQ(_UIFSMNE(context, &typed), 1);  // for the active window
    EXPECT_EQ(_UIFSO(context, window), button);
    typed.data.key.code = uiKeyCharacter + '-';
    EXPECT_EQ(_UIFSMNE(context, &typed), 0);  // not a letter or digit
    typed.data.key.code = 0x41;
    EXPECT_EQ(_UIFSMNE(context, &typed), 0);  // no character at all
}

// Mnemonics beyond ASCII: the view's mnemonic and the typed character are both codes of the application's set
// (a UTF-8 character's bytes read as one number); either case of a letter of the set finds it.
struct FocusInALanguage : Focus, ::testing::WithParamInterface<uint16_t> {
    uiAppAttrs language{};
    const uiAppAttrs* application_attributes() override {
        language.mask = uiAppDefaultCharset;
        language.default_charset = GetParam();
        return &language;
    }
};

TEST_P(FocusInALanguage, AMnemonicBeyondAsciiIsFoundInEitherCase) {
    constexpr uint16_t latin1 = 31;
    const struct {
        uint16_t charset;
        uint32_t mnemonic;  // in the set
        uint32_t typed;     // in the set, as key events carry it
        int handled;
    } cases[] = {
        {yvCharsetUtf8, 0xC389, 0xC3A9, 1},  // the label's É, typed as é
        {yvCharsetUtf8, 0xC389, 0xC389, 1},  // and as É
        {yvCharsetUtf8, 0xD096, 0xD0B6, 1},  // Cyrillic Ж, typed as ж
        {yvCharsetUtf8, 0xD096, 0xD096, 1},
        {yvCharsetUtf8, 0xC389, 0xE9, 0},  // a Unicode value is no code of the set
        {latin1, 0xC9, 0xE9, 1},
        {latin1, 0xE9, 0xC9, 1},
        {latin1, 0xC9, 0x0416, 0},  // no character of the set
    };
    for (const auto& c : cases) {
        if (c.charset != GetParam()) continue;
        SCOPED_TRACE(std::to_string(c.mnemonic) + " typed " + std::to_string(c.typed));
        uiViewAttrs label{};
        label.navigable = 0;
        label.mnemonic = c.mnemonic;
        uiView* start = control();
        uiView* marked = control(uiVwNavigable | uiVwMnemonic, &label);
        uiView* field = control();
        ASSERT_EQ(_UIFST(context, start), uiOk);
        uiEvent typed{};
        typed.op = uiOpKey;
        typed.data.key.code = uiKeyCharacter + c.typed;
        EXPECT_EQ(_UIFSMNE(context, &typed), c.handled);
        EXPECT_EQ(_UIFSO(context, window), c.handled ? field : start);
        ASSERT_EQ(_UIFST(context, start), uiOk);
        key(uiKeyCharacter + c.typed);  // typed into the window
        EXPECT_EQ(_UIFSO(context, window), c.handled ? field : start);
        for (uiView* view : {start, marked, field}) ASSERT_EQ(_UIVWD(context, view), uiOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FocusInALanguage, ::testing::Values(uint16_t{yvCharsetUtf8}, uint16_t{31}));

// A focus owner that will not let go.
void refusing(yvContext*, uiEvent* event, uintptr_t user_data) {
    if (event->op == uiOpMayLoseFocus) static_cast<uiFocusQuery*>(event->data.request.record)->refused = 1;
    log_event(nullptr, event, user_data);
}

TEST_F(Focus, ARefusedQuestionKeepsTheFocus) {
    EXPECT_EQ(_UIFSV(context, window), 1);  // nobody to ask
    uiViewAttrs stubborn{};
    stubborn.mask = uiVwCallback;
    stubborn.callback = refusing;
    stubborn.userdata = reinterpret_cast<uintptr_t>(&log);
    uiView* owner = control();
    control();
    ASSERT_EQ(_UIVWS(context, owner, &stubborn), uiOk);
    ASSERT_EQ(_UIFST(context, owner), uiOk);
    EXPECT_EQ(_UIFSV(context, window), 0);
    key(tab);
    EXPECT_EQ(_UIFSO(context, window), owner);
}

TEST_F(Focus, TheFirstFocusableViewIsAMappedEnabledTabStopLeaf) {
    uiViewAttrs disabled{};
    disabled.enabled = 0;
    control(uiVwEnabled, &disabled);
    uiView* hidden = control();
    _UIVWUN(context, hidden);
    uiView* box = control();
    uiView* inside = child(box, 0, 0, 5, 5);
    ASSERT_EQ(_UIFSR(context, window), uiOk);
    EXPECT_EQ(_UIFSO(context, window), inside);
}

TEST_F(Focus, WithoutNavigationTabReachesTheWindowAndThenTheWindowSystem) {
    uiWsAttrs ws{};
    ws.mask = uiWsCallback;
    ws.callback = log_event;
    ws.user_data = reinterpret_cast<uintptr_t>(&log);
    ASSERT_EQ(_UIWSS(context, &ws), uiOk);
    uiWindowAttrs plain{};
    plain.mask = uiWnNavigation;
    plain.navigation = 0;
    ASSERT_EQ(_UIWNS(context, window, &plain), uiOk);
    uiView* a = control();
    control();
    ASSERT_EQ(_UIFST(context, a), uiOk);
    key(tab);
    EXPECT_EQ(_UIFSO(context, window), a);
    EXPECT_EQ(log.count(uiOpWindowKey, window), 1);
    EXPECT_EQ(log.count(uiOpKeyUnhandled), 1);
}

TEST_F(Focus, AFreedViewIsNoLongerFocusOwnerSelectionOwnerOrEditTarget) {
    uiView* view = control();
    ASSERT_EQ(_UIFST(context, view), uiOk);
    ASSERT_EQ(_UISETA(context, view), uiOk);
    ASSERT_EQ(_UITGTA(context, view), uiOk);
    _UIVWAD(context, view, nullptr);
    _UIVWUP(context, view);
    ASSERT_EQ(_UIVWD(context, view), uiOk);
    EXPECT_EQ(_UIFSO(context, window), view);  // until its destroy event is served
    run_waiting();
    EXPECT_EQ(_UIFSO(context, window), nullptr);
    EXPECT_EQ(_UISEOW(context, window), nullptr);
    EXPECT_EQ(_UITGOW(context, window), nullptr);
    EXPECT_EQ(_UIFSOIT(context, window, 1), nullptr);
    // The damaged and update lists no longer hold it: another pass touches nothing freed.
    _UIVWAD(context, content, nullptr);
    run_waiting();
}

}  // namespace

namespace {

TEST_F(Focus, APopUpListWhoseListIsDroppedDownKeepsTheFocusAndTheListStaysOpen) {
    ASSERT_EQ(_UIWNRA(context, window), uiOk);
    std::vector<uiString> items;
    for (const char* text : {"north", "south", "east"}) items.push_back({const_cast<char*>(text), -1, 0});
    uiPlAttrs list{};
    list.mask = uiPlStyle | uiPlItems | uiPlEditable;
    list.style = uiPlWithEdit;
    list.editable = 1;
    list.itemcnt = static_cast<uint16_t>(items.size());
    list.items = items.data();
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwOuterSize;
    place.outerwd = 120;
    place.outerht = 24;
    uiView* pop = _UIPLC(context, content, &place, &list);
    ASSERT_NE(pop, nullptr);
    _UIVWMP(context, pop);
    run_waiting();
    ASSERT_EQ(_UIFST(context, pop), uiOk);
    run_waiting();
    const win::HWND combo = _UI0MGVH(context, pop);
    auto dropped = [&] { return win::SendMessage(combo, win::CB_GETDROPPEDSTATE, 0, 0) != 0; };
    win::SendMessage(combo, win::CB_SHOWDROPDOWN, win::TRUE, 0);
    ASSERT_TRUE(dropped());
    // The focus sits in the list's own edit field, not on the list itself.
    ASSERT_NE(win::GetFocus(), combo);
    EXPECT_EQ(_UIFST(context, pop), 1);  // the answer that the list is down
    EXPECT_TRUE(dropped());
    // The window getting the focus back gives it to its focus owner, but not while the list is open.
    win::SendMessage(combo, win::CB_SHOWDROPDOWN, win::TRUE, 0);
    ASSERT_TRUE(dropped());
    win::SendMessage(_UI0MGWH(context, window), win::WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(dropped());
    win::SendMessage(combo, win::CB_SHOWDROPDOWN, win::FALSE, 0);
    EXPECT_EQ(_UIFST(context, pop), uiOk);
}

}  // namespace
