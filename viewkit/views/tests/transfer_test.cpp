// The selection owner, transfers from it, and the clipboard: formats, modes, pieces and their limits.
#include <cstring>
#include <string>

#include "fixture.h"

namespace {

// Runs the selection, transfer and clipboard calls against a document window and checks their
// status codes as closely as their data. For the selection, a view's callback plays the owner: it
// announces formats and hands over data piece by piece while the test acts as the requester, and
// owner_log carries what the callback saw back to the test. The clipboard tests need no owner;
// they walk one context through open, clear, write, read and close, and try calls out of that
// order. Queued events reach the log only when run_waiting is called, so counts are checked after
// it.
const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// Wraps the characters without copying them, so they must outlive the uiString. The length is
// given as -1 here, whereas the formats delivered to a requester carry a real length, which the
// delivery test uses to build a string.
uiString text(const char* s) {
    return uiString{const_cast<char*>(s), -1, 0};
}

struct Transfer : DocumentWindow {
    void SetUp() override {
        // The environment variable is set during static initialization, before a test can start
        // Qt, and an existing value is kept. If setting it fails, the fixture stops here and no
        // window is created.
        ASSERT_TRUE(offscreen);
        DocumentWindow::SetUp();
    }
};

TEST_F(Transfer, TakingTheSelectionTellsThePreviousOwnerOnly) {
    uiView* a = child(content, 0, 0, 10, 10);
    uiView* b = child(content, 0, 0, 10, 10);
    run_waiting();
    // Drops whatever creating the two views logged, so the counts below cover the ownership calls
    // alone.
    log.events.clear();
    ASSERT_EQ(_UISETA(context, a), uiOk);
    // Taking the selection again as its owner succeeds and must not tell a that it lost it: a's
    // total stays at one, from b's takeover.
    ASSERT_EQ(_UISETA(context, a), uiOk);
    ASSERT_EQ(_UISETA(context, b), uiOk);
    ASSERT_EQ(_UISERL(context, a), uiOk);  // not the owner: nothing
    run_waiting();
    EXPECT_EQ(log.count(uiOpSelectionLost, a), 1);
    EXPECT_EQ(log.count(uiOpSelectionLost, b), 0);
    EXPECT_EQ(_UISEOW(context, window), b);
    ASSERT_EQ(_UISERL(context, b), uiOk);
    run_waiting();
    EXPECT_EQ(log.count(uiOpSelectionLost, b), 1);
    EXPECT_EQ(_UISEOW(context, window), nullptr);
    ASSERT_EQ(_UITGTA(context, a), uiOk);
    EXPECT_EQ(_UITGOW(context, window), a);
    ASSERT_EQ(_UITGRE(context, window), uiOk);
    EXPECT_EQ(_UITGOW(context, window), nullptr);
}

// A selection owner that offers two formats and answers in one of them.
struct Owner {
    int asked = 0;
    uiStatus too_much = uiOk, null_bytes = uiOk;
};
// Shared between the callback and the test body, because the callback has no other way to report
// its results. It is not reset, so the total of asked holds for one run of the one test that uses
// it.
Owner owner_log;
void owner(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op == uiOpSelectionFormats) {
        ++owner_log.asked;
        uiString formats[] = {text("plain words"), text("R&D table")};
        _UISEFRP(context, formats, 2);
    }
    if (event->op == uiOpConvertSelection) {
        ++owner_log.asked;
        const auto* format = static_cast<const uiString*>(event->data.request.record);
        // Returning without sending any data is how this owner refuses a format; the requester
        // then sees uiFailed.
        if (std::string(format->text) != "plain words") return;
        // Announces 10 bytes. The first 6 fit, another 6 would make 12 and are refused whole, and
        // the closing 4 fill the size exactly. A refused piece must leave nothing behind, or
        // "ghij" would not fit or the requester would read other bytes.
        _UISEPB(context, 10);
        _UISEPO(context, "abcdef", 6);
        owner_log.too_much = _UISEPO(context, "ghijkl", 6);
        owner_log.null_bytes = _UISEPO(context, nullptr, 2);
        _UISEPO(context, "ghij", 4);
        _UISEPE(context);
    }
}

