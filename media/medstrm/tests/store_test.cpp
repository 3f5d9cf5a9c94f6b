// Streams on long fields of object-store sessions: on a store file and on a database (SQLite).
#include "fixture.h"

#include <objstore/session.h>

#include <cstring>

namespace medstrm_test {
namespace {

// Runs each test on a fresh folder and session, on a database when the parameter is true and on a
// store file when it is false. Members are destroyed after TearDown, so the folder outlives the
// session.
class StoreStream : public Started, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        Started::SetUp();
        path = (folder.path / "media.qzs").string();
        session = GetParam() ? open_store_database(context, path) : open_store_file(context, path);
        ASSERT_NE(session, nullptr);
        id = _QZSLID(context, session, "QZSLFDESC", 1);
        ASSERT_GT(id, 0);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, and the session can then be
        // null. It is closed before the base class's TearDown because the call still needs the
        // context.
        if (session) _QZSCLS(context, session);
        _QZSTRM(context);
        Started::TearDown();
    }
    mmrpRef field_ref() { return store_ref(session, id); }

    Folder folder;
    std::string path;
    qzsSession* session = nullptr;
    int32_t id = 0;
};

TEST_P(StoreStream, WritingStartsTheFieldOverAndReadingKnowsItsLength) {
    mmrpRef ref = field_ref();
    std::vector<uint8_t> bytes = payload(200 * 1024);
    mmrpStream* out = _MMRPO(context, &ref, "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(write_all(context, out, bytes, 65000));
    EXPECT_EQ(_MMRPC(context, out), mmOk);
    EXPECT_EQ(_QZSLEN(context, session, "QZSLFDESC", 1, id), static_cast<int32_t>(bytes.size()));

    mmrpStream* in = _MMRPO(context, &ref, "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(read_all(context, in, 6000), bytes);
    // Only 100 bytes lie between here and the end, so the request for 300 is cut to them.
    ASSERT_EQ(_MMRPS(context, in, -100, mmrpSeekEnd), 1);
    std::vector<uint8_t> tail(300);
    EXPECT_EQ(_MMRPR(context, in, 300, tail.data()), 100);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 100, bytes.end() - 100));
    EXPECT_EQ(_MMRPC(context, in), mmOk);

    // A shorter value replaces the longer one entirely.
    out = _MMRPO(context, &ref, "wb");
    ASSERT_NE(out, nullptr);
    // The old 204800 bytes are gone at the open already, before anything is written: the end is at
    // 0.
    ASSERT_EQ(_MMRPS(context, out, 0, mmrpSeekEnd), 1);
    EXPECT_EQ(_MMRPT(context, out), 0u);
    ASSERT_TRUE(write_all(context, out, payload(10)));
    EXPECT_EQ(_MMRPC(context, out), mmOk);
    EXPECT_EQ(_QZSLEN(context, session, "QZSLFDESC", 1, id), 10);

    // The copy differs in the id alone, so the null stream can only come from the missing field.
    mmrpRef other = ref;
    other.store.id = id + 1000;  // never written
    EXPECT_EQ(_MMRPO(context, &other, "rb"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sessions, StoreStream, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Database" : "File"; });

}  // namespace
}  // namespace medstrm_test
