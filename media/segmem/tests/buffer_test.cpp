// Segmented buffers through their exported names, with counting callbacks where the chunk traffic matters.
#include <gtest/gtest.h>
#include <segmem/segmem.h>
#include <viewkit/viewkit.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Drives the buffer operations through their exported names and checks their results, the header's
// fields and how often the chunk callbacks run. The fixture gives each test its own context,
// started before it and shut down after it. A Counting object travels as the callbacks' context
// value, and each callback casts it back to record its call, so it must outlive the buffer that
// uses it. Known bytes are copied in and read back for comparison.
struct Started : ::testing::Test {
    yvContext* context = nullptr;
    void SetUp() override {
        // Being static, the registration runs once in the process, and later tests reuse its
        // remembered result.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    }
    void TearDown() override {
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }
};

// Chunk memory that counts its calls and can be told to fail from the n-th allocation on.
struct Counting {
    int allocations = 0, reallocations = 0, frees = 0, locks = 0, unlocks = 0, live = 0;
    // Negative never fails. Otherwise this many allocations succeed and later ones answer 0: with
    // 1, the first passes and the second is refused.
    int fail_from = -1;
};

uintptr_t counting_allocate(uintptr_t context, size_t count) {
    auto& c = *reinterpret_cast<Counting*>(context);
    // A refused call returns before the counters move, so live keeps matching the chunks really
    // held.
    if (c.fail_from >= 0 && c.allocations >= c.fail_from) return 0;
    ++c.allocations;
    ++c.live;
    return reinterpret_cast<uintptr_t>(std::malloc(count));
}
uintptr_t counting_reallocate(uintptr_t context, uintptr_t handle, size_t count) {
    // One chunk stays one chunk, so live does not change here.
    ++reinterpret_cast<Counting*>(context)->reallocations;
    return reinterpret_cast<uintptr_t>(std::realloc(reinterpret_cast<void*>(handle), count));
}
void counting_free(uintptr_t context, uintptr_t handle) {
    auto& c = *reinterpret_cast<Counting*>(context);
    ++c.frees;
    --c.live;
    std::free(reinterpret_cast<void*>(handle));
}
void* counting_lock(uintptr_t context, uintptr_t handle) {
    ++reinterpret_cast<Counting*>(context)->locks;
    // The handle is the malloc address itself, so locking needs only a cast.
    return reinterpret_cast<void*>(handle);
}
void counting_unlock(uintptr_t context, uintptr_t) {
    ++reinterpret_cast<Counting*>(context)->unlocks;
}

// The chunk size is left at 0, so a test that adds mmmmTakeChunkSize must fill it in before
// creating a buffer: 0 is refused under that flag.
mmmmOptions counting_options(Counting& counts, uint32_t flags = mmmmTakeMemory | mmmmTakeLocking) {
    return mmmmOptions{flags,
                       counting_allocate,
                       counting_reallocate,
                       counting_free,
                       counting_lock,
                       counting_unlock,
                       reinterpret_cast<uintptr_t>(&counts),
                       0};
}

std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    // The low byte of i * 31 repeats every 256 bytes; the quotient adds one more step at each
    // 65000-byte chunk. Byte 65000 is 24 + 1 = 25.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 65000);
    return bytes;
}

std::vector<uint8_t> contents(yvContext* context, mmmmBuffer* buffer) {
    std::vector<uint8_t> bytes(_MMMMGS(context, buffer));
    for (uint32_t at = 0; at < bytes.size();) {
        // The count is 16-bit, so a large buffer takes several reads. 60000 is not the chunk size,
        // which makes reads straddle chunks: for 130000 bytes they are 60000, 60000 and 10000, the
        // second crossing offset 65000.
        uint16_t got = _MMMMSG(context, buffer, bytes.data() + at, at, 60000);
        // Without this a refused read would leave the offset where it is and the loop would not
        // end.
        if (got == 0) break;
        at += got;
    }
    return bytes;
}

