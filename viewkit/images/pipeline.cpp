// The pipeline's machinery, and its type-conversion and scaling stages.
#include "pipeline.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "colour_tables.h"
#include "endpoints.h"

namespace viewkit::images {

namespace {

// Moves an image from a source to a consumer one row at a time through a chain of stages, and
// supplies the stages that change a row's type or the image's size. The pipeline owns a buffer for
// the source row and one for each stage that does not work in place; a stage reads the buffer its
// predecessor left, and the last buffer goes to the consumer. Stages steer the pump through
// needs_input and output_ready alone, so scaling can repeat or swallow rows without the pump
// knowing the ratio. The builder functions at the end check the current row type and append a
// stage, so the order of their calls is the order of processing.
constexpr std::size_t rgb_slack = 24;

/// Bit b (0 = leftmost) of a packed bilevel row.
inline bool bit_at(const uint8_t* row, int b) {
    // Bit 10, for example, lies in byte 1 (10 >> 3) and is shifted down by 5 (7 - 2).
    return (row[b >> 3] >> (7 - (b & 7))) & 1;
}

// Stands between a stage that repeats its output and one that rewrites its input, so that the
// rewriting touches the copy and not the row to be repeated.
class CopyStage final : public Stage {
  public:
    explicit CopyStage(std::size_t bytes) : bytes_(bytes) {}
    uiStatus run() override {
        std::memcpy(output, input, bytes_);
        one_to_one();
        return uiOk;
    }

  private:
    std::size_t bytes_;
};

// ---- type conversion

class RgbToGrey final : public Stage {
  public:
    explicit RgbToGrey(int width) : width_(width) {}
    uiStatus run() override {
        const auto& w = luminance_weights();
        const uint8_t* in = input;
        for (int x = 0; x < width_; ++x, in += 3) output[x] = uint8_t(luminance(w, in[0], in[1], in[2]));
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
};

class BilevelToGrey final : public Stage {
  public:
    explicit BilevelToGrey(int width) : width_(width) {}
    uiStatus run() override {
        for (int x = 0; x < width_; ++x) output[x] = bit_at(input, x) ? 255 : 0;
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
};

/// Index rows to grey in place, through a table of every index's luminance (indices beyond the table are black).
class IndexToGrey final : public Stage {
  public:
    // The table is read here in full, so the stage keeps no pointer to it and a pixel costs one
    // lookup. All 256 entries are filled because an input byte can hold any of those values.
    IndexToGrey(int width, const uiColorTable* table) : width_(width) {
        const auto& w = luminance_weights();
        for (int i = 0; i < 256; ++i) {
            Rgb8 c = tables::entry(table, i);
            grey_[std::size_t(i)] = uint8_t(luminance(w, c.red, c.green, c.blue));
        }
    }
    uiStatus run() override {
        // Input and output may be the same buffer: a byte is read before it is replaced, and no
        // other pixel depends on it.
        for (int x = 0; x < width_; ++x) output[x] = grey_[input[x]];
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    uint8_t grey_[256];
};

// Three bytes leave for each one that enters, so the stage needs a buffer of its own; in place,
// the first pixel would overwrite the next two.
class GreyToRgb final : public Stage {
  public:
    explicit GreyToRgb(int width) : width_(width) {}
    uiStatus run() override {
        uint8_t* out = output;
        for (int x = 0; x < width_; ++x, out += 3) out[0] = out[1] = out[2] = input[x];
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
};

class BilevelToRgb final : public Stage {
  public:
    explicit BilevelToRgb(int width) : width_(width) {}
    uiStatus run() override {
        uint8_t* out = output;
        for (int x = 0; x < width_; ++x, out += 3) out[0] = out[1] = out[2] = bit_at(input, x) ? 255 : 0;
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
};

class IndexToRgb final : public Stage {
  public:
    IndexToRgb(int width, const uiColorTable* table) : width_(width) {
        for (int i = 0; i < 256; ++i) colours_[std::size_t(i)] = tables::entry(table, i);
    }
    uiStatus run() override {
        uint8_t* out = output;
        for (int x = 0; x < width_; ++x, out += 3) {
            const Rgb8& c = colours_[input[x]];
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
        }
        one_to_one();
        return uiOk;
    }

