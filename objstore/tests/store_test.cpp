// Store files through the exported operations: the bytes of a new file, records against a std::multimap
// model across reopens, key searches, duplicates, compound files and share modes.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "store_fixture.h"

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(StoreTest, NewFileHasTheDocumentedHeader) {
    ASSERT_EQ(_QZICRE(context, path.c_str(), nullptr, 2, 1, 0, 1, 0x11223344, nullptr), 1);
    std::string bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), 8192u);
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    EXPECT_EQ(bytes.substr(0, 12), std::string("QZS.2010204\0", 12));
    struct Expect {
        size_t at;
        unsigned value;
    };
    for (auto [at, value] :
         std::initializer_list<Expect>{{15, 1},
                                       {19, 1},
                                       {20, 0},
                                       {21, 0},
                                       {22, 0x20},
                                       {23, 0},
                                       {24, 0xFF},
                                       {27, 0xFF},
                                       {28, 0x10},
                                       {29, 0},
                                       {30, 'R'},
                                       {31, 1},
                                       {32, 1},
                                       {33, 1},
                                       {34, 0},
                                       {35, 0},
                                       {36, 1},
                                       {37, 2},
                                       {38, 12},
                                       {39, 1},
                                       {40, 10},
                                       {41, 13},
                                       {42, 2},
                                       {44, 0x44},
                                       {47, 0x11},
                                       {48, 0},
                                       {302, 254},
                                       {303, 0},
                                       // the root page: its own offset, no child, nothing used, kind letter
                                       {4096 + 2, 0x10},
                                       {4096 + 4, 0xFF},
                                       {4096 + 8, 0},
                                       {4096 + 12, 'R'}})
        EXPECT_EQ(byte(at), value) << "byte " << at;
}

TEST_F(StoreTest, OpenRefusesDamagedHeaders) {
    ASSERT_EQ(_QZICRE(context, path.c_str(), nullptr, 1, 0, 0, 0, 0, nullptr), 1);
    std::string good = read_bytes(path);
    struct Case {
        size_t at;
        char value;
        int detail;
    };
    for (auto [at, value, detail] : std::initializer_list<Case>{{36, 2, qzsBadByteOrder},
                                                                {40, 13, qzsBadSignature},
                                                                {28, 0x20, qzsBadPageSize},
                                                                {35, 1, qzsCommitPending},
                                                                {31, 0, qzsDamaged},
                                                                {31, 11, qzsDamaged},
                                                                {23, 7, qzsDamaged}}) {
        std::string bad = good;
        bad[at] = value;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_EQ(_QZROPN(context, path.c_str(), nullptr, "wxn", nullptr), nullptr) << "byte " << at;
        int got = 0;
        qziLastStatus(context, &got);
        EXPECT_EQ(got, detail) << "byte " << at;
    }
}

