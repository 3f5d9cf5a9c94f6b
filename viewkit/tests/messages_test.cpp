/*
 * Checks message lookup by number, then the search for resource files along directories named in
 * environment variables. The fixture builds two directories under a temporary root, points the
 * variables at them and undoes both afterwards. Tests create files one at a time and search again,
 * so each new file shows whether it takes precedence over those already there.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <viewkit/viewkit.h>

namespace {

namespace fs = std::filesystem;

TEST(Messages, ComeFromTheToolkitsCatalogue) {
    ASSERT_NE(_UIZLMGT(nullptr, 40), nullptr);
    EXPECT_STREQ(_UIZLMGT(nullptr, 3), "&Cancel");
    EXPECT_STREQ(_UIZLMGT(nullptr, 100), "&More Windows...");
    EXPECT_EQ(_UIZLMGT(nullptr, 9999), nullptr);
}

struct FileSearch : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("viewkit-search-" + std::to_string(::getpid()));
    uiFileSearch search{};
    uiSearchStatus status{};

    void SetUp() override {
        fs::create_directories(root / "first dir");
        fs::create_directories(root / "second");
        ASSERT_EQ(_SLFINDINIT(&status, &search), 1);
        // Product and version joined give the variable's name, here VKT10; icons use the same key
        // with _ICON added.
        search.product = "VKT";
        search.version = "10";
        ::setenv("VKT10", ((root / "first dir").string() + ";;" + (root / "second").string()).c_str(), 1);
        ::setenv("VKT10_ICON", (root / "second").string().c_str(), 1);
    }
    void TearDown() override {
        _SLFINDDISPOSE(&search);
        ::unsetenv("VKT10");
        ::unsetenv("VKT10_ICON");
        fs::remove_all(root);
    }
    void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    // The returned length counts the closing NUL, hence the minus one. Any failure comes back as
    // an empty string, with the reason left in status.code. A size passed in must not exceed the
    // 512 bytes of the buffer.
    std::string find(int kind, const char* name, int language = 0, size_t size = 512) {
        char buffer[512] = {};
        int length = _SLFINDFILE(&status, &search, kind, name, language, 0, buffer, size);
        return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
    }
};

TEST_F(FileSearch, WalksThePathInOrderAndTheLanguageCandidates) {
    touch(root / "second" / "fontalias.cfg");
    EXPECT_EQ(find(26, "fontalias"), (root / "second" / "fontalias.cfg").string());
    touch(root / "first dir" / "fontalias.cfg");  // blanks in a directory are kept
    EXPECT_EQ(find(26, "fontalias"), (root / "first dir" / "fontalias.cfg").string());
    // With the language flag: the language's own code, then none, then "US" and "us".
    ::setenv("NLS_LANG", "GERMAN_GERMANY.UTF8", 1);
    touch(root / "second" / "hintUS.res");
    EXPECT_EQ(find(1, "hint", 1), (root / "second" / "hintUS.res").string());
    touch(root / "first dir" / "hintus.res");
    // The earlier directory now holds hintus.res, yet hintUS.res in the later one still wins: a
    // candidate spelling is tried along the whole path before the next spelling gets its turn.
    EXPECT_EQ(find(1, "hint", 1), (root / "second" / "hintUS.res").string());
    touch(root / "second" / "panelus.res");
    EXPECT_EQ(find(1, "panel", 1), (root / "second" / "panelus.res").string());
    touch(root / "second" / "panel.res");
    EXPECT_EQ(find(1, "panel", 1), (root / "second" / "panel.res").string());
    touch(root / "second" / "panelgerman.res");
    EXPECT_EQ(find(1, "panel", 1), (root / "second" / "panelgerman.res").string());
    ::unsetenv("NLS_LANG");
}

TEST_F(FileSearch, IconsHaveTheirOwnPath) {
    touch(root / "first dir" / "stop.ico");
    // The file exists in a directory of the general path, but icons are looked up only in theirs,
    // so the answer is -3, not found.
    EXPECT_EQ(find(9, "stop"), "");
    EXPECT_EQ(status.code, -3);
    touch(root / "second" / "stop.ico");
    EXPECT_EQ(find(9, "stop"), (root / "second" / "stop.ico").string());
}

TEST_F(FileSearch, ALongerVersionFallsBackToTheKeyWithTwoVersionCharacters) {
    touch(root / "second" / "legend.cfg");
    search.version = "10b";
    EXPECT_EQ(find(26, "legend"), (root / "second" / "legend.cfg").string());
    EXPECT_EQ(find(9, "stop"), "");  // the icon key falls back the same way, to a directory without it
    touch(root / "second" / "stop.ico");
    EXPECT_EQ(find(9, "stop"), (root / "second" / "stop.ico").string());
    // A value of the whole key stands.
    ::setenv("VKT10b", (root / "first dir").string().c_str(), 1);
    // VKT10b now names only the first directory. Since it is set, VKT10 is no longer consulted,
    // and legend.cfg in the second directory goes unfound.
    EXPECT_EQ(find(26, "legend"), "");
    EXPECT_EQ(status.code, -3);
    ::unsetenv("VKT10b");
}

TEST_F(FileSearch, RefusesBadArgumentsAndShortBuffers) {
    touch(root / "second" / "a.cfg");
    std::string path = (root / "second" / "a.cfg").string();
    EXPECT_EQ(find(26, "a", 0, path.size() + 1), path);
    // One byte short: the path fits but its NUL does not.
    EXPECT_EQ(find(26, "a", 0, path.size()), "");
    EXPECT_EQ(status.code, -2);
    // Joined to the first directory, "../second/a" would lead to the existing a.cfg; it is refused
    // as an argument with -1 rather than searched for.
    for (const char* name : {"", "../second/a", "/etc/passwd", ".."}) {
        EXPECT_EQ(find(26, name), "") << name;
        EXPECT_EQ(status.code, -1) << name;
    }
    EXPECT_EQ(find(28, "a"), "");
    EXPECT_EQ(status.code, -1);
}

}  // namespace
