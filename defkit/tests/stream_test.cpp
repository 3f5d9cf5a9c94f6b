// The node stream: exact bytes, the size pass, block flushing, and reading back through the general reader,
// including streams that end early or break the format.
#include "fixture.h"

#include <cstring>

namespace {

// Packs node trees into a stream of bytes, unpacks them again, and compares the bytes, the block
// sizes and the descriptions of the trees. The writer hands its blocks to a callback that gathers
// them here, and the reader draws blocks from a source through a refill callback; both callbacks
// find their state through the untyped user pointer. Names can travel as text or as ids, and the
// two name callbacks must agree, so both tie 5 to "ab". Further tests feed hand-made damaged
// streams to the reader, from a source that reports its end and from one that does not.
struct Collected {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> flushes;
};

void collect(yvContext*, void* user, uint32_t count, kazStreamWriter* writer) {
    auto* c = static_cast<Collected*>(user);
    // Only the first count bytes of the writer's buffer belong to this block.
    c->bytes.insert(c->bytes.end(), writer->data, writer->data + count);
    c->flushes.push_back(count);
}

uint16_t id_five(yvContext*, void*, const char*) {
    // Every name gets the same id, so this serves only trees whose one name is "ab".
    return 5;
}

struct Source {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

/// Hands on the bytes in blocks and then says that the stream has ended.
void refill(yvContext*, void* user, uint32_t capacity, kazStreamReader* reader) {
    auto* s = static_cast<Source*>(user);
    size_t count = std::min<size_t>(capacity, s->bytes.size() - s->at);
    // An empty vector may give a null pointer, which memcpy must not be given even for no bytes.
    if (count) std::memcpy(reader->data, s->bytes.data() + s->at, count);
    s->at += count;
    reader->fill = uint32_t(count);
}

/// A source as a caller that knows nothing of the end: it fills every block, with zeros past the data.
void refill_with_zeros(yvContext*, void* user, uint32_t capacity, kazStreamReader* reader) {
    auto* s = static_cast<Source*>(user);
    std::memset(reader->data, 0, capacity);
    size_t count = std::min<size_t>(capacity, s->bytes.size() - s->at);
    if (count) std::memcpy(reader->data, s->bytes.data() + s->at, count);
    // The fill is left alone, so the reader is never told that the data has run out.
    s->at += count;
}

const char* name_of(yvContext*, void*, uint16_t id) {
    return id == 5 ? "ab" : nullptr;
}

class StreamTest : public ResourceTest {
  protected:
    // Without ids the names are written as text. The check expects success, so a test of a refused
    // tree has to call the writer itself.
    Collected pack(kazNode* node, kazNameToIdProc ids = nullptr) {
        Collected c;
        EXPECT_EQ(_KAZSNW(context, node, nullptr, &c, collect, ids, kazStreamPlain), 0);
        return c;
    }
    int unpack(const std::vector<uint8_t>& bytes, kazNode* into, const char* path, kazRefillProc proc = refill) {
        // Each call starts a new source at position 0, so the same bytes can be unpacked several
        // times.
        Source s{bytes};
        return _KAZSNR(context, into, path, &s, proc, name_of, kazStreamPlain);
    }
};

TEST_F(StreamTest, ExactBytesAndSizes) {
    // The builders capture nothing, which is what lets the lambdas become plain function pointers.
    struct Case {
        const char* what;
        void (*build)(yvContext*, kazNode*);
        bool ids;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty record", [](yvContext*, kazNode*) {}, false, {19, 22}},
        {"empty list", [](yvContext* c, kazNode* r) { _KAZNCL(c, r, ""); }, false, {16, 18}},
        {"bool true", [](yvContext* c, kazNode* r) { _KAZNSBO(c, r, "", 1); }, false, {1}},
        {"u32", [](yvContext* c, kazNode* r) { _KAZNSU4(c, r, "", 0x01020304); }, false, {5, 1, 2, 3, 4}},
        {"s16 -2", [](yvContext* c, kazNode* r) { _KAZNSS2(c, r, "", -2); }, false, {8, 255, 254}},
        {"u8 child inline",
         [](yvContext* c, kazNode* r) { _KAZNSU1(c, r, "ab", 7); },
         false,
         {19, 21, 97, 98, 0, 3, 7, 22}},
        {"u8 child by id", [](yvContext* c, kazNode* r) { _KAZNSU1(c, r, "ab", 7); }, true, {19, 20, 0, 5, 3, 7, 22}},
        {"empty char string", [](yvContext* c, kazNode* r) { _KAZNSC(c, r, "", nullptr); }, false, {13, 0, 0, 0, 0}},
        {"hi", [](yvContext* c, kazNode* r) { _KAZNSC(c, r, "", "hi"); }, false, {13, 0, 0, 0, 3, 104, 105, 0}},
        {"measure",
         [](yvContext* c, kazNode* r) {
             // The -3 comes out as 255, 255, 255, 253: four bytes in two's complement, the highest
             // first.
             kazMeasure m{2, 1, -3};
             _KAZNSL(c, r, "", &m);
         },
         false,
         {23, 2, 1, 255, 255, 255, 253}},
        {"string",
         [](yvContext* c, kazNode* r) {
             // The stored count is 2 and no NUL follows the text, whereas the char string "hi"
             // above has a count of 3 that takes in its NUL.
             yvString s{const_cast<char*>("ok"), 2, 31};
             _KAZNSS(c, r, "", &s);
         },
         false,
         {14, 0, 0, 0, 2, 0, 31, 111, 107}},
    };
    for (const Case& k : cases) {
        kazNode* node = _KAZNCR(context);
        k.build(context, node);
        Collected c = pack(node, k.ids ? id_five : nullptr);
        EXPECT_EQ(c.bytes, k.bytes) << k.what;
        // The size pass has to foresee what the writer produces, so it is told whether names go as
        // ids: the child "ab" takes 8 bytes with its name as text and 7 with an id.
        EXPECT_EQ(_KAZSNPS(context, node, nullptr, k.ids), k.bytes.size()) << k.what;
        kazNode* back = _KAZNCR(context);
        ASSERT_EQ(unpack(c.bytes, back, ""), 0) << k.what;
        EXPECT_EQ(describe(back), describe(node)) << k.what;
        _KAZNDY(context, node, nullptr);
        _KAZNDY(context, back, nullptr);
    }
    // A path without a node has size 0, which no stored node in the table above has.
    EXPECT_EQ(_KAZSNPS(context, root, "absent", 0), 0u);
}

TEST_F(StreamTest, BlocksAreFlushedWhenFullAndTheRestAtTheEnd) {
    // a blob of n bytes packs to 5 + n bytes
    for (auto [size, flushes] :
         {std::pair{4080u, std::vector<uint32_t>{4080}}, std::pair{4081u, std::vector<uint32_t>{4080, 1}},
          std::pair{9000u, std::vector<uint32_t>{4080, 4080, 840}}}) {
        // Taking off the 5 leading bytes makes the packed size come out exactly: 4080 fills one
        // block with no empty one after it, 4081 leaves a single byte for a second, and 9000 gives
        // two full blocks and 840 bytes.
        std::vector<uint8_t> data(size - 5, 'q');
        // The empty path stores the blob in the root itself, so each turn replaces the one before.
        ASSERT_NE(_KAZNSB(context, root, "", uint32_t(data.size()), data.data()), nullptr);
        Collected c = pack(root);
        EXPECT_EQ(c.flushes, flushes) << size;
        EXPECT_EQ(_KAZSNPS(context, root, "", 0), size);
        kazNode* back = _KAZNCR(context);
        ASSERT_EQ(unpack(c.bytes, back, ""), 0);
        EXPECT_EQ(describe(back), describe(root));
        _KAZNDY(context, back, nullptr);
    }
}

TEST_F(StreamTest, StringsReadBackByTheirCharset) {
    std::vector<uint8_t> ascii = {14, 0, 0, 0, 4, 0, 1, 97, 98, 0, 99};
    ASSERT_EQ(unpack(ascii, root, "t"), 0);
    uint32_t length = 0;
    EXPECT_EQ(_KAZNGSL(context, root, "t", &length), 0);
    EXPECT_EQ(length, 2u) << "charset 1 stops at the first NUL";
    // Only the charset differs from the bytes above, 3 in place of 1, so it alone accounts for the
    // NUL now being counted as text.
    std::vector<uint8_t> other = {14, 0, 0, 0, 4, 0, 3, 97, 98, 0, 99};
    ASSERT_EQ(unpack(other, root, "t"), 0);
    EXPECT_EQ(_KAZNGSL(context, root, "t", &length), 0);
    EXPECT_EQ(length, 4u);
}

TEST_F(StreamTest, AWholeTreeRoundTripsAndReplacesWhatIsThere) {
    _KAZNCT(context, root, "w");
    _KAZNSU2(context, root, "w.u16", 65535);
    _KAZNSUW(context, root, "w.word", 2);
    _KAZNSSW(context, root, "w.sword", -5);
    _KAZNSS1(context, root, "w.s8", -7);
    _KAZNSS4(context, root, "w.s32", -100000);
    _KAZNSBO(context, root, "w.off", 0);
    _KAZNCL(context, root, "w.list");
    // "@tail" adds an element and "@last" reaches the one just added, so the list ends up with a
    // labelled record followed by the number 1.
    _KAZNCT(context, root, "w.list.@tail");
    _KAZNSC(context, root, "w.list.@last.label", "x");
    _KAZNSU1(context, root, "w.list.@tail", 1);
    Collected c = pack(root);
    kazNode* back = _KAZNCR(context);
    // This child is not in the stream; the descriptions match only if unpacking at the empty path
    // clears what the node held.
    _KAZNSC(context, back, "stale", "gone");
    ASSERT_EQ(unpack(c.bytes, back, ""), 0);
    EXPECT_EQ(describe(back), describe(root));
    _KAZNDY(context, back, nullptr);
}

TEST_F(StreamTest, ValuesWithoutAStoredFormAreRefused) {
    ASSERT_NE(_KAZNSD(context, root, "value", 3), nullptr);
    Collected c;
    // The writer is called directly because a refusal is the expected result here.
    EXPECT_EQ(_KAZSNW(context, root, nullptr, &c, collect, nullptr, kazStreamPlain), 1);
    // The callback must not have run at all, so the writer has to notice the value before it
    // flushes its first block.
    EXPECT_TRUE(c.bytes.empty()) << "nothing is handed on for a refused tree";
    // The size pass reports the refusal as 0, the same answer as for a missing node.
    EXPECT_EQ(_KAZSNPS(context, root, "value", 0), 0u);
}

TEST_F(StreamTest, DamagedStreamsFailWithoutLooping) {
    std::vector<std::vector<uint8_t>> damaged = {
        {},                               // nothing at all
        {16, 17, 1},                      // a list that never ends
        {19, 21, 97},                     // a name that never ends
        {19, 20, 0, 9, 1, 22},            // a name id that names nothing
        {19, 30, 1, 22},                  // a child marker that is none
        {12, 0xFF, 0xFF, 0xFF, 0xFF, 1},  // a blob longer than anything
        {14, 0, 1, 0, 0, 0, 1},           // a string beyond 16 bits
        {16, 16, 16, 16},                 // lists in lists, cut short
        {19, 21, 'a', 0, 19, 21, '@', 'p', 'a', 'r', 'e', 'n', 't', 0, 3, 1, 22, 22},  // a name that is a keyword
        {19, 21, 'a', '.', 'b', 0, 3, 1, 22},                                           // a name that is a path
    };
    for (const auto& bytes : damaged) {
        kazNode* back = _KAZNCR(context);
        // The empty stream fails as well, because this source reports its end before any tag has
        // been read.
        EXPECT_EQ(unpack(bytes, back, ""), 1) << bytes.size();
        // A source that only gives zeros past the data: a zero is no tag, so an empty stream stores nothing.
        EXPECT_EQ(unpack(bytes, back, "", refill_with_zeros), bytes.empty() ? 0 : 1) << bytes.size();
        _KAZNDY(context, back, nullptr);
    }
    std::vector<uint8_t> deep(1000, 16);
    EXPECT_EQ(unpack(deep, root, "deep"), 1) << "nesting has a limit";
    // Unlike an empty stream, a single 0 is a byte that was really read: the call succeeds and
    // leaves no node at "x".
    std::vector<uint8_t> unknown = {0};
    EXPECT_EQ(unpack(unknown, root, "x"), 0) << "a byte that is no tag stores nothing";
    EXPECT_EQ(_KAZNTY(context, root, "x"), 0);
}

}  // namespace
