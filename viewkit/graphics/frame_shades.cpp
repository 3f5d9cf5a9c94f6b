// The shade rules of three-dimensional frames, apart from any device so that they can be checked alone.
#include "frame_shades.h"

#include <cstdlib>

namespace viewkit::graphics {

namespace {

constexpr int grey_spread = 15;
constexpr int near_base = 2;
constexpr int very_light_grey = 220;

struct Rgb {
    int r, g, b;
};

Rgb rgb_of(win::COLORREF c) {
    return {win::GetRValue(c), win::GetGValue(c), win::GetBValue(c)};
}

int average_of(Rgb c) {
    return (c.r + c.g + c.b) / 3;
}

// For (120, 128, 135) the average is 127 and the largest distance 8, so it counts as grey. For
// (100, 128, 150) the average is 126 and red lies 26 away, so it does not.
bool is_grey(Rgb c) {
    int average = average_of(c);
    return std::abs(c.r - average) <= grey_spread && std::abs(c.g - average) <= grey_spread &&
           std::abs(c.b - average) <= grey_spread;
}

// Compares the three components only, so a palette-relative colour can match a plain one.
bool near(win::COLORREF a, win::COLORREF b) {
    Rgb x = rgb_of(a), y = rgb_of(b);
    return std::abs(x.r - y.r) <= near_base && std::abs(x.g - y.g) <= near_base && std::abs(x.b - y.b) <= near_base;
}

// Mixes the component with three, four or five parts of 255, so the result cannot exceed 255: 100
// at an average of 100 gives 1120 / 5 = 224.
int light_component(int c, int average) {
    if (average <= 55) return (c + 765) / 4;
    if (average <= 110) return (c + 1020) / 5;
    if (average < 220) return (c + 1275) / 6;
    return 255;
}

int dark_component(int c, int average) {
    if (average <= 55) return 0;
    if (average <= 110) return c / 4;
    if (average < 220) return c / 3;
    return c / 2;
}

win::COLORREF palette_rgb(int r, int g, int b) {
    return win::PALETTERGB(static_cast<win::BYTE>(r), static_cast<win::BYTE>(g), static_cast<win::BYTE>(b));
}

}  // namespace

FrameShades computed_shades(win::COLORREF base) {
    Rgb c = rgb_of(base);
    int average = average_of(c);
    if (is_grey(c)) {
        // These shades serve greys that none of the ranges below takes, such as 30 or 120. A grey
        // of 192 lies within 30 of 175 and gets 245 and 90.
        int l = 175, d = 70;
        if (std::abs(average - 175) <= 30)
            l = 245, d = 90;
        else if (average >= 55 && average <= 100)
            l = 125, d = 0;
        else if (average > very_light_grey)
            l = 195, d = 150;
        return {palette_rgb(l, l, l), palette_rgb(d, d, d)};
    }
    return {palette_rgb(light_component(c.r, average), light_component(c.g, average), light_component(c.b, average)),
            palette_rgb(dark_component(c.r, average), dark_component(c.g, average), dark_component(c.b, average))};
}

FrameShades system_shades(win::COLORREF base, win::COLORREF highlight, win::COLORREF shadow, win::COLORREF face,
                          win::COLORREF unmatched_shadow) {
    Rgb c = rgb_of(base);
    FrameShades shades{highlight, shadow};
    if (is_grey(c) && average_of(c) > very_light_grey) shades = {face, unmatched_shadow};
    // Tested after the swap for very light greys, so it judges the pair actually chosen. One shade
    // too close to the base clears both.
    if (near(shades.light, base) || near(shades.dark, base)) shades = {0, 0};
    return shades;
}

}  // namespace viewkit::graphics