TEST_F(Transfer, TheActiveWindowsOwnerDeliversItsFormatsAndData) {
    uiString* formats = nullptr;
    // Starts at a value the owner never reports, so the 2 checked later must come from the call.
    uint16_t count = 7;
    EXPECT_EQ(_UISEFRQ(context, &formats, &count), uiFailed);  // no owner
    uiString plain = text("plain words");
    EXPECT_EQ(_UISERB(context, &plain), uiFailed);
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    attributes.callback = owner;
    uiView* view = _UIVWC(context, nullptr, content, &attributes, nullptr);
    ASSERT_NE(view, nullptr);
    run_waiting();
    ASSERT_EQ(_UISETA(context, view), uiOk);

    ASSERT_EQ(_UISEFRQ(context, &formats, &count), uiOk);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(formats[0].text, static_cast<std::size_t>(formats[0].length)), "plain words");
    EXPECT_EQ(std::string(formats[1].text), "R&D table");
    EXPECT_EQ(_UISEFFR(context, formats, count), uiOk);

    ASSERT_EQ(_UISERB(context, &plain), uiOk);
    EXPECT_EQ(owner_log.too_much, uiNoRoom);  // never past the announced size
    EXPECT_EQ(owner_log.null_bytes, uiMissing);
    char buffer[8] = {};
    uint16_t read = 0;
    // Reads continue where the last one stopped: 4 of the 10 bytes, then the remaining 6 although
    // 8 were asked for. The end shows as uiOk with a count of 0, not as an error.
    ASSERT_EQ(_UISERF(context, buffer, 4, &read), uiOk);
    EXPECT_EQ(std::string(buffer, read), "abcd");
    ASSERT_EQ(_UISERF(context, buffer, 8, &read), uiOk);
    EXPECT_EQ(std::string(buffer, read), "efghij");
    ASSERT_EQ(_UISERF(context, buffer, 8, &read), uiOk);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(_UISERE(context), uiOk);
    EXPECT_EQ(_UISERE(context), uiFailed);  // nothing left to release

    uiString other = text("pictures");
    EXPECT_EQ(_UISERB(context, &other), uiFailed);  // the owner did not answer
    // One request for formats and two conversions, the refused one included. The two requests made
    // before there was an owner reached nobody.
    EXPECT_EQ(owner_log.asked, 3);
}

TEST_F(Transfer, FormatsAreRegisteredWithAFourCharacterTag) {
    uiString name = text("gallery points"), tag = text("GPTS");
    struct Case {
        const char* name;
        const char* tag;
        uint16_t type;
        uiStatus expected;
    };
    // A name may be registered again with another tag and type, as "gallery points" is. Tags of
    // three or five characters and a type of 0 fail. The predefined text format is accepted with
    // its own tag and type 1, but not with type 2, and the image format is refused under a foreign
    // tag.
    for (const Case& c : {Case{"gallery points", "GPTS", 2, uiOk}, Case{"gallery points", "GPT2", 3, uiOk},
                          Case{"short tag", "ABC", 1, uiFailed}, Case{"long tag", "ABCDE", 1, uiFailed},
                          Case{"no type", "ABCD", 0, uiFailed}, Case{uiClipFormatText, "UITX", 1, uiOk},
                          Case{uiClipFormatText, "UITX", 2, uiFailed}, Case{uiClipFormatImage, "XXXX", 1, uiFailed}}) {
        name = text(c.name);
        tag = text(c.tag);
        EXPECT_EQ(_UICLRG(context, &name, &tag, c.type), c.expected) << c.name << " " << c.tag;
    }
    EXPECT_EQ(_UICLRG(context, nullptr, &tag, 1), uiFailed);
    EXPECT_EQ(_UICLRG(context, &name, nullptr, 1), uiFailed);
}

