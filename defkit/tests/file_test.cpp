// Resource files: the header, the directory, contents read back in another process, the compound kind, and the
// failures that must leave the committed state loadable.
#include "fixture.h"

#include <objstore/objstore.h>
#include <platform/base/notice.h>

#include <sys/wait.h>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// In-memory form of the object-map record that leads to the header long field. header_bytes loads
// one through the descriptor below and hands it back to the store; write_foreign_header fills one
// on the stack.
struct HeaderLink {
    char* name;
    uint32_t field;
};
// The offsets come from HeaderLink itself, so its members may be reordered freely, but a member
// added there needs a row here.
const qzsFieldD header_link_fields[] = {
    {"LFNAME", offsetof(HeaderLink, name), qzsTextP, nullptr, 0, 0, 0},
    {"LFID", offsetof(HeaderLink, field), qzsUb4, nullptr, 0, 0, 0},
};
// The 2 has to match the number of rows in header_link_fields, and the size has to be that of the
// struct the offsets refer to.
const qzsStrcD header_link_desc = {"QZSOBJMAP", 2, sizeof(HeaderLink), header_link_fields};

/// The header long field of a store file, read with the object store alone.
std::string header_bytes(yvContext* context, const std::string& path) {
    // On failure a short marker text comes back instead of an error. Both markers, 10 and 11
    // bytes, are far below the 310 bytes of a header, so the callers' size assertions catch them.
    qziFile* store = _QZROPN2(context, path.c_str(), nullptr, "r", "d", nullptr);
    if (!store) return "<no store>";
    qzsQPred predicate{};
    qzsQDesc query{1, 0, &predicate};
    _QZRQDS(context, &query, 1, "QZSOBJMAP", 1, "headerfield", qzsTextP, 0);
    alignas(8) uint8_t key[128];
    _QZRQCR(context, store, &query, qzrTypeObjectMap, key, sizeof key);
    void* object = nullptr;
    std::string bytes = "<no header>";
    // The field number is copied out of the loaded record, and the record is released before the
    // store it came from is closed.
    if (_QZRCLD(context, store, qzrTypeObjectMap, &object, &header_link_desc, nullptr, key) == 1) {
        uint32_t field = static_cast<HeaderLink*>(object)->field;
        int32_t length = _QZRLEN(context, store, int32_t(field));
        // A negative length is raised to 0 first; converted straight to size_t it would ask for an
        // enormous string.
        bytes.assign(size_t(std::max(length, 0)), 0);
        _QZRLRD(context, store, int32_t(field), 0, length, bytes.data());
        _QZRMOF(context, store, object, &header_link_desc);
    }
    _QZRCLS(context, store);
    return bytes;
}

/// Writes a store file whose header record names a header with another tag.
void write_foreign_header(yvContext* context, const std::string& path) {
    ASSERT_EQ(_QZRCRE(context, path.c_str(), nullptr, 0, 1, 0, 0, nullptr), 1);
    qziFile* store = _QZROPN2(context, path.c_str(), nullptr, "w", "d", nullptr);
    ASSERT_NE(store, nullptr);
    // The long field gets its number first, because the record stored next has to name it.
    int32_t field = _QZRLID(context, store);
    HeaderLink link{const_cast<char*>("headerfield"), uint32_t(field)};
    ASSERT_EQ(_QZRCST(context, store, qzrTypeObjectMap, &link, &header_link_desc), 1);
    // The buffer has the full length of a real header, so a reader cannot turn it down for being
    // short. The seven letters take the place of RESFILE and byte 7 stays zero.
    std::string header(310, 0);
    header.replace(0, 7, "NOTMINE");
    ASSERT_EQ(_QZRLWR(context, store, field, 0, 310, header.data()), 1);
    ASSERT_EQ(_QZRCMT(context, store), 1);
    ASSERT_EQ(_QZRCLS(context, store), 1);
}

/// Rewrites the directory long field of a committed resource file, with the object store alone.
void rewrite_directory(yvContext* context, const std::string& path, const std::function<void(std::string&)>& change);

