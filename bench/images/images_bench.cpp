// One run, on the toolkit's public interface: a 2000 x 2000 RGB image is quantized to 256 colours by the colour tree
// and mapped to them with error diffusion, and the same image goes through `convert -colors 256`. Ours must take at
// most half of convert's time.
//   images_bench [SIZE]
#include <viewkit/viewkit.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// A smooth scene with detail: three overlapping gradients, rings and a little noise, so that the histogram holds
/// many thousand colours as a photograph would.
std::vector<uint8_t> make_scene(int size) {
    // Widening to size_t before multiplying keeps a large size from overflowing int. The default
    // of 2000 needs 12,000,000 bytes.
    std::vector<uint8_t> pixels(std::size_t(size) * std::size_t(size) * 3);
    uint32_t noise = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The unsigned product wraps at 32 bits by definition, and the seed is fixed, so each
            // run gets the same picture.
            noise = noise * 1664525u + 1013904223u;
            const double fx = double(x) / size, fy = double(y) / size;
            const double ring = 0.5 + 0.5 * std::sin(40.0 * std::hypot(fx - 0.4, fy - 0.6));
            // The top four bits give 0 to 15, so the noise runs from -8 to 7. One value is added
            // to all three components of the pixel.
            const int n = int(noise >> 28) - 8;
            uint8_t* p = &pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 3];
            // Clamping comes before the narrowing: 255 + 7 = 262 would otherwise wrap round to 6,
            // a dark dot in a bright area.
            p[0] = uint8_t(std::clamp(int(255 * fx * ring) + n, 0, 255));
            p[1] = uint8_t(std::clamp(int(255 * fy * (1 - ring / 2)) + n, 0, 255));
            p[2] = uint8_t(std::clamp(int(255 * (1 - fx) * (0.3 + 0.7 * fy)) + n, 0, 255));
        }
    return pixels;
}

// What the source callbacks share through their user pointer: the picture, which it doesn't own,
// the rectangle asked for and the next row to deliver.
struct Scene {
    int size;
    const std::vector<uint8_t>* pixels;
    uiImageRect rect{};
    int next = 0;
};

// Serves as both the start and the describe callback. The side is narrowed to 16 bits, so a size
// above 32,767 can't be described.
uiStatus describe(void* user, uiImageDesc* d) {
    auto* s = static_cast<Scene*>(user);
    d->width = d->height = int16_t(s->size);
    d->type = uiImageRgb;
    return uiOk;
}
// Notes the rectangle and puts the reading position on its first row. Nothing else sets next back,
// so a second pass over the same source depends on this call.
uiStatus limit(const uiImageRect* r, void* user) {
    auto* s = static_cast<Scene*>(user);
    s->rect = *r;
    s->next = r->y;
    return uiOk;
}
uiStatus read(uint8_t* row, void* user) {
    auto* s = static_cast<Scene*>(user);
    // Rows go out in order, one a call, cut to the rectangle. With size 2000, rect.x 10 and next 2
    // the offset is (2 * 2000 + 10) * 3 = 12,030 bytes.
    const std::size_t offset = (std::size_t(s->next++) * std::size_t(s->size) + std::size_t(s->rect.x)) * 3;
    std::memcpy(row, s->pixels->data() + offset, std::size_t(s->rect.width) * 3);
    return uiOk;
}

uiImageSource* scene_source(yvContext* context, Scene& scene) {
    uiImageSourceAttrs a{};
    a.mask = uiImsStart | uiImsLimit | uiImsRead | uiImsDescribe | uiImsUserData;
    a.start = describe;
    a.describe = describe;
    a.limit = limit;
    a.read = read;
    // The source keeps the address of the scene, so the scene must outlive it.
    a.userdata = &scene;
    return _UIIMSC(context, &a);
}

/// The mapped image: one index a pixel, filled row by row.
struct Indexed {
    uiColorTable* table = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0;
    // Counts the bytes stored so far, which is also where the next row goes.
    std::size_t filled = 0;
};

// Takes the picture's size from the description to make room for one byte a pixel, then changes
// the description to ask for indices into the given table. It doesn't set filled back, so an
// Indexed serves one pass.
uiStatus indexed_start(const uiImagePoint*, uiImageDesc* d, void* user) {
    auto* out = static_cast<Indexed*>(user);
    out->width = d->width;
    out->pixels.resize(std::size_t(d->width) * std::size_t(d->height));
    d->type = uiImageIndex;
    d->redbits = d->greenbits = d->bluebits = 8;
    d->indexbits = 0;
    d->colortable = out->table;
    return uiOk;
}
uiStatus indexed_output(const uint8_t* row, void* user) {
    auto* out = static_cast<Indexed*>(user);
    std::memcpy(out->pixels.data() + out->filled, row, std::size_t(out->width));
    out->filled += std::size_t(out->width);
    return uiOk;
}
// Clears the mask bits outside uiImdAll and accepts the description otherwise as it is.
uiStatus keep_all(void*, uiImageDesc* d) {
    d->mask &= uiImdAll;
    return uiOk;
}

