// Object arrays: applying arrays, batches of the array cursor, fetches that convert UI strings, pack mode.
#include "store_fixture.h"

namespace {

// A null array gives an empty list. The keys are copied into strings, so the result stays usable
// after the array is freed with _QZRMAF.
std::vector<std::string> keys_of(qzsObjArray* array) {
    std::vector<std::string> keys;
    for (uint32_t i = 0; array && i < array->count; ++i) keys.push_back(static_cast<Row*>(array->objects[i])->key);
    return keys;
}

TEST_F(StoreTest, ApplyArraysAndFetchInBatches) {
    qziFile* file = create_and_open();
    uint8_t type = type_of(file);
    std::vector<std::string> texts;
    // Starting at 100 keeps every number at three digits, so "k100" to "k139" sort as text in the
    // order they are made, and fetched keys can be compared with this list directly.
    for (int i = 0; i < 40; ++i) texts.push_back("k" + std::to_string(100 + i));
    std::vector<Row> rows;
    // Each row points into a string of texts, so texts must not grow while these rows are in use.
    for (auto& t : texts) rows.push_back({t.data(), 1});
    // Room for the count, padded to eight bytes, and one pointer per row: with 8-byte pointers, 8
    // + 40 * 8 = 328 bytes.
    std::vector<uint8_t> block(sizeof(uint64_t) + sizeof(void*) * rows.size());
    auto* array = reinterpret_cast<qzsObjArray*>(block.data());
    array->count = uint32_t(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) array->objects[i] = &rows[i];
    ASSERT_EQ(_QZRAID(context, file, type, array, &row_desc, nullptr, 'e'), 1);
    EXPECT_EQ(_QZRAID(context, file, 0, array, &row_desc, nullptr, 'e'), qzsBadTypeId);
    ASSERT_EQ(insert(file, 8, "other type", 1), 1);  // a record of the next type ends a walk

    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* batch = nullptr;
    ASSERT_EQ(_QZRAFT(context, file, type, 0, &batch, &row_desc, &all), 1);
    EXPECT_EQ(batch->count, 40u);  // grown past its first 32 slots
    EXPECT_EQ(keys_of(batch), texts);
    _QZRMAF(context, file, batch, &row_desc);

    // The bound of 100 is above the 40 records stored, so it must not cut the result short.
    ASSERT_EQ(_QZRUFT(context, file, type, 0, &batch, &row_desc, &all, 100), 1);
    EXPECT_EQ(batch->count, 40u);
    _QZRMAF(context, file, batch, &row_desc);

    int cursor = -1;
    // The open itself delivers the first batch, so its keys are collected before the loop asks for
    // more. With the row added below there are 41 records; full batches would hold 15, 15 and 11.
    ASSERT_EQ(qzrArrayOpen(context, file, &cursor, type, &batch, &row_desc, &all, 15), 1);
    std::vector<std::string> seen = keys_of(batch);
    _QZRMAF(context, file, batch, &row_desc);
    ASSERT_EQ(insert(file, type, "z after", 1), 1);  // a change beyond the cursor
    int status;
    // The status that ends the loop is kept and checked afterwards, so an error in the middle of
    // the walk is not taken for its end.
    while ((status = qzrArrayNext(context, file, cursor, type, &batch, &row_desc, 15)) == 1) {
        for (auto& k : keys_of(batch)) seen.push_back(k);
        _QZRMAF(context, file, batch, &row_desc);
    }
    EXPECT_EQ(status, qzsNotFound);
    texts.push_back("z after");
    EXPECT_EQ(seen, texts);
    EXPECT_EQ(qzrArrayClose(context, file, cursor), 1);

    // deleting through an array of keys: one match per object
    std::vector<Row> doomed = {{texts[0].data(), 0}, {texts[1].data(), 0}};
    // The block sized for 40 pointers is reused for two. The rows are new ones because the
    // push_back above may have moved the strings that the first ones point into.
    array->count = 2;
    array->objects[0] = &doomed[0];
    array->objects[1] = &doomed[1];
    // The stored rows have the value 1 and these have 0, so the match has to rest on the key
    // alone. Each key was stored once, which is why the same call then finds nothing.
    ASSERT_EQ(_QZRAID(context, file, type, array, &row_key_desc, nullptr, 'f'), 1);
    EXPECT_EQ(_QZRAID(context, file, type, array, &row_key_desc, nullptr, 'f'), qzsNotFound);
    EXPECT_EQ(scan(file, type).size(), 39u);  // 41 less the two
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, FetchesConvertUiStrings) {
    ASSERT_EQ(_YVCSSU(context, nullptr), 0);
    qziFile* file = create_and_open();
    char latin[] = "caf\xE9";
    char plain[] = "tea";
    qzsUiString rows[2] = {};
    rows[0] = {{}, 5, 1, 0, latin, 4, yvCharsetLiteral};
    rows[1] = {{}, 5, 2, 0, plain, 3, 0};
    for (auto& row : rows) ASSERT_EQ(_QZRCST(context, file, qzrTypeStrings, &row, &_QZSUISBIND), 1);
    uint32_t group = 5;
    qzsQPred predicate{};
    qzsQDesc query{1, 0, &predicate};
    // The query refers to predicate by address, so predicate has to live until the fetch is done.
    _QZRQDS(context, &query, 1, "groupid", 1, &group, qzsUb4, 0);
    qzsObjArray* array = nullptr;
    ASSERT_EQ(_QZRUFTC(context, file, qzrTypeStrings, 0, &array, &_QZSUISBIND, &query, 10), 1);
    ASSERT_EQ(array->count, 2u);
    auto* first = static_cast<qzsUiString*>(array->objects[0]);
    auto* second = static_cast<qzsUiString*>(array->objects[1]);
    // The Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9, so the length grows from 4 to 5.
    EXPECT_EQ(std::string(first->str, first->len), "caf\xC3\xA9");
    EXPECT_EQ(first->cs, 0);
    EXPECT_EQ(std::string(second->str, second->len), "tea");
    _QZRMAF(context, file, array, &_QZSUISBIND);
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    _YVCSSH(context);
}

TEST_F(StoreTest, PackModeFillsPages) {
    // Builds the same store from nothing on each call, with pack mode as the only difference, and
    // returns its page count. The checks inside are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    auto pages_for = [&](bool pack) {
        std::filesystem::remove(path);
        qziFile* file = create_and_open(0, 0);
        uint8_t type = type_of(file);
        if (pack) _QZRPKS(context, file);
        for (int i = 0; i < 3000; ++i) {
            char key[16];
            // Zero padding makes the rows arrive in ascending key order.
            std::snprintf(key, sizeof key, "r%06d", i);
            EXPECT_EQ(insert(file, type, key, 0), 1);
        }
        EXPECT_EQ(scan(file, type).size(), 3000u);
        EXPECT_EQ(_QZRCMT(context, file), 1);
        EXPECT_EQ(_QZRCLS(context, file), 1);
        return stored_pages(path);
    };
    auto loose = pages_for(false), packed = pages_for(true);
    // Packed must stay under 60% of loose, in whole numbers: with 100 loose pages, at most 59
    // packed.
    EXPECT_LT(packed * 10, loose * 6) << packed << " pages packed, " << loose << " not";
}

}  // namespace

