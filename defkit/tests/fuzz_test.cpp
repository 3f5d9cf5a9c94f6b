// Damaged resource files through the fuzz entry point: files made by defkit-rc, with their header, directory,
// name table and contents cut short or overwritten, and byte-level mutations of the whole file. A bounded,
// repeatable run; the sanitizer build checks that nothing is read or written out of bounds.
#include "fixture.h"

#include <objstore/objstore.h>

#include <random>

// Two tests hand broken input to this entry point and pass when it returns normally every time.
// The first damages one field inside a store and writes it back through the object store, so the
// bad bytes sit in a properly committed file; the second damages whole files and a serialized tree
// as plain bytes. Both draw from generators with fixed seeds, so the same build repeats the same
// rounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int damaged_fields = 250;
constexpr int mutated_files = 200;
constexpr int mutated_streams = 2000;

const std::string seed = QUERLINE_BINARY_DIR "/defkit/tests/corpus/sample.res";

// The return value is ignored, since coming back at all is the result being tested.
void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

/// Every long field of a store file, by id, read with the object store alone.
std::vector<int32_t> long_fields(yvContext* context, qziFile* store) {
    // Ids 0 to 199 are probed. A negative length leaves an id out, while a field of length 0 is
    // kept.
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < 200; ++id)
        if (_QZRLEN(context, store, id) >= 0) ids.push_back(id);
    return ids;
}

// Works on its own copy and applies one of four kinds of damage. Each place that takes a remainder
// by the size first handles empty input, which would otherwise divide by zero.
std::string damage(std::mt19937& random, std::string bytes) {
    switch (random() % 4) {
        case 0:
            // The new size is below the old one, so a string of 10 bytes ends with 0 to 9.
            bytes.resize(bytes.empty() ? 0 : random() % bytes.size());
            break;
        case 1:
            // Overwrites one to four bytes and keeps the length. The same position may be drawn
            // twice.
            for (int i = 0, n = 1 + int(random() % 4); i < n && !bytes.empty(); ++i)
                bytes[random() % bytes.size()] = char(random());
            break;
        case 2:
            // Inserts one to eight copies of a single byte, which shifts everything behind them.
            bytes.insert(bytes.empty() ? 0 : random() % bytes.size(), 1 + random() % 8, char(random()));
            break;
        default:
            // About one byte in sixteen becomes a value from 0 to 23.
            for (char& c : bytes)
                if (random() % 16 == 0) c = char(random() % 24);  // bytes that look like tags
            break;
    }
    return bytes;
}

TEST_F(ResourceTest, DamagedFieldsGiveErrorsNeverACrash) {
    std::string intact = read_file(seed);
    ASSERT_GT(intact.size(), 1000u) << "the seed is made by defkit-rc at build time";
    std::mt19937 random(20);
    int opened = 0;
    for (int round = 0; round < damaged_fields; ++round) {
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << intact; }
        qziFile* store = _QZROPN2(context, path.c_str(), nullptr, "w", "s", nullptr);
        ASSERT_NE(store, nullptr);
        std::vector<int32_t> ids = long_fields(context, store);
        ASSERT_FALSE(ids.empty());
        int32_t id = ids[random() % ids.size()];
        int32_t length = _QZRLEN(context, store, id);
        std::string bytes(size_t(length), 0);
        _QZRLRD(context, store, id, 0, length, bytes.data());
        bytes = damage(random, bytes);
        // Damage can change the length, so the old field is deleted and the new bytes are written
        // from offset 0. The commit and close must come before the file is read back below.
        _QZRLDS(context, store, id);
        _QZRLWR(context, store, id, 0, int32_t(bytes.size()), bytes.data());
        ASSERT_EQ(_QZRCMT(context, store), 1);
        ASSERT_EQ(_QZRCLS(context, store), 1);
        std::string damaged = read_file(path);
        run(damaged);
        // The file is also opened through the resource manager to count how many survive. Each one
        // that opens is closed again, and the errors are cleared so that they do not pile up over
        // the rounds.
        kazFile* file = open(path);
        if (file) ++opened, _KAZFCL(context, file);
        clear_errors();
    }
    EXPECT_GT(opened, 0) << "some damage leaves a file that opens";
    EXPECT_LT(opened, damaged_fields) << "and some is refused";
}

TEST_F(ResourceTest, MutatedFilesAndStreamsGiveErrorsNeverACrash) {
    std::string intact = read_file(seed);
    ASSERT_FALSE(intact.empty());
    std::mt19937 random(31);
    run(intact);
    run("");
    run(intact.substr(0, intact.size() / 2));
    for (int round = 0; round < mutated_files; ++round) run(damage(random, intact));
    // A small tree with a list of the numbers 0 to 4, a character value and a blob, so the stream
    // holds nested containers as well as plain values.
    kazNode* tree = _KAZNCR(context);
    _KAZNCT(context, tree, "r");
    _KAZNCL(context, tree, "r.l");
    for (int i = 0; i < 5; ++i) _KAZNSU4(context, tree, "r.l.@tail", uint32_t(i));
    _KAZNSC(context, tree, "r.c", "chars");
    _KAZNSB(context, tree, "r.b", 3, "abc");
    std::string stream;
    // The callback appends each chunk it is given, so stream is complete however many calls the
    // writer makes.
    _KAZSNW(
        context, tree, nullptr, &stream,
        [](yvContext*, void* user, uint32_t count, kazStreamWriter* writer) {
            static_cast<std::string*>(user)->append(reinterpret_cast<char*>(writer->data), count);
        },
        nullptr, kazStreamPlain);
    _KAZNDY(context, tree, nullptr);
    // The leading byte is added after the damage, so it stays intact in every round.
    for (int round = 0; round < mutated_streams; ++round) run("\xFF" + damage(random, stream));
}

}  // namespace
