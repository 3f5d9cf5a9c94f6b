// String tables: a partly translated file read in its language, the rows themselves, and the conversion of texts
// into the application's character set, judged by iconv.
#include "fixture.h"

#include <cstdlib>

namespace {

/// Sets NLS_LANG for one test.
class Language {
  public:
    // The old value is copied into saved_ before setenv runs, because the pointer from getenv need
    // not stay valid once the variable is changed.
    explicit Language(const char* value) {
        if (const char* old = std::getenv("NLS_LANG")) saved_ = old, had_ = true;
        ::setenv("NLS_LANG", value, 1);
    }
    // Restores the variable when the object goes out of scope. A variable that was unset is
    // removed again rather than set to an empty text, and had_ is what tells the two cases apart.
    ~Language() {
        if (had_)
            ::setenv("NLS_LANG", saved_.c_str(), 1);
        else
            ::unsetenv("NLS_LANG");
    }

  private:
    std::string saved_;
    bool had_ = false;
};

// Each test starts from the file SetUp wrote, committed and closed at path, so a test has to open
// it for itself and close it again.
class LanguageTest : public ResourceTest {
  protected:
    /// Two resources of three texts each; only the second text of "first" is translated into FR.
    void SetUp() override {
        ResourceTest::SetUp();
        kazFile* file = create(path);
        ASSERT_NE(file, nullptr);
        for (const char* name : {"first", "second"}) {
            ASSERT_EQ(_KAZRCR(context, file, name, "text"), 0);
            kazNode* tree = _KAZNCR(context);
            _KAZNCL(context, tree, "lines");
            // Each "@tail" appends, so the texts stand in the list in the order 0, 1, 2, and
            // lines() reads them back in that order.
            for (int i = 0; i < 3; ++i) {
                std::string line = std::string(name) + " " + std::to_string(i);
                // The text is counted, not terminated, and points into line, which lives only
                // until the end of this pass.
                yvString text{line.data(), uint16_t(line.size()), 2000};
                _KAZNSS(context, tree, "lines.@tail", &text);
            }
            ASSERT_EQ(_KAZRSC(context, file, name, "text", tree, ""), 0);
            _KAZNDY(context, tree, nullptr);
        }
        int32_t table = _KAZYCR(context, file, "FR");
        ASSERT_GT(table, kazDefaultTable);
        EXPECT_EQ(_KAZYCR(context, file, "FR"), table) << "found, not made again";
        // Rows of a string table are keyed by the serial of their resource, so the headers are
        // read to learn it. The order of the two headers is not relied on: the serial is picked by
        // name.
        kazEntryHeader entries[2];
        ASSERT_EQ(_KAZRLH(context, file, 0, entries, 2), 2);
        uint32_t serial = std::string(entries[0].name) == "first" ? entries[0].serial : entries[1].serial;
        // Texts are numbered from zero here: row 1 stands for "first 1", the second text, and
        // leaves "first 0" and "first 2" untranslated.
        yvString text{const_cast<char*>("premier 1"), yvMeasured, 2000};
        ASSERT_EQ(_KAZYSS(context, file, uint32_t(table), serial, 1, &text), 0);
        ASSERT_EQ(_KAZFCO(context, file), 0);
        ASSERT_EQ(_KAZFCL(context, file), 0);
    }

