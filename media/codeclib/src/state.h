// What the codec library keeps per context: its start count and the runs of step calls still open.
#pragma once

#include <codeclib/codeclib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs.h"

namespace codeclib {

/// A run of encode or decode steps, between its first step and the step with count 0.
struct Run {
    std::uint16_t index = 0;
    bool encoding = false;
    Coding coding;
    std::vector<std::uint8_t> pending;  // encoding: input not yet making up a whole unit
    std::uint64_t next_frame = 0;       // decoding: the first frame the next step delivers
};

struct LibraryState {
    std::uint8_t use_count = 0;
    // A caller holds a run only as a number: the list tells the library's own runs from anything else.
    std::vector<std::unique_ptr<Run>> runs;
};

/// The state, or null when the library is not started for the context.
LibraryState* state_of(yvContext* context);

}  // namespace codeclib
