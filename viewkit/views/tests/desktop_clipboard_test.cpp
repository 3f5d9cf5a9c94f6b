// On the X server that DISPLAY names: another program reads what the toolkit put on the clipboard, while the
// application's event loop keeps serving it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include <viewkit/viewkit.h>

namespace {

// Fills the clipboard with 200000 bytes in pieces, then has a shell command fetch them while the
// main thread turns the event loop. The fetch sits on a second thread because reading the pipe
// blocks until the command ends; its output returns through a future and is compared with the
// original. A failed popen yields an empty string.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST(DesktopClipboard, AnotherProgramReadsTwoHundredThousandBytes) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_FALSE(run("command -v xclip").empty());
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);

    std::string data(200000, '\0');
    // The pattern repeats every 15 bytes, so the pieces written below start at letters 0, 5, 10
    // and 0, and swapping two neighbours would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = "Querline views "[i % 15];
    uiString name{const_cast<char*>(uiClipFormatText), -1, 0};
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    ASSERT_EQ(_UICLCR(context), uiOk);
    ASSERT_EQ(_UICLWB(context, &name, static_cast<uint32_t>(data.size())), uiOk);
    // Four equal writes; a size that is no multiple of 50000 would make the last one read past the
    // string.
    for (std::size_t at = 0; at < data.size(); at += 50000)
        ASSERT_EQ(_UICLWO(context, data.data() + at, 50000), uiOk);
    ASSERT_EQ(_UICLWE(context), uiOk);
    ASSERT_EQ(_UICLCL(context), uiOk);

    // The other program asks while our loop runs: the answer comes from this process.
    auto reader = std::async(std::launch::async, [] {
        // The timeout ends an unanswered read, so the loop below finishes and the size check fails
        // instead of hanging.
        return run("timeout 20 xclip -o -selection clipboard -t application/x-querline-" uiClipFormatText);
    });
    while (reader.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }
    std::string read = reader.get();
    EXPECT_EQ(read.size(), data.size());
    EXPECT_TRUE(read == data);

    ASSERT_EQ(_UIWSSH(context), uiOk);
    ASSERT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace
