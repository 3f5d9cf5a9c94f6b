// The images page: a picture the page computes (a sky, a sun and hills), reduced to 16 colours with error
// diffusion and without dithering, to 256 colours with ordered dithering, turned by 30 degrees, and a part of
// it drawn twice as large, all through the image interface. The reductions are made when the page comes up in a
// document and freed when it goes.
#include <cmath>

#include "../page_views.h"

namespace {

constexpr int16_t picture_width = 120, picture_height = 90;
constexpr int16_t gap = 14, top = 12, caption_gap = 16;
// 30 * 64 is 1920. Where it is used it is shifted left by 16, giving 125829120, which still fits
// in 32 bits.
constexpr int32_t turned_by = 30 * 64;  // 1/64 degrees

/// The computed picture, RGB rows from the top: a sky going from deep to pale blue, a sun with a soft edge and
/// two hills in shades of green. Its smooth gradients show what colour reduction does.
std::vector<uint8_t> compute_picture() {
    // Three bytes a pixel with no padding between rows, 120 * 90 * 3 = 32400 in all.
    // PictureSource::read relies on this layout.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(picture_width) * picture_height * 3);
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            const double sky = static_cast<double>(y) / picture_height;
            double r = 40 + 150 * sky, g = 80 + 140 * sky, b = 200 + 55 * sky;
            const double sun = std::hypot(x - 86.0, y - 26.0);
            if (sun < 18) {
                // Blends towards the sun's colour over the outer six pixels: full strength up to
                // 12 from the centre, half at 15 and none at 18, so there is no hard rim.
                const double glow = std::min(1.0, (18 - sun) / 6);
                r += (255 - r) * glow;
                g += (220 - g) * glow;
                b += (90 - b) * glow;
            }
            const double far_hill = 62 + 10 * std::sin(x / 14.0);
            const double near_hill = 74 + 8 * std::cos(x / 20.0 + 1);
            // y grows downwards, so a point below a ridge line has the larger y. The near hill is
            // tested first because it must cover the far one where both apply. Either hill
            // overwrites the sky and sun colour.
            if (y > near_hill) {
                r = 30 + 40 * (y - near_hill) / 20;
                g = 110 + 60 * (y - near_hill) / 20;
                b = 30;
            } else if (y > far_hill) {
                r = 70;
                g = 130 + 50 * (y - far_hill) / 20;
                b = 80;
            }
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * picture_width + x) * 3];
            // The clamp comes before the cast because converting a double that doesn't fit in
            // uint8_t is undefined. It matters once someone changes the colour formulas.
            p[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
        }
    return pixels;
}

/// An image source over the computed picture.
class PictureSource {
  public:
    explicit PictureSource(yvContext* context) : context_(context), pixels_(compute_picture()) {
        uiImageSourceAttrs a{};
        a.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsDescribe | uiImsUserData | uiImsFilter;
        a.start = describe;
        a.describe = describe;
        a.limit = limit;
        a.read = read;
        a.filter = filter;
        a.userdata = this;
        source_ = _UIIMSC(context, &a);
    }
    ~PictureSource() {
        if (source_) _UIIMSD(context_, source_);
    }
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;
    uiImageSource* get() const { return source_; }

  private:
    // Keeps only the size and type bits of the mask, the properties that describe fills in.
    static uiStatus filter(void*, uiImageDesc* description) {
        description->mask &= uiImdSize | uiImdType;
        return uiOk;
    }
    static uiStatus describe(void*, uiImageDesc* description) {
        description->width = picture_width;
        description->height = picture_height;
        description->type = uiImageRgb;
        return uiOk;
    }
    // Sets the rectangle for the reads that follow and rewinds to its first row. One source can
    // therefore be read many times over, as enter and draw do.
    static uiStatus limit(const uiImageRect* rectangle, void* self) {
        auto* source = static_cast<PictureSource*>(self);
        source->part_ = *rectangle;
        source->next_row_ = rectangle->y;
        return uiOk;
    }
    // Delivers one row for each call and moves on to the next, so it depends on limit having set
    // the start. For a part at 30,20 that is 60 wide, the first call starts at byte (20 * 120 +
    // 30) * 3 = 7290 and copies 180 bytes. Past the picture's last row it fails.
    static uiStatus read(uint8_t* row, void* self) {
        auto* source = static_cast<PictureSource*>(self);
        if (source->next_row_ >= picture_height) return uiFailed;
        const std::size_t start = (static_cast<std::size_t>(source->next_row_++) * picture_width + source->part_.x) * 3;
        std::copy_n(source->pixels_.begin() + static_cast<std::ptrdiff_t>(start), source->part_.width * 3, row);
        return uiOk;
    }

