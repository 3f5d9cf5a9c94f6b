// Push buttons and labels saved from live views and loaded as new ones.
#include "serial_fixture.h"

#include <string>

namespace {

struct Buttons : SerialTest {
    void SetUp() override {
        SerialTest::SetUp();
        window = make_window();
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
    }
    int children(uiView* view) {
        int count = 0;
        for (uiView* child = _UIVWGT(context, view); child; child = _UIVWGB(context, child)) ++count;
        return count;
    }
    uiWindow* window = nullptr;
    uiView* content = nullptr;
};

TEST_F(Buttons, APushButtonComesBackWithItsLabelFlagsAndPlace) {
    uiViewAttrs generic{};
    generic.mask = uiVwPosition | uiVwInnerSize;
    generic.x = 10;
    generic.y = 12;
    generic.innerwd = 80;
    generic.innerht = 24;
    uiPbAttrs button{};
    button.mask = uiPbLabel | uiPbIsDefault;
    button.label = uiString{const_cast<char*>("&Save"), -1, 0};
    button.isdefault = 1;
    uiView* saved = _UIPBC(context, content, &generic, &button);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(_KAZUBSV(context, saved, root, "save"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "save.attrs.label"), kazTypeString);
    EXPECT_EQ(_KAZNTY(context, root, "save.genattrs.x"), kazTypeMeasure);

    uiView* other = make_view(content);
    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUBLV(context, &loaded, other, root, "save"), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(_UIVWGP(context, loaded), other);
    uiPbAttrs read{};
    read.mask = uiPbLabel | uiPbIsDefault | uiPbIsCancel;
    ASSERT_EQ(_UIPBG(context, loaded, &read), uiOk);
    EXPECT_EQ(std::string(read.label.text), "&Save");
    EXPECT_EQ(read.isdefault, 1);
    EXPECT_EQ(read.iscancel, 0);
    _UIPBF(context, &read);
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwInnerSize | uiVwIsMapped;
    ASSERT_EQ(_UIVWG(context, loaded, &place), uiOk);
    EXPECT_EQ(place.x, 10);
    EXPECT_EQ(place.y, 12);
    EXPECT_EQ(place.innerwd, 80);
    EXPECT_EQ(place.innerht, 24);
}

TEST_F(Buttons, ClassRecordsLoadWhatTheyHold) {
    // No "attrs": default attributes.
    ASSERT_NE(_KAZNCT(context, _KAZNCT(context, root, "bare"), "genattrs"), nullptr);
    uiPbAttrs button{};
    button.mask = uiPbLabel;
    EXPECT_EQ(_KAZUBLA(context, nullptr, &button, root, "bare"), 0);
    EXPECT_EQ(button.mask, 0u);
    EXPECT_EQ(_KAZUBLA(context, nullptr, &button, root, "absent"), kazSerPushButton);

    // An empty label is saved with length 0 and loads as an empty text; a width of 0 is not loaded.
    uiLbAttrs label{};
    label.mask = uiLbAlignment | uiLbLabel | uiLbCharWidth;
    label.alignment = uiLbRight;
    label.label = uiString{const_cast<char*>(""), 0, 0};
    label.cwidth = 0;
    ASSERT_NE(_KAZNSC(context, _KAZNCT(context, _KAZNCT(context, root, "caption"), "attrs"), "note", "kept"),
              nullptr);
    ASSERT_EQ(_KAZULSA(context, nullptr, &label, root, "caption"), 0);
    uint32_t length = 99;
    EXPECT_EQ(_KAZNGSL(context, root, "caption.attrs.label", &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(_KAZNTY(context, root, "caption.attrs.note"), kazTypeChars);

    uiLbAttrs loaded{};
    ASSERT_EQ(_KAZULLA(context, nullptr, &loaded, root, "caption"), 0);
    EXPECT_EQ(loaded.mask, uint32_t(uiLbAlignment | uiLbLabel));
    EXPECT_EQ(loaded.alignment, uiLbRight);
    ASSERT_NE(loaded.label.text, nullptr);
    EXPECT_EQ(std::string(loaded.label.text), "");
    EXPECT_EQ(_KAZULFR(context, &loaded), 0);
    EXPECT_EQ(loaded.label.text, nullptr);

    // A negative alignment cannot be written.
    label.alignment = 0x8000;
    EXPECT_EQ(_KAZULSA(context, nullptr, &label, root, "bad"), kazSerLabel);
}

TEST_F(Buttons, AFailedLoadLeavesNoViewAndAnUnmappedOneStaysHidden) {
    uiView* parent = make_view(content);
    uiView* out = reinterpret_cast<uiView*>(&parent);  // anything but null
    ASSERT_NE(_KAZNCT(context, root, "nogeneric"), nullptr);
    EXPECT_EQ(_KAZULLV(context, &out, parent, root, "nogeneric"), kazSerGeneric);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(children(parent), 0);

    kazNode* generic = _KAZNCT(context, _KAZNCT(context, root, "hidden"), "genattrs");
    ASSERT_NE(_KAZNSBO(context, generic, "ismapped", 0), nullptr);
    ASSERT_NE(_KAZNCT(context, _KAZNCT(context, root, "shown"), "genattrs"), nullptr);
    uiView* hidden = nullptr;
    uiView* shown = nullptr;
    ASSERT_EQ(_KAZULLV(context, &hidden, parent, root, "hidden"), 0);
    ASSERT_EQ(_KAZULLV(context, &shown, parent, root, "shown"), 0);
    auto mapped = [&](uiView* view) {
        uiViewAttrs read{};
        read.mask = uiVwExtension;  // mapped, or waiting for its unmapped parent
        read.extension_mask = uiVwExtMapRequest;
        EXPECT_EQ(_UIVWG(context, view, &read), uiOk);
        return read.maprequest;
    };
    EXPECT_EQ(mapped(hidden), 0);
    EXPECT_NE(mapped(shown), 0);
}

TEST_F(Buttons, TheBuiltInClassesAreRegisteredByName) {
    ASSERT_EQ(_KAZUCSI(context), 0);
    for (auto [name, save, size] : {std::tuple{"pushb", &_KAZUBSV, sizeof(uiPbAttrs)},
                                    std::tuple{"label", &_KAZULSV, sizeof(uiLbAttrs)}}) {
        uiString text{const_cast<char*>(name), -1, 0};
        kazClassOps ops{};
        ops.mask = 0x7F;
        ASSERT_EQ(_KAZUCSG(context, &text, &ops), 0) << name;
        EXPECT_EQ(ops.save_view, save);
        EXPECT_EQ(ops.load_fix_up, nullptr);
        EXPECT_EQ(ops.record_size, size);
    }
}

}  // namespace
