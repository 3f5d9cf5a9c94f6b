// The image view shows image files made by ImageMagick and hands them on; ImageMagick judges what it wrote.
#include "image_view_fixture.h"

#include "pixels.h"

#include <platform/window/gdi.h>
#include <viewkit/controls.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Image views are made from files that ImageMagick writes, and each test compares status codes,
// sizes, pixels or colormap cells with values worked out beforehand. Pixels are checked in two
// ways: read from the window on the screen, or handed to an output consumer whose file ImageMagick
// decodes again. The fixture keeps the image sources and destroys them after its window, so a test
// cleans up only the consumers and windows it makes itself. A test that stops the library must
// start it again, because TearDown expects the stop to succeed.
TEST_F(ImageViewTest, TheClassLivesWhileTheLibraryRuns) {
    const uiString name{"ImageView", -1, 0};
    EXPECT_NE(_UIVCFD(context, &name), nullptr);
    ASSERT_EQ(_MMMWSD(context), mmOk);
    EXPECT_EQ(_UIVCFD(context, &name), nullptr);
    ASSERT_EQ(_MMMWST(context), mmOk);
    EXPECT_NE(_UIVCFD(context, &name), nullptr);
}

TEST_F(ImageViewTest, ATiffIsScaledByItsResolution) {
    // The sizes below hold only for a screen of 96 pixels per inch, so the test stops here on
    // another one.
    uiSurfaceAttrs screen{};
    screen.mask = uiSfResolution;
    ASSERT_EQ(_UISFG(context, nullptr, &screen), uiOk);
    ASSERT_EQ(screen.pixels_per_inch_x, 96);
    ASSERT_EQ(screen.pixels_per_inch_y, 96);
    uiImageSource* tiff =
        image_file("at 150 dpi.tif", "-size 300x100 gradient:navy-gold -depth 8 -density 150 -units PixelsPerInch");
    ASSERT_NE(tiff, nullptr);
    // A screen_resolution of 0 scales by the file's 150 dpi, while 1 further down maps one image
    // pixel to one screen pixel. Both views share one source, which stays with the fixture.
    uiView* scaled = show(tiff, 0);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(inner_size(scaled), (std::pair<int, int>{192, 64}));  // trunc(0.5 + 300 x 96 / 150)
    uiView* plain = show(tiff, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(inner_size(plain), (std::pair<int, int>{300, 100}));
}

TEST_F(ImageViewTest, ASmallImageIsPaintedCentredAtItsZoom) {
    // Red on the left half, blue on the right: 20 x 10 pixels at zoom 200 show 40 x 20 in the middle of 100 x 60.
    uiImageSource* png = image_file("halves.png", "-size 10x10 xc:red -size 10x10 xc:blue +append -type TrueColor");
    ASSERT_NE(png, nullptr);
    mmivAttr attributes{};
    attributes.mask = mmivImage | mmivZoom;
    attributes.image = png;
    // Zoom is a percentage: 200 turns 20 x 10 into 40 x 20. Centred in 100 x 60, that leaves (100
    // - 40) / 2 = 30 columns at each side and (60 - 20) / 2 = 20 rows above and below.
    attributes.zoom = 200;
    uiView* view = sized_view(attributes, 100, 60);
    ASSERT_NE(view, nullptr);
    show_window(view);
    // The picture is drawn in the view's first child, so pixels are read from that child's window.
    win::HWND drawn = _UI0MGVH(context, _UIVWGZ(context, view));
    ASSERT_NE(drawn, 0);
    // A COLORREF holds red in its lowest byte and blue in its third, the reverse of the usual
    // RRGGBB notation.
    const win::COLORREF red = 0x0000FF, blue = 0xFF0000;
    struct Point {
        int x, y;
        win::COLORREF colour;
    };
    // The point (2, 2) lies well outside the picture. If the background were red or blue, the
    // checks just outside the edges would prove nothing.
    const win::COLORREF background = seen_pixel(drawn, 2, 2);
    EXPECT_NE(background, red);
    EXPECT_NE(background, blue);
    // The picture covers columns 30 to 69 and rows 20 to 39, with the seam between 49 and 50. The
    // points sit on both sides of each edge, so a shift by one pixel in any direction fails.
    for (Point p :
         {Point{30, 20, red}, Point{49, 39, red}, Point{50, 20, blue}, Point{69, 39, blue}, Point{29, 30, background},
          Point{70, 30, background}, Point{40, 19, background}, Point{40, 40, background}})
        EXPECT_EQ(seen_pixel(drawn, p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(ImageViewTest, ZoomIsClampedAndTheTransitionFieldsAreRefused) {
    uiImageSource* png = image_file("small.png", "-size 40x30 xc:teal");
    uiView* view = show(png, 1);
    ASSERT_NE(view, nullptr);
    mmivAttr set{};
    // Values outside 12 to 800 are accepted and moved to the nearer limit, not refused: 5 becomes
    // 12 and 1000 becomes 800, while 250 is kept.
    for (auto [asked, kept] : {std::pair<uint16_t, uint16_t>{5, 12}, {1000, 800}, {250, 250}}) {
        set.mask = mmivZoom;
        set.zoom = asked;
        ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
        mmivAttr got{};
        got.mask = mmivZoom;
        ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
        EXPECT_EQ(got.zoom, kept);
    }
    // The speed can be read but not set. Even 4, the value the view itself reports, is refused.
    set.mask = mmivSpeed;
    set.speed = 4;
    EXPECT_EQ(_MMIVS(context, view, &set), mmBadArgument);
    mmivAttr got{};
    got.mask = mmivSpeed;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.speed, 4);
    got.mask = mmivEffect;
    EXPECT_EQ(_MMIVG(context, view, &got), mmNotReportable);
    set.mask = mmivColormapMode;
    EXPECT_EQ(_MMIVS(context, view, &set), mmCreationOnly);
    // Creation is as strict as a later change: asking for an effect yields no view at all, not a
    // view without the effect.
    mmivAttr with_effect{};
    with_effect.mask = mmivEffect;
    uiViewAttrs generic{};
    EXPECT_EQ(_MMIVC(context, content, &generic, &with_effect), nullptr);
    // The mask still names the colormap mode, which gave mmCreationOnly on an image view, so the
    // wrong kind of view takes precedence over the wrong field.
    EXPECT_EQ(_MMIVS(context, content, &set), mmFailed);  // not an image view
}

TEST_F(ImageViewTest, TheShownImageGoesToTheOutputWithItsResolution) {
    // A row of 37 pixels takes 111 bytes, which is not a multiple of four, so padding left in the
    // rows would show up as wrong pixels.
    uiImageSource* tiff = image_file("photo.tif",
                                     "-size 37x21 plasma:fractal -seed 5 -depth 8 -type TrueColor "
                                     "-density 150 -units PixelsPerInch");
    ASSERT_NE(tiff, nullptr);
    // On screen the picture is scaled to 24 x 13, since 37 x 96 / 150 = 23.68 and 21 x 96 / 150 =
    // 13.44 are rounded. The output must still have the full 37 x 21 pixels.
    uiView* view = show(tiff, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(_MMIVKN(context, view), mmWrongState);  // no output yet

    std::string out = (dir.path() / "handed on.tif").string();
    uiImageConsumer* consumer = file_consumer(out, "TIFF");
    ASSERT_NE(consumer, nullptr);
    mmivAttr set{};
    set.mask = mmivOutput;
    set.output = consumer;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
    ASSERT_EQ(_MMIVKN(context, view), mmOk);
    // The consumer belongs to the test and is destroyed before ImageMagick opens the file.
    _UIIMKD(context, consumer);

    EXPECT_EQ(media_test::magick_rgb(out, dir.path()), media_test::magick_rgb(names.front(), dir.path()));
    std::string density = dir.path() / "density.txt";
    // ImageMagick writes the horizontal and vertical resolution and their unit as text, which the
    // stream then splits at the blanks.
    ASSERT_TRUE(media_test::run("convert " + media_test::shell_word(out) +
                                " -format '%x %y %U' info:" + media_test::shell_word(density)));
    std::ifstream in(density);
    std::string x, y, units;
    in >> x >> y >> units;
    EXPECT_EQ(x, "150");
    EXPECT_EQ(y, "150");
    EXPECT_EQ(units, "PixelsPerInch");
}

TEST_F(ImageViewTest, AQuarterTurnWithCropKeepsTheMiddleAndUndoRestoresIt) {
    uiImageSource* png = image_file("wide.png", "-size 100x50 plasma:fractal -seed 3 -depth 8 -type TrueColor");
    ASSERT_NE(png, nullptr);
    uiView* view = show(png, 1);
    ASSERT_NE(view, nullptr);
    mmivAttr turn{};
    turn.mask = mmivRotation;
    turn.rotation = 90;
    EXPECT_EQ(_MMIVS(context, view, &turn), mmWrongState);  // no output consumer: nothing may change

    std::vector<std::uint8_t> before = handed_on(view);
    // 100 x 50 pixels of three bytes make 15000. Without this check, two empty results would
    // compare as equal later on.
    ASSERT_EQ(before.size(), 100u * 50 * 3);

    mmivAttr set{};
    // The same turn was refused above for want of an output; handed_on has set one since. Undo is
    // switched on in the same call as the turn, and that is enough for the turn to be taken back
    // below.
    set.mask = mmivUndo | mmivCropQuarterTurns | mmivRotation;
    set.undo = 1;
    set.crop_quarter_turns = 1;
    set.rotation = 90;
    ASSERT_EQ(_MMIVS(context, view, &set), mmOk);
    std::vector<std::uint8_t> turned = handed_on(view);
    // Turned clockwise, 100 x 50 becomes 50 x 100. The crop keeps a 50 x 50 square from the
    // middle, leaving off 25 rows at each end, and +repage drops the offset that the crop would
    // otherwise record.
    std::string expected = (dir.path() / "expected.png").string();
    ASSERT_TRUE(media_test::run("convert " + media_test::shell_word(names.front()) +
                                " -rotate 90 -crop 50x50+0+25 +repage " + media_test::shell_word(expected)));
    EXPECT_EQ(turned, media_test::magick_rgb(expected, dir.path()));  // 50 x 50: rows 25 to 74 of the turn

    ASSERT_EQ(_MMIVUN(context, view), mmOk);
    EXPECT_EQ(handed_on(view), before);
    EXPECT_EQ(_MMIVUN(context, view), mmOk);  // nothing more to undo
    EXPECT_EQ(handed_on(view), before);
}

TEST_F(ImageViewTest, RotationWithoutAnImageIsRefused) {
    mmivAttr attributes{};
    uiViewAttrs generic{};
    uiView* empty = _MMIVC(context, content, &generic, &attributes);
    ASSERT_NE(empty, nullptr);
    uiImageConsumer* consumer = file_consumer((dir.path() / "never.png").string());
    mmivAttr set{};
    // Output and rotation arrive together, so a missing consumer cannot be the reason for the
    // refusal; what is missing is the image.
    set.mask = mmivOutput | mmivRotation;
    set.output = consumer;
    set.rotation = 270;
    EXPECT_EQ(_MMIVS(context, empty, &set), mmWrongState);
    EXPECT_EQ(_MMIVKN(context, empty), mmWrongState);
    _UIIMKD(context, consumer);
}

TEST_F(ImageViewTest, OnAPaletteDisplayTheImageGetsItsShareOfThePalette) {
    // The display profile is shared state outside the view, so it is kept here and put back at the
    // end.
    const win::DisplayProfile before = win::GetDisplayProfile();
    win::SetDisplayProfile(win::DisplayProfile::Palette);
    const char* colours[] = {"#123456", "#654321", "#a1b2c3", "#3c2b1a", "#0f7e5d", "#d5e60f", "#7a0b9c", "#c9081e"};
    std::string arguments;
    // Each colour becomes a 4 x 4 tile, and +append joins the eight into a 32 x 4 picture. The
    // quoting matters because an unquoted # at the start of a word begins a shell comment.
    for (const char* colour : colours) arguments += std::string(" xc:") + media_test::shell_word(colour);
    uiImageSource* png = image_file("eight.png", "-size 4x4" + arguments + " +append -type TrueColor");
    ASSERT_NE(png, nullptr);
    uiColormap* shared = _UIWSDP(context);
    // Other users may hold cells of the shared colormap already, so the test checks the growth,
    // not the total.
    const uint16_t used = _UICPGS(context, shared);
    mmivAttr attributes{};
    attributes.mask = mmivImage | mmivColormapMode | mmivQuantizer;
    attributes.image = png;
    attributes.colormap_mode = 2;  // the default colormap, with quantization
    attributes.quantizer = 1;
    uiView* view = _MMIVC(context, content, nullptr, &attributes);
    ASSERT_NE(view, nullptr);
    const uint16_t after = _UICPGS(context, shared);
    EXPECT_EQ(after - used, 8);
    for (const char* colour : colours) {  // each is a cell now: asking for it again takes no new one
        unsigned red = 0, green = 0, blue = 0;
        std::sscanf(colour, "#%02x%02x%02x", &red, &green, &blue);
        uiColorDesc wanted{};
        wanted.mask = uiCdType | uiCdRgb;
        wanted.type = uiCellShared;
        // Multiplying by 257 repeats the byte in both halves of the 16-bit value: 0x12 becomes
        // 0x1212, and 0xFF would become 0xFFFF.
        wanted.red = uint16_t(red * 257), wanted.green = uint16_t(green * 257), wanted.blue = uint16_t(blue * 257);
        EXPECT_EQ(_UICOAD(context, shared, &wanted, nullptr), uiOk) << colour;
    }
    // An unchanged count shows that the eight requests found the view's cells and did not add
    // their own.
    EXPECT_EQ(_UICPGS(context, shared), after);
    // The view shows its own copy from now on, and hands on the same pixels.
    mmivAttr got{};
    got.mask = mmivImage;
    ASSERT_EQ(_MMIVG(context, view, &got), mmOk);
    EXPECT_EQ(got.image, nullptr);
    EXPECT_EQ(handed_on(view), media_test::magick_rgb(names.front(), dir.path()));
    // A share of nothing takes no cell.
    attributes.mask |= mmivColourShare;
    attributes.colour_share = 0;
    ASSERT_NE(_MMIVC(context, content, nullptr, &attributes), nullptr);
    EXPECT_EQ(_UICPGS(context, shared), after);
    win::SetDisplayProfile(before);
}

TEST_F(ImageViewTest, ItsOwnScrollBarsSitBesideThePictureAndScrollIt) {
    uiImageSource* png = image_file("large.png", "-size 400x300 gradient:white-black -type TrueColor");
    ASSERT_NE(png, nullptr);
    mmivAttr attributes{};
    attributes.mask = mmivImage | mmivScrollBars;
    attributes.image = png;
    attributes.scroll_bars = 3;
    uiView* view = sized_view(attributes, 200, 100);
    ASSERT_NE(view, nullptr);
    show_window(view);
    EXPECT_EQ(inner_size(view), (std::pair<int, int>{200, 100}));  // the picture's area
    std::vector<uiView*> bars;
    // The walk goes over all children and picks the bars by class, since the drawn surface is a
    // child too.
    for (uiView* child = _UIVWGZ(context, view); child; child = _UIVWGA(context, child))
        if (_UIVWGC(context, child) == _UISBVC(context)) bars.push_back(child);
    ASSERT_EQ(bars.size(), 2u);
    uiView* vertical = nullptr;
    for (uiView* bar : bars) {
        uiSbAttrs values{};
        values.mask = uiSbHorizontal | uiSbScrollee | uiSbLineIncrement;
        ASSERT_EQ(_UISBG(context, bar, &values), uiOk);
        EXPECT_EQ(values.scrollee, _UIVWGZ(context, view));
        EXPECT_EQ(values.lineincrement, 6);
        uiViewAttrs place{};
        place.mask = uiVwPosition | uiVwOuterSize;
        ASSERT_EQ(_UIVWG(context, bar, &place), uiOk);
        // The bars lie outside the 200 x 100 picture area: the horizontal one starts at row 100
        // and is 200 wide, the vertical one starts at column 200 and is 100 high.
        if (values.horizontal) {
            EXPECT_EQ(place.y, 100);
            EXPECT_EQ(place.outerwd, 200);
        } else {
            EXPECT_EQ(place.x, 200);
            EXPECT_EQ(place.outerht, 100);
            vertical = bar;
        }
    }
    ASSERT_NE(vertical, nullptr);
    uiSbAttrs moved{};
    moved.mask = uiSbThumbValue;
    moved.thumbvalue = 50;
    // Order matters: the thumb value is set, _UISBN is called, and the waiting events are served
    // before the origin is read.
    ASSERT_EQ(_UISBS(context, vertical, &moved), uiOk);
    ASSERT_EQ(_UISBN(context, vertical), uiOk);
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
    uiViewAttrs origin{};
    origin.mask = uiVwCanvas;
    ASSERT_EQ(_UIVWG(context, view, &origin), uiOk);
    // The canvas moves against the thumb: 50 down the scroll range puts its origin 50 pixels above
    // the visible area.
    EXPECT_EQ(origin.canvasy, -50);
}

TEST_F(ImageViewTest, AsAWindowsContentViewItTakesTheWindowsBars) {
    uiImageSource* png = image_file("large.png", "-size 400x300 gradient:white-black -type TrueColor");
    ASSERT_NE(png, nullptr);
    mmivAttr attributes{};
    attributes.mask = mmivImage | mmivScrollBars;
    attributes.image = png;
    attributes.scroll_bars = 3;
    const uiString name{"ImageView", -1, 0};
    uiWindowAttrs frame{};
    frame.mask = uiWnType | uiWnSize | uiWnContent | uiWnVerticalScrollType | uiWnHorizontalScrollType;
    frame.type = uiWindowDocument;
    frame.wd = 200;
    frame.ht = 150;
    frame.vsatype = frame.hsatype = 2;  // the toolkit's scroll bars
    // The window makes the view itself from the class and the attributes, which are passed by
    // address and so must stay alive until _UIWNC returns.
    frame.content = uiWindowPart{_UIVCFD(context, &name), nullptr, &attributes};
    uiWindow* scrolled = _UIWNC(context, &frame);
    ASSERT_NE(scrolled, nullptr);
    ASSERT_EQ(_UIWNSH(context, scrolled), uiOk);
    uint16_t stopped = 0;
    _UIWSRNB(context, &stopped);
    uiView* view = _UIWNGC(context, scrolled);
    uiView* drawn = _UIVWGZ(context, view);
    ASSERT_NE(drawn, nullptr);
    // Here the window's own bars scroll the drawn child, with the same line increment as the bars
    // an image view makes for itself.
    for (uiView* bar : {_UIWNGV(context, scrolled), _UIWNGH(context, scrolled)}) {
        uiSbAttrs values{};
        values.mask = uiSbScrollee | uiSbLineIncrement;
        ASSERT_EQ(_UISBG(context, bar, &values), uiOk);
        EXPECT_EQ(values.scrollee, drawn);
        EXPECT_EQ(values.lineincrement, 6);
    }
    for (uiView* child = _UIVWGZ(context, view); child; child = _UIVWGA(context, child))
        EXPECT_NE(_UIVWGC(context, child), _UISBVC(context));  // none of its own
    // TearDown destroys only the fixture's window, so this one has to go here, before the image
    // source it shows is destroyed.
    _UIWND(context, scrolled);
}

}  // namespace
