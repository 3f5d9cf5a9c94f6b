// Starting the toolkit loads no window layer: a program that only uses the toolkit's memory, strings and
// streams never maps Qt and its libraries. The first window loads them. A program of its own, so that no other
// test has made a window before.
#include <gtest/gtest.h>
#include <viewkit/viewkit.h>

#include <fstream>
#include <string>

namespace {

bool mapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(file) != std::string::npos) return true;
    return false;
}

TEST(ToolkitStart, LoadsTheWindowLayerOnlyForTheFirstWindow) {
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    EXPECT_FALSE(mapped("libplatform_window_qt.so"));
    EXPECT_FALSE(mapped("libQt6Widgets.so"));

    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    EXPECT_TRUE(mapped("libplatform_window_qt.so"));
    EXPECT_TRUE(mapped("libQt6Widgets.so"));
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace
