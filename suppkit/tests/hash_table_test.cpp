// Hash tables chained through the caller's entries.
#include <suppkit/suppkit.h>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr std::size_t bucket_count = 8;

struct Entry {
    char tag;
    int key;
    Entry* link;
};

size_t bucket_of(yvContext*, const void* key) {
    return static_cast<size_t>(*static_cast<const int*>(key)) % bucket_count;
}

int compare(yvContext*, const void* key, const void* entry) {
    return *static_cast<const int*>(key) == static_cast<const Entry*>(entry)->key ? 0 : 1;
}

class HashTable : public ::testing::Test {
  protected:
    void SetUp() override {
        context = _YVCNC();
        table = _YVHAC(context, bucket_count, offsetof(Entry, link), &bucket_of, &compare);
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        _YVHAD(context, table);
        EXPECT_EQ(context->slot[yvSlotHeap], nullptr);  // the table held the only heap reference
        EXPECT_EQ(_YVCND(context), 0);
    }
    void insert(Entry& entry) { _YVHAIN(context, table, &entry.key, &entry); }

    yvContext* context = nullptr;
    yvHashTable* table = nullptr;
};

TEST_F(HashTable, TheLatestOfEqualKeysIsFoundAndRemovedFirst) {
    Entry older{'a', 5, nullptr};
    Entry newer{'b', 5, nullptr};
    Entry other{'c', 13, nullptr};  // the same bucket, another key
    insert(older);
    insert(other);
    insert(newer);
    ASSERT_EQ(_YVHASZ(context, table), 3u);
    int key = 5;
    EXPECT_EQ(_YVHALK(context, table, &key), &newer);
    _YVHARE(context, table, &key);
    EXPECT_EQ(_YVHALK(context, table, &key), &older);
    _YVHARE(context, table, &key);
    EXPECT_EQ(_YVHALK(context, table, &key), nullptr);
    _YVHARE(context, table, &key);
    EXPECT_EQ(_YVHASZ(context, table), 1u);
    int missing = 6;
    EXPECT_EQ(_YVHALK(context, table, &missing), nullptr);
    EXPECT_EQ(_YVHALK(context, table, &other.key), &other);
}

TEST_F(HashTable, IterationWrapsRoundAndACountedWalkSeesEveryEntryOnce) {
    Entry entries[] = {{'a', 2, nullptr}, {'b', 10, nullptr}, {'c', 5, nullptr}, {'d', 7, nullptr}};
    for (Entry& entry : entries) insert(entry);
    auto* first = static_cast<Entry*>(_YVHAGFT(context, table));
    ASSERT_EQ(first, &entries[1]);  // bucket 2, newest first

    Entry* last = &entries[3];  // alone in bucket 7, the highest
    EXPECT_EQ(_YVHAGNX(context, table, last, &last->key), first);

    std::set<int> seen;
    Entry* entry = first;
    for (std::size_t step = 0; step < _YVHASZ(context, table); ++step) {
        seen.insert(entry->key);
        entry = static_cast<Entry*>(_YVHAGNX(context, table, entry, &entry->key));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 10, 5, 7}));
    EXPECT_EQ(entry, first);
}

TEST_F(HashTable, AnEntryAloneHasNoNext) {
    EXPECT_EQ(_YVHAGFT(context, table), nullptr);
    Entry only{'a', 3, nullptr};
    insert(only);
    EXPECT_EQ(_YVHAGFT(context, table), &only);
    EXPECT_EQ(_YVHAGNX(context, table, &only, &only.key), nullptr);
    EXPECT_EQ(_YVHAGNX(context, table, nullptr, &only.key), nullptr);
}

TEST(HashTableCreation, NeedsBothCallbacksAndBuckets) {
    yvContext* context = _YVCNC();
    EXPECT_EQ(_YVHAC(context, bucket_count, 0, nullptr, &compare), nullptr);
    EXPECT_EQ(_YVHAC(context, bucket_count, 0, &bucket_of, nullptr), nullptr);
    EXPECT_EQ(_YVHAC(context, 0, 0, &bucket_of, &compare), nullptr);
    EXPECT_EQ(_YVCND(context), 0);  // no heap reference was kept
}

}  // namespace
