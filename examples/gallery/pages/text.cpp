// The text page: faces, sizes and styles, a line of runs in several fonts, a line justified to a width,
// right-to-left text with Latin inside, and text turned a quarter.
#include "../gallery.h"

namespace {

uiFont* font(yvContext* context, const char* face, uint32_t points, uint16_t style = uiFnPlain,
             uint16_t weight = uiFnMedium) {
    uiFontSpec spec{};
    spec.mask = uiFnFace | uiFnSize | uiFnStyle | uiFnWeight;
    spec.face = gallery::text(face);
    spec.size = points * 100;
    spec.style = style;
    spec.weight = weight;
    return _UIFNLK(context, &spec);
}

/// Pixels of a size in points on the display.
int16_t pixels(uint32_t points) { return static_cast<int16_t>(points * 96 / 72); }

void say(gallery::Canvas& canvas, uiFont* f, int16_t x, int16_t y, const char* line) {
    _UIOTX(canvas.context, line, -1, f, x, y, -1);
}

void draw(gallery::Canvas& canvas) {
    yvContext* c = canvas.context;
    canvas.pen(0, 0, 0);
    int16_t y = 24;
    say(canvas, font(c, "DejaVu Sans", 14, uiFnPlain, uiFnBold), 12, y, "Text in the toolkit's fonts");

    // Sizes.
    int16_t x = 12;
    y = static_cast<int16_t>(y + 30);
    for (uint32_t points : {8u, 10u, 12u, 16u, 20u}) {
        const std::string label = std::to_string(points) + " pt";
        uiFont* f = font(c, "DejaVu Serif", points);
        say(canvas, f, x, y, label.c_str());
        x = static_cast<int16_t>(x + _UITXMA(c, label.c_str(), -1, f, 0, uiTextLeftToRight) + 16);
    }

    // Styles.
    struct Style {
        const char* name;
        uint16_t style, weight;
    };
    const Style styles[] = {{"plain", uiFnPlain, uiFnMedium},         {"italic", uiFnItalic, uiFnMedium},
                            {"bold", uiFnPlain, uiFnBold},            {"underlined", uiFnUnderline, uiFnMedium},
                            {"struck out", uiFnOverstrike, uiFnMedium}, {"light", uiFnPlain, uiFnLight}};
    x = 12;
    y = static_cast<int16_t>(y + 30);
    canvas.pen(0, 0, 0x8000);
    for (const Style& s : styles) {
        uiFont* f = font(c, "DejaVu Sans", 11, s.style, s.weight);
        say(canvas, f, x, y, s.name);
        x = static_cast<int16_t>(x + _UITXMA(c, s.name, -1, f, 0, uiTextLeftToRight) + 14);
    }

    // One line of runs in three fonts.
    y = static_cast<int16_t>(y + 28);
    canvas.pen(0, 0, 0);
    const char* runs[] = {"Runs in ", "three ", "fonts", " share one baseline."};
    const int32_t lengths[] = {-1, -1, -1, -1};
    uiFont* fonts[] = {font(c, "DejaVu Sans", 11), font(c, "DejaVu Serif", 14, uiFnItalic),
                       font(c, "DejaVu Sans Mono", 11, uiFnPlain, uiFnBold), font(c, "DejaVu Sans", 11)};
    _UIOTXC(c, runs, lengths, fonts, 4, 12, y, -1);

    // A line justified to 360 pixels between two rules.
    y = static_cast<int16_t>(y + 30);
    canvas.pen(0xA000, 0xA000, 0xA000);
    _UIOLIN(c, 11, static_cast<int16_t>(y - 16), 11, static_cast<int16_t>(y + 4));
    _UIOLIN(c, 373, static_cast<int16_t>(y - 16), 373, static_cast<int16_t>(y + 4));
    canvas.pen(0, 0, 0);
    _UIOTX(c, "A justified line fills its width.", -1, font(c, "DejaVu Sans", 11), 12, y, 360);

    // Right-to-left text with Latin inside, and Cyrillic and Greek.
    y = static_cast<int16_t>(y + 30);
    canvas.pen(0x8000, 0, 0);
    say(canvas, font(c, "DejaVu Sans", 12), 12, y, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D");
    say(canvas, font(c, "DejaVu Sans", 12), 220, y,
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82  \xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC");

    // Turned a quarter.
    canvas.pen(0, 0x7000, 0);
    _UIGRSL(c, 90 * 64);
    say(canvas, font(c, "DejaVu Sans", 12, uiFnPlain, uiFnBold), static_cast<int16_t>(canvas.width - 24),
        static_cast<int16_t>(pixels(12) + 150), "a quarter turn");
    _UIGRSL(c, 0);
}

}  // namespace

GALLERY_PAGE("Text", 15, draw);
