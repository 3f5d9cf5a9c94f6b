// The image code's own colour-table record. Kept behind colour_tables.h so that it can give way to the graphics
// part's table without touching the image code.
#include "colour_tables.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace viewkit::images {

namespace {

// The record behind a uiColorTable pointer of this file's making.
struct LocalTable {
    std::vector<Rgb8> entries;
    uint64_t serial = 0;
    std::vector<uint8_t> inverse;  // empty until built
    std::vector<uint8_t> dither;   // empty until built
};

LocalTable* local(uiColorTable* table) { return reinterpret_cast<LocalTable*>(table); }
const LocalTable* local(const uiColorTable* table) { return reinterpret_cast<const LocalTable*>(table); }
uiColorTable* handle(LocalTable* table) { return reinterpret_cast<uiColorTable*>(table); }

// Serial numbers identify contents; 64 bits so that they never wrap in a process's life.
std::atomic<uint64_t> next_serial{1};

constexpr int grid_step = 17;  // cell k of the grid stands for the level 17 k



bool build_inverse(LocalTable& table) {
    if (!table.inverse.empty()) return true;
    if (table.entries.empty()) return false;
    std::vector<uint32_t> distance;
    try {
        table.inverse.assign(inverse_map_size, 0);
        distance.assign(inverse_map_size, std::numeric_limits<uint32_t>::max());
    } catch (const std::bad_alloc&) {
        table.inverse.clear();
        return false;
    }
    auto square = [](int d) { return uint32_t(d * d); };
    // Each entry claims the cells it is strictly nearer to, starting at its home cell; a blue scan stops at the
    // first cell the entry does not win, which is enough because distance grows monotonically along it.
    for (std::size_t e = 0; e < table.entries.size(); ++e) {
        const Rgb8 c = table.entries[e];
        const int home[3] = {c.red / grid_step, c.green / grid_step, c.blue / grid_step};
        auto visit_blue = [&](int ri, int gi, uint32_t partial) {
            auto scan = [&](int from, int step) {
                for (int bi = from; bi >= 0 && bi < 16; bi += step) {
                    uint32_t d = partial + square(bi * grid_step - c.blue);
                    std::size_t cell = std::size_t(ri) * 256 + std::size_t(gi) * 16 + std::size_t(bi);
                    if (d >= distance[cell]) break;
                    distance[cell] = d;
                    table.inverse[cell] = uint8_t(e);
                }
            };
            scan(home[2], 1);
            scan(home[2] - 1, -1);
        };
        auto visit_green = [&](int ri, uint32_t partial) {
            for (int gi = home[1]; gi < 16; ++gi) visit_blue(ri, gi, partial + square(gi * grid_step - c.green));
            for (int gi = home[1] - 1; gi >= 0; --gi) visit_blue(ri, gi, partial + square(gi * grid_step - c.green));
        };
        for (int ri = home[0]; ri < 16; ++ri) visit_green(ri, square(ri * grid_step - c.red));
        for (int ri = home[0] - 1; ri >= 0; --ri) visit_green(ri, square(ri * grid_step - c.red));
    }
    return true;
}

bool build_dither(LocalTable& table) {
    if (!table.dither.empty()) return true;
    if (!build_inverse(table)) return false;
    try {
        table.dither.assign(dither_table_size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto& w = luminance_weights();
    auto nearest = [&](int r, int g, int b) {
        return table.inverse[inverse_cell(uint8_t(r), uint8_t(g), uint8_t(b))];
    };
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            for (int k = 0; k < 16; ++k) {
                const int target[3] = {i * grid_step, j * grid_step, k * grid_step};
                uint8_t pick[4];
                pick[0] = nearest(target[0], target[1], target[2]);
                int sum_target[3] = {target[0], target[1], target[2]};
                Rgb8 p = table.entries[pick[0]];
                int sum_chosen[3] = {p.red, p.green, p.blue};
                for (int l = 1; l < 4; ++l) {
                    int v[3];
                    for (int a = 0; a < 3; ++a) {
                        sum_target[a] += target[a];
                        v[a] = clamp(sum_target[a] - sum_chosen[a]);
                    }
                    pick[l] = nearest(v[0], v[1], v[2]);
                    Rgb8 q = table.entries[pick[l]];
                    sum_chosen[0] += q.red;
                    sum_chosen[1] += q.green;
                    sum_chosen[2] += q.blue;
                }
                auto y = [&](uint8_t index) {
                    Rgb8 q = table.entries[index];
                    return luminance(w, q.red, q.green, q.blue);
                };
                constexpr int order[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
                for (auto [a, b] : order)
                    if (y(pick[b]) < y(pick[a])) std::swap(pick[a], pick[b]);
                std::size_t cell = std::size_t(i) * 512 + std::size_t(j) * 32 + std::size_t(k) * 2;
                table.dither[cell] = pick[0];
                table.dither[cell + 1] = pick[2];
                table.dither[cell + 8192] = pick[3];
                table.dither[cell + 8193] = pick[1];
            }
    return true;
}

}  // namespace

const LuminanceWeights& luminance_weights() {
    static const LuminanceWeights weights = [] {
        LuminanceWeights w;
        for (int c = 0; c < 256; ++c) {
            w.red[c] = uint8_t(std::lround(0.299 * c));
            w.green[c] = uint8_t(std::lround(0.587 * c));
            w.blue[c] = uint8_t(std::lround(0.114 * c));
        }
        return w;
    }();
    return weights;
}

namespace tables {

uiColorTable* make(yvContext*, std::span<const Rgb8> entries) {
    if (entries.size() > 256) return nullptr;
    auto* table = new (std::nothrow) LocalTable;
    if (!table) return nullptr;
    try {
        table->entries.assign(entries.begin(), entries.end());
    } catch (const std::bad_alloc&) {
        delete table;
        return nullptr;
    }
    table->serial = next_serial++;
    return handle(table);
}

uiColorTable* copy(yvContext* context, const uiColorTable* table) {
    if (!table) return nullptr;
    uiColorTable* result = make(context, local(table)->entries);
    if (result) local(result)->serial = local(table)->serial;
    return result;
}

void destroy(yvContext*, uiColorTable* table) { delete local(table); }

int count(const uiColorTable* table) { return table ? int(local(table)->entries.size()) : 0; }

Rgb8 entry(const uiColorTable* table, int index) {
    if (!table || index < 0 || index >= count(table)) return {};
    return local(table)->entries[std::size_t(index)];
}

uint64_t serial(const uiColorTable* table) { return table ? local(table)->serial : 0; }

bool same(const uiColorTable* a, const uiColorTable* b) { return a && b && (a == b || serial(a) == serial(b)); }

const uint8_t* inverse(uiColorTable* table) {
    return table && build_inverse(*local(table)) ? local(table)->inverse.data() : nullptr;
}

const uint8_t* dither(uiColorTable* table) {
    return table && build_dither(*local(table)) ? local(table)->dither.data() : nullptr;
}

}  // namespace tables
}  // namespace viewkit::images