  private:
    int width_;
    Rgb8 colours_[256];
};

// ---- scaling

/// map[k] = floor(k x from / to) for k = 0..to, by quotient and carried remainder.
std::vector<int> scale_map(int from, int to) {
    // One entry more than there are outputs: map[to] equals from and closes the last block. From 5
    // to 3 the step is 1 and the remainder 2, which gives 0, 1, 3, 5. The product k x from is
    // never formed, so it cannot overflow.
    std::vector<int> map(std::size_t(to) + 1);
    const int step = from / to, extra = from % to;
    int value = 0, remainder = 0;
    for (int k = 0; k <= to; ++k) {
        map[std::size_t(k)] = value;
        value += step;
        remainder += extra;
        if (remainder >= to) {
            remainder -= to;
            ++value;
        }
    }
    return map;
}

/// Output row k is source row rows[k]; it is built once and repeated while the next output maps to it too.
class Sampler final : public Stage {
  public:
    Sampler(const RowFormat& in, int width, int height)
        : type_(in.type),
          width_(width),
          height_(height),
          rows_(scale_map(in.height, height)),
          columns_(scale_map(in.width, width)) {}

    uiStatus run() override {
        if (!needs_input) {  // a repeat of the row already built
            emit();
            return uiOk;
        }
        // Source rows that no output maps to are swallowed. From 4 rows to 2 the map is 0, 2, 4,
        // so row 1 is counted and passed over with output_ready false.
        if (next_ >= height_ || source_row_ < rows_[std::size_t(next_)]) {
            ++source_row_;
            output_ready = false;
            return uiOk;
        }
        build();
        emit();
        return uiOk;
    }

  private:
    // Moves to the next output row and asks for input unless that row maps to the same source row.
    // From 2 rows to 4 the map is 0, 0, 1, 1, 2: after output 0, rows_[1] is still 0, so the stage
    // runs again on its old output. source_row_ advances together with the request, to stay in
    // step with the input buffer.
    void emit() {
        output_ready = true;
        ++next_;
        needs_input = next_ >= height_ || rows_[std::size_t(next_)] != source_row_;
        if (needs_input) ++source_row_;
    }

    void build() {
        switch (type_) {
            case uiImageBilevel:
                // The loop below can only set bits, so those left from the previous row must be
                // cleared first.
                std::memset(output, 0, std::size_t(width_ + 7) / 8);
                for (int x = 0; x < width_; ++x)
                    if (bit_at(input, columns_[std::size_t(x)])) output[x >> 3] |= uint8_t(0x80 >> (x & 7));
                break;
            case uiImageRgb:
                for (int x = 0; x < width_; ++x) std::memcpy(output + 3 * x, input + 3 * columns_[std::size_t(x)], 3);
                break;
            default:
                for (int x = 0; x < width_; ++x) output[x] = input[columns_[std::size_t(x)]];
        }
    }

    uint16_t type_;
    int width_, height_;
    std::vector<int> rows_, columns_;
    int next_ = 0;        // the output row to make
    int source_row_ = 0;  // the source row now in the input buffer
};

/// Each output pixel is the mean of the source block it covers, in 64-bit sums so no image is too large.
class Averager final : public Stage {
  public:
    Averager(const RowFormat& in, int width, int height)
        : components_(in.type == uiImageRgb ? 3 : 1),
          width_(width),
          height_(height),
          rows_(scale_map(in.height, height)),
          columns_(scale_map(in.width, width)),
          repeat_rows_(height >= in.height),
          sums_(std::size_t(in.width) * std::size_t(components_), 0) {}

