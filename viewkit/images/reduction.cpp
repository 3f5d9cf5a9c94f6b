// Colour-reduction stages: bilevel rows from grey, fewer bits per component, and colour-table indices from RGB,
// each ordered (a 4 x 4 threshold matrix), by error diffusion, or without dithering. Every per-pixel decision is
// a table look-up or an addition; the tables are made when the stage is added.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "colour_tables.h"
#include "pipeline.h"

namespace viewkit::images {

namespace {

/// The threshold matrix, by row a and column b.
constexpr uint16_t threshold_matrix[4][4] = {{1, 13, 4, 16}, {9, 5, 12, 8}, {3, 15, 2, 14}, {11, 7, 10, 6}};

// Diffusion sums are kept in sixteenths of a level, so the shares 7, 5, 3 and 1 are whole
// multipliers and the division is left to one shift by 4.
constexpr int sixteenths = 16;
constexpr int white_sixteenths = 255 * sixteenths;  // 4080
constexpr int half_sixteenths = 128 * sixteenths;   // 2048

// Maps a matrix value from 1 to 16 onto a grey threshold: 1 gives 264 / 17 = 15 and 16 gives 4104
// / 17 = 241. With a strict comparison, grey 0 is therefore black and 255 white in every cell.
inline uint8_t threshold(int m) {
    return uint8_t((m * 256 + 8) / 17);
}

// Only sets bits, so the caller must clear the row first. The leftmost pixel is the high bit: x =
// 10 sets 0x20 in byte 1.
inline void put_bit(uint8_t* row, int x, bool white) {
    if (white) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
}

/// Error rows hold (width + 1) values; pixel x reads slot x + 1, and after the row slot x holds the shares
/// 3E(x - 2) + 5E(x - 1) + E(x) for the row below: 1/16 below-left, 5/16 below and 3/16 below-right.
class ErrorRow {
  public:
    // Slots start at zero, so the first row takes no error from above.
    explicit ErrorRow(int width) : values_(std::size_t(width) + 1, 0) {}
    // The sum comes back in sixteenths. Slot x + 1 still belongs to the row above, since spread(x)
    // writes slot x and only spread(x + 1) overwrites this one. That lets one buffer serve both
    // rows, provided pixels are taken from left to right.
    int below(int x) const { return values_[std::size_t(x) + 1]; }
    /// Records pixel x's error E (in whole units) for the row below.
    void spread(int x, int e) {
        // Errors 10, 20 and 30 at pixels 0, 1 and 2 leave 30 + 100 + 30 = 160 in slot 2, which
        // pixel 1 of the next row reads as 10 levels.
        values_[std::size_t(x)] = 3 * e2_ + 5 * e1_ + e;
        e2_ = e1_;
        e1_ = e;
    }
    // Must follow the last pixel of each row. The final slot has no pixel to its right, so it
    // lacks the E(x) term, and clearing the two remembered errors keeps the end of this row out of
    // the start of the next.
    void finish_row(int width) {
        values_[std::size_t(width)] = 3 * e2_ + 5 * e1_;
        e1_ = e2_ = 0;
    }