TEST_F(Transfer, ClipboardModesAndTheirLimits) {
    uiString name = text(uiClipFormatText), unknown = text("never registered");
    uint32_t size = 0;
    EXPECT_EQ(_UICLCR(context), uiWrongState);  // not open
    EXPECT_EQ(_UICLWB(context, &name, 6), uiWrongState);
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    EXPECT_EQ(_UICLOP(context, 0), uiOk);
    // A name that was never registered is told apart from a known format that merely has no data,
    // which gives uiNoClipboardData further down.
    EXPECT_EQ(_UICLRB(context, &unknown, &size), uiUnknownClipboardFormat);
    EXPECT_EQ(_UICLWB(context, &unknown, 6), uiUnknownClipboardFormat);
    ASSERT_EQ(_UICLCR(context), uiOk);
    EXPECT_EQ(_UICLRB(context, &name, &size), uiNoClipboardData);
    ASSERT_EQ(_UICLWB(context, &name, 6), uiOk);
    EXPECT_EQ(_UICLRB(context, &name, &size), uiWrongState);  // writing
    EXPECT_EQ(_UICLOP(context, 0), uiWrongState);
    // The limit is the 6 bytes announced: 10 at once are refused and count for nothing, since
    // "abc" and "def" still fit afterwards. One byte more is then too many.
    EXPECT_EQ(_UICLWO(context, "0123456789", 10), uiNoRoom);
    EXPECT_EQ(_UICLWO(context, nullptr, 3), uiMissing);
    ASSERT_EQ(_UICLWO(context, "abc", 3), uiOk);
    ASSERT_EQ(_UICLWO(context, "def", 3), uiOk);
    EXPECT_EQ(_UICLWO(context, "g", 1), uiNoRoom);
    ASSERT_EQ(_UICLWE(context), uiOk);
    ASSERT_EQ(_UICLRB(context, &name, &size), uiOk);
    EXPECT_EQ(size, 6u);
    char buffer[16] = {};
    uint16_t read = 0;
    EXPECT_EQ(_UICLRF(context, nullptr, 4, &read), uiMissing);
    ASSERT_EQ(_UICLRF(context, buffer, 16, &read), uiOk);
    EXPECT_EQ(std::string(buffer, read), "abcdef");  // no more than is there
    ASSERT_EQ(_UICLRE(context), uiOk);
    // An unfinished write goes with the close.
    ASSERT_EQ(_UICLWB(context, &name, 100), uiOk);
    EXPECT_EQ(_UICLCL(context), uiOk);
    EXPECT_EQ(_UICLCL(context), uiOk);
    EXPECT_EQ(_UICLWO(context, "a", 1), uiWrongState);
}

TEST_F(Transfer, LargeDataGoesThroughInPieces) {
    std::string data(200000, '\0');
    // The letters repeat every 23 bytes, which divides neither the 60000 of a written piece nor
    // the 65535 of the read buffer. Byte 60000 is therefore 'q', not 'a', and a lost or repeated
    // piece shows in the comparison.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 23);
    uiString name = text(uiClipFormatText);
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    ASSERT_EQ(_UICLCR(context), uiOk);
    ASSERT_EQ(_UICLWB(context, &name, static_cast<uint32_t>(data.size())), uiOk);
    // A piece's length is a uint16_t, so 200000 bytes take three pieces of 60000 and one of 20000.
    for (std::size_t at = 0; at < data.size(); at += 60000)
        ASSERT_EQ(_UICLWO(context, data.data() + at, static_cast<uint16_t>(std::min<std::size_t>(60000, data.size() - at))), uiOk);
    ASSERT_EQ(_UICLWE(context), uiOk);
    // Closing and opening again before the read checks that finished data outlives the session
    // that wrote it.
    ASSERT_EQ(_UICLCL(context), uiOk);
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    uint32_t size = 0;
    ASSERT_EQ(_UICLRB(context, &name, &size), uiOk);
    ASSERT_EQ(size, data.size());
    std::string back;
    char buffer[65535];
    // read starts at 1 only to enter the loop, and a read of 0 bytes ends it. A failing read
    // leaves the test through the assertion, so the loop cannot spin on an error.
    for (uint16_t read = 1; read;) {
        ASSERT_EQ(_UICLRF(context, buffer, sizeof buffer, &read), uiOk);
        back.append(buffer, read);
    }
    EXPECT_EQ(back, data);
    EXPECT_EQ(_UICLCL(context), uiOk);
}

}  // namespace