    uiStatus run() override {
        if (!needs_input) {
            emit();
            return uiOk;
        }
        if (next_ >= height_) {
            ++source_row_;
            output_ready = false;
            return uiOk;
        }
        const std::size_t n = sums_.size();
        // Rows are added up per column and component; the division waits until the block's last
        // row is in.
        for (std::size_t i = 0; i < n; ++i) sums_[i] += input[i];
        ++rows_summed_;
        // When the height does not shrink, an output row takes a single source row. Otherwise its
        // block ends just before the first row of the next output: from 5 rows to 3 the map 0, 1,
        // 3, 5 gives the blocks 0, 1 to 2 and 3 to 4.
        const int last_row = repeat_rows_ ? rows_[std::size_t(next_)]
                                          : std::max(rows_[std::size_t(next_) + 1] - 1, rows_[std::size_t(next_)]);
        if (source_row_ < last_row) {
            ++source_row_;
            output_ready = false;
            return uiOk;
        }
        build();
        emit();
        return uiOk;
    }

  private:
    void emit() {
        output_ready = true;
        ++next_;
        needs_input = !repeat_rows_ || next_ >= height_ || rows_[std::size_t(next_)] != source_row_;
        // The sums start afresh only when a new source row is coming; on a repeat the finished row
        // still stands in the output buffer and build is not called.
        if (needs_input) {
            ++source_row_;
            std::fill(sums_.begin(), sums_.end(), 0);
            rows_summed_ = 0;
        }
    }

    void build() {
        for (int x = 0; x < width_; ++x) {
            const int first = columns_[std::size_t(x)];
            // At least one column, so widening never gives an empty block or a zero divisor: from
            // 2 columns to 3 the map 0, 0, 1, 2 makes blocks of column 0, column 0 and column 1.
            const int last = std::max(columns_[std::size_t(x) + 1], first + 1);
            const uint64_t divisor = uint64_t(rows_summed_) * uint64_t(last - first);
            for (int c = 0; c < components_; ++c) {
                uint64_t sum = 0;
                for (int column = first; column < last; ++column) sum += sums_[std::size_t(column * components_ + c)];
                output[x * components_ + c] = uint8_t(sum / divisor);
            }
        }
    }

