// The library's start and stop, its resource file and messages, and the window attributes of its widgets.
#include "mediawid_fixture.h"

#include <cstring>

namespace {

// The text goes in unescaped, so a quote in it would end the string early.
std::string direction_resource(const char* text) {
    return std::string("resource \"mmMSG:DIRECTION\" type \"msg_string\" {\n  content text \"") + text + "\"\n}\n";
}

TEST_F(MediaWidgets, StartsAreCountedAndTheLastStopReleases) {
    ASSERT_EQ(_MMMWST(context), mmOk);
    mmmwAppBlock* first = block();
    ASSERT_NE(first, nullptr);
    kazFile* file = first->resources;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(first->direction, mmmwLeftToRight);  // the built file
    // The second start must only raise the count: the block and the open resource file stay the
    // same objects.
    ASSERT_EQ(_MMMWST(context), mmOk);
    EXPECT_EQ(block(), first);
    EXPECT_EQ(block()->resources, file);
    EXPECT_EQ(block()->use_count, 2);
    EXPECT_EQ(_MMMWSD(context), mmOk);
    EXPECT_EQ(block(), first);
    EXPECT_EQ(_MMMWSD(context), mmOk);
    EXPECT_EQ(block(), nullptr);
    EXPECT_EQ(_MMMWSD(context), mmOk);  // not started: nothing happens
}

TEST_F(MediaWidgets, TheDirectionIsReadFromTheResourceFile) {
    struct Case {
        const char* text;
        uint16_t direction;
    };
    // Only the exact word to_right gives left to right. A trailing blank or one more letter
    // already falls to the other direction.
    for (Case c : {Case{"to_right", mmmwLeftToRight}, Case{"to_left", mmmwRightToLeft},
                   Case{"to_right ", mmmwRightToLeft}, Case{"to_rightx", mmmwRightToLeft}}) {
        use_resources(direction_resource(c.text));
        ASSERT_EQ(_MMMWST(context), mmOk) << c.text;
        EXPECT_EQ(block()->direction, c.direction) << c.text;
        // Without this stop the next start would only be counted, and the new file would never be
        // read.
        _MMMWSD(context);
    }
}

TEST_F(MediaWidgets, AStartWithoutItsDirectionOrFileLeavesNothing) {
    // An empty direction counts as absent, just like the file below that has other messages but no
    // direction. A file that cannot be parsed gives mmFailed instead.
    use_resources(direction_resource(""));
    EXPECT_EQ(_MMMWST(context), mmNotThere);
    EXPECT_EQ(block(), nullptr);
    use_resources("resource \"mmMSG:AUTO\" type \"msg_string\" {\n  content text \"Auto\"\n}\n");
    EXPECT_EQ(_MMMWST(context), mmNotThere);
    EXPECT_EQ(block(), nullptr);
    std::ofstream(dir.path() / "mmmw.res") << "not a resource file";
    EXPECT_EQ(_MMMWST(context), mmFailed);
    EXPECT_EQ(block(), nullptr);
    // The serialisers were stopped again: a good start still works.
    unsetenv("mm20");
    EXPECT_EQ(_MMMWST(context), mmOk);
    EXPECT_EQ(_MMMWSD(context), mmOk);
}

TEST_F(MediaWidgets, VersionFillsOnlyThePointersGiven) {
    // The nines mark the slots: the second and fifth get null pointers and must still hold 9
    // afterwards.
    uint16_t v[6] = {9, 9, 9, 9, 9, 9};
    _MMMWQV(context, &v[0], nullptr, &v[2], &v[3], nullptr, &v[5]);
    EXPECT_EQ(std::vector<uint16_t>(v, v + 6), (std::vector<uint16_t>{2, 9, 5, 7, 9, 4}));
    _MMMWQV(context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The instance is put together by hand around a real toolkit window, so the set and get can be
// tried for any tag without opening a dialog.
class WindowAttributes : public MediaWidgets {
  protected:
    void SetUp() override {
        MediaWidgets::SetUp();
        ASSERT_EQ(_MMMWST(context), mmOk);
        uiWindowAttrs attributes{};
        attributes.mask = uiWnType;
        attributes.type = uiWindowDocument;
        instance.window = _UIWNC(context, &attributes);
        ASSERT_NE(instance.window, nullptr);
    }
    void TearDown() override {
        _UIWND(context, instance.window);
        // The events left by the destroyed window are served before the library stops.
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        EXPECT_EQ(_MMMWSD(context), mmOk);
        MediaWidgets::TearDown();
    }
    // Copies as many bytes as the field holds, so the letters must be at least that long with
    // their NUL.
    void tag(const char* letters) { std::memcpy(instance.tag.letters, letters, sizeof instance.tag.letters); }

    mmmwInstance instance{};
};

// Only its address matters, to recognise the callback that the get returns.
uint16_t notice(yvContext*, mmmwEvent*, void*) {
    return 0;
}

TEST_F(WindowAttributes, SetThenGetGivesBackTitleGeometryAndCallback) {
    tag(MMMW_TAG_IMAGE_EXPORT);
    int client = 0;
    mmmwWinAttr set{};
    set.mask = mmmwAttrCallback | mmmwAttrTitle | mmmwAttrSize | mmmwAttrPosition;
    set.callback = notice;
    set.client_data = &client;
    set.title = uiString{"Save picture", -1, 0};
    set.x = 40, set.y = 30, set.width = 320, set.height = 200;
    ASSERT_EQ(_MMMWS(context, &instance, &set), mmOk);
    EXPECT_EQ(instance.notify, 1);

    mmmwWinAttr got{};
    // The get reads this mask to know what is wanted; with a zero mask it would fill in nothing.
    got.mask = set.mask;
    ASSERT_EQ(_MMMWG(context, &instance, &got), mmOk);
    EXPECT_EQ(got.mask, set.mask);
    EXPECT_EQ(got.callback, notice);
    EXPECT_EQ(got.client_data, &client);
    ASSERT_NE(got.title.text, nullptr);
    EXPECT_STREQ(got.title.text, "Save picture");
    // The text must be a copy of its own, because _MMMWF frees it and the one set is a literal.
    EXPECT_NE(got.title.text, set.title.text);
    EXPECT_EQ(got.width, 320);
    EXPECT_EQ(got.height, 200);
    _MMMWF(context, &got);
    EXPECT_EQ(got.title.text, nullptr);
}

TEST_F(WindowAttributes, OnlyTheSevenTagsWithTheirNulMatch) {
    mmmwWinAttr record{};
    record.mask = mmmwAttrTitle;
    record.title = uiString{"x", -1, 0};
    for (const char* letters : {"MMIEx", "MMXX", "mmie"}) {
        // Five bytes at most are copied. MMIEx loses its NUL and has an x in the fifth place,
        // while the four-letter tags bring their NUL along.
        std::memcpy(instance.tag.letters, letters, std::strlen(letters) + 1 > 5 ? 5 : std::strlen(letters) + 1);
        EXPECT_EQ(_MMMWS(context, &instance, &record), mmNotThere) << letters;
        EXPECT_EQ(_MMMWG(context, &instance, &record), mmNotThere) << letters;
    }
}

}  // namespace
