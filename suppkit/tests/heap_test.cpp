// The heap's chunk rules, seen through the addresses it hands out: areas are 16-byte aligned and carved from
// chunks that carry a 16-byte header, with at least 32 bytes to a chunk and 16 KB to a standard block.
#include <suppkit/suppkit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace {

constexpr std::size_t header = 16;
constexpr std::size_t block = 16384;

constexpr std::size_t chunk_for(std::size_t size) {
    return std::max<std::size_t>(32, (size + header + 15) / 16 * 16);
}

class Heap : public ::testing::Test {
  protected:
    void SetUp() override {
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_SYVMMST(context), 0);
    }
    void TearDown() override {
        while (context->slot[yvSlotHeap]) _SYVMMSH(context);
        EXPECT_EQ(_YVCND(context), 0);
    }
    char* allocate(std::size_t size) { return static_cast<char*>(_SYVMMAL(context, size)); }
    void free(void* pointer) { _SYVMMFR(context, pointer); }

    yvContext* context = nullptr;
};

TEST_F(Heap, AreasAreAlignedAndLaidBackToBack) {
    for (std::size_t size : {1, 4, 16, 17, 100, 1000}) {
        char* area = allocate(size);
        char* after = allocate(1);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(area) % 16, 0u) << size;
        EXPECT_EQ(static_cast<std::size_t>(after - area), chunk_for(size)) << size;
    }
}

TEST_F(Heap, BestFitTakesTheSmallestChunkThenTheLowestAndSplitsTheRest) {
    char* wide = allocate(64);
    allocate(1);
    char* narrow = allocate(32);
    allocate(1);
    char* narrow_too = allocate(32);
    allocate(1);
    char* wide_too = allocate(64);
    allocate(1);
    for (char* area : {wide, narrow, narrow_too, wide_too}) free(area);

    EXPECT_EQ(allocate(32), narrow);
    EXPECT_EQ(allocate(32), narrow_too);
    EXPECT_EQ(allocate(20), wide);                  // 80 bytes hold 48; the 32 left over become a free chunk
    EXPECT_EQ(allocate(16), wide + chunk_for(20));  // ... which is now the best fit
    EXPECT_EQ(allocate(64), wide_too);
}

TEST_F(Heap, AChunkIsSplitOnlyWhenTheRestCanBeAChunk) {
    struct Case {
        std::size_t freed;  // bytes of the freed area
        bool split;         // whether taking 32 bytes from it leaves a chunk behind
    };
    for (Case c : {Case{48, false}, Case{49, true}}) {
        char* area = allocate(c.freed);
        allocate(1);
        free(area);
        ASSERT_EQ(allocate(32), area) << c.freed;
        char* next = allocate(1);
        EXPECT_EQ(next == area + chunk_for(32), c.split) << c.freed;
    }
}

