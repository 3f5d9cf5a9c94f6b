// Damaged store files, judged from outside: a bounded sweep of copies whose page headers, entry headers or child
// offsets were changed, and copies cut short. Each copy either refuses to open, or every read of it answers the
// stored data or an error; none answers success or "not found" with records missing.
#include <fstream>
#include <random>

#include "file_store.h"
#include "store_fixture.h"

namespace {

using Rows = std::vector<std::pair<std::string, uint32_t>>;

std::string key_of(int i) {
    return "record-" + std::to_string(i * 37 % 3000) + std::string(size_t(90 + i % 50), 'k');
}

class DamageTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        qziFile* file = create_and_open();
        ASSERT_NE(file, nullptr);
        type = type_of(file);
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(insert(file, type, key_of(i), uint32_t(i)), 1);
        for (int i = 0; i < 3000; i += 4) ASSERT_EQ(remove(file, type, key_of(i), uint32_t(i)), 1);
        for (size_t size : {1500, 9000, 30000}) {
            int32_t id = _QZRLID(context, file);
            fields.push_back({id, std::vector<uint8_t>(size, uint8_t(id))});
            ASSERT_EQ(_QZRLWR(context, file, id, 0, int32_t(size), fields.back().second.data()), 1);
        }
        ASSERT_EQ(_QZRCMT(context, file), 1);
        rows = scan(file, type);
        ASSERT_EQ(rows.size(), 2250u);
        ASSERT_GE(file->header.levels, 3);  // damage on every level of a real tree
        ASSERT_EQ(_QZRCLS(context, file), 1);
        std::ifstream in(path, std::ios::binary);
        valid.assign(std::istreambuf_iterator<char>(in), {});
        valid.resize(stored_pages(path) * 4096);  // the file grows ahead of its pages: the store is what they hold
    }

    void write(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    /// Reads everything back; the reason when a read answered success or "not found" with data missing.
    std::string silent_loss() {
        qziFile* file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
        if (!file) return {};
        std::string loss;
        qzsQDesc all{0, 0, nullptr};
        qzsObjArray* array = nullptr;
        int status = _QZRAFT(context, file, type, 0, &array, &row_desc, &all);
        if (status == 1) {
            Rows found;
            for (uint32_t i = 0; i < array->count; ++i) {
                auto* row = static_cast<Row*>(array->objects[i]);
                found.emplace_back(row->key ? row->key : "", row->value);
            }
            _QZRMAF(context, file, array, &row_desc);
            if (found != rows) loss = "a fetch of all answered " + std::to_string(found.size()) + " records";
        } else if (status == 0 || status == qzsNotFound) {
            loss = "a fetch of all found nothing";
        }
        for (size_t i = 0; loss.empty() && i < rows.size(); i += 97) {
            qzsQPred predicate{};
            qzsQDesc one{1, 0, &predicate};
            _QZRQDS(context, &one, 1, "key", qzsCompareEqual, rows[i].first.c_str(), qzsTextP, qzsBooleanNone);
            alignas(8) uint8_t key[400];
            _QZRQCR(context, file, &one, type, key, sizeof key);
            void* object = nullptr;
            int found = _QZRCLD(context, file, type, &object, &row_desc, nullptr, key);
            if (found == 0 || found == qzsNotFound) loss = "a lookup did not find " + rows[i].first.substr(0, 12);
            if (found == 1 && static_cast<Row*>(object)->value != rows[i].second) loss = "a lookup found another value";
            if (object) _QZRMOF(context, file, object, &row_desc);
        }
        for (auto& [id, bytes] : fields) {
            if (!loss.empty()) break;
            std::vector<uint8_t> read(bytes.size());
            int32_t length = _QZRLEN(context, file, id);
            if (length >= 0 && length != int32_t(bytes.size())) continue;  // an error or another length is seen
            if (_QZRLRD(context, file, id, 0, int32_t(read.size()), read.data()) == 1 && read != bytes)
                loss = "a long field read back other bytes";
        }
        _QZRCLS(context, file);
        return loss;
    }

    uint8_t type = 0;
    Rows rows;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> fields;
    std::string valid;
};