using SegmentedBuffer = Started;

TEST_F(SegmentedBuffer, ChunksFollowTheSize) {
    struct Case {
        uint32_t size;
        uint16_t chunks;
    };
    // The sizes sit on both sides of the 65000-byte boundaries: 65000 fills one chunk, 65001 needs
    // a second, and 195001 is three full chunks and one byte.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{65000, 1}, Case{65001, 2}, Case{130000, 2}, Case{195001, 4}}) {
        mmmmBuffer* buffer = _MMMMSA(context, c.size, nullptr);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(_MMMMGS(context, buffer), c.size);
        EXPECT_EQ(buffer->chunks_in_use, c.chunks) << c.size;
        if (c.size == 0) {
            EXPECT_EQ(buffer->table, nullptr);
        }
        if (c.chunks == 4) {
            EXPECT_EQ(buffer->table_capacity, 9);  // four chunks and five spare entries
        }
        _MMMMSF(context, buffer);
    }
}

TEST_F(SegmentedBuffer, GrowingFillsTheLastChunkFirstAndShrinkingFreesTheRest) {
    Counting counts;
    mmmmOptions options = counting_options(counts);
    mmmmBuffer* buffer = _MMMMSA(context, 65001, &options);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(counts.allocations, 2);
    // The new size is 130000, exactly two chunks, so the one reallocation extends the second
    // chunk, which held a single byte.
    ASSERT_EQ(_MMMMSR(context, buffer, 65001 + 64999), mmOk);  // fills the second chunk, no third
    EXPECT_EQ(counts.allocations, 2);
    EXPECT_EQ(counts.reallocations, 1);
    EXPECT_EQ(buffer->chunks_in_use, 2);

    // Growth reads as zero, and the bytes before it stay.
    std::vector<uint8_t> bytes = pattern(130000);
    // Only the first chunk is written. The zero check from 65000 on therefore covers the chunk
    // grown above as well as the two that the next resize adds.
    ASSERT_EQ(_MMMMSS(context, buffer, bytes.data(), 0, 65000), 65000);
    ASSERT_EQ(_MMMMSR(context, buffer, 200000), mmOk);
    std::vector<uint8_t> now = contents(context, buffer);
    ASSERT_EQ(now.size(), 200000u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 65000, now.begin()));
    EXPECT_TRUE(std::all_of(now.begin() + 65000, now.end(), [](uint8_t b) { return b == 0; }));

    ASSERT_EQ(_MMMMSR(context, buffer, 65000), mmOk);
    EXPECT_EQ(buffer->chunks_in_use, 1);
    EXPECT_EQ(counts.live, 1);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 65000, contents(context, buffer).begin()));
    ASSERT_EQ(_MMMMSR(context, buffer, 0), mmOk);
    EXPECT_EQ(buffer->chunks_in_use, 0);
    EXPECT_EQ(counts.live, 0);
    EXPECT_EQ(buffer->table_capacity, 7);  // the table keeps its capacity (two chunks and five spare)
    _MMMMSF(context, buffer);
}

TEST_F(SegmentedBuffer, CopiesCrossChunksAndStopAtTheData) {
    // With 100-byte chunks, 250 bytes lie in three chunks holding 100, 100 and 50. The callbacks
    // may be null because the flags do not select them.
    mmmmOptions options{mmmmTakeChunkSize, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 100};
    mmmmBuffer* buffer = _MMMMSA(context, 250, &options);
    ASSERT_NE(buffer, nullptr);
    std::vector<uint8_t> bytes = pattern(250);
    // The source holds only 250 bytes, so the clipping also keeps the copy from reading past its
    // end.
    EXPECT_EQ(_MMMMSS(context, buffer, bytes.data(), 0, 300), 250);  // clipped: never grows
    EXPECT_EQ(_MMMMSS(context, buffer, bytes.data(), 250, 1), 0);
    std::vector<uint8_t> out(40, 0xEE);
    EXPECT_EQ(_MMMMSG(context, buffer, out.data(), 90, 30), 30);  // 10 from one chunk, 20 from the next
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 30, bytes.begin() + 90));
    EXPECT_EQ(_MMMMSG(context, buffer, out.data(), 240, 40), 10);
    EXPECT_EQ(_MMMMSG(context, buffer, out.data(), 250, 40), 0);
    _MMMMSF(context, buffer);
}

