// The icons page: the toolkit's own icons in their two sizes, its file icons and the system's icons.
#include "../gallery.h"

namespace {

const char* const medium[] = {"NEWM",  "OPENM", "SAVEM",  "BOLDM",    "ITALICM", "UNDERLINEM", "HELPM",
                              "ABOUTM", "CUTM", "COPYM",  "PASTEM",   "CLEARM",  "FONTM",      "QUITM",
                              "WNM",   "CHSPRNTM", "PGSTPM", "PRINTM", "UNDOM"};
const char* const large[] = {"HELPL", "ABOUTL", "CUTL",     "COPYL",  "PASTEL", "CLEARL", "FONTL",
                             "QUITL", "WNL",    "CHSPRNTL", "PGSTPL", "PRINTL", "UNDOL"};
const char* const others[] = {"FILE", "DIRECTORY", "stop", "caution", "question", "note", "application"};

uint32_t at(int x, int y) {
    return static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}

/// Draws a row of icons from (x, y), wrapping at the canvas's width; answers the y below the last row.
int draw_row(gallery::Canvas& canvas, const char* const* names, int count, int y, int step) {
    int x = 16, row_height = 0;
    for (int i = 0; i < count; ++i) {
        uiString name = gallery::text(names[i]);
        int16_t w = 0, h = 0;
        if (_UIICGS(canvas.context, nullptr, &name, &w, &h) != uiOk) continue;
        if (x + w > canvas.width - 8 && x > 16) {
            x = 16;
            y += row_height + 12;
            row_height = 0;
        }
        _UIOIC(canvas.context, &name, at(x, y));
        x += std::max<int>(w, step);
        row_height = std::max<int>(row_height, h);
    }
    return y + row_height + 24;
}

void draw(gallery::Canvas& canvas) {
    int y = 16;
    y = draw_row(canvas, medium, static_cast<int>(std::size(medium)), y, 28);
    y = draw_row(canvas, large, static_cast<int>(std::size(large)), y, 44);
    draw_row(canvas, others, static_cast<int>(std::size(others)), y, 48);
}

}  // namespace

GALLERY_PAGE("Icons", 30, draw);
