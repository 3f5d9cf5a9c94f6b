// The video player on the test X server in real time, clicked with xdotool, its sound heard through SDL's disk
// driver. Leaves a picture of the player in the build's tests folder for the documents.
#include "video_player_fixture.h"

#include <platform/window/testing.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

class VideoPlayerDisplay : public VideoPlayers {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs the test X server";
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        VideoPlayers::SetUp();
        ASSERT_TRUE(
            media_test::run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=10 -f lavfi -i "
                            "sine=frequency=440:sample_rate=22050 -t 2 -c:v mpeg4 -q:v 3 -c:a pcm_s16le -ac 1 " +
                            media_test::shell_word(clip.string())));
    }

    void TearDown() override {
        if (context) VideoPlayers::TearDown();  // not when there was no X server to start on
    }

    template <class Done>
    bool serve_until(Done done, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            serve();
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    void click_on(uiView* view) {
        win::POINT point{20, 12};
        ASSERT_TRUE(win::ClientToScreen(_UI0MGVH(context, view), &point));
        std::string command = "xdotool mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) +
                              " click 1 >/dev/null 2>&1 &";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    /// Saves what the window shows, its frame included, cut out of the picture of its top-level window.
    void save_picture_of(win::HWND window, const std::string& path) {
        win::HWND top = window;
        while (win::GetParent(top)) top = win::GetParent(top);
        std::string whole = (dir.path() / "whole.png").string();
        ASSERT_TRUE(win::testing::SaveWindowImage(top, whole));
        win::RECT outer{}, inner{};
        win::GetWindowRect(top, &outer);
        win::GetWindowRect(window, &inner);
        std::string crop = std::to_string(inner.right - inner.left) + "x" + std::to_string(inner.bottom - inner.top) +
                           "+" + std::to_string(inner.left - outer.left) + "+" + std::to_string(inner.top - outer.top);
        EXPECT_TRUE(media_test::run("convert " + media_test::shell_word(whole) + " -crop " + crop + " +repage " +
                                    media_test::shell_word(path)));
    }

    /// How many 16-bit samples the disk driver wrote that are clearly not silence.
    int loud_samples() {
        std::vector<std::uint8_t> bytes = media_test::read_bytes(sound_file);
        int loud = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            loud += std::abs(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8)) > 1000;
        return loud;
    }
};

TEST_F(VideoPlayerDisplay, ClickedPlayShowsTheVideoWithItsSoundToTheEnd) {
    mmvpPlayer* player = open_player(clip);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(_MMVPSH(context, player), mmOk);
    uiView* play = play_button_of(player);
    ASSERT_TRUE(serve_until([&] { return win::IsWindowVisible(_UI0MGVH(context, play)); }, 2s));
    std::this_thread::sleep_for(300ms);  // let the server map the window
    serve();

    click_on(play);
    ASSERT_TRUE(serve_until([&] { return label_of(play) == "Stop"; }, 10s));
    EXPECT_EQ(ask(0, "mode"), "playing");
    ASSERT_TRUE(serve_until([&] { return label_of(play) == "Play"; }, 10s));
    EXPECT_EQ(ask(0, "position"), "19");
    std::this_thread::sleep_for(300ms);  // the device's last buffer
    EXPECT_GT(loud_samples(), 10000);    // most of two seconds of a tone at 22050 samples a second

    click_on(sound_button_of(player));
    ASSERT_TRUE(serve_until([&] { return label_of(sound_button_of(player)) == "Sound"; }, 10s));
    EXPECT_EQ(ask(0, "audio"), "off");

    ASSERT_EQ(media::send_video_command("seek 0 to 11"), media::video_ok);
    uiSbAttrs thumb{};
    thumb.mask = uiSbThumbValue;
    thumb.thumbvalue = 11;
    ASSERT_EQ(_UISBS(context, bar_of(player), &thumb), uiOk);
    serve_until([] { return false; }, 300ms);
    save_picture_of(_UI0MGWH(context, window_of(player)), QUERLINE_BINARY_DIR "/tests/mediawid-video.png");
    EXPECT_TRUE(notices.empty());
}

}  // namespace