  private:
    std::vector<int32_t> values_;
    int e1_ = 0, e2_ = 0;
};

// ---- bilevel from grey

class OrderedBilevel final : public Stage {
  public:
    explicit OrderedBilevel(int width) : width_(width) {}
    uiStatus run() override {
        // put_bit cannot write a black pixel over an old white one, so the whole row is cleared; a
        // width of 10 takes 2 bytes, and the 6 spare bits stay zero.
        std::memset(output, 0, std::size_t(width_ + 7) / 8);
        const uint16_t* m = threshold_matrix[row_ & 3];
        for (int x = 0; x < width_; ++x) put_bit(output, x, input[x] > threshold(m[x & 3]));
        ++row_;
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    // Wrapping round at the top of the unsigned range keeps the phase, because the range is a
    // multiple of 4.
    unsigned row_ = 0;
};

// Each pixel becomes black or white, and the difference moves on: 7/16 to the right through carry,
// the other 9/16 to the row below through errors_.
class DiffusedBilevel final : public Stage {
  public:
    explicit DiffusedBilevel(int width) : width_(width), errors_(width) {}
    uiStatus run() override {
        std::memset(output, 0, std::size_t(width_ + 7) / 8);
        int carry = 0;
        for (int x = 0; x < width_; ++x) {
            const int v = sixteenths * input[x] + errors_.below(x) + carry;
            const bool white = v >= half_sixteenths;
            const int e = white ? v - white_sixteenths : v;
            put_bit(output, x, white);
            // An error that points past the pixel's own level would push neighbours out of range: none is spread.
            if ((white && e >= 0) || (!white && e <= 0)) {
                carry = 0;
                // The zero still has to be recorded: spread also moves the remembered errors
                // along, and slot x would otherwise keep its sum from the row above.
                errors_.spread(x, 0);
                continue;
            }
            // Here e lies between -2032 and 2047, so a share stays within -127 to 127. Grey 200
            // with no incoming error gives v = 3200, white, e = -880, a share of -55 and a carry
            // of -385, which darkens the next pixel by about 24 levels.
            const int share = e >> 4;
            carry = 7 * share;
            errors_.spread(x, share);
        }
        errors_.finish_row(width_);
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    ErrorRow errors_;
};

class ThresholdBilevel final : public Stage {
  public:
    ThresholdBilevel(const RowFormat& in) : type_(in.type), width_(in.width) {
        // Index rows get their 256 luminances worked out once here; for grey and RGB rows grey_ is
        // not read.
        if (type_ == uiImageIndex) {
            const auto& w = luminance_weights();
            for (int i = 0; i < 256; ++i) {
                Rgb8 c = tables::entry(in.table, i);
                grey_[std::size_t(i)] = uint8_t(luminance(w, c.red, c.green, c.blue));
            }
        }
    }
    uiStatus run() override {
        const auto& w = luminance_weights();
        std::memset(output, 0, std::size_t(width_ + 7) / 8);
        for (int x = 0; x < width_; ++x) {
            int y = type_ == uiImageGrey    ? input[x]
                    : type_ == uiImageIndex ? grey_[input[x]]
                                            : luminance(w, input[3 * x], input[3 * x + 1], input[3 * x + 2]);
            // The top bit of the luminance decides: 127 is black and 128 is white.
            put_bit(output, x, (y >> 7) != 0);
        }
        one_to_one();
        return uiOk;
    }

  private:
    uint16_t type_;
    int width_;
    uint8_t grey_[256] = {};
};

// ---- fewer bits per component

using LevelTable = std::array<uint8_t, 256>;

/// table[v] = floor(k x 255 / (L - 1)) with k = floor(v x L / 256).
LevelTable level_table(int bits) {
    // With 2 bits, v = 100 gives k = 1 and level 85, and v = 200 gives k = 3 and level 255. With 8
    // bits the table changes nothing.
    LevelTable table{};
    const int levels = 1 << bits;
    for (int v = 0; v < 256; ++v) {
        const int k = v * levels / 256;
        table[std::size_t(v)] = uint8_t(levels == 1 ? 0 : k * 255 / (levels - 1));
    }
    return table;
}

// The stages find a component by its place in the plan list, so plans must follow the byte order
// of a pixel, with one plan for each component.
struct ComponentPlan {
    int offset;  // 0 red or grey, 1 green, 2 blue
    int bits;
    int dx, dy;  // where this component's matrix phase starts
};

// Reads and writes output alone, so the incoming row must already be there; add_bit_reduction
// passes true when adding it, where the stages that change the row layout pass false.
class PlainReduction final : public Stage {
  public:
    PlainReduction(int width, std::vector<ComponentPlan> plans) : width_(width), components_(int(plans.size())) {
        for (const auto& p : plans) levels_.push_back(level_table(p.bits));
    }
    uiStatus run() override {
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < components_; ++c) {
                uint8_t& v = output[x * components_ + c];
                v = levels_[std::size_t(c)][v];
            }
        one_to_one();
        return uiOk;
    }

  private:
    int width_, components_;
    std::vector<LevelTable> levels_;
};

/// The two nearest levels of v, lo or hi by the pixel's matrix value; 16 tables per component, one for each
/// phase of (x mod 4, y mod 4). hi is clamped, so white stays white and black stays black.
class OrderedReduction final : public Stage {
  public:
    OrderedReduction(int width, const std::vector<ComponentPlan>& plans)
        : width_(width), components_(int(plans.size())), tables_(plans.size()) {
        for (std::size_t c = 0; c < plans.size(); ++c) {
            // steps is a divisor below, so bits must be at least 1; add_bit_reduction refuses
            // anything outside 1 to 8.
            const int steps = (1 << plans[c].bits) - 1;
            for (int px = 0; px < 4; ++px)
                for (int py = 0; py < 4; ++py) {
                    // The x phase picks the matrix row and the y phase the column, the other way
                    // round from OrderedBilevel. The masks wrap a shifted phase back into the
                    // matrix.
                    const int m = threshold_matrix[(px + plans[c].dx) & 3][(py + plans[c].dy) & 3];
                    LevelTable& t = tables_[c][std::size_t(px * 4 + py)];
                    for (int v = 0; v < 256; ++v) {
                        // With 2 bits, v = 100 gives q = 1, lo = 85 and hi = 170. It lies 15 above
                        // lo, so a matrix value of 1 (limit 5) picks 170 and a value of 4 (limit
                        // 20) picks 85.
                        const int q = steps * v / 255;
                        const int lo = std::min(255, (steps / 2 + 255 * q) / steps);
                        const int hi = std::min(255, (steps / 2 + 255 * q + 255) / steps);
                        // A value on a level keeps it, whatever the matrix says: black and white stay so.
                        const bool low = v <= lo || (v < hi && (v - lo) < ((hi - lo) * m + 8) / 17);
                        // The v < hi test matters where q rounds down: with 3 bits, 36 is itself a
                        // level, yet q is 252 / 255 = 0, so lo is 0 and hi is 36. The test fails
                        // and 36 is kept.
                        t[std::size_t(v)] = uint8_t(low ? lo : hi);
                    }
                }
        }
    }
    uiStatus run() override {
        const int py = int(row_ & 3);
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < components_; ++c) {
                uint8_t& v = output[x * components_ + c];
                // The table number must be built as in the constructor, x phase times 4 plus y
                // phase.
                v = tables_[std::size_t(c)][std::size_t((x & 3) * 4 + py)][v];
            }
        ++row_;
        one_to_one();
        return uiOk;
    }

  private:
    int width_, components_;
    std::vector<std::array<LevelTable, 16>> tables_;
    unsigned row_ = 0;
};

// Components are diffused independently, each over the whole row with its own error buffer. Errors
// are stored as output minus wanted value, so they are subtracted here, while the bilevel and
// mapping stages add theirs.
class DiffusedReduction final : public Stage {
  public:
    DiffusedReduction(int width, const std::vector<ComponentPlan>& plans)
        : width_(width), components_(int(plans.size())) {
        for (const auto& p : plans) {
            levels_.push_back(level_table(p.bits));
            errors_.emplace_back(width);
        }
    }
    uiStatus run() override {
        for (int c = 0; c < components_; ++c) {
            const LevelTable& level = levels_[std::size_t(c)];
            ErrorRow& errors = errors_[std::size_t(c)];
            int carry = 0;
            for (int x = 0; x < width_; ++x) {
                uint8_t& v = output[x * components_ + c];
                int g = sixteenths * v - errors.below(x) - carry;
                // Clamping keeps g a valid index into the level table, and since the error is
                // taken from the clamped g, any excess is dropped rather than passed on.
                g = g < 0 ? 0 : g >= white_sixteenths + 1 ? 255 : g >> 4;
                const int out = level[std::size_t(g)];
                const int f = out - g;
                v = uint8_t(out);
                errors.spread(x, f);
                // With 1 bit and a first row of 100s, pixel 0 gives 0 and f = -100, so pixel 1
                // sees (1600 + 700) >> 4 = 143 and gives 255. Its f = 112 brings pixel 2 down to
                // 51, which gives 0.
                carry = 7 * f;
            }
            errors.finish_row(width_);
        }
        one_to_one();
        return uiOk;
    }

