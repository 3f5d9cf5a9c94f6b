// What defkit's test fixtures share: a context with the toolkit's window system started on the offscreen host, a
// scratch directory named after the running test, and a reader of the codes pushed on the error stack.
#pragma once

#include <defkit/defkit.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

/// The codes on the context's error stack, newest first.
inline std::vector<int> pushed_codes(yvContext* context) {
    std::vector<int> codes;
    for (size_t i = 0; i < _YVERDE(context); ++i) {
        yvErrRecord record{};
        if (_YVERG(context, &record, i) != 0) break;
        codes.push_back(record.code);
        _YVERFR(context, &record);
    }
    return codes;
}

/// The names of a record node's keys in their order, each followed by a blank.
inline std::string key_names(yvContext* context, kazNode* record) {
    std::string keys;
    for (kazNode* child = _KAZNFD(context, record, "@first"); child; child = _KAZNFD(context, child, "@next")) {
        char* name = nullptr;
        uint16_t length = 0;
        _KAZNNM(context, record, child, 64, &length, &name);
        keys += std::string(name ? name : "?") + " ";
        _KAZCFR(context, name);
    }
    return keys;
}

/// An empty directory PREFIX-PID-TEST in the system's temporary directory, for the running test (a parameterised
/// test's "/" becomes "_"). The caller removes it.
inline std::filesystem::path make_scratch_dir(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// A context with the toolkit and its window system started on the offscreen host; shut down and freed at the end.
class ToolkitTest : public ::testing::Test {
  protected:
    /// The application's start record; null for the defaults.
    virtual const uiAppAttrs* application_attributes() { return nullptr; }

    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, application_attributes()), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    }
    void TearDown() override {
        EXPECT_EQ(_UIWSSH(context), uiOk);
        EXPECT_EQ(_UIAPSH(context), uiOk);
        _YVCND(context);
    }

    yvContext* context = nullptr;
};
