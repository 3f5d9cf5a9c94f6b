// Rasters: making, reading back, painting into, and turning; quarter turns are judged by ImageMagick's convert.
#include "image_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <platform/window/gdi.h>

#include "../../graphics/graphics_state.h"
#include "../rasters.h"

namespace {

using namespace images_test;

using Rasters = StartedApp;
using viewkit::images::raster_bitmap;
using viewkit::images::raster_colour_table;

// Angles are in 64ths of a degree, held in the upper 16 bits: 90 * 64 = 5760, then shifted by 16.
// A full turn is 23040 in the same unit.
constexpr int32_t degrees_90 = 5760 << 16;
constexpr int32_t degrees_180 = 11520 << 16;
constexpr int32_t degrees_270 = 17280 << 16;

// The raster outlives the source it was made from, since the source goes at the end of this
// function. Callers destroy the result with _UIIMRD.
uiRaster* make_raster(yvContext* context, const Picture& picture, uint16_t kind = uiRasterDevice,
                      bool with_kind = false, int16_t width = 0, int16_t height = 0) {
    // The mask tells _UIIMRC which fields count. The kind is stored in any case but takes effect
    // only with with_kind, and the size only when width is not 0, so a height passed alone is
    // ignored.
    MemorySource source(context, picture);
    uiRasterAttrs a{};
    a.mask = uiImrSource | (with_kind ? uint32_t(uiImrKind) : 0u) | (width ? uint32_t(uiImrSize) : 0u);
    a.source = source.get();
    a.kind = kind;
    a.width = width;
    a.height = height;
    return _UIIMRC(context, &a);
}

/// Reads a raster back through its source, in the type the raster reports.
Picture read_back(yvContext* context, uiRaster* raster, uiImageDesc* reported = nullptr) {
    // The checks in this helper are EXPECT and not ASSERT, because a fatal assertion returns
    // without a value and cannot stand in a function that returns a Picture.
    uiImageSource* source = _UIIMRSC(context, raster);
    EXPECT_NE(source, nullptr);
    MemoryConsumer consumer(context);
    EXPECT_EQ(_UIIMCP(context, consumer.get(), source, nullptr, nullptr, nullptr), uiOk);
    // The copy hands back pixels only, so the source is started a second time to learn its type,
    // index bits and table. The start is paired with _UIIMSN before the source is destroyed.
    if (reported) {
        *reported = request(uiImdSize | uiImdType | uiImdDepth | uiImdColorTable);
        EXPECT_EQ(_UIIMST(context, source, reported), uiOk);
        _UIIMSN(context, source);
    }
    // The source goes here but the raster stays with the caller. A table pointer left in reported
    // is therefore still compared by callers after the source is gone, while the raster lives.
    _UIIMSD(context, source);
    return consumer.picture;
}

// The same seed gives the same picture in every run, so a failure can be repeated. The braces fix
// the order of the three calls, and each cast keeps the low 8 bits of a number.
Picture random_rgb(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Rgb8> pixels;
    for (int i = 0; i < w * h; ++i) pixels.push_back({uint8_t(random()), uint8_t(random()), uint8_t(random())});
    return Picture::rgb(w, h, pixels);
}

// ---- files for the outside judge

struct Scratch {
    // The clock count keeps the folders of separate runs apart. The member is initialised before
    // the constructor body, which needs the finished path.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("images_test_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    Scratch() { std::filesystem::create_directories(dir); }
    // Runs on an early return from a failed ASSERT too, so the files do not pile up.
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// Expects an RGB picture whose rows hold exactly 3 * width bytes without padding, as P6 with a
// maximum of 255 has no room for anything else. The stream closes on return, so the file is
// complete before convert is started.
void write_ppm(const std::filesystem::path& path, const Picture& p) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    for (const auto& row : p.rows) out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
}

// Reads what convert wrote. Header comments are allowed for, but one byte per component is
// required, which the check on the maximum covers.
Picture read_ppm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    EXPECT_EQ(magic, "P6");
    auto number = [&] {
        in >> std::ws;
        // A comment may stand before any of the numbers and runs to the end of its line. Several
        // in a row are skipped, with the white space after each.
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int value = 0;
        in >> value;
        return value;
    };
    // The three calls run from left to right, in the order of the header: width, height, maximum.
    const int w = number(), h = number(), maximum = number();
    EXPECT_EQ(maximum, 255);
    // Exactly one byte of white space parts the header from the pixels. Skipping white space in
    // general would also swallow a first pixel byte such as 0x0A or 0x20.
    in.get();
    Picture p{w, h, uiImageRgb, {}, nullptr};
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> row(std::size_t(3 * w));
        in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()));
        p.rows.push_back(row);
    }
    return p;
}