    // Reads the resource into a tree of its own and walks the list from "@first" by "@next" until
    // no node is found. A resource that cannot be read gives an empty vector, so a caller that
    // indexes the result depends on the read having worked.
    std::vector<std::string> lines(kazFile* file, const char* name) {
        kazNode* tree = _KAZNCR(context);
        std::vector<std::string> out;
        if (_KAZRGC(context, file, name, "text", tree, "") == 0)
            for (kazNode* n = _KAZNFD(context, tree, "lines.@first"); n; n = _KAZNFD(context, n, "@next")) {
                yvString text{};
                // The null path means the node n itself. The text handed out belongs to the
                // caller, so it is copied by its length and then freed on each pass.
                _KAZNGSG(context, n, nullptr, &text);
                out.emplace_back(text.text, text.length);
                _KAZCFR(context, text.text);
            }
        _KAZNDY(context, tree, nullptr);
        return out;
    }
};

TEST_F(LanguageTest, ATranslatedTextShowsInItsLanguageAndNowhereElse) {
    {
        // The language is set before the file is opened, and the reads below get the FR text
        // without any call that selects a table.
        Language french("FRENCH_FRANCE.UTF8");
        kazFile* file = open(path);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(lines(file, "first"), (std::vector<std::string>{"first 0", "premier 1", "first 2"}));
        EXPECT_EQ(lines(file, "second"), (std::vector<std::string>{"second 0", "second 1", "second 2"}))
            << "no text of a neighbouring resource";
        // Each buffer holds a code of up to three characters and its terminator.
        char code[4][4] = {};
        char* codes[4] = {code[0], code[1], code[2], code[3]};
        EXPECT_EQ(_KAZYQL(context, file, codes), 2);
        EXPECT_STREQ(code[1], "FR");
        // "___" selects the default table, so the text that read "premier 1" a moment ago now
        // reads "first 1" from the same open file.
        EXPECT_EQ(_KAZYSL(context, file, "___", nullptr), 0);
        EXPECT_EQ(lines(file, "first")[1], "first 1");
        clear_errors();
        EXPECT_EQ(_KAZYSL(context, file, "DE", nullptr), 1);
        // The newest error comes first: the store code, then the store's own status, which is 0
        // because a missing language is no failure of the store.
        EXPECT_EQ(pushed(), (std::vector<int>{kazStoreFailed, 0}));
        EXPECT_EQ(lines(file, "first")[1], "first 1") << "the read table stays";
        EXPECT_EQ(_KAZYSL(context, file, nullptr, nullptr), 0);
        _KAZFCL(context, file);
    }
    // The French object has ended with its block, so this one saves and later restores the value
    // from before the test.
    Language american("AMERICAN_AMERICA.UTF8");
    kazFile* file = open(path);
    EXPECT_EQ(lines(file, "first")[1], "first 1");
    char language[4];
    EXPECT_EQ(_KAZYGBL(context, file, language), 0);
    EXPECT_STREQ(language, "US");
    // A code of four letters does not fit the three allowed. Setting it as the base language is
    // refused, while _KAZYCR answers with the default table instead of making a new one.
    EXPECT_EQ(_KAZYSBL(context, file, "ABCD"), 1);
    EXPECT_EQ(_KAZYCR(context, file, "___"), kazDefaultTable);
    EXPECT_EQ(_KAZYCR(context, file, "ABCD"), kazDefaultTable);
    // Looking a table up does not make it: DE was asked for above by _KAZYSL as well and still has
    // no table.
    EXPECT_EQ(_KAZYFD(context, file, "DE"), -1);
    _KAZFCL(context, file);
}

TEST_F(LanguageTest, RowsAreSetReplacedListedAndDeleted) {
    kazFile* file = open(path, true);
    ASSERT_NE(file, nullptr);
    int32_t table = _KAZYCR(context, file, "DE");
    ASSERT_GT(table, 0);
    yvString one{const_cast<char*>("eins"), yvMeasured, 2000}, two{const_cast<char*>("zwei"), yvMeasured, 2000};
    // Group 7 and string 1 need not belong to a resource of the file; the rows are handled here
    // for themselves.
    ASSERT_EQ(_KAZYSS(context, file, uint32_t(table), 7, 1, &one), 0);
    // Setting the same key twice leaves one row with the later text, which the listing below shows
    // as 7/1=zwei.
    ASSERT_EQ(_KAZYSS(context, file, uint32_t(table), 7, 1, &two), 0);
    std::string row_sized(1900, 'r');  // the longest text a row keeps itself
    yvString fits{row_sized.data(), uint16_t(row_sized.size()), 2000};
    ASSERT_EQ(_KAZYSS(context, file, uint32_t(table), 8, 0, &fits), 0);
    yvString fetched{};
    ASSERT_EQ(_KAZYGS(context, file, uint32_t(table), 8, 0, &fetched), 0);
    EXPECT_EQ(std::string(fetched.text, fetched.length), row_sized);
    _KAZCFR(context, fetched.text);
    // Row 8/0 has to go before the listing, which expects only the rows of group 7.
    ASSERT_EQ(_KAZYDS(context, file, uint32_t(table), 8, 0), 0);
    std::string long_text(3000, 'x');
    yvString big{long_text.data(), uint16_t(long_text.size()), 2000};
    ASSERT_EQ(_KAZYIS(context, file, uint32_t(table), 7, 2, &big), 0) << "longer than a row holds";
    uint32_t group = 0, string = 0;
    yvString text{};
    std::vector<std::string> rows;
    // _KAZYLS starts at a position counted from one and _KAZYNS goes on from there, with a status
    // other than 0 ending the walk. Both write to the same three variables.
    for (int status = _KAZYLS(context, file, uint32_t(table), 1, &group, &string, &text); status == 0;
         status = _KAZYNS(context, file, uint32_t(table), &group, &string, &text)) {
        rows.push_back(std::to_string(group) + "/" + std::to_string(string) + "=" +
                       std::string(text.text, text.length));
        // Each text is a copy of its own and must be freed before the next call overwrites the
        // pointer.
        _KAZCFR(context, text.text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"7/1=zwei", "7/2=" + long_text}));
    ASSERT_EQ(_KAZYGS(context, file, uint32_t(table), 7, 2, &text), 0);
    EXPECT_EQ(std::string(text.text, text.length), long_text);
    EXPECT_EQ(text.text[text.length], 0) << "copies are terminated";
    _KAZCFR(context, text.text);
    // With 7/1 gone only 7/2 is left, so position 1 is the last one and the listing from position
    // 2 below returns 1.
    ASSERT_EQ(_KAZYDS(context, file, uint32_t(table), 7, 1), 0);
    EXPECT_EQ(_KAZYGS(context, file, uint32_t(table), 7, 1, &text), kazStoreFailed);
    EXPECT_EQ(_KAZYLS(context, file, uint32_t(table), 2, &group, &string, &text), 1) << "past the end";
    _KAZFCL(context, file);
}

