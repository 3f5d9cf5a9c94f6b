// File sessions: the same object and long-field calls on a store file, kept across a close and a repack.
#include <gtest/gtest.h>
#include <objstore/session.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/session_internal.h"
#include "src/index_file.h"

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
    {
        // the copy keeps the source's id counters, shadowing switch and creator value
        auto head = [](const std::string& name) {
            std::ifstream in(name, std::ios::binary);
            std::string bytes(48, '\0');
            in.read(bytes.data(), 48);
            return bytes.substr(12, 8) + bytes.substr(34, 1) + bytes.substr(44, 4);
        };
        EXPECT_EQ(head(packed), head(path));
    }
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

TEST_F(FileSession, ClassesKeepTheirFieldRowsAndBuildTheirDescriptorAgain) {
    struct Clip {
        int32_t id;
        uint16_t size;
        uint8_t* data;
        char label[12];
    };
    const qzsFieldD clip_fields[] = {
        {"id", offsetof(Clip, id), qzsSb4, nullptr, 0, 0, 1},
        {"size", offsetof(Clip, size), qzsUb2, nullptr, 0, 0, 0},
        {"data", offsetof(Clip, data), qzsBinP, nullptr, 1, 0, 0},
        {"label", offsetof(Clip, label), qzsTextArr, nullptr, 12, 0, 0},
    };
    const qzsStrcD clip_desc = {"CLIPS", 4, sizeof(Clip), clip_fields};
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(_QZSTCR(context, s, "CLIPS", "sound clips", &clip_desc), 1);
    EXPECT_EQ(_QZSTCR(context, s, "CLIPS", "again", &clip_desc), 0);  // a class is made once
    // A text array without a size cannot be described again: refused, and nothing is kept.
    const qzsFieldD bad_fields[] = {{"name", 0, qzsTextArr, nullptr, 0, 0, 0}};
    const qzsStrcD bad_desc = {"BAD", 1, 16, bad_fields};
    EXPECT_EQ(_QZSTCR(context, s, "BAD", "", &bad_desc), 0);
    // A field row that cannot be stored (its name is longer than a record) takes the class's other rows with it.
    std::string long_name(2100, 'n');
    const qzsFieldD huge_fields[] = {{"id", 0, qzsSb4, nullptr, 0, 0, 0},
                                     {long_name.c_str(), 4, qzsSb4, nullptr, 0, 0, 0}};
    const qzsStrcD huge_desc = {"HUGE", 2, 8, huge_fields};
    EXPECT_LE(_QZSTCR(context, s, "HUGE", "", &huge_desc), 0);
    EXPECT_EQ(_QZSCMT(context, s), 1);  // the caller's own commit keeps nothing of it
    EXPECT_EQ(_QZSCLS(context, s), 1);

    s = open();  // what was committed is there after a close
    EXPECT_EQ(_QZSTID(context, s, "BAD"), 0);
    EXPECT_EQ(_QZSTID(context, s, "HUGE"), 0);
    qzsObjArray* huge_rows = nullptr;
    EXPECT_EQ(_QZSCPF(context, s, "HUGE", nullptr, &huge_rows), qzsNotFound);
    int id = _QZSTID(context, s, "CLIPS");
    EXPECT_EQ(id, 7);  // the first id after the store's own six
    qzsPrsStrcDesc* head = nullptr;
    ASSERT_EQ(_QZSCPS(context, s, "CLIPS", nullptr, &head), 1);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->id, 7);
    EXPECT_EQ(head->nflds, 4);
    EXPECT_STREQ(head->comment, "sound clips");
    _QZSMFR(context, s, head->name);
    _QZSMFR(context, s, head->comment);
    _QZSMFR(context, s, head);

    qzsStrcD* built = nullptr;
    ASSERT_EQ(_QZSCBD(context, s, "CLIPS", nullptr, &built), 1);
    ASSERT_EQ(built->sdnflds, 4);
    const char* names[] = {"id", "size", "data", "label"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(built->sdfldP[i].fdnameP, names[i]);
        EXPECT_EQ(built->sdfldP[i].fdtype, clip_fields[i].fdtype);
    }
    EXPECT_EQ(built->sdfldP[2].fdmaxl, 1);   // the binary's length is the field before it
    EXPECT_EQ(built->sdfldP[3].fdmaxl, 13);  // room for the kept size and a NUL
    qzsStrcD* missing = nullptr;
    EXPECT_EQ(_QZSCBD(context, s, "NOSUCH", nullptr, &missing), qzsNotFound);
    EXPECT_EQ(missing, nullptr);

    // Objects written with the built descriptor read back.
    auto* clip = static_cast<uint8_t*>(_QZSMAL(context, s, static_cast<size_t>(built->sdnbytes)));
    std::memset(clip, 0, static_cast<size_t>(built->sdnbytes));
    int32_t key = 5;
    uint16_t size = 3;
    uint8_t bytes[] = {0, 0xFF, 7};
    std::memcpy(clip + built->sdfldP[0].fdoffs, &key, 4);
    std::memcpy(clip + built->sdfldP[1].fdoffs, &size, 2);
    auto* data = static_cast<uint8_t*>(_QZSMAL(context, s, 3));
    std::memcpy(data, bytes, 3);
    std::memcpy(clip + built->sdfldP[2].fdoffs, &data, sizeof data);
    std::strcpy(reinterpret_cast<char*>(clip + built->sdfldP[3].fdoffs), "drum");
    qzsObjArray in{1, {clip}};
    ASSERT_EQ(_QZSINS(context, s, "CLIPS", &in, built), 1);
    qzsObjArray* out = nullptr;
    qzsQDesc all{0, 0, nullptr};
    ASSERT_EQ(_QZSFET(context, s, "CLIPS", &out, built, &all), 1);
    ASSERT_EQ(out->count, 1u);
    auto* back = static_cast<uint8_t*>(out->objects[0]);
    uint8_t* back_data = nullptr;
    std::memcpy(&back_data, back + built->sdfldP[2].fdoffs, sizeof back_data);
    ASSERT_NE(back_data, nullptr);
    EXPECT_EQ(std::memcmp(back_data, bytes, 3), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(back + built->sdfldP[3].fdoffs), "drum");
    _QZSMAF(context, s, out, built);
    _QZSMOF(context, s, clip, built);
    EXPECT_EQ(_QZSCBF(context, s, built), 1);
    EXPECT_EQ(_QZSCMT(context, s), 1);
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

