// File sessions: the same object and long-field calls on a store file, kept across a close and a repack.
#include <gtest/gtest.h>
#include <objstore/session.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Note {
    int32_t id;
    char title[16];
    char* body;
};

const qzsFieldD note_fields[] = {
    {"id", offsetof(Note, id), qzsSb4, nullptr, 0, 0, 1},
    {"title", offsetof(Note, title), qzsTextArr, nullptr, 16, 0, 0},
    {"body", offsetof(Note, body), qzsTextP, nullptr, 0, 0, 0},
};
const qzsStrcD note_desc = {"NOTES", 3, sizeof(Note), note_fields};

class FileSession : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qzs_file_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "notes.qzs").string();
        context = _YVCNC();
        qzsOpenOpts o = options();
        ASSERT_EQ(_QZSINI(context, &o), 1);
        ASSERT_EQ(_QZSCRE(context, &o), 1) << o.status << " " << o.detail;
    }
    void TearDown() override {
        _QZSTRM(context);
        _YVCND(context);
        std::filesystem::remove_all(dir);
    }
    qzsOpenOpts options() {
        qzsOpenOpts o{};
        o.flags = qzsOptKind | qzsOptFileName;
        o.kind = qzsKindFile | qzsKindNames;
        o.file_name = path.c_str();
        return o;
    }
    qzsSession* open() {
        qzsOpenOpts o = options();
        return _QZSOPN(context, &o);
    }
    std::filesystem::path dir;
    std::string path;
    yvContext* context = nullptr;
};

TEST_F(FileSession, ObjectsAndLongFieldsSurviveACloseAndARepack) {
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    int type = _QZSTCR(context, s, "NOTES", "notes of the test", nullptr);
    ASSERT_GT(type, 0);
    EXPECT_EQ(_QZSTCR(context, s, "NOTES", "again", nullptr), type);
    std::vector<Note> notes(3);
    std::vector<std::string> bodies = {"first", "it's \"quoted\"", std::string(500, 'x')};
    auto* array = static_cast<qzsObjArray*>(_QZSMAL(context, s, sizeof(qzsObjArray) + 3 * sizeof(void*)));
    array->count = 3;
    for (int i = 0; i < 3; ++i) {
        notes[i].id = i + 1;
        std::snprintf(notes[i].title, sizeof notes[i].title, "note %d", i + 1);
        notes[i].body = const_cast<char*>(bodies[i].c_str());
        array->objects[i] = &notes[i];
    }
    ASSERT_EQ(_QZSINS(context, s, "NOTES", array, &note_desc), 1);
    int16_t code = 0, sub = 0;
    _QZSERR(context, s, &code, &sub, nullptr, 0);
    EXPECT_EQ(code, qzsStoreFile);
    EXPECT_EQ(sub, 1);
    _QZSMFR(context, s, array);

    int32_t id = _QZSLID(context, s, "QZSLFDESC", 1);
    ASSERT_GT(id, 0);
    std::vector<uint8_t> data(40000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    ASSERT_EQ(_QZSLWR(context, s, "QZSLFDESC", 1, id, 0, static_cast<int32_t>(data.size()), data.data(), 1), 1);
    ASSERT_EQ(_QZSCMT(context, s), 1);
    EXPECT_EQ(_QZSCLS(context, s), 1);

    std::string packed = (dir / "packed.qzs").string();
    ASSERT_EQ(_QZSRPK(context, path.c_str(), packed.c_str()), 1);
    path = packed;
    s = open();
    ASSERT_NE(s, nullptr);
    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* out = nullptr;
    ASSERT_EQ(_QZSFET(context, s, "NOTES", &out, &note_desc, &all), 1);
    ASSERT_EQ(out->count, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        auto* n = static_cast<Note*>(out->objects[i]);
        EXPECT_EQ(n->id, static_cast<int32_t>(i + 1));
        EXPECT_STREQ(n->body, bodies[i].c_str());
    }
    _QZSMAF(context, s, out, &note_desc);
    EXPECT_EQ(_QZSLEN(context, s, "QZSLFDESC", 1, id), 40000);
    std::vector<uint8_t> back(data.size());
    ASSERT_EQ(_QZSLRD(context, s, "QZSLFDESC", 1, id, 0, static_cast<int32_t>(back.size()), back.data(), 1), 1);
    EXPECT_EQ(back, data);
    EXPECT_EQ(_QZSUPD(context, s, "NOTES", out, &note_desc, &all), qzsNotSupported);
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

TEST_F(FileSession, SessionsOfNeitherKindAndMissingFiles) {
    qzsOpenOpts o{};
    o.flags = qzsOptKind;
    qzsSession* s = _QZSOPN(context, &o);
    ASSERT_NE(s, nullptr);
    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* out = nullptr;
    EXPECT_EQ(_QZSFET(context, s, "NOTES", &out, &note_desc, &all), qzsUnknownKind);
    EXPECT_EQ(_QZSCMT(context, s), 0);
    EXPECT_EQ(_QZSCLS(context, s), 1);

    std::string missing = (dir / "missing.qzs").string();
    o = options();
    o.file_name = missing.c_str();
    EXPECT_EQ(_QZSOPN(context, &o), nullptr);
    EXPECT_EQ(o.status == 1, false);

    // A database log-on that fails takes the opened store file down with it.
    o = options();
    o.flags |= qzsOptLogon;
    o.kind |= qzsKindDatabase;
    o.logon = "@/nonexistent/dir/x.db";
    EXPECT_EQ(_QZSOPN(context, &o), nullptr);
    EXPECT_EQ(o.detail, qzsLogonFailed);
    qzsSession* again = open();
    ASSERT_NE(again, nullptr);  // the file was closed, not left locked
    EXPECT_EQ(_QZSCLS(context, again), 1);
}

}  // namespace