TEST_F(SegmentedBuffer, LocksAreCountedAndBlockResizing) {
    Counting counts;
    mmmmOptions options = counting_options(counts, mmmmTakeMemory | mmmmTakeLocking | mmmmTakeChunkSize);
    options.chunk_size = 100;
    mmmmBuffer* buffer = _MMMMSA(context, 250, &options);
    ASSERT_NE(buffer, nullptr);
    // The checks below compare with these values, so they hold whatever locking the creation did.
    int locks_before = counts.locks, unlocks_before = counts.unlocks;
    void* first = nullptr;
    void* second = nullptr;
    // Offset 130 is 30 bytes into the chunk covering 100 to 199, which leaves 200 - 130 = 70.
    EXPECT_EQ(_MMMMLA(context, buffer, &first, 130), 70u);   // to the chunk's end
    EXPECT_EQ(_MMMMLA(context, buffer, &second, 210), 40u);  // to the data's end
    EXPECT_EQ(_MMMMLA(context, buffer, &second, 150), 50u);  // the same chunk again: no second lock call
    EXPECT_EQ(counts.locks - locks_before, 2);
    EXPECT_EQ(_MMMMSR(context, buffer, 250), mmWrongState);  // even to the same size
    // Any offset within a chunk names it: 101 and 199 both release the chunk locked at 130 and
    // 150. The first only lowers the count, the second reaches the callback, and a third finds
    // nothing locked.
    EXPECT_EQ(_MMMMUA(context, buffer, 101), mmOk);
    EXPECT_EQ(counts.unlocks - unlocks_before, 0);
    EXPECT_EQ(_MMMMUA(context, buffer, 199), mmOk);
    EXPECT_EQ(counts.unlocks - unlocks_before, 1);
    EXPECT_EQ(_MMMMUA(context, buffer, 100), mmWrongState);
    EXPECT_EQ(_MMMMUA(context, buffer, 250), mmOutOfRange);
    // Starts non-null, so the check below proves that a refused lock clears the address.
    void* none = &counts;
    EXPECT_EQ(_MMMMLA(context, buffer, &none, 250), 0u);
    EXPECT_EQ(none, nullptr);
    _MMMMSF(context, buffer);  // unlocks the chunk still locked, then frees
    EXPECT_EQ(counts.unlocks - unlocks_before, 2);
    EXPECT_EQ(counts.live, 0);
}

TEST_F(SegmentedBuffer, MemoryCallbacksWithoutLockingHandOutAddresses) {
    Counting counts;
    mmmmOptions options = counting_options(counts, mmmmTakeMemory);
    mmmmBuffer* buffer = _MMMMSA(context, 10, &options);
    ASSERT_NE(buffer, nullptr);
    // The options do carry a lock callback; without mmmmTakeLocking in the flags it is not taken
    // over.
    EXPECT_EQ(buffer->lock, nullptr);
    void* address = nullptr;
    EXPECT_EQ(_MMMMLA(context, buffer, &address, 3), 7u);
    // With no lock callback the handle itself serves as the chunk's address.
    EXPECT_EQ(address, reinterpret_cast<uint8_t*>(buffer->table[0].handle) + 3);
    EXPECT_EQ(_MMMMUA(context, buffer, 3), mmOk);
    EXPECT_EQ(counts.locks, 0);
    _MMMMSF(context, buffer);
}