TEST_F(StoreTest, InternalTypesAndRegistry) {
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    const char* names[] = {"QZSSTRUCTS", "QZSATTRIBS", "QZSVK2RESV", "QZSSTRINGS", "QZSLFDESC", "QZSOBJMAP"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(_QZRSSF(context, file, names[i]), i + 1);
    EXPECT_EQ(_QZRSSF(context, file, "ROWS"), 0);
    EXPECT_EQ(type_of(file), 7);
    EXPECT_EQ(type_of(file), 7);
    EXPECT_EQ(_QZRSSF(context, file, "ROWS%"), 0);  // a '%' in a name is no wildcard
    std::string too_long(90, 'x');
    EXPECT_EQ(_QZRSSC(context, file, too_long.c_str(), too_long.c_str(), nullptr), 0);  // does not fit: reported
    // the refused name still used up id 8; ids run out at 255; a name already registered keeps its id
    for (int id = 9; id <= 255; ++id)
        ASSERT_EQ(_QZRSSC(context, file, ("T" + std::to_string(id)).c_str(), nullptr, nullptr), id);
    EXPECT_EQ(_QZRSSC(context, file, "ONE MORE", nullptr, nullptr), 0);
    EXPECT_EQ(_QZRSSF(context, file, "ONE MORE"), 0);
    EXPECT_EQ(_QZRSSC(context, file, "T100", "another comment", nullptr), 100);
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// The header's counter of record-type ids is only a hint: a type gets an id no registered type holds, even when
// the counter was set back (by damage, or by a copy of the store made entry by entry).
TEST_F(StoreTest, NewTypeIdsAreNeverOnesTheRegistryHolds) {
    ASSERT_EQ(_QZRCRE(context, path.c_str(), nullptr, 0, 1, 0, 0, nullptr), 1);
    for (int counter : {1, 2, 6}) {
        std::string bytes = read_bytes(path);
        bytes[12] = bytes[13] = bytes[14] = 0;
        bytes[15] = char(counter);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(type_of(file), 7) << counter;
        EXPECT_EQ(_QZRSSF(context, file, "QZSSTRUCTS"), 1);
        EXPECT_EQ(insert(file, type_of(file), "one", 1), 1);
        EXPECT_EQ(scan(file, type_of(file)).size(), 1u) << counter;
        EXPECT_EQ(_QZRRLL(context, file), 1);
        EXPECT_EQ(_QZRCLS(context, file), 1);
    }
}

// Random inserts, deletes, commits, rollbacks and reopens, judged by a multiset of (key, value) and by
// first-match lookups. Keys run from one byte to 1,500 and contain '%'.
// Run with the full pool and with one so small that pages are evicted (into the shadow file) all the time.
class RandomTest : public StoreTest, public ::testing::WithParamInterface<size_t> {
  protected:
    size_t pool() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Pools, RandomTest, ::testing::Values(4096, 24));

TEST_P(RandomTest, OperationsAgreeWithMultimap) {
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    uint8_t type = type_of(file);
    std::mt19937 random(12345);
    std::multimap<std::string, uint32_t> committed, model;
    auto random_key = [&]() {
        static const std::string alphabet = "ab%c";
        size_t length = random() % 8 == 0 ? 200 + random() % 1300 : 1 + random() % 6;
        std::string key;
        for (size_t i = 0; i < length; ++i) key += alphabet[random() % alphabet.size()];
        return key;
    };
    auto sorted = [](const std::multimap<std::string, uint32_t>& m) {
        std::multiset<std::pair<std::string, uint32_t>> s;
        for (auto& kv : m) s.insert(kv);
        return std::vector<std::pair<std::string, uint32_t>>(s.begin(), s.end());
    };
    for (int round = 0; round < 30; ++round) {
        for (int step = 0; step < 300; ++step) {
            if (model.empty() || random() % 3) {
                std::string key = random_key();
                uint32_t value = random() % 5;
                ASSERT_EQ(insert(file, type, key, value), 1);
                model.emplace(key, value);
            } else {
                auto it = std::next(model.begin(), long(random() % model.size()));
                ASSERT_EQ(remove(file, type, it->first, it->second), 1);
                model.erase(it);
            }
        }
        ASSERT_EQ(remove(file, type, "never stored", 0), qzsNotFound);
        switch (round % 3) {
            case 0:
                ASSERT_EQ(_QZRCMT(context, file), 1);
                committed = model;
                break;
            case 1:
                ASSERT_EQ(_QZRRLL(context, file), 1);
                model = committed;
                break;
            default:
                ASSERT_EQ(_QZRCMT(context, file), 1);
                committed = model;
                ASSERT_EQ(_QZRCLS(context, file), 1);
                file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
                ASSERT_NE(file, nullptr);
        }
        ASSERT_EQ(scan(file, type), sorted(model)) << "round " << round;
        for (int probe = 0; probe < 20 && !model.empty(); ++probe) {
            auto it = std::next(model.begin(), long(random() % model.size()));
            uint32_t lowest = UINT32_MAX;
            for (auto [b, e] = model.equal_range(it->first); b != e; ++b) lowest = std::min(lowest, b->second);
            Row key_row{const_cast<char*>(it->first.c_str()), 0};
            alignas(8) uint8_t key[2100];
            ASSERT_EQ(_QZRC2R(context, file, type, &key_row, &row_key_desc, key + 6, 2008, nullptr, key), 1);
            void* object = nullptr;
            ASSERT_EQ(_QZRCLD(context, file, type, &object, &row_desc, nullptr, key), 1);
            EXPECT_EQ(static_cast<Row*>(object)->key, it->first);
            EXPECT_EQ(static_cast<Row*>(object)->value, lowest);
            _QZRMOF(context, file, object, &row_desc);
        }
    }
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

class SmallPoolTest : public StoreTest {
  protected:
    size_t pool() const override { return 16; }
};

// A deep tree read through the smallest pool: reading a page in can push out the pages above it, whose
// separators the new page is checked against, and every lookup must still find its record.
TEST_F(SmallPoolTest, LookupsFindEveryRecordWhileThePoolEvicts) {
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    uint8_t type = type_of(file);
    std::vector<std::string> keys;
    for (int i = 0; i < 1500; ++i) keys.push_back(std::to_string(i * 7919 % 1500) + std::string(300, 'k'));
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(insert(file, type, keys[i], uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    ASSERT_GE(file->header.levels, 3);
    std::mt19937 random(99);
    objstore::Layer* layer = objstore::layer_of(context);
    for (int probe = 0; probe < 3000; ++probe) {
        // every page looks recently used and the clock stands anywhere: the next page read in may take the slot
        // of any page, one on the path of the lookup too
        for (auto& slot : layer->slots) slot->uses = 1;
        layer->hand = random() % layer->slots.size();
        size_t i = random() % keys.size();
        Row key_row{const_cast<char*>(keys[i].c_str()), 0};
        alignas(8) uint8_t key[2100];
        ASSERT_EQ(_QZRC2R(context, file, type, &key_row, &row_key_desc, key + 6, 2008, nullptr, key), 1);
        void* object = nullptr;
        ASSERT_EQ(_QZRCLD(context, file, type, &object, &row_desc, nullptr, key), 1) << keys[i];
        EXPECT_EQ(static_cast<Row*>(object)->value, uint32_t(i));
        _QZRMOF(context, file, object, &row_desc);
    }
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// Records of an id and a long text, three to every fiftieth id: a separator needs the text only where a split
// falls among the records of one id.
struct Note {
    uint32_t id;
    char text[401];
};
const qzsFieldD note_fields[] = {
    {"id", offsetof(Note, id), qzsUb4, nullptr, 0, 0, 1},
    {"text", offsetof(Note, text), qzsTextArr, nullptr, sizeof Note::text, 0, 0},
};
const qzsStrcD note_desc = {"NOTES", 2, sizeof(Note), note_fields};

class SeparatorTest : public StoreTest {
  protected:
    using Model = std::multimap<uint32_t, std::string>;
    // Stored ids are this much larger, so that they keep four bytes (smaller numbers are stored narrower).
    static constexpr uint32_t first_id = 70000;

    static std::string text_of(uint32_t id, int copy) {
        return std::string(390, char('a' + copy)) + std::to_string(id);
    }

    int put(qziFile* file, uint8_t type, uint32_t id, const std::string& text) {
        Note note{first_id + id, {}};
        std::snprintf(note.text, sizeof note.text, "%s", text.c_str());
        return _QZRCST(context, file, type, &note, &note_desc);
    }

    /// Stores ids 0 .. ids - 1 in shuffled order, three records of every fiftieth, and commits.
    void fill(qziFile* file, uint8_t type, uint32_t ids, Model& model) {
        std::vector<uint32_t> order;
        for (uint32_t id = 0; id < ids; ++id) order.insert(order.end(), id % 50 ? 1 : 3, id);
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        std::map<uint32_t, int> copies;
        for (uint32_t id : order) {
            std::string text = text_of(id, copies[id]++);
            ASSERT_EQ(put(file, type, id, text), 1);
            model.emplace(id, text);
        }
        ASSERT_EQ(_QZRCMT(context, file), 1);
    }

    /// The records of an id through a search key of the id alone, in index order.
    std::vector<std::string> fetch(qziFile* file, uint8_t type, uint32_t id) {
        id += first_id;
        qzsQPred predicate{};
        qzsQDesc query{1, 0, &predicate};
        _QZRQDS(context, &query, 1, "id", 1, &id, qzsUb4, 0);
        qzsObjArray* array = nullptr;
        std::vector<std::string> texts;
        if (_QZRAFT(context, file, type, 0, &array, &note_desc, &query) != 1) return texts;
        for (uint32_t i = 0; i < array->count; ++i) texts.push_back(static_cast<Note*>(array->objects[i])->text);
        _QZRMAF(context, file, array, &note_desc);
        return texts;
    }

    void expect_model(qziFile* file, uint8_t type, const Model& model, uint32_t ids) {
        for (uint32_t id = 0; id < ids; ++id) {
            std::multiset<std::string> texts;
            for (auto [b, e] = model.equal_range(id); b != e; ++b) texts.insert(b->second);
            ASSERT_EQ(fetch(file, type, id), std::vector<std::string>(texts.begin(), texts.end())) << "id " << id;
        }
    }

    /// The number of values of each separator in the root page.
    std::vector<int> root_separator_values(qziFile* file) {
        uint8_t* root = objstore::get_tree_page(context, file, objstore::root_offset);
        size_t count = 0;
        const uint16_t* starts = objstore::entry_starts(context, root, &count);
        std::vector<int> values;
        for (size_t i = 0; i < count; ++i) values.push_back(root[objstore::area_at + starts[i] + 6 + 1]);
        return values;
    }
};

// A separator keeps the fewest values that part the records beside it, so that an inner page holds many more
// and the tree stays lower; a file whose separators are whole records, as earlier builds wrote them, reads and
// grows the same.
TEST_F(SeparatorTest, SeparatorsAreShortAndWholeOnesStillServe) {
    constexpr uint32_t ids = 600;
    Model model;
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    uint8_t type = _QZRSSC(context, file, "NOTES", "test notes", &note_desc);
    fill(file, type, ids, model);
    int short_levels = file->header.levels;
    std::vector<int> values = root_separator_values(file);
    EXPECT_EQ(short_levels, 2);
    EXPECT_GT(std::count(values.begin(), values.end(), 1), 0);  // the id parts its neighbours
    EXPECT_GT(std::count(values.begin(), values.end(), 2), 0);  // a split among the records of one id
    EXPECT_EQ(std::count(values.begin(), values.end(), 1) + std::count(values.begin(), values.end(), 2),
              long(values.size()));
    expect_model(file, type, model, ids);
    ASSERT_EQ(_QZRCLS(context, file), 1);

    std::filesystem::remove(path);
    model.clear();
    file = create_and_open();
    ASSERT_NE(file, nullptr);
    file->cut_separator = nullptr;  // separators as whole records
    type = _QZRSSC(context, file, "NOTES", "test notes", &note_desc);
    fill(file, type, ids, model);
    EXPECT_GT(file->header.levels, short_levels);
    ASSERT_EQ(_QZRCLS(context, file), 1);

    file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
    ASSERT_NE(file, nullptr);
    type = _QZRSSF(context, file, "NOTES");
    expect_model(file, type, model, ids);
    std::mt19937 random(8);
    for (uint32_t id = ids; id < 3 * ids; ++id) {
        uint32_t at = random() % (2 * ids);  // amid the ids stored before and past them
        std::string text = text_of(at, 3 + int(id % 20));
        ASSERT_EQ(put(file, type, at, text), 1);
        model.emplace(at, text);
    }
    for (uint32_t id = 0; id < 2 * ids; id += 3) {
        auto it = model.find(id);
        if (it == model.end()) continue;
        Note note{first_id + id, {}};
        std::snprintf(note.text, sizeof note.text, "%s", it->second.c_str());
        alignas(8) uint8_t entry[2100];
        ASSERT_EQ(_QZRC2R(context, file, type, &note, &note_desc, entry + 6, 2008, qzrDeleteOne, entry), 1);
        model.erase(it);
    }
    expect_model(file, type, model, 2 * ids);  // through pages changed since the lookups above read them
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    expect_model(file, type, model, 2 * ids);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// Index entries stored through the index file need not be well-formed records: a page may hold more of them
// than of any record, every one with an id at its start, and still be searched and filled safely.
TEST_F(StoreTest, PageOfTinyEntriesWithIds) {
    ASSERT_EQ(_QZICRE(context, path.c_str(), nullptr, 1, 0, 1, 0, 0, nullptr), 1);
    qziFile* file = objstore::open_file(context, path.c_str(), nullptr, "wxn", nullptr, nullptr);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_QZRFIN(context, file), 1);  // the record layer's compare, without its types
    constexpr int count = 1000;
    for (int i = 0; i < count; ++i) {
        // 12 bytes in all: type 9, one ub4 value from byte 0 to byte 4, then two bytes
        alignas(8) uint8_t entry[16] = {};
        uint16_t length = 8, word = uint16_t(qzsUb4 & 0xF800), end = 4;
        std::memcpy(entry + 4, &length, 2);
        entry[6] = 9;
        entry[7] = 1;
        std::memcpy(entry + 8, &word, 2);
        std::memcpy(entry + 10, &end, 2);
        ASSERT_EQ(_QZIINS(context, file, entry), 1) << i;
    }
    alignas(8) uint8_t entry[qziMaxEntry + 16];
    int seen = 0;
    ASSERT_EQ(_QZIFST(context, file), 1);
    while (_QZINXT(context, file, entry) == 1) seen += entry[6] == 9;
    EXPECT_EQ(seen, count);
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, PrefixSearchOnlyInSearchKeys) {
    qziFile* file = create_and_open();
    uint8_t type = type_of(file);
    for (const char* key : {"aa", "ab", "ab%", "abc", "abd", "ac", "b"}) ASSERT_EQ(insert(file, type, key, 1), 1);
    auto fetch = [&](const char* text) {
        qzsQPred predicate{};
        qzsQDesc query{1, 0, &predicate};
        _QZRQDS(context, &query, 1, "key", 1, text, qzsTextP, 0);
        qzsObjArray* array = nullptr;
        std::vector<std::string> keys;
        if (_QZRAFT(context, file, type, 0, &array, &row_desc, &query) != 1) return keys;
        for (uint32_t i = 0; i < array->count; ++i) keys.push_back(static_cast<Row*>(array->objects[i])->key);
        _QZRMAF(context, file, array, &row_desc);
        return keys;
    };
    EXPECT_EQ(fetch("ab%"), (std::vector<std::string>{"ab", "ab%", "abc", "abd"}));
    EXPECT_EQ(fetch("ab"), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(fetch("zz"), std::vector<std::string>{});
    // a stored or deleted text with '%' is taken literally
    EXPECT_EQ(remove(file, type, "ab%", 1), 1);
    EXPECT_EQ(fetch("ab%"), (std::vector<std::string>{"ab", "abc", "abd"}));
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// The tree at its own interface, under its default compare of texts: the largest entry, equal keys, the end of a
// walk, and what saving a cursor answers.
TEST_F(StoreTest, TreeEntriesEqualKeysAndSavedCursors) {
    // payload: a text, its NUL, then bytes the compare does not read
    auto entry = [](const std::string& payload) {
        std::vector<uint8_t> bytes(6 + payload.size() + 8, 0);
        uint16_t length = uint16_t(2 + payload.size());
        std::memcpy(bytes.data() + 4, &length, 2);
        std::memcpy(bytes.data() + 6, payload.data(), payload.size());
        return bytes;
    };
    for (int no_duplicates : {0, 1}) {
        ASSERT_EQ(_QZICRE(context, path.c_str(), nullptr, 2, no_duplicates, 0, 0, 0, nullptr), 1);
        qziFile* file = objstore::open_file(context, path.c_str(), nullptr, "wxn", "n", nullptr);
        ASSERT_NE(file, nullptr);
        auto largest = entry(std::string(2005, 'x') + '\0');  // rounded size 2012
        EXPECT_EQ(_QZIINS(context, file, largest.data()), 1);
        auto too_large = entry(std::string(2006, 'y') + '\0');  // 2016
        EXPECT_EQ(_QZIINS(context, file, too_large.data()), qzsTooLarge);
        for (char tag : {'A', 'B', 'C'}) {
            auto equal = entry(std::string("dup\0", 4) + tag);
            EXPECT_EQ(_QZIINS(context, file, equal.data()), tag == 'A' || !no_duplicates ? 1 : qzsDuplicate) << tag;
        }
        auto key = entry(std::string("dup\0", 4));
        const uint8_t* found = objstore::find(context, file, key.data());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found[10], 'A') << "the first of the equal keys";
        std::vector<uint8_t> got(qziMaxEntry);
        auto walk = [&] {
            std::string tags;
            EXPECT_EQ(_QZIFST(context, file), 1);
            while (_QZINXT(context, file, got.data()) == 1) tags += char(got[6]) == 'd' ? char(got[10]) : '.';
            return tags;
        };
        EXPECT_EQ(walk(), no_duplicates ? "A." : "ACB.") << "an equal key goes in after the first of its kind";
        for (int again = 0; again < 2; ++again) EXPECT_EQ(_QZINXT(context, file, got.data()), qzsAllPinned);
        // saving a position answers the pool slot of its leaf page
        int cursor = _QZICOPN(context, file, nullptr);
        ASSERT_GE(cursor, 0);
        EXPECT_EQ(_QZIFST(context, file), 1);
        uint8_t* root = objstore::get_tree_page(context, file, 4096);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(_QZICSSV(context, file, cursor), objstore::slot_of(context, root)->index);
        EXPECT_EQ(_QZICSSV(context, file, cursor + 1), 0) << "a place with no cursor";
        EXPECT_EQ(_QZICDST(context, file, cursor), 1);
        EXPECT_EQ(objstore::delete_all(context, file, key.data()), 1);
        EXPECT_EQ(objstore::find(context, file, key.data()), nullptr);
        EXPECT_EQ(walk(), ".");
        EXPECT_EQ(_QZICLS(context, file), 1);
    }
}

TEST_F(StoreTest, DuplicatesRefusedAcrossSeparators) {
    qziFile* file = create_and_open(1);
    uint8_t type = type_of(file);
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i) keys.push_back("key" + std::to_string(i * 7919 % 3000) + std::string(40, 'x'));
    for (auto& key : keys) ASSERT_EQ(insert(file, type, key, 5), 1);
    for (auto& key : keys) ASSERT_EQ(insert(file, type, key, 5), qzsDuplicate) << key;
    EXPECT_EQ(insert(file, type, keys[0], 6), 1);  // duplicates are judged on all values
    EXPECT_EQ(scan(file, type).size(), keys.size() + 1);
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, DeletingEverythingGivesPagesBack) {
    qziFile* file = create_and_open(0, 0);
    uint8_t type = type_of(file);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(insert(file, type, std::string(100, char('a' + i % 26)), uint32_t(i)), 1);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(remove(file, type, std::string(100, char('a' + i % 26)), uint32_t(i)), 1);
    EXPECT_TRUE(scan(file, type).empty());
    ASSERT_EQ(_QZRCMT(context, file), 1);
    size_t pages = stored_pages(path);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(insert(file, type, std::string(100, char('a' + i % 26)), uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(stored_pages(path), pages);  // the free list was used before the file grew
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, ShadowedCloseWithoutCommitKeepsTheOldData) {
    qziFile* file = create_and_open();
    uint8_t type = type_of(file);
    ASSERT_EQ(insert(file, type, "kept", 1), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    std::string before = read_bytes(path);
    ASSERT_EQ(insert(file, type, "lost", 2), 1);
    EXPECT_EQ(_QZRCLS(context, file), qzsUncommitted);
    EXPECT_EQ(read_bytes(path), before);
    file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(scan(file, type), (std::vector<std::pair<std::string, uint32_t>>{{"kept", 1}}));
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, SecondWriterIsRefused) {
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(_QZROPN(context, path.c_str(), nullptr, "wxn", nullptr), nullptr);
    // the reason reaches the caller in the layer's record in the context
    const auto* record = static_cast<const qziLayer*>(context->slot[yvSlotIndexFile]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status, qzsStorageFailed);
    EXPECT_EQ(record->detail, qzsLocked);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(record->status, 1);
    EXPECT_EQ(record->detail, 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// The open mode's letters: a missing file is not made by "rxn" or "wxn"; a second letter 'c' makes it (and an
// empty file holds no store, so the open itself then fails).
TEST_F(StoreTest, OpenModesMakeAFileOnlyWithC) {
    struct Case {
        const char* mode;
        bool made;
    };
    for (auto [mode, made] : std::initializer_list<Case>{{"rxn", false}, {"wxn", false}, {"wc", true}, {"rc", true}}) {
        std::filesystem::remove(path);
        EXPECT_EQ(_QZROPN(context, path.c_str(), nullptr, mode, nullptr), nullptr) << mode;
        EXPECT_EQ(std::filesystem::exists(path), made) << mode;
    }
    // the kind is compared with its case: "ole2stg" is a plain file
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), "ole2stg", "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->compound);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, FileNameExtension) {
    char out[64];
    struct Case {
        const char *in, *out;
    };
    for (auto [in, expected] : std::initializer_list<Case>{
             {"DATA.OLD", "DATA.NEW"}, {"DATA", "DATA.NEW"}, {"dir.x/FILE", "dir.x/FILE.NEW"}}) {
        ASSERT_EQ(_SQZSCFN(context, in, out, sizeof out, ".NEW"), 1);
        EXPECT_STREQ(out, expected);
    }
    EXPECT_EQ(_SQZSCFN(context, "DATA", out, 5, ".NEW"), 0);
}

}  // namespace
