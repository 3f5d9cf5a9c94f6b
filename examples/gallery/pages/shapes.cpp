// The shapes page: lines in their widths and styles, rectangles plain, rounded and filled, arcs, pies and
// chords, polygons, raised and sunken frames, and an outline drawn with exclusive-or that a click moves.
#include "../gallery.h"

namespace {

constexpr int16_t full_turn = 360 * 64;

struct Marker {
    int16_t x = 420, y = 250;
} marker;

void xor_marker(gallery::Canvas& canvas) {
    _UIGRST(canvas.context, uiFnXor);
    canvas.pen(0xFFFF, 0xFFFF, 0);
    _UIGRSW(canvas.context, 3);
    const uiRect box{static_cast<int16_t>(marker.x - 30), static_cast<int16_t>(marker.y - 20), 60, 40};
    _UIORT(canvas.context, &box);
    _UIGRSW(canvas.context, 1);
    _UIGRST(canvas.context, uiFnCopy);
}

void lines(gallery::Canvas& canvas) {
    const uint16_t styles[] = {uiLineSolid, uiLineDot, uiLineDash, uiLineDashDot, uiLineLongDash, uiLineDashDotDot};
    canvas.pen(0, 0, 0x8000);
    int16_t y = 14;
    for (uint16_t style : styles) {
        _UIGRSD(canvas.context, style);
        _UIOLIN(canvas.context, 12, y, 132, y);
        y += 10;
    }
    _UIGRSD(canvas.context, uiLineSolid);
    canvas.pen(0x9000, 0, 0);
    for (uint16_t width = 1; width <= 5; width += 2) {
        _UIGRSW(canvas.context, width);
        _UIOLIN(canvas.context, 12, y, 132, static_cast<int16_t>(y + 8));
        y += 12;
    }
    _UIGRSW(canvas.context, 1);
    canvas.pen(0, 0x7000, 0);
    const uiPoint zigzag[] = {{12, 132}, {32, 114}, {52, 132}, {72, 114}, {92, 132}, {112, 114}, {132, 132}};
    _UIOPLN(canvas.context, zigzag, static_cast<int16_t>(std::size(zigzag)));
}

void rectangles(gallery::Canvas& canvas) {
    const uiCorner round{10, 10};
    canvas.pen(0, 0, 0);
    const uiRect outline{150, 12, 80, 50};
    _UIORT(canvas.context, &outline);
    const uiRect rounded{246, 12, 80, 50};
    _UIORRT(canvas.context, &rounded, &round);
    canvas.pen(0x2000, 0x6000, 0xC000);
    const uiRect filled{150, 74, 80, 50};
    _UIOFRT(canvas.context, &filled);
    canvas.pen(0xC000, 0x4000, 0x2000);
    const uiRect filled_round{246, 74, 80, 50};
    _UIORFR(canvas.context, &filled_round, &round);
}

void arcs(gallery::Canvas& canvas) {
    canvas.pen(0, 0, 0);
    const uiArc ellipse{0, full_turn, 344, 12, 80, 50};
    _UIOARC(canvas.context, &ellipse);
    const uiArc open{0, 270 * 64, 440, 12, 50, 50};
    canvas.pen(0x8000, 0, 0x8000);
    _UIGRSW(canvas.context, 2);
    _UIOARC(canvas.context, &open);
    _UIGRSW(canvas.context, 1);
    _UIGRSA(canvas.context, uiArcPie);
    canvas.pen(0xE000, 0xA000, 0);
    const uiArc pie{45 * 64, 315 * 64, 344, 74, 50, 50};
    _UIOFAR(canvas.context, &pie);
    _UIGRSA(canvas.context, uiArcChord);
    canvas.pen(0, 0x9000, 0x9000);
    const uiArc chord{30 * 64, 210 * 64, 408, 74, 50, 50};
    _UIOFAR(canvas.context, &chord);
    _UIGRSA(canvas.context, uiArcPie);
}

void polygons(gallery::Canvas& canvas) {
    canvas.pen(0, 0, 0);
    const uiPoint triangle[] = {{52, 146}, {92, 216}, {12, 216}};
    _UIOPGN(canvas.context, triangle, 3);
    canvas.pen(0xD000, 0x1000, 0x3000);
    const uiPoint star[] = {{150, 146}, {162, 184}, {200, 184}, {170, 206}, {182, 244},
                            {150, 220}, {118, 244}, {130, 206}, {100, 184}, {138, 184}};
    _UIOFPG(canvas.context, star, static_cast<int16_t>(std::size(star)));
    canvas.pen(0x3000, 0x3000, 0x3000);
    const uiPoint points[] = {{230, 150}, {240, 160}, {250, 150}, {260, 160}, {270, 150}};
    _UIOPTS(canvas.context, points, static_cast<int16_t>(std::size(points)));
    const uiPoint segments[] = {{230, 180}, {270, 220}, {230, 220}, {270, 180}};
    _UIOSEG(canvas.context, segments, static_cast<int16_t>(std::size(segments)));
}

void bands(gallery::Canvas& canvas) {
    const uint16_t colours[][3] = {{0xFFFF, 0, 0}, {0, 0xC000, 0}, {0, 0, 0xFFFF}, {0, 0, 0}};
    int16_t x = 310;
    for (const auto& c : colours) {
        canvas.pen(c[0], c[1], c[2]);
        const uiRect band{x, 146, 56, 140};
        _UIOFRT(canvas.context, &band);
        x = static_cast<int16_t>(x + 56);
    }
}

void frames(gallery::Canvas& canvas) {
    canvas.pen(0x8000, 0x8000, 0x8000);
    for (int16_t style = 0; style <= 6; ++style) {
        uiFrameAttrs frame{};
        frame.mask = uiFrPosition | uiFrSize | uiFrThickness | uiFrStyle;
        frame.x = static_cast<int16_t>(12 + style * 42);
        frame.y = 262;
        frame.width = 34;
        frame.height = 24;
        frame.thickness = 2;
        frame.style = style;
        _UIOFR(canvas.context, &frame);
    }
    uiSeparatorAttrs line{};
    line.mask = uiSpEnds | uiSpThickness | uiSpStyle;
    line.x1 = 12;
    line.x2 = 292;
    line.y1 = line.y2 = 300;
    line.thickness = 2;
    line.style = 1;
    _UIOSP(canvas.context, &line);
}

void draw(gallery::Canvas& canvas) {
    frames(canvas);
    lines(canvas);
    rectangles(canvas);
    arcs(canvas);
    polygons(canvas);
    bands(canvas);
    xor_marker(canvas);
}

bool press(gallery::Canvas&, int16_t x, int16_t y) {
    marker.x = x;
    marker.y = y;
    gallery::log("shapes marker " + std::to_string(x) + " " + std::to_string(y));
    return true;
}

}  // namespace

GALLERY_PAGE("Shapes", 10, draw, press);

