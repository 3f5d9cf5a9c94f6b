// The command interface on the window layer's offscreen host, its clock stepped by hand.
#include <platform/media/video.h>
#include <platform/media/video_commands.h>

#include <gtest/gtest.h>

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/testing.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "../src/little_endian.h"
#include "media_samples.h"

namespace {

using namespace media;

// One message as the callback window received it. The defaulted comparison lets a test compare the
// whole log with an expected sequence.
struct Posted {
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// The window procedure is a plain function without access to the fixture, so both share this one
// log. It outlives each test, and SetUp() empties it.
std::vector<Posted>& posted() {
    static std::vector<Posted> log;
    return log;
}

// Logs the two media messages and passes every message, logged or not, on to the default
// procedure.
win::LRESULT callback_proc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == video_notify_message || message == video_signal_message)
        posted().push_back({message, wParam, lParam});
    return win::DefWindowProc(hwnd, message, wParam, lParam);
}

class VideoCommands : public ::testing::Test {
  protected:
    // Must stay the first member: clip and sound_out are initialized from its path, and members
    // are initialized in the order of declaration.
    media_test::TempDir dir;
    std::filesystem::path clip = dir.path() / "a \"quoted\" name" / "Bob's test clip.avi";
    win::HWND callback = 0;
    std::string answer;

    std::filesystem::path sound_out = dir.path() / "sound.raw";

    void SetUp() override {
        // The environment has to be in place before the window layer and SDL start, since they
        // choose their drivers then. The last argument overwrites old values, which matters for
        // the sound file because its path follows each test's own directory.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Sound goes to a file, written in real time by SDL's disk driver, in place of a wave device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound_out.c_str(), 1);
        ASSERT_TRUE(win::Startup()) << win::StartupError();
        // From here on, the window layer's time moves only when a test advances it, so frame
        // counts do not depend on the speed of the machine.
        win::testing::UseManualClock(true);
        // SetUp() runs before each test, but the window class lasts for the process. The static
        // flag keeps it from being registered again, and a failed attempt is repeated at the next
        // test.
        static bool registered = false;
        if (!registered) {
            win::WNDCLASS wc;
            wc.lpfnWndProc = callback_proc;
            wc.lpszClassName = "VideoCallback";
            registered = win::RegisterClass(&wc) != 0;
        }
        callback = win::CreateWindow("VideoCallback", "", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0, 400, 300, 0,
                                     0, 0, nullptr);
        ASSERT_NE(callback, 0);
        std::filesystem::create_directories(clip.parent_path());
        // Two seconds at 10 frames a second: 20 frames, positions 0 to 19. The numbers in the
        // tests below follow from this.
        ASSERT_TRUE(media_test::make_paletted_avi(clip));
        // Comes last so that messages left from the previous test or from creating the window do
        // not count.
        posted().clear();
    }
    void TearDown() override {
        // Devices are closed while their callback window still exists; the pump afterwards handles
        // what is left in the queue.
        send_video_command("close all");
        win::DestroyWindow(callback);
        win::testing::Pump();
    }

    // Leaves the reply in `answer` and names the callback window as the receiver of notifications.
    std::uint32_t send(const std::string& command) { return send_video_command(command, &answer, callback); }
    std::string ask(const std::string& command) {
        // A fatal assertion cannot be used in a function that returns a value, so a failed command
        // is recorded and the test goes on.
        EXPECT_EQ(send(command), video_ok) << command;
        return answer;
    }
    void open_clip() { ASSERT_EQ(send("open " + quote_word(clip.string()) + " type AVIVideo alias clip"), video_ok); }
    void run_for(int milliseconds) {
        // Pumps after every 10 ms, so that timers fire one after another as in real time and not
        // all at once after one large jump.
        for (int t = 0; t < milliseconds; t += 10) {
            win::testing::AdvanceClock(10);
            win::testing::Pump();
        }
    }
};

TEST_F(VideoCommands, FileNamesWithBlanksAndQuotesOpenAsOneWord) {
    open_clip();
    EXPECT_EQ(ask("status clip length"), "20");
    EXPECT_EQ(ask("status clip start position"), "0");
    EXPECT_EQ(ask("where clip source"), "0 0 320 240");
    EXPECT_EQ(ask("status clip mode"), "stopped");
    EXPECT_EQ(send("close clip"), video_ok);
    EXPECT_EQ(send("status clip length"), video_unknown_alias);

    // Spliced in unquoted, the name falls apart into words and opens nothing.
    EXPECT_NE(send("open " + clip.string() + " type AVIVideo alias clip"), video_ok);
    // Here the path is passed as it is, without quoting. The alias contains a blank, so commands
    // that name it still need quotes.
    EXPECT_EQ(open_video(clip, "by value"), video_ok);
    EXPECT_EQ(ask("status \"by value\" length"), "20");
}