TEST_F(FileSession, FilesOfVersion2100KeepLongFieldsInTwoPartsBothWays) {
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.write("QZS.2010000", 12);  // the tag of a version 2.1.0.0 file
    }
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    // Long field 7 is the body 14 followed by the tail 15.
    std::vector<uint8_t> body(4080, 'b'), tail(30, 't');
    ASSERT_EQ(_QZRLWR(context, s->file, 14, 0, 4080, body.data()), 1);
    ASSERT_EQ(_QZRLWR(context, s->file, 15, 0, 30, tail.data()), 1);
    EXPECT_EQ(_QZSLEN(context, s, "QZSLFDESC", 1, 7), 4110);
    std::vector<uint8_t> back(20);
    ASSERT_EQ(_QZSLRD(context, s, "QZSLFDESC", 1, 7, 4070, 20, back.data(), 1), 1);
    EXPECT_EQ(std::string(back.begin(), back.end()), std::string(10, 'b') + std::string(10, 't'));

    // Writes go to the same two parts; every step is checked against a plain copy of the field.
    struct Step {
        int32_t offset, length;
        uint8_t fill;
    };
    const Step steps[] = {
        {5000, 10, 'a'},    // past the end: the gap reads as zeros, the last short page is a tail
        {0, 3000, 'c'},     // inside the body
        {5010, 2500, 'd'},  // the end moves into a page whose bytes no longer fit a tail
        {8150, 100, 'e'},   // past a gap again, across a page boundary
        {8200, 5, 'f'},     // inside the tail
    };
    std::vector<uint8_t> model(body);
    model.insert(model.end(), tail.begin(), tail.end());
    for (const Step& step : steps) {
        std::vector<uint8_t> bytes(static_cast<size_t>(step.length), step.fill);
        ASSERT_EQ(_QZSLWR(context, s, "QZSLFDESC", 1, 7, step.offset, step.length, bytes.data(), 1), 1);
        if (model.size() < static_cast<size_t>(step.offset + step.length)) model.resize(step.offset + step.length, 0);
        std::copy(bytes.begin(), bytes.end(), model.begin() + step.offset);
        ASSERT_EQ(_QZSLEN(context, s, "QZSLFDESC", 1, 7), static_cast<int32_t>(model.size())) << step.offset;
        std::vector<uint8_t> whole(model.size());
        ASSERT_EQ(_QZSLRD(context, s, "QZSLFDESC", 1, 7, 0, static_cast<int32_t>(whole.size()), whole.data(), 1), 1);
        EXPECT_EQ(whole, model) << "after the write at " << step.offset;
        int32_t body_length = std::max(_QZRLEN(context, s->file, 14), 0);
        int32_t tail_length = std::max(_QZRLEN(context, s->file, 15), 0);
        EXPECT_TRUE(tail_length == 0 || (body_length % 4080 == 0 && tail_length < 1920)) << step.offset;
    }
    EXPECT_EQ(_QZRLEN(context, s->file, 7), qzsNotFound);  // nothing went to the plain field of that id
    EXPECT_EQ(_QZSLDS(context, s, "QZSLFDESC", 1, 7), 1);
    EXPECT_EQ(_QZRLEN(context, s->file, 14), qzsNotFound);
    EXPECT_EQ(_QZRLEN(context, s->file, 15), qzsNotFound);
    EXPECT_EQ(_QZSLDS(context, s, "QZSLFDESC", 1, 7), qzsNotFound);
    EXPECT_EQ(_QZSCMT(context, s), 1);
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