// Each turn is made twice, once by convert from a file and once by _UIIMRROT, and the pixels must
// be equal. The sides 7 and 5 differ, so a turn that forgets to swap them shows at once.
TEST_F(Rasters, QuarterTurnsMatchConvert) {
    Scratch scratch;
    const Picture picture = random_rgb(7, 5, 11);
    write_ppm(scratch.dir / "in.ppm", picture);
    uiRaster* raster = make_raster(context, picture);
    ASSERT_NE(raster, nullptr);
    // The unturned raster has to read back unchanged first. A later mismatch then comes from the
    // turn and not from making or reading the raster.
    EXPECT_EQ(read_back(context, raster).rows, picture.rows);
    // The last two angles lie outside one turn: 23040 + 5760 is 450 degrees and must act as 90,
    // and -90 must act as 270. The negative one is multiplied, because shifting a negative number
    // left is not defined in every language standard. convert turns clockwise, so positive angles
    // here do too.
    struct Case {
        int32_t angle;
        const char* degrees;
    } cases[] = {{degrees_90, "90"},
                 {degrees_180, "180"},
                 {degrees_270, "270"},
                 {int32_t((23040 + 5760) << 16), "90"},
                 {int32_t(-5760 * 65536), "270"}};
    for (const Case& k : cases) {
        // The angle is part of the name and not the degrees, since two cases share "90" and two
        // share "270".
        const auto out = scratch.dir / ("out" + std::to_string(k.angle) + ".ppm");
        const std::string command =
            "convert " + (scratch.dir / "in.ppm").string() + " -rotate " + k.degrees + " " + out.string();
        // A missing or failing convert ends the test here, before an absent output file could be
        // read as a picture.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        uiRaster* turned = _UIIMRROT(context, raster, k.angle);
        ASSERT_NE(turned, nullptr);
        const Picture expected = read_ppm(out), got = read_back(context, turned);
        EXPECT_EQ(got.width, expected.width) << k.degrees;
        EXPECT_EQ(got.rows, expected.rows) << k.angle;
        _UIIMRD(context, turned);
    }
    _UIIMRD(context, raster);
}

// Quarter and half turns swap or keep the sides; other angles give the box around the turned
// corners. For 45 degrees the corner pixels are 9 and 3 away from the origin: 9 * 181 / 256 = 6.4,
// -3 * 181 / 256 = -2.1 and 12 * 181 / 256 = 8.5, rounded down to 6, -3 and 8. Counting both ends
// gives 10 columns and 9 rows.
TEST_F(Rasters, TurnedSizes) {
    uiRaster* raster = make_raster(context, random_rgb(10, 4, 3));
    struct Case {
        int32_t angle;
        int16_t width, height;
    } cases[] = {{degrees_90, 4, 10},
                 {degrees_180, 10, 4},
                 // 45 degrees: sin = cos = 181/256; the corners reach x -3..6 and y 0..8.
                 {2880 << 16, 10, 9}};
    for (const Case& k : cases) {
        uiRaster* turned = _UIIMRROT(context, raster, k.angle);
        uiRasterAttrs got{};
        got.mask = uiImrSize;
        ASSERT_EQ(_UIIMRG(context, turned, &got), uiOk);
        EXPECT_EQ(got.width, k.width) << k.angle;
        EXPECT_EQ(got.height, k.height) << k.angle;
        _UIIMRD(context, turned);
    }
    _UIIMRD(context, raster);
}

