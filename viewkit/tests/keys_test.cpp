#include <string>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/testing.h>

#include "../core/app.h"
#include "fixture.h"

namespace {

const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

using Keys = StartedApp;

uiString text(const char* characters) {
    return uiString{const_cast<char*>(characters), -1, 0};
}

TEST_F(Keys, NamesRoundTrip) {
    struct Case {
        const char* name;
        uint32_t keycap, keyval, modifiers;
        const char* shown;  // what the key's name reads back as
    };
    const Case cases[] = {
        {"Control+Shift+F5", 0x74, 0, uiModControl | uiModShift, "Shift+Control+F5"},
        {"alt-x", 0, 'x', uiModAlt, "Alt+x"},
        {"+", 0, '+', 0, "+"},
        {"Control++", 0, '+', uiModControl, "Control++"},
        {"page down", 0x22, 0, 0, "Page Down"},
        {"Alt+\xc3\xa9", 0, 0xC3A9, uiModAlt, "Alt+\xc3\xa9"},  // a code of the application's set
        {"Control+", 0, 0, uiModControl, "Control+"},           // modifiers alone, as a modifier key is named
        {"alt-shift+", 0, 0, uiModAlt | uiModShift, "Shift+Alt+"},
    };
    for (const Case& c : cases) {
        uiString name = text(c.name);
        uiKey key{};
        ASSERT_EQ(_UIKYFN(context, &name, &key), uiOk) << c.name;
        EXPECT_EQ(key.keycap, c.keycap) << c.name;
        EXPECT_EQ(key.keyval, c.keyval) << c.name;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.name;
        uiString shown{};
        ASSERT_EQ(_UIKYTN(context, &key, &shown), uiOk) << c.name;
        EXPECT_STREQ(shown.text, c.shown);
        _UIZUTSTRINGFREECLIENT(context, &shown);
    }
}

TEST_F(Keys, BadNamesAreRefused) {
    struct Case {
        const char* name;
        uiStatus expected;
    };
    const Case cases[] = {{"Control+Nokey", uiFailed}, {"Hyper+x", uiMissing}, {"F5+Control", uiMissing},
                          {"+x", uiMissing},           {"KP5", uiFailed},      {"Nokey", uiFailed}};
    for (const Case& c : cases) {
        uiString name = text(c.name);
        uiKey key{};
        EXPECT_EQ(_UIKYFN(context, &name, &key), c.expected) << c.name;
    }
}

// A character key's name is the character's bytes in the key's own set; a code that is no printable character
// of it, or a set that cannot be opened, names nothing.
TEST_F(Keys, ACharacterKeyIsNamedInItsOwnSet) {
    struct Case {
        uiKey key;
        uiStatus expected;
        const char* shown;
        uint16_t charset;
    };
    const Case cases[] = {
        {{0, 0xB1, uiModAlt, 832}, uiOk, "Alt+\xB1", 832},  // half-width katakana in Shift-JIS
        {{0, 0xE9, 0, 31}, uiOk, "\xE9", 31},
        {{0, 0xE9, 0, yvCharsetUtf8}, uiMissing, nullptr, 0},  // no UTF-8 character
        {{0, 0x1F, 0, 0}, uiMissing, nullptr, 0},
        {{0, 'x', 0, 9999}, uiMissing, nullptr, 0},
        {{0, 'x', 0, 0xFFFF}, uiMissing, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.keyval);
        uiString shown{};
        ASSERT_EQ(_UIKYTN(context, &c.key, &shown), c.expected);
        if (c.expected != uiOk) continue;
        EXPECT_EQ(std::string(shown.text, static_cast<std::size_t>(shown.length)), c.shown);
        EXPECT_EQ(shown.charset, c.charset);
        _UIZUTSTRINGFREECLIENT(context, &shown);
    }
}

TEST_F(Keys, StandardCodesAndModifierNames) {
    EXPECT_EQ(_UIKYCTS(context, 0x0D), 1);    // Enter
    EXPECT_EQ(_UIKYCTS(context, 0x41), 0);    // a character key has none
    EXPECT_EQ(_UIKYCFS(context, 18), 0x70u);  // F1
    EXPECT_EQ(_UIKYCFS(context, 46), 0u);     // keypad 0 has no virtual key
    uint32_t modifiers = uiModAlt;
    uiString names = text("shift-Control+");
    EXPECT_EQ(_UIKYMFN(context, &names, &modifiers), uiOk);
    EXPECT_EQ(modifiers, uiModAlt | uiModShift | uiModControl);
    uiString out{};
    EXPECT_EQ(_UIKYMTN(context, 0, &out), uiMissing);
    ASSERT_EQ(_UIKYMTN(context, uiModCapsLock | uiModAlt, &out), uiOk);
    EXPECT_STREQ(out.text, "Caps Lock+Alt+");
    _UIZUTSTRINGFREECLIENT(context, &out);
    uint32_t virtual_key = 0;
    uiString esc = text("ESC");
    EXPECT_EQ(_UIKYCFN(context, &esc, &virtual_key), uiOk);
    EXPECT_EQ(virtual_key, 0x1Bu);
}

TEST_F(Keys, FunctionKeysTheKeyboardLacksNameNoKeyOnceItWasAsked) {
    // Until a key name is used the keyboard has not been asked, and every function key converts.
    EXPECT_EQ(_UIKYCFS(context, 30), 0x7Cu);  // F13
    EXPECT_EQ(_UIKYCTS(context, 0x7C), 30);
    // The test host's keyboard has twelve: F13 on, and the rows after them, name no key from then on.
    uint32_t virtual_key = 0;
    uiString f12 = text("F12"), f13 = text("F13"), f24 = text("f24");
    ASSERT_EQ(_UIKYCFN(context, &f12, &virtual_key), uiOk);
    EXPECT_EQ(virtual_key, 0x7Bu);
    EXPECT_EQ(_UIKYCFN(context, &f13, &virtual_key), uiMissing);
    EXPECT_EQ(_UIKYCFS(context, 30), 0u);
    EXPECT_EQ(_UIKYCTS(context, 0x7C), 0);
    uiKey key{};
    EXPECT_EQ(_UIKYFN(context, &f24, &key), uiFailed);
    key = uiKey{0x7C, 0, uiModShift, 0};
    uiString shown{};
    EXPECT_EQ(_UIKYTN(context, &key, &shown), uiFailed);
    EXPECT_EQ(_UIKYCFS(context, 29), 0x7Bu);  // F12 still
}

TEST(KeyboardRows, AreAskedAgainOnceTheLastApplicationStopped) {
    static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
    ASSERT_TRUE(registered);
    for (int round = 0; round < 2; ++round) {
        yvContext* context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        EXPECT_EQ(_UIKYCFS(context, 30), 0x7Cu) << round;
        uiString f1 = text("F1");
        uint32_t virtual_key = 0;
        ASSERT_EQ(_UIKYCFN(context, &f1, &virtual_key), uiOk);
        EXPECT_EQ(_UIKYCFS(context, 30), 0u) << round;
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }
}

std::vector<uint32_t> window_keys;

void record_window_keys(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == uiOpWindowKey) window_keys.push_back(event->data.key.code);
}

