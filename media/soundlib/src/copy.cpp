// Copying a span of samples from one sound object into another, converting on the way.
#include <viewkit/viewkit.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "conversion.h"
#include "state.h"

namespace soundlib {

namespace {

constexpr std::uint32_t unlimited = 0xFFFFFFFFu;
constexpr std::uint32_t all_of_it = 0xFFFFFFFFu;

mmStatus extra_of(yvContext* context, mmosObject* object, std::uint32_t flags, mmosExtraInfo& extra) {
    extra = mmosExtraInfo{};
    extra.flags = flags;
    return _MMOSOTG(context, object, &extra);
}

mmStatus set_max_size(yvContext* context, mmosObject* object, std::uint32_t size) {
    mmosExtraInfo extra{};
    extra.flags = mmosExtraMaxSize;
    extra.max_size = size;
    return _MMOSOTS(context, object, &extra);
}

std::int32_t linear_of(std::int32_t encoding) {
    return encoding == mmosUnspecified ? mmosLinear : encoding;
}

/// The copy's conversions of one piece, narrowing before the rate work and widening after it, so that the
/// rate work sees the smaller frames. A new encoding is taken before the rate work when the frames widen, so that
/// frames inserted by a raise are worked out on the linear values.
std::uint32_t convert_piece(std::uint8_t* buffer, std::uint32_t count, const mmosStreamFormat& from,
                            const mmosStreamFormat& to) {
    const std::uint32_t in = frame_bytes(from.data_type), out = frame_bytes(to.data_type);
    const auto from_rate = static_cast<std::uint32_t>(from.rate), to_rate = static_cast<std::uint32_t>(to.rate);
    std::int32_t type = from.data_type, encoding = from.encoding;
    auto change = [&](std::int32_t new_type, std::int32_t new_encoding) {
        convert_encoding(buffer, count, type, encoding, new_type, new_encoding);
        type = new_type;
        encoding = new_encoding;
    };
    const bool differs = from.data_type != to.data_type || linear_of(from.encoding) != linear_of(to.encoding);
    if (differs && out <= in) change(to.data_type, to.encoding);
    if (differs && out > in && linear_of(from.encoding) != linear_of(to.encoding)) change(type, to.encoding);
    if (from_rate > to_rate) count = convert_rate(buffer, count, type, encoding, from.rate, to.rate);
    if (from_rate < to_rate) count = convert_rate(buffer, count, type, encoding, from.rate, to.rate);
    if (differs && out > in) change(to.data_type, to.encoding);
    return count;
}

std::int32_t eight_bit_of(std::int32_t data_type) {
    if (data_type == mmosMono16) return mmosMono8;
    if (data_type == mmosStereo16) return mmosStereo8;
    return data_type;
}

/// The form the destination is started in: where the destination leaves a field open, the source's value, kept
/// within what the destination's format holds (mu-law is 8-bit only; an encoding the format lacks becomes linear).
/// The fields the destination has are its own.
mmosStreamFormat seeded_form(yvContext* context, const mmosObject* destination, const mmosStreamFormat& source) {
    const mmosObjAttrs& own = destination->attributes;
    mmosStreamFormat form = source;
    form.compression = own.compression;
    if (own.rate != mmosUnspecified) form.rate = own.rate;
    if (own.data_type != mmosUnspecified)
        form.data_type = own.data_type;
    else if (own.encoding == mmosMuLaw)
        form.data_type = eight_bit_of(source.data_type);
    if (own.encoding != mmosUnspecified)
        form.encoding = own.encoding;
    else if (!_MMOSOCK(context, own.type, form.rate, form.encoding, form.data_type, form.compression))
        form.encoding = mmosLinear;
    return form;
}

mmStatus copy_text(yvContext* context, mmosObject* destination, mmosObject* source) {
    const std::uint32_t items = source->entry->copied;
    if (!items || !source->entry->ops.get_extra || !destination->entry->ops.set_extra) return mmOk;
    mmosExtraInfo extra{};
    mmStatus status = extra_of(context, source, items, extra);
    if (status == mmOk) status = _MMOSOTS(context, destination, &extra);
    _MMOSOTF(context, source, &extra);
    return status;
}

}  // namespace

}  // namespace soundlib

using namespace soundlib;

SOUNDLIB_API mmStatus _MMOSCP(yvContext* context, mmosObject* destination, mmosObject* source, uint32_t source_start,
                              uint32_t count, uint32_t destination_start) {
    if (!destination || !source || destination == source) return mmMissing;
    // Every range is checked before the destination is touched, so a refused copy changes nothing.
    std::uint32_t source_length = 0, destination_length = 0;
    if (!sound_length(context, source, source_length) || !sound_length(context, destination, destination_length))
        return mmFailed;
    if (source_start >= source_length) return mmWrongState;
    const std::uint32_t rest = source_length - source_start;
    if (count == all_of_it) count = rest;
    if (count > rest || destination_start > destination_length) return mmWrongState;

    mmosExtraInfo limit{};
    if (mmStatus status = extra_of(context, destination, mmosExtraMaxSize, limit); status != mmOk) return status;
    const std::uint32_t remembered = limit.max_size;
    set_max_size(context, destination, unlimited);

    mmosStreamFormat from{}, to{};
    mmStatus result = _MMOSOST(context, source, &from, source_start, mmosReadMode);
    const bool source_started = result == mmOk;
    bool destination_started = false;
    if (result == mmOk) {
        to = seeded_form(context, destination, from);
        result = _MMOSOST(context, destination, &to, destination_start, mmosWriteMode);
        destination_started = result == mmOk;
    }
    if (result == mmOk) result = copy_text(context, destination, source);

    std::vector<std::uint8_t> buffer;
    if (result == mmOk) {
        const std::uint32_t widest = std::max(frame_bytes(from.data_type), frame_bytes(to.data_type));
        const std::uint32_t most = mmosMostBytes / widest - 1;
        const std::uint32_t from_hz = std::max(1u, _MMSURM2V(from.rate)), to_hz = std::max(1u, _MMSURM2V(to.rate));
        // A source piece whose converted size still fits the buffer.
        std::uint32_t piece = std::min<std::uint64_t>(most, std::uint64_t{most} * from_hz / to_hz);
        // Whole periods of the two rates convert without rounding, so only the last piece rounds.
        const std::uint32_t period = from_hz / std::gcd(from_hz, to_hz);
        if (piece > period) piece -= piece % period;
        piece = std::max(1u, piece);
        try {
            buffer.resize((std::size_t{std::max(piece, converted_count(piece, from.rate, to.rate))} * widest + 3) &
                          ~std::size_t{3});
        } catch (const std::bad_alloc&) {
            result = mmNoMemory;
        }
        for (std::uint32_t left = count; result == mmOk && left > 0;) {
            const std::uint32_t n = std::min(piece, left);
            result = _MMOSOFT(context, source, n, buffer.data());
            if (result != mmOk) break;
            const std::uint32_t out = convert_piece(buffer.data(), n, from, to);
            result = _MMOSOPT(context, destination, out, buffer.data());
            left -= n;
        }
    }

    mmosExtraInfo now{};
    if (extra_of(context, destination, mmosExtraLength, now) == mmOk)
        set_max_size(context, destination, std::max(remembered, now.data_length));
    else
        set_max_size(context, destination, remembered);
    mmStatus finished = mmOk;
    if (source_started) finished = _MMOSOFS(context, source);
    if (destination_started) {
        mmStatus last = _MMOSOFS(context, destination);
        if (finished == mmOk) finished = last;
    }
    return result != mmOk ? result : finished;
}
