// The inverse map and the dither table of a colour table.
#include "color_lookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace viewkit::graphics {

namespace {

// Turns a colour table into two tables over a grid of 16 levels each of red, green and blue. The
// inverse map holds one entry index per cell, won by squared distance; the dither table holds four
// per cell, whose mix approximates the cell's colour. The inverse map must be built first, since
// the dither table takes its picks from it through nearest. The caller provides the output: 4096
// bytes for the inverse map and 16384 for the dither table.
constexpr int grid = 16;
constexpr int grid_cells = grid * grid * grid;
constexpr int level_step = 17;  // grid cell k stands for the level 17 k
constexpr int top_level = 255;
// One half holds 16 x 16 x 16 cells of 2 bytes; a cell's other 2 bytes lie this far on.
constexpr std::size_t dither_half = 8192;
constexpr int picks = 4;

/// Luminance weights of red, green and blue, rounded per level.
struct Luminance {
    std::array<uint8_t, 256> red{}, green{}, blue{};
    Luminance() {
        for (int c = 0; c < 256; ++c) {
            red[c] = static_cast<uint8_t>(std::lround(0.299 * c));
            green[c] = static_cast<uint8_t>(std::lround(0.587 * c));
            blue[c] = static_cast<uint8_t>(std::lround(0.114 * c));
        }
    }
    int of(const uiColorTableEntry& e) const { return red[e.red] + green[e.green] + blue[e.blue]; }
};
const Luminance luminance;

/// The levels around a home level: the home and upwards, then downwards below it.
template <class Visit>
void visit_levels(int home, Visit visit) {
    // A false from visit ends one direction only. From home 34 the order is 34, 51 and on to 255,
    // then 17 and 0.
    for (int level = home; level <= top_level; level += level_step)
        if (!visit(level)) break;
    for (int level = home - level_step; level >= 0; level -= level_step)
        if (!visit(level)) break;
}

int cell_of(int red, int green, int blue) {
    return (red / level_step) * grid * grid + (green / level_step) * grid + blue / level_step;
}

uint8_t nearest(const uint8_t* inverse, int red, int green, int blue) {
    // Shifting by 4 agrees with cell_of on grid levels, as 17 k >> 4 is k up to 15, and also takes
    // levels between them.
    return inverse[(red >> 4) * 256 + (green >> 4) * 16 + (blue >> 4)];
}

}  // namespace

void build_inverse_map(const uiColorTableEntry* entries, uint16_t count, uint8_t* inverse) {
    // The start value exceeds the largest distance, 3 x 255 x 255 = 195075, so the first entry
    // claims the whole grid. With a count of 0 the map stays unwritten.
    std::vector<uint32_t> distance(grid_cells, 0xFFFFFFFFu);
    static const auto squares = [] {
        std::array<uint16_t, 2 * top_level + 1> s{};
        for (int d = -top_level; d <= top_level; ++d) s[d + top_level] = static_cast<uint16_t>(d * d);
        return s;
    }();
    auto square = [](int d) -> uint32_t { return squares[d + top_level]; };
    for (uint16_t e = 0; e < count; ++e) {
        int er = entries[e].red, eg = entries[e].green, eb = entries[e].blue;
        int home_b = level_step * (eb / level_step);
        visit_levels(level_step * (er / level_step), [&](int red) {
            visit_levels(level_step * (eg / level_step), [&](int green) {
                uint32_t base = square(red - er) + square(green - eg);
                // Along blue the distance rises on both sides of the nearest level: stop at the first cell
                // this entry does not win.
                visit_levels(home_b, [&](int blue) {
                    uint32_t d = base + square(blue - eb);
                    int cell = cell_of(red, green, blue);
                    // A tie loses too, so of two equal colours the lower index keeps the cells.
                    if (d >= distance[cell]) return false;
                    distance[cell] = d;
                    inverse[cell] = static_cast<uint8_t>(e);
                    return true;
                });
                return true;
            });
            return true;
        });
    }
}


void build_dither_table(const uiColorTableEntry* entries, const uint8_t* inverse, uint8_t* out) {
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j)
            for (int k = 0; k < grid; ++k) {
                int target[3] = {level_step * i, level_step * j, level_step * k};
                int total[3] = {target[0], target[1], target[2]};
                uint8_t pick[picks];
                pick[0] = nearest(inverse, static_cast<uint8_t>(target[0]), static_cast<uint8_t>(target[1]),
                                        static_cast<uint8_t>(target[2]));
                int chosen[3] = {entries[pick[0]].red, entries[pick[0]].green, entries[pick[0]].blue};
                // Each pick makes up for the error so far. For grey 51 with only black and white,
                // the wanted levels are 51, 102, 153 and -51, clamped to 0: black, black, white,
                // black. Unclamped, -51 would wrap to 205.
                for (int l = 1; l < picks; ++l) {
                    uint8_t wanted[3];
                    for (int c = 0; c < 3; ++c) {
                        total[c] += target[c];
                        wanted[c] = static_cast<uint8_t>(std::clamp(total[c] - chosen[c], 0, top_level));
                    }
                    pick[l] = nearest(inverse, wanted[0], wanted[1], wanted[2]);
                    chosen[0] += entries[pick[l]].red;
                    chosen[1] += entries[pick[l]].green;
                    chosen[2] += entries[pick[l]].blue;
                }
                static constexpr int order[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
                // Comparing these six pairs in this order sorts the picks from dark to light.
                for (const auto& pair : order)
                    if (luminance.of(entries[pick[pair[1]]]) < luminance.of(entries[pick[pair[0]]]))
                        std::swap(pick[pair[0]], pick[pair[1]]);
                std::size_t cell = static_cast<std::size_t>(i * 512 + j * 32 + k * 2);
                // Each half pairs a darker pick with a lighter one: 0 with 2 here, 3 with 1 in the
                // second half.
                out[cell] = pick[0];
                out[cell + 1] = pick[2];
                out[cell + dither_half] = pick[3];
                out[cell + dither_half + 1] = pick[1];
            }
}

}  // namespace viewkit::graphics