/// A window that hears its keys through `callback`, shown and settled.
uiWindow* listening_window(yvContext* context, uiEventCallback callback) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnCallback;
    attributes.callback = callback;
    uiWindow* window = _UIWNC(context, &attributes);
    if (!window || _UIWNSH(context, window) != uiOk) return nullptr;
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
    return window;
}

TEST_F(Keys, ANamedKeysOwnCharacterIsDroppedAndTheKeyMarkedHandled) {
    ASSERT_TRUE(offscreen);
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    uiWindow* window = listening_window(context, record_window_keys);
    ASSERT_NE(window, nullptr);
    uint16_t stopped = 0;
    window_keys.clear();
    viewkit::App* app = viewkit::app_of(context);
    // The number pad's '.' types a '.' too; only the key itself is a key event, and the character that
    // followed it needs nothing more from the window procedures.
    win::testing::KeyDown(win::VK_DECIMAL, ".");
    win::MSG message{};
    int characters = 0;
    while (win::PeekMessage(&message, 0, 0, 0, win::PM_REMOVE)) {
        app->key_handled = false;
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
        if (message.message != win::WM_CHAR) continue;
        ++characters;
        EXPECT_TRUE(app->key_handled);
    }
    EXPECT_EQ(characters, 1);
    win::testing::KeyUp(win::VK_DECIMAL);
    _UIWSRNB(context, &stopped);
    EXPECT_EQ(window_keys, std::vector<uint32_t>{win::VK_DECIMAL});
    _UIWND(context, window);
    _UIWSRNB(context, &stopped);
    EXPECT_EQ(_UIWSSH(context), uiOk);
}

struct TypedKey {
    uint32_t code;
    uint16_t charset;
    bool operator==(const TypedKey&) const = default;
};
std::vector<TypedKey> typed_keys;

void record_typed_keys(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == uiOpWindowKey) typed_keys.push_back({event->data.key.code, event->data.key.charset});
}

// A typed character reaches the window as its code in the application's set, the lead byte high.
TEST(TypedCharacters, AreCodesOfTheApplicationsSet) {
    ASSERT_TRUE(offscreen);
    static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
    ASSERT_TRUE(registered);
    const struct {
        uint16_t charset;
        const char* typed;  // UTF-8, as the keyboard gives it
        uint32_t code;
    } cases[] = {
        {yvCharsetUtf8, "\xC3\xA9", 0xC3A9},  // é
        {31, "\xC3\xA9", 0xE9},               // é in Latin-1
        {832, "\xEF\xBD\xB1", 0xB1},          // half-width katakana a, one byte in Shift-JIS
        {832, "\xE3\x81\x82", 0x82A0},        // hiragana a, two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        yvContext* context = _YVCNC();
        uiAppAttrs language{};
        language.mask = uiAppDefaultCharset;
        language.default_charset = c.charset;
        ASSERT_EQ(_UIAPST(context, &language), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        uiWindow* window = listening_window(context, record_typed_keys);
        ASSERT_NE(window, nullptr);
        uint16_t stopped = 0;
        typed_keys.clear();
        win::testing::Commit(c.typed);
        _UIWSRNB(context, &stopped);
        EXPECT_EQ(typed_keys, (std::vector<TypedKey>{{uiKeyCharacter + c.code, c.charset}}));
        _UIWND(context, window);
        _UIWSRNB(context, &stopped);
        EXPECT_EQ(_UIWSSH(context), uiOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }
}

}  // namespace
