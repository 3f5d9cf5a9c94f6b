// Clipboard text inside one application: line ends, bounds, character sets, modes; and the selection request.
#include <cstring>
#include <string>

#include <platform/window/api.h>
#include <viewkit/text.h>

#include "text_fixture.h"

namespace {

// Writes text to the clipboard through the toolkit and checks it from two sides: the raw CF_TEXT
// block, and the toolkit's own size and read calls. The fixture opens and empties the clipboard
// before each of its tests, so a test that closes it midway must open it again or expect a
// wrong-state answer. The tests on plain Text do without an open clipboard: they cover the
// selection request and its reply, and the helpers that prepare text for native controls, find
// mnemonics and change case.
struct ClipboardText : Text {
    void SetUp() override {
        Text::SetUp();
        ASSERT_EQ(_UICLOP(context, 0), uiOk);
        ASSERT_EQ(_UICLCR(context), uiOk);
    }
    // The result of the close goes unchecked, because a test may end with the clipboard already
    // closed.
    void TearDown() override {
        _UICLCL(context);
        Text::TearDown();
    }
    std::string raw_text() {
        win::HGLOBAL block = win::GetClipboardData(win::CF_TEXT);
        if (!block) return "<none>";
        auto* data = static_cast<const char*>(win::GlobalLock(block));
        std::string text(data, win::GlobalSize(block));
        win::GlobalUnlock(block);
        return text;
    }
};

TEST_F(ClipboardText, LineFeedsGetReturnsOnTheWayOutAndLoseThemOnTheWayIn) {
    struct Case {
        // The clipboard strings are built with a length because a plain literal would stop at the
        // null.
        std::string written, on_clipboard, read;
    } cases[] = {
        {"a\nb", std::string("a\r\nb\0", 5), "a\nb"},
        {"a\r\nb", std::string("a\r\nb\0", 5), "a\nb"},
        {"\n\n", std::string("\r\n\r\n\0", 5), "\n\n"},
        {"", std::string("\0", 1), ""},
        {"a\rb\r", std::string("a\rb\r\0", 5), "ab"},  // a return on its own goes too
        {"\r\r\n", std::string("\r\r\n\0", 4), "\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(_UITXCLW(context, c.written.data(), 0, static_cast<int32_t>(c.written.size())), uiOk);
        EXPECT_EQ(raw_text(), c.on_clipboard);
        // What was just written is on the clipboard for the format test too, before the clipboard is closed.
        EXPECT_TRUE(win::IsClipboardFormatAvailable(win::CF_TEXT));
        EXPECT_EQ(_UITXCLA(context), 1);
        uint32_t length = 99;
        ASSERT_EQ(_UITXCLS(context, &length), uiOk);
        // The size counts the returns but not the null: "a\nb" gives 4, though the read below
        // yields only 3 bytes.
        EXPECT_EQ(length, c.on_clipboard.size() - 1);
        char buffer[16];
        uint16_t charset = 0;
        ASSERT_EQ(_UITXCLR(context, buffer, &charset, sizeof buffer, &length), uiOk);
        EXPECT_EQ(std::string(buffer, length), c.read);
        EXPECT_EQ(charset, 2000);
    }
    // Once the clipboard is closed, the text is there for anyone who asks, this application included.
    ASSERT_EQ(_UICLCL(context), uiOk);
    EXPECT_EQ(_UITXCLA(context), 1);
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    EXPECT_EQ(_UITXCLA(context), 1);
}

TEST_F(ClipboardText, ASmallBufferGetsTheFirstWholeCharacters) {
    const char* text = "x\n\xC3\xA9\xC3\xA9";
    ASSERT_EQ(_UITXCLW(context, text, 2000, -1), uiOk);
    char buffer[8];
    // The filler shows which bytes the call left alone: the fifth must still be '#', so neither
    // half a character nor a terminator was put there.
    std::memset(buffer, '#', sizeof buffer);
    uint32_t length = 0;
    ASSERT_EQ(_UITXCLR(context, buffer, nullptr, 5, &length), uiOk);
    EXPECT_EQ(length, 4u);  // "x\n" and one whole character; never half of the second
    EXPECT_EQ(std::string(buffer, 5), "x\n\xC3\xA9#");
    // Without a buffer only the character set comes back, and nothing is written anywhere.
    uint16_t charset = 0;
    length = 77;
    ASSERT_EQ(_UITXCLR(context, nullptr, &charset, 0, &length), uiOk);
    EXPECT_EQ(length, 77u);
}

TEST_F(ClipboardText, TextOfAnotherSetReachesTheClipboardReadable) {
    ASSERT_EQ(_UITXCLW(context, "caf\xE9", 31, -1), uiOk);  // Latin-1
    // The single byte E9 has become the two bytes C3 A9, which makes six with the null.
    EXPECT_EQ(raw_text(), std::string("caf\xC3\xA9\0", 6));
    char buffer[16];
    uint16_t charset = 0;
    uint32_t length = 0;
    ASSERT_EQ(_UITXCLR(context, buffer, &charset, sizeof buffer, &length), uiOk);
    EXPECT_EQ(charset, 2000);  // what the bytes now are
    EXPECT_EQ(std::string(buffer, length), "caf\xC3\xA9");
}

TEST_F(ClipboardText, ClosedClipboardAndMissingTextAreRefused) {
    // The clipboard is open but empty here, so the answer concerns the data. After the close
    // below, the same read reports the state instead.
    EXPECT_EQ(_UITXCLS(context, nullptr), uiNoClipboardData);
    char buffer[4];
    EXPECT_EQ(_UITXCLR(context, buffer, nullptr, 4, nullptr), uiNoClipboardData);
    ASSERT_EQ(_UICLCL(context), uiOk);
    EXPECT_EQ(_UITXCLW(context, "x", 0, -1), uiWrongState);
    EXPECT_EQ(_UITXCLR(context, buffer, nullptr, 4, nullptr), uiWrongState);
}

TEST_F(Text, SelectionRequestsNeedAnOwnerAndRepliesOutsideThemWriteNothing) {
    char buffer[8] = "unused";
    uint16_t charset = 5;
    EXPECT_EQ(_UITXSRQ(context, buffer, &charset, sizeof buffer), uiFailed);  // no active window
    EXPECT_STREQ(buffer, "unused");
    // The request has already failed, so this reply has nowhere to go; it still succeeds, and the
    // buffer and set keep their values.
    EXPECT_EQ(_UITXSRP(context, "reply", 2000, -1), uiOk);
    EXPECT_STREQ(buffer, "unused");
    EXPECT_EQ(charset, 5);
}

}  // namespace

#include "../internal.h"

namespace {

TEST_F(Text, NativeControlTextGetsReturnsAndLabelsLoseTheirMarkers) {
    struct Case {
        const char* text;
        int32_t missing;
        const char* windows;
    } cases[] = {{"a\nb", 1, "a\r\nb"}, {"\n", 1, "\r\n"}, {"a\r\nb", 0, "a\r\nb"}, {"", 0, ""}};
    for (const Case& c : cases) {
        uiString text{const_cast<char*>(c.text), -1, 0};
        int32_t length = -5;
        EXPECT_EQ(viewkit::text::count_missing_returns(context, text, &length), c.missing) << c.text;
        // The length is that of the source in bytes, without the returns still to be added.
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.text)));
        viewkit::text::WindowsText out;
        const int copied = viewkit::text::to_windows_text(context, text, &out, false);
        EXPECT_EQ(copied, c.missing ? 1 : 0);
        EXPECT_EQ(std::string(out.text, static_cast<std::size_t>(out.length)), c.windows);
        EXPECT_EQ(out.charset, 2000);
        // Only a result of 1 means that the text was copied into a new block, which the caller
        // must free.
        if (copied == 1) _SYVMMFR(context, const_cast<char*>(out.text));
    }
    struct Label {
        const char* label;
        // A multi-byte mnemonic is its UTF-8 bytes packed high byte first: C3 A9 gives 0xC3A9, not
        // the code point 0xE9.
        uint32_t mnemonic;
        const char* stripped;
    } labels[] = {{"&File", 'F', "File"}, {"Sa&ve", 'v', "Save"}, {"R&&D", '&', "R&D"}, {"End&", 0, "End"},
                  {"", 0, ""}, {"&\xC3\xA9t\xC3\xA9", 0xC3A9, "\xC3\xA9t\xC3\xA9"}, {"plain", 0, "plain"}};
    for (const Label& l : labels) {
        uiString label{const_cast<char*>(l.label), -1, 0};
        EXPECT_EQ(viewkit::text::get_mnemonic(context, label), l.mnemonic) << l.label;
        EXPECT_EQ(viewkit::text::strip_mnemonic(l.label), l.stripped) << l.label;
    }
    char buffer[8] = {};
    // The text takes five bytes. With room for four, the first letter and "t" use three, and the
    // last letter needs two more.
    EXPECT_EQ(viewkit::text::convert_case(context, "\xC3\xA9t\xC3\xA9", -1, 0, buffer, 4, true), 3);
    EXPECT_EQ(std::string(buffer, 3), "\xC3\x89T");  // whole characters only
}

}  // namespace
