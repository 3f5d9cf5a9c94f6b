// Texts that the toolkit hands to native windows, and reads back from them, in an application whose character
// set is Latin-1: the native windows hold UTF-8, the application gets its own bytes.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <platform/window/messages.h>
#include <viewkit/buttons.h>
#include <viewkit/fields.h>
#include <viewkit/lists.h>

#include "controls_fixture.h"

namespace {

constexpr uint16_t latin1 = 31;
// The same word in both encodings: é is the single byte E9 in Latin-1 and the pair C3 A9 in UTF-8,
// so the strings are 4 and 5 bytes long. A text passed on unconverted therefore fails one of the
// two comparisons at the end.
const std::string cafe_latin1 = "Caf\xE9";
const std::string cafe_utf8 = "Caf\xC3\xA9";

/// What the native window holds and what the toolkit hands back after one kind of control got the text.
struct Held {
    std::string native, toolkit;
};

struct LatinTexts : DocumentWindow {
    // A member and not a local, because application_attributes() returns its address and the
    // record has to outlive that call.
    uiAppAttrs language{};
    const uiAppAttrs* application_attributes() override {
        language.mask = uiAppDefaultCharset;
        language.default_charset = latin1;
        return &language;
    }
    void SetUp() override { open(true); }

    // Passes -1 in place of a length, with text that ends in NUL. The record only borrows the
    // bytes of the global string, so nothing here is to be freed.
    uiString given() { return {const_cast<char*>(cafe_latin1.c_str()), -1, 0}; }

    // The buffer starts zeroed, so a read that fails gives an empty string and the comparison
    // reports it.
    std::string native_text(win::HWND hwnd) {
        char buffer[256] = {};
        win::GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    std::string native_text(uiView* view) { return native_text(_UI0MGVH(context, view)); }

    // Lets a null view through, so that a failed creation shows up in the checks that follow. The
    // waiting events are served before the native window is read.
    uiView* shown(uiView* view) {
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    // Copies the text, so the result stays valid after the toolkit's record is freed. The length
    // must be a real one here: -1 cast to size_t would make the string constructor throw.
    static std::string taken(uiString& s) {
        return s.text ? std::string(s.text, static_cast<std::size_t>(s.length)) : "";
    }

    /// A control made with the text in `text`, then that text asked back and the record freed.
    template <class Attrs, class Create, class Get, class Free>
    Held round_trip(decltype(Attrs::mask) mask, uiString Attrs::*text, Create create, Get get, Free free) {
        Attrs a{};
        // The mask names the one field that counts; the rest of the zeroed record is left out of
        // the request.
        a.mask = mask;
        a.*text = given();
        uiView* view = shown(create(context, content, nullptr, &a));
        Attrs back{};
        back.mask = mask;
        EXPECT_EQ(get(context, view, &back), uiOk);
        // Both texts are copied into the result before the record that owns the toolkit's text is
        // freed.
        Held held{native_text(view), taken(back.*text)};
        free(context, &back);
        return held;
    }
};

TEST_F(LatinTexts, NativeWindowsHoldUtf8AndTheApplicationGetsItsOwnBytes) {
    // Each row is a function, so its control is made only when the loop reaches it. All rows end
    // in the same pair of texts, whichever way the text went in.
    const struct {
        const char* kind;
        std::function<Held()> show;
    } cases[] = {
        {"push button label",
         [&] { return round_trip<uiPbAttrs>(uiPbLabel, &uiPbAttrs::label, _UIPBC, _UIPBG, _UIPBF); }},
        {"label", [&] { return round_trip<uiLbAttrs>(uiLbLabel, &uiLbAttrs::label, _UILBC, _UILBG, _UILBF); }},
        {"field value set by the application",
         [&] { return round_trip<uiFiAttrs>(uiFiValue, &uiFiAttrs::value, _UIFIC, _UIFIG, _UIFIF); }},
        {"field value set in its native window",
         [&] {
             uiFiAttrs a{};
             uiView* field = shown(_UIFIC(context, content, nullptr, &a));
             // Puts UTF-8 straight into the native window, past the toolkit, so this row tests the
             // way back alone: five bytes in the window must come out as four.
             win::SetWindowText(_UI0MGVH(context, field), cafe_utf8.c_str());
             run_waiting();
             uiFiAttrs back{};
             back.mask = uiFiValue;
             EXPECT_EQ(_UIFIG(context, field, &back), uiOk);
             Held held{native_text(field), taken(back.value)};
             _UIFIF(context, &back);
             return held;
         }},
        {"list item",
         [&] {
             uiString item = given();
             uiTlAttrs a{};
             a.mask = uiTlItems;
             a.itemcnt = 1;
             a.items = &item;
             uiView* list = shown(_UITLC(context, content, nullptr, &a));
             char native[64] = {};
             // An item is not part of the window text, so it is asked for by index. LB_GETTEXT is
             // not told the buffer's size; 64 bytes have to hold the text and its NUL.
             win::SendMessage(_UI0MGVH(context, list), win::LB_GETTEXT, 0, reinterpret_cast<win::LPARAM>(native));
             uiString back{};
             EXPECT_EQ(_UITLGI(context, list, 0, &back), uiOk);
             Held held{native, taken(back)};
             // The item came back as a single string and not inside an attribute record, so it is
             // freed by the string call.
             _UIZUTSTRINGFREECLIENT(context, &back);
             return held;
         }},
        {"pop-up list item",
         [&] {
             uiString item = given();
             uiPlAttrs a{};
             a.mask = uiPlItems;
             a.itemcnt = 1;
             a.items = &item;
             uiView* pop = shown(_UIPLC(context, content, nullptr, &a));
             char native[64] = {};
             win::SendMessage(_UI0MGVH(context, pop), win::CB_GETLBTEXT, 0, reinterpret_cast<win::LPARAM>(native));
             uiString back{};
             EXPECT_EQ(_UIPLGI(context, pop, 0, &back), uiOk);
             Held held{native, taken(back)};
             _UIZUTSTRINGFREECLIENT(context, &back);
             return held;
         }},
        {"window title",
         [&] {
             uiWindowAttrs a{};
             a.mask = uiWnTitle;
             a.title = given();
             // The fixture's window is already open, so its title is set afterwards and not at
             // creation.
             EXPECT_EQ(_UIWNS(context, window, &a), uiOk);
             run_waiting();
             uiWindowAttrs back{};
             back.mask = uiWnTitle;
             EXPECT_EQ(_UIWNG(context, window, &back), uiOk);
             Held held{native_text(parent_window()), taken(back.title)};
             _UIWNF(context, &back);
             return held;
         }},
    };
    for (const auto& c : cases) {
        // Names the control in the failure output, as the two checks below are shared by all rows.
        SCOPED_TRACE(c.kind);
        const Held held = c.show();
        EXPECT_EQ(held.native, cafe_utf8);
        EXPECT_EQ(held.toolkit, cafe_latin1);
    }
}

}  // namespace
