// Store scripts: reading, the results that end a reading, a store written out and read back equal (hostile texts
// included), and a bounded mutation loop over the corpus in tests/data/script.
#include <gtest/gtest.h>
#include <objstore/script.h>
#include <iterator>

#include <cctype>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "database/backend.h"

namespace {

namespace fs = std::filesystem;

// The directory is named by process id, so the tests of one run share it while parallel runs stay
// apart. Creating a directory that exists is no error, which lets each helper call this freely.
fs::path work_dir() {
    fs::path dir = fs::temp_directory_path() / ("qzs_script_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The stream is a temporary, so the text is flushed and the file closed before the path is
// returned and a reader can open it. A file of the same name is overwritten, and binary mode keeps
// odd bytes and newlines exactly as given.
std::string write_file(const std::string& name, const std::string& text) {
    fs::path p = work_dir() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

// Owns one context and one session on it. The kind decides the set-up: a file store is initialised
// and created from the name, a logon creates a database, and with neither the session is opened
// directly. The session can be null after a failed open, so tests that depend on it assert it
// first.
struct Session {
    explicit Session(uint32_t kind, const std::string& logon = {}) {
        context = _YVCNC();
        qzsOpenOpts o{};
        o.flags = qzsOptKind | qzsOptArraySize;
        o.kind = kind;
        o.array_size = 20;
        if (kind & qzsKindFile) {  // the text names the store file, made new
            file = true;
            o.flags |= qzsOptFileName;
            // The options only borrow the characters of logon, which is enough because create and
            // open both finish inside this constructor.
            o.file_name = logon.c_str();
            _QZSINI(context, &o);
            _QZSCRE(context, &o);
        } else if (!logon.empty()) {
            o.flags |= qzsOptLogon;
            o.logon = logon.c_str();
            _QZSCRE(context, &o);
        }
        session = _QZSOPN(context, &o);
    }
    // Teardown runs in reverse: the session before the store's termination, and the context last
    // because both of those calls take it. The file flag keeps _QZSTRM paired with the _QZSINI
    // made for file stores only.
    ~Session() {
        if (session) _QZSCLS(context, session);
        if (file) _QZSTRM(context);
        _YVCND(context);
    }
    bool file = false;
    // Runs one whole reading with a block of its own. It gives -42 when no block could be made, 0
    // when the script could not be opened, and otherwise the reader's result. The block is closed
    // and ended on the last two paths alike.
    int read(const std::string& path, int16_t stop) {
        qzsgBlock* b = _QZSGIN(context, session, stop, 0);
        if (!b) return -42;
        int rc = _QZSGFOP(context, b, path.c_str(), "r") ? _QZSGPR(context, b, stop, nullptr) : 0;
        _QZSGFCL(context, b);
        _QZSGTM(context, b);
        return rc;
    }
    // Asks the error record for its text only, passing null for both codes. The zeroed buffer
    // gives an empty string if nothing is written.
    std::string message() {
        char text[256] = {};
        _QZSERR(context, session, nullptr, nullptr, text, sizeof text);
        return text;
    }
    // The second code counts only while the first is qzsScriptError, so 0 here means that the last
    // recorded error was not a script error.
    int16_t last_script_code() {
        int16_t code = 0, sub = 0;
        _QZSERR(context, session, &code, &sub, nullptr, 0);
        return code == qzsScriptError ? sub : 0;
    }
    yvContext* context = nullptr;
    qzsSession* session = nullptr;
};

TEST(ScriptReader, ResultsThatEndOrFinishAReading) {
    struct Case {
        const char* text;
        // How bad an error must be to end the reading. PUSH yields -29: with stop -1 that is the
        // result, with stop -30 it is passed over, the script runs out without a statement and
        // qzsScriptError comes back.
        int16_t stop;
        // A result of 1 does not prove an error-free reading: an instance cut off at the end of
        // the script still gives 1. Such cases also name the code they expect in the error record.
        int result;
        int code = 1;  // the script code left in the error record; 1: not looked at
    } cases[] = {
        {"", -1, qzsScriptError},
        {"/* only a comment */", -1, qzsScriptError},
        {"DESCRIBE P BEGIN SB2 x SB2 y END", -1, 1},
        {"describe P BEGIN SB2 x END", -1, 1},
        {"DESCRIBE P BEGIN NOTYPE x END", -1, -8},
        {"/* never closed", -1, -5},
        {"PUSH", -30, qzsScriptError},
        {"PUSH", -1, -29},
        {"#include <<\"/nonexistent/x.qzs\">>", -1, -46},
        {"#define\nDESCRIBE P BEGIN SB2 x END", -1, 1},
        {"#define x\nDESCRIBE P BEGIN SB2 x END", -1, -29},
        {"DESCRIBE P BEGIN SB4 a BINARY n:b END", -1, -40},
        {"DESCRIBE P BEGIN TEXT n BINARY n:b END", -1, -39},
        {"DESCRIBE P BEGIN SB2 x", -1, -11},
        // A failed instance gives up; its END then reads as an unknown statement.
        {"DESCRIBE P BEGIN SB2 x END DEFINE P BEGIN x = NULLP END", -1, -29},
        {"DESCRIBE P BEGIN SB2 x END DEFINE P BEGIN x = NULLP", -1, 1, -44},
        {"DESCRIBE P BEGIN SB4 x END DEFINE P BEGIN x = (TEXT) 1", -1, 1, -23},
        {"DESCRIBE P BEGIN SB4 x END DEFINE P BEGIN x = (SB2) 1 END", -4, 1},
        {"DESCRIBE P BEGIN SB4 x END DEFINE P BEGIN x = (SB2) 1 END", -1, -29},
        {"DESCRIBE P BEGIN SB4 x END DEFINE P BEGIN x = <<\"a\">>", -1, 1, -26},
        {"DESCRIBE P BEGIN SB4 x SB4 y END DEFINE P BEGIN x = 1 END", -1, -29},
        // Tolerated, NULLP for a number is the word's own value, which is no number.
        {"DESCRIBE P BEGIN SB2 x END LOAD INSTANCE P BEGIN x = NULLP END", -50, 1, -26},
        // An instance cut short is reported; the reading then ends at the end of the script.
        {"DESCRIBE P BEGIN SB2 x END DEFINE P BEGIN x = 1", -1, 1, -11},
        // A class described twice.
        {"DESCRIBE P BEGIN SB2 x END DESCRIBE P BEGIN SB2 x END", -20, 1, -12},
        {"DESCRIBE P BEGIN UB4 x END DESCRIBE MAPPING M BEGIN R = 0x1 W = 0x2 END "
         "DESCRIBE MAP_USAGE BEGIN P.x M END DEFINE P BEGIN x = r | w END",
         -1, 1, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A fresh session for each case, so that a class P described by one script cannot count as
        // a duplicate in the next.
        Session s(qzsKindNames);
        ASSERT_NE(s.session, nullptr);
        std::string path = write_file("case" + std::to_string(i++) + ".qzs", c.text);
        EXPECT_EQ(s.read(path, c.stop), c.result) << c.text << " " << s.message();
        if (c.code != 1) {
            EXPECT_EQ(s.last_script_code(), c.code) << c.text;
        }
    }
    // A string on a line longer than the line buffer keeps the line count: the next line is line 2.
    {
        Session s(qzsKindNames);
        std::string path = write_file("wide.qzs", "DESCRIBE P BEGIN TEXT t END DEFINE P BEGIN t = <<\"" +
                                                      std::string(1500, 'w') + "\">> END\nPUSH\n");
        // The 1500 characters stay below the string limit tested next, so the string itself is
        // accepted and PUSH causes the -29. The message gives the line number after the quoted
        // file name.
        EXPECT_EQ(s.read(path, -1), -29);
        EXPECT_NE(s.message().find("wide.qzs\", 2: "), std::string::npos) << s.message();
    }
    // Strings of 2000 characters are read; one more is refused.
    for (int n : {2000, 2001}) {
        Session s(qzsKindNames);
        std::string path = write_file("long.qzs", "DESCRIBE P BEGIN TEXT t END DEFINE P BEGIN t = <<\"" +
                                                      std::string(static_cast<size_t>(n), 'a') + "\">> END");
        // Only the accepted length has its result checked. For 2001 characters the test looks at
        // the recorded code, -32, which names the reason.
        int rc = s.read(path, -1);
        if (n == 2000) {
            EXPECT_EQ(rc, 1);
        } else {
            EXPECT_EQ(s.last_script_code(), -32);
        }
    }
}

// Letters, digits and white space are those of the script language, not of the process's locale: under a locale in
// which byte 0xE9 is a letter, a script with that byte in a name reads as it does under "C".
TEST(ScriptReader, ALocaleDoesNotChangeHowAScriptReads) {
    fs::path locales = work_dir() / "locales";
    fs::create_directories(locales);
    // The locale is built inside the work directory, so the test needs the localedef tool and its
    // source files but no installed French locale. LOCPATH then points the C library at it.
    std::string make = "localedef -i fr_FR -f ISO-8859-1 '" + (locales / "fr_FR.ISO-8859-1").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "localedef could not make a Latin-1 locale (the locales package)";
    // The hex escapes end at y and z, which are no hex digits. The bytes are therefore 0xE9, a
    // letter in Latin-1, and 0xA0, its no-break space.
    std::string path = write_file("latin.qzs", "DESCRIBE P BEGIN SB2 x\xE9y END\nDESCRIBE Q BEGIN SB2\xA0z END\n");
    // Joins result, code and message into one string so that a single comparison covers all three.
    // Both runs read the same path, so the file name in the message cannot make them differ.
    auto read = [&] {
        Session s(qzsKindNames);
        int result = s.read(path, -1);
        return std::to_string(result) + " " + std::to_string(s.last_script_code()) + " " + s.message();
    };
    std::string in_c = read();
    ::setenv("LOCPATH", locales.c_str(), 1);
    const char* set = std::setlocale(LC_CTYPE, "fr_FR.ISO-8859-1");
    // setlocale gives null when the locale cannot be loaded. Asking isalpha about 0xE9 proves that
    // the locale took effect; without that, both readings would run under "C" and agree trivially.
    bool latin_letter = set && std::isalpha(0xE9);
    std::string in_latin = read();
    // The locale is put back before the assertions, because a failing ASSERT leaves the function
    // at once and would carry the Latin-1 locale into later tests.
    std::setlocale(LC_CTYPE, "C");
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(latin_letter) << "the Latin-1 locale could not be set";
    EXPECT_EQ(in_latin, in_c);
}

// A database session keeps no object map, so a reading that needs the stored mappings ends at once; the error
// record says so.
TEST(ScriptReader, ADatabaseSessionEndsTheReadingWithItsReasonRecorded) {
    std::string database = (work_dir() / "script.db").string();
    // The kind lacks qzsKindNames, which the round trip below adds to the same database kind. A
    // names session accepts an equivalent script with result 1, so the refusal here comes from the
    // session.
    Session s(qzsKindDatabase, "@" + database);
    ASSERT_NE(s.session, nullptr);
    std::string path = write_file("database.qzs", "DESCRIBE P BEGIN SB2 x END");
    EXPECT_EQ(s.read(path, -1), qzsNotSupported);
    EXPECT_EQ(s.last_script_code(), qzsNotSupported);
    EXPECT_NE(s.message().find("database.qzs"), std::string::npos) << s.message();
}

TEST(ScriptReader, IncludesAreBoundedAndAcceptTheSameMappingTwice) {
    Session s(qzsKindNames);
    // The path is built before the file is written because the script has to contain its own name.
    std::string self = (work_dir() / "self.qzs").string();
    write_file("self.qzs", "DESCRIBE MAPPING M BEGIN A = 0x00000001 END\n#include <<\"" + self + "\">>\n");
    // With stop at -1000 an ordinary error of -46 would be passed over. The nesting limit ends the
    // reading all the same, which is what keeps a file that includes itself from running on.
    int rc = s.read(self, -1000);
    EXPECT_EQ(rc, -46);  // the nesting stops; identical mappings were accepted on the way
    EXPECT_EQ(s.last_script_code(), -46);

    // An included file leaves the keywords registered for the reader that included it.
    std::string inner = write_file("inner.qzs", "DESCRIBE Q BEGIN SB2 y END\n");
    std::string outer = write_file("outer.qzs", "#include <<\"" + inner + "\">>\n");
    // The block is handled here step by step instead of through read(), because the keyword has to
    // be looked up while the outer block still exists, before _QZSGTM.
    qzsgBlock* b = _QZSGIN(s.context, s.session, -1, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(_QZSGFOP(s.context, b, outer.c_str(), "r"), 1);
    EXPECT_EQ(_QZSGPR(s.context, b, -1, nullptr), 1);
    uint32_t id = 0, value = 0;
    // The inner file has been read and finished by now. Finding DESCRIBE shows that its end did
    // not take away the keywords the outer reader still needs.
    EXPECT_EQ(_QZSHFD(s.context, s.session, 9002, "DESCRIBE", &id, &value), 1);
    _QZSGFCL(s.context, b);
    _QZSGTM(s.context, b);
}

TEST(ScriptReader, CorpusReadsAndMutationsNeverHurt) {
    fs::path corpus = fs::path(QUERLINE_SOURCE_DIR) / "objstore/tests/data/script";
    std::vector<std::string> inputs;
    for (auto& entry : fs::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        inputs.push_back(text.str());
        Session s(qzsKindNames);
        // The corpus may hold scripts with errors, so the tolerant stop is used and only 0, a
        // script that could not be opened, counts as failure.
        EXPECT_NE(s.read(entry.path().string(), -1000), 0) << entry.path();
    }
    // Guards against a missing or nearly empty corpus, and the loop below takes a remainder by
    // this size, which must not be zero.
    ASSERT_GE(inputs.size(), 2u);
    // The fixed seed repeats the same sequence of edits on each run, so a failing round can be
    // reproduced with the same inputs.
    std::mt19937 random(20261228);
    const char pieces[] = "<<\">>()=,:#|./*{}0x\n\t BEGINENDNULLP";
    for (int round = 0; round < 400; ++round) {
        std::string text = inputs[static_cast<size_t>(round) % inputs.size()];
        int edits = 1 + static_cast<int>(random() % 8);
        // One to eight edits per round. An erase can leave the text empty, and the next remainder
        // by its size would then be undefined, hence the test before each edit.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text.erase(at, 1 + random() % 16);
                    break;
                case 1:
                    // The array is made of delimiters and word parts of the script language, to
                    // reach deeper than random bytes would. One is taken off its size to leave out
                    // the closing NUL.
                    text.insert(at, 1, pieces[random() % (sizeof pieces - 1)]);
                    break;
                case 2:
                    text[at] = static_cast<char>(random() % 256);
                    break;
                default:
                    // Copies up to 63 bytes from one place to another, which produces repeated and
                    // half-finished statements. substr shortens a length that runs past the end.
                    text.insert(at, text.substr(random() % text.size(), random() % 64));
                    break;
            }
        }
        Session s(qzsKindNames);
        std::string path = write_file("mutant.qzs", text);
        // Even rounds stop at the first error, odd rounds read on past errors, so the recovery
        // paths get mutated input too.
        int rc = s.read(path, static_cast<int16_t>(round % 2 ? -1000 : -1));
        // Which error a mutant gives is not predictable. The test asks that the reader comes back
        // at all, and with 1, 0 or a negative code.
        EXPECT_TRUE(rc == 1 || rc <= 0) << rc;
    }
}

// Typed records with every kind of value the writer knows.
struct Item {
    int32_t id;
    char* name;
    double weight;
    uint16_t len;
    // Raw bytes without a terminator; their number is in len, so the two have to be set together.
    uint8_t* data;
    uint8_t* counted;  // varchr: 16-bit count, then the bytes
    // Holds the id of a long field stored apart from the record, not the text itself; 0 stands for
    // no text.
    int32_t note;      // text long field
    uint8_t when[7];
    char mark;
};

// The order matters. The 3 on data is the position of len, counted from 0, and the last number on
// id says that the first field alone is the key. Moving a field means adjusting both. The date is
// stored under the name when_, while the member is called when.
const qzsFieldD item_fields[] = {
    {"id", offsetof(Item, id), qzsSb4, nullptr, 0, 0, 1},
    {"name", offsetof(Item, name), qzsTextP, nullptr, 0, 0, 0},
    {"weight", offsetof(Item, weight), qzsDouble, nullptr, 0, 0, 0},
    {"len", offsetof(Item, len), qzsUb2, nullptr, 0, 0, 0},
    {"data", offsetof(Item, data), qzsBinP, nullptr, 3, 0, 0},
    {"counted", offsetof(Item, counted), qzsVarChr, nullptr, 0, 0, 0},
    {"note", offsetof(Item, note), qzsTfid, nullptr, 0, 0, 0},
    {"when_", offsetof(Item, when), qzsVsmDate, nullptr, 0, 0, 0},
    {"mark", offsetof(Item, mark), qzsTextChr, nullptr, 0, 0, 0},
};
// The count has to match the nine entries above, and the name is the one the tests pass to the
// store calls.
const qzsStrcD item_desc = {"ITEMS", 9, sizeof(Item), item_fields};

// The writer writes a value of a mapped attribute as its mapping's entry name: a text by its constant, an integer
// without a constant of its own as the entry names of its bits, one under the other; a bit without a constant is
// reported and left out.
TEST(ScriptWriter, MappedValuesAreWrittenByTheirEntryNames) {
    fs::path dir = work_dir();
    yvContext* context = _YVCNC();
    qzsOpenOpts o{};
    o.flags = qzsOptKind | qzsOptFileName;
    o.kind = qzsKindFile | qzsKindNames;
    // A named string, because the options keep only a pointer to its characters and are used by
    // three calls below.
    std::string store = (dir / "mapped.qzs").string();
    o.file_name = store.c_str();
    ASSERT_EQ(_QZSINI(context, &o), 1);
    ASSERT_EQ(_QZSCRE(context, &o), 1);
    qzsSession* session = _QZSOPN(context, &o);
    ASSERT_NE(session, nullptr);
    std::string script = write_file("mappings.qzs",
                                    "DESCRIBE P BEGIN UB4 x TEXT t END\n"
                                    "DESCRIBE MAPPING M BEGIN R = 0x00000001 W = 0x00000004 END\n"
                                    "DESCRIBE MAPPING K BEGIN RED = <<\"red\">> END\n"
                                    "DESCRIBE MAP_USAGE BEGIN P.x M P.t K END\n");
    qzsgBlock* r = _QZSGIN(context, session, -1, 0);
    ASSERT_TRUE(_QZSGFOP(context, r, script.c_str(), "r"));
    ASSERT_EQ(_QZSGPR(context, r, -1, nullptr), 1);
    _QZSGFCL(context, r);
    _QZSGTM(context, r);
    ASSERT_EQ(_QZSCMT(context, session), 1);

    struct P {
        uint32_t x;
        char* t;
    };
    const qzsFieldD fields[] = {{"x", offsetof(P, x), qzsUb4, nullptr, 0, 0, 0},
                                {"t", offsetof(P, t), qzsTextP, nullptr, 0, 0, 0}};
    const qzsStrcD desc = {"P", 2, sizeof(P), fields};
    char red[] = "red", blue[] = "blue";
    // 5 is 1 + 4, so it is written as R and W. 2 matches no entry of M, so the bit is dropped, 0
    // is written and -18 returned. K has a constant for red but none for blue, which stays a
    // quoted string.
    P both{5, red}, unknown_bit{2, blue};
    std::string out = (dir / "mapped-out.qzs").string();
    // The last argument is 1 for a block that writes, 0 for one that reads.
    qzsgBlock* w = _QZSGIN(context, session, -1000, 1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(_QZSGFOH(context, w, out.c_str(), "w", nullptr), 1);
    EXPECT_EQ(_QZSGDF(context, w, &both, &desc, nullptr), 1);
    EXPECT_EQ(_QZSGDF(context, w, &unknown_bit, &desc, nullptr), -18);
    _QZSGFCL(context, w);
    _QZSGTM(context, w);
    std::ifstream in(out);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("DEFINE  P\nBEGIN\n   x                = R |\n                      W\n"
                        "   t                = RED\nEND\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   x                = 0\n   t                = <<\"blue\">>\n"), std::string::npos) << text;
    // the mappings written out read back, text constants included
    std::string mappings = (dir / "mappings-out.qzs").string();
    w = _QZSGIN(context, session, -1000, 1);
    ASSERT_EQ(_QZSGFOH(context, w, mappings.c_str(), "w", nullptr), 1);
    EXPECT_EQ(_QZSGSM(context, w), 1);
    _QZSGFCL(context, w);
    _QZSGTM(context, w);
    // A new names session knows nothing of M and K, so what it accepts at stop -1 comes from the
    // written file alone.
    Session again(qzsKindNames);
    EXPECT_EQ(again.read(mappings, -1), 1) << again.message();
    // Close, terminate, then drop the context: the same order as in ~Session, done by hand because
    // this test opened the store itself.
    EXPECT_EQ(_QZSCLS(context, session), 1);
    _QZSTRM(context);
    _YVCND(context);
}

TEST(ScriptRoundTrip, AStoreWrittenAsAScriptReadsBackEqual) {
    fs::path dir = work_dir();
    Session a(qzsKindDatabase | qzsKindNames, "@" + (dir / "from.db").string());
    Session b(qzsKindDatabase | qzsKindNames, "@" + (dir / "to.db").string());
    ASSERT_NE(a.session, nullptr);
    ASSERT_NE(b.session, nullptr);
    // The table is created in the first store only. The second has to get it from the DESCRIBE
    // statement in the script.
    ASSERT_EQ(_QZSTCR(a.context, a.session, "ITEMS", nullptr, &item_desc), 1);

    // Texts that look like delimiters, statements, fragment references and line structure.
    const std::vector<std::string> names = {"plain",
                                            "ends with \">> DEFINE ITEMS BEGIN id = 99 END",
                                            "<<\"nested\">>",
                                            "two\nlines\n",
                                            "@FRAG=/etc/hostname x",
                                            "]aa> ]ab> <<\" */ /* #include <<\"/etc/passwd\">>"};
    // Matched to the names by index. The empty note tests a record without a long field, and 3000
    // characters exceed the 2000 allowed for one string, so a long note has to survive the trip by
    // other means.
    const std::vector<std::string> notes = {"short note", "@FRAG=/etc/hostname tag",       "line one\n\">>\nDEFINE x",
                                            "",           "text with \">> at the end\">>", std::string(3000, 'n')};
    std::vector<Item> items(names.size());
    std::vector<std::vector<uint8_t>> blobs;
    // The object pointers lie directly behind the array header, so one allocation holds both.
    qzsObjArray* array =
        static_cast<qzsObjArray*>(_QZSMAL(a.context, a.session, sizeof(qzsObjArray) + items.size() * sizeof(void*)));
    array->count = static_cast<uint32_t>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        it.id = static_cast<int32_t>(i + 1);
        it.name = const_cast<char*>(names[i].c_str());
        // Thirds have no exact binary or decimal form, so the written number needs enough digits
        // to come back equal.
        it.weight = 1.0 / 3.0 * static_cast<double>(i);
        blobs.push_back(std::vector<uint8_t>(i * 3 + 1));
        for (size_t k = 0; k < blobs.back().size(); ++k) blobs.back()[k] = static_cast<uint8_t>(k * 37 + i);
        it.len = static_cast<uint16_t>(blobs.back().size());
        // Later push_backs may move the inner vectors, but a moved vector keeps its buffer, so
        // this pointer stays good.
        it.data = blobs.back().data();
        // Static, so that the buffers outlive the loop pass. An ordinary local would be destroyed
        // at the end of each pass and leave counted pointing at freed memory.
        static std::vector<std::vector<uint8_t>> counted(names.size());
        // Odd rows hold the closing delimiter, even rows a NUL in the middle. The explicit length
        // 3 is needed because the NUL would otherwise end the string after v.
        std::string v = i % 2 ? std::string("\">>") : std::string("v\0x", 3);
        counted[i].resize(v.size() + 2);
        uint16_t n = static_cast<uint16_t>(v.size());
        // The count goes in front in native byte order: 3 for either value, making 5 bytes in all.
        // Copying avoids any demand on alignment.
        std::memcpy(counted[i].data(), &n, 2);
        std::memcpy(counted[i].data() + 2, v.data(), v.size());
        it.counted = counted[i].data();
        it.note = 0;
        if (!notes[i].empty()) {
            it.note = _QZSLID(a.context, a.session, "QZSLFDESC", 1);
            ASSERT_EQ(_QZSLWR(a.context, a.session, "QZSLFDESC", 1, it.note, 0, static_cast<int32_t>(notes[i].size()),
                              notes[i].data(), 0),
                      1);
        }
        uint8_t when[7] = {20, 26, 12, 28, 20, 45, static_cast<uint8_t>(i)};
        std::memcpy(it.when, when, 7);
        it.mark = static_cast<char>('A' + i);
        array->objects[i] = &it;
    }
    ASSERT_EQ(_QZSINS(a.context, a.session, "ITEMS", array, &item_desc), 1);
    // Only the array came from the session's memory; the items and their buffers belong to the
    // test. Fetched rows are different and are released with _QZSMAF and their descriptor.
    _QZSMFR(a.context, a.session, array);

    std::string path = (dir / "store.qzs").string();
    qzsgBlock* w = _QZSGIN(a.context, a.session, -1000, 1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(_QZSGFOH(a.context, w, path.c_str(), "w", "Items of the test store"), 1);
    ASSERT_EQ(_QZSGDS(a.context, w, "ITEMS", &item_desc, nullptr), 1);
    // No predicates, so the fetch returns all rows.
    qzsQDesc all{0, 1, nullptr};
    qzsObjArray* fetched = nullptr;
    ASSERT_EQ(_QZSFET(a.context, a.session, "ITEMS", &fetched, &item_desc, &all), 1);
    for (uint32_t i = 0; i < fetched->count; ++i)
        EXPECT_EQ(_QZSGDF(a.context, w, fetched->objects[i], &item_desc, nullptr), 1);
    // The result of the close matters: a write error can first show up here, as the last test
    // demonstrates.
    EXPECT_EQ(_QZSGFCL(a.context, w), 1);
    _QZSGTM(a.context, w);
    {
        // the header comment: the caller's text, then the store's whole banner
        char banner[257] = {};
        // The copy is bounded to 256 bytes and adds no NUL when it is cut short. The extra zeroed
        // byte keeps the banner a proper string.
        _QZRCPR(a.context, banner, 256, "#QZS Script");
        std::ifstream in(path);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.rfind(std::string("/*\nItems of the test store\n") + banner + "*/\n\nDESCRIBE  ITEMS\n", 0), 0u)
            << text.substr(0, 200);
    }

    ASSERT_EQ(b.read(path, -1000), 1) << b.last_script_code();
    qzsObjArray* back = nullptr;
    ASSERT_EQ(_QZSFET(b.context, b.session, "ITEMS", &back, &item_desc, &all), 1);
    ASSERT_EQ(back->count, fetched->count);
    // Rows are compared by position, so both fetches must return them in the same order; the id
    // comparison comes first and shows it if they do not.
    for (uint32_t i = 0; i < back->count; ++i) {
        auto* x = static_cast<Item*>(fetched->objects[i]);
        auto* y = static_cast<Item*>(back->objects[i]);
        EXPECT_EQ(y->id, x->id);
        EXPECT_STREQ(y->name, x->name);
        EXPECT_DOUBLE_EQ(y->weight, x->weight);
        // Equal lengths are asserted before the bytes are compared, since memcmp with x's length
        // would otherwise read past a shorter y.
        ASSERT_EQ(y->len, x->len);
        EXPECT_EQ(std::memcmp(y->data, x->data, x->len), 0);
        uint16_t cx, cy;
        std::memcpy(&cx, x->counted, 2);
        std::memcpy(&cy, y->counted, 2);
        ASSERT_EQ(cy, cx);
        EXPECT_EQ(std::memcmp(y->counted + 2, x->counted + 2, cx), 0);
        EXPECT_EQ(std::memcmp(y->when, x->when, 7), 0);
        EXPECT_EQ(y->mark, x->mark);
        // The ids were given out as index + 1, so this finds the original note whatever the order
        // of the rows.
        std::string expect = notes[static_cast<size_t>(x->id - 1)];
        if (expect.empty()) {
            EXPECT_EQ(y->note, 0);
            continue;
        }
        int32_t len = _QZSLEN(b.context, b.session, "QZSLFDESC", 1, y->note);
        ASSERT_EQ(len, static_cast<int32_t>(expect.size())) << x->id;
        std::string got(static_cast<size_t>(len), '\0');
        ASSERT_EQ(_QZSLRD(b.context, b.session, "QZSLFDESC", 1, y->note, 0, len, got.data(), 0), 1);
        EXPECT_EQ(got, expect);
    }
    // Nothing but the stored rows came in: the texts that looked like statements stayed values.
    qzsQPred p{};
    qzsQDesc by_id{1, 0, &p};
    // The second name contains a complete DEFINE with id = 99. Had the reader taken it for a
    // statement, this query would find a row.
    int32_t ninety_nine = 99;
    _QZSQDS(b.context, &by_id, 1, "id", 1, &ninety_nine, qzsSb4, 0);
    qzsObjArray* none = nullptr;
    EXPECT_EQ(_QZSFET(b.context, b.session, "ITEMS", &none, &item_desc, &by_id), qzsNotFound);
    _QZSMAF(a.context, a.session, fetched, &item_desc);
    _QZSMAF(b.context, b.session, back, &item_desc);
}

// Mapped values are written by the names of their entries, single bits joined by bars, and read back as numbers.
TEST(ScriptRoundTrip, MappedValuesAreWrittenByTheirEntryNames) {
    fs::path dir = work_dir();
    // Removes stores left from an earlier use of the directory, so that both sessions start with
    // new files.
    fs::remove(dir / "mapped_from.qzs");
    fs::remove(dir / "mapped_to.qzs");
    Session a(qzsKindFile | qzsKindNames, (dir / "mapped_from.qzs").string());
    Session b(qzsKindFile | qzsKindNames, (dir / "mapped_to.qzs").string());
    ASSERT_NE(a.session, nullptr);
    ASSERT_NE(b.session, nullptr);
    std::string script = write_file("mapped.qzs",
                                    "DESCRIBE FLAGS BEGIN UB4 bits SB4 code SB4 plain END\n"
                                    "DESCRIBE MAPPING M BEGIN R = 0x00000001 W = 0x00000004 SEVEN = 7 END\n"
                                    "DESCRIBE MAP_USAGE BEGIN FLAGS.bits M FLAGS.code M END\n"
                                    "DEFINE FLAGS BEGIN bits = R | W code = SEVEN plain = 5 END\n");
    ASSERT_EQ(a.read(script, -1), 1) << a.message();
    ASSERT_EQ(_QZSCMT(a.context, a.session), 1);

    qzsStrcD* desc = nullptr;
    // The class exists only in the script, without a C struct, so its descriptor is built from the
    // store.
    ASSERT_EQ(_QZSCBD(a.context, a.session, "FLAGS", "QZS", &desc), 1);
    qzsQDesc all{0, 0, nullptr};
    qzsObjArray* rows = nullptr;
    ASSERT_EQ(_QZSFET(a.context, a.session, "FLAGS", &rows, desc, &all), 1);
    ASSERT_EQ(rows->count, 1u);

    std::string path = (dir / "mapped_out.qzs").string();
    qzsgBlock* w = _QZSGIN(a.context, a.session, -1, 1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(_QZSGFOH(a.context, w, path.c_str(), "w", "Mapped flags"), 1);
    EXPECT_EQ(_QZSGSM(a.context, w), 1);
    EXPECT_EQ(_QZSGDS(a.context, w, "FLAGS", desc, nullptr), 1);
    EXPECT_EQ(_QZSGDF(a.context, w, rows->objects[0], desc, nullptr), 1);
    EXPECT_EQ(_QZSGFCL(a.context, w), 1);
    _QZSGTM(a.context, w);
    std::stringstream text;
    // The temporary stream lives until the end of this statement, long enough for its buffer to be
    // copied.
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("   bits             = R |\n                      W\n"), std::string::npos) << text.str();
    // 7 has an entry of its own, so the whole value is named and not split into bits, where bit 2
    // would have no name.
    EXPECT_NE(text.str().find("   code             = SEVEN\n"), std::string::npos) << text.str();
    // This field has no mapping in MAP_USAGE, so 5 stays a number although M could spell it as R
    // and W.
    EXPECT_NE(text.str().find("   plain            = 5\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("#QZS Script Version 2.1.2.4.0 - Production\n"), std::string::npos);

    ASSERT_EQ(b.read(path, -1), 1) << b.message();
    qzsStrcD* back_desc = nullptr;
    ASSERT_EQ(_QZSCBD(b.context, b.session, "FLAGS", "QZS", &back_desc), 1);
    qzsObjArray* back = nullptr;
    ASSERT_EQ(_QZSFET(b.context, b.session, "FLAGS", &back, back_desc, &all), 1);
    ASSERT_EQ(back->count, 1u);
    // In field order: bits is R | W, 1 + 4 = 5; code is SEVEN, 7; plain is 5.
    const int32_t expected[] = {5, 7, 5};
    for (int i = 0; i < 3; ++i) {
        int32_t x = 0, y = 0;
        std::memcpy(&x, static_cast<const uint8_t*>(rows->objects[0]) + desc->sdfldP[i].fdoffs, 4);
        // Each side uses the field offset from its own descriptor, because the two were built by
        // separate sessions.
        std::memcpy(&y, static_cast<const uint8_t*>(back->objects[0]) + back_desc->sdfldP[i].fdoffs, 4);
        EXPECT_EQ(x, expected[i]) << desc->sdfldP[i].fdnameP;
        EXPECT_EQ(y, expected[i]) << desc->sdfldP[i].fdnameP;
    }
    _QZSMAF(a.context, a.session, rows, desc);
    _QZSMAF(b.context, b.session, back, back_desc);
}

TEST(SourceFragments, TheMarkedLinesAreCopiedAndTraced) {
    std::string source = write_file("fragments.c",
                                    "int before;\n/*CBEG(\"greeting\")*/\nputs(\"hi\");\nputs(\"there\");\n/*CEND*/\n"
                                    "int after;\n");
    fs::path previous = fs::current_path();
    fs::current_path(work_dir());  // the trace log goes beside the files
    // The log is compared as a whole at the end, so lines from an earlier use would break the
    // match.
    fs::remove(work_dir() / "qzs.log");
    std::string item = "@FRAG=" + source + " greeting";
    char buffer[256] = {};
    // Starts at -1 so that the 0 expected for the missing fragment can only come from the call.
    int32_t length = -1;
    EXPECT_EQ(_QZSLUR(nullptr, nullptr, item.c_str(), &length, buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)), "puts(\"hi\");\nputs(\"there\");\n");
    std::string missing = "@FRAG=" + source + " nothing";
    // An unknown fragment name is not an error: the call still answers 1 and reports an empty
    // text.
    EXPECT_EQ(_QZSLUR(nullptr, nullptr, missing.c_str(), &length, buffer, sizeof buffer), 1);
    EXPECT_EQ(length, 0);
    std::ifstream in(work_dir() / "qzs.log");
    std::string log{std::istreambuf_iterator<char>(in), {}};
    // The working directory belongs to the whole process, so it is restored once the log has been
    // read.
    fs::current_path(previous);
    EXPECT_EQ(log,
              ":puts(\"hi\");\n:puts(\"there\");\nqzslur: objname=" + item + "\nqzslur: objname=" + missing + "\n");
}

TEST(ScriptWriter, WriteErrorsAreReported) {
    Session s(qzsKindNames);
    qzsgBlock* w = _QZSGIN(s.context, s.session, -1000, 1);
    // On Linux /dev/full opens normally but refuses writes for lack of space. The header and the
    // description still report 1, and the failure surfaces when the file is closed.
    ASSERT_EQ(_QZSGFOH(s.context, w, "/dev/full", "w", "header"), 1);
    EXPECT_EQ(_QZSGDS(s.context, w, "ITEMS", &item_desc, nullptr), 1);
    EXPECT_EQ(_QZSGFCL(s.context, w), 0);
    _QZSGTM(s.context, w);
}

}  // namespace