TEST_F(SegmentedBuffer, OutOfMemoryChangesNothing) {
    Counting counts;
    mmmmOptions options = counting_options(counts);
    mmmmBuffer* buffer = _MMMMSA(context, 65000, &options);
    ASSERT_NE(buffer, nullptr);
    // Creating the buffer already counted one allocation. Growing to 200000 needs three more
    // chunks, of which one succeeds before the refusal.
    counts.fail_from = 2;  // the second new chunk fails
    EXPECT_EQ(_MMMMSR(context, buffer, 200000), mmNoMemory);
    EXPECT_EQ(_MMMMGS(context, buffer), 65000u);
    EXPECT_EQ(buffer->chunks_in_use, 1);
    EXPECT_EQ(counts.live, 1);  // the chunk this call made went back
    _MMMMSF(context, buffer);

    // Assigning resets the counters in place; the options still carry this object's address.
    counts = Counting{};
    counts.fail_from = 1;
    // 70000 bytes need two chunks. The first is allocated and the second refused, so live at 0
    // shows that the first was given back.
    EXPECT_EQ(_MMMMSA(context, 70000, &options), nullptr);
    EXPECT_EQ(counts.live, 0);

    // Options that name no memory callbacks or a chunk size of 0 are refused, not used.
    mmmmOptions missing{mmmmTakeMemory, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0};
    EXPECT_EQ(_MMMMSA(context, 10, &missing), nullptr);
    mmmmOptions zero{mmmmTakeChunkSize, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0};
    EXPECT_EQ(_MMMMSA(context, 10, &zero), nullptr);
    EXPECT_EQ(_MMMMSR(context, nullptr, 10), mmMissing);
}

void* failing_lock(uintptr_t, uintptr_t) {
    return nullptr;
}

TEST_F(SegmentedBuffer, LimitsOfTheChunkTableAndOfLockingAreKept) {
    // The chunk count is 16-bit: a buffer that would need more chunks is refused, not wrapped.
    mmmmOptions tiny{mmmmTakeChunkSize, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1};
    // A chunk size of 1 makes the byte count the chunk count, so 65535 is the largest that fits;
    // 65536 would wrap to 0.
    mmmmBuffer* buffer = _MMMMSA(context, 65535, &tiny);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->chunks_in_use, 65535);
    EXPECT_EQ(_MMMMSR(context, buffer, 65536), mmNoMemory);
    EXPECT_EQ(_MMMMGS(context, buffer), 65535u);
    _MMMMSF(context, buffer);
    EXPECT_EQ(_MMMMSA(context, 65536, &tiny), nullptr);

    // A lock callback that fails gives no address to copy through.
    Counting counts;
    mmmmOptions options = counting_options(counts);
    options.lock = failing_lock;
    buffer = _MMMMSA(context, 100, &options);
    ASSERT_NE(buffer, nullptr);
    uint8_t bytes[10] = {};
    EXPECT_EQ(_MMMMSG(context, buffer, bytes, 0, 10), 0);
    EXPECT_EQ(_MMMMSS(context, buffer, bytes, 0, 10), 0);
    // Non-null to begin with, so that the clearing can be seen.
    void* address = bytes;
    EXPECT_EQ(_MMMMLA(context, buffer, &address, 5), 0u);
    EXPECT_EQ(address, nullptr);
    // A resize is refused while a chunk is locked, so mmOk shows that the failed locks left no
    // count behind.
    EXPECT_EQ(_MMMMSR(context, buffer, 50), mmOk);  // nothing stayed locked
    _MMMMSF(context, buffer);
}

TEST_F(SegmentedBuffer, VersionNumbers) {
    uint16_t v[6] = {};
    _MMMMQV(context, &v[0], &v[1], nullptr, &v[3], &v[4], &v[5]);
    // The third entry keeps its initial 0 because its pointer was null; the 5 is not written
    // elsewhere.
    EXPECT_EQ((std::vector<uint16_t>(v, v + 6)), (std::vector<uint16_t>{2, 0, 0, 7, 0, 4}));
}

}  // namespace
