// On the X server that DISPLAY names: another program reads the image we put on the clipboard as a PNG, and we
// read the PNG it puts there, while the application's loop serves the clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <viewkit/viewkit.h>

namespace {

// Reads what the command prints until it closes its output. The exit status is dropped and a pipe
// that cannot be opened gives an empty string, so callers that need to know of success append an
// echo to the command.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

/// Serves the application's loop until the other program is done; its output.
std::string serve_while(yvContext* context, std::future<std::string>& other) {
    // The other program's request for the clipboard is answered from this loop, so blocking on the
    // future alone would leave both sides waiting. The wait of 10 ms also keeps the loop from
    // spinning.
    while (other.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        uint16_t stopped = 0;
        EXPECT_EQ(_UIWSRNB(context, &stopped), uiOk);
    }
    return other.get();
}

/// An RGB image in memory as a source.
struct RgbSource {
    int width, height;
    std::vector<uint8_t> pixels;
    int next = 0, x0 = 0, w = 0;
    static uiStatus describe(void* self, uiImageDesc* d) {
        auto* s = static_cast<RgbSource*>(self);
        d->width = int16_t(s->width);
        d->height = int16_t(s->height);
        d->type = uiImageRgb;
        return uiOk;
    }
    static uiStatus limit(const uiImageRect* r, void* self) {
        auto* s = static_cast<RgbSource*>(self);
        s->next = r->y;
        s->x0 = r->x;
        s->w = r->width;
        return uiOk;
    }
    // With width 5, row 1 and x0 2 the copy starts at byte (1 * 5 + 2) * 3 = 21. Each call moves
    // on one row, and limit must come first, as it sets the number of pixels copied.
    static uiStatus read(uint8_t* row, void* self) {
        auto* s = static_cast<RgbSource*>(self);
        std::copy_n(&s->pixels[std::size_t((s->next++ * s->width + s->x0) * 3)], s->w * 3, row);
        return uiOk;
    }
};

/// Keeps the RGB rows it is given.
struct RgbConsumer {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // Changes the description in place to ask for 8-bit RGB whatever the source holds. Clearing
    // the rows lets one consumer take several copies in turn, as the polling loop of the test
    // needs.
    static uiStatus start(const uiImagePoint*, uiImageDesc* d, void* self) {
        auto* c = static_cast<RgbConsumer*>(self);
        c->width = d->width;
        c->height = d->height;
        c->pixels.clear();
        d->type = uiImageRgb;
        d->redbits = d->greenbits = d->bluebits = 8;
        d->indexbits = 0;
        d->colortable = nullptr;
        return uiOk;
    }
    static uiStatus output(const uint8_t* row, void* self) {
        auto* c = static_cast<RgbConsumer*>(self);
        c->pixels.insert(c->pixels.end(), row, row + 3 * c->width);
        return uiOk;
    }
};

TEST(DesktopClipboard, ImagesGoBothWaysAsPng) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    // command -v prints something for a program it finds and nothing otherwise.
    ASSERT_FALSE(run("command -v xclip").empty());
    ASSERT_FALSE(run("command -v convert").empty());
    char folder[] = "/tmp/querline-images-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;

    ASSERT_EQ(_SSUIAPST(7, 0, 1), uiOk);
    yvContext* context = _YVCNC();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);

    // Ours, read by the other program as a PNG.
    RgbSource ours{5, 3, {}};
    const uint8_t colours[5][3] = {{0, 0, 0}, {255, 255, 255}, {200, 30, 40}, {20, 160, 60}, {40, 50, 220}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) ours.pixels.insert(ours.pixels.end(), colours[(x + y) % 5], colours[(x + y) % 5] + 3);
    uiImageSourceAttrs s{};
    s.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsDescribe | uiImsUserData;
    s.start = s.describe = RgbSource::describe;
    s.limit = RgbSource::limit;
    s.read = RgbSource::read;
    s.userdata = &ours;
    uiImageSource* source = _UIIMSC(context, &s);
    uiImageConsumer* clipboard = _UIIMCKC(context);
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    ASSERT_EQ(_UICLCR(context), uiOk);
    ASSERT_EQ(_UIIMCP(context, clipboard, source, nullptr, nullptr, nullptr), uiOk);
    ASSERT_EQ(_UICLCL(context), uiOk);
    // Consumer and source are destroyed before xclip asks, so what it gets must not depend on
    // them.
    _UIIMKD(context, clipboard);
    _UIIMSD(context, source);

    const std::string png = dir + "/ours.png";
    // Runs on a second thread because this one has to serve the loop. The timeout ends a read that
    // nobody answers; the echo is then skipped and the comparison fails.
    auto reader = std::async(std::launch::async, [&] {
        return run("timeout 20 xclip -selection clipboard -t image/png -o > " + png + " && echo read");
    });
    EXPECT_EQ(serve_while(context, reader), "read\n");
    // Decoded to bare RGB bytes, 5 * 3 * 3 = 45 of them, so the comparison does not depend on how
    // the PNG was packed.
    const std::string read = run("convert " + png + " -depth 8 rgb:- 2>/dev/null");
    EXPECT_EQ(read, std::string(ours.pixels.begin(), ours.pixels.end()));
    EXPECT_EQ(run("identify -format %wx%h " + png + " 2>/dev/null"), "5x3");

    // Theirs: a PNG of 4 x 2 that the other program holds, read by us.
    std::vector<uint8_t> theirs;
    // Eight distinct colours whose parts stay within a byte: the last is 210, 115, 49.
    for (int i = 0; i < 8; ++i) theirs.insert(theirs.end(), {uint8_t(30 * i), uint8_t(255 - 20 * i), uint8_t(i * i)});
    {
        // The block closes the file, and so flushes it, before convert reads it.
        std::ofstream raw(dir + "/theirs.rgb", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(theirs.data()), std::streamsize(theirs.size()));
    }
    ASSERT_EQ(run("convert -size 4x2 -depth 8 rgb:" + dir + "/theirs.rgb " + dir + "/theirs.png && echo made"),
              "made\n");
    // With -quiet xclip stays in the foreground until it loses the clipboard, so the future
    // becomes ready then or at the timeout. The timeout also bounds the wait in the future's
    // destructor if an assertion leaves the test early.
    auto holder = std::async(std::launch::async, [&] {
        return run("timeout 30 xclip -quiet -selection clipboard -t image/png -i " + dir + "/theirs.png 2>&1");
    });
    RgbConsumer pasted;
    uiImageConsumerAttrs k{};
    k.mask = uiImkStart | uiImkOutput | uiImkUserData;
    k.start = RgbConsumer::start;
    k.output = RgbConsumer::output;
    k.userdata = &pasted;
    uiImageConsumer* consumer = _UIIMKC(context, &k);
    uiImageSource* from_clipboard = _UIIMCSC(context);
    // Until the other program has taken the clipboard, our own image is still there.
    for (int tries = 0; tries < 200 && pasted.width != 4; ++tries) {
        // The width tells whose image was pasted: ours is 5 wide, theirs 4. At 50 ms a round the
        // tries give up after about ten seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        ASSERT_EQ(_UICLOP(context, 0), uiOk);
        EXPECT_EQ(_UIIMCP(context, consumer, from_clipboard, nullptr, nullptr, nullptr), uiOk);
        _UICLCL(context);
    }
    EXPECT_EQ(pasted.width, 4);
    EXPECT_EQ(pasted.height, 2);
    EXPECT_TRUE(pasted.pixels == theirs);
    _UIIMSD(context, from_clipboard);
    _UIIMKD(context, consumer);

    // Taking the clipboard back lets the other program go.
    uiString name{const_cast<char*>(uiClipFormatText), -1, 0};
    ASSERT_EQ(_UICLOP(context, 0), uiOk);
    ASSERT_EQ(_UICLCR(context), uiOk);
    ASSERT_EQ(_UICLWB(context, &name, 2), uiOk);
    ASSERT_EQ(_UICLWO(context, "ok", 2), uiOk);
    ASSERT_EQ(_UICLWE(context), uiOk);
    ASSERT_EQ(_UICLCL(context), uiOk);
    // xclip exits once it learns, through the loop, that it has lost the clipboard.
    serve_while(context, holder);

    // These calls undo _UIWSST, _UIAPST and _YVCNC, last started first.
    ASSERT_EQ(_UIWSSH(context), uiOk);
    ASSERT_EQ(_UIAPSH(context), uiOk);
    EXPECT_EQ(_YVCND(context), 0);
    run("rm -rf " + dir);
}

}  // namespace