/// The mean absolute difference per component between two RGB pictures of the same size.
double mean_error(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // A picture that couldn't be read arrives empty and so shows up as -1 in the printed line.
    if (a.size() != b.size() || a.empty()) return -1;
    uint64_t sum = 0;
    // The bytes are widened to int so the difference can be negative. The sum has 64 bits because
    // a 2000 x 2000 picture can already reach 3,060,000,000.
    for (std::size_t i = 0; i < a.size(); ++i) sum += uint64_t(std::abs(int(a[i]) - int(b[i])));
    return double(sum) / double(a.size());
}

/// The pixels of a binary PPM file with maximum 255, or nothing.
std::vector<uint8_t> read_ppm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maximum = 0;
    in >> magic >> w >> h >> maximum;
    // A file that can't be opened leaves magic empty, so it ends here as well.
    if (magic != "P6" || maximum != 255) return {};
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would
    // swallow pixels whose value happens to look like a space.
    in.get();
    std::vector<uint8_t> pixels(std::size_t(w) * std::size_t(h) * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    return pixels;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Exit codes: 0 within the limit, 1 when convert fails or ours is too slow, 2 when the toolkit
// doesn't start, 3 when a step of quantizing or mapping fails.
int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 2000;
    const auto pixels = make_scene(size);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("images_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    {
        // The braces close the stream, and so write out its buffer, before convert reads the file.
        std::ofstream out(dir / "scene.ppm", std::ios::binary);
        out << "P6\n" << size << " " << size << "\n255\n";
        out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    }

    if (_SSUIAPST(7, 0, 1) != uiOk) return 2;
    yvContext* context = _YVCNC();
    if (!context || _UIAPST(context, nullptr) != uiOk) return 2;

    // The scene is made and the toolkit started by now, so neither is part of our time.
    const auto start = Clock::now();
    Scene scene{size, &pixels};
    uiImageSource* source = scene_source(context, scene);
    uiQuantizerAttrs q{uiImqMethod | uiImqMaxColors, uiQuantTree, 256, nullptr};
    uiImageConsumer* quantizer = _UIIMQC(context, &q);
    uiImageOptions options{uiImoMethod, uiImMethodDiffusion, 0, 1};
    // The first of two passes over the source: it feeds the quantizer, which picks the colours.
    // The second one, further down, maps the pixels to them.
    if (_UIIMCP(context, quantizer, source, &options, nullptr, nullptr) != uiOk) return 3;
    // An interim reading; the clock runs on, so the later figure includes this one.
    const double quantized = seconds_since(start);
    uiQuantizerAttrs result{uiImqResult, 0, 0, nullptr};
    if (_UIIMQG(context, quantizer, &result) != uiOk) return 3;
    Indexed mapped;
    mapped.table = _UICTC(context, result.result);
    if (!mapped.table) return 3;
    std::vector<std::array<uint8_t, 3>> entries;
    for (int i = 0; i < result.result->count; ++i) {
        const uint16_t* c = result.result->components + 3 * i;
        // Components have 16 bits, and the high byte is the 8-bit value: 65,535 becomes 255.
        entries.push_back({uint8_t(c[0] >> 8), uint8_t(c[1] >> 8), uint8_t(c[2] >> 8)});
    }
    uiImageConsumerAttrs k{};
    k.mask = uiImkStart | uiImkOutput | uiImkUserData | uiImkFilter;
    k.start = indexed_start;
    k.output = indexed_output;
    k.filter = keep_all;
    k.userdata = &mapped;
    uiImageConsumer* consumer = _UIIMKC(context, &k);
    if (_UIIMCP(context, consumer, source, &options, nullptr, nullptr) != uiOk) return 3;
    const double ours = seconds_since(start);

    const std::string command =
        "convert " + (dir / "scene.ppm").string() + " -colors 256 " + (dir / "out.ppm").string();
    const auto convert_start = Clock::now();
    const int convert_status = std::system(command.c_str());
    // Covers the start of the process and its reading and writing of the files as well as the
    // quantizing.
    const double theirs = seconds_since(convert_start);

    std::vector<uint8_t> ours_rgb;
    for (uint8_t index : mapped.pixels) {
        // The indices refer to the table made from the quantizer's result, and entries was filled
        // from that same result in the same order.
        const auto& c = entries[index];
        ours_rgb.insert(ours_rgb.end(), c.begin(), c.end());
    }
    std::printf("image             %d x %d RGB, %d colours chosen\n", size, size, int(entries.size()));
    std::printf("mean error        ours %.2f, convert's %.2f (per component, of 255)\n", mean_error(pixels, ours_rgb),
                mean_error(pixels, read_ppm(dir / "out.ppm")));
    std::printf(
        "quantize          %.3f s\nquantize and map  %.3f s\nconvert           %.3f s\nratio             %.3f\n",
        quantized, ours, theirs, ours / theirs);
    _UIIMQF(context, &result);
    _UIIMQD(context, quantizer);
    _UIIMKD(context, consumer);
    _UIIMSD(context, source);
    _UICTD(context, mapped.table);
    _UIAPSH(context);
    _YVCND(context);
    std::filesystem::remove_all(dir);
    // Checked after the cleanup, so the temporary directory is gone whichever way the run ends
    // from here.
    if (convert_status != 0) {
        std::printf("convert failed\n");
        return 1;
    }
    // If convert takes 1.0 s, then 0.5 s still passes and 0.6 s doesn't.
    if (ours > 0.5 * theirs) {
        std::printf("too slow: the limit is half of convert's time\n");
        return 1;
    }
    return 0;
}