    yvContext* context_;
    std::vector<uint8_t> pixels_;
    uiImageSource* source_ = nullptr;
    uiImageRect part_{};
    int next_row_ = 0;
};

/// The picture reduced to a number of colours: the colours the quantizer chose, as a colormap, and a raster of
/// indices into it.
struct Reduction {
    uiColormap* colormap = nullptr;
    uiRaster* raster = nullptr;
};

struct Shown {
    PictureSource* source = nullptr;
    Reduction sixteen_diffused, sixteen_plain, many_ordered;
    uiRaster* full = nullptr;  // the picture in the display's own form
    uiRaster* turned = nullptr;
};
// One record for each view showing the page, made in enter and erased in leave. References into a
// std::map stay valid when other entries are added, which enter's page relies on.
std::map<uiView*, Shown> shown;

// Reads the source twice: first into a quantizer that picks the colours, then into an index raster
// that uses them. On failure it returns what it has so far, and the caller must still pass that to
// release.
Reduction reduce(yvContext* context, uiImageSource* source, uint16_t colours, uint16_t quantizer_method,
                 const uiImageOptions& options) {
    Reduction reduction;
    uiQuantizerAttrs q{};
    q.mask = uiImqMethod | uiImqMaxColors;
    q.method = quantizer_method;
    q.maxcolors = colours;
    uiImageConsumer* quantizer = _UIIMQC(context, &q);
    if (!quantizer) return reduction;
    uiQuantizerAttrs result{};
    result.mask = uiImqResult;
    if (_UIIMCP(context, quantizer, source, nullptr, nullptr, nullptr) == uiOk &&
        _UIIMQG(context, quantizer, &result) == uiOk && result.result) {
        if (uiColorTable* table = _UICTC(context, result.result)) {
            reduction.colormap = _UICPFCT(context, table);
            // The table is only a step from the quantizer's result to the colormap, so it is
            // destroyed here, even if no colormap came of it.
            _UICTD(context, table);
        }
        _UIIMQF(context, &result);
    }
    _UIIMQD(context, quantizer);
    if (!reduction.colormap) return reduction;
    // A local copy gives a.options something to point to without touching the caller's const
    // options.
    uiImageOptions chosen = options;
    uiRasterAttrs a{};
    a.mask = uiImrSource | uiImrKind | uiImrColormap | uiImrOptions;
    a.source = source;
    a.kind = uiRasterIndex;
    a.colormap = reduction.colormap;
    a.options = &chosen;
    reduction.raster = _UIIMRC(context, &a);
    return reduction;
}

void release(yvContext* context, Reduction& reduction) {
    // The raster goes before the colormap its indices refer to. Clearing the record afterwards
    // makes a second call do nothing.
    if (reduction.raster) _UIIMRD(context, reduction.raster);
    if (reduction.colormap) _UICPD(context, reduction.colormap);
    reduction = {};
}

void enter(gallery::Canvas& canvas) {
    Shown& page = shown[canvas.view];
    page.source = new PictureSource(canvas.context);
    uiImageSource* source = page.source->get();
    // The record stays in shown even when there is no source: draw then paints nothing, and leave
    // still deletes the object.
    if (!source) {
        gallery::log("images could not be made");
        return;
    }
    const uiImageOptions diffused{uiImoMethod | uiImoDither, uiImMethodDiffusion, 0, 1};
    // Names the dither option in the mask with a last value of 0, which asks for no dithering
    // rather than leaving the choice to a default.
    const uiImageOptions plain{uiImoDither, 0, 0, 0};
    const uiImageOptions ordered{uiImoMethod | uiImoDither, uiImMethodOrdered, 0, 1};
    page.sixteen_diffused = reduce(canvas.context, source, 16, uiQuantMedianCut, diffused);
    page.sixteen_plain = reduce(canvas.context, source, 16, uiQuantMedianCut, plain);
    page.many_ordered = reduce(canvas.context, source, 256, uiQuantPopularity, ordered);
    uiRasterAttrs device{};
    device.mask = uiImrSource;
    device.source = source;
    page.full = _UIIMRC(canvas.context, &device);
    // Turned from the display raster and not from the source, so without full there is no turned
    // picture either.
    if (page.full) page.turned = _UIIMRROT(canvas.context, page.full, turned_by << 16);
    // Gives 4 when everything worked. full isn't counted by itself; its failure shows up as a
    // missing turned picture.
    const int made = (page.sixteen_diffused.raster != nullptr) + (page.sixteen_plain.raster != nullptr) +
                     (page.many_ordered.raster != nullptr) + (page.turned != nullptr);
    gallery::log("images made " + std::to_string(made));
}