// Reads four bytes, highest first: 00 00 01 02 gives 258. The step through uint8_t matters where
// char is signed, since 0x80 would otherwise widen to 0xFFFFFF80. Nothing checks the range, so the
// caller must know that at + 4 bytes exist.
uint32_t be32(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return uint32_t(uint8_t(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Finds the directory through the header, hands its bytes to the callback and commits what the
// callback leaves. header_bytes opens and closes the store by itself, so its reading handle is
// gone before the writing one is opened.
void rewrite_directory(yvContext* context, const std::string& path, const std::function<void(std::string&)>& change) {
    std::string header = header_bytes(context, path);
    ASSERT_GE(header.size(), 310u);
    // The header ids start at byte 8 and take four bytes each, so id 1 lies at 8 + 4 * 1 = 12.
    int32_t field = int32_t(be32(header, 12));  // header id 1: the directory
    qziFile* store = _QZROPN2(context, path.c_str(), nullptr, "w", "d", nullptr);
    ASSERT_NE(store, nullptr);
    std::string bytes(size_t(std::max(_QZRLEN(context, store, field), 0)), 0);
    ASSERT_EQ(_QZRLRD(context, store, field, 0, int32_t(bytes.size()), bytes.data()), 1);
    // The callback may change the length too, as the write below takes the size afresh. An
    // assertion failing inside the callback leaves just the callback; the bytes are still written
    // back.
    change(bytes);
    _QZRLDS(context, store, field);
    ASSERT_EQ(_QZRLWR(context, store, field, 0, int32_t(bytes.size()), bytes.data()), 1);
    ASSERT_EQ(_QZRCMT(context, store), 1);
    ASSERT_EQ(_QZRCLS(context, store), 1);
}

// Kept at namespace scope because the hook is a plain function with nowhere to carry state. A test
// that uses it has to clear it first.
std::vector<std::string> notices;
// Copies both views into a string of its own, as they need not outlive the call. Joining them with
// a bar lets one comparison check caption and text.
void remember_notice(std::string_view caption, std::string_view text) {
    notices.push_back(std::string(caption) + "|" + std::string(text));
}

// Adds a sample tree and a read-back helper to the base fixture, which supplies the context, the
// root node and the paths used here.
class FileTest : public ResourceTest {
  protected:
    /// A small window tree with two texts.
    void window(kazNode* node, const char* title) {
        // The order counts: the views list must exist before @tail can add an element to it, and
        // that element must exist before @last can reach it. The serial test of string counts
        // relies on exactly two texts, the title and the label.
        _KAZNCT(context, node, "");
        yvString text{const_cast<char*>(title), yvMeasured, 2000};
        _KAZNSS(context, node, "title", &text);
        _KAZNSU2(context, node, "width", 320);
        _KAZNCL(context, node, "views");
        _KAZNCT(context, node, "views.@tail");
        yvString label{const_cast<char*>("OK"), yvMeasured, 2000};
        _KAZNSS(context, node, "views.@last.label", &label);
    }
    // Reads a resource into a fresh node and returns its description. A failure becomes text as
    // well, for instance <code 5>, so a comparison with the expected tree fails and shows the
    // status. It works through the member context, which matters to the test that forks.
    std::string saved(kazFile* file, const char* name, const char* type) {
        kazNode* back = _KAZNCR(context);
        int status = _KAZRGC(context, file, name, type, back, "");
        std::string text = status == 0 ? describe(back) : "<code " + std::to_string(status) + ">";
        _KAZNDY(context, back, nullptr);
        return text;
    }
};

TEST_F(FileTest, ANewFileCarriesItsHeaderOnlyOnceCommitted) {
    kazFile* file = create(path);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    EXPECT_FALSE(std::filesystem::exists(path)) << "closed before its first commit: deleted";

    file = create(path);
    ASSERT_NE(file, nullptr);
    _KAZFSD(context, file, "a description");
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    std::string header = header_bytes(context, path);
    ASSERT_EQ(header.size(), 310u);
    // The length is passed explicitly because the text contains a zero byte, at which a string
    // built from the bare literal would end.
    EXPECT_EQ(header.substr(0, 8), std::string("RESFILE\0", 8));
    // A two-byte number, high byte first. It follows the ten header ids, which fill bytes 8 to 47.
    EXPECT_EQ(uint8_t(header[48]) << 8 | uint8_t(header[49]), 2);
    EXPECT_NE(be32(header, 8), 0u);   // the node-name table
    EXPECT_NE(be32(header, 12), 0u);  // the directory
    // Ids 2 to 9 lie at bytes 16 to 44 and are unused in a fresh file.
    for (size_t id = 2; id < 10; ++id) EXPECT_EQ(be32(header, 8 + 4 * id), 0u);
    EXPECT_EQ(header.substr(50, 14), std::string("a description\0", 14));
    EXPECT_EQ(header.substr(306, 4), std::string("US\0\0", 4));

    file = open(path);
    ASSERT_NE(file, nullptr);
    // Shorter than the stored text on purpose: ten bytes hold nine characters and the terminator.
    char description[10];
    EXPECT_EQ(_KAZFGD(context, file, sizeof description, description), 0);
    EXPECT_STREQ(description, "a descrip");
    // Both outputs start with values the call would not produce, so the test can tell that the
    // count is set to 0 while the list pointer is left alone. The pointer is merely compared,
    // never followed.
    uint16_t count = 7;
    kazEntryHeader* untouched = reinterpret_cast<kazEntryHeader*>(this);
    EXPECT_EQ(_KAZRLST(context, file, &count, &untouched), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, reinterpret_cast<kazEntryHeader*>(this));
    EXPECT_EQ(_KAZFCL(context, file), 0);
}

// Once a first commit exists, cancelling must undo both a replaced content and an added entry.
// Here the second window and the entry extra vanish, leaving one resource with the first window.
TEST_F(FileTest, AfterItsFirstCommitANewFileIsShadowed) {
    kazFile* file = create(path);
    ASSERT_EQ(_KAZRCR(context, file, "main", "window"), 0);
    window(root, "first");
    ASSERT_EQ(_KAZRSC(context, file, "main", "window", root, ""), 0);
    ASSERT_EQ(_KAZFCO(context, file), 0);
    std::string committed = describe(root);
    kazNode* other = _KAZNCR(context);
    window(other, "second");
    ASSERT_EQ(_KAZRSC(context, file, "main", "window", other, ""), 0);
    ASSERT_EQ(_KAZRCR(context, file, "extra", "window"), 0);
    _KAZNDY(context, other, nullptr);
    EXPECT_EQ(_KAZFCA(context, file), 0);
    EXPECT_EQ(saved(file, "main", "window"), committed);
    EXPECT_EQ(_KAZRNO(context, file), 1);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(FileTest, TheLastStopClosesWhatIsStillOpen) {
    kazFile* file = create(path);
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    // Two readers of one file and a writer with no commit are left open, so the stop has to deal
    // with both cases: the committed file stays and the other one is deleted.
    ASSERT_NE(open(path), nullptr);
    ASSERT_NE(open(path), nullptr) << "readers share";
    ASSERT_NE(create((dir / "never-committed.res").string()), nullptr);
    // The root is destroyed before the stop and made anew after the restart, so no node from
    // before the stop is used after it.
    _KAZNDY(context, root, nullptr);
    _KAZSD(context);
    EXPECT_EQ(context->slot[yvSlotResources], nullptr);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir / "never-committed.res"));
    ASSERT_EQ(_KAZSU(context, nullptr), 0);  // for the fixture's own stop
    root = _KAZNCR(context);
}

TEST_F(FileTest, ListingFollowsTheHashBuckets) {
    // bucket = (h(name) OR h(type)) mod 101, h(s) = 5 s[0] - length: ab and ac with x share bucket 5, b with x
    // and ab with y bucket 13. A bucket lists its newest entry first.
    kazFile* file = create(path);
    // Worked through for ab and x: 5 * 97 - 2 = 483 and 5 * 120 - 1 = 599, their OR is 1015, and
    // 1015 mod 101 is 5. For b and x, 489 OR 599 is 1023, which gives 13.
    for (const char* name : {"ab", "b", "ac"}) ASSERT_EQ(_KAZRCR(context, file, name, "x"), 0);
    ASSERT_EQ(_KAZRCR(context, file, "ab", "y"), 0);
    auto listing = [&](kazFile* f) {
        kazEntryHeader entries[8];
        std::vector<std::string> out;
        // The call returns how many headers it filled in, starting from position 0 and at most
        // eight.
        for (uint16_t i = 0, n = _KAZRLH(context, f, 0, entries, 8); i < n; ++i)
            out.push_back(std::string(entries[i].name) + "/" + entries[i].type);
        return out;
    };
    // Bucket 5 comes before bucket 13. In each, the later creation leads: ac was made after ab,
    // and ab with type y after b.
    EXPECT_EQ(listing(file), (std::vector<std::string>{"ac/x", "ab/x", "ab/y", "b/x"}));
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    file = open(path);
    // The buckets keep their order, but the entries within each are reversed, so callers cannot
    // rely on one listing order across a close and an open.
    EXPECT_EQ(listing(file), (std::vector<std::string>{"ab/x", "ac/x", "b/x", "ab/y"})) << "a reload turns buckets";
    _KAZFCL(context, file);
}

// A receives 0, B 1 and, although A is gone by then, C receives 2: a released serial is not handed
// out again.
TEST_F(FileTest, SerialsOnlyGrow) {
    kazFile* file = create(path);
    ASSERT_EQ(_KAZRCR(context, file, "A", "t"), 0);
    ASSERT_EQ(_KAZRCR(context, file, "B", "t"), 0);
    ASSERT_EQ(_KAZRDY(context, file, "A", "t"), 0) << "a content never written is no obstacle";
    ASSERT_EQ(_KAZRCR(context, file, "C", "t"), 0);
    kazEntryHeader entries[4];
    ASSERT_EQ(_KAZRLH(context, file, 0, entries, 4), 2);
    std::map<std::string, uint32_t> serials;
    for (auto& e : entries) serials[e.name] = e.serial;
    EXPECT_EQ(serials["B"], 1u);
    EXPECT_EQ(serials["C"], 2u);
    EXPECT_EQ(_KAZRCR(context, file, "B", "t"), kazResourceExists);
    EXPECT_EQ(_KAZRRN(context, file, "B", "t", "C", "t"), kazResourceExists);
    EXPECT_EQ(_KAZRRN(context, file, "D", "t", "X", "t"), kazNoResource);
    // Setting B to 100 moves the next serial past it, so E gets 101. Setting C to 3 does not pull
    // it back, so F gets 102. That leaves C 3, B 100, E 101 and F 102.
    ASSERT_EQ(_KAZYSRI(context, file, "B", "t", 100), 0);
    ASSERT_EQ(_KAZRCR(context, file, "E", "t"), 0);
    ASSERT_EQ(_KAZYSRI(context, file, "C", "t", 3), 0);
    ASSERT_EQ(_KAZRCR(context, file, "F", "t"), 0);
    kazSerialCount* list = nullptr;
    uint16_t count_ = 0;
    ASSERT_EQ(_KAZYSNL(context, file, &count_, &list), 0);
    // Sorted because the order of the returned list is not what is tested. The list is the
    // caller's to release, which happens after the comparison.
    std::vector<uint32_t> got;
    for (uint16_t i = 0; i < count_; ++i) got.push_back(list[i].serial);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<uint32_t>{3, 100, 101, 102}));
    _KAZCFR(context, list);
    // Four resources are left, so starting at position 4 is past the last one and yields none.
    EXPECT_EQ(_KAZRLH(context, file, 4, entries, 4), 0);
    _KAZFCL(context, file);
}

