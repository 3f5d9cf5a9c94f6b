// A form saved into a resource file by one process and loaded live by another.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    status = pclose(pipe);
    return output;
}

TEST(ViewFile, AFormSavedByOneProcessLoadsInAnother) {
    auto path = std::filesystem::temp_directory_path() / ("defkit-form-" + std::to_string(::getpid()) + ".res");
    std::filesystem::remove(path);
    const std::string tool = std::string(QUERLINE_BINARY_DIR) + "/tests/defkit_view_file";
    int status = -1;
    run(tool + " save " + path.string(), status);
    ASSERT_EQ(status, 0);
    std::string output = run(tool + " load " + path.string(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output,
              "send \"Send\" default 1 at 8,40 size 80x24\n"
              "caption \"Address:\"\n"
              "clicks 1\n");
    std::filesystem::remove(path);
}

}  // namespace
