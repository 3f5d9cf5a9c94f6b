/*
 * Follows strings between internal storage and client copies: import and export duplicate the
 * text, set only shares the pointer. Each kind of copy has its own free call, and the tests pair
 * them accordingly.
 */
#include <cstring>
#include <string>

#include "fixture.h"

namespace {

using Strings = StartedApp;

// By default the length is -1, to be measured up to the NUL, and the charset is 0, which import
// replaces with the application's. The characters are not copied.
uiString text(const char* characters, int16_t length = -1, uint16_t charset = 0) {
    return uiString{const_cast<char*>(characters), length, charset};
}

TEST_F(Strings, ImportResolvesLengthsAndDefaults) {
    struct Case {
        uiString source;
        std::string expected;
        uint16_t charset;
    };
    // With length 3, "hello" becomes "hel" and keeps its explicit charset 31. A null text of
    // length -1 still yields an allocated, empty string.
    const Case cases[] = {
        {text("hello"), "hello", yvCharsetUtf8},
        {text("hello", 3, 31), "hel", 31},
        {text(nullptr, -1), "", yvCharsetUtf8},
        {text("", 0), "", yvCharsetUtf8},
    };
    for (const Case& c : cases) {
        uiString copy{};
        ASSERT_EQ(_UIZUTSTRINGIMPORT(context, &copy, &c.source), uiOk);
        ASSERT_NE(copy.text, nullptr);
        // Built without a length, so this also requires the copy to end in a NUL right after the
        // counted characters.
        EXPECT_EQ(std::string(copy.text), c.expected);
        EXPECT_EQ(copy.length, static_cast<int16_t>(c.expected.size()));
        EXPECT_EQ(copy.charset, c.charset);
        _UIZUTSTRINGFREEINTERNAL(context, &copy);
        EXPECT_EQ(copy.text, nullptr);
    }
    uiString copy{};
    EXPECT_EQ(_UIZUTSTRINGIMPORT(context, &copy, nullptr), uiNoMemory);
    _UIZUTSTRINGFREEINTERNAL(context, &copy);
}

TEST_F(Strings, ExportGivesClientCopies) {
    uiString stored{}, exported{};
    ASSERT_EQ(_UIZUTSTRINGSETNULL(context, &stored), uiOk);
    ASSERT_EQ(_UIZUTSTRINGEXPORT(context, &exported, &stored), uiOk);
    EXPECT_EQ(exported.length, 0);
    ASSERT_NE(exported.text, nullptr);  // one byte, the NUL
    EXPECT_EQ(exported.charset, yvCharsetUtf8);
    _UIZUTSTRINGFREECLIENT(context, &exported);
    _UIZUTSTRINGFREEINTERNAL(context, &stored);

    // Unlike the empty string stored above, a null text with length 0 exports as a null pointer,
    // and the call still succeeds.
    uiString no_text = text(nullptr, 0);
    ASSERT_EQ(_UIZUTSTRINGEXPORT(context, &exported, &no_text), uiOk);
    EXPECT_EQ(exported.text, nullptr);
    EXPECT_EQ(_UIZUTSTRINGEXPORT(context, &exported, nullptr), uiMissing);

    ASSERT_EQ(_UIZUTSTRINGSETTEXTALLOC(context, &stored, "abc"), uiOk);
    ASSERT_EQ(_UIZUTSTRINGEXPORT(context, &exported, &stored), uiOk);
    EXPECT_STREQ(exported.text, "abc");
    EXPECT_NE(exported.text, stored.text);
    _UIZUTSTRINGFREECLIENT(context, &exported);
    _UIZUTSTRINGFREEINTERNAL(context, &stored);
}

TEST_F(Strings, NullTestAndSharingCopies) {
    // The length decides here, not the pointer: null text of length -1 does not count as null,
    // while "x" cut to length 0 does.
    uiString measured = text(nullptr, -1);
    uiString empty = text("x", 0);
    EXPECT_EQ(_UIZUTSTRINGISNULL(&measured), 0);
    EXPECT_EQ(_UIZUTSTRINGISNULL(&empty), 1);
    uiString shared{};
    uiString source = text("abc");
    // Both strings now point at the same characters, so the shared one is cleared rather than
    // freed.
    _UIZUTSTRINGSET(&shared, &source);
    EXPECT_EQ(shared.text, source.text);
    _UIZUTSTRINGCLEAR(&shared);
    EXPECT_EQ(shared.text, nullptr);
    EXPECT_EQ(shared.length, 0);
}

}  // namespace