/// The offsets of the structural fields of a page: its header and, in an index page, each entry's child and length.
std::vector<size_t> structure_of(const std::string& bytes, size_t page) {
    size_t start = page * 4096;
    std::vector<size_t> at;
    for (size_t i = 0; i < 13; ++i) at.push_back(start + i);
    char kind = bytes[start + 12];
    if (kind != 'r' && kind != 'R') return at;
    size_t used = (uint8_t(bytes[start + 8]) << 8) | uint8_t(bytes[start + 9]);
    for (size_t position = 0; position + 6 <= used && position < 4080;) {
        size_t entry = start + 16 + position;
        for (size_t i = 0; i < 6; ++i) at.push_back(entry + i);
        at.push_back(entry + 7);  // the record's number of values
        size_t length = (uint8_t(bytes[entry + 4]) << 8) | uint8_t(bytes[entry + 5]);
        position += ((length + 3) & ~size_t{3}) + 4;
    }
    return at;
}

TEST_F(DamageTest, SweepOfDamagedStructure) {
    std::mt19937 random(19);
    size_t pages = valid.size() / 4096;
    int opened = 0;
    for (int copy = 0; copy < 300; ++copy) {
        std::string bytes = valid;
        size_t page = 1 + random() % (pages - 1);
        std::vector<size_t> fields = structure_of(bytes, page);
        size_t at = fields[random() % fields.size()];
        uint8_t old = uint8_t(bytes[at]);
        uint8_t changes[] = {uint8_t(old + 1), uint8_t(old - 1), uint8_t(old ^ 0x10), 0xFF, 0, uint8_t(random())};
        uint8_t value = changes[random() % std::size(changes)];
        if (value == old) value = uint8_t(old ^ 0x01);
        bytes[at] = char(value);
        write(bytes);
        std::string loss = silent_loss();
        EXPECT_EQ(loss, "") << "byte " << at << " (page " << page << ", offset " << at % 4096 << ") from " << int(old)
                            << " to " << int(value);
        opened += loss.empty();
    }
    EXPECT_GT(opened, 0);
}

// One page copied whole over another of its kind: every page names its own offset, so the copy is damage where it
// is met, never a lookup that misses a record or a long field read back with another field's bytes.
TEST_F(DamageTest, SweepOfPagesCopiedOverOthers) {
    std::vector<size_t> index_pages, long_pages;
    for (size_t page = 1; page < valid.size() / 4096; ++page) {
        char kind = valid[page * 4096 + 12];
        if (kind == 'r') index_pages.push_back(page);
        if (kind == 'l') long_pages.push_back(page);
    }
    ASSERT_GE(index_pages.size(), 10u);
    ASSERT_GE(long_pages.size(), 5u);
    std::mt19937 random(23);
    for (auto* pages : {&index_pages, &long_pages}) {
        for (int copy = 0; copy < 60; ++copy) {
            size_t from = (*pages)[random() % pages->size()], to = (*pages)[random() % pages->size()];
            if (from == to) continue;
            std::string bytes = valid;
            bytes.replace(to * 4096, 4096, valid, from * 4096, 4096);
            write(bytes);
            EXPECT_EQ(silent_loss(), "") << "page " << from << " copied over page " << to;
        }
    }
}

