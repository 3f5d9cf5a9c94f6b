// The counted-string helpers, in client memory.
#include <cstring>

#include "controls_fixture.h"

namespace {

using CountedString = ControlTest;

// Takes counted strings through copy, append, clear and duplicate, and compares text, length and
// character set on the way. The sources made here only wrap a pointer to a literal, so they are
// never cleared or freed. A copy, a joined string or a duplicate has text of its own, and the test
// that made it gives it back.
uiString literal(const char* text, int16_t length = uiLengthMeasured, uint16_t charset = 1) {
    return uiString{text, length, charset};
}

TEST_F(CountedString, CopyMeasuresNulTerminatedSourcesAndKeepsTheCharset) {
    struct Case {
        uiString source;
        const char* expected;
    } cases[] = {
        {literal("hello"), "hello"},
        {literal("hello", 3), "hel"},
        {literal(nullptr, 7), ""},
        {literal("", 0), ""},
    };
    for (const Case& c : cases) {
        uiString copy{};
        ASSERT_EQ(_WGSTRCOPY(context, &copy, &c.source), 0);
        // A null source with a stated length of 7 must still give an allocated empty string of
        // length 0.
        ASSERT_NE(copy.text, nullptr);
        EXPECT_STREQ(copy.text, c.expected);
        EXPECT_EQ(copy.length, static_cast<int16_t>(std::strlen(c.expected)));
        EXPECT_EQ(copy.charset, 1);
        // The copy needs memory of its own, because clearing it must not touch the literal.
        EXPECT_NE(copy.text, c.source.text);
        _WGSTRCLEAR(context, &copy);
    }
}

TEST_F(CountedString, AppendJoinsOntoMeasuredAndEmptyDestinations) {
    // The destination starts with null text and length 0, so the first append has to create the
    // text.
    uiString joined{};
    joined.charset = 5;
    uiString a = literal("a"), comma = literal(", "), bc = literal("bc", 2);
    ASSERT_EQ(_WGSTRAPPEND(context, &joined, &a), 0);
    EXPECT_EQ(joined.charset, 5);  // the destination's set stays
    ASSERT_EQ(_WGSTRAPPEND(context, &joined, &comma), 0);
    ASSERT_EQ(_WGSTRAPPEND(context, &joined, &bc), 0);
    EXPECT_STREQ(joined.text, "a, bc");
    EXPECT_EQ(joined.length, 5);

    // A destination whose stored length is -1 is measured first.
    joined.length = uiLengthMeasured;
    uiString tail = literal("!");
    ASSERT_EQ(_WGSTRAPPEND(context, &joined, &tail), 0);
    EXPECT_STREQ(joined.text, "a, bc!");
    EXPECT_EQ(joined.length, 6);
    _WGSTRCLEAR(context, &joined);
}

TEST_F(CountedString, ClearTwiceKeepsTheCharsetAndDuplicatesFreeTheirRecord) {
    uiString source = literal("text", uiLengthMeasured, 9);
    uiString* copy = _WGSTRDUP(context, &source);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->text, "text");
    EXPECT_EQ(copy->length, 4);
    EXPECT_EQ(_WGSTRCLEAR(context, copy), 0);
    // The first clear left null text and length 0, so the second finds nothing to free.
    EXPECT_EQ(_WGSTRCLEAR(context, copy), 0);
    EXPECT_EQ(copy->text, nullptr);
    EXPECT_EQ(copy->length, 0);
    EXPECT_EQ(copy->charset, 9);
    // Only the record is left to free here, as its text went with the clear.
    _WGSTRFREE(context, copy);
    _WGSTRFREE(context, _WGSTRDUP(context, &source));  // text and record both go (the leak checker tells)
    EXPECT_EQ(_WGSTRDUP(context, nullptr), nullptr);
}

}  // namespace