namespace {

/// Memory callbacks over malloc that count blocks and reallocations, and can refuse the nth reallocation.
struct CountingHeap {
    // Raised by allocate and lowered by release; a reallocation replaces a block and leaves the
    // count alone.
    long live = 0;
    long reallocations = 0;
    // Compared with a counter that starts at 1, so -1 refuses nothing.
    long refuse_at = -1;
    static void* allocate(void* user, size_t size) {
        ++static_cast<CountingHeap*>(user)->live;
        return std::calloc(1, size);
    }
    static void* reallocate(void* user, void* old, size_t size) {
        auto* heap = static_cast<CountingHeap*>(user);
        // A refused call is counted too, so just that one fails and later ones go through. The old
        // block is left as it was and still belongs to the caller.
        if (++heap->reallocations == heap->refuse_at) return nullptr;
        return std::realloc(old, size);
    }
    static void release(void* user, void* block) {
        // Releasing null must not lower the count, as no block goes away.
        if (!block) return;
        --static_cast<CountingHeap*>(user)->live;
        std::free(block);
    }
};

// A fetch of n records grows its array O(log n) times; one whose array cannot grow answers the records it has
// and frees the one it could not add.
TEST_F(StoreTest, FetchAllGrowsItsArrayGeometrically) {
    qziFile* file = create_and_open();
    uint8_t type = type_of(file);
    // Six digits throughout keep key order equal to number order, so the record at index 127 is
    // "r100127".
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(insert(file, type, "r" + std::to_string(100000 + i), uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    CountingHeap heap;
    qzsMemory memory{&heap, CountingHeap::allocate, CountingHeap::reallocate, CountingHeap::release};
    file = _QZROPN(context, path.c_str(), nullptr, "rxn", &memory);
    ASSERT_NE(file, nullptr);
    // Done before the baseline is taken, so that anything this lookup allocates and keeps is not
    // mistaken for a leak of the fetch.
    _QZRSSF(context, file, "ROWS");
    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* array = nullptr;
    long before = heap.live;  // what the open file holds itself
    ASSERT_EQ(_QZRAFT(context, file, type, 0, &array, &row_desc, &all), 1);
    EXPECT_EQ(array->count, 20000u);
    // Doubling from 32 slots reaches 32768 after ten reallocations, enough for 20000 records; the
    // limit leaves two to spare.
    EXPECT_LE(heap.reallocations, 12);
    _QZRMAF(context, file, array, &row_desc);
    EXPECT_EQ(heap.live, before);

    // The count restarts so that refusals are measured from this fetch: 32 to 64, 64 to 128, and
    // the third growth is refused.
    heap.reallocations = 0;
    heap.refuse_at = 3;  // the array has room for 128 objects then
    ASSERT_EQ(_QZRAFT(context, file, type, 0, &array, &row_desc, &all), 1);
    EXPECT_EQ(array->count, 128u);
    EXPECT_EQ(static_cast<Row*>(array->objects[127])->key, std::string("r100127"));
    _QZRMAF(context, file, array, &row_desc);
    EXPECT_EQ(heap.live, before);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

}  // namespace
