// Widths, rectangles, caret maps and character-set arithmetic.
#include <vector>

#include <viewkit/text.h>

#include "text_fixture.h"

namespace {

// Checks the text measuring calls against one another more than against fixed pixel numbers, so
// most expectations hold for whatever face the fixture's font lookup returns. The width of a
// prefix is the yardstick: caret tables, joined runs and rectangles are compared with it or with
// each other. The character-set and neighbour calls are checked through small tables of literal
// values instead. Many calls take a length of -1 for text that ends at its terminator, and output
// variables are often preset or reused, so a case can show whether a call wrote to them.
TEST_F(Text, WidthsAddUpAndEmptyTextIsZero) {
    uiFont* helv = font("Helv", 1200);
    EXPECT_EQ(_UITXMA(context, "", -1, helv, 0, uiTextLeftToRight), 0);
    // A length of 0 wins over the text itself: "anything" has eight letters, yet none is measured.
    EXPECT_EQ(_UITXMA(context, "anything", 0, helv, 0, uiTextLeftToRight), 0);
    const uint16_t ab = _UITXMA(context, "ab", -1, helv, 0, 1);
    const uint16_t abcd = _UITXMA(context, "abcd", -1, helv, 0, 1);
    EXPECT_GT(ab, 0);
    const char* texts[] = {"ab", "cdxx"};
    // The second run is cut to 2 bytes, so "cdxx" adds only "cd" and the total must equal the
    // single string "abcd". The -1 beside it reads "ab" to its terminator.
    const int32_t lengths[] = {-1, 2};
    uiFont* fonts[] = {helv, helv};
    EXPECT_EQ(_UITXMC(context, texts, lengths, fonts, 2, 0, 1), abcd);
    EXPECT_EQ(_UITXMC(context, texts, lengths, fonts, 0, 0, 1), 0);
    // A null font in one run makes the whole answer 0, not the width of the runs that do have a
    // font.
    uiFont* none[] = {helv, nullptr};
    EXPECT_EQ(_UITXMC(context, texts, lengths, none, 2, 0, 1), 0);
}

// Guards against rounding each letter separately. If a caret table summed rounded advances, the
// error would grow along the run of i's, and kerned pairs such as "AV" would be off at once. The
// table has to agree at each position with a fresh measurement of the prefix.
TEST_F(Text, EachCaretStandsWhereThePrefixBeforeItEnds) {
    // Pairs that a face may kern, and narrow letters whose fractions add up.
    const std::string text = "AVAWAY To Wa Ty iiiiiiiiiiiiiiii lllllllll fififi";
    for (uint32_t size : {800u, 1000u, 1200u, 1800u}) {
        uiFont* helv = font("Helv", size);
        // One entry per character. The text is plain ASCII, so its byte count is also its
        // character count, and k below can serve both as a byte length and as a character number.
        std::vector<int32_t> widths(text.size());
        ASSERT_EQ(_UITXMB(context, text.c_str(), -1, helv, 0, 1, widths.data()), uiOk);
        // Entry k - 1 holds the end of character k. For k = 2, widths[1] must equal the width of
        // "AV" measured by itself, kerning included.
        for (std::size_t k = 1; k <= text.size(); ++k)
            ASSERT_EQ(widths[k - 1], _UITXMA(context, text.c_str(), int32_t(k), helv, 0, 1)) << size << " " << k;
    }
}

TEST_F(Text, RectanglesTakeOverridesMinimumsAndTheLargestRun) {
    uiFont* small = font("Helv", 1200);
    uiFont* large = font("Helv", 2400);
    uiTextRect rect{};
    // For a single run the argument before the rectangle replaces the width outright, while -1
    // keeps the measured width. The call for several runs, further down, treats the same argument
    // as a minimum.
    ASSERT_EQ(_UITXME(context, "Wide", -1, small, 0, 1, 100, &rect), uiOk);
    EXPECT_EQ(rect.width, 100);  // replaced, even when the text is narrower or wider
    ASSERT_EQ(_UITXME(context, "Wide", -1, small, 0, 1, -1, &rect), uiOk);
    const int16_t natural = rect.width;
    // The small font's values are kept because rect is overwritten by the calls below. Its y is
    // negative, so a taller run shows up as a smaller y together with a larger height.
    const int16_t small_top = rect.y, small_height = rect.height;
    EXPECT_LT(small_top, 0);

    const char* texts[] = {"Wide", "Wide"};
    const int32_t lengths[] = {-1, -1};
    uiFont* fonts[] = {small, large};
    // The same word in two sizes: the rectangle must grow to the larger font in height and top,
    // although the small run comes first.
    ASSERT_EQ(_UITXMF(context, texts, lengths, fonts, 2, 0, 1, -1, &rect), uiOk);
    EXPECT_GT(rect.height, small_height);
    EXPECT_LT(rect.y, small_top);
    const int16_t both = rect.width;
    ASSERT_EQ(_UITXMF(context, texts, lengths, fonts, 2, 0, 1, 5, &rect), uiOk);
    EXPECT_EQ(rect.width, both);  // a minimum below the width changes nothing
    // 40 more than the natural width of both runs, so here the minimum takes effect. With 5,
    // above, the measured width was already larger and stayed.
    ASSERT_EQ(_UITXMF(context, texts, lengths, fonts, 2, 0, 1, both + 40, &rect), uiOk);
    EXPECT_EQ(rect.width, both + 40);
    // Two runs lie side by side, so together they are wider than the small run alone.
    EXPECT_GT(both, natural);

    const char* holes[] = {"Wide", nullptr};
    // One null text fails the whole call, even though the first run could be measured.
    EXPECT_EQ(_UITXMF(context, holes, lengths, fonts, 2, 0, 1, -1, &rect), uiFailed);
}

TEST_F(Text, CaretMapsFollowCharactersNotBytes) {
    uiFont* helv = font("Helv", 1200);
    const char* text = "a\xC3\xA9z";  // three characters, four bytes
    // Three characters have three end positions but four caret places, counting the one before the
    // first character. That is why widths is one shorter than the other three tables.
    std::vector<int32_t> widths(3), carets(4), a(4), b(4);
    ASSERT_EQ(_UITXMB(context, text, -1, helv, 0, 1, widths.data()), uiOk);
    ASSERT_EQ(_UITXSA(context, text, -1, helv, 0, 1, carets.data(), a.data(), b.data()), uiOk);
    EXPECT_EQ(carets[0], 0);
    // The caret table is the width table moved up by one place, with a 0 in front.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(carets[i + 1], widths[i]);
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_EQ(widths[2], _UITXMA(context, text, -1, helv, 0, 1));
    // For each caret, a holds the byte offset of the character on its left and b that of the
    // character on its right, with -1 where there is none. The characters start at bytes 0, 1 and
    // 3, so the caret after the two-byte letter has 1 on its left and 3 on its right.
    EXPECT_EQ(a, (std::vector<int32_t>{-1, 0, 1, 3}));
    EXPECT_EQ(b, (std::vector<int32_t>{0, 1, 3, -1}));

    // Across runs the offsets and widths run on from the previous run.
    const char* texts[] = {"ab", "c"};
    uiFont* fonts[] = {helv, helv};
    std::vector<int32_t> joined(3), ja(4), jb(4), jc(4);
    // A null array of lengths reads each run to its terminator: "ab" and "c" give three entries.
    ASSERT_EQ(_UITXMD(context, texts, nullptr, fonts, 2, 0, 1, joined.data()), uiOk);
    EXPECT_EQ(joined[2], _UITXMA(context, "abc", -1, helv, 0, 1));
    ASSERT_EQ(_UITXSB(context, texts, nullptr, fonts, 2, 0, 1, 0, jc.data(), ja.data(), jb.data()), uiOk);
    // The "c" is at byte 0 of its own run but is reported as 2, because the two bytes of "ab" come
    // before it.
    EXPECT_EQ(jb, (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST_F(Text, CaretNeighboursAndOutOfRangePositions) {
    uiFont* helv = font("Helv", 1200);
    // Valid positions run from 0 to the number of characters, both included: "abc" accepts 0 to 3
    // and refuses 4 and -1. Positions and neighbours count characters here, not bytes. In the
    // two-letter, four-byte text, position 2 is therefore the end, with character 1 on its left
    // and nothing on its right.
    struct Case {
        const char* text;
        int32_t length, position;
        uiStatus status;
        int32_t left, right;
    } cases[] = {
        {"abc", -1, 0, uiOk, -1, 0},       {"abc", -1, 3, uiOk, 2, -1},  {"abc", 3, 2, uiOk, 1, 2},
        {"abc", -1, 4, uiMissing, 7, 7},   {"\xC3\xA9\xC3\xA9", -1, 2, uiOk, 1, -1},
        {"", -1, 0, uiOk, -1, -1},          {"", -1, 1, uiMissing, 7, 7}, {"abc", -1, -1, uiMissing, 7, 7},
    };
    for (const Case& c : cases) {
        // 7 is a marker that no successful case expects, so finding it afterwards shows that a
        // refused position left both outputs alone.
        int32_t left = 7, right = 7;
        EXPECT_EQ(_UITXSC(context, c.text, c.length, helv, 1, c.position, &left, &right), c.status) << c.text;
        EXPECT_EQ(left, c.left) << c.text << " at " << c.position;
        EXPECT_EQ(right, c.right) << c.text << " at " << c.position;
    }
    int32_t before = 7, after = 7;
    // This call takes a character and answers with the carets on its two sides, so its range is
    // one shorter: "abc" has characters 0 to 2, and empty text has none, not even 0. Character 1
    // lies between carets 1 and 2.
    EXPECT_EQ(_UITXSE(context, "abc", -1, helv, 1, 3, &before, &after), uiMissing);
    EXPECT_EQ(before, 7);
    EXPECT_EQ(_UITXSE(context, "", -1, helv, 1, 0, &before, &after), uiMissing);
    ASSERT_EQ(_UITXSE(context, "abc", -1, helv, 1, 1, &before, &after), uiOk);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 2);
}

TEST_F(Text, CharacterSetArithmetic) {
    EXPECT_EQ(_UITXCC(context, nullptr, -1, 0), 0);
    EXPECT_EQ(_UITXCC(context, "a\xC3\xA9z", -1, 2000), 3);
    // The same four bytes count as three characters under set 2000 and as four under 31, where
    // each byte is a character.
    EXPECT_EQ(_UITXCC(context, "a\xC3\xA9z", -1, 31), 4);
    EXPECT_EQ(_UITXCC(context, "\x82\xA0x", -1, 832), 2);  // a double-byte character and a letter
    EXPECT_EQ(_UITXCC(context, "abc", 2, 9999), 2);        // an unknown set counts bytes
    // The reverse of counting: how many bytes the first 2 characters take, here one for "a" and
    // two for the accented letter.
    EXPECT_EQ(_UITXSZ(context, "a\xC3\xA9z", 2000, 2), 3);
    EXPECT_EQ(_UITXSZ(context, "ab", 2000, 5), 2);  // never past the end
    EXPECT_EQ(_UITXNC(context, "\xE2\x82\xAC", 0), 3);
    EXPECT_EQ(_UITXMS(context, 2000), 4);
    EXPECT_EQ(_UITXMS(context, 31), 1);
    // The unknown set answers 2 as its largest character size, although counting above took one
    // byte per character for it.
    EXPECT_EQ(_UITXMS(context, 9999), 2);

    // Each size is the number of bytes needed to hold the code without leading zeros. The pairs
    // sit on the edges: 0xFF still fits in one byte, 0xFFFFFF in three, and 0x1000000 needs a
    // fourth.
    struct Size {
        uint32_t code;
        uint16_t bytes;
    } sizes[] = {{0x41, 1}, {0xFF, 1}, {0x82A0, 2}, {0x10000, 3}, {0xFFFFFF, 3}, {0x1000000, 4}};
    for (const Size& s : sizes) EXPECT_EQ(_UITXCZ(context, s.code, 0), s.bytes) << s.code;
    EXPECT_EQ(_UITXCZ(context, 0x82A0, 9999), 1);

    char buffer[4] = {};
    // The code is stored with its high byte first, so 0xC3A9 becomes the bytes C3 A9, and the
    // answer is the number of bytes written. An answer of 0 means that nothing was stored as a
    // character.
    EXPECT_EQ(_UITXPC(context, buffer, 4, 2000, 0xC3A9), 2);
    EXPECT_EQ(std::string(buffer, 2), "\xC3\xA9");
    EXPECT_EQ(_UITXPC(context, buffer, 1, 2000, 0xC3A9), 0);  // does not fit
    EXPECT_EQ(_UITXPC(context, buffer, 4, 2000, 0xFFFF), 0);  // not a character of the set

    const char* text = "a\xC3\xA9";
    const char* at[5] = {};
    // Fills an array with the address of each character's start. The offsets are 0 and 1, and the
    // end of the text follows at 3, since the last letter has two bytes.
    ASSERT_EQ(_UITXCH(context, text, 2000, 2, at), uiOk);
    EXPECT_EQ(at[0], text);
    EXPECT_EQ(at[1], text + 1);
    ASSERT_EQ(_UITXCH(context, text, 2000, -1, at), uiOk);  // the byte length as the count stops at the end
    EXPECT_EQ(at[2], text + 3);
    EXPECT_EQ(_UITXCH(context, text, 2000, 2, nullptr), uiFailed);
}

TEST_F(Text, FontQueryListsFacesStylesAndSimulatedBold) {
    uiFontList list{};
    uint16_t truncated = 9;
    uiFontSpec query{};
    // A query that asks for no attributes succeeds with an empty list and no entries array, so
    // there is nothing to free.
    ASSERT_EQ(_UIFNQ(context, &query, 0, 100, &list, &truncated), uiOk);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries, nullptr);

    // Faces only: each once, scalable.
    ASSERT_EQ(_UIFNQ(context, &query, uiFnFace | uiFnSize, 100, &list, &truncated), uiOk);
    ASSERT_GT(list.count, 1);
    EXPECT_EQ(truncated, 0);
    for (uint16_t i = 0; i < list.count; ++i) {
        EXPECT_EQ(list.entries[i]->size, uiFnSizeDefault);
        EXPECT_EQ(list.entries[i]->mask, static_cast<uint32_t>(uiFnFace | uiFnSize));
        for (uint16_t j = 0; j < i; ++j)
            EXPECT_NE(std::string(list.entries[i]->face.text), std::string(list.entries[j]->face.text));
    }
    // Kept because the list is freed next, and the limit test below needs the full number of
    // faces.
    const uint16_t faces = list.count;
    _UIFNLFR(context, &list);

    // A limit of 0 returns no entries but still reports through truncated that some were left out.
    ASSERT_EQ(_UIFNQ(context, &query, uiFnFace, 0, &list, &truncated), uiOk);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(truncated, 1);
    // The list may be null when only the truncation answer is wanted.
    ASSERT_EQ(_UIFNQ(context, &query, uiFnFace, 2, nullptr, &truncated), uiOk);
    EXPECT_EQ(truncated, faces > 2 ? 1 : 0);

    // One face, with weights: normal and simulated bold; with styles: every combination it can show.
    query.mask = uiFnFace;
    query.face = uiString{const_cast<char*>("courier"), -1, 0};
    // The query fixes the face and asks only for weights to vary. The lower-case name finds the
    // face, and weight 7 comes after 4.
    ASSERT_EQ(_UIFNQ(context, &query, uiFnFace | uiFnWeight, 100, &list, &truncated), uiOk);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[0]->weight, 4);
    EXPECT_EQ(list.entries[1]->weight, 7);
    _UIFNLFR(context, &list);
    // Style and the permission to simulate now narrow the query along with the face. Italic is
    // required while underline and overstrike stay free, which gives 2 x 2 = 4 entries.
    query.mask |= uiFnStyle | uiFnCanSynthesize;
    query.style = uiFnItalic;
    query.cansynthesize = 1;
    ASSERT_EQ(_UIFNQ(context, &query, uiFnStyle, 100, &list, &truncated), uiOk);
    ASSERT_EQ(list.count, 4);  // italic alone and with underline, overstrike or both
    for (uint16_t i = 0; i < list.count; ++i) EXPECT_TRUE(list.entries[i]->style & uiFnItalic);
    _UIFNLFR(context, &list);
    query.cansynthesize = 0;  // nothing can be simulated, and the face has no italic of its own
    ASSERT_EQ(_UIFNQ(context, &query, uiFnStyle, 100, &list, &truncated), uiOk);
    EXPECT_EQ(list.count, 0);
    _UIFNLFR(context, &list);
}

}  // namespace