TEST_F(FileSession, UiStringsComeBackInTheApplicationsCharacterSet) {
    auto running = [&] {
        yvString nothing{nullptr, 0, 0};
        yvConverted result{nullptr, 0};
        return _YVCSCV(context, &nothing, &result) != yvCsNotStarted;
    };
    EXPECT_FALSE(running());
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(running());  // an open session keeps the character-set service

    // The two versions of the UI-string record are registered; later versions get the newest.
    const qzsStrcD* old_form = _QZSBDG(context, s, "QZSSTRINGS", 0x02004000);
    ASSERT_NE(old_form, nullptr);
    EXPECT_EQ(old_form->sdnflds, 5);
    EXPECT_EQ(_QZSBDG(context, s, "QZSSTRINGS", 0x02009000), &_QZSUISBIND);
    EXPECT_EQ(_QZSBDG(context, s, "QZSSTRINGS", 0x02003000), nullptr);

    // "été" in latin1 (character set 31) and a text already in the application's set.
    const char latin1[] = "\xE9t\xE9";
    const char plain[] = "plain";
    const char* texts[] = {latin1, plain};
    const uint16_t sets[] = {31, 0};
    qzsUiString rows[2] = {};
    for (int i = 0; i < 2; ++i) {
        rows[i].groupid = 9;
        rows[i].stringid = static_cast<uint32_t>(i + 1);
        rows[i].len = static_cast<uint16_t>(std::strlen(texts[i]));
        rows[i].str = static_cast<char*>(_QZSMAL(context, s, rows[i].len));
        std::memcpy(rows[i].str, texts[i], rows[i].len);
        rows[i].cs = sets[i];
        qzsObjArray one{1, {&rows[i]}};
        ASSERT_EQ(_QZSINS(context, s, "QZSSTRINGS", &one, &_QZSUISBIND), 1);
        _QZSMFR(context, s, rows[i].str);
    }
    uint32_t group = 9;
    qzsQPred pred{};
    qzsQDesc by_group{1, 0, &pred};
    _QZSQDS(context, &by_group, 1, "groupid", 1, &group, qzsUb4, 0);
    qzsObjArray* out = nullptr;
    ASSERT_EQ(_QZSFETC(context, s, "QZSSTRINGS", &out, &_QZSUISBIND, &by_group), 1);
    ASSERT_EQ(out->count, 2u);
    auto* first = static_cast<qzsUiString*>(out->objects[0]);
    EXPECT_EQ(std::string(first->str, first->len), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(first->cs, 0);
    auto* second = static_cast<qzsUiString*>(out->objects[1]);
    EXPECT_EQ(std::string(second->str, second->len), "plain");
    _QZSMAF(context, s, out, &_QZSUISBIND);
    // A plain fetch leaves the stored bytes as they are.
    ASSERT_EQ(_QZSFET(context, s, "QZSSTRINGS", &out, &_QZSUISBIND, &by_group), 1);
    first = static_cast<qzsUiString*>(out->objects[0]);
    EXPECT_EQ(std::string(first->str, first->len), latin1);
    EXPECT_EQ(first->cs, 31);
    _QZSMAF(context, s, out, &_QZSUISBIND);
    EXPECT_EQ(_QZSCMT(context, s), 1);

    qzsOpenOpts neither{};
    neither.flags = qzsOptKind;
    qzsSession* second_session = _QZSOPN(context, &neither);
    ASSERT_NE(second_session, nullptr);
    EXPECT_EQ(_QZSCLS(context, s), 1);
    EXPECT_TRUE(running());  // still in use by the second session
    EXPECT_EQ(_QZSCLS(context, second_session), 1);
    EXPECT_FALSE(running());
}

// A store of the caller's own records ('R') is repacked under the tree's plain order of texts, the order its
// owner reads it by: every entry comes over and is found again in the copy.
TEST_F(FileSession, ClientRecordsAreRepackedInTheirOwnOrder) {
    std::string client = (dir / "client.qzs").string(), packed = (dir / "client-packed.qzs").string();
    ASSERT_EQ(_QZICRE(context, client.c_str(), nullptr, 2, 1, 0, 0, 0, nullptr), 1);
    qziFile* file = objstore::open_file(context, client.c_str(), nullptr, "wxn", "n", nullptr);
    ASSERT_NE(file, nullptr);
    auto entry = [](const std::string& text) {
        std::vector<uint8_t> bytes(6 + text.size() + 1 + 8, 0);
        uint16_t length = uint16_t(2 + text.size() + 1);
        std::memcpy(bytes.data() + 4, &length, 2);
        std::memcpy(bytes.data() + 6, text.data(), text.size());
        return bytes;
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back(std::string(1, char('A' + i * 7 % 26)) + std::to_string(i * 7919 % 400) + std::string(30, '.'));
    for (auto& text : texts) ASSERT_EQ(_QZIINS(context, file, entry(text).data()), 1) << text;
    ASSERT_EQ(_QZICLS(context, file), 1);
    ASSERT_EQ(_QZSRPK(context, client.c_str(), packed.c_str()), 1);
    file = objstore::open_file(context, packed.c_str(), nullptr, "rxn", "n", nullptr);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> walked;
    std::vector<uint8_t> got(qziMaxEntry);
    ASSERT_EQ(_QZIFST(context, file), 1);
    while (_QZINXT(context, file, got.data()) == 1) walked.push_back(reinterpret_cast<const char*>(got.data() + 6));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(walked, texts);
    for (auto& text : texts) EXPECT_NE(objstore::find(context, file, entry(text).data()), nullptr) << text;
    EXPECT_EQ(_QZICLS(context, file), 1);
}

// Fields set by name or index: a text array takes what fits before the next field, a null value clears, and a
// field the descriptor lacks is refused, with a trace line on a set and silently on a get.
TEST_F(FileSession, FieldsAreSetAndReadThroughTheDescriptor) {
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    Note note{};
    int32_t id = 42;
    EXPECT_EQ(_QZSCFS(context, s, -256, "id", &id, &note, &note_desc), 1);
    EXPECT_EQ(note.id, 42);
    std::string long_title(40, 't');
    EXPECT_EQ(_QZSCFS(context, s, 1, nullptr, long_title.c_str(), &note, &note_desc), 1);
    size_t room = offsetof(Note, body) - offsetof(Note, title);
    EXPECT_EQ(std::string(note.title), std::string(room - 1, 't'));
    char title[64] = {};
    EXPECT_EQ(_QZSCFG(context, s, -256, "title", title, &note, &note_desc), 1);
    EXPECT_EQ(std::string(title), std::string(room - 1, 't'));
    EXPECT_EQ(_QZSCFS(context, s, 0, nullptr, nullptr, &note, &note_desc), 1);
    EXPECT_EQ(note.id, 0) << "a null value clears the field";
    std::filesystem::current_path(dir);
    EXPECT_EQ(_QZSCFG(context, s, -256, "missing", title, &note, &note_desc), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "qzs.log"));
    EXPECT_EQ(_QZSCFS(context, s, -256, "missing", &id, &note, &note_desc), 0);
    EXPECT_EQ(_QZSCFS(context, s, 5, nullptr, &id, &note, &note_desc), 0);
    std::ifstream in(dir / "qzs.log");
    std::string log{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_NE(log.find("qzscfs: field 'missing' not in binddesc 'NOTES' ind=3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("qzscfs: field '' not in binddesc 'NOTES' ind=5\n"), std::string::npos) << log;
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

// Copying objects: a deep copy gives every pointer field a block of its own (long text as long as its length field
// says), a copy into place gives a binary field its counted form, and a null source field leaves the target's
// alone with indicator -1.
TEST_F(FileSession, ObjectsCopyDeepOrIntoPlace) {
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    struct Item {
        uint16_t length;
        uint8_t* bytes;
        char* text;
        uint16_t long_length;
        char* long_text;
    };
    const qzsFieldD fields[] = {
        {"length", offsetof(Item, length), qzsUb2, nullptr, 0, 0, 0},
        {"bytes", offsetof(Item, bytes), qzsBinP, nullptr, 0, 0, 0},
        {"text", offsetof(Item, text), qzsTextP, nullptr, 0, 0, 0},
        {"long_length", offsetof(Item, long_length), qzsUb2, nullptr, 0, 0, 0},
        {"long_text", offsetof(Item, long_text), qzsLTextP, nullptr, 3, 0, 0},
    };
    const qzsStrcD desc = {"ITEMS", 5, sizeof(Item), fields};
    uint8_t bytes[] = {1, 0, 2};
    char long_text[] = "abcdef";  // its length field says 4
    Item source{3, bytes, nullptr, 4, long_text};
    char kept[] = "kept";
    Item deep{0, nullptr, kept, 0, nullptr};
    int16_t indicators[5] = {};
    ASSERT_EQ(_QZSCPYN(context, s, &source, 5, &desc, &deep, indicators, 1), 1);
    EXPECT_EQ(indicators[2], -1);
    EXPECT_EQ(deep.text, kept);
    ASSERT_NE(deep.bytes, nullptr);
    EXPECT_NE(deep.bytes, bytes);
    EXPECT_EQ(std::vector<uint8_t>(deep.bytes, deep.bytes + 3), (std::vector<uint8_t>{1, 0, 2}));
    ASSERT_NE(deep.long_text, nullptr);
    EXPECT_STREQ(deep.long_text, "abcd");
    _QZSMFR(context, s, deep.bytes);
    _QZSMFR(context, s, deep.long_text);
    uint8_t room[8] = {};
    char long_room[8] = {};
    Item in_place{0, room, nullptr, 0, long_room};
    std::memset(indicators, 0, sizeof indicators);
    ASSERT_EQ(_QZSCPYN(context, s, &source, 5, &desc, &in_place, indicators, 0), 1);
    EXPECT_EQ(std::vector<uint8_t>(room, room + 5), (std::vector<uint8_t>{3, 0, 1, 0, 2})) << "count, then bytes";
    EXPECT_EQ(in_place.length, 3);
    EXPECT_STREQ(long_room, "abcdef") << "a long text copied into place is the text";
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

// Which names may reach a server as identifiers, and which class names fetch UI strings, does not follow the
// process locale: a Latin-1 letter is no identifier letter under any locale.
TEST(SessionNames, ALocaleDoesNotChangeWhatIsAnIdentifier) {
    auto locales = std::filesystem::temp_directory_path() / ("qzs_locales_" + std::to_string(::getpid()));
    std::filesystem::create_directories(locales);
    std::string make = "localedef -i fr_FR -f ISO-8859-1 '" + (locales / "fr_FR.ISO-8859-1").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "localedef could not make a Latin-1 locale (the locales package)";
    ::setenv("LOCPATH", locales.c_str(), 1);
    const char* set = std::setlocale(LC_CTYPE, "fr_FR.ISO-8859-1");
    bool latin_letter = set && std::isalpha(0xE9);
    bool accented = qzs::is_identifier("caf\xE9"), plain = qzs::is_identifier("CAFE_1");
    std::setlocale(LC_CTYPE, "C");
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(locales);
    ASSERT_TRUE(latin_letter) << "the Latin-1 locale could not be set";
    EXPECT_FALSE(accented);
    EXPECT_TRUE(plain);
}

// The attributes give the store file's version tag, and an open mode of "r" gives a session that only reads.
TEST_F(FileSession, AttributesGiveTheFilesVersionAndTheModeIsTheCallers) {
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    qzsOpenOpts attributes{};
    attributes.flags = qzsOptFileVersion | qzsOptCodeVersion;
    EXPECT_EQ(_QZSGTA(context, s, &attributes), 1);
    EXPECT_STREQ(attributes.file_version, "QZS.2010204");
    EXPECT_STREQ(attributes.code_version, "QZS.2010204");
    EXPECT_EQ(_QZSCLS(context, s), 1);
    qzsOpenOpts o = options();
    o.flags |= qzsOptOpenMode;
    o.open_mode = "r";
    s = _QZSOPN(context, &o);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(_QZSTCR(context, s, "LOOSE", nullptr, nullptr), 0) << "nothing is written through a reading session";
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

// A class registered without a descriptor is a change like any other: it lasts once the session commits.
TEST_F(FileSession, AClassWithoutDescriptorLastsOnceCommitted) {
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    int id = _QZSTCR(context, s, "LOOSE", nullptr, nullptr);
    ASSERT_GT(id, 0);
    EXPECT_EQ(_QZSTCR(context, s, "LOOSE", "again", nullptr), id);
    _QZSCLS(context, s);  // uncommitted
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(_QZSTFD(context, s, "LOOSE"), 0);
    id = _QZSTCR(context, s, "LOOSE", nullptr, nullptr);
    ASSERT_GT(id, 0);
    EXPECT_EQ(_QZSCMT(context, s), 1);
    EXPECT_EQ(_QZSCLS(context, s), 1);
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(_QZSTFD(context, s, "LOOSE"), id);
    EXPECT_EQ(_QZSCLS(context, s), 1);
}

// The name hash keeps the first values of a (kind, name); kinds apart are apart even where their buckets meet, and
// taking an entry out keeps the order of the others. A session without a name cache finds and adds nothing.
TEST_F(FileSession, NameHashKeepsTheFirstValues) {
    qzsSession* s = open();
    ASSERT_NE(s, nullptr);
    uint32_t v1 = 0, v2 = 0;
    EXPECT_EQ(_QZSHIN(context, s, 100, "name", 5, 6), 1);
    EXPECT_EQ(_QZSHIN(context, s, 100, "name", 7, 8), 0);
    EXPECT_EQ(_QZSHFD(context, s, 100, "name", &v1, &v2), 1);
    EXPECT_EQ(v1, 5u);
    EXPECT_EQ(v2, 6u);
    EXPECT_EQ(_QZSHFD(context, s, 103, "name", &v1, &v2), 0) << "same group of buckets, another kind";
    EXPECT_EQ(_QZSHFA(context, s, 103, "name", 9, 0), 9u);
    EXPECT_EQ(_QZSHFA(context, s, 103, "name", 10, 0), 9u);
    EXPECT_EQ(_QZSHFA(context, s, 101, "name", 11, 0), 11u);
    // newest first: 101, 103, 100; take out the middle one
    EXPECT_EQ(qzs::cache_remove(s->names, &s->names_list, 103, "name"), 1);
    EXPECT_EQ(qzs::cache_remove(s->names, &s->names_list, 103, "name"), qzsNotFound);
    std::vector<uint32_t> order;
    for (qzsCacheEntry* e = s->names_list; e; e = e->next) {
        order.push_back(e->cls);
        if (e->next) {
            EXPECT_EQ(e->next->previous, e);
        }
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{101, 100}));
    EXPECT_EQ(_QZSHFD(context, s, 100, "name", &v1, &v2), 1);
    EXPECT_EQ(_QZSCLS(context, s), 1);

    qzsOpenOpts o = options();
    o.kind = qzsKindFile;
    qzsSession* plain = _QZSOPN(context, &o);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(_QZSHIN(context, plain, 100, "name", 5, 6), 0);
    EXPECT_EQ(_QZSHFD(context, plain, 100, "name", &v1, &v2), 0);
    EXPECT_EQ(_QZSHFA(context, plain, 100, "name", 5, 6), 0u);
    EXPECT_EQ(_QZSCLS(context, plain), 1);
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