// A holds serial 0 and B serial 1, which makes 2 the next one. The damaged files below are built
// around these three numbers.
TEST_F(FileTest, NoTwoResourcesShareASerial) {
    kazFile* file = create(path);
    ASSERT_EQ(_KAZRCR(context, file, "A", "t"), 0);
    ASSERT_EQ(_KAZRCR(context, file, "B", "t"), 0);
    EXPECT_EQ(_KAZYSRI(context, file, "B", "t", 0), kazResourceExists) << "A's group";
    EXPECT_EQ(_KAZYSRI(context, file, "B", "t", 1), 0) << "its own";
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);

    // A stored directory in which two resources share a group, or one lies at or above the next serial, is damage.
    std::string good = path + ".good";
    // Every case starts from this copy, so the damage done in one does not carry over to the next.
    std::filesystem::copy_file(path, good);
    struct Case {
        const char* what;
        uint32_t serial_of_b;
    } cases[] = {{"a serial twice", 0}, {"a serial at the next one", 2}, {"a serial above it", 7}};
    for (const Case& k : cases) {
        std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
        rewrite_directory(context, path, [&](std::string& bytes) {
            // Looks for the length byte 2, the letter B and the terminator; the length counts the
            // terminator. The literal is split because B is a hex digit and would otherwise be
            // taken into the escape.
            for (size_t at = 4; at + 5 <= bytes.size(); ++at)  // the serial item of the entry named B
                if (bytes.compare(at, 3,
                                  std::string("\x02"
                                              "B\0",
                                              3)) == 0) {
                    // Adds up to 13 bytes past the match: three for the name, three for the type,
                    // two for the absent description and five for the content id.
                    size_t item = at + 3 + 3 + 2 + 5;  // past name, type "t", no description, content id
                    // Checks the item's leading byte before anything is overwritten, so a change
                    // in the entry layout stops here instead of damaging some other item.
                    ASSERT_EQ(bytes[item], '\x06');
                    // Writes the serial highest byte first, so 7 becomes 00 00 00 07.
                    for (int i = 0; i < 4; ++i) bytes[item + 1 + i] = char(k.serial_of_b >> (24 - 8 * i));
                    return;
                }
            FAIL() << "no entry B";
        });
        // Without this, last_pushed could report the error left by the previous case.
        clear_errors();
        EXPECT_EQ(open(path), nullptr) << k.what;
        EXPECT_EQ(last_pushed(), kazStoreFailed) << k.what;
    }
    // The control case: with the original bytes back in place the file opens, so the refusals
    // above come from the changed serial.
    std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
    kazFile* reopened = open(path);
    ASSERT_NE(reopened, nullptr) << "the untouched file opens";
    EXPECT_EQ(_KAZRNO(context, reopened), 2);
    _KAZFCL(context, reopened);
}

