// The bind-table generator: inheritance and overriding between levels, the resources it writes in both modes,
// its error reports with built-in texts and texts from a message file, and the report's alert text.
#include "termdef_fixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Only "edit" is generated. F1 and F2 come from "common" and F3 from "edit" itself; C has an
// action but no binding, so F4 reaches nothing.
TEST_F(GeneratorTest, AComponentInheritsTheUpperLevelAndTheTableReopensFromTheFile) {
    example();
    kazFile* file = create("edit.res");
    ASSERT_EQ(generate(file, "edit"), 0) << text();
    EXPECT_EQ(report.flag, 0);
    // The generator works in the output node, which has to be empty again after a run that writes
    // bind tables.
    EXPECT_EQ(_KAZNNC(context, output, nullptr), 0) << "no temporary node is left";
    // Commits, closes and opens for reading, so everything below comes from the stored file. The
    // earlier handle is gone after this.
    file = reopen(file);
    ASSERT_NE(file, nullptr);
    char description[80];
    ASSERT_EQ(_KAZRGD(context, file, "dev-fam-edit", "bindtable", sizeof description, description), 0);
    EXPECT_STREQ(description, "Generated for edit component in fam componentfamily on dev");
    yvBindTable* table = nullptr;
    ASSERT_EQ(_YVTBTL(context, file, "fam", "edit", &table), 0);
    EXPECT_EQ(match(table, {key(F1)}), 1);
    EXPECT_EQ(match(table, {key(F2)}), 2) << "B as it was defined when F2 was bound";
    EXPECT_EQ(match(table, {key(F3)}), 3);
    EXPECT_EQ(match(table, {key(F4)}), -1);
    _YVBNTD(context, table);
    _KAZFCL(context, file);
}

// Bindings are taken in order, the upper level first. "F1 F2" arrives after "F1" and replaces it
// because F1 begins it; "F3" arrives after "F3 F4" and replaces it the other way round.
TEST_F(GeneratorTest, LaterBindingsReplaceSequencesTheyBeginOrThatBeginThem) {
    action("common", "A", 1);
    action("common", "B", 2);
    action("k", "C", 3);
    bind("common", "A", "F1");
    bind("common", "B", "F1 F2");
    bind("k", "C", "F3 F4");
    bind("k", "A", "F3");
    kazFile* file = create("order.res");
    ASSERT_EQ(generate(file, "k"), 0) << text();
    yvBindTable* table = nullptr;
    ASSERT_EQ(_YVTBTL(context, file, "fam", "k", &table), 0);
    EXPECT_EQ(match(table, {key(F1), key(F2)}), 2);
    // After F1 alone the table answers that a sequence has begun, which match() reports as -1.
    EXPECT_EQ(match(table, {key(F1)}), -1) << "F1 now begins a sequence";
    EXPECT_EQ(match(table, {key(F3)}), 1);
    // match() stops at the first answer that is not a prefix, so F4 is never fed.
    EXPECT_EQ(match(table, {key(F3), key(F4)}), 1) << "F3 alone took the place of F3 F4: it matches at once";
    _YVBNTD(context, table);
    _KAZFCL(context, file);
}

// Code 6 belongs to X until "k" gives it to A. From then on X has no code, and the binding of F2
// to X cannot be resolved.
TEST_F(GeneratorTest, ARedefinedCodeTakesTheNameFromTheActionThatHadIt) {
    action("common", "A", 5);
    action("common", "X", 6);
    action("k", "A", 6);
    bind("k", "X", "F2");
    kazFile* file = create("codes.res");
    EXPECT_EQ(generate(file, "k"), yvtMsgUnknownAction);
    EXPECT_NE(text().find("Failed to find action \"X\"\nfor an entry in \"k\"\nin \"fam\""), std::string::npos)
        << text();
    _KAZFCL(context, file);
}