TEST_F(Heap, FreedNeighboursMergeInEveryOrder) {
    std::array<int, 3> order{0, 1, 2};
    do {
        std::array<char*, 3> areas{};
        for (char*& area : areas) area = allocate(48);
        allocate(1);
        for (int i : order) free(areas[static_cast<std::size_t>(i)]);
        // Only the three merged chunks fit this best: anything else comes from the block's large tail.
        EXPECT_EQ(allocate(3 * chunk_for(48) - header), areas[0]) << order[0] << order[1] << order[2];
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(Heap, ABlockGoesWhenItsLastChunkIsFreed) {
    allocate(16);
    char* filler = allocate(block - chunk_for(16) - 64 - header);  // leaves 64 bytes free in the first block
    char* second = allocate(200);                                  // needs a new block, tried first from now on
    char* beside = allocate(16);
    EXPECT_EQ(beside, second + chunk_for(200));
    free(second);
    free(beside);
    EXPECT_EQ(allocate(16), filler + chunk_for(block - chunk_for(16) - 64 - header));
}

TEST_F(Heap, LargeRequestsGetABlockOfTheirOwn) {
    constexpr std::size_t large = 300000;
    char* area = allocate(large);
    ASSERT_NE(area, nullptr);
    std::memset(area, 0x5A, large);
    EXPECT_EQ(area[large - 1], 0x5A);
    EXPECT_EQ(allocate(SIZE_MAX - 8), nullptr);
    free(area);
}

TEST_F(Heap, ReallocationMovesAndKeepsWhatFits) {
    char* first = allocate(40);
    std::iota(first, first + 40, char{1});
    char* smaller = static_cast<char*>(_SYVMMRL(context, first, 20));
    ASSERT_NE(smaller, nullptr);
    EXPECT_NE(smaller, first);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(smaller[i], i + 1);

    char* larger = static_cast<char*>(_SYVMMRL(context, smaller, 5000));
    ASSERT_NE(larger, nullptr);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(larger[i], i + 1);

    EXPECT_EQ(_SYVMMRL(context, larger, 0), nullptr);  // and the area stays
    EXPECT_EQ(larger[19], 20);
    EXPECT_NE(_SYVMMRL(context, nullptr, 10), nullptr);

    char* empty = static_cast<char*>(_SYVMMLR(context, larger, 0, __FILE__, __LINE__));
    EXPECT_NE(empty, nullptr);
    EXPECT_NE(empty, larger);
    int outside = 0;
    EXPECT_EQ(_SYVMMRL(context, &outside, 10), nullptr);
}

TEST_F(Heap, SizeZeroAndForeignPointersAreRefused) {
    EXPECT_EQ(allocate(0), nullptr);
    EXPECT_EQ(_SYVMMLA(context, 0, __FILE__, __LINE__), nullptr);
    char* area = allocate(32);
    std::memset(area, 0, 32);
    int outside = 7;
    auto* from_elsewhere = new char[64];
    free(&outside);
    free(from_elsewhere);
    free(area + 16);  // inside an area, not its start
    // Freeing answers 0 whatever it was given.
    EXPECT_EQ(_SYVMMFR(context, nullptr), 0);
    EXPECT_EQ(_SYVMMLF(context, from_elsewhere + 16, __FILE__, __LINE__), 0);
    EXPECT_EQ(outside, 7);
    delete[] from_elsewhere;
    EXPECT_EQ(allocate(32), area + chunk_for(32));  // the first area is still in use
    free(area);
    free(area);  // a second free of the same area is ignored
    EXPECT_EQ(allocate(32), area);
    EXPECT_EQ(allocate(32), area + 2 * chunk_for(32));
}

TEST_F(Heap, ASecondFreeOfAnAreaMergedIntoItsNeighbourIsIgnored) {
    char* left = allocate(48);
    char* middle = allocate(48);
    char* right = allocate(48);
    free(left);
    free(middle);  // merges into the free chunk before it
    free(middle);
    // The block still counts the right area as its only one in use: it is neither released nor handed out again.
    std::memset(right, 0x33, 48);
    EXPECT_EQ(allocate(2 * chunk_for(48) - header), left);
    char* moved = static_cast<char*>(_SYVMMRL(context, right, 48));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved[47], 0x33);
}

TEST_F(Heap, StartsAndStopsAreCountedAndTheLastStopFreesEverything) {
    ASSERT_EQ(_SYVMMST(context), 0);
    EXPECT_EQ(_YVCND(context), yvContextInUse);
    EXPECT_EQ(_SYVMMSH(context), 0);
    ASSERT_NE(context->slot[yvSlotHeap], nullptr);
    for (std::size_t size : {10, 100, 20000, 70000}) ASSERT_NE(allocate(size), nullptr);
    EXPECT_EQ(_SYVMMSH(context), 0);  // left in use; the sanitizer build's leak check would see them
    EXPECT_EQ(context->slot[yvSlotHeap], nullptr);
    EXPECT_EQ(_SYVMMSH(context), yvHeapFailed);
    EXPECT_EQ(allocate(10), nullptr);
    free(nullptr);
}

TEST(Context, IsDestroyedOnlyWhenEverySlotIsEmpty) {
    yvContext* context = _YVCNC();
    ASSERT_NE(context, nullptr);
    for (void* slot : context->slot) EXPECT_EQ(slot, nullptr);
    int record = 0;
    context->slot[yvSlotMedia] = &record;
    EXPECT_EQ(_YVCND(context), yvContextInUse);
    context->slot[yvSlotMedia] = nullptr;
    EXPECT_EQ(_YVCND(context), 0);
    EXPECT_EQ(_YVCND(nullptr), 0);
}

#if defined(__SANITIZE_ADDRESS__)
using HeapDeathTest = Heap;

TEST_F(HeapDeathTest, OverrunsAndUseAfterFreeAreReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    volatile char* area = allocate(20);
    EXPECT_DEATH(area[20] = 1, "use-after-poison");
    EXPECT_DEATH(area[-1] = 1, "use-after-poison");
    allocate(1);
    free(const_cast<char*>(area));
    EXPECT_DEATH(area[0] = 1, "use-after-poison");
}
#endif

}  // namespace
