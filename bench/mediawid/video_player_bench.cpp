// One run on the public interface: the video player plays a 640 x 480 AVI of 25 frames a second (MPEG-4 video and
// a 44.1 kHz tone, made by ffmpeg) for ten seconds in the application's own event loop, and the process's CPU time
// over those seconds is measured. The target is under a quarter of one core, at the video's frame rate.
//   video_player_bench
#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/mediawid.h>
#include <platform/media/video_commands.h>
#include <platform/window/api.h>
#include <platform/window/testing.h>
#include <viewkit/viewkit.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int frame_rate = 25;
constexpr int play_seconds = 10;
constexpr int clip_seconds = 12;

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void serve(yvContext* context) {
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
}

void quit_loop(yvContext* context, uiEvent*, uintptr_t) {
    _UIWSQU(context);
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "video-player-bench";
    std::filesystem::create_directories(dir);
    // The sound is played by SDL's disk driver, in real time, to a file: there is no sound card to ask for.
    std::string heard = (dir / "heard.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 0);
    std::string clip = (dir / "clip.avi").string();
    std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=" + std::to_string(frame_rate) +
        " -f lavfi -i sine=frequency=440:sample_rate=44100 -t " + std::to_string(clip_seconds) +
        " -c:v mpeg4 -q:v 4 -g 25 -c:a pcm_s16le -ac 2 '" + clip + "'";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (!context || _UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk ||
        _KAZSU(context, nullptr) != 0 || _MMLSC(context) != mmOk || _MMOVST(context, nullptr) != mmOk ||
        _MMMWST(context) != mmOk) {
        std::fprintf(stderr, "start failed\n");
        return 1;
    }
    mmovObjAttrs file{};
    file.mask = mmovAttrReference;
    file.reference.kind = mmrpKindFile;
    file.reference.file = uiString{clip.c_str(), -1, 0};
    mmovObject* video = _MMOVOC(context, &file);
    mmvpAttr attributes{};
    attributes.mask = mmvpAttrVideo;
    attributes.video = video;
    mmvpPlayer* player = video ? _MMVPC(context, nullptr, &attributes) : nullptr;
    if (!player) {
        std::fprintf(stderr, "the player could not be made\n");
        return 1;
    }
    _MMVPSH(context, player);
    serve(context);

    // Press Play as a user would: the first button after the picture.
    uiWindow* window = reinterpret_cast<mmmwInstance*>(player)->window;
    uiView* play = _UIVWGA(context, _UIVWGZ(context, _UIWNGC(context, window)));
    uiTimerAttrs timer_attributes{};
    timer_attributes.mask = uiTimerCallback;
    timer_attributes.callback = quit_loop;
    uiTimer* timer = _UITMC(context, &timer_attributes);
    win::testing::Click(_UI0MGVH(context, play), 10, 10);
    double cpu_before = cpu_seconds();
    auto wall_before = Clock::now();
    _UITMSC(context, timer, play_seconds * 1000);
    _UIWSRU(context);
    double cpu = cpu_seconds() - cpu_before;
    double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();

    std::string position;
    media::send_video_command("status 0 position", &position);
    std::printf("played %.2f s: reached frame %s of %d expected at %d frames a second\n", wall, position.c_str(),
                int(wall * frame_rate), frame_rate);
    std::printf("CPU time %.2f s, %.1f %% of one core (target under 25 %%)\n", cpu, 100.0 * cpu / wall);

    _UITMD(context, timer);
    _MMVPD(context, player);
    serve(context);
    _MMOVOD(context, video);
    _MMMWSD(context);
    _MMOVSD(context);
    _MMLSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    std::filesystem::remove_all(dir);
    return 0;
}
