// The video player on the offscreen host with a stepped clock: its window, its buttons, its position bar and the
// keys, the video device it drives (asked directly for its position) and the pixels it shows.
#include "video_player_fixture.h"

#include <platform/media/video.h>
#include <platform/window/testing.h>

#include "pixels.h"

namespace {

// Runs the players on a clock that moves only when a test advances it, so playback positions can
// be compared exactly. The helpers serve the loop after each input or clock step, so a test can
// check the result on the next line.
class VideoPlayerTest : public VideoPlayers {
  protected:
    void SetUp() override {
        VideoPlayers::SetUp();
        win::testing::UseManualClock(true);
    }
    void TearDown() override {
        VideoPlayers::TearDown();
        // Real time comes back after the base tear-down, so players are still destroyed under the
        // stepped clock and later tests in the process do not inherit it.
        win::testing::UseManualClock(false);
    }

    /// Lets `milliseconds` pass on the stepped clock, serving the loop every 10 ms.
    void run_for(int milliseconds) {
        // A time that is not a multiple of 10 is rounded up: 25 takes three steps and passes 30
        // ms.
        for (int t = 0; t < milliseconds; t += 10) {
            win::testing::AdvanceClock(10);
            serve();
        }
    }

    mmvpPlayer* shown_player() {
        mmvpPlayer* player = open_player(clip);
        if (!player) return nullptr;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
        // caller checks the pointer instead.
        EXPECT_EQ(_MMVPSH(context, player), mmOk);
        serve();
        return player;
    }

    void click(uiView* button) {
        // The point (10, 10) counts from the button's own corner and lies inside its 45 by 25 box.
        win::testing::Click(_UI0MGVH(context, button), 10, 10);
        serve();
    }
    void key(win::UINT code) {
        win::testing::Key(code);
        serve();
    }

    struct Box {
        int x, y, width, height;
        bool operator==(const Box&) const = default;
    };
    Box box_of(uiView* view) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwPosition | uiVwOuterSize;
        EXPECT_EQ(_UIVWG(context, view, &attributes), uiOk);
        return {attributes.x, attributes.y, attributes.outerwd, attributes.outerht};
    }
    int16_t thumb_of(mmvpPlayer* player) {
        uiSbAttrs bar{};
        bar.mask = uiSbThumbValue;
        _UISBG(context, bar_of(player), &bar);
        return bar.thumbvalue;
    }
};