// Frees whatever enter managed to make, whether or not the window is going. The source is deleted
// after the rasters built from it, and the entry is erased last because page refers into it.
void leave(gallery::Canvas& canvas, bool) {
    auto found = shown.find(canvas.view);
    if (found == shown.end()) return;
    Shown& page = found->second;
    if (page.turned) _UIIMRD(canvas.context, page.turned);
    if (page.full) _UIIMRD(canvas.context, page.full);
    release(canvas.context, page.sixteen_diffused);
    release(canvas.context, page.sixteen_plain);
    release(canvas.context, page.many_ordered);
    delete page.source;
    shown.erase(found);
    gallery::log("images gone");
}

void caption(gallery::Canvas& canvas, int16_t x, int16_t y, const char* words) {
    canvas.pen(0, 0, 0);
    _UIOTX(canvas.context, words, -1, gallery::sans(canvas.context, 9), x, y, -1);
}

void draw_raster(gallery::Canvas& canvas, uiRaster* raster, int16_t x, int16_t y) {
    if (!raster) return;
    const uiImagePoint at{x, y};
    _UIOIMR(canvas.context, raster, nullptr, &at);
}

void draw(gallery::Canvas& canvas) {
    auto found = shown.find(canvas.view);
    // Tests the entry before using it; a page without a source draws nothing at all, captions
    // included.
    if (found == shown.end() || !found->second.source->get()) return;
    Shown& page = found->second;
    const int16_t captions = top + picture_height + caption_gap;
    int16_t x = gap;
    const uiImageRect whole{x, top, picture_width, picture_height};
    // Drawn straight from the source on each draw, while the three reductions beside it come from
    // rasters made once in enter.
    _UIOIM(canvas.context, page.source->get(), nullptr, nullptr, &whole);
    caption(canvas, x, captions, "Full colour");
    x += picture_width + gap;
    // draw_raster skips a null raster, so a failed reduction leaves a gap above its caption and
    // the columns stay at 14, 148, 282 and 416.
    draw_raster(canvas, page.sixteen_diffused.raster, x, top);
    caption(canvas, x, captions, "16 colours, diffused");
    x += picture_width + gap;
    draw_raster(canvas, page.sixteen_plain.raster, x, top);
    caption(canvas, x, captions, "16 colours, nearest");
    x += picture_width + gap;
    draw_raster(canvas, page.many_ordered.raster, x, top);
    caption(canvas, x, captions, "256 colours, ordered");

    const int16_t second_row = captions + 2 * gap;
    x = gap;
    if (page.turned) {
        // The turned raster needn't measure 120 by 90, so its real size is asked for to place its
        // caption and the next picture. Without it, x stays at gap and the enlarged part moves to
        // the left.
        uiRasterAttrs size{};
        size.mask = uiImrSize;
        _UIIMRG(canvas.context, page.turned, &size);
        draw_raster(canvas, page.turned, x, second_row);
        caption(canvas, x, static_cast<int16_t>(second_row + size.height + caption_gap), "Turned by 30 degrees");
        x = static_cast<int16_t>(x + size.width + 2 * gap);
    }
    // The middle of the picture, drawn twice its size.
    const uiImageRect part{30, 20, 60, 45};
    // Twice the part's 60 by 45. The source rectangle and this one set the scale between them, so
    // change both together.
    const uiImageRect doubled{x, second_row, 120, 90};
    const uiImageOptions smooth{uiImoMethod, uiImMethodDiffusion, 0, 0};
    _UIOIM(canvas.context, page.source->get(), &smooth, &part, &doubled);
    caption(canvas, doubled.x, static_cast<int16_t>(second_row + doubled.height + caption_gap), "A part, twice as large");
}

}  // namespace

GALLERY_PAGE("Images", 35, draw, nullptr, enter, leave);
