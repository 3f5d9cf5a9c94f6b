/*
 * Sets up the video and window libraries around one generated clip and gives tests short ways to
 * open a player, reach its views, read button labels and question the video device directly.
 * Opening goes from a path to a video object to a player, and each success is recorded in a list.
 * Tear-down works through those lists, so a test that destroys a player itself must also take it
 * out with forget, or it would be destroyed twice.
 */
#pragma once
// Players of AVI files that ffmpeg makes from its test pattern, in a folder whose name has blanks and a quote;
// the video library runs, and sound goes to a file through SDL's disk driver.

#include "mediawid_fixture.h"

#include <platform/media/video_commands.h>
#include <platform/window/api.h>
#include <viewkit/buttons.h>
#include <viewkit/controls.h>

#include <filesystem>
#include <string>
#include <vector>

class VideoPlayers : public MediaWidgets {
  protected:
    void SetUp() override {
        // Both variables are set before the base set-up, so they are in place before anything
        // there can start the sound.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound_file.c_str(), 1);
        MediaWidgets::SetUp();
        ASSERT_EQ(_MMOVST(context, nullptr), mmOk);
        ASSERT_EQ(_MMMWST(context), mmOk);
        std::filesystem::create_directories(clip.parent_path());
        ASSERT_TRUE(media_test::make_paletted_avi(clip));
    }
    void TearDown() override {
        // Players go before the videos they were opened from, with the loop served in between, and
        // the libraries shut down in the reverse of their start order.
        for (mmvpPlayer* player : players) _MMVPD(context, player);
        serve();
        for (mmovObject* video : videos) _MMOVOD(context, video);
        EXPECT_EQ(_MMLSG(context)->players, nullptr) << "a player was left behind";
        _MMMWSD(context);
        _MMOVSD(context);
        MediaWidgets::TearDown();
    }

    void serve() {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }

    mmovObject* video_of(const std::filesystem::path& file) {
        // The attributes carry a bare pointer to the characters, so the text is kept in a member
        // and not in a local string.
        names.push_back(file.string());
        mmovObjAttrs attributes{};
        attributes.mask = mmovAttrReference;
        attributes.reference.kind = mmrpKindFile;
        attributes.reference.file = uiString{names.back().c_str(), -1, 0};
        mmovObject* video = _MMOVOC(context, &attributes);
        if (video) videos.push_back(video);
        return video;
    }

    /// A player of the file whose notifications land in `notices`; kept for the tear-down.
    mmvpPlayer* open_player(const std::filesystem::path& file) {
        mmovObject* video = video_of(file);
        if (!video) return nullptr;
        return open_player(video);
    }
    mmvpPlayer* open_player(mmovObject* video) {
        mmmwWinAttr window{};
        window.mask = mmmwAttrCallback | mmmwAttrTitle;
        window.callback = record_notice;
        window.client_data = this;
        window.title = uiString{"Test clip", -1, 0};
        mmvpAttr attributes{};
        attributes.mask = mmvpAttrVideo;
        attributes.video = video;
        mmvpPlayer* player = _MMVPC(context, &window, &attributes);
        if (player) players.push_back(player);
        return player;
    }
    void forget(mmvpPlayer* player) { std::erase(players, player); }

    /// The window of a player and its views, in the order they were made.
    static uiWindow* window_of(mmvpPlayer* player) { return reinterpret_cast<mmmwInstance*>(player)->window; }
    uiView* content_of(mmvpPlayer* player) { return _UIWNGC(context, window_of(player)); }
    uiView* picture_of(mmvpPlayer* player) { return _UIVWGZ(context, content_of(player)); }
    // The getters build on each other: window, content, picture, play button, sound button, bar. A
    // view inserted in between shifts the ones after it.
    uiView* play_button_of(mmvpPlayer* player) { return _UIVWGA(context, picture_of(player)); }
    uiView* sound_button_of(mmvpPlayer* player) { return _UIVWGA(context, play_button_of(player)); }
    uiView* bar_of(mmvpPlayer* player) { return _UIVWGA(context, sound_button_of(player)); }

    std::string label_of(uiView* button) {
        uiPbAttrs attributes{};
        attributes.mask = uiPbLabel;
        if (_UIPBG(context, button, &attributes) != uiOk) return "?";
        // Copied before _UIPBF gets the attributes. A button without text gives an empty string, a
        // failed call gives "?".
        std::string label = attributes.label.text ? attributes.label.text : "";
        _UIPBF(context, &attributes);
        return label;
    }

    /// What the device answers for alias `alias`, or the error's number in brackets.
    static std::string ask(int alias, const std::string& item) {
        // For example, ask(0, "position") sends "status 0 position" and may give "19", while error
        // 263 comes back as "[263]".
        std::string answer;
        uint32_t result = media::send_video_command("status " + std::to_string(alias) + " " + item, &answer);
        return result == media::video_ok ? answer : "[" + std::to_string(result) + "]";
    }

    struct Notice {
        uint16_t code;
        uint16_t value;
        bool operator==(const Notice&) const = default;
    };
    static uint16_t record_notice(yvContext*, mmmwEvent* event, void* client_data) {
        static_cast<VideoPlayers*>(client_data)->notices.push_back({event->code, event->value});
        return 0;
    }

    std::filesystem::path clip = dir.path() / "my \"best\" clips" / "test pattern.avi";
    std::filesystem::path sound_file = dir.path() / "heard.raw";
    std::vector<Notice> notices;
    std::vector<mmvpPlayer*> players;
    std::vector<mmovObject*> videos;
    std::vector<std::string> names;
};