TEST_F(FileTest, ADirectoryLargerThanItsReadBufferReadsBackWhole) {
    kazFile* file = create(path);
    const int count = 300;  // of about 160 bytes each: the directory is read in three buffers
    // Pads the number to 31 characters, the longest stored name. The digits come first and the
    // padding is a letter, so 7 and 70 still give different names.
    auto name = [](int i) {
        std::string n = std::to_string(i);
        return n + std::string(31 - n.size(), 'n');
    };
    for (int i = 0; i < count; ++i) {
        std::string n = name(i);
        ASSERT_EQ(_KAZRCR(context, file, n.c_str(), std::string(31, 't').c_str()), 0);
        // 31 characters of name and 48 more make 79, the longest description kept whole, which
        // with its terminator fills the 80-byte buffer used for reading back.
        ASSERT_EQ(_KAZRSD(context, file, n.c_str(), std::string(31, 't').c_str(), (n + std::string(48, 'd')).c_str()),
                  0);
    }
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    kazFile* reopened = open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(_KAZRNO(context, reopened), count);
    for (int i = 0; i < count; ++i) {
        char description[80] = {};
        ASSERT_EQ(
            _KAZRGD(context, reopened, name(i).c_str(), std::string(31, 't').c_str(), sizeof description, description),
            0)
            << i;
        EXPECT_EQ(std::string(description), name(i) + std::string(48, 'd'));
    }
    _KAZFCL(context, reopened);
}