TEST_F(VideoPlayerTest, TheWindowFitsTheVideoWithItsControlsBelowAndFollowsAResize) {
    // Expected left edges of the two buttons, before and after widening. The direction swaps them:
    // the right-hand place is 320 - 45 = 275 at first and 640 - 45 = 595 later. The bar stays in
    // the middle either way.
    struct Case {
        const char* direction;
        int play_x, mute_x, play_x_wide, mute_x_wide;
    } cases[] = {
        {"to_right", 0, 275, 0, 595},
        {"to_left", 275, 0, 595, 0},
    };
    // Set-up has already started the library, so it is shut down here and each case starts it
    // again once its own direction resource is in place.
    ASSERT_EQ(_MMMWSD(context), mmOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        use_resources(std::string("resource \"mmMSG:DIRECTION\" type \"msg_string\" {\n  content text \"") +
                      c.direction + "\"\n}\n");
        ASSERT_EQ(_MMMWST(context), mmOk);
        mmvpPlayer* player = shown_player();
        ASSERT_NE(player, nullptr);
        mmmwWinAttr window{};
        window.mask = mmmwAttrSize | mmmwAttrTitle;
        ASSERT_EQ(_MMMWG(context, player, &window), mmOk);
        EXPECT_EQ(window.width, 320);
        // The picture's 240 rows, a gap of 3, the 25 of the controls and another 3 make 271.
        EXPECT_EQ(window.height, 271);
        EXPECT_STREQ(window.title.text, "Test clip");
        // Called after the title has been compared, since the title's text belongs to the
        // attributes being given back.
        _MMMWF(context, &window);
        EXPECT_EQ(box_of(picture_of(player)), (Box{0, 0, 320, 240}));
        EXPECT_EQ(box_of(play_button_of(player)), (Box{c.play_x, 243, 45, 25}));
        EXPECT_EQ(box_of(sound_button_of(player)), (Box{c.mute_x, 243, 45, 25}));
        // The bar starts a gap of 3 after a 45 wide button, at 48, and leaves the same on the
        // other side: 320 - 2 * 48 = 224.
        EXPECT_EQ(box_of(bar_of(player)), (Box{48, 243, 224, 25}));
        EXPECT_EQ(label_of(play_button_of(player)), "Play");
        EXPECT_EQ(label_of(sound_button_of(player)), "Mute");
        uiSbAttrs bar{};
        bar.mask = uiSbRange | uiSbPageIncrement | uiSbThumbValue;
        ASSERT_EQ(_UISBG(context, bar_of(player), &bar), uiOk);
        EXPECT_EQ(bar.minimum, 0);
        EXPECT_EQ(bar.maximum, 19);  // the last of 20 frames
        EXPECT_EQ(bar.pageincrement, 2);
        EXPECT_EQ(ask(0, "length"), "20");  // the first player of the application has alias 0

        window.mask = mmmwAttrSize;
        window.width = 640;
        // The controls keep their 31 rows, so 511 leaves 480 for the picture, exactly twice the
        // video in both directions.
        window.height = 511;
        ASSERT_EQ(_MMMWS(context, player, &window), mmOk);
        serve();
        EXPECT_EQ(box_of(picture_of(player)), (Box{0, 0, 640, 480}));
        EXPECT_EQ(box_of(play_button_of(player)), (Box{c.play_x_wide, 483, 45, 25}));
        EXPECT_EQ(box_of(sound_button_of(player)), (Box{c.mute_x_wide, 483, 45, 25}));
        EXPECT_EQ(box_of(bar_of(player)), (Box{48, 483, 544, 25}));
        std::string where;
        // The device is asked as well, because the view could have the new size while the video is
        // still drawn at the old one.
        ASSERT_EQ(media::send_video_command("where 0 destination", &where), media::video_ok);
        EXPECT_EQ(where, "0 0 640 480");

        ASSERT_EQ(_MMVPD(context, player), mmOk);
        // The player is destroyed inside the loop so that the library can shut down before the
        // next case. Tear-down must not meet it again.
        forget(player);
        serve();
        ASSERT_EQ(_MMMWSD(context), mmOk);
    }
    unsetenv("mm20");
    ASSERT_EQ(_MMMWST(context), mmOk);  // for the tear-down
}

TEST_F(VideoPlayerTest, AResizedPictureShowsTheFrameScaledToIt) {
    mmvpPlayer* player = shown_player();
    ASSERT_NE(player, nullptr);
    mmmwWinAttr window{};
    window.mask = mmmwAttrSize;
    window.width = 640;
    window.height = 511;
    ASSERT_EQ(_MMMWS(context, player, &window), mmOk);
    serve();
    ASSERT_EQ(media::send_video_command("seek 0 to 7"), media::video_ok);
    serve();
    // Frame 7 is read from the file without the player, which gives the expected colours
    // independently of what the window shows.
    auto video = media::VideoFile::open(clip);
    ASSERT_TRUE(video);
    auto dib = video->frame(7);
    ASSERT_TRUE(dib);
    // The bitmap starts with a 40-byte header, then 256 colours of 4 bytes each, 1024 in all, then
    // one byte per pixel that indexes the colours.
    const std::uint8_t* table = dib->data() + 40;
    const std::uint8_t* bits = table + 1024;
    win::HWND picture = _UI0MGVH(context, picture_of(player));
    // Doubled: the picture's pixel (x, y) shows the frame's pixel (x / 2, y / 2), rows counted from the top.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{301, 155}, std::pair{630, 470}}) {
        // Rows are stored bottom up and 320 bytes wide. For (301, 155) the frame pixel is (150,
        // 77), so the index is read at 320 * 162 + 150 = 51990. A colour is stored blue, green,
        // red, hence the reversed order for RGB.
        const std::uint8_t* bgr = table + 4 * bits[320 * (239 - y / 2) + x / 2];
        EXPECT_EQ(seen_pixel(picture, x, y), win::RGB(bgr[2], bgr[1], bgr[0])) << x << ", " << y;
    }
}