TEST_F(VideoCommands, ErrorsNameWhatWentWrong) {
    // The second name has the right extension but MP4 content. It must give the error for an
    // invalid file, not the one for a missing file.
    std::filesystem::path mp4 = dir.path() / "movie.mp4", renamed = dir.path() / "movie.avi";
    ASSERT_TRUE(media_test::run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 -t 1 " +
                                media_test::shell_word(mp4.string())));
    std::filesystem::copy_file(mp4, renamed);
    open_clip();
    // The cases pair errors that are easily confused. Position 20 is a number just past the last
    // frame, 19, while "five" is no number at all. The alias CLIP collides with clip, so case does
    // not distinguish aliases.
    struct Case {
        std::string command;
        std::uint32_t error;
    } cases[] = {
        {"open " + quote_word((dir.path() / "none.avi").string()) + " type AVIVideo alias x", video_file_not_found},
        {"open " + quote_word(renamed.string()) + " type AVIVideo alias x", video_invalid_file},
        {"open " + quote_word(clip.string()) + " type Sequencer alias x", video_unsupported},
        {"open " + quote_word(clip.string()) + " alias x", video_unsupported},
        {"open " + quote_word(clip.string()) + " type AVIVideo alias CLIP", video_alias_in_use},
        {"open \"unterminated type AVIVideo alias x", video_bad_command},
        {"rewind clip", video_bad_command},
        {"play nobody", video_unknown_alias},
        {"seek clip to 20", video_out_of_range},
        {"seek clip to -1", video_out_of_range},
        {"seek clip to five", video_bad_number},
        {"play clip from 9 to 3", video_out_of_range},
        {"status clip colour", video_unsupported},
        {"put clip destination at 0 0 10", video_bad_command},
        {"window clip handle 70000", video_bad_number},
    };
    for (const Case& c : cases) EXPECT_EQ(send(c.command), c.error) << c.command;
    EXPECT_EQ(ask("status clip position"), "0");  // none of them changed the device
}

TEST_F(VideoCommands, PlaySignalsEveryFrameAndNotifiesAtTheEnd) {
    open_clip();
    // The signal is requested before playing starts, so that no frame change is missed.
    ASSERT_EQ(send("signal clip at 0 every 1 return position"), video_ok);
    ASSERT_EQ(send("play clip to 19 notify"), video_ok);
    EXPECT_EQ(ask("status clip mode"), "playing");
    // The last frame is reached after 19 steps of 100 ms, 1900 ms in all, which leaves 600 ms to
    // spare.
    run_for(2500);  // 20 frames at 10 a second, with time to spare
    EXPECT_EQ(ask("status clip mode"), "stopped");
    EXPECT_EQ(ask("status clip position"), "19");
    // Guards the call of front() on the next line, which is undefined on an empty log.
    ASSERT_FALSE(posted().empty());
    const win::WPARAM id = posted().front().wParam;  // the device's id, carried by every message
    std::vector<Posted> expected;
    // Playing starts on frame 0, which is no change of position, so the signals run from 1 to 19.
    for (int p = 1; p <= 19; ++p) expected.push_back({video_signal_message, id, p});
    // The fields differ from those of a signal: the result is in wParam and the device's id in
    // lParam. Comparing the whole log also proves that this message comes last and that none is
    // doubled.
    expected.push_back({video_notify_message, video_notify_successful, static_cast<win::LPARAM>(id)});
    EXPECT_EQ(posted(), expected);
}

TEST_F(VideoCommands, StopSeekAndStepMoveWithinTheVideo) {
    open_clip();
    ASSERT_EQ(send("play clip notify"), video_ok);
    // Three frames of 100 ms have passed and the fourth is half due, so the expected position 3
    // has 50 ms of margin on both sides.
    run_for(350);
    ASSERT_EQ(send("stop clip"), video_ok);
    win::testing::Pump();
    EXPECT_EQ(ask("status clip position"), "3");
    // This test requests no signals, so the one message is the notification for the interrupted
    // play.
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].wParam, video_notify_aborted);
    run_for(500);
    EXPECT_EQ(ask("status clip position"), "3");  // stopped means stopped

    // The cases run in order, each from the position the one before it left: 5, 3, 4, 19, 0, 19,
    // 0. Steps past either end stop at the first or last frame, whereas a seek outside the video
    // is an error.
    struct Case {
        const char* command;
        const char* position;
    } cases[] = {
        {"seek clip to 5 notify", "5"}, {"step clip by -2", "3"},    {"step clip", "4"},
        {"step clip by 100", "19"},     {"seek clip to start", "0"}, {"seek clip to end", "19"},
        {"step clip by -50", "0"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(send(c.command), video_ok) << c.command;
        EXPECT_EQ(ask("status clip position"), c.position) << c.command;
    }
    // Notifications arrive through the message queue, so the log is complete only after a pump.
    win::testing::Pump();
    EXPECT_EQ(posted().back().wParam, video_notify_successful);  // from the notifying seek
    EXPECT_EQ(ask("setaudio clip off"), "");
    EXPECT_EQ(ask("status clip audio"), "off");
}

