/*
 * Tests the helpers that read, replace, list, find and rename files, and the hook that receives
 * stop notices. Each file test builds its own temporary directory, so the tests do not depend on
 * each other's files. Failures are checked twice: the call must report an error, and what was on
 * disk must still be there. The notice test passes its result through a global string, because the
 * hook is a plain function.
 */
#include "temp_dir.h"

#include <platform/base/files.h>
#include <platform/base/notice.h>
#include <platform/base/random_file.h>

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
    // One mebibyte, 1,048,576 characters, so the replacement is far larger than the text it
    // replaces.
    const std::string large(1 << 20, 'x');
    ASSERT_TRUE(write_file_replacing(file, large));
    EXPECT_EQ(read_file(file), large);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. The mode set before the replacement must
    // survive it, although the content is new.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(list_directory(dir.path()), (std::vector<std::string>{"login.sql"}));  // no temporary left
    // An empty text is a valid content: the file remains, with length 0.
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
    // An absent file gives no value, which keeps it apart from an empty file, whose value is "".
    EXPECT_FALSE(read_file(dir.path() / "absent", &error).has_value());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(read_file(dir.path(), &error).has_value());
    // Parent directories are not created on the way.
    EXPECT_FALSE(write_file_replacing(dir.path() / "no" / "such" / "dir" / "f", "x", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(write_file_replacing(dir.path(), "x", &error));  // a directory is not replaced
    EXPECT_TRUE(directory_exists(dir.path()));

    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    ASSERT_TRUE(write_file_replacing(locked / "keep", "old"));
    ::chmod(locked.c_str(), 0500);
    // Mode 0500 takes away write permission on the directory, so no entry can be created or
    // renamed in it, although the file inside is itself writable. Root passes such checks, so the
    // refusal can be expected only of other users.
    const bool root = ::geteuid() == 0;  // root may write anyway
    if (!root) {
        EXPECT_FALSE(write_file_replacing(locked / "keep", "new", &error));
        EXPECT_EQ(read_file(locked / "keep"), "old");
    }
    ::chmod(locked.c_str(), 0700);
    // A directory that cannot be listed gives no value rather than an empty list.
    EXPECT_FALSE(list_directory(dir.path() / "absent", &error).has_value());
}

TEST(Files, ExistenceAndListing) {
    TempDir dir;
    ASSERT_TRUE(write_file_replacing(dir.path() / "b.sql", "b"));
    ASSERT_TRUE(write_file_replacing(dir.path() / "a.sql", "a"));
    fs::create_directory(dir.path() / "sub");
    EXPECT_TRUE(file_exists(dir.path() / "a.sql"));
    // Existence covers directories as well; directory_exists is the narrower question.
    EXPECT_TRUE(file_exists(dir.path() / "sub"));
    EXPECT_FALSE(file_exists(dir.path() / "c.sql"));
    EXPECT_FALSE(directory_exists(dir.path() / "a.sql"));
    // The files were created as b, then a, so this order shows that the names are sorted.
    EXPECT_EQ(list_directory(dir.path()), (std::vector<std::string>{"a.sql", "b.sql", "sub"}));
}

TEST(Files, SearchListsAndSystemNames) {
    // Both the colon and the semicolon separate. Empty parts, here between ;; and after the last
    // one, are dropped, while a blank inside a name stays.
    EXPECT_EQ(split_search_list("/a:/b;;/c d;"), (std::vector<std::string>{"/a", "/b", "/c d"}));
    EXPECT_EQ(split_search_list(""), std::vector<std::string>{});
    // The first argument is the user's and is kept as typed. The second is tried as given and then
    // in lower case, with no duplicate when both are the same.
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
    // The first directory has neither spelling, so the search goes on to the second and matches
    // there by the lower-case variant.
    EXPECT_EQ(find_file(login, dirs), second / "login.sql");
    // Both directories hold x.sql; the earlier one in the list wins.
    EXPECT_EQ(find_file(std::vector<std::string>{"x.sql"}, dirs), first / "x.sql");
    EXPECT_EQ(find_file(std::vector<std::string>{"absent.sql"}, dirs), std::nullopt);
    const std::vector<std::string> absolute{(second / "x.sql").string()};
    // An absolute name is used as it is, even though the listed directory has an x.sql of its own.
    EXPECT_EQ(find_file(absolute, std::vector<std::string>{first.string()}), second / "x.sql");
    // A directory of that name is not a file.
    fs::create_directories(first / "dir.sql");
    EXPECT_EQ(find_file(std::vector<std::string>{"dir.sql"}, dirs), std::nullopt);
}

}  // namespace

namespace {

TEST(Files, RenameWithoutReplacingAndFileIdentity) {
    TempDir dir;
    const fs::path from = dir.path() / "a", taken = dir.path() / "b", free = dir.path() / "c";
    ASSERT_TRUE(write_file_replacing(from, "moving"));
    ASSERT_TRUE(write_file_replacing(taken, "staying"));
    std::error_code error;
    // The target exists, so the call must fail and leave both files with their content.
    EXPECT_FALSE(rename_file_no_replace(from, taken, &error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(read_file(taken), "staying");
    EXPECT_EQ(read_file(from), "moving");
    ASSERT_TRUE(rename_file_no_replace(from, free, &error));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(read_file(free), "moving");

    // A hard link is a second name for the same inode, which makes it the case where paths differ
    // but identities agree.
    fs::create_hard_link(free, dir.path() / "alias");
    RandomAccessFile one, other, third;
    ASSERT_TRUE(one.open(free, FileAccess::read, ShareMode::none));
    ASSERT_TRUE(other.open(dir.path() / "alias", FileAccess::read, ShareMode::none));
    ASSERT_TRUE(third.open(taken, FileAccess::read, ShareMode::none));
    RandomAccessFile::Identity a, b, c;
    ASSERT_TRUE(one.identity(a) && other.identity(b) && third.identity(c));
    EXPECT_EQ(a, b) << "two names of one file";
    EXPECT_FALSE(a == c);
    RandomAccessFile closed;
    // Without a descriptor there is nothing to ask, so identity() fails; the value in a is not
    // used again.
    EXPECT_FALSE(closed.identity(a));
}

std::string last_notice;
// The views are copied into the string, so the check does not depend on how long the caller's text
// lives.
void keep_notice(std::string_view caption, std::string_view text) { last_notice = std::string(caption) + ": " + std::string(text); }

TEST(Files, StopNoticesGoThroughTheInstalledHook) {
    // The former hook is kept so that it can be put back for whatever runs later in this process.
    NoticeHook previous = set_notice_hook(keep_notice);
    show_stop_notice("Caption", "text");
    EXPECT_EQ(last_notice, "Caption: text");
    // Setting a hook returns the one it replaces, so this line restores the old hook and checks
    // that ours was installed.
    EXPECT_EQ(set_notice_hook(previous), keep_notice);
}

}  // namespace
