// Runs a Python script as an independent judge: the script reads the case lines from the file
// named by sys.argv[1] and prints one result line per case.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace value_test {

inline std::vector<std::string> run_judge(const std::string& script, const std::vector<std::string>& cases) {
    char path[] = "/tmp/value-judge-XXXXXX";
    const int descriptor = mkstemp(path);
    EXPECT_GE(descriptor, 0);
    close(descriptor);
    {
        std::ofstream input(path);
        for (const auto& line : cases) input << line << '\n';
    }
    const std::string script_path = std::string(path) + ".py";
    {
        std::ofstream program(script_path);
        program << script;
    }
    const std::string command = "python3 " + script_path + " " + path;
    std::vector<std::string> results;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe != nullptr) {
        std::string line;
        for (int c; (c = std::fgetc(pipe)) != EOF;) {
            if (c == '\n') {
                results.push_back(line);
                line.clear();
            } else {
                line.push_back(static_cast<char>(c));
            }
        }
        EXPECT_EQ(pclose(pipe), 0) << "the judge failed: " << command;
    }
    std::remove(path);
    std::remove(script_path.c_str());
    EXPECT_EQ(results.size(), cases.size()) << "the judge gave the wrong count of results";
    return results;
}

}  // namespace value_test
