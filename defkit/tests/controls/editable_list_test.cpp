// The editable list's edit commands and their clipboard forms, on the offscreen host's clipboard.
#include <cstring>
#include <string>

#include "controls_fixture.h"

namespace {

// Sends copy, cut and paste to an editable list and checks both the items left in it and the two
// clipboard forms, joined text and a private block. A test usually builds a list with make,
// selects items, sends a command and reads the result through texts, clipboard_text or
// private_block. In the other direction, put_block places hand-written bytes for a paste to read.
// The derived fixture adds the serialisers, so that lists can be saved below a node and loaded
// back in the current and the earlier form.
struct EditableList : WindowTest {
    uiView* make(std::vector<const char*> texts, uint16_t can_delete = 1) {
        // The records live in the fixture, so list.items still points at valid memory after this
        // returns, until the next call rebuilds them.
        items.clear();
        for (const char* t : texts) items.push_back(uiString{t, uiLengthMeasured, 0});
        list = uiTlAttrs{};
        list.mask = uiTlSelectStyle | uiTlItems;
        list.selectstyle = uiTlMultiple;
        list.itemcnt = static_cast<uint16_t>(items.size());
        // Taken after the last push_back, since growth of the vector would move the records.
        list.items = items.data();
        wgelAttrs a{};
        a.mask = wgelList | wgelCanDelete;
        a.list = &list;
        a.can_delete = can_delete;
        uiViewAttrs generic = placed(10, 10);
        generic.mask |= uiVwOuterSize;
        generic.outerwd = 160;
        generic.outerht = 120;
        uiView* view = _WGELC(context, content, &generic, &a);
        if (view) _UIVWMP(context, view);
        pump();
        return view;
    }
    void command(uiView* view, uint16_t op) {
        uiEvent event{};
        event.op = op;
        event.target = view;
        _UIEDVW(context, view, &event);
        pump();
    }
    std::vector<std::string> texts(uiView* view) {
        std::vector<std::string> out;
        for (uint16_t i = 0; i < _WGELGC(context, view); ++i) {
            uiString item{};
            _WGELGI(context, view, static_cast<int16_t>(i), &item);
            out.emplace_back(item.text ? std::string(item.text, item.length) : std::string());
            // Each item read from the list brings text that has to be released, so it is cleared
            // once its string has been copied.
            _WGSTRCLEAR(context, &item);
        }
        return out;
    }
    // Answers an empty block when the private format is not on the clipboard.
    std::vector<unsigned char> private_block() {
        std::vector<unsigned char> block;
        EXPECT_EQ(_UICLOP(context, 0), uiOk);
        uiString name{wgelClipboardFormat, uiLengthMeasured, 0};
        uint32_t size = 0;
        if (_UICLRB(context, &name, &size) == uiOk) {
            block.resize(size);
            uint16_t read = 0;
            _UICLRF(context, block.data(), static_cast<uint16_t>(size), &read);
            // Trims the block to the bytes that were delivered, in case they are fewer than the
            // size announced.
            block.resize(read);
            // Ends only a read that has begun, while the clipboard is closed on either path.
            _UICLRE(context);
        }
        _UICLCL(context);
        return block;
    }
    std::string clipboard_text() {
        _UICLOP(context, 0);
        // Texts compared through this helper have to fit into these 64 bytes.
        char buffer[64] = {};
        uint16_t charset = 0;
        uint32_t length = 0;
        _UITXCLR(context, buffer, &charset, sizeof buffer, &length);
        _UICLCL(context);
        return std::string(buffer, length);
    }
    // The order matters: the clipboard is opened and cleared, the format is begun with its full
    // size, then the bytes are written and the format ended before the clipboard closes.
    void put_block(const std::vector<unsigned char>& block) {
        ASSERT_EQ(_UICLOP(context, 0), uiOk);
        ASSERT_EQ(_UICLCR(context), uiOk);
        uiString name{wgelClipboardFormat, uiLengthMeasured, 0};
        ASSERT_EQ(_UICLWB(context, &name, static_cast<uint32_t>(block.size())), uiOk);
        ASSERT_EQ(_UICLWO(context, block.data(), static_cast<uint16_t>(block.size())), uiOk);
        ASSERT_EQ(_UICLWE(context), uiOk);
        _UICLCL(context);
    }

    std::vector<uint16_t> selected(uiView* view) {
        uiTlAttrs read{};
        // The inner mask asks for the selections alone, so they are the part to read here and to
        // free afterwards.
        read.mask = uiTlSelections;
        wgelAttrs a{};
        a.mask = wgelList;
        a.list = &read;
        EXPECT_EQ(_WGELG(context, view, &a), wgOk);
        // Copied out before the free below releases the array.
        std::vector<uint16_t> out(read.selections, read.selections + read.selectioncnt);
        _UITLF(context, &read);
        return out;
    }
    uint16_t can_delete(uiView* view) {
        wgelAttrs a{};
        a.mask = wgelCanDelete;
        EXPECT_EQ(_WGELG(context, view, &a), wgOk);
        return a.can_delete;
    }