TEST_F(Rasters, CornersOutsideTheTurnedImageAreWhite) {
    // The square is black throughout, so a white pixel in the result can only come from filling
    // the box around it.
    uiRaster* grey = make_raster(context, Picture::constant_grey(8, 8, 0), uiRasterGrey, true);
    uiRaster* turned = _UIIMRROT(context, grey, 2880 << 16);
    Picture back = read_back(context, turned);
    EXPECT_EQ(back.rows.front().front(), 255);  // a corner of the box lies outside the square
    // The middle of the box lies inside the turned square and must still show the source's black.
    EXPECT_EQ(back.rows[std::size_t(back.height / 2)][std::size_t(back.width / 2)], 0);
    _UIIMRD(context, turned);
    _UIIMRD(context, grey);
}

TEST_F(Rasters, MonochromeRastersKeepTheirBitsAndReadBackAsBilevel) {
    // Ten pixels take two bytes a row, the highest bit first, so the last six bits of 0x40 and
    // 0xC0 are padding. Whole rows are compared below, which means the padding has to come back as
    // zeros too.
    const Picture bits = Picture::bilevel(10, 2, {0xA5, 0x40, 0x0F, 0xC0});
    uiRaster* mono = make_raster(context, bits, uiRasterMono, true);
    ASSERT_NE(mono, nullptr);
    uiImageDesc reported{};
    Picture back = read_back(context, mono, &reported);
    EXPECT_EQ(reported.type, uiImageBilevel);
    EXPECT_EQ(reported.indexbits, 1);
    EXPECT_EQ(back.rows, bits.rows);
    _UIIMRD(context, mono);

    // Here a size is given, so making the raster also scales. Each source pixel becomes a 2 x 2
    // block: 0xA5 starts with the bits 1 0, so columns 0 and 1 are set and columns 2 and 3 are
    // clear.
    uiRaster* doubled = make_raster(context, bits, uiRasterMono, true, 20, 4);
    ASSERT_NE(doubled, nullptr);
    Picture big = read_back(context, doubled);
    ASSERT_EQ(big.width, 20);
    ASSERT_EQ(big.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(big.bit_at(x, y), bits.bit_at(x / 2, y / 2)) << x << "," << y;
    _UIIMRD(context, doubled);
}

TEST_F(Rasters, TheOwnFormOfASurfaceWithoutColourIsMonochrome) {
    // The bitmap is there for its surface, which the raster is made for in place of the display's.
    // No kind is named in the mask below, so the raster takes the form that suits this surface.
    uiBitmapAttrs b{uiBmSize, 8, 8};
    uiBitmap* bitmap = _UIBMC(context, &b);
    ASSERT_NE(bitmap, nullptr);
    std::vector<Rgb8> pixels;
    // Black comes first, so the row is 0101 0101 or 0x55. Half a turn reverses the eight pixels to
    // 1010 1010, the 0xAA expected further down.
    for (int i = 0; i < 8; ++i) pixels.push_back(i % 2 ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0});
    MemorySource source(context, Picture::rgb(8, 1, pixels));
    uiRasterAttrs a{};
    a.mask = uiImrSource | uiImrSurface;
    a.source = source.get();
    a.surface = &bitmap->surface;
    uiRaster* raster = _UIIMRC(context, &a);
    ASSERT_NE(raster, nullptr);
    uiImageDesc reported{};
    Picture back = read_back(context, raster, &reported);
    EXPECT_EQ(reported.type, uiImageBilevel);
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0][0], 0x55);
    uiRasterAttrs got{};
    got.mask = uiImrKind;
    ASSERT_EQ(_UIIMRG(context, raster, &got), uiOk);
    // The stored form and the reported kind are separate: the pixels read back as bilevel, while
    // the kind stays the device kind.
    EXPECT_EQ(got.kind, uiRasterDevice);  // reported as asked
    uiRaster* turned = _UIIMRROT(context, raster, degrees_180);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(read_back(context, turned).rows[0][0], 0xAA);
    // Both rasters go before the bitmap whose surface they were made for.
    _UIIMRD(context, turned);
    _UIIMRD(context, raster);
    _UIBMD(context, bitmap);
}

