// The file dialog worked with real input on the test X server.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <viewkit/viewkit.h>

#include "dialogs_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the file dialog on a scratch folder of four files and a subfolder, and checks the paths,
// names and directories it hands back. A test that runs the dialog queues shell-driven keys with
// to_dialog, blocks in the run, and reads the results through got. Between two runs input_done
// must drain the scripts, or a late key would land in the next dialog. The filter and directory
// callbacks are plain functions that record what they are given in globals, which the tests clear
// before use.
struct FileDialogs : OnDisplay {
    fs::path folder;

    void SetUp() override {
        OnDisplay::SetUp();
        folder = fs::temp_directory_path() / ("file dialog " + std::to_string(getpid()));
        fs::create_directories(folder / "Sub Folder");
        // The names cover a space, no extension at all, and the same extension in both cases.
        for (const char* name : {"Existing Report.txt", "README", "notes.SQL", "query.sql"})
            std::ofstream(folder / name) << "x";
    }
    void TearDown() override {
        fs::remove_all(folder);
        OnDisplay::TearDown();
    }

    // The record only points at the caller's characters, so they must outlive every use of it.
    static uiString text(const char* s) { return {const_cast<char*>(s), -1, 0}; }
    static uiString text(const std::string& s) { return text(s.c_str()); }
    // Makes a call such as text(folder.string()) fail to compile, since the pointer would dangle
    // once the statement ends. This is why the tests keep their directories in named strings.
    static uiString text(std::string&&) = delete;

    /// Input for the dialog with this caption, once it is up.
    static void to_dialog(const std::string& caption, const std::string& actions) {
        // The actions continue the xdotool command line, so they must begin with an xdotool
        // command; shell commands can follow after "&&". The caption stands in single quotes and
        // must not contain one.
        later("search --onlyvisible --sync --name '" + caption + "' windowfocus --sync sleep 0.3 " + actions, 0.2);
    }
    /// Shell commands that press `key` while a window named `shown` is up and none named `until` is, at most
    /// six times a second apart: a key that arrives while a dialog is still taking the keyboard can be lost.
    static std::string press_while(const std::string& key, const std::string& shown, const std::string& until = "") {
        std::string stop =
            until.empty() ? "" : "xdotool search --onlyvisible --name '" + until + "' >/dev/null && break; ";
        // Leaving the loop by break still gives status 0, so a second loop joined with "&&" runs
        // after the first one stops.
        return "for i in 1 2 3 4 5 6; do " + stop + "xdotool search --onlyvisible --name '" + shown +
               "' >/dev/null || break; xdotool key " + key + "; sleep 1; done";
    }
    /// Waits until every input script has ended, so that none of them reaches the next run.
    void input_done() {
        // Events are served during the wait, so windows keep responding while a script finishes. A
        // script still running after 20 seconds is stopped, and clearing the list keeps TearDown
        // from waiting on the same processes again.
        for (long pid : input_scripts()) {
            serve_until([pid] { return !running(pid); }, std::chrono::seconds(20));
            stop_input(pid);
        }
        input_scripts().clear();
    }

    std::string got(uiFileDialog* dialog, uint32_t bit) {
        uiFdAttrs a{};
        a.mask = bit;
        EXPECT_EQ(_UIFDG(context, dialog, &a), uiOk);
        // Any bit other than path or directory reads the file name. The text is copied before the
        // record goes to _UIFDF.
        std::string value = bit == uiFdPath ? a.path.text : bit == uiFdDirectory ? a.directory.text : a.filename.text;
        _UIFDF(context, &a);
        return value;
    }
};