// Each case fills the trees through its own function, then names the component to generate, the
// expected code and a part of the report. The functions run inside the loop, so they work on the
// trees as they are at that moment.
TEST_F(GeneratorTest, EachFaultOfTheTreesGivesItsMessage) {
    struct Case {
        const char* what;
        std::function<void()> trees;
        const char* component;
        int code;
        const char* message;
    } cases[] = {
        {"an unknown component", [] {}, "nope", yvtMsgNoComponent, "Component \"nope\" not found.\n"},
        {"no counterpart in the family", [&] { bind("k", "A", "F1"); }, "k", yvtMsgNoFamilyComponent,
         "Component \"k\" not found\n in \"fam\" componentfamily resource.\n"},
        {"no common in the bindings",
         [&] {
             // The family has both levels, but the bindings get only "k", so the upper level is
             // missing there.
             action("common", "A", 1);
             action("k", "B", 2);
             bind("k", "B", "F1");
         },
         "k", yvtMsgBindNoCommon, "Missing \"common\" entry in component \"fam\".\n"},
        {"no common in the family",
         [&] {
             // The reverse of the case before: the bindings have "common" and the family does not.
             bind("common", "A", "F1");
             bind("k", "B", "F1");
             action("k", "B", 2);
         },
         "k", yvtMsgFamilyNoCommon,
         "Resource Name: fam Type: componentfamily.\nMissing \"common\" entry in component fam.\n"},
        {"an entry without action",
         [&] {
             // The example already puts one entry into "edit", so the one without a name is
             // reported as entry 2.
             example();
             bind("edit", nullptr, "F5");
         },
         "edit", yvtMsgBindAction, "Error while loading action name for entry 2\nin \"edit\" component.\n"},
        {"a binding that is no key",
         [&] {
             // C is a known action, so the lookup of the action succeeds and the fault lies in the
             // key string alone.
             example();
             bind("edit", "C", "SHIFT+NOSUCHKEY");
         },
         "edit", yvtMsgBadBinding,
         "Resource Name: dev-fam Type: bindings.\nError while parsing the binding string\n\"SHIFT+NOSUCHKEY\"\nof an "
         "entry in component \"edit\".\nFailed to parse token \"NOSUCHKEY\".\n"},
        {"a binding of no key",
         [&] {
             example();
             bind("edit", "C", "  ");
         },
         "edit", yvtMsgBadBinding, "No key tokens in the binding.\n"},
        {"a name of 32 characters",
         [&] {
             action("common", "A", 1);
             bind("common", "A", "F1");
             action("abcdefghijabcdefghijabcdefg", "B", 2);
             bind("abcdefghijabcdefghijabcdefg", "B", "F2");
         },
         "abcdefghijabcdefghijabcdefg", yvtMsgNameTooLong,
         "Resource Name dev-fam-abcdefghijabcdefghijabcdefg too long.\n"},
    };
    // One file serves all cases.
    kazFile* file = create("faults.res");
    for (const Case& c : cases) {
        // Emptying the trees also removes the "common" nodes made by SetUp. Without this the cases
        // about a missing "common" could not arise, and entries would leak from one case into the
        // next.
        for (kazNode* tree : {family, bindings}) _KAZNEY(context, tree, nullptr);
        c.trees();
        EXPECT_EQ(generate(file, c.component), c.code) << c.what;
        // generate() clears the report before each run, so the flag and text checked here belong
        // to this case.
        EXPECT_EQ(report.flag, 1) << c.what;
        EXPECT_NE(text().find(c.message), std::string::npos) << c.what << ":\n" << text();
        // A failed run has to clean up its temporary nodes just as a successful one does.
        EXPECT_EQ(_KAZNNC(context, output, nullptr), 0) << c.what;
    }
    _KAZFCL(context, file);
}

TEST_F(GeneratorTest, MessagesComeFromTheMessageFileAndOnlyTheirPlaceholdersAreReplaced) {
    // SetUp pointed this variable at the scratch directory, whose message file is empty and would
    // lead to the built-in texts.
    unsetenv("VK10");  // nothing along the search path: the message file installed beside the programs
    kazFile* file = create("messages.res");
    EXPECT_EQ(generate(file, "nope"), yvtMsgNoComponent);
    EXPECT_EQ(text(), "In the bindings \"dev-fam\":\nThere is no component \"nope\" in the bindings.\n");
    _KAZFCL(context, file);

    // A message file of our own whose texts hold conversions that a format function would act on.
    std::filesystem::remove(dir / "vz_x.res");
    kazFile* messages = create("vz_x.res");
    kazNode* node = _KAZNCR(context);
    // The first %s takes the component name and the second becomes empty; the other percent signs
    // have to come through unchanged. So "[%s] %s%" turns into "[nope] %".
    yvString hostile{const_cast<char*>("%n%d%x [%s] %s%"), yvMeasured, 2000};
    _KAZNSS(context, node, "string", &hostile);
    put(messages, "vzgbindnocomp", "string", node);
    _KAZNDY(context, node, nullptr);
    // The message file is committed and closed before the search path leads to it again.
    _KAZFCL(context, reopen(messages));
    setenv("VK10", dir.c_str(), 1);
    file = create("hostile.res");
    EXPECT_EQ(generate(file, "nope"), yvtMsgNoComponent);
    EXPECT_EQ(text(), "Resource Name: dev-fam Type: bindings.\n%n%d%x [nope] %");
    _KAZFCL(context, file);

    uiString out{};
    // The answer 0 means that the text was found in the message file, so "default" is not used.
    // The text comes back raw, with its placeholders.
    EXPECT_EQ(_YVTUMSG(context, nullptr, "vzgbindnocomp", &out, "default"), 0);
    // The string is built from the length, as a uiString carries one.
    EXPECT_EQ(std::string(out.text, size_t(out.length)), "%n%d%x [%s] %s%");
    EXPECT_EQ(out.charset, 2000) << "a text from the file keeps its character set";
    // The caller owns the returned text, whether it came from the file or is the default, and has
    // to free it before reusing the variable.
    _KAZCFR(context, const_cast<char*>(out.text));
    // The answer 1 is not a plain failure: the default text is still delivered, with character set
    // 1.
    EXPECT_EQ(_YVTUMSG(context, nullptr, "vzgbinddesc", &out, "built in"), 1) << "a message the file lacks";
    EXPECT_EQ(std::string(out.text, size_t(out.length)), "built in");
    EXPECT_EQ(out.charset, 1);
    _KAZCFR(context, const_cast<char*>(out.text));
}

// Generates from the sample's own trees in both modes into one file, then checks that a
// component's table from the list and its single table answer the same keys alike.
TEST_F(TermdefTest, TheSampleTreesGiveTheDevicesBindTableListInBothModes) {
    kazFile* sample = open(sample_definition);
    ASSERT_EQ(_YVTISU(context, sample, nullptr), 0);
    // Both trees are loaded under one root. The request only points at its children, so the root
    // has to live until the last call that uses the request.
    kazNode* trees = _KAZNCR(context);
    ASSERT_EQ(_KAZRGC(context, sample, "vk2", "componentfamily", trees, "family"), 0);
    ASSERT_EQ(_KAZRGC(context, sample, "windows-vk2", "bindings", trees, "bindings"), 0);
    kazNode* output = _KAZNCR(context);
    yvtGenRequest request{context,
                          nullptr,
                          "windows",
                          "vk2",
                          "vk2",
                          1,
                          output,
                          _KAZNFD(context, trees, "family"),
                          _KAZNFD(context, trees, "bindings")};
    yvtReport report{};
    // The request was built without a file; it has to be set before the first run.
    request.file = create("generated.res");
    ASSERT_EQ(_YVTGEN(&request, &report), 0) << report.text;
    // The second run adds the single bind tables to the file that already holds the result of the
    // first.
    request.mode = yvtGenBindTables;
    ASSERT_EQ(_YVTGEN(&request, &report), 0) << report.text;

    yvtNameList list{};
    ASSERT_EQ(_YVTBTLL(context, request.file, "vk2", "vk2", &list), 0);
    ASSERT_EQ(list.count, 2);
    for (const char* component : {"edit", "list"}) {
        yvBindTable* listed = nullptr;
        ASSERT_EQ(_YVTBTLI(context, &list, component, &listed), 0) << component;
        yvBindTable* single = nullptr;
        ASSERT_EQ(_YVTBTL(context, request.file, "vk2", component, &single), 0) << component;
        // F1 and F3 give the same values in both components, while RETURN differs: 21 in "edit"
        // and 30 in "list".
        for (yvBindTable* table : {listed, single}) {
            EXPECT_EQ(match(table, {key(F1)}), 1) << component;
            EXPECT_EQ(match(table, {key(F3)}), 3) << component;
            EXPECT_EQ(match(table, {key(RETURN)}), std::strcmp(component, "edit") == 0 ? 21 : 30) << component;
        }
        // Only the single table is destroyed here; the listed one is left to the release of the
        // list after the loop.
        _YVBNTD(context, single);
    }
    _YVTBTLF(context, &list);

    // The request's component is "vk2", the same as its family, so no lower level adds bindings to
    // the collected list.
    ASSERT_EQ(_YVTGBI(&request, &report, output, "collected"), 0);
    EXPECT_EQ(_KAZNNC(context, output, "collected"), 6) << "the family's own level: the common bindings";
    // Into a list that is there already, the bindings go before what it holds.
    ASSERT_EQ(_YVTGBI(&request, &report, output, "collected"), 0);
    // The second call adds its 6 bindings to the 6 already there instead of replacing them.
    EXPECT_EQ(_KAZNNC(context, output, "collected"), 12);
    _KAZFCL(context, request.file);
    // Output and trees go last because the request pointed into both until here.
    _KAZNDY(context, output, nullptr);
    _KAZNDY(context, trees, nullptr);
    _KAZFCL(context, sample);
}

}  // namespace