// Names of 40, 35 and 31 letters all meet in one entry, so the cut applies to lookups as well as
// to creation. Descriptions are cut to 79 characters in the same way.
TEST_F(FileTest, NamesAreCutToTheirStoredLength) {
    kazFile* file = create(path);
    std::string long_name(40, 'n'), other(35, 'n');
    ASSERT_EQ(_KAZRCR(context, file, long_name.c_str(), "t"), 0);
    EXPECT_EQ(_KAZRCR(context, file, other.c_str(), "t"), kazResourceExists) << "the same 31 characters";
    EXPECT_EQ(_KAZRSD(context, file, long_name.c_str(), "t", std::string(100, 'd').c_str()), 0);
    char description[100];
    ASSERT_EQ(_KAZRGD(context, file, std::string(31, 'n').c_str(), "t", sizeof description, description), 0);
    EXPECT_EQ(std::string(description).size(), 79u);
    // No file is passed here: the search goes by name and type alone and finds the open file that
    // holds the resource.
    EXPECT_EQ(_KAZRFF(context, other.c_str(), "t"), file);
    _KAZFCL(context, file);
}

TEST_F(FileTest, AnotherProcessReadsBackEqualTrees) {
    kazFile* file = create(path);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> expected;
    for (int r = 0; r < 129; ++r) {
        std::string name = "res" + std::to_string(r);
        ASSERT_EQ(_KAZRCR(context, file, name.c_str(), "window"), 0);
        kazNode* tree = _KAZNCR(context);
        window(tree, ("window " + std::to_string(r)).c_str());
        // One resource in the middle is made much larger than its neighbours, with a long list, a
        // binary value and a long text, so that contents of very different sizes are read back
        // from one file.
        if (r == 64) {
            _KAZNCL(context, tree, "lines");
            for (int i = 0; i < 101; ++i) {
                std::string line = "line " + std::to_string(i);
                yvString text{line.data(), uint16_t(line.size()), 2000};
                _KAZNSS(context, tree, "lines.@tail", &text);
            }
            std::string blob(9000, 0);
            // Since 7 is odd, the values run through all 256 bytes before repeating, zeros
            // included. Handling the blob as text would cut it short at its first byte.
            for (size_t i = 0; i < blob.size(); ++i) blob[i] = char(i * 7);
            _KAZNSB(context, tree, "picture", uint32_t(blob.size()), blob.data());
            std::string long_text(5000, 'L');
            yvString text{long_text.data(), uint16_t(long_text.size()), 2000};
            _KAZNSS(context, tree, "long", &text);
        }
        ASSERT_EQ(_KAZRSC(context, file, name.c_str(), "window", tree, ""), 0) << name;
        expected.push_back(describe(tree));
        _KAZNDY(context, tree, nullptr);
    }
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);

    std::string report = (dir / "child.txt").string();
    // The file is committed and closed before the fork, so the child has to load everything from
    // disk, through a context that it creates itself.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        yvContext* other = _YVCNC();
        int status = _KAZSU(other, nullptr);
        kazFileOptions options{kazFilePath, path.c_str(), 0, nullptr, nullptr, 0};
        kazFile* reader = status == 0 ? _KAZFOP(other, &options) : nullptr;
        std::ofstream out(report);
        // saved and describe use the member context, so the child's own is swapped in for the loop
        // and swapped out again afterwards.
        std::swap(context, other);
        // With no reader the loop writes nothing and the child exits with 3, which the parent's
        // status check reports.
        for (int r = 0; reader && r < 129; ++r) {
            std::string name = "res" + std::to_string(r);
            out << saved(reader, name.c_str(), "window") << "\n";
        }
        std::swap(context, other);
        // Closed by hand because _exit neither runs destructors nor flushes streams. Leaving
        // through _exit also keeps the child from running on into the parent's part of the test.
        out.close();
        ::_exit(reader ? 0 : 3);
    }
    int status = 0;
    // Waiting first makes sure the report is complete before it is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(report);
    std::string line;
    for (int r = 0; r < 129; ++r) {
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, expected[size_t(r)]) << r;
    }
    kazFile* reopened = open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(_KAZRNO(context, reopened), 129);
    uint16_t count = 0;
    kazEntryHeader* entries = nullptr;
    ASSERT_EQ(_KAZRLST(context, reopened, &count, &entries), 0);
    ASSERT_EQ(count, 129);
    uint32_t strings = 0;
    // The large window counts 2 + 101 + 1 = 104 texts and the other 128 have two each, 360 in all.
    // The binary value is not counted.
    for (uint16_t i = 0; i < count; ++i) strings += entries[i].strings;
    EXPECT_EQ(strings, 128u * 2 + 104) << "two texts a window, and 101 lines and a long text more";
    _KAZCFR(context, entries);
    _KAZFCL(context, reopened);
}

