// On the X server that DISPLAY names: text goes from the toolkit's clipboard to another program and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include <viewkit/viewkit.h>

namespace {

// Exchanges clipboard text with xclip, a separate program on the same X server, in both
// directions. The helper collects everything a shell command prints, and gives an empty string if
// the pipe cannot be opened. The test serves its own text first, then polls for text that xclip
// owns, and shuts down in the reverse order of starting.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST(DesktopText, AnotherProgramReadsAndWritesOurClipboardText) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_FALSE(run("command -v xclip").empty());
    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);

    const std::string ours = "two lines\nna\xC3\xAFve caf\xC3\xA9";
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    ASSERT_EQ(_UICLCR(context), uiOk);
    ASSERT_EQ(_UITXCLW(context, ours.c_str(), 0, -1), uiOk);
    ASSERT_EQ(_UICLCL(context), uiOk);
    // The helper blocks until xclip exits, so it runs on another thread while this one keeps
    // handling events. Called directly, it would leave nobody to answer xclip's request.
    auto reader = std::async(std::launch::async, [] { return run("timeout 20 xclip -o -selection clipboard"); });
    while (reader.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        uint16_t stopped = 0;
        ASSERT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }
    EXPECT_EQ(reader.get(), ours);

    // The other way: another program owns the clipboard; we read its text in our set, without returns.
    const std::string theirs = "from outside\r\nsecond \xE2\x82\xAC";
    // The trailing & returns at once, so 0 says only that the shell started the command, not that
    // xclip owns the clipboard yet.
    ASSERT_EQ(std::system(("printf '%s' '" + theirs + "' | timeout 20 xclip -i -selection clipboard -loops 1 &").c_str()), 0);
    std::string read;
    for (int attempt = 0; attempt < 200 && read.empty(); ++attempt) {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        ASSERT_EQ(_UICLOP(context, 0), uiOk);
        char buffer[64];
        uint16_t charset = 0;
        uint32_t length = 0;
        // Until xclip takes over, a read may still find our own earlier text; the prefix tells the
        // two apart.
        if (_UITXCLR(context, buffer, &charset, sizeof buffer, &length) == uiOk &&
            std::string(buffer, length).rfind("from outside", 0) == 0) {
            read.assign(buffer, length);
            EXPECT_EQ(charset, 2000);
        }
        ASSERT_EQ(_UICLCL(context), uiOk);
        // With 200 attempts, these pauses allow about ten seconds.
        if (read.empty()) std::system("sleep 0.05");
    }
    EXPECT_EQ(read, "from outside\nsecond \xE2\x82\xAC");

    ASSERT_EQ(_UIWSSH(context), uiOk);
    ASSERT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace
