// Nodes through the exported interface: start and stop, paths, typed accessors, copy and move.
#include "fixture.h"

#include <cstring>

namespace {

// The counter is reached through the user pointer, so two objects of this type tell which start
// options are in use although they share their functions. Only allocate counts; reallocate and
// release leave the number alone.
struct CountingAllocator {
    int allocations = 0;
    static void* allocate(void* user, size_t size) {
        ++static_cast<CountingAllocator*>(user)->allocations;
        return std::malloc(size);
    }
    static void* reallocate(void*, void* block, size_t size) { return std::realloc(block, size); }
    static int release(void*, void* block) {
        std::free(block);
        return 0;
    }
};

// Two starts need two stops. The slot in the context stays filled after the first stop and is
// emptied by the second.
TEST(ResourceState, StartsAreCountedAndKeepTheFirstAllocator) {
    yvContext* context = _YVCNC();
    CountingAllocator first, second;
    kazStartOptions options{kazStartAllocator,
                            &first,
                            CountingAllocator::allocate,
                            CountingAllocator::reallocate,
                            CountingAllocator::release,
                            0,
                            0};
    ASSERT_EQ(_KAZSU(context, &options), 0);
    // Only the user pointer differs between the two starts, so a block counted in second would
    // mean that the later options had replaced the first.
    options.user = &second;
    ASSERT_EQ(_KAZSU(context, &options), 0);
    // A request for no bytes returns null without reaching the allocator, which is why the count
    // is still 0 on the next line.
    EXPECT_EQ(_KAZCAL(context, 0), nullptr);
    EXPECT_EQ(first.allocations, 0);
    void* block = _KAZCAL(context, 10);
    EXPECT_EQ(first.allocations, 1);
    EXPECT_EQ(second.allocations, 0);
    // The block goes back while the state still exists, as the allocator that made it is known
    // only there.
    EXPECT_EQ(_KAZCFR(context, block), 0);
    _KAZSD(context);
    EXPECT_NE(context->slot[yvSlotResources], nullptr);
    _KAZSD(context);
    EXPECT_EQ(context->slot[yvSlotResources], nullptr);
    _KAZSD(context);  // not started: nothing happens
    // Without a started state the setter reports 1 and the getter falls back to 0.
    EXPECT_EQ(_KAZSCST(context, 0), 1);
    EXPECT_EQ(_KAZGCST(context), 0);
    EXPECT_EQ(_YVCND(context), 0);
}

TEST_F(ResourceTest, StoreStatusIsPushedAsItsBitPatternBeforeTheStoreCode) {
    _KAZY4RE(context, -101);
    _KAZEP(context, kazStoreFailed);
    // The newest error comes first. The status -101 is kept in 16 bits without its sign: 65536 -
    // 101 = 65435.
    EXPECT_EQ(pushed(), (std::vector<int>{20000, 65435}));
    yvErrRecord record{};
    ASSERT_EQ(_YVERG(context, &record, 0), 0);
    EXPECT_EQ(record.facility, kazFacility);
    // The nines show that each of the six outputs is written, including the two that are 0.
    uint16_t v[6] = {9, 9, 9, 9, 9, 9};
    _KAZQV(context, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<uint16_t>(v, v + 6), (std::vector<uint16_t>{2, 1, 4, 5, 0, 0}));
    // Each output may be left out by passing null.
    _KAZQV(context, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ResourceTest, PathsFindFoldAndRefuse) {
    EXPECT_EQ(_KAZNSU2(context, root, "attrs.x", 1), nullptr) << "a setter does not create intermediate records";
    EXPECT_EQ(last_pushed(), 0);
    // At this point attrs is not a record, so _KAZNCT has to run before a value can be set below
    // it.
    EXPECT_EQ(_KAZNTY(context, root, "attrs"), kazTypeBool);
    // Names are matched without regard to case: the record made as "Attrs" is the one found as
    // "attrs" below.
    ASSERT_NE(_KAZNCT(context, root, "Attrs"), nullptr);
    ASSERT_NE(_KAZNSU2(context, root, "attrs.x", 7), nullptr);
    uint16_t value = 0;
    EXPECT_EQ(_KAZNGU2(context, root, "Attrs.X", &value), 0);
    EXPECT_EQ(value, 7);
    // An empty step ends the path, so the rest of it is not looked at and attrs itself is found.
    EXPECT_EQ(_KAZNFD(context, root, "attrs..nothing"), _KAZNFD(context, root, "attrs"));
    EXPECT_EQ(_KAZNFD(context, root, ""), root);
    EXPECT_EQ(_KAZNFD(context, root, nullptr), root);

    // Names have at most 31 characters; the two lengths stand on either side of that limit.
    std::string name31(31, 'n'), name32(32, 'n');
    EXPECT_NE(_KAZNSBO(context, root, name31.c_str(), 1), nullptr);
    clear_errors();
    // A name that is too long is refused, not cut. A cut one would silently hit the node made from
    // name31.
    EXPECT_EQ(_KAZNSBO(context, root, name32.c_str(), 1), nullptr);
    EXPECT_EQ(last_pushed(), kazBadPath);
    clear_errors();
    EXPECT_EQ(_KAZNFD(context, root, "@sideways"), nullptr);
    EXPECT_EQ(last_pushed(), kazBadPath);
    clear_errors();
    // attrs.x exists but holds a number, so a step below it is an error, unlike the step below a
    // missing node further down.
    EXPECT_EQ(_KAZNFD(context, root, "attrs.x.y"), nullptr);
    EXPECT_EQ(last_pushed(), kazNotContainer);
    clear_errors();
    EXPECT_EQ(_KAZNFD(context, root, "missing.y"), nullptr);
    EXPECT_EQ(last_pushed(), 0) << "a path that leads nowhere pushes nothing";
}

TEST_F(ResourceTest, ListElementsAreNumberedFromOneAcrossTheContext) {
    ASSERT_NE(_KAZNCL(context, root, "items"), nullptr);
    // Numbers follow the order of creation and not the place in the list: a is 1, b is 2 and c is
    // 3, while the list runs c, a, b.
    kazNode* a = _KAZNSU1(context, root, "items.@tail", 1);
    kazNode* b = _KAZNSU1(context, root, "items.@tail", 2);
    kazNode* c = _KAZNSU1(context, root, "items.@head", 3);
    ASSERT_TRUE(a && b && c);
    // A number is read leniently: leading zeros, a blank, a plus sign and trailing text are
    // accepted, but a minus sign or no digits give kazBadPath. It is kept in 16 bits, so 65537
    // becomes 1 and finds a. The "@" steps go by place, so the element before number 1 is c, which
    // is number 3.
    struct Case {
        const char* path;
        kazNode* found;
        int pushed;
    } cases[] = {
        {"items.1", a, 0},
        {"items.0002", b, 0},
        {"items.3", c, 0},
        {"items. +3 trailing", c, 0},
        {"items.65537", a, 0},
        {"items.-1", nullptr, kazBadPath},
        {"items.x", nullptr, kazBadPath},
        {"items.@first", c, 0},
        {"items.@last", b, 0},
        {"items.1.@prev", c, 0},
        {"items.3.@parent.@last", b, 0},
    };
    for (const Case& k : cases) {
        clear_errors();
        EXPECT_EQ(_KAZNFD(context, root, k.path), k.found) << k.path;
        EXPECT_EQ(last_pushed(), k.pushed) << k.path;
    }
    EXPECT_EQ(_KAZNSU1(context, root, "items.@first", 9), c) << "setters move to the first and last element too";
    EXPECT_EQ(_KAZNSU1(context, root, "items.@last", 9), b);
    clear_errors();
    EXPECT_EQ(_KAZNSU1(context, root, "@first", 9), nullptr) << "only under a list";
    // The newest error comes first: kazBadPath was pushed by the step itself, then kazNoNode by
    // the setter that got no node from it.
    EXPECT_EQ(pushed(), (std::vector<int>{kazNoNode, kazBadPath}));
    // Here the start node is the element itself, and the new one becomes its neighbour in the same
    // list. The list then runs c, before, a, after, b, which makes the five counted below.
    kazNode* before = _KAZNSU1(context, a, "@before", 4);
    kazNode* after = _KAZNSU1(context, a, "@after", 5);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(_KAZNFD(context, c, "@next"), before);
    EXPECT_EQ(_KAZNFD(context, a, "@next"), after);
    EXPECT_EQ(_KAZNNC(context, root, "items"), 5);
    clear_errors();
    EXPECT_EQ(_KAZNSU1(context, root, "items.9", 1), nullptr) << "elements are never created by number";
    EXPECT_EQ(last_pushed(), kazNoNode);
    clear_errors();
    EXPECT_EQ(_KAZNSU1(context, root, "@tail", 1), nullptr) << "a record takes no new element";
    EXPECT_EQ(last_pushed(), kazBadPath);
}

TEST_F(ResourceTest, PathOfANodeBelowAnAncestor) {
    ASSERT_NE(_KAZNCT(context, root, "window"), nullptr);
    ASSERT_NE(_KAZNCL(context, root, "window.views"), nullptr);
    // This is the first list element made in the context, so its number is 1 and the path of the
    // leaf is "window.views.1.label".
    kazNode* element = _KAZNCT(context, root, "window.views.@tail");
    kazNode* leaf = _KAZNSC(context, element, "label", "x");
    char buffer[64];
    char* text = buffer;
    uint16_t length = 0;
    // The path has 20 characters, and the reported length does not count the terminator.
    ASSERT_EQ(_KAZNNM(context, root, leaf, sizeof buffer, &length, &text), 0);
    std::string expected =
        "window.views." + std::to_string(_KAZNFD(context, root, "window.views.@first") ? 1 : 0) + ".label";
    EXPECT_STREQ(buffer, expected.c_str());
    EXPECT_EQ(length, expected.size());
    // A node below itself has the empty path, which is a success with length 0.
    EXPECT_EQ(_KAZNNM(context, leaf, leaf, sizeof buffer, &length, &text), 0);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(buffer, "");
    // A size of 0 asks only for the length. The status is the same as for a buffer that is too
    // small, but nothing is pushed, whereas the size of 5 further down does push the error.
    EXPECT_EQ(_KAZNNM(context, root, leaf, 0, &length, &text), kazBufferTooSmall);
    EXPECT_EQ(length, expected.size()) << "the length is reported all the same";
    EXPECT_EQ(last_pushed(), 0);
    EXPECT_EQ(_KAZNNM(context, root, leaf, 5, &length, &text), kazBufferTooSmall);
    EXPECT_EQ(last_pushed(), kazBufferTooSmall);
    // The ancestor must be given; null does not stand for the root.
    EXPECT_EQ(_KAZNNM(context, nullptr, leaf, 64, &length, &text), kazNotContainer);
    // With a null text pointer the function allocates the buffer itself, and the caller frees it
    // through _KAZCFR.
    char* allocated = nullptr;
    ASSERT_EQ(_KAZNNM(context, element, leaf, 64, &length, &allocated), 0);
    EXPECT_STREQ(allocated, "label");
    _KAZCFR(context, allocated);
}

TEST_F(ResourceTest, TypedValuesKeepTheirTypesAndBits) {
    uint16_t u16 = 0;
    ASSERT_NE(_KAZNSBO(context, root, "flag", 5), nullptr);
    EXPECT_EQ(_KAZNGBO(context, root, "flag", &u16), 0);
    EXPECT_EQ(u16, 5) << "not normalised";
    ASSERT_NE(_KAZNSU2(context, root, "count", 7), nullptr);
    // Both accessors use a uint16_t, yet the node remembers which setter made it, so a value set
    // by _KAZNSU2 is not readable by _KAZNGUW.
    EXPECT_EQ(_KAZNGUW(context, root, "count", &u16), kazWrongType);
    EXPECT_EQ(last_pushed(), kazWrongType);
    clear_errors();
    // An absent node gives 1 and pushes nothing, so callers can tell an optional value from one of
    // the wrong type.
    EXPECT_EQ(_KAZNGUW(context, root, "absent", &u16), 1);
    EXPECT_EQ(last_pushed(), 0);

    ASSERT_NE(_KAZNSUW(context, root, "mode", 3), nullptr);
    // An enumeration shares its node type with _KAZNSUW, as the read by _KAZNGEW shows, but its
    // setter takes a signed value and must refuse a negative one before touching the node.
    EXPECT_EQ(_KAZNSEW(context, root, "mode", -1), nullptr);
    EXPECT_EQ(last_pushed(), kazNegativeEnumeration);
    EXPECT_EQ(_KAZNGEW(context, root, "mode", &u16), 0);
    EXPECT_EQ(u16, 3) << "a refused enumeration changes nothing";
    int16_t s16 = 0;
    ASSERT_NE(_KAZNSSW(context, root, "delta", -1), nullptr);
    EXPECT_EQ(_KAZNGSW(context, root, "delta", &s16), 0);
    EXPECT_EQ(s16, -1);
    // Only the low byte is kept: 0x1FF becomes 0xFF.
    ASSERT_NE(_KAZNSU1(context, root, "byte", 0x1FF), nullptr);
    uint8_t u8 = 0;
    EXPECT_EQ(_KAZNGU1(context, root, "byte", &u8), 0);
    EXPECT_EQ(u8, 0xFF);

    uint32_t length = 0;
    ASSERT_NE(_KAZNSC(context, root, "text59", std::string(59, 'a').c_str()), nullptr);
    ASSERT_NE(_KAZNSC(context, root, "text60", std::string(60, 'a').c_str()), nullptr);
    EXPECT_EQ(_KAZNGCL(context, root, "text59", &length), 0);
    // The length counts the terminator, so 59 characters give 60 and 60 give 61.
    EXPECT_EQ(length, 60u);
    EXPECT_EQ(_KAZNGCL(context, root, "text60", &length), 0);
    EXPECT_EQ(length, 61u);
    ASSERT_NE(_KAZNSC(context, root, "ten", "0123456789"), nullptr);
    char small[4] = {'x', 'x', 'x', 'x'};
    // At most four characters are copied, with no terminator when the text is longer, so small
    // must be read by its size. The length still tells the full need, 10 characters and the
    // terminator.
    EXPECT_EQ(_KAZNLC(context, root, "ten", 4, &length, small), 0);
    EXPECT_EQ(std::string(small, 4), "0123");
    EXPECT_EQ(length, 11u);
    // The node exists but has no text, and reading it gives 1 like an absent node.
    ASSERT_NE(_KAZNSC(context, root, "none", nullptr), nullptr);
    EXPECT_EQ(_KAZNLC(context, root, "none", 4, &length, small), 1);

    // Starts from a pointer that is not null, so the null seen below must have been written by the
    // call.
    void* bytes = reinterpret_cast<void*>(1);
    ASSERT_NE(_KAZNSB(context, root, "blob", 0, nullptr), nullptr);
    EXPECT_EQ(_KAZNGB(context, root, "blob", &length, &bytes), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(bytes, nullptr);

    // The length is given as 5 because the text has a NUL inside; _KAZNGSG returns all five
    // characters and _KAZNGCS only the two before it.
    yvString s{const_cast<char*>("ab\0cd"), 5, 31};
    ASSERT_NE(_KAZNSS(context, root, "string", &s), nullptr);
    yvString got{};
    ASSERT_EQ(_KAZNGSG(context, root, "string", &got), 0);
    EXPECT_EQ(std::string(got.text, got.length), std::string("ab\0cd", 5));
    EXPECT_EQ(got.charset, 31);
    _KAZCFR(context, got.text);
    ASSERT_EQ(_KAZNGCS(context, root, "string", &got), 0);
    EXPECT_EQ(got.length, 2) << "cut at the first NUL";
    _KAZCFR(context, got.text);
    // Plain characters carry no charset of their own, so they are handed out as ASCII.
    ASSERT_EQ(_KAZNGCS(context, root, "ten", &got), 0);
    EXPECT_EQ(got.charset, yvCharsetAscii);
    _KAZCFR(context, got.text);
    EXPECT_EQ(_KAZNGCS(context, root, "count", &got), kazWrongType);

    // The count doubles as a status: -2 for a node that holds a value, -1 for no node and 0 for an
    // empty container.
    EXPECT_EQ(_KAZNNC(context, root, "flag"), -2);
    EXPECT_EQ(_KAZNNC(context, root, "absent"), -1);
    ASSERT_NE(_KAZNCL(context, root, "list"), nullptr);
    EXPECT_EQ(_KAZNNC(context, root, "list"), 0);
    clear_errors();
    EXPECT_EQ(_KAZNDY(context, root, "absent"), kazNoNode);
    EXPECT_EQ(_KAZNEY(context, root, "absent"), kazNoNode);
    EXPECT_EQ(last_pushed(), 0);
    // Emptying drops the value but keeps the node and its type. The length is then 0, not the 1
    // that an empty text with its terminator would have.
    ASSERT_EQ(_KAZNEY(context, root, "ten"), 0);
    EXPECT_EQ(_KAZNTY(context, root, "ten"), kazTypeChars);
    EXPECT_EQ(_KAZNGCL(context, root, "ten", &length), 0);
    EXPECT_EQ(length, 0u);
}

class CopyTest : public ResourceTest {
  protected:
    // The containers come first, since a setter does not make the records its path goes through.
    // The list holds the values 1, 2 and 3, and its elements have the same numbers because they
    // are the first in the context.
    void SetUp() override {
        ResourceTest::SetUp();
        ASSERT_NE(_KAZNCT(context, root, "a"), nullptr);
        ASSERT_NE(_KAZNCT(context, root, "a.b"), nullptr);
        ASSERT_NE(_KAZNSU2(context, root, "a.b.v", 9), nullptr);
        ASSERT_NE(_KAZNSC(context, root, "a.t", "text"), nullptr);
        ASSERT_NE(_KAZNCL(context, root, "a.items"), nullptr);
        for (uint16_t i = 1; i <= 3; ++i) ASSERT_NE(_KAZNSU2(context, root, "a.items.@tail", i), nullptr);
    }
};

TEST_F(CopyTest, CopiesListsWithNewIdsAndLeavesTheSource) {
    std::string before = describe(_KAZNFD(context, root, "a"));
    ASSERT_EQ(_KAZNCP(context, root, "copy", root, "a.items"), 0);
    // The descriptions match although the names and the element numbers differ, so equality here
    // means the same types, values and order.
    EXPECT_EQ(describe(_KAZNFD(context, root, "copy")), describe(_KAZNFD(context, root, "a.items")));
    EXPECT_NE(_KAZNFD(context, root, "copy.@first"), _KAZNFD(context, root, "a.items.@first"));
    // The number 1 still belongs to the original element, and a number is looked for only in the
    // list the path names.
    EXPECT_EQ(_KAZNFD(context, root, "copy.1"), nullptr) << "copied elements get new ids";
    EXPECT_EQ(describe(_KAZNFD(context, root, "a")), before);
    EXPECT_EQ(_KAZNCP(context, root, "x", root, "absent"), kazNoNode);
}

// Replacing a.b would destroy part of what is being copied, so the call fails with 1 before it
// changes anything.
TEST_F(CopyTest, ARecordOntoItsOwnChildIsRefused) {
    std::string before = describe(root);
    EXPECT_EQ(_KAZNCP(context, root, "a.b", root, "a"), 1);
    EXPECT_EQ(describe(root), before);
}

TEST_F(CopyTest, ARecordIntoANewChildOfItselfCopiesWhatWasThere) {
    std::string before = describe(_KAZNFD(context, root, "a"));
    // The target is made inside the source, so the copy must not take in the new node, or it would
    // go on without end.
    ASSERT_EQ(_KAZNCP(context, root, "a.self", root, "a"), 0);
    EXPECT_EQ(describe(_KAZNFD(context, root, "a.self")), before);
    ASSERT_EQ(_KAZNCP(context, root, "a.b.deeper", root, "a"), 0) << "a new grandchild of the source";
    // By now a holds self, so the second copy contains the first one, and the path leads through
    // it down to the number set in SetUp.
    EXPECT_EQ(_KAZNTY(context, root, "a.b.deeper.self.b.v"), kazTypeU16);
}

TEST_F(CopyTest, ADescendantOntoItsAncestorReplacesIt) {
    // Taken before the copy, because replacing a also removes a.b, the source.
    std::string expected = describe(_KAZNFD(context, root, "a.b"));
    ASSERT_EQ(_KAZNCP(context, root, "a", root, "a.b"), 0);
    EXPECT_EQ(describe(_KAZNFD(context, root, "a")), expected);
}

TEST_F(CopyTest, MoveGivesTheTargetTheSourcesChildren) {
    ASSERT_NE(_KAZNSBO(context, root, "flag", 1), nullptr);
    kazNode* flag = _KAZNFD(context, root, "flag");
    std::string items = describe(_KAZNFD(context, root, "a.items"));
    // The children change their parent while the node flag stays, so pointers to the target remain
    // valid; its type turns from a boolean into a list.
    ASSERT_EQ(_KAZNMV(context, root, "flag", root, "a.items"), 0);
    EXPECT_EQ(_KAZNFD(context, root, "flag"), flag) << "the target keeps its node, name and place";
    EXPECT_EQ(describe(flag), items);
    // The children must point back to their new parent, or "@parent" and the sibling steps would
    // lead into the removed source.
    EXPECT_EQ(_KAZNFD(context, flag, "@first.@parent"), flag);
    EXPECT_EQ(_KAZNFD(context, root, "a.items"), nullptr);
    // Moving a into its own descendant would cut the branch off from the tree, so it is refused
    // and a.b.v stays for the last move.
    EXPECT_EQ(_KAZNMV(context, root, "a.b.v", root, "a"), 1) << "a target inside the source";
    // An absent source is an error when the target exists, and a is left in place; the next line
    // shows that with both absent there is nothing to do and the result is 0.
    EXPECT_EQ(_KAZNMV(context, root, "a", root, "absent"), 1);
    EXPECT_EQ(_KAZNMV(context, root, "x", root, "absent"), 0) << "both absent";
    // The children of a.b have to be taken out before the old content of a is destroyed, since a.b
    // is part of it. Afterwards v sits directly below a.
    ASSERT_EQ(_KAZNMV(context, root, "a", root, "a.b"), 0) << "a source inside the target";
    EXPECT_EQ(_KAZNTY(context, root, "a.v"), kazTypeU16);
}

}  // namespace