TEST_F(FileTest, ACompoundFileKeepsTheStoreInItsContentsStream) {
    kazFile* file = create(path, kazFileKind, "OLE2STG");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_KAZRCR(context, file, "main", "window"), 0);
    window(root, "in a compound file");
    ASSERT_EQ(_KAZRSC(context, file, "main", "window", root, ""), 0);
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFCL(context, file), 0);
    // Needs the gsf program on the machine. Its error output is merged in, so a failure message
    // shows why the listing lacks the stream.
    std::string listing = output_of("gsf list '" + path + "' 2>&1");
    EXPECT_NE(listing.find("CONTENTS"), std::string::npos) << listing;
    file = open(path);
    ASSERT_NE(file, nullptr) << "recognised by its signature";
    EXPECT_EQ(saved(file, "main", "window"), describe(root));
    _KAZFCL(context, file);
}

// Three refusals must stay distinguishable: a store without the header record pushes nothing, a
// header with a foreign tag pushes its own code, and a path that cannot be opened pushes the store
// error. The plain store comes first because its check needs an empty error list.
TEST_F(FileTest, WhatIsNotAResourceFileIsRefused) {
    std::string plain = (dir / "plain.qzs").string();
    ASSERT_EQ(_QZRCRE(context, plain.c_str(), nullptr, 0, 1, 0, 0, nullptr), 1);
    EXPECT_EQ(open(plain), nullptr);
    EXPECT_TRUE(pushed().empty()) << "a store without a resource header: nothing pushed";
    std::string foreign = (dir / "foreign.qzs").string();
    write_foreign_header(context, foreign);
    EXPECT_EQ(open(foreign), nullptr);
    EXPECT_EQ(last_pushed(), kazNotResourceFile);
    // Zeroed options carry no path, which is refused with a code of its own.
    kazFileOptions options{};
    EXPECT_EQ(_KAZFOP(context, &options), nullptr);
    EXPECT_EQ(last_pushed(), kazNoPath);
    EXPECT_EQ(open((dir / "missing.res").string()), nullptr);
    EXPECT_EQ(last_pushed(), kazStoreFailed);
}

// Starts each test with a closed file holding one committed window. The root node still contains
// that window, and committed holds its description for later comparison.
class CommittedFileTest : public FileTest {
  protected:
    void SetUp() override {
        FileTest::SetUp();
        kazFile* file = create(path);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(_KAZRCR(context, file, "main", "window"), 0);
        window(root, "committed");
        ASSERT_EQ(_KAZRSC(context, file, "main", "window", root, ""), 0);
        committed = describe(root);
        ASSERT_EQ(_KAZFCO(context, file), 0);
        ASSERT_EQ(_KAZFCL(context, file), 0);
        // Errors pushed during the preparation must not show up in a test's own checks.
        clear_errors();
    }
    std::string committed;
};