TEST_F(Rasters, OnAPaletteDisplayTheOwnFormIsIndicesOfTheColormap) {
    // The profile is shared by the whole process. The old one is saved before the constructor body
    // replaces it, and the destructor puts it back even when an ASSERT leaves the test early, so
    // later tests are not affected.
    struct PaletteDisplay {
        win::DisplayProfile before = win::GetDisplayProfile();
        PaletteDisplay() { win::SetDisplayProfile(win::DisplayProfile::Palette); }
        ~PaletteDisplay() { win::SetDisplayProfile(before); }
    } palette;
    // Has to come after the switch to the palette profile, as the own form is chosen when the
    // raster is made.
    uiRaster* raster = make_raster(context, random_rgb(5, 3, 21));
    ASSERT_NE(raster, nullptr);
    uiImageDesc reported{};
    Picture back = read_back(context, raster, &reported);
    EXPECT_EQ(reported.type, uiImageIndex);
    uiColorTable* colours = nullptr;
    ASSERT_EQ(viewkit::graphics::colormap_color_table(context, _UIWSDP(context), &colours, nullptr), uiOk);
    EXPECT_TRUE(viewkit::images::tables::same(reported.colortable, colours));
    // An index equal to the count or above it would name no colour, so each one must stay below
    // the table's size.
    for (const auto& row : back.rows)
        for (uint8_t index : row) EXPECT_LT(index, viewkit::images::tables::count(colours));
    uiRasterAttrs got{};
    got.mask = uiImrKind;
    ASSERT_EQ(_UIIMRG(context, raster, &got), uiOk);
    EXPECT_EQ(got.kind, uiRasterDevice);
    _UIIMRD(context, raster);
}

TEST_F(Rasters, IndexedRastersCarryTheirTable) {
    uiRaster* indexed = make_raster(context, random_rgb(6, 6, 5), uiRasterIndex, true);
    ASSERT_NE(indexed, nullptr);
    uiImageDesc reported{};
    Picture back = read_back(context, indexed, &reported);
    EXPECT_EQ(reported.type, uiImageIndex);
    ASSERT_NE(reported.colortable, nullptr);
    // The pointers themselves are compared: the descriptor gives out the raster's own table and
    // not a copy. These checks therefore stand before the raster is destroyed.
    EXPECT_EQ(reported.colortable, raster_colour_table(indexed));
    EXPECT_EQ(viewkit::images::tables::count(reported.colortable), 216);
    EXPECT_EQ(raster_bitmap(indexed)->info.bmiHeader.biBitCount, 8);
    _UIIMRD(context, indexed);
}