    std::vector<uiString> items;
    uiTlAttrs list{};
};

// The base class sets up the window first, then starts the serialisers and calls
// register_families, so the list's family is registered with them running and before a test saves
// anything.
struct SavedEditableList : WithSerialisers<EditableList> {
    void register_families() override { ASSERT_EQ(_WGELREG(context), 0); }
    uiView* load(kazNode* saved) {
        uiView* loaded = nullptr;
        // A failed load is recorded but does not stop the test here, so callers check the answer
        // for null before they use it.
        EXPECT_EQ(_WGELRLV(context, &loaded, content, saved, ""), 0);
        if (loaded) _UIVWMP(context, loaded);
        pump();
        return loaded;
    }
};

TEST_F(SavedEditableList, TheListIsSavedAsATextListAndLoadsBack) {
    uiView* view = make({"red", "green", "blue"}, 0);
    ASSERT_EQ(_WGELSE(context, view, 0), uiOk);
    ASSERT_EQ(_WGELSE(context, view, 2), uiOk);
    kazNode* saved = _KAZNCT(context, saved_root, "saved");
    ASSERT_EQ(_WGELRSV(context, view, saved, ""), 0);
    kazNode* attrs = _KAZNFD(context, saved, "attrs");
    std::string keys = key_names(context, attrs);
    EXPECT_EQ(keys, "tlist canadd candelete ");

    // The text list's own loader reads the list part.
    uiTlAttrs part{};
    ASSERT_EQ(_KAZUTLA(context, nullptr, &part, saved, "attrs.tlist"), 0);
    // The loaded mask names exactly the parts that were saved, so an extra or a lost key shows
    // here.
    EXPECT_EQ(part.mask, uint32_t(uiTlSelectStyle | uiTlItems | uiTlSelections));
    EXPECT_EQ(part.selectstyle, uiTlMultiple);
    ASSERT_EQ(part.itemcnt, 3);
    EXPECT_EQ(std::string(part.items[1].text), "green");
    ASSERT_EQ(part.selectioncnt, 2);
    // Selections are indices from zero: the second one is 2, which is "blue".
    EXPECT_EQ(part.selections[1], 2);
    _KAZUTFR(context, &part);

    uiView* loaded = load(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(texts(loaded), (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(selected(loaded), (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(can_delete(loaded), 0);
}

TEST_F(SavedEditableList, AListSavedInTheEarlierFormStillLoadsAndIsSavedAnew) {
    uiView* view = make({"unused"});
    kazNode* saved = _KAZNCT(context, saved_root, "saved");
    // Saving in the current form first supplies the other keys, so that only "tlist" has to be
    // replaced by hand.
    ASSERT_EQ(_WGELRSV(context, view, saved, ""), 0);
    // The earlier form: the keys right inside "tlist", with no counts.
    ASSERT_EQ(_KAZNDY(context, saved, "attrs.tlist"), 0);
    kazNode* earlier = _KAZNCT(context, saved, "attrs.tlist");
    ASSERT_NE(earlier, nullptr);
    ASSERT_NE(_KAZNSEW(context, earlier, "selectstyle", uiTlMultiple), nullptr);
    ASSERT_NE(_KAZNCL(context, earlier, "items"), nullptr);
    for (const char* text : {"north", "south", "east"}) {
        // yvString takes a pointer to non-const text and an explicit length without the final
        // zero, hence the cast and strlen.
        yvString item{const_cast<char*>(text), static_cast<uint16_t>(std::strlen(text)), 0};
        ASSERT_NE(_KAZNSS(context, earlier, "items.@tail", &item), nullptr);
    }
    ASSERT_NE(_KAZNCL(context, earlier, "selections"), nullptr);
    // Index 1 selects "south", the second of the three items appended above.
    ASSERT_NE(_KAZNSEW(context, earlier, "selections.@tail", 1), nullptr);

    uiView* loaded = load(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(texts(loaded), (std::vector<std::string>{"north", "south", "east"}));
    EXPECT_EQ(selected(loaded), (std::vector<uint16_t>{1}));

    // Saved over the earlier record, the list is kept once, in the text list's form.
    ASSERT_EQ(_WGELRSV(context, loaded, saved, ""), 0);
    // Items directly below "tlist" mark the earlier form. They must be gone, or the record would
    // hold the list twice.
    EXPECT_EQ(_KAZNFD(context, saved, "attrs.tlist.items"), nullptr);
    uint16_t count = 0;
    EXPECT_EQ(_KAZNGUW(context, saved, "attrs.tlist.attrs.itemcnt", &count), 0);
    EXPECT_EQ(count, 3);
}

TEST_F(EditableList, CopyPutsTheJoinedTextAndThePrivateBlockOnTheClipboard) {
    uiView* view = make({"a", "bc", "d"});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(_WGELSE(context, view, 0), uiOk);
    ASSERT_EQ(_WGELSE(context, view, 1), uiOk);
    ASSERT_TRUE(save_window("editable-list"));
    command(view, uiOpCopy);
    EXPECT_EQ(clipboard_text(), "a, bc");
    // n = 2; 1, the item's set, "a" high in its word; 2, the set, "b" high and "c" low; padded to 5 + 10 + 2
    // bytes. The list reports the application's set (UTF-8, 2000) for items given in the default set.
    uiString first{};
    // The set is read back from the list, so the expected bytes follow whatever it reports. Stored
    // low byte first, 2000 is 0x07D0 and gives D0 07.
    ASSERT_EQ(_WGELGI(context, view, 0, &first), uiOk);
    const auto set_low = static_cast<unsigned char>(first.charset & 0xFF);
    const auto set_high = static_cast<unsigned char>(first.charset >> 8);
    _WGSTRCLEAR(context, &first);
    const std::vector<unsigned char> expected = {0x02, 0x00,    0x01,     0x00, set_low, set_high, 0x00, 0x61, 0x02,
                                                 0x00, set_low, set_high, 0x63, 0x62,    0x00,     0x00, 0x00};
    EXPECT_EQ(private_block(), expected);
    EXPECT_EQ(texts(view), (std::vector<std::string>{"a", "bc", "d"}));
}

TEST_F(EditableList, CutAndPasteMoveEveryItemAnEmptyOneToo) {
    uiView* view = make({"one", "two", "three", "four"});
    for (int16_t i : {0, 1, 2}) ASSERT_EQ(_WGELSE(context, view, i), uiOk);
    command(view, uiOpCut);
    EXPECT_EQ(texts(view), (std::vector<std::string>{"four"}));
    // The place of the paste depends on the selection, so it is cleared first.
    ASSERT_EQ(_WGELDA(context, view), uiOk);
    command(view, uiOpPaste);  // nothing selected: at the top, in order
    EXPECT_EQ(texts(view), (std::vector<std::string>{"one", "two", "three", "four"}));

    // An empty item in the block does not end the paste: "a", "", "b" are three items.
    put_block(
        {0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x62});
    // After the count, an item takes two bytes of length, two of character set, and its text
    // rounded up to an even size. Here "a" takes six bytes and the empty item four, so "b" begins
    // right after the empty item's header.
    ASSERT_EQ(_WGELDA(context, view), uiOk);
    command(view, uiOpPaste);
    auto now = texts(view);
    // Three pasted items stand before the four already there. The empty one is now[1], which is
    // why "b" is expected at index 2.
    ASSERT_EQ(now.size(), 7u);
    EXPECT_EQ(now[0], "a");
    EXPECT_EQ(now[2], "b");
    EXPECT_EQ(now[3], "one");
}

TEST_F(EditableList, WithoutDeletingCutOnlyCopiesAndPasteGoesBeforeTheFirstSelected) {
    uiView* view = make({"x", "y", "z"}, 0);
    ASSERT_EQ(_WGELSE(context, view, 2), uiOk);
    command(view, uiOpCut);
    EXPECT_EQ(texts(view), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(clipboard_text(), "z");
    ASSERT_EQ(_WGELDA(context, view), uiOk);
    ASSERT_EQ(_WGELSE(context, view, 1), uiOk);
    command(view, uiOpPaste);
    // The selected "y" stays and moves down one place, because this list may not delete. A list
    // that may delete gives up its selected items to the paste.
    EXPECT_EQ(texts(view), (std::vector<std::string>{"x", "z", "y", "z"}));
}

TEST_F(EditableList, AShortOrLyingBlockPastesOnlyTheWholeItemsItHolds) {
    uiView* view = make({"keep"});
    // Claims three items; the second says 40 bytes but the block ends first.
    put_block({0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x61, 0x28, 0x00, 0x00, 0x00, 0x63, 0x62});
    ASSERT_EQ(_WGELSE(context, view, 0), uiOk);
    command(view, uiOpPaste);
    // The first item is whole and arrives; the second is dropped together with the claimed third.
    // "keep" was selected in a list that may delete, so the paste took its place.
    EXPECT_EQ(texts(view), (std::vector<std::string>{"a"}));
}

TEST_F(EditableList, TheDestroyEventStaysWithTheList) {
    uiView* view = make({"a"});
    client_ops.clear();
    // The recorder stores every event here, even those too low for client_ops, so an old one must
    // not be left to decide the check below.
    last_event = uiEvent{};
    _UIVWD(context, view);
    pump();
    EXPECT_NE(last_event.op, uiOpViewDestroy);
}

}  // namespace
