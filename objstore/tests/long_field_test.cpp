// Long fields at their size boundaries, the object map, and stores kept in compound files.
#include <gsf/gsf.h>

#include <fstream>
#include <iterator>
#include <numeric>

#include "store_fixture.h"

namespace {

// Byte i is seed + 31 * i + i / 4080, modulo 256. Block k of 4080 bytes therefore starts at seed +
// 17 * k: with seed 1, byte 0 is 1 and byte 4080 is 18. As 17 is odd, blocks repeat after 256 of
// them, so a swapped or doubled block nearer than that shows in a comparison.
std::vector<uint8_t> pattern_bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 31 + i / 4080);
    return bytes;
}

TEST_F(StoreTest, LongFieldsRoundTripAtBoundaries) {
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    // 1920 is the largest size that the checks below treat as inline. The sizes from 4079 to 8161
    // stand around one and two blocks of 4080 bytes, and the last one, 2,448,007 bytes, ends in a
    // block of 7.
    const size_t sizes[] = {1, 1919, 1920, 1921, 4079, 4080, 4081, 8160, 8161, 40 * 4080, 600 * 4080 + 7};
    std::vector<int32_t> ids;
    uint8_t seed = 0;
    for (size_t size : sizes) {
        int32_t id = _QZRLID(context, file);
        // ids[i] belongs to sizes[i], which is how the second loop finds each field after the
        // reopen.
        ids.push_back(id);
        auto bytes = pattern_bytes(size, ++seed);
        ASSERT_EQ(_QZRLWR(context, file, id, 0, int32_t(size), bytes.data()), 1) << size;
    }
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    // The seeds must run from 1 again, in the same order of sizes, or the expected bytes would not
    // be those written.
    seed = 0;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        auto expected = pattern_bytes(sizes[i], ++seed);
        // The read asks for 16 bytes more than the field has and still answers 1, so a count past
        // the end is cut to the field's length. The 0xEE filling shows whether the byte just after
        // it was touched.
        std::vector<uint8_t> got(sizes[i] + 16, 0xEE);
        EXPECT_EQ(_QZRLEN(context, file, ids[i]), int32_t(sizes[i]));
        ASSERT_EQ(_QZRLRD(context, file, ids[i], 0, int32_t(got.size()), got.data()), 1) << sizes[i];
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin())) << sizes[i];
        EXPECT_EQ(got[sizes[i]], 0xEE) << "bytes past the field are left alone";
        // reading at the end: a paged field gives nothing and 1, an inline one refuses
        uint8_t one;
        EXPECT_EQ(_QZRLRD(context, file, ids[i], int32_t(sizes[i]), 1, &one), sizes[i] <= 1920 ? qzsBadKind : 1);
        // One byte further on, the two kinds differ again: a field of 1921 bytes answers 1 at
        // offset 1921 and qzsTooLarge at 1922, while one of 1920 answers qzsBadKind at both 1920
        // and 1921.
        EXPECT_EQ(_QZRLRD(context, file, ids[i], int32_t(sizes[i]) + 1, 1, &one),
                  sizes[i] <= 1920 ? qzsBadKind : qzsTooLarge);
    }
    EXPECT_EQ(_QZRLEN(context, file, 9999), qzsNotFound);
    uint8_t none;
    // Reading zero bytes answers 1 even for an id that has no field, so that status does not prove
    // the field exists; the length call does.
    EXPECT_EQ(_QZRLRD(context, file, 9999, 0, 0, &none), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// A commit of more pages than its journal records are kept in memory for (more than the pool holds, too, so
// that some come back from the shadow file) converts them again for the store, and reopens whole.
TEST_F(StoreTest, ACommitOfManyPagesReopensWhole) {
    qziFile* file = create_and_open();
    ASSERT_NE(file, nullptr);
    // 17,136,011 bytes, which is 4,200 blocks of 4080 and a last one of 11.
    const size_t size = 4200 * 4080 + 11;
    int32_t id = _QZRLID(context, file);
    auto bytes = pattern_bytes(size, 5);
    ASSERT_EQ(_QZRLWR(context, file, id, 0, int32_t(size), bytes.data()), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> got(size);
    ASSERT_EQ(_QZRLRD(context, file, id, 0, int32_t(size), got.data()), 1);
    EXPECT_TRUE(got == bytes);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_F(StoreTest, LongFieldWritesInsideAndBeyond) {
    qziFile* file = create_and_open();
    int32_t id = _QZRLID(context, file);
    auto ten = pattern_bytes(10, 9);
    // The first write to this field starts at 5000, so the length becomes offset plus count, 5010,
    // although nothing was written before the offset.
    ASSERT_EQ(_QZRLWR(context, file, id, 5000, 10, ten.data()), 1);
    EXPECT_EQ(_QZRLEN(context, file, id), 5010);
    std::vector<uint8_t> got(10);
    ASSERT_EQ(_QZRLRD(context, file, id, 5000, 10, got.data()), 1);
    EXPECT_EQ(got, ten);
    // an inline field grows into pages and keeps its bytes
    int32_t small = _QZRLID(context, file);
    auto head = pattern_bytes(1000, 3);
    ASSERT_EQ(_QZRLWR(context, file, small, 0, 1000, head.data()), 1);
    auto tail = pattern_bytes(9000, 4);
    // The write begins exactly at the present length, 1000, and takes the field across the
    // 1920-byte inline limit to 10000.
    ASSERT_EQ(_QZRLWR(context, file, small, 1000, 9000, tail.data()), 1);
    std::vector<uint8_t> all(10000);
    ASSERT_EQ(_QZRLRD(context, file, small, 0, 10000, all.data()), 1);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), all.begin()));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.begin() + 1000));
    // A status of 1 does not mean that the field got shorter: its length is still 10000
    // afterwards.
    EXPECT_EQ(_QZRLTC(context, file, small, 10), 1);
    EXPECT_EQ(_QZRLEN(context, file, small), 10000);
    // destroying gives the pages back: the next field reuses them without growing the file
    ASSERT_EQ(_QZRLDS(context, file, small), 1);
    EXPECT_EQ(_QZRLEN(context, file, small), qzsNotFound);
    EXPECT_EQ(_QZRLDS(context, file, small), qzsNotFound);
    // the split form reads body and tail as one
    auto body = pattern_bytes(4080, 1), rest = pattern_bytes(100, 2);
    // The ids are chosen by hand because the split form derives them: number 100 has its body in
    // field 200 and its tail in field 201.
    ASSERT_EQ(_QZRLWR(context, file, 200, 0, 4080, body.data()), 1);
    ASSERT_EQ(_QZRLWR(context, file, 201, 0, 100, rest.data()), 1);
    EXPECT_EQ(_QZRLEN1(context, file, 100), 4180);
    std::vector<uint8_t> joined(200);
    // The range crosses the seam at 4080: 80 bytes come from the body (4000 to 4079) and 100 from
    // the tail, which therefore starts at joined[80].
    ASSERT_EQ(_QZRLR1(context, file, 100, 4000, 180, joined.data()), 1);
    EXPECT_TRUE(std::equal(body.begin() + 4000, body.end(), joined.begin()));
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), joined.begin() + 80));
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// A map row is keyed by number and name together, so "main window" can stand under both 7 and 8,
// and deleting one leaves the other.
TEST_F(StoreTest, ObjectMap) {
    qziFile* file = create_and_open();
    EXPECT_EQ(_QZRKIN(context, file, 7, "main window", 1, 2, "the first"), 1);
    // The refused insert must leave the first row as it was; had it overwritten it, docid would
    // read 3 below instead of 1.
    EXPECT_EQ(_QZRKIN(context, file, 7, "main window", 3, 4, nullptr), qzsKeyExists);
    EXPECT_EQ(_QZRKIN(context, file, 8, "main window", 5, 6, nullptr), 1);
    EXPECT_EQ(_QZRKIN(context, file, 0, "x", 5, 6, nullptr), qzsBadKind);
    // Stored so that the lookup of "5%" has something to hit: as a pattern it would match "50%". A
    // failed lookup answers 0, whereas a failed delete answers qzsNotFound.
    EXPECT_EQ(_QZRKIN(context, file, 7, "50%", 9, 9, nullptr), 1);
    qzrMapRow row{};
    ASSERT_EQ(_QZRKFD(context, file, 7, "main window", &row), 1);
    EXPECT_EQ(row.docid, 1u);
    EXPECT_STREQ(row.mapcmt, "the first");
    EXPECT_EQ(_QZRKFD(context, file, 7, "5%", &row), 0);  // no wildcard in map keys
    EXPECT_EQ(_QZRKDL(context, file, 7, "main window"), 1);
    EXPECT_EQ(_QZRKDL(context, file, 7, "main window"), qzsNotFound);
    ASSERT_EQ(_QZRKFD(context, file, 8, "main window", &row), 1);
    EXPECT_EQ(row.docid, 5u);
    EXPECT_EQ(_QZRCMT(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

/// The bytes of one stream of a compound file, read with libgsf as an outside judge.
std::string compound_stream(const std::string& path, const char* name) {
    // Failures come back as bracketed texts in place of the bytes, so a test can compare for them
    // directly, as the one for "<not compound>" does.
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), &error);
    if (!input) return "<no file>";
    GsfInfile* infile = gsf_infile_msole_new(input, &error);
    // The infile keeps its own hold on the input, so this reference is dropped before the check
    // and both outcomes release it.
    g_object_unref(input);
    if (!infile) return "<not compound>";
    GsfInput* stream = gsf_infile_child_by_name(infile, name);
    std::string bytes = "<no stream>";
    if (stream) {
        bytes.resize(size_t(gsf_input_size(stream)));
        gsf_input_read(stream, bytes.size(), reinterpret_cast<guint8*>(bytes.data()));
        g_object_unref(stream);
    }
    g_object_unref(infile);
    return bytes;
}

void write_compound_with_other_stream(const std::string& path) {
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
    GsfOutfile* outfile = gsf_outfile_msole_new(sink);
    GsfOutput* other = gsf_outfile_new_child(outfile, "OTHER", FALSE);
    gsf_output_write(other, 5, reinterpret_cast<const guint8*>("hello"));
    // The child has to be closed before its container, whose own close completes the compound
    // file.
    gsf_output_close(other);
    g_object_unref(other);
    gsf_output_close(GSF_OUTPUT(outfile));
    g_object_unref(outfile);
    // Closing the outfile may already have closed the sink beneath it.
    if (!gsf_output_is_closed(sink)) gsf_output_close(sink);
    g_object_unref(sink);
}

TEST_F(StoreTest, CompoundFileKeepsOtherStreamsAndHoldsAValidStore) {
    // a plain store opened as compound for writing becomes one, with its bytes in CONTENTS
    qziFile* file = create_and_open(0, 1, nullptr);
    uint8_t type = type_of(file);
    ASSERT_EQ(insert(file, type, "plain", 1), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), "OLE2STG", "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    EXPECT_EQ(compound_stream(path, "CONTENTS"), "<not compound>") << "a read-only open never converts";

    std::string compound = (dir / "compound.qzs").string();
    write_compound_with_other_stream(compound);
    std::string saved = path;
    path = compound;
    // The file already exists with its OTHER stream; creating the store must add to it and not
    // replace it. OTHER is checked here and again after a commit and close.
    ASSERT_EQ(_QZRCRE(context, path.c_str(), "OLE2STG", 0, 1, 0, 0, nullptr), 1);
    EXPECT_EQ(compound_stream(path, "OTHER"), "hello");
    file = _QZROPN(context, path.c_str(), "OLE2STG", "wxn", nullptr);
    ASSERT_NE(file, nullptr);
    type = type_of(file);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(insert(file, type, "row" + std::to_string(i), uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    EXPECT_EQ(compound_stream(path, "OTHER"), "hello");

    // the stream on its own is a valid plain store
    std::string contents = compound_stream(path, "CONTENTS");
    std::string extracted = (dir / "extracted.qzs").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the open below.
    std::ofstream(extracted, std::ios::binary) << contents;
    file = _QZROPN(context, extracted.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    // The type number read from the compound store serves here too, since these are the same
    // store's bytes.
    EXPECT_EQ(scan(file, type).size(), 500u);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    path = saved;
}

}  // namespace
