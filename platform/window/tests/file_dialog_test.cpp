// The file dialog lists through its own controls, filters by type, lets a hook take part, and checks
// the name before it answers.
#include <filesystem>
#include <fstream>

#include "fixture.h"

namespace wintest {
namespace {

namespace fs = std::filesystem;
using WindowFileDialog = Offscreen;

struct Folder {
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() / ("filedialog-" + std::to_string(::getpid()));
        fs::create_directories(path / "reports");
        for (const char* name : {"notes.txt", "query.sql", "draft.txt"}) std::ofstream(path / name) << "x";
    }
    ~Folder() { fs::remove_all(path); }
};

std::vector<std::string> listed;
int hook_initialised = 0;
UINT hook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        hook_initialised = reinterpret_cast<OPENFILENAME*>(lParam)->lCustData == 42;
        HWND files = GetDlgItem(dialog, lst1);
        int n = static_cast<int>(SendMessage(files, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char name[64];
            SendMessage(files, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            listed.push_back(name);
        }
    }
    return 0;
}

TEST_F(WindowFileDialog, ListsByTypeAndAnswersWithTheChosenPath) {
    Folder folder;
    HWND owner = top();
    char file[256] = "";
    char title[64] = "";
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "Text files\0*.txt\0All files\0*.*\0\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    std::string initial = folder.path.string();
    ofn.lpstrInitialDir = initial.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
    ofn.lpfnHook = hook;
    ofn.lCustData = 42;
    win::testing::Type("query.sql\r");
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(hook_initialised, 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"draft.txt", "notes.txt"}));
    EXPECT_EQ(std::string(file), (folder.path / "query.sql").string());
    EXPECT_STREQ(title, "query.sql");
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "query.sql");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "sql");
    // A name that does not exist is refused with a message; Escape then cancels the dialog.
    win::testing::Type("missing.txt\r");
    win::testing::Key(VK_RETURN, "\r");  // closes the message box
    win::testing::Key(VK_ESCAPE, "\x1b");
    EXPECT_FALSE(GetOpenFileName(&ofn));
}

}  // namespace
}  // namespace wintest