TEST_F(LanguageTest, TextsAreConvertedAsIconvConvertsThem) {
    Language utf8("AMERICAN_AMERICA.UTF8");
    // Five of the 19 bytes lie above 0x7F. Each takes two bytes in UTF-8, so the converted text is
    // 24 bytes long.
    const std::string latin1 = "caf\xe9 na\xefve \xc6sop \xbd \xff";
    kazFile* file = open(path, true);
    ASSERT_EQ(_KAZRCR(context, file, "latin", "text"), 0);
    // The text is stored under charset 31 and has to come back the way iconv converts the same
    // bytes from ISO-8859-1.
    yvString text{const_cast<char*>(latin1.data()), uint16_t(latin1.size()), 31};
    ASSERT_NE(_KAZNSS(context, root, "t", &text), nullptr);
    ASSERT_EQ(_KAZRSC(context, file, "latin", "text", root, ""), 0);
    ASSERT_EQ(_KAZFCO(context, file), 0);

    // The stream that writes this file is a temporary, so it is flushed and closed before iconv
    // reads the file.
    std::string input = (dir / "latin1.txt").string();
    { std::ofstream(input, std::ios::binary) << latin1; }
    std::string expected = output_of("iconv -f ISO-8859-1 -t UTF-8 '" + input + "'");
    // An iconv that is missing or fails prints nothing, and the test stops here rather than
    // compare against an empty text.
    ASSERT_FALSE(expected.empty());

    kazNode* back = _KAZNCR(context);
    ASSERT_EQ(_KAZRGC(context, file, "latin", "text", back, ""), 0);
    yvString got{};
    ASSERT_EQ(_KAZNGSG(context, back, "t", &got), 0);
    EXPECT_EQ(std::string(got.text, got.length), expected);
    EXPECT_EQ(got.charset, 0) << "now in the application's set";
    _KAZCFR(context, got.text);

    ASSERT_EQ(_KAZSCST(context, 0), 0);
    // The same resource is read into the same tree again. Only the context's setting has changed,
    // which shows that conversion happens on reading and the stored bytes stay as they were.
    ASSERT_EQ(_KAZRGC(context, file, "latin", "text", back, ""), 0);
    ASSERT_EQ(_KAZNGSG(context, back, "t", &got), 0);
    EXPECT_EQ(std::string(got.text, got.length), latin1) << "as stored when conversion is off";
    EXPECT_EQ(got.charset, 31);
    _KAZCFR(context, got.text);
    _KAZNDY(context, back, nullptr);
    _KAZFCL(context, file);
}

}  // namespace