TEST_F(VideoPlayerTest, PlayRunsToTheLastFrameAndOffersPlayAgain) {
    mmvpPlayer* player = shown_player();
    ASSERT_NE(player, nullptr);
    click(play_button_of(player));
    EXPECT_EQ(label_of(play_button_of(player)), "Stop");
    EXPECT_EQ(ask(0, "mode"), "playing");
    run_for(2500);  // 20 frames at 10 a second, with time to spare
    EXPECT_EQ(ask(0, "mode"), "stopped");
    EXPECT_EQ(ask(0, "position"), "19");
    EXPECT_EQ(thumb_of(player), 19);
    EXPECT_EQ(label_of(play_button_of(player)), "Play");

    // At the end, Play starts from the beginning; Stop stops where it is.
    click(play_button_of(player));
    // At 100 ms a frame, 350 ms ends halfway through frame 3, well away from a frame change.
    // Reaching 3 also shows that Play went back from frame 19 to the start.
    run_for(350);
    EXPECT_EQ(ask(0, "mode"), "playing");
    click(play_button_of(player));
    EXPECT_EQ(ask(0, "mode"), "stopped");
    EXPECT_EQ(ask(0, "position"), "3");
    EXPECT_EQ(thumb_of(player), 3);
    EXPECT_EQ(label_of(play_button_of(player)), "Play");
    // Time for five more frames, to show that the video really stands still after Stop.
    run_for(500);
    EXPECT_EQ(ask(0, "position"), "3");
    EXPECT_TRUE(notices.empty());
}

TEST_F(VideoPlayerTest, TheSoundButtonSwitchesTheSoundAndNamesItsNextState) {
    mmvpPlayer* player = shown_player();
    ASSERT_NE(player, nullptr);
    // The label offers what the next click will do, so it reads "Sound" once the audio is off.
    click(sound_button_of(player));
    EXPECT_EQ(ask(0, "audio"), "off");
    EXPECT_EQ(label_of(sound_button_of(player)), "Sound");
    click(sound_button_of(player));
    EXPECT_EQ(ask(0, "audio"), "on");
    EXPECT_EQ(label_of(sound_button_of(player)), "Mute");
}

