// The class registry and the window and view name registries.
#include "serial_fixture.h"

#include <string>

namespace {

// Drives the class registry and the name registries through the toolkit's own calls, on a context,
// serialisers and root node that the fixture starts for each test. The class tests register
// counting callbacks under a class name, then read them back or have one invoked through a toolkit
// class. The name tests build a small window, name its views and look the names up from different
// starting views to show how far each name reaches. The counters belong to the whole program and
// the fixture does not reset them, so a test that reads one must zero it first.
int saved_views = 0;
int freed_records = 0;
// The comma operator counts the call first and then yields 0, the code for success.
int count_save(yvContext*, uiView*, kazNode*, const char*) { return ++saved_views, 0; }
int count_free(yvContext*, void*) { return ++freed_records, 0; }

// A length of -1 has the text measured up to its NUL. The string only points at the caller's text,
// so that text must outlive it.
uiString named(const char* text) { return uiString{const_cast<char*>(text), -1, 0}; }

using ClassRegistry = SerialTest;

TEST_F(ClassRegistry, RegistrationIsIncrementalAndGetClearsForUnknownClasses) {
    uiString name = named("pushb");
    kazClassOps ops{};
    ops.mask = kazOpSaveView;
    ops.save_view = count_save;
    ops.free_attributes = count_free;  // not named by the mask: not taken
    ASSERT_EQ(_KAZUCSS(context, &name, &ops), 0);
    // Clearing the structure leaves save_view null and out of the mask. That count_save is still
    // found below shows that the second call merges into the entry and does not replace it.
    ops = {};
    ops.mask = kazOpFreeAttrs;
    ops.free_attributes = count_free;
    ASSERT_EQ(_KAZUCSS(context, &name, &ops), 0);

    kazClassOps got{};
    // The mask asks for more than was registered; operations that were never given come back as
    // null.
    got.mask = 0x7F;
    ASSERT_EQ(_KAZUCSG(context, &name, &got), 0);
    EXPECT_EQ(got.save_view, count_save);
    EXPECT_EQ(got.free_attributes, count_free);
    EXPECT_EQ(got.load_view, nullptr);
    EXPECT_EQ(got.save_attributes, nullptr);
    EXPECT_EQ(got.record_size, 0);

    // Names are matched whole: a prefix or a longer name is another class.
    for (const char* other : {"push", "pushbutton", "radio"}) {
        // Each turn expects exactly one code on the error stack, so the code of the turn before
        // has to go first.
        clear_errors();
        uiString unknown = named(other);
        kazClassOps cleared{};
        cleared.mask = kazOpSaveView;
        cleared.save_view = count_save;
        cleared.free_attributes = count_free;
        EXPECT_EQ(_KAZUCSG(context, &unknown, &cleared), kazSerNoClass) << other;
        // The mask is left as the caller set it while the pointers are cleared, even
        // free_attributes, which it does not name. A caller therefore has to go by the returned
        // code, not by the mask.
        EXPECT_EQ(cleared.mask, uint32_t(kazOpSaveView));
        EXPECT_EQ(cleared.save_view, nullptr);
        EXPECT_EQ(cleared.free_attributes, nullptr);
        EXPECT_EQ(pushed(), std::vector<int>{kazSerNoClass});
    }

    // A name with an explicit length is the same class as the measured one.
    uiString counted{const_cast<char*>("pushbXYZ"), 5, 0};
    // Length 5 cuts "pushbXYZ" to "pushb", so the entry made above is found although the text runs
    // on.
    kazClassOps by_length{};
    by_length.mask = kazOpSaveView;
    EXPECT_EQ(_KAZUCSG(context, &counted, &by_length), 0);
    EXPECT_EQ(by_length.save_view, count_save);
}

TEST_F(ClassRegistry, ClassNamesAndFreeingGoThroughTheToolkitClass) {
    uiString name{};
    ASSERT_EQ(_KAZUVCN(context, _UIPBVC(context), &name), 0);
    EXPECT_EQ(std::string(name.text), "pushb");
    EXPECT_EQ(name.length, 5);
    // The name was handed out as memory of the caller's own, so it is given back here.
    _KAZCFR(context, const_cast<char*>(name.text));

    freed_records = 0;
    // count_free never reads the record, so the address of any object will do.
    int record = 0;
    _KAZUVWFR(context, _UIPBVC(context), &record);  // no entry yet: nothing happens
    EXPECT_EQ(freed_records, 0);
    uiString pushb = named("pushb");
    kazClassOps ops{};
    ops.mask = kazOpFreeAttrs;
    ops.free_attributes = count_free;
    ASSERT_EQ(_KAZUCSS(context, &pushb, &ops), 0);
    // The same call as before now reaches count_free: the class leads to its name "pushb", and the
    // name to the entry.
    _KAZUVWFR(context, _UIPBVC(context), &record);
    EXPECT_EQ(freed_records, 1);
}

TEST_F(ClassRegistry, StateLivesUntilTheLastStop) {
    uiString name = named("label");
    kazClassOps ops{};
    ops.mask = kazOpSaveView;
    ops.save_view = count_save;
    ASSERT_EQ(_KAZUCSS(context, &name, &ops), 0);
    // The fixture has already started the serialisers once. This start and the stop after it are a
    // nested pair, so the entry has to survive until TearDown makes the last stop.
    ASSERT_EQ(_KAZUSU(context), 0);
    _KAZUSD(context);
    kazClassOps got{};
    got.mask = kazOpSaveView;
    EXPECT_EQ(_KAZUCSG(context, &name, &got), 0);
    EXPECT_EQ(got.save_view, count_save);
}

struct NameRegistry : SerialTest {
    // The base class goes first because making a window needs its context.
    void SetUp() override {
        SerialTest::SetUp();
        window = make_window();
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
        ASSERT_NE(content, nullptr);
    }
    // The result is copied into a std::string before the local buffer goes out of scope.
    std::string view_name(uiView* view) {
        char buffer[kazResourceNameSize];
        return _KAZUVGN(context, view, buffer);
    }
    uiWindow* window = nullptr;
    uiView* content = nullptr;
};

// The content view holds left and right, which hold a and b, so "ok" can exist once on each side
// and be looked up from either side or from above both.
TEST_F(NameRegistry, ViewsAreFoundByNameWithinTheirScope) {
    uiView* left = make_view(content);
    uiView* right = make_view(content);
    uiView* a = make_view(left);
    uiView* b = make_view(right);
    // Naming a view answers the window it belongs to.
    EXPECT_EQ(_KAZUVSN(context, a, "ok"), window);
    _KAZUVSN(context, b, "ok");
    EXPECT_EQ(_KAZUVF(context, left, "ok"), a);
    EXPECT_EQ(_KAZUVF(context, right, "ok"), b);
    EXPECT_EQ(_KAZUVF(context, content, "ok"), b);  // the one named last
    EXPECT_EQ(_KAZUVF(context, content, "cancel"), nullptr);

    // A second view of the same parent takes the name over; the first still reports it.
    uiView* a2 = make_view(left);
    _KAZUVSN(context, a2, "ok");
    EXPECT_EQ(_KAZUVF(context, left, "ok"), a2);
    EXPECT_EQ(view_name(a), "ok");

    // Renaming drops the old name; names are cut to 33 characters.
    std::string long_name(40, 'n');
    _KAZUVSN(context, b, long_name.c_str());
    EXPECT_EQ(_KAZUVF(context, right, "ok"), nullptr);
    EXPECT_EQ(view_name(b), long_name.substr(0, 33));
    // The full 40 characters still find the view, so a lookup cuts its name to 33 just as naming
    // does.
    EXPECT_EQ(_KAZUVF(context, right, long_name.c_str()), b);

    // Forgetting a view forgets its descendants too.
    _KAZUVDP(context, left);
    // Nothing answers to "ok" any more: a and a2 went with left, and b has been renamed.
    EXPECT_EQ(_KAZUVF(context, content, "ok"), nullptr);
    EXPECT_EQ(view_name(a2), "");
    EXPECT_EQ(_KAZUVF(context, right, long_name.c_str()), b);
}

TEST_F(NameRegistry, ForgettingSkipsAChildBeingDestroyedAndGoesOn) {
    uiView* parent = make_view(content);
    uiView* first = make_view(parent);
    uiView* doomed = make_view(parent);
    uiView* last = make_view(parent);
    _KAZUVSN(context, first, "first");
    _KAZUVSN(context, last, "last");
    ASSERT_EQ(_UIVWD(context, doomed), uiOk);
    // The child has to be still present and marked as being destroyed, or the walk below would
    // never meet it.
    ASSERT_TRUE(_UIVWID(context, doomed));
    _KAZUVDP(context, parent);
    EXPECT_EQ(_KAZUVF(context, content, "first"), nullptr);
    // "last" comes after the doomed child, so it would still be found if the walk stopped there.
    EXPECT_EQ(_KAZUVF(context, content, "last"), nullptr);
}

TEST_F(NameRegistry, WindowNamesAndInfoTrees) {
    uiWindow* other = make_window();
    ASSERT_NE(other, nullptr);
    _KAZUWSN(context, window, "main");
    _KAZUWSN(context, window, "editor");
    EXPECT_EQ(_KAZUWFD(context, "main"), nullptr);
    EXPECT_EQ(_KAZUWFD(context, "editor"), window);

    _KAZUWSN(context, other, "editor");
    EXPECT_EQ(_KAZUWFD(context, "editor"), other);
    // Dropping the window that used to be "editor" must not remove the entry, which belongs to the
    // other window by now.
    _KAZUWDP(context, window);
    EXPECT_EQ(_KAZUWFD(context, "editor"), other);
    // The old text would show up in the result if the buffer were handed back unwritten.
    char buffer[kazResourceNameSize] = "junk";
    EXPECT_EQ(std::string(_KAZUWGN(context, window, buffer)), "");

    // Info trees are kept by reference; those still held are destroyed when the serialisers stop.
    kazNode* info = _KAZNCR(context);
    ASSERT_NE(_KAZNSC(context, info, "owner", "test"), nullptr);
    EXPECT_EQ(_KAZUWSI(context, other, info, nullptr), 0);
    EXPECT_EQ(_KAZUWGI(context, other), info);
    EXPECT_EQ(_KAZUWSI(context, other, info, "missing"), 1);
    kazNode* view_info = _KAZNCR(context);
    EXPECT_EQ(_KAZUVSI(context, _UIWNGC(context, other), view_info, nullptr), 0);
    EXPECT_EQ(_KAZUVGI(context, _UIWNGC(context, other)), view_info);
}

// The two procedures stay empty because no event is sent; only their addresses are compared.
void mark(yvContext*, uiEvent*, uintptr_t) {}
void other_mark(yvContext*, uiEvent*, uintptr_t) {}

TEST_F(NameRegistry, EventProceduresSkipPrivateViewsBelowTheFirstLevel) {
    uiView* plain = make_view(content);
    uiViewAttrs attributes{};
    // The private view starts with a callback of its own, so being skipped can be told from being
    // set.
    attributes.mask = uiVwPrivate | uiVwCallback;
    attributes.callback = other_mark;
    attributes.private_view = 1;
    uiView* hidden = _UIVWC(context, nullptr, content, &attributes, nullptr);
    ASSERT_NE(hidden, nullptr);

    ASSERT_EQ(_KAZUWSE(context, window, 1, mark, 7), 0);
    auto callback_of = [&](uiView* view) {
        uiViewAttrs read{};
        // This one mask bit brings the user data along with the callback.
        read.mask = uiVwCallback;
        EXPECT_EQ(_UIVWG(context, view, &read), uiOk);
        return std::make_pair(read.callback, read.userdata);
    };
    EXPECT_EQ(callback_of(content), std::make_pair(&mark, uintptr_t(7)));
    EXPECT_EQ(callback_of(plain), std::make_pair(&mark, uintptr_t(7)));
    EXPECT_EQ(callback_of(hidden).first, &other_mark);
    // The view given is always set, private or not.
    ASSERT_EQ(_KAZUVSE(context, hidden, 0, mark, 8), 0);
    EXPECT_EQ(callback_of(hidden), std::make_pair(&mark, uintptr_t(8)));
}

}  // namespace