  private:
    int width_, components_;
    std::vector<LevelTable> levels_;
    std::vector<ErrorRow> errors_;
};

// ---- colour-table indices

class OrderedMapping final : public Stage {
  public:
    OrderedMapping(int width, const uint8_t* dither) : width_(width), dither_(dither) {}
    uiStatus run() override {
        // The pattern repeats every four rows: odd rows use the second half of the table, and rows
        // 2 and 3 swap the two columns.
        const std::size_t half = (row_ & 1) ? 8192 : 0;
        const int shift = (row_ & 3) >= 2 ? 1 : 0;
        const uint8_t* in = input;
        for (int x = 0; x < width_; ++x, in += 3) {
            // Each component keeps its top 4 bits, so cells run from 0 to 16383. Colour (200, 100,
            // 50) at x = 1 in row 0 reads 12 x 512 + 6 x 32 + 3 x 2 + 1 = 6343.
            std::size_t cell = half + std::size_t(in[0] >> 4) * 512 + std::size_t(in[1] >> 4) * 32 +
                               std::size_t(in[2] >> 4) * 2 + std::size_t((x + shift) & 1);
            output[x] = dither_[cell];
        }
        ++row_;
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    const uint8_t* dither_;
    unsigned row_ = 0;
};

// Holds the inverse map by pointer, so the map must outlive the stage, but copies the table's
// colours to measure errors without a look-up call for each pixel.
class DiffusedMapping final : public Stage {
  public:
    DiffusedMapping(int width, const uint8_t* inverse, const uiColorTable* table)
        : width_(width), inverse_(inverse), errors_{ErrorRow(width), ErrorRow(width), ErrorRow(width)} {
        for (int i = 0; i < 256; ++i) colours_[std::size_t(i)] = tables::entry(table, i);
    }
    uiStatus run() override {
        int carry[3] = {0, 0, 0};
        const uint8_t* in = input;
        for (int x = 0; x < width_; ++x, in += 3) {
            int value[3];
            for (int c = 0; c < 3; ++c) {
                int v = sixteenths * in[c] + errors_[c].below(x) + carry[c];
                // Limits the sum to 0 to 4080, so the shifted value fits a byte for inverse_cell.
                v = v < 1 ? 0 : v > white_sixteenths - 1 ? white_sixteenths : v;
                value[c] = v >> 4;
            }
            const uint8_t index = inverse_[inverse_cell(uint8_t(value[0]), uint8_t(value[1]), uint8_t(value[2]))];
            output[x] = index;
            const Rgb8& chosen = colours_[index];
            const int picked[3] = {chosen.red, chosen.green, chosen.blue};
            for (int c = 0; c < 3; ++c) {
                // Measured from the clamped value, so what the clamp cut off is not spread. The
                // error is in whole levels; the weights bring it back to sixteenths.
                const int e = value[c] - picked[c];
                carry[c] = 7 * e;
                errors_[c].spread(x, e);
            }
        }
        for (auto& e : errors_) e.finish_row(width_);
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    const uint8_t* inverse_;
    ErrorRow errors_[3];
    Rgb8 colours_[256];
};

// Passes the whole error to the right-hand neighbour and nothing downwards, so rows are
// independent and no error buffer is needed.
class RowDiffusedMapping final : public Stage {
  public:
    RowDiffusedMapping(int width, const uint8_t* inverse, const uiColorTable* table)
        : width_(width), inverse_(inverse) {
        for (int i = 0; i < 256; ++i) colours_[std::size_t(i)] = tables::entry(table, i);
    }
    uiStatus run() override {
        int carried[3] = {0, 0, 0};
        const uint8_t* in = input;
        for (int x = 0; x < width_; ++x, in += 3) {
            int value[3];
            for (int c = 0; c < 3; ++c) value[c] = std::clamp(in[c] + carried[c], 0, 255);
            const uint8_t index = inverse_[inverse_cell(uint8_t(value[0]), uint8_t(value[1]), uint8_t(value[2]))];
            output[x] = index;
            const Rgb8& chosen = colours_[index];
            // If 200 is shown by an entry holding 255, -55 is carried, and a following 100 is
            // looked up as 45.
            carried[0] = value[0] - chosen.red;
            carried[1] = value[1] - chosen.green;
            carried[2] = value[2] - chosen.blue;
        }
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    const uint8_t* inverse_;
    Rgb8 colours_[256];
};

class NearestMapping final : public Stage {
  public:
    NearestMapping(int width, const uint8_t* inverse) : width_(width), inverse_(inverse) {}
    uiStatus run() override {
        const uint8_t* in = input;
        for (int x = 0; x < width_; ++x, in += 3) output[x] = inverse_[inverse_cell(in[0], in[1], in[2])];
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    const uint8_t* inverse_;
};

class BilevelMapping final : public Stage {
  public:
    BilevelMapping(int width, uint8_t black, uint8_t white) : width_(width), black_(black), white_(white) {}
    uiStatus run() override {
        // Reads bits in the order put_bit writes them, high bit first, with a set bit meaning
        // white.
        for (int x = 0; x < width_; ++x) output[x] = (input[x >> 3] >> (7 - (x & 7))) & 1 ? white_ : black_;
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    uint8_t black_, white_;
};

/// Index rows through a map from each source entry to the nearest entry of the other table, in place.
class Remap final : public Stage {
  public:
    Remap(int width, const std::array<uint8_t, 256>& map) : width_(width), map_(map) {}
    uiStatus run() override {
        // Each output byte depends only on the input byte at the same place, so both may be one
        // buffer.
        for (int x = 0; x < width_; ++x) output[x] = map_[input[x]];
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    std::array<uint8_t, 256> map_;
};

RowFormat bilevel_format(const RowFormat& in) {
    RowFormat out = in;
    out.type = uiImageBilevel;
    out.bits = 1;
    out.green_bits = out.blue_bits = 0;
    // Bilevel rows hold no indices, so a source table must not travel on with them. Fields not set
    // here, such as the width, carry over.
    out.table = nullptr;
    return out;
}

RowFormat index_format(const RowFormat& in, uiColorTable* table) {
    RowFormat out = in;
    out.type = uiImageIndex;
    out.bits = out.green_bits = out.blue_bits = 8;
    out.table = table;
    return out;
}

}  // namespace

void add_ordered_bilevel(Pipeline& pipe) {
    if (pipe.format().type != uiImageGrey) return pipe.fail(uiFailed);
    pipe.add<OrderedBilevel>(false, bilevel_format(pipe.format()), pipe.format().width);
}

void add_diffused_bilevel(Pipeline& pipe) {
    if (pipe.format().type != uiImageGrey) return pipe.fail(uiFailed);
    pipe.add<DiffusedBilevel>(false, bilevel_format(pipe.format()), pipe.format().width);
}

void add_threshold_bilevel(Pipeline& pipe) {
    const auto type = pipe.format().type;
    if (type != uiImageGrey && type != uiImageRgb && type != uiImageIndex) return pipe.fail(uiFailed);
    // The constructor needs the incoming format, not the bilevel one, to know how to read its
    // rows; it copies what it uses.
    pipe.add<ThresholdBilevel>(false, bilevel_format(pipe.format()), pipe.format());
}

void add_bit_reduction(Pipeline& pipe, Reduction kind, uint16_t red_bits, uint16_t green_bits, uint16_t blue_bits) {
    const RowFormat in = pipe.format();
    auto in_range = [](uint16_t bits) { return bits >= 1 && bits <= 8; };
    std::vector<ComponentPlan> plans;
    RowFormat out = in;
    if (in.type == uiImageGrey) {
        // For grey rows only red_bits counts; the other two are neither checked nor used.
        if (!in_range(red_bits)) return pipe.fail(uiFailed);
        plans = {{0, red_bits, 0, 0}};
        out.bits = red_bits;
    } else if (in.type == uiImageRgb) {
        if (!in_range(red_bits) || !in_range(green_bits) || !in_range(blue_bits)) return pipe.fail(uiFailed);
        // The shifted phases give the components of one pixel different thresholds: at the top
        // left, red takes matrix value 1, green 13 and blue 9. The type stays RGB with a byte for
        // each component, so a table mapping can still follow.
        plans = {{0, red_bits, 0, 0}, {1, green_bits, 0, 1}, {2, blue_bits, 1, 0}};
        out.bits = red_bits;
        out.green_bits = green_bits;
        out.blue_bits = blue_bits;
    } else {
        return pipe.fail(uiFailed);
    }
    switch (kind) {
        case Reduction::plain:
            pipe.add<PlainReduction>(true, out, in.width, plans);
            break;
        case Reduction::ordered:
            pipe.add<OrderedReduction>(true, out, in.width, plans);
            break;
        case Reduction::diffused:
            pipe.add<DiffusedReduction>(true, out, in.width, plans);
            break;
    }
}

void add_table_mapping(Pipeline& pipe, Mapping kind, uiColorTable* table) {
    const RowFormat in = pipe.format();
    const uint8_t* inverse = tables::inverse(table);
    // A table with entries but no inverse map is reported as lack of memory; a null or empty table
    // is a plain failure.
    if (!inverse) return pipe.fail(table && tables::count(table) > 0 ? uiNoMemory : uiFailed);
    const RowFormat out = index_format(in, table);
    // Bilevel rows hold just two colours, so both indices are looked up once here. With another
    // kind of mapping, bilevel input fails at the RGB check below.
    if (kind == Mapping::nearest && in.type == uiImageBilevel) {
        pipe.add<BilevelMapping>(false, out, in.width, inverse[inverse_cell(0, 0, 0)],
                                 inverse[inverse_cell(255, 255, 255)]);
        return;
    }
    if (in.type != uiImageRgb) return pipe.fail(uiFailed);
    switch (kind) {
        case Mapping::ordered: {
            const uint8_t* dither = tables::dither(table);
            if (!dither) return pipe.fail(uiFailed);
            pipe.add<OrderedMapping>(false, out, in.width, dither);
            break;
        }
        case Mapping::row_diffusion:
            pipe.add<RowDiffusedMapping>(false, out, in.width, inverse, table);
            break;
        case Mapping::diffusion:
            pipe.add<DiffusedMapping>(false, out, in.width, inverse, table);
            break;
        case Mapping::nearest:
            pipe.add<NearestMapping>(false, out, in.width, inverse);
            break;
    }
}

void add_table_remap(Pipeline& pipe, uiColorTable* table) {
    const RowFormat in = pipe.format();
    if (in.type != uiImageIndex) return pipe.fail(uiFailed);
    const uint8_t* inverse = tables::inverse(table);
    if (!inverse) return pipe.fail(uiFailed);
    // The map joins the two tables through colour: each source index becomes its RGB entry, then
    // the new table's index for that colour. Doing this once leaves a single look-up for each
    // pixel.
    std::array<uint8_t, 256> map{};
    for (int i = 0; i < 256; ++i) {
        // Indices beyond the source table read as black, like every other index look-up.
        Rgb8 c = tables::entry(in.table, i);
        map[std::size_t(i)] = inverse[inverse_cell(c.red, c.green, c.blue)];
    }
    pipe.add<Remap>(true, index_format(in, table), in.width, map);
}

}  // namespace viewkit::images