TEST_F(VideoPlayerTest, ThePositionBarAndItsKeysMoveTheVideoFrameByFrame) {
    mmvpPlayer* player = shown_player();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(_UIFST(context, bar_of(player)), uiOk);
    serve();
    // Each step starts where the one before ended, so the order of the table matters. An arrow
    // moves one frame and a page key two, as in 1 to 3 to 5. Both stop at the ends: Right and Page
    // Down stay at 19, Left and Page Up at 0.
    struct Step {
        const char* name;
        win::UINT key;
        const char* position;
    } steps[] = {
        {"right", win::VK_RIGHT, "1"},    {"right", win::VK_RIGHT, "2"},    {"left", win::VK_LEFT, "1"},
        {"page down", win::VK_NEXT, "3"}, {"page down", win::VK_NEXT, "5"}, {"page up", win::VK_PRIOR, "3"},
        {"end", win::VK_END, "19"},       {"right", win::VK_RIGHT, "19"},   {"page down", win::VK_NEXT, "19"},
        {"left", win::VK_LEFT, "18"},     {"home", win::VK_HOME, "0"},      {"left", win::VK_LEFT, "0"},
        {"page up", win::VK_PRIOR, "0"},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(ask(0, "position"), s.position) << "after " << s.name;
        // The thumb is compared too, so that the bar and the device cannot drift apart unnoticed.
        EXPECT_EQ(std::to_string(thumb_of(player)), s.position) << "after " << s.name;
    }
    // A thumb let go at a frame seeks to it.
    uiSbAttrs thumb{};
    thumb.mask = uiSbThumbValue;
    thumb.thumbvalue = 12;
    ASSERT_EQ(_UISBS(context, bar_of(player), &thumb), uiOk);
    ASSERT_EQ(_UISBN(context, bar_of(player)), uiOk);
    serve();
    EXPECT_EQ(ask(0, "position"), "12");
    // Moving the bar while playing stops the video where the bar put it, also at either end, and the first
    // button offers Play again.
    struct Playing {
        const char* name;
        const char* seek_first;
        win::UINT key;
        const char* mode;
        const char* label;
    } cases[] = {
        {"home in the middle", "seek 0 to 12", win::VK_HOME, "stopped", "Play"},
        {"home at the start", "seek 0 to 0", win::VK_HOME, "stopped", "Play"},
        {"end", "seek 0 to 5", win::VK_END, "stopped", "Play"},
    };
    for (const Playing& c : cases) {
        ASSERT_EQ(media::send_video_command(c.seek_first), media::video_ok);
        click(play_button_of(player));
        // Makes sure that playback has started, otherwise a video that was already stopped would
        // pass the checks below.
        ASSERT_EQ(label_of(play_button_of(player)), "Stop");
        // The focus is set again for each case, after the click on the play button, so that the
        // key goes to the bar.
        ASSERT_EQ(_UIFST(context, bar_of(player)), uiOk);
        key(c.key);
        EXPECT_EQ(ask(0, "mode"), c.mode) << c.name;
        EXPECT_EQ(label_of(play_button_of(player)), c.label) << c.name;
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(VideoPlayerTest, TheKeyboardReachesTheButtons) {
    mmvpPlayer* player = shown_player();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(_UIFST(context, play_button_of(player)), uiOk);
    serve();
    key(win::VK_SPACE);
    EXPECT_EQ(ask(0, "mode"), "playing");
    // The sound button is not given the focus directly: the audio going off shows that Tab moved
    // there from the play button.
    key(win::VK_TAB);
    key(win::VK_SPACE);
    EXPECT_EQ(ask(0, "audio"), "off");
    EXPECT_EQ(label_of(sound_button_of(player)), "Sound");
}

TEST_F(VideoPlayerTest, ClosingAndHelpAreReportedToTheApplication) {
    mmvpPlayer* player = shown_player();
    ASSERT_NE(player, nullptr);
    win::HWND window = _UI0MGWH(context, window_of(player));
    win::SendMessage(window, win::WM_CLOSE, 0, 0);
    serve();
    key(win::VK_F1);
    // The whole list is compared, so an extra, lost or reordered notice fails. The player stays in
    // the fixture's list, and tear-down still destroys it after the close request.
    EXPECT_EQ(notices, (std::vector<Notice>{{mmmwNoticeAccept, 0}, {mmmwNoticeClosing, 0}}));
}

TEST_F(VideoPlayerTest, AFileThatCannotBeOpenedGivesOneErrorAndNoPlayer) {
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path&);
        uint16_t status;
    } cases[] = {
        {"missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, mmNotThere},
        {"not a video",
         [](const std::filesystem::path& file) { media_test::write_bytes(file, std::vector<std::uint8_t>(64, 'x')); },
         mmMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, because the case before has spoiled the file.
        ASSERT_TRUE(media_test::make_paletted_avi(clip));
        mmovObject* video = video_of(clip);
        ASSERT_NE(video, nullptr);
        // Spoiled after the video object exists, so the failure has to come from opening the
        // player.
        c.spoil(clip);
        notices.clear();
        EXPECT_EQ(open_player(video), nullptr);
        EXPECT_EQ(notices, (std::vector<Notice>{{mmmwNoticeError, c.status}}));
        EXPECT_EQ(_MMLSG(context)->players, nullptr);
        EXPECT_EQ(ask(0, "length"), "[263]");  // nothing open under the alias
    }
}

TEST_F(VideoPlayerTest, PlayersCountTheirAliasesUntilTheLastOneGoes) {
    mmvpPlayer* first = shown_player();
    mmvpPlayer* second = shown_player();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ask(0, "length"), "20");
    EXPECT_EQ(ask(1, "length"), "20");
    win::WNDCLASS hidden{};
    uiNativeSystem native{};
    _UI0MGNS(context, &native);
    // The window class is registered while players exist. The same query fails further down, once
    // the last one is gone.
    EXPECT_TRUE(win::GetClassInfo(native.instance, "smmvpClass", &hidden));

    // Destroyed while playing, through the player and through its window: the device stops and closes.
    click(play_button_of(first));
    click(play_button_of(second));
    ASSERT_EQ(_MMVPD(context, first), mmOk);
    forget(first);
    // Asked before the loop is served: destroying the player closes its device at once.
    EXPECT_EQ(ask(0, "mode"), "[263]");
    serve();
    // The second player keeps alias 1 and goes on playing; aliases are not renumbered when an
    // earlier one goes.
    EXPECT_EQ(ask(1, "mode"), "playing");
    ASSERT_EQ(_UIWND(context, window_of(second)), uiOk);
    // Destroying the window takes its player along, so this one must be forgotten too.
    forget(second);
    serve();
    EXPECT_EQ(ask(1, "mode"), "[263]");
    // Lets time pass with no player left, so that anything still scheduled for the destroyed ones
    // would run now.
    run_for(500);
    EXPECT_EQ(_MMLSG(context)->players, nullptr);
    EXPECT_FALSE(win::GetClassInfo(native.instance, "smmvpClass", &hidden));

    mmvpPlayer* third = shown_player();
    ASSERT_NE(third, nullptr);
    // With no players left the count starts over, so the third one gets alias 0 again.
    EXPECT_EQ(ask(0, "length"), "20");
    EXPECT_TRUE(notices.empty());
}

TEST_F(VideoPlayerTest, TheVideoAttributeIsFixedAtCreation) {
    mmvpPlayer* player = open_player(clip);
    ASSERT_NE(player, nullptr);
    mmvpAttr attributes{};
    // An empty mask is refused as well, not treated as a request for nothing.
    EXPECT_EQ(_MMVPG(context, player, &attributes), mmUnsupportedBit);
    attributes.mask = mmvpAttrVideo;
    ASSERT_EQ(_MMVPG(context, player, &attributes), mmOk);
    EXPECT_EQ(attributes.video, videos.back());
    EXPECT_EQ(attributes.mask, uint32_t(mmvpAttrVideo));
    _MMVPF(context, player, &attributes);
    EXPECT_EQ(_MMVPS(context, player, &attributes), mmCreationOnly);
    attributes.mask = 0x2;
    EXPECT_EQ(_MMVPS(context, player, &attributes), mmUnsupportedBit);

    mmmwWinAttr window{};
    window.mask = mmmwAttrCallback | mmmwAttrKind | mmmwAttrModality;
    // The window calls accept the player itself, and what open_player passed at creation comes
    // back unchanged.
    ASSERT_EQ(_MMMWG(context, player, &window), mmOk);
    EXPECT_EQ(window.callback, &VideoPlayers::record_notice);
    EXPECT_EQ(window.client_data, this);
    EXPECT_EQ(window.kind, uiWindowDocument);
    EXPECT_EQ(_MMVPHI(context, player), mmOk);
    // The attributes were last given the mask 0x2, which the set call above refused, yet the
    // absent player is what gets reported.
    EXPECT_EQ(_MMVPG(context, nullptr, &attributes), mmMissing);
}

}  // namespace
