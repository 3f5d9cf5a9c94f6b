#include <platform/window/gdi.h>

#include "controls_fixture.h"

namespace {

struct ScrollBoxes : DocumentWindow {
    int16_t bar_width = 0, bar_height = 0;

    void SetUp() override {
        open(true);
        _UIWNQV(context, nullptr, nullptr, nullptr, &bar_width, nullptr);
        _UIWNQH(context, nullptr, nullptr, nullptr, &bar_height, nullptr);
    }

    uiView* box(uiSxAttrs* record, int16_t width = 0, int16_t height = 0) {
        uiViewAttrs attributes = logged(uiVwPosition | (width ? uint32_t(uiVwInnerSize) : 0u));
        attributes.x = 10, attributes.y = 10;
        attributes.innerwd = width, attributes.innerht = height;
        uiView* view = _UISXC(context, content, &attributes, record);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    struct Place {
        int16_t x, y, width, height;
        bool mapped;
        bool operator==(const Place&) const = default;
    };
    Place place_of(uiView* view) {
        uiViewAttrs a{};
        a.mask = uiVwPosition | uiVwOuterSize | uiVwIsMapped;
        EXPECT_EQ(_UIVWG(context, view, &a), uiOk);
        return {a.x, a.y, a.outerwd, a.outerht, a.ismapped != 0};
    }

    void resize(uiView* view, int16_t width, int16_t height) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = width, size.innerht = height;
        ASSERT_EQ(_UIVWS(context, view, &size), uiOk);
        run_waiting();
    }
};

TEST_F(ScrollBoxes, LayOutTheContentAndTheBarsTheyWereGiven) {
    uiView* both = box(nullptr, 200, 150);
    ASSERT_NE(both, nullptr);
    uiView* content_view = _UISXGC(context, both);
    uiView* vertical = _UISXGV(context, both);
    uiView* horizontal = _UISXGH(context, both);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(_UIVWGC(context, content_view), _UIDNVC(context));
    const int16_t w = static_cast<int16_t>(200 - bar_width), h = static_cast<int16_t>(150 - bar_height);
    EXPECT_EQ(place_of(content_view), (Place{0, 0, w, h, true}));
    EXPECT_EQ(place_of(vertical), (Place{w, 0, bar_width, h, true}));
    EXPECT_EQ(place_of(horizontal), (Place{0, h, w, bar_height, true}));
    uiSbAttrs bar{};
    bar.mask = uiSbScrollee;
    ASSERT_EQ(_UISBG(context, vertical, &bar), uiOk);
    EXPECT_EQ(bar.scrollee, content_view);

    // Smaller than the bars, everything is hidden; grown again, everything is back.
    resize(both, 5, 5);
    EXPECT_FALSE(place_of(content_view).mapped);
    EXPECT_FALSE(place_of(vertical).mapped);
    resize(both, 120, 90);
    EXPECT_EQ(place_of(horizontal), (Place{0, static_cast<int16_t>(90 - bar_height),
                                           static_cast<int16_t>(120 - bar_width), bar_height, true}));

    uiSxAttrs only{};
    only.mask = uiSxVerticalBar | uiSxHorizontalBar;
    only.vsatype = uiSxBarAbsent;
    only.hsatype = uiSxBarPresent;
    uiView* one = box(&only);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(_UISXGV(context, one), nullptr);
    EXPECT_NE(_UISXGH(context, one), nullptr);
    uiSxAttrs got{};
    got.mask = uiSxVerticalBar | uiSxHorizontalBar | uiSxContentSize;
    ASSERT_EQ(_UISXG(context, one, &got), uiOk);
    EXPECT_EQ(got.vsatype, uiSxBarAbsent);
    EXPECT_EQ(got.hsatype, uiSxBarPresent);
    // Without size the box is 100 by 100 plus both bars, whether they exist or not.
    EXPECT_EQ(got.contentwd, 100 + bar_width);
    EXPECT_EQ(got.contentht, 100);
}

TEST_F(ScrollBoxes, SetTheContentSizeAndRefuseCreationOnlyBits) {
    uiSxAttrs only{};
    only.mask = uiSxVerticalBar;
    only.vsatype = uiSxBarAbsent;
    uiView* view = box(&only);
    ASSERT_NE(view, nullptr);
    struct Case {
        uint32_t mask;
        uiStatus expected;
    } cases[] = {{uiSxVerticalBar, uiCreationOnly},
                 {uiSxHorizontalBar, uiCreationOnly},
                 {uiSxContent, uiCreationOnly},
                 {0x40, uiCreationOnly},
                 {0x100, uiCreationOnly},
                 {uiSxVerticalLabel, uiOk},
                 {uiSxContentSize, uiOk}};
    for (const Case& c : cases) {
        uiSxAttrs a{};
        a.mask = c.mask;
        a.contentwd = 200, a.contentht = 80;
        EXPECT_EQ(_UISXS(context, view, &a), c.expected) << c.mask;
    }
    uiSxAttrs got{};
    got.mask = uiSxContentSize;
    ASSERT_EQ(_UISXG(context, view, &got), uiOk);
    EXPECT_EQ(got.contentwd, 200 + bar_width);
    EXPECT_EQ(got.contentht, 80);
    // The largest sizes do not wrap round.
    uiSxAttrs huge{};
    huge.mask = uiSxContentSize;
    huge.contentwd = INT16_MAX, huge.contentht = INT16_MAX;
    EXPECT_EQ(_UISXS(context, view, &huge), uiOk);
    ASSERT_EQ(_UISXG(context, view, &got), uiOk);
    EXPECT_GT(got.contentwd, 0);
    EXPECT_GT(got.contentht, 0);
}

TEST_F(ScrollBoxes, TakeAContentOfAnyClassAndRefuseASizeGivenTwice) {
    uiViewAttrs content_generic = logged(uiVwOuterSize);
    content_generic.outerwd = 50, content_generic.outerht = 50;
    uiSxAttrs twice{};
    twice.mask = uiSxContent | uiSxContentSize;
    twice.content_class = _UISBVC(context);
    twice.content_generic = &content_generic;
    twice.contentwd = 10, twice.contentht = 10;
    EXPECT_EQ(box(&twice), nullptr);

    uiSxAttrs plain{};
    plain.mask = uiSxContent | uiSxVerticalBar | uiSxHorizontalBar;
    plain.content_class = nullptr;  // a null class record makes the default content
    plain.vsatype = plain.hsatype = uiSxBarAbsent;
    uiView* view = box(&plain, 80, 60);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(_UIVWGC(context, _UISXGC(context, view)), _UIDNVC(context));
    EXPECT_EQ(place_of(_UISXGC(context, view)), (Place{0, 0, 80, 60, true}));
    // Without bars a notification posts nothing.
    log.seen.clear();
    EXPECT_EQ(_UISXN(context, view), uiOk);
    run_waiting();
    EXPECT_TRUE(log.of(uiOpScroll).empty());
}

TEST_F(ScrollBoxes, NotifyTheContentOfEachBarsValues) {
    uiSxAttrs a{};
    uiViewAttrs content_generic = logged();
    a.mask = uiSxContent;
    a.content_class = nullptr;
    a.content_generic = &content_generic;
    uiView* view = box(&a, 200, 150);
    ASSERT_NE(view, nullptr);
    log.seen.clear();
    ASSERT_EQ(_UISXN(context, view), uiOk);
    run_waiting();
    auto scrolls = log.of(uiOpScroll, _UISXGC(context, view));
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].event.data.scroll.horizontal, 0);
    EXPECT_EQ(scrolls[1].event.data.scroll.horizontal, 1);
    EXPECT_EQ(scrolls[0].event.data.scroll.reason, uiScrollFinal);
}

}  // namespace