    int components_;
    int width_, height_;
    std::vector<int> rows_, columns_;
    bool repeat_rows_;
    std::vector<uint64_t> sums_;
    int rows_summed_ = 0;
    int next_ = 0;
    int source_row_ = 0;
};

}  // namespace

std::size_t buffer_bytes(uint16_t type, int width) {
    std::size_t bytes = row_bytes(type, width);
    return type == uiImageRgb ? bytes + rgb_slack : bytes;
}

Pipeline::Pipeline(Read read, Write write, const RowFormat& input)
    : read_(std::move(read)), write_(std::move(write)), format_(input) {
    // A failure here leaves buffers_ empty. Both add and run look at the error first, so append
    // never asks for the back of an empty list.
    if (row_bytes(input.type, input.width) == 0) {
        fail(uiFailed);
        return;
    }
    if (!new_buffer(input)) fail(uiNoMemory);
}

// Returns null when memory runs out. Growing buffers_ moves the inner vectors but not their
// storage, so row pointers already given to stages stay valid.
uint8_t* Pipeline::new_buffer(const RowFormat& format) {
    try {
        buffers_.emplace_back(buffer_bytes(format.type, format.width), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return buffers_.back().data();
}

// Links a stage to the end of the chain: it reads the last buffer and either shares it for output
// or gets a new one. buffers_.back() therefore holds the row of the newest stage, which is what
// run hands to the consumer.
bool Pipeline::append(std::unique_ptr<Stage> stage, bool in_place, const RowFormat& out) {
    uint8_t* last = buffers_.back().data();
    stage->input = last;
    if (in_place) {
        stage->output = last;
    } else {
        uint8_t* buffer = new_buffer(out);
        if (!buffer) {
            fail(uiNoMemory);
            return false;
        }
        stage->output = buffer;
    }
    try {
        stages_.push_back(std::move(stage));
    } catch (const std::bad_alloc&) {
        fail(uiFailed);
        return false;
    }
    // Replaced only once the stage is in the chain; until then format_ describes the rows the new
    // stage reads. The keeps-output mark belonged to the previous stage, so a scaler has to set it
    // again after being added.
    format_ = out;
    keeps_output_ = false;
    return true;
}

void Pipeline::add_copy() {
    keeps_output_ = false;
    // The length is that of the row proper, without the slack that an RGB buffer has at its end.
    add<CopyStage>(false, format_, row_bytes(format_.type, format_.width));
}

// Each pass runs the chain from start until a stage has no output or the row reaches the consumer.
// It then walks back to the last stage that can produce again without input and resumes there; a
// source row is read only when there is none. Draining later stages first keeps a buffer from
// being overwritten while a repeat is still due. With no stages, rows go straight from read to
// write. An error is kept, so another call returns it at once.
uiStatus Pipeline::run() {
    if (error_) return error_;
    const int n = int(stages_.size());
    int rows_left = format_.height;
    int start = -1;  // the stage to run next; -1: read a source row first
    while (rows_left > 0) {
        if (start < 0) {
            if (uiStatus status = read_(buffers_.front().data())) return error_ = status;
            start = 0;
        }
        int s = start;
        bool through = true;
        for (; s < n; ++s) {
            if (uiStatus status = stages_[std::size_t(s)]->run()) return error_ = status;
            if (!stages_[std::size_t(s)]->output_ready) {
                through = false;
                break;
            }
        }
        if (through) {
            if (uiStatus status = write_(buffers_.back().data())) return error_ = status;
            --rows_left;
            // The loop left s one past the last stage; the walk back has to begin on a real one.
            s = n - 1;
        }
        while (s >= 0 && stages_[std::size_t(s)]->needs_input) --s;
        start = s;
    }
    return uiOk;
}

void add_to_grey(Pipeline& pipe) {
    RowFormat out = pipe.format();
    out.type = uiImageGrey;
    out.bits = 8;
    out.green_bits = out.blue_bits = 0;
    switch (pipe.format().type) {
        case uiImageRgb:
            pipe.add<RgbToGrey>(false, out, out.width);
            break;
        case uiImageBilevel:
            // The rows hold whole bytes, but just the two values 0 and 255, so the depth is given
            // as one bit.
            out.bits = 1;
            pipe.add<BilevelToGrey>(false, out, out.width);
            break;
        case uiImageIndex: {
            const uiColorTable* table = pipe.format().table;
            out.table = nullptr;
            pipe.add<IndexToGrey>(true, out, out.width, table);
            break;
        }
        default:
            pipe.fail(uiFailed);
    }
}

void add_to_rgb(Pipeline& pipe) {
    RowFormat out = pipe.format();
    out.type = uiImageRgb;
    out.bits = out.green_bits = out.blue_bits = 8;
    out.table = nullptr;
    switch (pipe.format().type) {
        case uiImageGrey:
            pipe.add<GreyToRgb>(false, out, out.width);
            break;
        case uiImageBilevel:
            pipe.add<BilevelToRgb>(false, out, out.width);
            break;
        case uiImageIndex:
            // The stage is constructed before append replaces the format, so this is still the
            // table of the incoming rows.
            pipe.add<IndexToRgb>(false, out, out.width, pipe.format().table);
            break;
        default:
            pipe.fail(uiFailed);
    }
}

// Sampling copies pixels whole and so takes indices and packed bits too; averaging does not, since
// the mean of two indices is not a colour between them.
void add_scaling(Pipeline& pipe, int width, int height, bool sample) {
    const RowFormat in = pipe.format();
    const bool sampled_type = in.type >= uiImageGrey && in.type <= uiImageIndex;
    const bool averaged_type = in.type == uiImageGrey || in.type == uiImageRgb;
    if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0 || !(sample ? sampled_type : averaged_type)) {
        pipe.fail(uiFailed);
        return;
    }
    RowFormat out = in;
    out.width = width;
    out.height = height;
    if (sample) {
        if (pipe.add<Sampler>(false, out, in, width, height)) pipe.last_keeps_output();
        return;
    }
    // A mean can fall on any 8-bit value, whatever depth the input rows had.
    out.bits = 8;
    if (in.type == uiImageRgb) out.green_bits = out.blue_bits = 8;
    if (pipe.add<Averager>(false, out, in, width, height)) pipe.last_keeps_output();
}

}  // namespace viewkit::images
