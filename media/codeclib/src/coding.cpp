// Measuring, one-shot coding and runs of steps over segmented buffers. Every range a request names is checked
// against its buffer before a byte is read.
#include <algorithm>
#include <array>
#include <new>

#include "state.h"

namespace codeclib {

namespace {

// The copy calls take their length as 16 bits, so a longer range goes over in pieces: 150000 bytes
// travel as 65000, 65000 and 20000.
constexpr std::uint32_t largest_piece = 65000;  // the most one segmented-buffer copy moves

/// Checks that the request's input lies inside its buffer.
mmStatus check_input(yvContext* context, const mmosCodecRequest* request) {
    // An empty request passes without a look at its buffer, which may then be null; read_bytes
    // makes no copy call for zero bytes.
    if (!request) return mmMissing;
    if (request->count == 0) return mmOk;
    if (!request->buffer) return mmMissing;
    // The sum is taken in 64 bits so that it cannot wrap. Offset 0xFFFFFFF0 with count 0x20 gives
    // 0x100000010, which lies past the end of the buffer, where a 32-bit sum would give 0x10 and
    // pass.
    const std::uint64_t end = std::uint64_t{request->offset} + request->count;
    return end > _MMMMGS(context, request->buffer) ? mmOutOfRange : mmOk;
}

/// Copies `count` bytes at `offset` out of a buffer whose range has been checked.
mmStatus read_bytes(yvContext* context, mmmmBuffer* buffer, std::uint64_t offset, std::uint64_t count,
                    std::vector<std::uint8_t>& out) {
    try {
        // The whole range is allocated before the first copy. Callers run check_input first, so a
        // huge count is refused there unless the buffer really holds that much.
        out.resize(count);
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
    for (std::uint64_t done = 0; done < count;) {
        const auto piece = static_cast<std::uint16_t>(std::min<std::uint64_t>(count - done, largest_piece));
        // The offset fits 32 bits because the checked range ends within the buffer's size. A copy
        // that moves fewer bytes than asked ends the read, and `out` then holds only part of the
        // data.
        if (_MMMMSG(context, buffer, out.data() + done, static_cast<std::uint32_t>(offset + done), piece) != piece)
            return mmOutOfRange;
        done += piece;
    }
    return mmOk;
}

/// Replaces the output buffer's contents with `bytes`.
mmStatus write_output(yvContext* context, mmmmBuffer* output, const std::vector<std::uint8_t>& bytes,
                      std::uint32_t* produced) {
    // Buffer sizes and `produced` are 32-bit numbers, so a longer result is refused before the
    // output is touched.
    if (bytes.size() > 0xFFFFFFFFu) return mmNoMemory;
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // From here on the output no longer keeps a codec format record the caller put there. The
    // coding must therefore be settled by coding_for before anything is written.
    if (mmStatus status = _MMMMSR(context, output, size); status != mmOk) return status;
    for (std::uint32_t done = 0; done < size;) {
        const auto piece = static_cast<std::uint16_t>(std::min(size - done, largest_piece));
        if (_MMMMSS(context, output, bytes.data() + done, done, piece) != piece) return mmNoMemory;
        done += piece;
    }
    *produced = size;
    // `produced` is set on success alone; after a failure it keeps the caller's value.
    return mmOk;
}

/// The coding of a request, by the codec format record at the start of the output buffer when one is there.
mmStatus coding_for(yvContext* context, std::uint16_t index, const mmosCodecRequest* request, mmmmBuffer* output,
                    Coding& coding) {
    // The codec is looked up before the request is tested, so an unknown index gives mmNotFound
    // even with a null request. In a run's first step this is also the first test of the request
    // for null.
    const Codec* codec = find_codec(index);
    if (!codec) return mmNotFound;
    if (!request) return mmMissing;
    std::array<std::uint8_t, mmclFormatRecordSize> record{};
    // The record is recognised by size alone: an output shorter than a record, or none, leads to a
    // null record. One at least that long has its first bytes read as a record, so a caller who
    // wants the standard layout hands in a shorter buffer.
    const bool has_record = output && _MMMMGS(context, output) >= record.size() &&
                            _MMMMSG(context, output, record.data(), 0, record.size()) == record.size();
    return make_coding(*codec, request->data_type, has_record ? record.data() : nullptr, coding);
}

/// The frames a decoding request's data delivers.
std::uint64_t frames_held(const Coding& coding, const mmosCodecRequest& request) {
    // A `samples` of 0 sets no limit. Otherwise the smaller number counts: 1000 bytes of 8-bit
    // mono with `samples` 600 give 600 frames, and with 4000 still 1000. This also cuts off the
    // silence that pads the last block.
    const std::uint64_t frames = coded_frames(coding, request.count);
    return request.samples ? std::min<std::uint64_t>(frames, request.samples) : frames;
}

/// Decodes frames [from, to) of the request's coded data into the output.
mmStatus decode_into(yvContext* context, const Coding& coding, const mmosCodecRequest& request, std::uint64_t from,
                     std::uint64_t to, mmmmBuffer* output, std::uint32_t* produced) {
    // Only the bytes that cover the wanted frames are read. The span may start before `from`,
    // since a block has to be decoded from its beginning; decode_frames gets the span's first
    // frame to know how much to drop.
    const CodedSpan span = coded_span(coding, request.count, from, to);
    std::vector<std::uint8_t> coded;
    if (mmStatus status =
            read_bytes(context, request.buffer, request.offset + span.begin, span.end - span.begin, coded);
        status != mmOk)
        return status;
    // Nothing has been written yet, so damaged data leaves the output as it was.
    auto decoded = decode_frames(coding, span, coded, from, to);
    if (!decoded) return mmBadArgument;
    return write_output(context, output, *decoded, produced);
}

// Shared body of the two one-shot calls. The order of checks decides which status a request with
// several errors gets: library state, then pointers, then input range, then codec and data type.
mmStatus one_shot(yvContext* context, std::uint16_t index, const mmosCodecRequest* request, mmmmBuffer* output,
                  std::uint32_t* produced, bool encoding) {
    if (!state_of(context)) return mmNotStarted;
    if (!output || !produced) return mmMissing;
    if (mmStatus status = check_input(context, request); status != mmOk) return status;
    Coding coding;
    if (mmStatus status = coding_for(context, index, request, output, coding); status != mmOk) return status;
    if (!encoding) {
        // A first frame beyond the end is pulled back to it, which gives an empty range and an
        // empty output with mmOk. With 5000 frames held and a first frame of 6000, the range is
        // [5000, 5000).
        const std::uint64_t to = frames_held(coding, *request);
        return decode_into(context, coding, *request, std::min<std::uint64_t>(request->first_frame, to), to, output,
                           produced);
    }
    std::vector<std::uint8_t> samples;
    if (mmStatus status = read_bytes(context, request->buffer, request->offset, request->count, samples);
        status != mmOk)
        return status;
    // There is no later call to complete a partial block, so the input counts as the last and the
    // rest is coded too.
    return write_output(context, output, encode_samples(coding, samples, true), produced);
}

// Compares addresses without following `value`, so a number that belongs to no open run can be
// passed in without being dereferenced.
Run* find_run(LibraryState* state, std::uintptr_t value) {
    for (const auto& run : state->runs)
        if (reinterpret_cast<std::uintptr_t>(run.get()) == value) return run.get();
    return nullptr;
}

// Destroys the run along with its pending input; `run` dangles afterwards. Zeroing the caller's
// number makes the next step call count as a first one.
void end_run(LibraryState* state, Run* run, std::uintptr_t* value) {
    std::erase_if(state->runs, [run](const std::unique_ptr<Run>& r) { return r.get() == run; });
    *value = 0;
}

/// The next piece of an encoding run: `count` more input bytes, or with count 0 the rest.
mmStatus encode_step(yvContext* context, Run& run, const mmosCodecRequest* request, mmmmBuffer* output,
                     std::uint32_t* produced, std::uint32_t count) {
    // With count 0 the request is not read at all, so the closing call may pass null.
    if (count) {
        if (mmStatus status = check_input(context, request); status != mmOk) return status;
        // `request->count` tells how much input there is and `count` how much to take now.
        // Together with check_input this keeps the read inside the buffer.
        if (count > request->count) return mmOutOfRange;
        std::vector<std::uint8_t> more;
        if (mmStatus status = read_bytes(context, request->buffer, request->offset, count, more); status != mmOk)
            return status;
        try {
            run.pending.insert(run.pending.end(), more.begin(), more.end());
        } catch (const std::bad_alloc&) {
            return mmNoMemory;
        }
    }
    // Whole units are coded now and the remainder waits. With a unit of 1012 bytes, 500 pending
    // and 1000 new bytes make 1500: 1012 are coded and 488 stay. The closing step takes
    // everything, and encode_samples pads it.
    const std::size_t whole =
        count ? run.pending.size() - run.pending.size() % encode_unit(run.coding) : run.pending.size();
    std::span<const std::uint8_t> taken(run.pending.data(), whole);
    if (mmStatus status = write_output(context, output, encode_samples(run.coding, taken, count == 0), produced);
        status != mmOk)
        return status;
    // Input leaves the pending list only after its code has reached the output.
    run.pending.erase(run.pending.begin(), run.pending.begin() + static_cast<std::ptrdiff_t>(whole));
    return mmOk;
}

/// The next `count` decoded bytes of a decoding run.
mmStatus decode_step(yvContext* context, Run& run, const mmosCodecRequest* request, mmmmBuffer* output,
                     std::uint32_t* produced, std::uint32_t count) {
    // Unlike encoding, where a request brings new input, the request here describes the whole
    // coded data at each step; the position within it is kept in the run.
    if (mmStatus status = check_input(context, request); status != mmOk) return status;
    const std::uint64_t end = frames_held(run.coding, *request);
    const std::uint64_t from = std::min(run.next_frame, end);
    // `count` is in bytes of decoded output and is rounded down to whole frames: 666 bytes of
    // 8-bit stereo give 333 frames. At the end of the data the range is empty and `produced`
    // becomes 0, but the run stays open.
    const std::uint64_t to = std::min<std::uint64_t>(end, from + count / run.coding.frame_bytes);
    if (mmStatus status = decode_into(context, run.coding, *request, from, to, output, produced); status != mmOk)
        return status;
    // The position moves on only after success, so a failed step can be repeated from the same
    // frame.
    run.next_frame = to;
    return mmOk;
}

// One step of a run in either direction. A `*value` of 0 opens a run, a nonzero one continues it,
// and count 0 closes it.
mmStatus step(yvContext* context, std::uintptr_t* value, std::uint16_t index, const mmosCodecRequest* request,
              mmmmBuffer* output, std::uint32_t* produced, std::uint32_t count, bool encoding) {
    LibraryState* state = state_of(context);
    if (!state) return mmNotStarted;
    if (!value || !produced) return mmMissing;
    Run* run = *value ? find_run(state, *value) : nullptr;
    // A run belongs to one codec and one direction, since its coding and its position or pending
    // bytes mean nothing to another.
    if (*value && (!run || run->index != index || run->encoding != encoding)) return mmBadArgument;
    // Closing when nothing is open succeeds, so a caller may end a run twice.
    if (count == 0 && !run) {
        *produced = 0;
        return mmOk;
    }
    // Closing a decoding run writes nothing and needs no output. Closing an encoding run may still
    // deliver the last block.
    if (!output && (encoding || count)) return mmMissing;
    // A new run is owned here until its first step has succeeded. Any earlier return destroys it
    // and leaves `*value` at 0.
    std::unique_ptr<Run> fresh;
    if (!run) {
        try {
            fresh = std::make_unique<Run>();
        } catch (const std::bad_alloc&) {
            return mmNoMemory;
        }
        fresh->index = index;
        fresh->encoding = encoding;
        // The format record is read once, in the first step, before that step overwrites the
        // output. Later steps use the coding stored in the run.
        if (mmStatus status = coding_for(context, index, request, output, fresh->coding); status != mmOk) return status;
        // The request cannot be null here: coding_for has refused that.
        if (!encoding) fresh->next_frame = request->first_frame;
        run = fresh.get();
    }
    mmStatus status = mmOk;
    if (encoding)
        status = encode_step(context, *run, request, output, produced, count);
    else if (count)
        status = decode_step(context, *run, request, output, produced, count);
    else
        *produced = 0;
    if (status != mmOk) return status;
    // The run is one from the list, because count 0 without an open run returned above.
    if (count == 0) {
        end_run(state, run, value);
        return mmOk;
    }
    if (fresh) {
        try {
            // Moving the owning pointer leaves the Run at its address, so `run` stays valid and
            // its address can serve as the caller's number, even when the list grows later.
            state->runs.push_back(std::move(fresh));
        } catch (const std::bad_alloc&) {
            return mmNoMemory;
        }
        *value = reinterpret_cast<std::uintptr_t>(run);
    }
    return mmOk;
}

}  // namespace

}  // namespace codeclib

using namespace codeclib;

// Counts frames from sizes alone, without reading coded bytes. No output buffer is passed on, so
// no format record is considered and block ADPCM is measured in the standard layout.
CODECLIB_API mmStatus _MMCLMS(yvContext* context, uint16_t index, const mmosCodecRequest* request,
                              mmclMeasure* measure) {
    if (!state_of(context)) return mmNotStarted;
    if (!measure) return mmMissing;
    if (mmStatus status = check_input(context, request); status != mmOk) return status;
    Coding coding;
    if (mmStatus status = coding_for(context, index, request, nullptr, coding); status != mmOk) return status;
    const std::uint64_t frames = frames_held(coding, *request);
    // Four-bit mono holds nearly two frames a byte, so a large 32-bit byte count can exceed 32
    // bits of frames; the result stops at the highest value.
    measure->frames = static_cast<uint32_t>(std::min<std::uint64_t>(frames, 0xFFFFFFFFu));
    // The bit is added to the caller's mask, which must therefore be initialised before the call.
    measure->mask |= mmclMeasureFrames;
    return mmOk;
}

CODECLIB_API mmStatus _MMCLEN(yvContext* context, uint16_t index, const mmosCodecRequest* request, mmmmBuffer* output,
                              uint32_t* produced) {
    // Building the sample and code vectors may throw; the exception is turned into a status so
    // that it does not leave the exported call.
    try {
        return one_shot(context, index, request, output, produced, true);
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
}

// Starts at the request's `first_frame` and reads its format record, if any, from `output` before
// replacing the contents.
CODECLIB_API mmStatus _MMCLDE(yvContext* context, uint16_t index, const mmosCodecRequest* request, mmmmBuffer* output,
                              uint32_t* produced) {
    try {
        return one_shot(context, index, request, output, produced, false);
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
}

// The caller starts with `*state` at 0, passes it back unchanged with each piece of input, and
// finishes with count 0 to get the padded rest.
CODECLIB_API mmStatus _MMCLES(yvContext* context, uintptr_t* state, uint16_t index, const mmosCodecRequest* request,
                              mmmmBuffer* output, uint32_t* produced, uint32_t count) {
    try {
        return step(context, state, index, request, output, produced, count, true);
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
}

// The caller repeats the same request and asks for `count` more bytes until `produced` is 0, then
// closes the run with count 0. `first_frame` matters in the first step only.
CODECLIB_API mmStatus _MMCLDS(yvContext* context, uintptr_t* state, uint16_t index, const mmosCodecRequest* request,
                              mmmmBuffer* output, uint32_t* produced, uint32_t count) {
    try {
        return step(context, state, index, request, output, produced, count, false);
    } catch (const std::bad_alloc&) {
        return mmNoMemory;
    }
}