// The bytes of a page's area past those in use have no meaning: files written here leave them zero, another writer
// may leave anything, and the page reads as it stands either way.
TEST_F(DamageTest, BytesPastThoseInUseHaveNoMeaning) {
    auto used_of = [&](const std::string& bytes, size_t start) {
        return (size_t(uint8_t(bytes[start + 8])) << 8) | uint8_t(bytes[start + 9]);
    };
    std::vector<size_t> starts;  // the root (when it is an inner page) and a leaf with a free end
    for (size_t page = 1; page * 4096 < valid.size(); ++page) {
        size_t at = page * 4096;
        bool leaf = valid.compare(at + 4, 4, "\xFF\xFF\xFF\xFF") == 0;
        if (valid[at + 12] == 'r' && used_of(valid, at) < 4080 - 8 && (page == 1 || (leaf && starts.size() < 2)))
            starts.push_back(at);
    }
    ASSERT_EQ(starts.size(), 2u);
    struct Case {
        const char* what;
        size_t at;
        std::string value;
    };
    for (size_t start : starts) {
        for (auto& [what, at, value] :
             std::initializer_list<Case>{{"a byte just past those in use", start + 16 + used_of(valid, start), "\x01"},
                                         {"the page's last byte", start + 4095, "\x80"},
                                         {"the whole free end", start + 16 + used_of(valid, start),
                                          std::string(4080 - used_of(valid, start), '\x5A')}}) {
            std::string bytes = valid;
            bytes.replace(at, value.size(), value);
            write(bytes);
            EXPECT_EQ(silent_loss(), "") << what << ", page at " << start;
            qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
            ASSERT_NE(file, nullptr) << what;
            EXPECT_EQ(scan(file, type), rows) << what << ", page at " << start;
            EXPECT_EQ(_QZRCLS(context, file), 1);
        }
    }
}

TEST_F(DamageTest, CutShortIsDamage) {
    for (size_t size : {size_t(0), size_t(100), size_t(511), size_t(512), size_t(4096), size_t(6000), size_t(8191),
                        valid.size() - 4096, valid.size() - 1}) {
        write(valid.substr(0, size));
        for (const char* mode : {"rxn", "wxn"}) {
            EXPECT_EQ(_QZROPN(context, path.c_str(), nullptr, mode, nullptr), nullptr) << size;
            int detail = 0;
            qziLastStatus(context, &detail);
            EXPECT_EQ(detail, qzsDamaged) << size << " " << mode;
        }
    }
}

// A journal whose sum is right but which does not fit the store beside it (a page past the end its header gives,
// or a header that would grow the store far beyond what its pages can fill) is not replayed: nothing is written,
// by a writer or by a reader, and the open answers that a commit is pending.
TEST_F(DamageTest, JournalsThatDoNotFitTheStoreAreNotReplayed) {
    struct Case {
        const char* what;
        uint32_t page;
        uint32_t file_size;
        uint8_t levels;
    };
    uint32_t size = uint32_t(valid.size());
    for (auto [what, page, file_size, levels] :
         std::initializer_list<Case>{{"a page past the store's end", size + 4096 * 10, size, 0},
                                     {"a store of 2 GB and 10 levels", 4096, 0x7FFFF000, 10}}) {
        for (const char* mode : {"wxn", "rxn"}) {
            // a commit that stands by the header's pending byte, with a journal of the earlier form
            std::string journal(16, '\0');
            std::memcpy(journal.data(), "QZSJRNL1", 8);
            journal[11] = 1;  // one page
            std::string record(4100, '\0');
            for (int i = 0; i < 4; ++i) record[size_t(i)] = char(page >> (24 - 8 * i));
            record.replace(4, 4096, valid, page < size ? page : 4096, 4096);
            journal += record;
            std::string header = valid.substr(0, 4096);
            for (int i = 0; i < 4; ++i) header[size_t(20 + i)] = char(file_size >> (24 - 8 * i));
            if (levels) header[31] = char(levels);
            journal += header;
            uint64_t sum = 0xCBF29CE484222325ull;
            for (char c : journal) sum = (sum ^ uint8_t(c)) * 0x100000001B3ull;
            for (int i = 0; i < 8; ++i) journal += char(sum >> (56 - 8 * i));
            std::ofstream(path + "-journal", std::ios::binary).write(journal.data(), std::streamsize(journal.size()));
            std::string pending = valid;
            pending[35] = 1;
            write(pending);
            EXPECT_EQ(_QZROPN(context, path.c_str(), nullptr, mode, nullptr), nullptr) << what << " " << mode;
            int detail = 0;
            qziLastStatus(context, &detail);
            EXPECT_EQ(detail, qzsCommitPending) << what << " " << mode;
            std::ifstream in(path, std::ios::binary);
            std::string after{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(after.size(), pending.size()) << what << " " << mode;
            EXPECT_TRUE(after == pending) << what << " " << mode << ": nothing was written";
        }
    }
}

}  // namespace
