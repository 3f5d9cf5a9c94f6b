// The font commands of a window's menu worked with real input on the test X server: the font dialog edits
// the window's font record and leaves the choice for the next font lookup.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../window_fonts.h"
#include "dialogs_fixture.h"

namespace {

namespace id = viewkit::font_dialog_id;

struct FontDialog : OnDisplay {
    uiWindow* document = nullptr;
    std::vector<uiEvent> window_events;

    static void log_window(yvContext*, uiEvent* event, uintptr_t self) {
        reinterpret_cast<FontDialog*>(self)->window_events.push_back(*event);
    }
    static uiMenuItemAttrs font_item(uint16_t command, bool enabled, bool hidden) {
        uiMenuItemAttrs item{};
        item.mask = uiMiId | uiMiEnabled | uiMiHidden;
        item.id = command;
        item.enabled = enabled ? 1 : 0;
        item.hidden = hidden ? 1 : 0;
        return item;
    }
    /// A bar with a Text menu holding the given font commands, given to `use`.
    template <class Use>
    static void with_text_menu(std::vector<uiMenuItemAttrs> items, Use use) {
        std::vector<uiMenuItemAttrs*> pointers;
        for (auto& item : items) pointers.push_back(&item);
        uiMenuItemAttrs title{};
        title.mask = uiMiSubmenu | uiMiLabel;
        title.label = uiString{const_cast<char*>("Text"), -1, 0};
        title.submenu = uiMenuDesc{static_cast<uint16_t>(pointers.size()), pointers.data()};
        uiMenuItemAttrs* bar[] = {&title};
        use(uiMenuDesc{1, bar});
    }
    /// A document with a Text menu holding the given font commands.
    void open(std::vector<uiMenuItemAttrs> items) {
        with_text_menu(std::move(items), [&](const uiMenuDesc& menu) {
            uiWindowAttrs a{};
            a.mask = uiWnMenu | uiWnCallback | uiWnTitle | uiWnSize;
            a.menu = menu;
            a.callback = log_window;
            a.userdata = reinterpret_cast<uintptr_t>(this);
            a.title = uiString{const_cast<char*>("Font Test"), -1, 0};
            a.wd = 300;
            a.ht = 200;
            document = _UIWNC(context, &a);
        });
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(_UIWNSH(context, document), uiOk);
        serve_for(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        if (document) {
            EXPECT_EQ(_UIWND(context, document), uiOk);
        }
        OnDisplay::TearDown();
    }

    /// Input that opens the font dialog from the Text menu, then works it with `keys` (xdotool commands).
    static void choose_font_then(const std::string& keys) {
        // The document lives in the frame, the program's one top-level window, whose bar shows its menu. The
        // drop-down may take a moment to take keys: "f" is pressed until the dialog is there.
        std::string open = "search --onlyvisible --sync --pid " + std::to_string(getpid()) +
                           " . windowfocus --sync sleep 0.4 key alt+t && sleep 0.5 && for i in 1 2 3 4 5 6; do "
                           "xdotool search --onlyvisible --name '^Font$' >/dev/null && break; xdotool key f; "
                           "sleep 0.8; done";
        if (!keys.empty())
            open += " && timeout 15 xdotool search --onlyvisible --sync --name '^Font$' windowfocus --sync sleep 0.4 " +
                    keys;
        later(open, 0.2);
    }
    /// Presses a key until the dialog is gone (a key sent while the dialog is still settling can be lost).
    static std::string until_closed(const std::string& key) {
        return "&& for i in 1 2 3 4 5 6; do xdotool search --onlyvisible --name '^Font$' >/dev/null || break; "
               "xdotool key " +
               key + "; sleep 0.8; done";
    }
    size_t chosen_events() const {
        return std::count_if(window_events.begin(), window_events.end(),
                             [](const uiEvent& e) { return e.op == uiOpWindowFontChosen; });
    }
    struct Looked {
        std::string face;
        uint32_t size = 0;
        uint16_t weight = 0, style = 0;
    };
    Looked look_up(const char* face, uint32_t extra_mask = 0, uint16_t style = 0) {
        uiFontSpec spec{};
        spec.mask = uiFnFace | extra_mask;
        spec.face = uiString{const_cast<char*>(face), -1, 0};
        spec.style = style;
        Looked looked;
        uiFont* font = _UIFNLK(context, &spec);
        EXPECT_NE(font, nullptr);
        if (!font) return looked;
        uiFontSpec got{};
        got.mask = uiFnFace | uiFnSize | uiFnWeight | uiFnStyle;
        EXPECT_EQ(_UIFNG(context, font, &got), uiOk);
        looked = {got.face.text, got.size, got.weight, got.style};
        _UIFNF(context, &got);
        return looked;
    }
};

TEST_F(FontDialog, OkPostsTheEditedRecordAndCancelStillLeavesTheChoiceForTheNextLookup) {
    open({font_item(uiCmdFont1, true, false)});
    std::vector<std::string> families = win::InstalledFontFamilies();
    auto serif = std::find(families.begin(), families.end(), "DejaVu Serif");
    ASSERT_NE(serif, families.end()) << "the test display needs the DejaVu fonts";
    std::string downs;
    for (auto i = families.begin(); i != serif; ++i) downs += " Down";

    // Face by the arrow keys, Bold from the style list, 14 typed as the size, then Enter.
    choose_font_then("key Home" + downs + " Tab Home Down Down Tab ctrl+a && xdotool type 14 && sleep 0.3 " +
                     until_closed("Return"));
    ASSERT_TRUE(serve_until([&] { return chosen_events() == 1; }, std::chrono::seconds(10)));
    uiWindowFont* record = _UIWNGF(context, document);
    auto event = std::find_if(window_events.begin(), window_events.end(),
                              [](const uiEvent& e) { return e.op == uiOpWindowFontChosen; });
    EXPECT_EQ(event->target, document);
    EXPECT_EQ(event->data.font.record, record);

    uiFmAttrs got{};
    got.mask = uiFmFont;
    ASSERT_EQ(_UIFMG(context, record, &got), uiOk);
    EXPECT_STREQ(got.font->face.text, "DejaVu Serif");
    EXPECT_EQ(got.font->size, 1400u);
    EXPECT_EQ(got.font->weight, uiFnBold);
    _UIFMF(context, &got);

    // A lookup of the face alone would be 12-point medium; the choice makes it the one picked, once.
    Looked first = look_up("DejaVu Serif");
    EXPECT_EQ(first.face, "DejaVu Serif");
    EXPECT_EQ(first.size, 1400u);
    EXPECT_EQ(first.weight, uiFnBold);
    Looked plain = look_up("DejaVu Serif", uiFnStyle, uiFnItalic);
    EXPECT_EQ(plain.weight, uiFnMedium) << "taken once";
    EXPECT_EQ(plain.size, 1200u);

    // Cancel posts nothing, but the record's font is pending again: a request for an italic, underlined face
    // gets it with those added.
    choose_font_then(until_closed("Escape"));
    serve_for(std::chrono::milliseconds(2500));
    ASSERT_TRUE(
        serve_until([] { return !win::FindWindow(nullptr, viewkit::font_dialog_title); }, std::chrono::seconds(5)));
    serve_for(std::chrono::milliseconds(300));
    EXPECT_EQ(chosen_events(), 1u);
    Looked after_cancel = look_up("DejaVu Serif", uiFnStyle, uiFnItalic | uiFnUnderline);
    EXPECT_EQ(after_cancel.size, 1400u);
    EXPECT_EQ(after_cancel.weight, uiFnBold);
    EXPECT_EQ(after_cancel.style, uiFnItalic | uiFnUnderline);
}

TEST_F(FontDialog, TheApplicationMenusFontCommandEditsTheWindowSystemsRecord) {
    with_text_menu({font_item(uiCmdFont1, true, false)},
                   [&](const uiMenuDesc& menu) { ASSERT_EQ(_UIWSSM(context, &menu), uiOk); });
    serve_for(std::chrono::milliseconds(300));
    choose_font_then("key Tab Home Down " + until_closed("Return"));  // Italic
    auto chosen = [&] {
        return std::find_if(ws_events.begin(), ws_events.end(),
                            [](const uiEvent& e) { return e.op == uiOpAppFontChosen; });
    };
    ASSERT_TRUE(serve_until([&] { return chosen() != ws_events.end(); }, std::chrono::seconds(10)));
    EXPECT_EQ(chosen()->data.font.record, _UIWSGF(context));
    uiFmAttrs got{};
    got.mask = uiFmFont;
    ASSERT_EQ(_UIFMG(context, _UIWSGF(context), &got), uiOk);
    EXPECT_EQ(got.font->style, uiFnItalic);
    _UIFMF(context, &got);
    EXPECT_EQ(chosen_events(), 0u) << "nothing for the window";
}

/// Reads which of the dialog's controls are enabled as soon as it shows.
struct DialogReader {
    static std::vector<int>& enabled() {
        static std::vector<int> seen;
        return seen;
    }
    static void tick(win::HWND, win::UINT, win::UINT, win::DWORD) {
        win::HWND dialog = win::FindWindow(nullptr, viewkit::font_dialog_title);
        if (!dialog || !enabled().empty()) return;
        for (int control : {id::face_label, id::face, id::size_label, id::size, id::style_label, id::style,
                            id::strike_out, id::underline, id::effects})
            enabled().push_back(win::IsWindowEnabled(win::GetDlgItem(dialog, control)) ? 1 : 0);
    }
};

TEST_F(FontDialog, DisabledOrHiddenFontCommandsGreyTheirGroups) {
    // Size disabled, style (the fourth command id) hidden, and the third id, which greys nothing, disabled.
    open({font_item(uiCmdFont1, true, false), font_item(uiCmdFont2, false, false), font_item(uiCmdFont4, true, true),
          font_item(uiCmdFont3, false, false)});
    DialogReader::enabled().clear();
    win::UINT timer = win::SetTimer(0, 0, 20, &DialogReader::tick);
    choose_font_then(until_closed("Escape"));
    ASSERT_TRUE(serve_until([] { return !DialogReader::enabled().empty(); }, std::chrono::seconds(10)));
    win::KillTimer(0, timer);
    serve_for(std::chrono::milliseconds(300));
    EXPECT_EQ(DialogReader::enabled(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(chosen_events(), 0u);
}

/// Reads the family list of the dialog as soon as it shows: every entry and the one selected.
struct FamilyReader {
    static std::vector<std::string>& listed() {
        static std::vector<std::string> seen;
        return seen;
    }
    static std::string& selected() {
        static std::string seen;
        return seen;
    }
    static void tick(win::HWND, win::UINT, win::UINT, win::DWORD) {
        win::HWND dialog = win::FindWindow(nullptr, viewkit::font_dialog_title);
        if (!dialog || !listed().empty()) return;
        win::HWND faces = win::GetDlgItem(dialog, id::face);
        const int count = static_cast<int>(win::SendMessage(faces, win::LB_GETCOUNT, 0, 0));
        char text[256];
        for (int i = 0; i < count; ++i) {
            win::SendMessage(faces, win::LB_GETTEXT, static_cast<win::WPARAM>(i), reinterpret_cast<win::LPARAM>(text));
            listed().push_back(text);
        }
        const int current = static_cast<int>(win::SendMessage(faces, win::LB_GETCURSEL, 0, 0));
        selected() = current >= 0 && current < count ? listed()[static_cast<std::size_t>(current)] : "(none)";
    }
};

// The dialog lists families by the names people know, none with a foundry in brackets, and opens on the family
// the record's font is drawn in, also when its face is a customary name such as the system font's.
TEST_F(FontDialog, OpensOnTheCurrentFamilyAndListsFamilyNames) {
    open({font_item(uiCmdFont1, true, false)});
    FamilyReader::listed().clear();
    win::UINT timer = win::SetTimer(0, 0, 20, &FamilyReader::tick);
    choose_font_then(until_closed("Escape"));
    ASSERT_TRUE(serve_until([] { return !FamilyReader::listed().empty(); }, std::chrono::seconds(10)));
    win::KillTimer(0, timer);
    serve_for(std::chrono::milliseconds(300));
    for (const std::string& family : FamilyReader::listed()) EXPECT_EQ(family.find(" ["), std::string::npos) << family;
    uiFmAttrs record{};
    record.mask = uiFmFont;
    ASSERT_EQ(_UIFMG(context, _UIWNGF(context, document), &record), uiOk);
    win::LOGFONT face{};
    std::snprintf(face.lfFaceName, sizeof face.lfFaceName, "%s", record.font->face.text);
    _UIFMF(context, &record);
    EXPECT_NE(FamilyReader::selected(), "(none)") << "face " << face.lfFaceName;
    EXPECT_EQ(FamilyReader::selected(), win::InstalledFamilyOf(face)) << "face " << face.lfFaceName;
}

// The size box takes a size with a tenth of a point, shows it so and gives it back unless another is typed.
TEST_F(FontDialog, ASizeWithATenthOfAPointIsTakenAndKept) {
    open({font_item(uiCmdFont1, true, false)});
    uiWindowFont* record = _UIWNGF(context, document);
    ASSERT_NE(record, nullptr);
    auto size = [&] {
        uiFmAttrs got{};
        got.mask = uiFmFont;
        EXPECT_EQ(_UIFMG(context, record, &got), uiOk);
        const uint32_t value = got.font ? got.font->size : 0;
        _UIFMF(context, &got);
        return value;
    };

    // From the family list, past the style list, to the size box.
    choose_font_then("key Tab Tab ctrl+a && xdotool type 9.5 && sleep 0.3 " + until_closed("Return"));
    ASSERT_TRUE(serve_until([&] { return chosen_events() == 1; }, std::chrono::seconds(10)));
    EXPECT_EQ(size(), 950u);

    choose_font_then(until_closed("Return"));
    ASSERT_TRUE(serve_until([&] { return chosen_events() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(size(), 950u) << "the size left alone";
}

}  // namespace
