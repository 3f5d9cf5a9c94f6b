#include "session/split_long_fields.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qzs {

namespace {

constexpr int64_t page_area = 4080;
constexpr int64_t inline_tail_limit = 1920;

int32_t part_length(yvContext* context, qziFile* file, int32_t part) {
    return std::max<int32_t>(_QZRLEN(context, file, part), 0);
}

// The bytes of [from, to) that the caller writes, copied into target (which starts at logical offset `base`).
void overlay(int64_t from, int64_t to, int64_t offset, int64_t length, const uint8_t* bytes, uint8_t* target,
             int64_t base) {
    int64_t a = std::max(from, offset), b = std::min(to, offset + length);
    if (a < b) std::memcpy(target + (a - base), bytes + (a - offset), static_cast<size_t>(b - a));
}

}  // namespace

int split_write(yvContext* context, qziFile* file, int32_t id, int32_t offset, int32_t length, const void* buffer) {
    if (id < 0 || int64_t(id) * 2 + 1 > 0x7FFFFFFF) return 0;
    if (offset < 0 || length < 0 || (length > 0 && !buffer)) return qzsNullHandle;
    if (int64_t(offset) + length > 0x7FFFFFFF) return qzsTooLarge;
    const int32_t body_id = 2 * id, tail_id = 2 * id + 1;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const int64_t body_length = part_length(context, file, body_id);
    const int64_t tail_length = part_length(context, file, tail_id);
    const int64_t old_end = body_length + tail_length;
    const int64_t end = int64_t(offset) + length;
    const int64_t new_end = std::max(old_end, end);

    // The new split point: the last partial page stays a tail while it is short, else everything is body. A field
    // never shrinks, so the body never has to give bytes back.
    int64_t partial = new_end % page_area;
    int64_t tail_start = partial > 0 && partial < inline_tail_limit ? new_end - partial : new_end;
    tail_start = std::max(tail_start, body_length);

    std::vector<uint8_t> old_tail(static_cast<size_t>(tail_length));
    if (tail_length > 0) {
        int status = _QZRLRD(context, file, tail_id, 0, static_cast<int32_t>(tail_length), old_tail.data());
        if (status != 1) return status;
    }

    // Body: the caller's bytes below the old body end, the old tail's bytes that now fall below the split point,
    // then the caller's bytes between the old body end and the split point (written last, so they win).
    if (offset < body_length) {
        int64_t n = std::min<int64_t>(end, body_length) - offset;
        int status = _QZRLWR(context, file, body_id, offset, static_cast<int32_t>(n), bytes);
        if (status != 1) return status;
    }
    int64_t moved = std::min(old_end, tail_start) - body_length;
    if (moved > 0) {
        int status = _QZRLWR(context, file, body_id, static_cast<int32_t>(body_length), static_cast<int32_t>(moved),
                             old_tail.data());
        if (status != 1) return status;
    }
    int64_t from = std::max<int64_t>(offset, body_length), to = std::min(end, tail_start);
    if (from < to) {
        int status = _QZRLWR(context, file, body_id, static_cast<int32_t>(from), static_cast<int32_t>(to - from),
                             bytes + (from - offset));
        if (status != 1) return status;
    }
    if (part_length(context, file, body_id) < tail_start) {
        // A gap below the split point: the body reaches it with zeros.
        int status = _QZRLWR(context, file, body_id, static_cast<int32_t>(tail_start), 0, nullptr);
        if (status != 1) return status;
    }

    // Tail: rebuilt whole (it is short), from the old tail's bytes beyond the split point and the caller's.
    std::vector<uint8_t> tail(static_cast<size_t>(new_end - tail_start), 0);
    for (int64_t at = tail_start; at < old_end; ++at) tail[at - tail_start] = old_tail[at - body_length];
    overlay(tail_start, new_end, offset, length, bytes, tail.data(), tail_start);
    if (tail_length > 0 && (tail_start != body_length || tail.size() < old_tail.size())) {
        int status = _QZRLDS(context, file, tail_id);
        if (status != 1) return status;
    }
    if (!tail.empty()) {
        int status = _QZRLWR(context, file, tail_id, 0, static_cast<int32_t>(tail.size()), tail.data());
        if (status != 1) return status;
    }
    return 1;
}

int split_destroy(yvContext* context, qziFile* file, int32_t id) {
    int body = _QZRLDS(context, file, 2 * id);
    int tail = _QZRLDS(context, file, 2 * id + 1);
    if (body != 1 && body != qzsNotFound) return body;
    if (tail != 1 && tail != qzsNotFound) return tail;
    return body == 1 || tail == 1 ? 1 : qzsNotFound;
}

}  // namespace qzs
