// Bind tables and bind-table lists: the packed form, checked by an outside decoder and cut at every length, the
// binding records, and the lists of the sample definition.
#include "termdef_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Decodes a packed binding set with Python's struct module, independently of the library.
constexpr const char* decoder = R"(
import struct, sys
d = open(sys.argv[1], 'rb').read()
n, = struct.unpack_from('>I', d, 0)
o = 4
out = [str(len(d)), str(n)]
for i in range(n):
    v, = struct.unpack_from('>h', d, o); o += 2
    parts = [str(v)]
    for j in range(2):
        l, cs = struct.unpack_from('>II', d, o); o += 8
        t = d[o:o + l].decode(); o += l
        again, = struct.unpack_from('>I', d, o); o += 4
        parts.append(t + '/' + str(cs) + ('' if again == l else '!'))
    out.append(' '.join(parts))
print(';'.join(out) + (';' if o == len(d) else ';trailing bytes'))
)";

// Returns what the script prints on standard output. The exit status is not looked at, so a script
// that fails, or a pipe that cannot be opened, shows up as text that differs from the expected
// line.
std::string run_decoder(const std::filesystem::path& dir, const std::string& blob) {
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the command starts.
    std::ofstream(dir / "decode.py") << decoder;
    std::ofstream(dir / "blob.bin", std::ios::binary) << blob;
    std::string command = "python3 " + (dir / "decode.py").string() + " " + (dir / "blob.bin").string();
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// The size is 4 bytes of count plus two bindings of 27: 2 for the value, 8 + 1 + 4 for the
// one-letter key string with its leading length, character set and trailing length, and 8 + 0 + 4
// for the empty name. That gives 4 + 2 * 27 = 58.
TEST_F(GeneratorTest, TheBlobOfTwoBindingsIsFiftyEightBytesAndEveryCutOfItFailsCleanly) {
    action("k", "x", 7);
    bind("k", "x", "A");
    bind("k", "x", "B");
    kazFile* file = create("blob.res");
    ASSERT_EQ(generate(file, "k"), 0) << text();
    // The table goes back into a plain tree rather than through the loader, so that the packed
    // bytes themselves can be taken out and cut.
    kazNode* read = _KAZNCR(context);
    ASSERT_EQ(_KAZRGC(context, file, "dev-fam-k", "bindtable", read, "blob"), 0);
    uint32_t size = 0;
    void* bytes = nullptr;
    ASSERT_EQ(_KAZNGB(context, read, "blob", &size, &bytes), 0);
    const std::string blob(static_cast<char*>(bytes), size);
    // The string above holds its own copy, so the buffer handed out by the library can be given
    // back here.
    _KAZCFR(context, bytes);
    EXPECT_EQ(run_decoder(dir, blob), "58;2;7 A/0 /0;7 B/0 /0;\n");

    // The bound is inclusive: 59 rounds, where cuts 0 to 57 must fail and only the last, the whole
    // blob, must load.
    for (size_t cut = 0; cut <= blob.size(); ++cut) {
        _KAZNSB(context, read, "blob", uint32_t(cut), blob.data());
        // The resource exists from the second round on; put() accepts that and replaces its
        // content.
        put(file, "dev-fam-cut", "bindtable", read, "blob");
        // Starts as a pointer that is not null, so that the null check below proves the failing
        // call itself cleared it.
        yvBindTable* table = reinterpret_cast<yvBindTable*>(1);
        const int result = _YVTBTL(context, file, "fam", "cut", &table);
        EXPECT_EQ(result, cut == blob.size() ? 0 : 1) << cut << " bytes";
        if (result != 0) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        // These keys carry a character and no standard key code, which is how a binding string of
        // a single letter is matched.
        EXPECT_EQ(match(table, {yvKey{0, 'A', 0, 0}}), 7);
        EXPECT_EQ(match(table, {yvKey{0, 'B', 0, 0}}), 7);
        _YVBNTD(context, table);
    }
    _KAZNDY(context, read, nullptr);
    _KAZFCL(context, file);
}

TEST_F(GeneratorTest, PackedSetsReadByLengthWithoutCommandValuesOrWithRefusedKeys) {
    kazFile* file = create("packed.res");
    kazNode* node = _KAZNCR(context);
    // Stores the bytes as the resource "dev-fam-p" and loads it at once. Each call overwrites the
    // one before, and a table that loads belongs to the caller.
    auto load = [&](const std::string& blob, yvBindTable** table) {
        _KAZNSB(context, node, "blob", uint32_t(blob.size()), blob.data());
        put(file, "dev-fam-p", "bindtable", node, "blob");
        return _YVTBTL(context, file, "fam", "p", table);
    };
    yvBindTable* table = nullptr;
    // Here the blob is just the four zero bytes of the count.
    EXPECT_EQ(load(packed({}), &table), 1) << "a set of no bindings makes no table";
    EXPECT_EQ(load(packed({{7, "A", ""}, {7, "A", ""}}), &table), 1) << "the compiler refuses two equal sequences";
    EXPECT_EQ(table, nullptr);
    std::string huge = packed({{1, "F1", ""}});
    // Only the count is changed: it announces 65535 bindings while the bytes after it still hold
    // one, 32 bytes in all with the count.
    huge.replace(0, 4, big_endian(0xFFFF, 4));
    EXPECT_EQ(load(huge, &table), 1) << "a count the size cannot hold";

    // One set mixes good and odd entries to show that an odd one does not make the load fail. The
    // second entry has a leading key length of 2 and a trailing one of 3; the third has the
    // command value 0xFFFF, which is -1 as a signed 16-bit number.
    ASSERT_EQ(
        load(packed({{5, "F1", "first"}, {6, "F2", "", true}, {0xFFFF, "F3", "no value"}, {8, "F4 F4", ""}}), &table),
        0);
    EXPECT_EQ(match(table, {key(F1)}), 5);
    EXPECT_EQ(match(table, {key(F2)}), -1) << "a string whose lengths disagree is empty";
    EXPECT_EQ(match(table, {key(F3)}), 0) << "keys without a command value";
    EXPECT_EQ(match(table, {key(F4), key(F4)}), 8);
    _YVBNTD(context, table);
    _KAZNDY(context, node, nullptr);
    _KAZFCL(context, file);
}

TEST_F(GeneratorTest, BindingRecordsThatCannotBeReadAreSkipped) {
    kazFile* file = create("records.res");
    kazNode* node = _KAZNCR(context);
    kazNode* list = _KAZNCL(context, node, "list");
    // Appends one record to the list. A negative action leaves that field out, and a description
    // also switches the binding from a plain text to one with a character set.
    auto record = [&](int action, const char* keys, const char* description = nullptr) {
        kazNode* r = _KAZNCT(context, list, "@tail");
        if (action >= 0) _KAZNSU2(context, r, "action", uint16_t(action));
        yvString text{const_cast<char*>(keys), yvMeasured, 0};
        if (description) {
            _KAZNSS(context, r, "binding", &text);  // a text with character set serves too
            yvString name{const_cast<char*>(description), yvMeasured, 0};
            _KAZNSS(context, r, "description", &name);
        } else {
            _KAZNSC(context, r, "binding", keys);
        }
    };
    record(1, "F1");
    // This record lacks its action and the next one names no known key; the other two are
    // complete.
    record(-1, "F2");
    record(3, "NOSUCHKEY");
    record(4, "SHIFT+F4", "Four");
    put(file, "dev-fam-r", "bindtable", node, "list");
    yvBindTable* table = nullptr;
    // The load succeeds although two of the four records are unusable, and the count of 2 further
    // down confirms that they left nothing behind.
    ASSERT_EQ(_YVTBTL(context, file, "fam", "r", &table), 0);
    EXPECT_EQ(match(table, {key(F1)}), 1);
    EXPECT_EQ(match(table, {key(F2)}), -1);
    // Modifier 0x1 is the SHIFT of the binding string "SHIFT+F4".
    EXPECT_EQ(match(table, {key(F4, 0x1)}), 4);
    yvBindAttrs back{};
    ASSERT_EQ(_YVBNTG(context, table, &back), 0);
    ASSERT_EQ(back.count, 2u);
    // The order of the bindings handed back is not assumed, so the loop looks for the one named
    // "Four" and then checks its value. Names are compared by length, as a yvString carries one.
    bool named = false;
    for (size_t i = 0; i < back.count; ++i)
        if (const yvString& name = back.bindings[i]->name; name.text && std::string(name.text, name.length) == "Four")
            named = back.bindings[i]->value == 4;
    EXPECT_TRUE(named) << "the description is the command name";
    // The attributes are released while the table they were read from still exists.
    _YVBNTF(context, &back);
    _YVBNTD(context, table);
    EXPECT_EQ(_YVTBTL(context, file, "fam", "absent", &table), 1);
    _KAZNDY(context, node, nullptr);
    _KAZFCL(context, file);
}

TEST_F(TermdefTest, TheSampleBindTableListLoadsIntoClientMemory) {
    kazFile* file = open(sample_definition);
    ASSERT_EQ(_YVTISU(context, file, nullptr), 0);
    yvtNameList list{};
    ASSERT_EQ(_YVTBTLL(context, file, "vk2", "vk2", &list), 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(list.names[0], "edit");
    yvBindTable* table = nullptr;
    // A table taken from a list is not destroyed on its own here; only the list is freed below.
    // Tables from _YVTBTL, in contrast, are given to _YVBNTD.
    ASSERT_EQ(_YVTBTLI(context, &list, "list", &table), 0);
    EXPECT_EQ(match(table, {key(HOME, 0x4)}), 31);
    // The element name is compared with its case: "list" is found, "LIST" is not.
    EXPECT_EQ(_YVTBTLI(context, &list, "LIST", &table), 1);
    EXPECT_EQ(_YVTBTLF(context, &list), 0);
    // Freeing also resets the record, which lets the same variable serve for the next load.
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.names, nullptr);
    EXPECT_EQ(_YVTBTLL(context, file, "vk2", "none", &list), 1);
    _KAZFCL(context, file);
}

TEST_F(TermdefTest, ProductDefinitionsAreListedReadAndWritten) {
    kazFile* sample = open(sample_definition);
    ASSERT_EQ(_YVTISU(context, sample, nullptr), 0);
    uint16_t count = 0;
    yvtProductDef* products = nullptr;
    ASSERT_EQ(_YVTPDG(context, sample, 0x3F, &count, &products), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(products[0].name, "querline");
    EXPECT_STREQ(products[0].description, "Keys and styles of the sample p") << "31 characters of the description";
    EXPECT_STREQ(products[0].family, "vk2");
    ASSERT_EQ(products[0].attributes.count, 2);
    EXPECT_STREQ(products[0].attributes.names[1], "error");
    EXPECT_EQ(products[0].bind_tables.count, 0);
    EXPECT_EQ(products[0].bind_tables.names, nullptr);

    kazFile* file = create("products.res");
    // A shallow copy: the name lists still point into products, so the write has to come before
    // products is freed. The name is an array inside the record, so changing it leaves the
    // original alone.
    yvtProductDef written = products[0];
    std::strcpy(written.name, "other");
    written.bind_table_lists = yvtNames{};
    ASSERT_EQ(_YVTPDCS(context, file, &written), 0);
    _YVTPDF(context, count, products);
    // Any value but 0 would do; it shows below that the call on the empty file really sets the
    // count.
    uint16_t none = 9;
    // The definition is read back from the open file, without a commit or a reopen in between.
    ASSERT_EQ(_YVTPDG(context, file, 0x3F, &count, &products), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(products[0].family, "vk2");
    EXPECT_STREQ(products[0].description, "Keys and styles of the sample p");
    EXPECT_EQ(products[0].bind_table_lists.count, 0) << "a count of 0 leaves an empty list";
    EXPECT_EQ(products[0].attribute_lists.count, 1);
    _YVTPDF(context, count, products);

    kazFile* empty = create("empty.res");
    // A file without definitions is a success with count 0, not an error. At this point products
    // still holds the pointer freed above, so the null check shows that the call resets it.
    EXPECT_EQ(_YVTPDG(context, empty, 0x3F, &none, &products), 0);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(products, nullptr);
    yvtProductDef absent{};
    // Asks for one field of one product by name; a product that the file lacks gives 1.
    absent.mask = yvtPdFamily;
    std::strcpy(absent.name, "nothing");
    EXPECT_EQ(_YVTPDCG(context, file, &absent), 1);
    _KAZFCL(context, empty);
    _KAZFCL(context, file);
    _KAZFCL(context, sample);
}

}  // namespace
