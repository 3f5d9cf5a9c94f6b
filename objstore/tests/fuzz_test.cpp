// Damaged store files: a fuzz entry point in the usual form, run over a corpus of damaged files made from a
// valid one, and a bounded mutation loop. Under the sanitizers nothing may crash, leak or hang; every
// operation answers a status.
#include <fstream>
#include <random>

#include "store_fixture.h"

namespace {

std::string fuzz_path;
yvContext* fuzz_context = nullptr;
constexpr int most_records = 5000;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void exercise(qziFile* file, bool writable) {
    yvContext* context = fuzz_context;
    uint8_t type = _QZRSSF(context, file, "ROWS");
    if (type == 0) type = 7;
    qzsQDesc query{0, 0, nullptr};
    alignas(8) uint8_t key[64];
    _QZRQCR(context, file, &query, type, key, sizeof key);
    void* object = nullptr;
    int status = _QZRCLD(context, file, type, &object, &row_desc, nullptr, key);
    for (int i = 0; i < most_records && status == 1; ++i) {
        _QZRMOF(context, file, object, &row_desc);
        object = nullptr;
        status = qzrLoadNext(context, file, type, &object, &row_desc, nullptr, key);
    }
    if (object) _QZRMOF(context, file, object, &row_desc);
    qzsObjArray* array = nullptr;
    if (_QZRUFT(context, file, type, 0, &array, &row_desc, &query, 50) == 1) _QZRMAF(context, file, array, &row_desc);
    for (int32_t id = 1; id < 8; ++id) {
        int32_t length = _QZRLEN(context, file, id);
        if (length > 0 && length < (1 << 22)) {
            std::vector<uint8_t> bytes(static_cast<size_t>(length));
            _QZRLRD(context, file, id, 0, length, bytes.data());
        }
    }
    _QZIXPD(context, file, 0);
    _QZIXPD(context, file, 1);
    if (!writable) return;
    for (int i = 0; i < 50; ++i) {
        std::string text = "fuzz" + std::to_string(i);
        Row row{text.data(), uint32_t(i)};
        _QZRCST(context, file, type, &row, &row_desc);
    }
    std::vector<uint8_t> bytes(6000, 'z');
    _QZRLWR(context, file, 3, 0, 6000, bytes.data());
    _QZRLDS(context, file, 2);
    _QZRCMT(context, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(fuzz_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    for (const char* mode : {"rxn", "wxn"}) {
        qziFile* file = _QZROPN(fuzz_context, fuzz_path.c_str(), nullptr, mode, nullptr);
        if (!file) continue;
        exercise(file, mode[0] == 'w');
        _QZRCLS(fuzz_context, file);
    }
    return 0;
}

namespace {

class DamagedFileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        qziFile* file = create_and_open();
        ASSERT_NE(file, nullptr);
        uint8_t type = type_of(file);
        for (int i = 0; i < 1500; ++i)
            ASSERT_EQ(insert(file, type, "key" + std::to_string(i) + std::string(i % 7 * 20, 'p'), uint32_t(i)), 1);
        for (int32_t id = 1; id < 4; ++id) {
            std::vector<uint8_t> bytes(size_t(id) * 3000, uint8_t(id));
            ASSERT_EQ(_QZRLWR(context, file, id, 0, int32_t(bytes.size()), bytes.data()), 1);
        }
        for (int i = 0; i < 1500; i += 3)
            ASSERT_EQ(remove(file, type, "key" + std::to_string(i) + std::string(i % 7 * 20, 'p'), uint32_t(i)), 1);
        ASSERT_EQ(_QZRCMT(context, file), 1);
        ASSERT_EQ(_QZRCLS(context, file), 1);
        valid = read_all(path);
        fuzz_path = (dir / "fuzz.qzs").string();
        fuzz_context = context;
        std::filesystem::current_path(dir);  // the trace log goes beside the files
    }
    void TearDown() override {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        StoreTest::TearDown();
    }
    void run(const std::string& bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::string valid;
};

TEST_F(DamagedFileTest, Corpus) {
    std::vector<std::string> corpus;
    corpus.push_back(valid);
    corpus.push_back(valid.substr(0, 100));
    corpus.push_back(valid.substr(0, 4096 + 2000));
    corpus.push_back(valid.substr(0, valid.size() - 4096));
    corpus.push_back("");
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string copy = valid;
        size_t i = at;
        for (uint8_t b : bytes)
            if (i < copy.size()) copy[i++] = char(b);
        corpus.push_back(copy);
    };
    with(20, {0x7F, 0xFF, 0xF0, 0x00});            // file size far beyond the bytes
    with(24, {0x00, 0x00, 0x10, 0x00});            // free list pointing at the root
    with(31, {10});                                 // ten levels
    with(4096 + 4, {0x00, 0x00, 0x10, 0x00});       // the root is its own child
    with(4096 + 8, {0x0F, 0xF1});                   // more bytes in use than the page holds
    with(4096 + 16 + 4, {0xFF, 0xFF});              // an entry longer than the page
    with(4096 + 16 + 4, {0x00, 0x01});              // an entry shorter than its header
    with(4096 + 16 + 7, {200});                     // a record with more values than bytes
    with(4096 + 12, {'l'});                          // the root claims to be a long-field page
    for (size_t page = 2; page * 4096 < valid.size(); page += 3) with(page * 4096 + 16 + 8, {0x0F, 0xFF});
    for (auto& bytes : corpus) run(bytes);
}

TEST_F(DamagedFileTest, MutationLoop) {
    std::mt19937 random(2024);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = valid;
        int flips = 1 + int(random() % 8);
        for (int i = 0; i < flips; ++i) {
            // most damage lands in page headers and entry headers, where it hurts
            size_t page = random() % (bytes.size() / 4096);
            size_t at = page * 4096 + (random() % 2 ? random() % 32 : random() % 4096);
            bytes[at] = char(random() % 3 == 0 ? 0xFF : random());
        }
        run(bytes);
    }
}

}  // namespace
