// The generator's report shown in the toolkit's alert, on the test X server: the title, one mark per line (seen
// in the screenshot the test leaves in the build's tests folder), and no alert for a report without its flag.
#include <defkit/termdef.h>
#include <gtest/gtest.h>
#include <platform/window/api.h>
#include <viewkit/viewkit.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t poll_milliseconds = 200;
const std::string screenshot = QUERLINE_BINARY_DIR "/tests/termdef-report-alert.png";

struct Seen {
    int polls = 0;
    bool alert = false;
    std::string title;
    uiTimer* timer = nullptr;
};

/// Waits for the alert, photographs the screen and answers it; gives up after a few seconds.
void watch(yvContext* context, uiEvent*, uintptr_t user_data) {
    auto* seen = reinterpret_cast<Seen*>(user_data);
    win::HWND alert = win::FindWindow("vkitAlert", nullptr);
    if (!alert && ++seen->polls < 25) {
        _UITMSC(context, seen->timer, poll_milliseconds);
        return;
    }
    if (!alert) return;
    seen->alert = true;
    seen->title = win::GetWindowTextString(alert);
    std::system(("import -window root '" + screenshot + "'").c_str());
    win::SendMessage(alert, win::WM_COMMAND, uiAlertYes, 0);
}

class ReportAlert : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        uiTimerAttrs attributes{uiTimerCallback, watch, reinterpret_cast<uintptr_t>(&seen)};
        seen.timer = _UITMC(context, &attributes);
        ASSERT_NE(seen.timer, nullptr);
        ASSERT_EQ(_UITMSC(context, seen.timer, poll_milliseconds), uiOk);
    }
    void TearDown() override {
        _UITMD(context, seen.timer);
        EXPECT_EQ(_UIWSSH(context), uiOk);
        EXPECT_EQ(_UIAPSH(context), uiOk);
        _YVCND(context);
    }
    yvContext* context = nullptr;
    Seen seen;
};

TEST_F(ReportAlert, AFlaggedReportIsShownWithEachLineMarkedUntilItIsAnswered) {
    yvtReport report{};
    report.flag = 1;
    std::strcpy(report.text, "Resource Name: dev-fam Type: bindings.\nComponent \"nope\" not found.\n");
    _YVTGEPR(context, &report);
    EXPECT_TRUE(seen.alert);
    EXPECT_EQ(seen.title, "YVT Error");
    EXPECT_EQ(win::FindWindow("vkitAlert", nullptr), win::HWND{0}) << "the answer closes it";
}

TEST_F(ReportAlert, AReportWithoutItsFlagShowsNothing) {
    yvtReport report{};
    std::strcpy(report.text, "not flagged\n");
    _YVTGEPR(context, &report);
    EXPECT_EQ(win::FindWindow("vkitAlert", nullptr), win::HWND{0});
}

}  // namespace