TEST_F(VideoCommands, FramesAreDrawnIntoTheWindowAtTheDestination) {
    open_clip();
    ASSERT_EQ(send("window clip handle " + std::to_string(callback)), video_ok);
    ASSERT_EQ(send("put clip destination at 0 0 160 120"), video_ok);
    EXPECT_EQ(ask("where clip destination"), "0 0 160 120");
    ASSERT_EQ(send("seek clip to 7"), video_ok);

    // A second, independent reader of the same file supplies the expected pixels.
    auto video = VideoFile::open(clip);
    auto dib = video->frame(7);
    ASSERT_TRUE(dib);
    // The packed bitmap holds a 40-byte header, then 256 colours of 4 bytes (1024 bytes), then the
    // pixel indices.
    const std::uint8_t* table = dib->data() + 40;
    const std::uint8_t* bits = table + 1024;
    win::HDC dc = win::GetDC(callback);
    // Halved: the window's pixel (x, y) shows the frame's pixel (2x, 2y), rows counted from the top.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{100, 50}, std::pair{150, 110}}) {
        // Rows are stored bottom-up, so frame row 2y is at 239 - 2y. Window pixel (10, 10) reads
        // row 219, column 20, offset 70100. Palette entries are in the order blue, green, red,
        // hence the reversed indices below.
        const std::uint8_t* bgr = table + 4 * bits[320 * (239 - 2 * y) + 2 * x];
        EXPECT_EQ(win::GetPixel(dc, x, y), win::RGB(bgr[2], bgr[1], bgr[0])) << x << "," << y;
    }
    win::ReleaseDC(callback, dc);
}

// The sound track plays while the picture does, and not at all while muted.
TEST_F(VideoCommands, SoundPlaysUnlessMuted) {
    std::filesystem::path with_sound = dir.path() / "tone.avi";
    ASSERT_TRUE(
        media_test::run("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i "
                        "sine=frequency=440:sample_rate=22050 -t 3 -pix_fmt pal8 -c:v rawvideo -c:a pcm_s16le -ac 1 " +
                        media_test::shell_word(with_sound.string())));
    ASSERT_EQ(open_video(with_sound, "tone"), video_ok);
    // Plays half a second of the clip as the device's thread writes what it hears.
    auto play_a_while = [&] {
        ASSERT_EQ(send("play tone"), video_ok);
        // Two clocks advance together for 500 ms: the manual one drives the pictures, and the real
        // sleep gives SDL's thread time to write the sound.
        for (int i = 0; i < 50; ++i) {
            win::testing::AdvanceClock(10);
            win::testing::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(send("stop tone"), video_ok);
    };
    // What the device wrote after `from` bytes: how many samples are loud, and the frequency within the stretches
    // of 20 ms that are loud all through (the paused device writes silence around them).
    auto heard = [&](std::size_t from) {
        std::vector<std::uint8_t> bytes = media_test::read_bytes(sound_out);
        std::vector<std::int16_t> samples;
        for (std::size_t i = from; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
        // 441 samples are 20 ms at 22050 Hz, or 8.8 cycles of the 440 Hz tone.
        constexpr std::size_t window = 441;
        int loud = 0, crossings = 0, loud_windows = 0;
        for (std::int16_t v : samples) loud += std::abs(v) > 1000;
        for (std::size_t w = 0; w + window <= samples.size(); w += window) {
            int peaks = 0, crossed = 0;
            for (std::size_t i = w; i < w + window; ++i) {
                peaks += std::abs(samples[i]) > 2000;
                // Compares only neighbours within one window, so the jump from one window to the
                // next is not counted.
                if (i > w) crossed += (samples[i - 1] < 0) != (samples[i] < 0);
            }
            if (peaks < 50) continue;  // ffmpeg's tone (an eighth of full scale) is above this often in 20 ms
            ++loud_windows;
            crossings += crossed;
        }
        double seconds = loud_windows * static_cast<double>(window) / 22050.0;
        // Each cycle crosses zero twice. Over 25 loud windows, 0.5 seconds, 440 crossings give 440
        // / 2 / 0.5 = 440 Hz. Without any loud window the frequency is 0, which avoids a division
        // by zero.
        return std::pair{loud, seconds > 0 ? crossings / 2.0 / seconds : 0.0};
    };
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };  // the device's last buffer

    play_a_while();
    settle();
    auto [loud, frequency] = heard(0);
    EXPECT_GT(loud, 2000);
    EXPECT_NEAR(frequency, 440.0, 20.0);

    // Taken after the pause above, so the tail of the first playback is not mistaken for sound
    // during the muted one.
    std::size_t heard_so_far = media_test::read_bytes(sound_out).size();
    ASSERT_EQ(send("setaudio tone off"), video_ok);
    // Plays the same half second as before, a stretch already known to be loud when not muted.
    ASSERT_EQ(send("seek tone to start"), video_ok);
    play_a_while();
    settle();
    EXPECT_EQ(heard(heard_so_far).first, 0);
    EXPECT_EQ(ask("status tone audio"), "off");
}

}  // namespace