TEST_F(FileDialogs, SavingAddsTheTypesExtensionAsksAboutThatPathAndLeavesTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    // Labels and patterns alternate, each ended by "!". The first pair is the one in effect here,
    // so "Existing Report" becomes "Existing Report.txt".
    std::string directory = folder.string(), types = "Text (*.txt)!*.txt!All!*.*!";
    uiFdAttrs a{};
    a.mask = uiFdType | uiFdDirectory | uiFdFileType | uiFdTitle;
    a.type = uiFileSaveChecked;
    a.directory = text(directory);
    a.filetype = text(types);
    a.title = text("Save Report");
    uiFileDialog* dialog = _UIFDC(context, &a);
    ASSERT_NE(dialog, nullptr);

    // The typed name exists once the extension is added: the question comes, Return answers yes.
    to_dialog("Save Report", "key ctrl+a type 'Existing Report' && " +
                                 press_while("Return", "^Save Report$", "^Save As$") + " && " +
                                 press_while("Return", "^Save As$"));
    uint16_t cancelled = 7;
    ASSERT_EQ(_UIFDRU(context, dialog, &cancelled), uiOk);
    input_done();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(got(dialog, uiFdPath), directory + "/Existing Report.txt");
    EXPECT_EQ(got(dialog, uiFdDirectory), directory + "/");
    EXPECT_EQ(got(dialog, uiFdFileName), "Existing Report.txt");
    EXPECT_EQ(fs::current_path(), before);

    // A cancelled run empties the results; the next run starts where the last one ended.
    to_dialog("Save Report", "sleep 0 && " + press_while("Escape", "^Save Report$"));
    ASSERT_EQ(_UIFDRU(context, dialog, &cancelled), uiOk);
    input_done();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(got(dialog, uiFdPath), "");
    // No file of this name exists, so no question follows and one loop of Return is enough.
    to_dialog("Save Report", "key ctrl+a type 'New File' && " + press_while("Return", "^Save Report$"));
    ASSERT_EQ(_UIFDRU(context, dialog, &cancelled), uiOk);
    input_done();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(got(dialog, uiFdPath), directory + "/New File.txt");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(_UIFDD(context, dialog), uiOk);
}

std::set<std::string> offered;
bool one_empty_string = true;
// Accepts names longer than four characters that end in exactly ".sql": "query.sql" passes,
// "notes.SQL" does not. The size test comes first because the subtraction would wrap for shorter
// names and compare would throw. Once one_empty_string turns false it stays false.
uint16_t only_sql(uint32_t, uiString*, uiString* name, uiString* path, uiString* empty1, uiString* empty2) {
    std::string n(name->text, name->length);
    offered.insert(n);
    one_empty_string = one_empty_string && empty1 == empty2 && empty1->length == 0 && empty1->charset == 31;
    return n.size() > 4 && n.compare(n.size() - 4, 4, ".sql") == 0;
}

TEST_F(FileDialogs, OpeningListsEveryNameForAllFilesAndTheFilterPicksWithExactCase) {
    offered.clear();
    std::string directory = folder.string() + "/";
    uiFdAttrs a{};
    a.mask = uiFdDirectory | uiFdFilter | uiFdTitle;
    a.directory = text(directory);
    a.filterproc = only_sql;
    a.title = text("Open Query");
    uiFileDialog* dialog = _UIFDC(context, &a);
    ASSERT_NE(dialog, nullptr);
    to_dialog("Open Query", "key ctrl+a type query.sql && " + press_while("Return", "^Open Query$"));
    uint16_t cancelled = 7;
    ASSERT_EQ(_UIFDRU(context, dialog, &cancelled), uiOk);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(got(dialog, uiFdPath), folder.string() + "/query.sql");
    // "*.*" offers names without a dot too.
    EXPECT_EQ(offered, (std::set<std::string>{"Existing Report.txt", "README", "notes.SQL", "query.sql"}));
    // The flag starts true and would stay so if the filter were never called; the check of the
    // offered names rules that out.
    EXPECT_TRUE(one_empty_string);
    EXPECT_EQ(_UIFDD(context, dialog), uiOk);
}

TEST_F(FileDialogs, RecordsAreCheckedBeforeAnythingChanges) {
    uiFileDialog* dialog = _UIFDC(context, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The mask decides which fields count; the others are filled in but not selected. The accepted
    // record comes last because the checks after the loop build on its directory, /tmp/a/.
    struct Case {
        uint32_t mask;
        const char* filename;
        const char* path;
        const char* directory;
        uiStatus expected;
    } cases[] = {
        {uiFdFileName, "sub/name", "", "", uiNoRoom},
        {uiFdPath, "", "/tmp/dir/", "", uiNoRoom},
        {uiFdPath | uiFdDirectory, "", "/tmp/a/x.txt", "/tmp/b", uiConflicting},
        {uiFdPath | uiFdFileName, "X.txt", "/tmp/a/x.txt", "", uiConflicting},
        {uiFdSelectDir, "", "", "", uiCreationOnly},
        {uiFdPath | uiFdDirectory | uiFdFileName, "x.txt", "/tmp/a/x.txt", "/tmp/a/", uiOk},
    };
    for (const Case& c : cases) {
        uiFdAttrs a{};
        a.mask = c.mask;
        a.filename = text(c.filename);
        a.path = text(c.path);
        a.directory = text(c.directory);
        EXPECT_EQ(_UIFDS(context, dialog, &a), c.expected) << c.mask << " " << c.path;
    }
    EXPECT_EQ(got(dialog, uiFdDirectory), "/tmp/a/");
    uiFdAttrs a{};
    // With only the name set, the directory stays and the path follows: /tmp/a/ and "other" give
    // /tmp/a/other.
    a.mask = uiFdFileName;
    a.filename = text("other");
    ASSERT_EQ(_UIFDS(context, dialog, &a), uiOk);
    EXPECT_EQ(got(dialog, uiFdPath), "/tmp/a/other");
    // A name given in another character set comes back in the application's.
    a.filename = {const_cast<char*>("caf\xe9"), -1, 31};
    ASSERT_EQ(_UIFDS(context, dialog, &a), uiOk);
    EXPECT_EQ(got(dialog, uiFdFileName), "caf\xc3\xa9");
    EXPECT_EQ(got(dialog, uiFdPath), "/tmp/a/caf\xc3\xa9");
    EXPECT_EQ(_UIFDD(context, dialog), uiOk);
}

std::vector<std::string> checked_directories;
// Refuses the first call and accepts from the second on, judging by how many directories are
// recorded, so the list must be empty before a run. If the NUL is not counted, an empty string is
// recorded and the test's comparison fails.
uint16_t second_time(uint32_t, uiString* directory) {
    // The length counts the terminating NUL.
    const bool counted = directory->length > 0 && directory->text[directory->length - 1] == '\0';
    checked_directories.emplace_back(directory->text, counted ? directory->length - 1 : 0);
    return checked_directories.size() >= 2;
}

TEST_F(FileDialogs, ADirectoryIsChosenWithOKWhenItsCheckAcceptsIt) {
    checked_directories.clear();
    std::string directory = folder.string();
    uiFdAttrs a{};
    a.mask = uiFdDirectory | uiFdSelectDir | uiFdDirCheck | uiFdTitle;
    a.directory = text(directory);
    a.selectdir = 1;
    a.dircheckproc = second_time;
    a.title = text("Pick Folder");
    uiFileDialog* dialog = _UIFDC(context, &a);
    ASSERT_NE(dialog, nullptr);
    // From the first control back past Cancel to OK; the check refuses the first press and takes the second.
    to_dialog("Pick Folder", "key shift+Tab shift+Tab && " + press_while("Return", "^Pick Folder$"));
    uint16_t cancelled = 7;
    ASSERT_EQ(_UIFDRU(context, dialog, &cancelled), uiOk);
    input_done();
    EXPECT_EQ(cancelled, 0);
    // Exactly two entries show that the refused press left the dialog open and the accepted one
    // closed it. The directory was given without a final slash and arrives with one.
    EXPECT_EQ(checked_directories, (std::vector<std::string>{directory + "/", directory + "/"}));
    EXPECT_EQ(got(dialog, uiFdDirectory), directory + "/");
    EXPECT_EQ(got(dialog, uiFdPath), directory + "/");
    EXPECT_EQ(got(dialog, uiFdFileName), "");
    EXPECT_EQ(_UIFDD(context, dialog), uiOk);
}

}  // namespace