namespace {

/// Documents as top-level windows, with a scroll box for the root frame's status bar.
struct AStatusScrollBox : StartedWindowSystem {
    uiWindowAttrs root{};
    uiWsAttrs frame{};

    const uiWsAttrs* window_system_attributes() override {
        root.mask = uiWnExtension;
        root.extension_mask = uiWnExtStatusType | uiWnExtStatusClass;
        root.statustype = 2;
        root.statusclass.view_class = _UISXVC(context);
        frame.mask = uiWsRootFrame | uiWsTopLevelDocs;
        frame.root_frame = &root;
        frame.top_level_documents = 1;
        return &frame;
    }
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
    }
};

// A floating bar made without a size spans the screen, whatever its content would take.
TEST_F(AStatusScrollBox, SpansTheScreenWhenItsBarFloats) {
    uiView* bar = _UIWNGST(context, nullptr);
    ASSERT_NE(bar, nullptr);
    uiViewAttrs size{};
    size.mask = uiVwInnerSize;
    ASSERT_EQ(_UIVWG(context, bar, &size), uiOk);
    EXPECT_EQ(size.innerwd, win::GetSystemMetrics(win::SM_CXFULLSCREEN));
    EXPECT_NE(_UISXGC(context, bar), nullptr);
}

}  // namespace
