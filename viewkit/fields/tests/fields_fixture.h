// A document window with fields and text edits, and helpers to read them back.
#pragma once

#include <cstring>
#include <string>

#include <platform/window/api.h>
#include <platform/window/testing.h>
#include <viewkit/fields.h>

#include "../../controls/tests/controls_fixture.h"

// Makes fields and text edits in a document window's content view, drives them with native input
// or toolkit events, and reads them back from either side. The host must be open first, since
// context, window and content come from the base. The creators map the view and serve waiting
// events, so a test gets it ready for use. Typed text and keys follow the input focus, so a test
// calls focus before type or key, then compares value_of or edit_value_of with what it expects.
struct Fields : DocumentWindow {
    uiView* field(uiFiAttrs* attributes, uint32_t generic_mask = 0) {
        uiViewAttrs generic = logged(generic_mask);
        uiView* view = _UIFIC(context, content, &generic, attributes);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }
    uiView* text_edit(uiTeAttrs* attributes) {
        uiViewAttrs generic = logged();
        uiView* view = _UITEC(context, content, &generic, attributes);
        if (view) _UIVWMP(context, view);
        run_waiting();
        return view;
    }

    std::string value_of(uiView* view) {
        uiFiAttrs a{};
        a.mask = uiFiValue;
        if (_UIFIG(context, view, &a) != uiOk) return "<error>";
        // The characters are copied before _UIFIF gets the record, so the returned string does not
        // depend on it. A null text reads as empty.
        std::string text(a.value.text ? a.value.text : "");
        _UIFIF(context, &a);
        return text;
    }
    std::string edit_value_of(uiView* view) {
        uiTeAttrs a{};
        a.mask = uiTeValue;
        if (_UITEG(context, view, &a) != uiOk) return "<error>";
        std::string text(a.value.text ? a.value.text : "");
        _UITEF(context, &a);
        return text;
    }

    std::string native_text_of(uiView* view) {
        char buffer[256] = {};
        win::GetWindowText(_UI0MGVH(context, view), buffer, sizeof buffer);
        return buffer;
    }

    /// Gives the view the focus and serves what follows.
    void focus(uiView* view) {
        ASSERT_EQ(_UIFST(context, view), uiOk);
        run_waiting();
    }
    void type(const std::string& text) {
        win::testing::Type(text);
        win::testing::Pump();
        run_waiting();
    }
    void key(win::UINT virtual_key, const std::string& typed = {}, bool shift = false, bool control = false) {
        win::testing::SetModifiers(shift, control, false);
        win::testing::Key(virtual_key, typed);
        win::testing::SetModifiers(false, false, false);
        win::testing::Pump();
        run_waiting();
    }

    /// Puts a text on the clipboard as another program would.
    void put_on_clipboard(const std::string& text) {
        // One byte more than the text holds the terminator that CF_TEXT data must end with.
        win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, text.size() + 1);
        ASSERT_NE(block, 0);
        std::memcpy(win::GlobalLock(block), text.c_str(), text.size() + 1);
        win::GlobalUnlock(block);
        ASSERT_TRUE(win::OpenClipboard(parent_window()));
        win::EmptyClipboard();
        // From here the system owns the block, so it is not freed.
        win::SetClipboardData(win::CF_TEXT, block);
        win::CloseClipboard();
    }
    std::string clipboard() {
        std::string text;
        if (!win::OpenClipboard(parent_window())) return text;
        if (win::HANDLE block = win::GetClipboardData(win::CF_TEXT)) {
            if (const char* p = static_cast<const char*>(win::GlobalLock(block))) text = p;
            // The block still belongs to the clipboard: it is unlocked and not freed, and its text
            // was copied before the close.
            win::GlobalUnlock(block);
        }
        win::CloseClipboard();
        return text;
    }

    /// A toolkit event delivered at once, as the menus deliver the edit commands.
    void deliver(uiView* view, uint16_t op) {
        uiEvent event{};
        event.op = op;
        event.target = view;
        _UIEDVW(context, view, &event);
        run_waiting();
    }
    /// Puts the caret at a character position.
    void caret(uiView* view, int32_t position) {
        uiFiAttrs a{};
        a.mask = uiFiCursorPos;
        a.cursorpos = position;
        ASSERT_EQ(_UIFIS(context, view, &a), uiOk);
    }

    // Only points at the caller's characters, which must outlive the record.
    uiString text(const char* t) { return uiString{const_cast<char*>(t), -1, 0}; }
};
