// The row pipeline: a chain of stages between a source's read operation and a consumer's output operation. Each
// stage turns its input row into an output row (or rewrites its input in place); a stage that makes several
// rows from one says it needs no input yet, one that needs several rows for one says its output is not ready.
// Buffers are one row each and made when a stage is added, so a transfer holds rows, never whole images.
#pragma once

#include <viewkit/images.h>

#include <functional>
#include <memory>
#include <vector>

namespace viewkit::images {

struct RowFormat {
    int width = 0;
    int height = 0;  // rows to deliver
    uint16_t type = 0;
    uint16_t bits = 8;  // index bits, or red bits
    uint16_t green_bits = 8, blue_bits = 8;
    uiColorTable* table = nullptr;
};

/// Bytes a row buffer of the format holds (a little slack for RGB, which some stages read ahead in).
std::size_t buffer_bytes(uint16_t type, int width);

class Stage {
  public:
    virtual ~Stage() = default;
    /// Makes the next output row; a failure is the transfer's error.
    virtual uiStatus run() = 0;

    uint8_t* input = nullptr;
    uint8_t* output = nullptr;  // equal to input for a stage that works in place
    bool needs_input = true;
    bool output_ready = false;

  protected:
    /// For the common one-row-in, one-row-out stage.
    void one_to_one() { needs_input = output_ready = true; }
};

class Pipeline {
  public:
    using Read = std::function<uiStatus(uint8_t*)>;
    using Write = std::function<uiStatus(const uint8_t*)>;

    /// 1 for an unknown input type, 12 when the first buffer cannot be made (see error()).
    Pipeline(Read read, Write write, const RowFormat& input);

    const RowFormat& format() const { return format_; }
    uiStatus error() const { return error_; }
    void fail(uiStatus status) {
        if (!error_) error_ = status;
    }

    /// Appends a stage that produces rows of `out`. A stage that rewrites its input is given a copy of the rows
    /// of a stage that keeps its output between runs (a sampler repeating a row). Null once the pipeline failed.
    template <class S, class... Args>
    S* add(bool in_place, const RowFormat& out, Args&&... args) {
        if (error_) return nullptr;
        if (in_place && keeps_output_) add_copy();
        if (error_) return nullptr;
        auto stage = std::unique_ptr<S>(new (std::nothrow) S(std::forward<Args>(args)...));
        if (!stage) {
            fail(uiFailed);
            return nullptr;
        }
        S* raw = stage.get();
        if (!append(std::move(stage), in_place, out)) return nullptr;
        return raw;
    }

    /// Marks the last stage as one whose output row stays valid across runs (rows repeated from it).
    void last_keeps_output() { keeps_output_ = true; }

    /// Pumps rows until the last format's height has been delivered; the first error.
    uiStatus run();

    bool empty() const { return stages_.empty(); }

  private:
    bool append(std::unique_ptr<Stage> stage, bool in_place, const RowFormat& out);
    void add_copy();
    uint8_t* new_buffer(const RowFormat& format);

    Read read_;
    Write write_;
    RowFormat format_;
    uiStatus error_ = uiOk;
    bool keeps_output_ = false;
    std::vector<std::unique_ptr<Stage>> stages_;
    std::vector<std::vector<uint8_t>> buffers_;
};

// ---- stage builders: each changes the pipeline's format, or sets its error (1) for a row type it cannot take

void add_to_grey(Pipeline& pipe);
void add_to_rgb(Pipeline& pipe);
/// Scales to the size; sampling when `sample`, else averaging (grey and RGB only, 8 bits out).
void add_scaling(Pipeline& pipe, int width, int height, bool sample);

// Colour reduction (reduction.cpp)
void add_ordered_bilevel(Pipeline& pipe);
void add_diffused_bilevel(Pipeline& pipe);
void add_threshold_bilevel(Pipeline& pipe);
enum class Reduction { plain, ordered, diffused };
/// Fewer bits per component for grey or RGB rows, in place.
void add_bit_reduction(Pipeline& pipe, Reduction kind, uint16_t red_bits, uint16_t green_bits, uint16_t blue_bits);
enum class Mapping { ordered, row_diffusion, diffusion, nearest };
/// RGB (or, for nearest, bilevel) rows to indices of `table`.
void add_table_mapping(Pipeline& pipe, Mapping kind, uiColorTable* table);
/// Index rows of the format's table to indices of `table`.
void add_table_remap(Pipeline& pipe, uiColorTable* table);

}  // namespace viewkit::images
