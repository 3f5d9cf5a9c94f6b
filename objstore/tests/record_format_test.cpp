// Packed records byte by byte, type names and sizes, query descriptors, cursors and the trace dumps.
#include <fstream>
#include <iterator>

#include "store_fixture.h"

namespace {

uint16_t word(const uint8_t* record, int k) {
    uint16_t w;
    std::memcpy(&w, record + 2 + 2 * k, 2);
    return w;
}

struct Mixed {
    uint32_t id;
    char* name;
    uint16_t small;
    int32_t delta;
    char* note;
};
const qzsFieldD mixed_fields[] = {
    {"id", offsetof(Mixed, id), qzsUb4, nullptr, 0, 0, 2},
    {"name", offsetof(Mixed, name), qzsTextP, nullptr, 0, 0, 0},
    {"small", offsetof(Mixed, small), qzsUb2, nullptr, 0, 0, 0},
    {"delta", offsetof(Mixed, delta), qzsSb4, nullptr, 0, 0, 0},
    {"note", offsetof(Mixed, note), qzsTextP, nullptr, 0, 0, 0},
};
const qzsStrcD mixed_desc = {"MIXED", 5, sizeof(Mixed), mixed_fields};

TEST_F(StoreTest, PackedRecordLayout) {
    char name[] = "ab", note[] = "n";
    Mixed m{70000, name, 0x0102, -2, note};
    alignas(8) uint8_t entry[200] = {};
    uint8_t* r = entry + 6;
    ASSERT_EQ(_QZRC2R(context, nullptr, 9, &m, &mixed_desc, r, 2008, nullptr, entry), 1);
    // two key values, the fixed area and the note: n = 4, so the first value starts at 14
    EXPECT_EQ(r[0], 9);
    EXPECT_EQ(r[1], 4);
    EXPECT_EQ(word(r, 0), qzsUb4 + 14);      // 70000 needs four bytes, at a start of 2 mod 4
    EXPECT_EQ(word(r, 1), qzsTextP + 18);    // "ab\0"
    EXPECT_EQ(word(r, 2), qzsVarCBin + 22);  // fixed area at the next even start
    EXPECT_EQ(r[22], 8);                     // its count: 2 + 4 bytes rounded up to 8
    EXPECT_EQ(std::vector<uint8_t>(r + 24, r + 30), (std::vector<uint8_t>{0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(word(r, 3), qzsTextP + 32);
    EXPECT_EQ(word(r, 4), 34);
    EXPECT_EQ(r[12], 0) << "padding is zeroed";
    Mixed back{};
    ASSERT_EQ(_QZRR2C(context, nullptr, r, &back, &mixed_desc), qzsNullHandle);  // needs a file for its memory
    qziFile* file = create_and_open();
    ASSERT_EQ(_QZRR2C(context, file, r, &back, &mixed_desc), 1);
    EXPECT_EQ(back.id, 70000u);
    EXPECT_STREQ(back.name, "ab");
    EXPECT_EQ(back.small, 0x0102);
    EXPECT_EQ(back.delta, -2);
    EXPECT_STREQ(back.note, "n");
    _SQZSMFR(context, back.name);
    _SQZSMFR(context, back.note);
    // narrowing of unsigned keys: 1, 2 and 4 bytes
    for (auto [value, type, length] : {std::tuple{200u, qzsUb1, 1}, {60000u, qzsUb2, 2}, {70000u, qzsUb4, 4}}) {
        Mixed n{value, name, 0, 0, nullptr};  // the text after it starts where the number ends
        ASSERT_EQ(_QZRC2R(context, file, 9, &n, &mixed_desc, r, 2008, nullptr, entry), 1);
        EXPECT_EQ(word(r, 0) & 0xF800, type);
        EXPECT_EQ((word(r, 1) & 0x7FF) - (word(r, 0) & 0x7FF), length);
    }
    // a record that does not fit its limit is refused and nothing is inserted
    EXPECT_EQ(_QZRC2R(context, file, 9, &m, &mixed_desc, r, 20, nullptr, entry), 0);
    const qzsStrcD empty = {"EMPTY", 0, 4, mixed_fields};
    ASSERT_EQ(_QZRC2R(context, file, 9, &m, &empty, r, 2008, nullptr, entry), 1);
    EXPECT_EQ(word(r, 0), 6);
    EXPECT_EQ(_QZRR2C(context, file, r, &back, &empty), qzsBadFieldCount);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// A null text is an empty value and loads back as null, an empty text as an empty one, also when the next value
// is aligned past the place where the text would start.
TEST_F(StoreTest, NullAndEmptyTextsLoadBackAsTheyWere) {
    struct Texts {
        uint8_t tag;
        char* text;
        uint32_t id;
        char* last;
    };
    const qzsFieldD fields[] = {
        {"tag", offsetof(Texts, tag), qzsUb1, nullptr, 0, 0, 0},
        {"text", offsetof(Texts, text), qzsTextP, nullptr, 0, 0, 0},
        {"id", offsetof(Texts, id), qzsUb4, nullptr, 0, 0, 0},
        {"last", offsetof(Texts, last), qzsTextP, nullptr, 0, 0, 0},
    };
    const qzsStrcD desc = {"TEXTS", 4, sizeof(Texts), fields};  // every field a key
    qziFile* file = create_and_open();
    char empty[] = "";
    for (char* text : {static_cast<char*>(nullptr), empty}) {
        Texts texts{5, text, 70000, text};
        alignas(8) uint8_t entry[200] = {};
        uint8_t* r = entry + 6;
        ASSERT_EQ(_QZRC2R(context, file, 9, &texts, &desc, r, 2008, nullptr, entry), 1);
        EXPECT_EQ(word(r, 2) & 0x7FF, 18) << "the number at its 4-byte alignment";
        Texts back{};
        ASSERT_EQ(_QZRR2C(context, file, r, &back, &desc), 1);
        EXPECT_EQ(back.id, 70000u);
        for (char* got : {back.text, back.last}) {
            if (!text) {
                EXPECT_EQ(got, nullptr);
            } else {
                ASSERT_NE(got, nullptr);
                EXPECT_STREQ(got, "");
            }
            _SQZSMFR(context, got);
        }
    }
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, InternalRecordsAreBigEndianOnDisk) {
    qziFile* file = create_and_open(0, 0);
    uint8_t type = type_of(file);
    ASSERT_EQ(insert(file, type, "zzzz", 0x01020304), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    size_t text = bytes.find(std::string("zzzz\0", 5));
    ASSERT_NE(text, std::string::npos);
    EXPECT_EQ(bytes.substr(text + 8, 4), "\x01\x02\x03\x04");  // the number follows at its 4-byte alignment
}

TEST_F(StoreTest, TypeNamesSizesAndQueries) {
    EXPECT_STREQ(_QZRTNM(context, qzsVsmDate), "vsmdate");
    EXPECT_STREQ(_QZRTNM(context, qzsBool1), "bool1  ");
    EXPECT_EQ(_QZRSIZEMAP[28], 7);
    qzsQPred predicates[2] = {};
    qzsQDesc query{2, 0, predicates};
    EXPECT_EQ(_QZRQDS(context, &query, 0, "x", 1, "a", qzsTextP, 0), 0);
    EXPECT_EQ(_QZRQDS(context, &query, 3, "x", 1, "a", qzsTextP, 0), 0);
    EXPECT_EQ(_QZRQDS(context, &query, 1, "x", 1, nullptr, qzsTextP, 9), 1);
    EXPECT_EQ(predicates[0].qdvlen, 0);
    EXPECT_EQ(_QZRQDS(context, &query, 2, "y", 1, "", qzsTextP, 0), 1);
    EXPECT_EQ(predicates[1].qdvlen, 1);
    EXPECT_EQ(_QZRQDS(context, &query, 2, "y", 1, "", qzsDouble, 0), 1);
    EXPECT_EQ(predicates[1].qdvlen, 8);
    struct Bin {
        float length;
        char* data;
    } bin{3.0f, nullptr};
    const qzsFieldD bin_fields[] = {{"length", offsetof(Bin, length), qzsFloat, nullptr, 0, 0, 0},
                                    {"data", offsetof(Bin, data), qzsBinP, nullptr, 0, 0, 0}};
    const qzsStrcD bin_desc = {"BIN", 2, sizeof(Bin), bin_fields};
    EXPECT_EQ(_QZRBFL(context, &bin_desc, &bin, 1), 0);  // a float is no length
}

// A value stored as one type and loaded into a field of another is converted: integers truncate, reals go toward
// zero, and a real that no integer holds gives 0.
TEST_F(StoreTest, ValuesLoadIntoFieldsOfAnotherType) {
    struct Stored {
        int32_t minus_one;
        double real;
        double huge;
        float negative;
        uint16_t small;
    } stored{-1, 2.9, 1e300, -2.7f, 65535};
    const qzsFieldD stored_fields[] = {
        {"minus_one", offsetof(Stored, minus_one), qzsSb4, nullptr, 0, 0, 0},
        {"real", offsetof(Stored, real), qzsDouble, nullptr, 0, 0, 0},
        {"huge", offsetof(Stored, huge), qzsDouble, nullptr, 0, 0, 0},
        {"negative", offsetof(Stored, negative), qzsFloat, nullptr, 0, 0, 0},
        {"small", offsetof(Stored, small), qzsUb2, nullptr, 0, 0, 0},
    };
    struct Loaded {
        uint8_t minus_one;
        int16_t real;
        int32_t huge;
        int32_t negative;
        double small;
    } loaded{};
    const qzsFieldD loaded_fields[] = {
        {"minus_one", offsetof(Loaded, minus_one), qzsUb1, nullptr, 0, 0, 0},
        {"real", offsetof(Loaded, real), qzsSb2, nullptr, 0, 0, 0},
        {"huge", offsetof(Loaded, huge), qzsSb4, nullptr, 0, 0, 0},
        {"negative", offsetof(Loaded, negative), qzsSb4, nullptr, 0, 0, 0},
        {"small", offsetof(Loaded, small), qzsDouble, nullptr, 0, 0, 0},
    };
    const qzsStrcD stored_desc = {"STORED", 5, sizeof(Stored), stored_fields};  // every field a key: one value each
    const qzsStrcD loaded_desc = {"STORED", 5, sizeof(Loaded), loaded_fields};
    qziFile* file = create_and_open();
    alignas(8) uint8_t entry[200] = {};
    ASSERT_EQ(_QZRC2R(context, file, 9, &stored, &stored_desc, entry + 6, 2008, nullptr, entry), 1);
    ASSERT_EQ(_QZRR2C(context, file, entry + 6, &loaded, &loaded_desc), 1);
    EXPECT_EQ(loaded.minus_one, 255);
    EXPECT_EQ(loaded.real, 2);
    EXPECT_EQ(loaded.huge, 0);
    EXPECT_EQ(loaded.negative, -2);
    EXPECT_EQ(loaded.small, 65535.0);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// The banner is copied bounded: a short buffer gets its first bytes and no NUL, a long one is filled with NULs.
TEST_F(StoreTest, BannerCopyIsBounded) {
    char small[12];
    std::memset(small, 'z', sizeof small);
    EXPECT_EQ(_QZRCPR(context, small, 10, "Tool"), small);
    EXPECT_EQ(std::string(small, 12), std::string("\nTool Vers") + "zz");
    char large[200];
    std::memset(large, 'z', sizeof large);
    _QZRCPR(context, large, sizeof large, "Tool");
    EXPECT_EQ(std::string(large).rfind("\nTool Version 2.1.2.4.0 - Production\n", 0), 0u) << large;
    EXPECT_EQ(large[sizeof large - 1], 0);
}

TEST_F(StoreTest, FiveCursorsAreOneTooMany) {
    qziFile* file = create_and_open();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(_QZICOPN(context, file, nullptr), i);
    EXPECT_EQ(_QZICOPN(context, file, nullptr), qzsNotFound);
    EXPECT_EQ(_QZICDST(context, file, 2), 1);
    EXPECT_EQ(_QZICOPN(context, file, nullptr), 2);
    EXPECT_EQ(_QZICSSV(context, file, 7), 0);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, TraceDumps) {
    std::filesystem::current_path(dir);
    _QZUTLP("one ");
    _QZUTLP("line\n");
    const uint8_t bytes[] = {0x41, 0x42, 0x0A};
    _SQZSMSH(context, bytes, 3, nullptr);
    ASSERT_EQ(_QZICRE(context, path.c_str(), nullptr, 2, 0, 0, 0, 0, nullptr), 1);
    qziFile* file = _QZROPN2(context, path.c_str(), nullptr, "rxn", "n", nullptr);
    ASSERT_NE(file, nullptr);
    _QZIXPD(context, file, 0);
    _QZIXPD(context, file, 2);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    std::ifstream in(dir / "qzs.log");
    std::string log{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    for (const char* line :
         {"one line\n", "        (  0): 4142 0Axx xxxx xxxx xxxx xxxx xxxx xxxx  : AB.............. \n",
          "  Total # of Data Pages =        1\n", "  Next Avail.Free Page  =       -1\n",
          "  Index Levels          =        1\n", "  FileVSN=2010204 CodeVSN=2010204\n",
          "qzixpd: last page #1. requested page #2 out of range\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
    EXPECT_EQ(log.find("Free Page List"), std::string::npos);
}

// A record dump answers its field count, or in its verbose form the last write to the log: -1 when the log cannot
// be written.
TEST_F(StoreTest, VerboseRecordDumpAnswersTheLastWrite) {
    alignas(2) uint8_t record[8] = {7, 1};  // in memory form: one ub1 field holding 5
    const uint16_t directory[] = {uint16_t(qzsUb1 + 6), 7};
    std::memcpy(record + 2, directory, sizeof directory);
    record[6] = 5;
    for (bool writable : {true, false}) {
        std::filesystem::current_path(dir);
        if (!writable) std::filesystem::create_directory(dir / "qzs.log");  // a directory cannot be appended to
        int verbose = _QZUTXT(context, record, 1);
        int plain = _QZUTXT(context, record, 0);
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        EXPECT_EQ(verbose, writable ? 0 : -1) << writable;
        EXPECT_EQ(plain, 1) << writable;
        std::filesystem::remove_all(dir / "qzs.log");
    }
}

}  // namespace