TEST_F(Rasters, AttributesAndRectangles) {
    uiRaster* raster = make_raster(context, random_rgb(4, 4, 9));
    uiRasterAttrs got{};
    // The source can be named when a raster is made but not asked for afterwards: the query
    // answers 5, while the four attributes in the next mask answer uiOk.
    got.mask = uiImrSource;
    EXPECT_EQ(_UIIMRG(context, raster, &got), 5);
    got.mask = uiImrSize | uiImrKind | uiImrSurface | uiImrColormap;
    EXPECT_EQ(_UIIMRG(context, raster, &got), uiOk);
    EXPECT_EQ(got.width, 4);
    EXPECT_EQ(got.kind, uiRasterDevice);
    // Made for the display and its default colormap when the record names neither.
    EXPECT_NE(got.surface, nullptr);
    EXPECT_EQ(got.surface, _UIWSGS(context, 0));
    EXPECT_NE(got.colormap, nullptr);
    EXPECT_EQ(got.colormap, _UIWSDP(context));
    // A kind that is the device's own form is reported as it was asked for.
    uiRaster* device = make_raster(context, random_rgb(4, 4, 9), 2, true);
    ASSERT_NE(device, nullptr);
    got.mask = uiImrKind;
    EXPECT_EQ(_UIIMRG(context, device, &got), uiOk);
    EXPECT_EQ(got.kind, 2);
    _UIIMRD(context, device);

    uiImageSource* source = _UIIMRSC(context, raster);
    uiImageDesc d = request(uiImdSize | uiImdType);
    ASSERT_EQ(_UIIMST(context, source, &d), uiOk);
    // Columns 2 to 4 of a raster 4 wide: 2 + 3 = 5 is one too many, although the rows fit with 2 +
    // 2 = 4. The source is started first, so the refusal concerns the rectangle alone.
    uiImageRect outside{2, 2, 3, 2};
    EXPECT_EQ(_UIIMSL(context, source, &outside), uiFailed);
    _UIIMSD(context, source);
    _UIIMRD(context, raster);

    // A source rectangle and no size: the rectangle's size.
    MemorySource image(context, random_rgb(9, 9, 1));
    uiImageRect part{1, 2, 5, 3};
    // The record is filled by hand because make_raster has no parameter for a source rectangle.
    // The size bit stays clear, so 5 x 3 can only come from the rectangle.
    uiRasterAttrs a{};
    a.mask = uiImrSource | uiImrSourceRect;
    a.source = image.get();
    a.sourcerect = &part;
    uiRaster* cut = _UIIMRC(context, &a);
    ASSERT_NE(cut, nullptr);
    got.mask = uiImrSize;
    _UIIMRG(context, cut, &got);
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.height, 3);
    _UIIMRD(context, cut);
}

TEST_F(Rasters, PaintingIntoARasterIsClippedAndCountsItsRows) {
    uiRaster* raster = make_raster(context, Picture::rgb(4, 3, std::vector<Rgb8>(12, Rgb8{9, 9, 9})));
    uiImageConsumer* painter = _UIIMRKC(context, raster);
    MemorySource patch(context, Picture::rgb(2, 2, std::vector<Rgb8>(4, Rgb8{200, 100, 50})));
    // The patch covers columns 3 and 4 and rows 2 and 3 of a raster of 4 x 3, so just the pixel at
    // 3,2 is inside. Painting over the edge still succeeds, unlike selecting a source rectangle
    // that goes over it.
    uiImageRect at{3, 2, 2, 2};  // half of it lies outside
    ASSERT_EQ(_UIIMCP(context, painter, patch.get(), nullptr, nullptr, &at), uiOk);
    Picture back = read_back(context, raster);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(back.rgb_at(x, y), (x == 3 && y == 2) ? (Rgb8{200, 100, 50}) : (Rgb8{9, 9, 9})) << x << "," << y;

    // The painter has finished one transfer and is started again by hand, with one row of one
    // pixel announced. That lets the test send rows itself and go past the announced number, which
    // _UIIMCP would not do.
    uiImageDesc d = request(uiImdSize | uiImdType);
    d.width = 1;
    d.height = 1;
    d.type = uiImageRgb;
    ASSERT_EQ(_UIIMKT(context, painter, nullptr, &d), uiOk);
    const uint8_t row[3] = {1, 2, 3};
    EXPECT_EQ(_UIIMKO(context, painter, row), uiOk);
    EXPECT_EQ(_UIIMKO(context, painter, row), uiFailed);  // one row more than announced
    // The painter writes into the raster, so it is destroyed first.
    _UIIMKD(context, painter);
    _UIIMRD(context, raster);
}

}  // namespace