TEST_F(CommittedFileTest, AContentIsPlacedAtItsTargetPath) {
    kazFile* file = open(path);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(_KAZNCL(context, root, "stack"), nullptr);
    ASSERT_NE(_KAZNSU1(context, root, "stack.@tail", 1), nullptr);
    // The list starts with one element. @TAIL makes it two, @HEAD puts a third in front, and the
    // call with a null path on the list itself appends a fourth.
    ASSERT_EQ(_KAZRGC(context, file, "main", "window", root, "stack.@TAIL"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "stack"), 2);
    EXPECT_EQ(describe(_KAZNFD(context, root, "stack.@last")), committed);
    ASSERT_EQ(_KAZRGC(context, file, "main", "window", root, "stack.@HEAD"), 0);
    EXPECT_EQ(describe(_KAZNFD(context, root, "stack.@first")), committed);
    ASSERT_EQ(_KAZRGC(context, file, "main", "window", _KAZNFD(context, root, "stack"), nullptr), 0);
    EXPECT_EQ(_KAZNNC(context, root, "stack"), 4) << "a list with no path gains a last element";
    EXPECT_EQ(describe(_KAZNFD(context, root, "stack.@last")), committed);
    EXPECT_EQ(_KAZRGC(context, file, "main", "window", root, "stack.1"), kazNoNode)
        << "the target is destroyed first, so no element is left to fill";
    // The lower-case keyword is refused here, although the node calls above accept stack.@tail.
    EXPECT_EQ(_KAZRGC(context, file, "main", "window", root, "stack.@tail"), kazBadPath) << "keywords in upper case";
    EXPECT_EQ(_KAZRGC(context, file, "main", "window", root, "missing.child"), kazBadPath);
    EXPECT_EQ(_KAZRGC(context, file, "main", "window", root, "stack."), kazBadPath);
    ASSERT_EQ(_KAZRGC(context, file, "main", "window", root, "copy"), 0);
    // Names are matched without regard to case, so the tree is still found as copy afterwards.
    ASSERT_EQ(_KAZRGC(context, file, "main", "window", root, "Copy"), 0) << "replaces the node of that name";
    EXPECT_EQ(describe(_KAZNFD(context, root, "copy")), committed);
    EXPECT_EQ(_KAZRGC(context, file, "absent", "window", root, "x"), kazNoResource);
    _KAZFCL(context, file);
}

TEST_F(CommittedFileTest, ReadOnlyFilesRefuseEveryChange) {
    kazFile* file = open(path);
    ASSERT_NE(file, nullptr);
    // The read-only check comes before any lookup: x does not exist, yet the calls that name it
    // report kazNotWritable and not a missing resource.
    EXPECT_EQ(_KAZRCR(context, file, "x", "t"), kazNotWritable);
    EXPECT_EQ(_KAZRDY(context, file, "main", "window"), kazNotWritable);
    EXPECT_EQ(_KAZRRN(context, file, "x", "t", "main", "window"), kazNotWritable);
    EXPECT_EQ(_KAZRSC(context, file, "main", "window", root, ""), kazNotWritable);
    EXPECT_EQ(_KAZRSD(context, file, "main", "window", "d"), kazNotWritable);
    EXPECT_EQ(_KAZYSRI(context, file, "main", "window", 5), kazNotWritable);
    // The code seen afterwards is the one pushed by the call before the commit.
    EXPECT_EQ(_KAZFCO(context, file), 1);
    EXPECT_EQ(last_pushed(), kazNotWritable) << "the commit itself pushes nothing";
    EXPECT_EQ(saved(file, "main", "window"), committed);
    _KAZFCL(context, file);
}

TEST_F(CommittedFileTest, AContentThatCannotBeWrittenLeavesTheOldOne) {
    kazFile* file = open(path, true);
    ASSERT_NE(file, nullptr);
    kazNode* bad = _KAZNCR(context);
    window(bad, "never stored");
    _KAZNSD(context, bad, "views.@last.value", 3);  // a node with no stored form
    // Two ways to fail, a tree holding a value that cannot be stored and a source path that does
    // not exist. The commit afterwards must not make either half-finished attempt permanent, hence
    // the check after reopening.
    EXPECT_NE(_KAZRSC(context, file, "main", "window", bad, ""), 0);
    EXPECT_NE(_KAZRSC(context, file, "main", "window", bad, "absent"), 0);
    _KAZNDY(context, bad, nullptr);
    EXPECT_EQ(saved(file, "main", "window"), committed) << "texts and content as before";
    ASSERT_EQ(_KAZFCO(context, file), 0);
    _KAZFCL(context, file);
    file = open(path);
    EXPECT_EQ(saved(file, "main", "window"), committed);
    _KAZFCL(context, file);
}

