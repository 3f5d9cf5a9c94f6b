// On a real X server: a selection copied from the image view reaches another program (xclip) as a PNG image
// with the selected pixels.
#include "image_view_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The clipboard is the X server's only with the host's X platform.
const bool on_x = setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;

TEST_F(ImageViewTest, ACopiedSelectionReachesOtherProgramsAsAPng) {
    ASSERT_TRUE(on_x);
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
    ASSERT_TRUE(media_test::run("command -v xclip > /dev/null"));
    uiImageSource* photo = image_file("photo.png", "-size 60x40 plasma:fractal -seed 4 -depth 8 -type TrueColor");
    ASSERT_NE(photo, nullptr);
    const std::vector<std::uint8_t> before = media_test::magick_rgb(names.back(), dir.path());
    mmivAttr attributes{};
    attributes.mask = mmivImage | mmivSelection;
    attributes.image = photo;
    attributes.selection[0] = 20, attributes.selection[1] = 10, attributes.selection[2] = 25;
    attributes.selection[3] = 20;
    uiView* view = _MMIVC(context, content, nullptr, &attributes);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(_MMIVCP(context, view), mmOk);

    // xclip asks this process for the image while the event loop serves the request.
    const std::string png = (dir.path() / "from the clipboard.png").string();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        std::system(("timeout 20 xclip -selection clipboard -t image/png -o > " + media_test::shell_word(png)).c_str());
        done = true;
    });
    for (auto start = std::chrono::steady_clock::now();
         !done && std::chrono::steady_clock::now() - start < std::chrono::seconds(25);) {
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    std::vector<std::uint8_t> expected;
    for (int y = 10; y < 30; ++y)
        expected.insert(expected.end(), before.begin() + (y * 60 + 20) * 3, before.begin() + (y * 60 + 45) * 3);
    EXPECT_EQ(media_test::magick_rgb(png, dir.path()), expected);
}

}  // namespace
