#include "temp_dir.h"

#include <platform/base/files.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace base;
using base_test::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(Files, ReplacingWritesAsideKeepsPermissionsAndLeavesNoTemporary) {
    TempDir dir;
    const fs::path file = dir.path() / "login.sql";
    ASSERT_TRUE(write_file_replacing(file, "first\n"));
    EXPECT_EQ(read_file(file), "first\n");
    ::chmod(file.c_str(), 0640);
    const std::string large(1 << 20, 'x');
    ASSERT_TRUE(write_file_replacing(file, large));
    EXPECT_EQ(read_file(file), large);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(list_directory(dir.path()), (std::vector<std::string>{"login.sql"}));  // no temporary left
    ASSERT_TRUE(write_file_replacing(file, ""));
    EXPECT_EQ(read_file(file), "");

    // Through a link: the linked file gets the text and the link stays a link.
    const fs::path link = dir.path() / "link.sql";
    fs::create_symlink(file, link);
    ASSERT_TRUE(write_file_replacing(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(file), "through the link");
}

TEST(Files, FailuresReportAnErrorAndChangeNothing) {
    TempDir dir;
    std::error_code error;
    EXPECT_FALSE(read_file(dir.path() / "absent", &error).has_value());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(read_file(dir.path(), &error).has_value());
    EXPECT_FALSE(write_file_replacing(dir.path() / "no" / "such" / "dir" / "f", "x", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(write_file_replacing(dir.path(), "x", &error));  // a directory is not replaced
    EXPECT_TRUE(directory_exists(dir.path()));

    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    ASSERT_TRUE(write_file_replacing(locked / "keep", "old"));
    ::chmod(locked.c_str(), 0500);
    const bool root = ::geteuid() == 0;  // root may write anyway
    if (!root) {
        EXPECT_FALSE(write_file_replacing(locked / "keep", "new", &error));
        EXPECT_EQ(read_file(locked / "keep"), "old");
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_FALSE(list_directory(dir.path() / "absent", &error).has_value());
}

TEST(Files, ExistenceAndListing) {
    TempDir dir;
    ASSERT_TRUE(write_file_replacing(dir.path() / "b.sql", "b"));
    ASSERT_TRUE(write_file_replacing(dir.path() / "a.sql", "a"));
    fs::create_directory(dir.path() / "sub");
    EXPECT_TRUE(file_exists(dir.path() / "a.sql"));
    EXPECT_TRUE(file_exists(dir.path() / "sub"));
    EXPECT_FALSE(file_exists(dir.path() / "c.sql"));
    EXPECT_FALSE(directory_exists(dir.path() / "a.sql"));
    EXPECT_EQ(list_directory(dir.path()), (std::vector<std::string>{"a.sql", "b.sql", "sub"}));
}

TEST(Files, SearchListsAndSystemNames) {
    EXPECT_EQ(split_search_list("/a:/b;;/c d;"), (std::vector<std::string>{"/a", "/b", "/c d"}));
    EXPECT_EQ(split_search_list(""), std::vector<std::string>{});
    EXPECT_EQ(system_name_variants("report", ".SQL"), (std::vector<std::string>{"report.SQL", "report.sql"}));
    EXPECT_EQ(system_name_variants("", "LOGIN.SQL"), (std::vector<std::string>{"LOGIN.SQL", "login.sql"}));
    EXPECT_EQ(system_name_variants("Mixed", ".sql"),
              (std::vector<std::string>{"Mixed.sql"}));  // the user's part keeps its case

    TempDir dir;
    const fs::path first = dir.path() / "first";
    const fs::path second = dir.path() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    ASSERT_TRUE(write_file_replacing(second / "login.sql", "2"));
    ASSERT_TRUE(write_file_replacing(second / "x.sql", "2"));
    ASSERT_TRUE(write_file_replacing(first / "x.sql", "1"));
    const auto login = system_name_variants("", "LOGIN.SQL");
    const std::vector<std::string> dirs = split_search_list(first.string() + ":" + second.string());
    EXPECT_EQ(find_file(login, dirs), second / "login.sql");
    EXPECT_EQ(find_file(std::vector<std::string>{"x.sql"}, dirs), first / "x.sql");
    EXPECT_EQ(find_file(std::vector<std::string>{"absent.sql"}, dirs), std::nullopt);
    const std::vector<std::string> absolute{(second / "x.sql").string()};
    EXPECT_EQ(find_file(absolute, std::vector<std::string>{first.string()}), second / "x.sql");
    // A directory of that name is not a file.
    fs::create_directories(first / "dir.sql");
    EXPECT_EQ(find_file(std::vector<std::string>{"dir.sql"}, dirs), std::nullopt);
}

}  // namespace
