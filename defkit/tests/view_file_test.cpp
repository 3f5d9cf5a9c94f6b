// A form saved into a resource file by one process and loaded live by another.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs helper programs as separate processes and compares what they print, so that nothing held in
// memory can pass from the saving side to the loading side. The function here returns a command's
// standard output and hands back the wait status, where zero means a normal exit with code 0. If
// the pipe cannot be opened, the status keeps the caller's value. Both tests save first and stop
// if that fails, since the later steps need the file.
std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // Waits for the child to end, so a file it saves is finished before the next command starts.
    status = pclose(pipe);
    return output;
}

TEST(ViewFile, AFormSavedByOneProcessLoadsInAnother) {
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("defkit-form-" + std::to_string(::getpid()) + ".res");
    std::filesystem::remove(path);
    const std::string tool = std::string(QUERLINE_BINARY_DIR) + "/tests/defkit_view_file";
    int status = -1;
    run(tool + " save " + path.string(), status);
    ASSERT_EQ(status, 0);
    std::string output = run(tool + " load " + path.string(), status);
    EXPECT_EQ(status, 0);
    // The one click comes from the loading tool calling the button's restored callback with its
    // restored argument, 1.
    EXPECT_EQ(output,
              "send \"Send\" default 1 at 8,40 size 80x24\n"
              "caption \"Address:\"\n"
              "clicks 1\n");
    std::filesystem::remove(path);
}

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ViewFile, AFormOfEveryControlComesBackAndSavesAgainAlike) {
    auto dir = std::filesystem::temp_directory_path() / ("defkit-controls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "first.res").string();
    const std::string again = (dir / "again.res").string();
    const std::string tool = std::string(QUERLINE_BINARY_DIR) + "/tests/defkit_controls_file";
    const std::string dumper = std::string(QUERLINE_BINARY_DIR) + "/bin/defkit-rc dump ";
    int status = -1;
    run(tool + " save " + first, status);
    ASSERT_EQ(status, 0);
    // The second process loads the first file and writes what it built into another, which lets
    // the two dumps be compared below.
    std::string output = run(tool + " load " + first + " " + again, status);
    EXPECT_EQ(status, 0);
    // Each caret restored takes the focus, so the last one loaded has it; nothing of the password was saved;
    // the bar, saved before the text edit it scrolls, is bound to it.
    EXPECT_EQ(output,
              "person \"Ada Lovelace\" cursor 3 maxlen 40 secure 0\n"
              "password \"\" cursor 0 maxlen 0 secure 2\n"
              "notes \"first line\nsecond line\" lines 3\n"
              "remember \"Remember me\" value 2 style 1\n"
              "post \"By post\" value 1\n"
              "colours 3 items, last \"blue\", selected 2\n"
              "size 2 items, value 1\n"
              "bar 7 of 0..50 thumb 10 page 9 scrolls notes 1\n"
              "preview horizontal bar 0 content 1\n"
              "sketch 640x480 slowdraw 1\n"
              "focus notes\n");
    std::string dumped = run(dumper + first, status);
    EXPECT_EQ(status, 0);
    // Shows that the dump has real content before it is used as the measure for the second file.
    EXPECT_NE(dumped.find("\"scrollbox\""), std::string::npos) << dumped;
    EXPECT_EQ(run(dumper + again, status), dumped);
    EXPECT_EQ(read_bytes(first).find("Swordfish"), std::string::npos);
    EXPECT_EQ(dumped.find("Swordfish"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