TEST_F(CommittedFileTest, CancelAndAnUncommittedCloseKeepTheCommittedState) {
    kazFile* file = open(path, true);
    ASSERT_NE(file, nullptr);
    kazNode* other = _KAZNCR(context);
    window(other, "changed but not committed");
    ASSERT_EQ(_KAZRSC(context, file, "main", "window", other, ""), 0);
    ASSERT_EQ(_KAZRCR(context, file, "extra", "window"), 0);
    EXPECT_EQ(_KAZFCA(context, file), 0);
    EXPECT_EQ(_KAZRNO(context, file), 1);
    EXPECT_EQ(saved(file, "main", "window"), committed);
    // Storing again after the cancel leaves a fresh uncommitted change, this time dropped by the
    // close.
    ASSERT_EQ(_KAZRSC(context, file, "main", "window", other, ""), 0);
    _KAZNDY(context, other, nullptr);
    _KAZFCL(context, file);  // shadowed: the changes never reach the file
    file = open(path);
    EXPECT_EQ(saved(file, "main", "window"), committed);
    _KAZFCL(context, file);
}

TEST_F(CommittedFileTest, TooManyEntriesAreRefusedBeforeAnythingStoredChanges) {
    kazFile* file = open(path, true);
    ASSERT_NE(file, nullptr);
    // Together with main this makes 4097 entries. Creating them succeeds; it is the commit that
    // refuses, and the reopened file still has its single resource.
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(_KAZRCR(context, file, ("r" + std::to_string(i)).c_str(), "t"), 0);
    EXPECT_EQ(_KAZFCO(context, file), 1);
    _KAZFCL(context, file);
    file = open(path);
    EXPECT_EQ(_KAZRNO(context, file), 1);
    EXPECT_EQ(saved(file, "main", "window"), committed);
    _KAZFCL(context, file);
}

TEST_F(CommittedFileTest, RenameRefusesAnExistingTargetAndPendingChanges) {
    std::string taken = (dir / "taken.res").string();
    { std::ofstream(taken) << "keep me"; }
    kazFile* file = open(path, true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(_KAZFRN(context, file, taken.c_str()), 1);
    EXPECT_EQ(last_pushed(), kazRenameRefused);
    EXPECT_EQ(read_file(taken), "keep me");
    EXPECT_EQ(saved(file, "main", "window"), committed) << "still works on the old path";
    // The uncommitted entry is what blocks the next rename. Once it is committed, the same call
    // goes through and the open file carries on under the new path.
    ASSERT_EQ(_KAZRCR(context, file, "extra", "t"), 0);
    std::string moved = (dir / "moved.res").string();
    clear_errors();
    EXPECT_EQ(_KAZFRN(context, file, moved.c_str()), 1);
    // The order is part of the check: the general store failure first, then the store's own code,
    // cut to 16 bits for the comparison.
    EXPECT_EQ(pushed(), (std::vector<int>{kazStoreFailed, uint16_t(qzsUncommitted)}));
    ASSERT_EQ(_KAZFCO(context, file), 0);
    ASSERT_EQ(_KAZFRN(context, file, moved.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(saved(file, "main", "window"), committed);
    _KAZFCL(context, file);
}

TEST_F(CommittedFileTest, CopyReportsItsFailuresInANotice) {
    notices.clear();
    base::NoticeHook previous = base::set_notice_hook(remember_notice);
    kazFile* file = open(path, true);
    ASSERT_NE(file, nullptr);
    // The parent directories do not exist, so the copy already fails when opening its target.
    std::string nowhere = (dir / "no" / "such" / "dir.res").string();
    EXPECT_EQ(_KAZFCPY(context, file, nowhere.c_str()), -2);
    EXPECT_EQ(last_pushed(), kazCopyFailed);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "KZ Error|Open failed on " + nowhere + " \n");
    EXPECT_EQ(_KAZFCPY(context, file, path.c_str()), -2) << "a file is never copied onto itself";
    // On Linux this device can be opened but rejects writes as if the disk were full, which
    // reaches the write failure and not the open failure tested above.
    EXPECT_EQ(_KAZFCPY(context, file, "/dev/full"), -2);
    EXPECT_EQ(notices.back(), "KZ Error|Write failed in skazfcp().");
    EXPECT_EQ(saved(file, "main", "window"), committed) << "the file goes on at its old path";
    std::string copy = (dir / "copy.res").string();
    ASSERT_EQ(_KAZFCPY(context, file, copy.c_str()), 0);
    // After a successful copy the open file belongs to the new path. Removing main and committing
    // therefore empties the copy, while the file at the old path keeps its window.
    ASSERT_EQ(_KAZRDY(context, file, "main", "window"), 0);
    ASSERT_EQ(_KAZFCO(context, file), 0);
    _KAZFCL(context, file);
    base::set_notice_hook(previous);
    file = open(path);
    EXPECT_EQ(saved(file, "main", "window"), committed) << "the change went to the copy";
    _KAZFCL(context, file);
    file = open(copy);
    EXPECT_EQ(_KAZRNO(context, file), 0);
    _KAZFCL(context, file);
}

}  // namespace
