// Driving image sources and consumers: each export checks the state, calls the maker's operation and moves the
// state on only when the operation succeeded.
#include "endpoints.h"

#include "../core/app.h"

namespace viewkit::images {

namespace {

// Only the low sixteen bits of a mask count as requests for fields. The rest are dropped when a
// request is filtered and again when its mask is restored.
constexpr uint32_t low_bits = 0xFFFF;
constexpr uint32_t default_filter_bits = uiImdSize | uiImdType;
// Size and type are answers that a source computes through its describe operation, so they cannot
// be given to it. new_source returns null when either is named, and _UIIMSS refuses the whole
// call.
constexpr uint32_t source_read_only = uiImsSize | uiImsType;
// These fields are not kept in the source record. _UIIMSG has to run the describe operation to
// answer any of them.
constexpr uint32_t source_described = uiImsSize | uiImsType | uiImsDepth | uiImsColorTable;

/// Cuts a request down to what the endpoint answers: its filter operation, or size and type only.
uiStatus filter_request(uiImDescOp filter, void* userdata, uiImageDesc& description) {
    // Without a filter, a request for size, type and depth goes on as size and type. Depth is then
    // filled in by apply_defaults once the operation has run.
    if (!filter) {
        description.mask &= default_filter_bits;
        return uiOk;
    }
    // The filter edits the mask in place, and the mask is cut even when the filter fails. Callers
    // must therefore save what was asked before they come here.
    uiStatus status = filter(userdata, &description);
    description.mask &= low_bits;
    return status;
}

/// After an operation filled a filtered request: defaults for what was asked and cut by the filter (whatever
/// the operation wrote there), then validity.
bool settle(uiImageDesc& description, uint32_t asked, uint32_t answered) {
    // The order matters. The defaults need the mask of what was answered, while the validity check
    // must cover every field the caller asked for, so the full request goes back into the mask in
    // between. It also means the caller gets back its own request, not the filtered one.
    apply_defaults(description, asked, answered);
    description.mask = asked & low_bits;
    return valid(description);
}

}  // namespace

// Rows are packed with no padding at the end. Bilevel rows round up to whole bytes, so 10 pixels
// take (10 + 7) / 8 = 2 bytes, while 10 RGB pixels take 30. A width of zero or less gives 0. The
// width becomes a size_t before it is multiplied, which keeps the product out of int arithmetic.
std::size_t row_bytes(uint16_t type, int width) {
    if (width <= 0) return 0;
    auto w = std::size_t(width);
    switch (type) {
        case uiImageGrey:
        case uiImageIndex:
            return w;
        case uiImageRgb:
            return 3 * w;
        case uiImageBilevel:
            return (w + 7) / 8;
        case uiImageQuad:
            return 4 * w;
        default:
            return 0;
    }
}

// Fills only the fields that were asked for and not given, overwriting whatever the operation left
// in them. Size and type have no default here and keep the values already in the description.
void apply_defaults(uiImageDesc& d, uint32_t asked, uint32_t given) {
    uint32_t missing = asked & ~given & low_bits;
    if (missing & uiImdDepth) {
        // The default depth follows d.type, so this must run after the operation has written the
        // type. Grey gets 8 index bits and bilevel 1. The other types, indexed images included,
        // get 8 bits for each colour and no index bits, which is the split that valid() enforces.
        if (d.type == uiImageGrey || d.type == uiImageBilevel) {
            d.redbits = d.greenbits = d.bluebits = 0;
            d.indexbits = d.type == uiImageGrey ? 8 : 1;
        } else {
            d.redbits = d.greenbits = d.bluebits = 8;
            d.indexbits = 0;
        }
    }
    if (missing & uiImdColorCount) d.colorcount = 0;
    if (missing & uiImdColorTable) d.colortable = nullptr;
}

// Checks only the fields named in the mask, so an empty mask is valid whatever the description
// holds.
bool valid(const uiImageDesc& d) {
    uint32_t mask = d.mask & low_bits;
    if (mask & uiImdType) {
        // The range test relies on the image type constants being consecutive, from uiImageGrey up
        // to uiImageQuad.
        if (d.type < uiImageGrey || d.type > uiImageQuad) return false;
        // Depth is judged only when the type is named too, because the type decides which counts
        // must be zero. Grey with indexbits 8 and no colour bits passes, while RGB with 8, 8, 8
        // fails if indexbits is anything but 0.
        if (mask & uiImdDepth) {
            auto in_range = [](uint16_t bits) { return bits >= 1 && bits <= 8; };
            if (d.type == uiImageGrey || d.type == uiImageBilevel) {
                if (d.redbits || d.greenbits || d.bluebits || !in_range(d.indexbits)) return false;
            } else if (d.indexbits || !in_range(d.redbits) || !in_range(d.greenbits) || !in_range(d.bluebits)) {
                return false;
            }
        }
    }
    if ((mask & uiImdSize) && (d.width < 1 || d.height < 1)) return false;
    return true;
}

// Copies only the operations whose bits are set and leaves the others null, which the exports read
// as not provided. The read-only check comes before the allocation, so a refused request has
// nothing to undo.
uiImageSource* new_source(yvContext* context, const uiImageSourceAttrs& a, MakerKind kind) {
    if (a.mask & source_read_only) return nullptr;
    auto* source = heap_new<uiImageSource>(context);
    if (!source) return nullptr;
    const uint32_t m = a.mask;
    if (m & uiImsInitialise) source->initialise = a.initialise;
    if (m & uiImsStart) source->start = a.start;
    if (m & uiImsLimit) source->limit = a.limit;
    if (m & uiImsRead) source->read = a.read;
    if (m & uiImsEnd) source->end = a.end;
    if (m & uiImsDescribe) source->describe = a.describe;
    if (m & uiImsDestroy) source->destroy = a.destroy;
    // One bit covers both tag operations, since _UIIMSI and _UIIMSR refuse to work unless the two
    // are present together.
    if (m & uiImsTags) {
        source->gettags = a.gettags;
        source->releasetags = a.releasetags;
    }
    if (m & uiImsUserData) source->userdata = a.userdata;
    if (m & uiImsNegotiate) source->negotiate = a.negotiate;
    if (m & uiImsFilter) source->filter = a.filter;
    if (m & uiImsRows) source->rows = a.rows;
    if (m & uiImsBeginRows) source->beginrows = a.beginrows;
    source->kind = uint16_t(kind);
    // Runs last, so that the operation receives the userdata stored above. If it fails, the record
    // is freed without calling destroy, and anything the operation had acquired by then is left to
    // the maker to release.
    if (source->initialise && source->initialise(source->userdata) != uiOk) {
        heap_delete(context, source);
        return nullptr;
    }
    return source;
}

// Works like new_source, but a consumer has no read-only fields, so no mask is refused. A failing
// initialise again frees the record without calling destroy.
uiImageConsumer* new_consumer(yvContext* context, const uiImageConsumerAttrs& a, MakerKind kind) {
    auto* consumer = heap_new<uiImageConsumer>(context);
    if (!consumer) return nullptr;
    const uint32_t m = a.mask & low_bits;
    if (m & uiImkInitialise) consumer->initialise = a.initialise;
    if (m & uiImkStart) consumer->start = a.start;
    if (m & uiImkOutput) consumer->output = a.output;
    if (m & uiImkEnd) consumer->end = a.end;
    if (m & uiImkDestroy) consumer->destroy = a.destroy;
    if (m & uiImkTags) consumer->puttags = a.puttags;
    if (m & uiImkUserData) consumer->userdata = a.userdata;
    if (m & uiImkNegotiate) consumer->negotiate = a.negotiate;
    if (m & uiImkFilter) consumer->filter = a.filter;
    if (m & uiImkWriteLine) consumer->writeline = a.writeline;
    if (m & uiImkDirectRows) consumer->directrows = a.directrows;
    if (m & uiImkBeginRows) consumer->beginrows = a.beginrows;
    consumer->kind = uint16_t(kind);
    if (consumer->initialise && consumer->initialise(consumer->userdata) != uiOk) {
        heap_delete(context, consumer);
        return nullptr;
    }
    return consumer;
}

}  // namespace viewkit::images

using namespace viewkit::images;

// ---- sources

VIEWKIT_API uiImageSource* _UIIMSC(yvContext* context, const uiImageSourceAttrs* attributes) {
    if (!context || !attributes) return nullptr;
    // The kind is fixed here and is not among the attributes, so a caller of this export cannot
    // choose it.
    return new_source(context, *attributes, MakerKind::application);
}

// Moves an idle source to started. The description carries the request in and the answer out, and
// after a successful start its mask again names everything the caller asked for. A status other
// than uiOk from the filter or the start operation is passed on and leaves the source idle.
VIEWKIT_API uiStatus _UIIMST(yvContext* context, uiImageSource* source, uiImageDesc* description) {
    if (!context || !source || !description) return uiFailed;
    if (source->state != uiImIdle) return uiWrongState;
    // Saved now because the filter is about to overwrite the mask, and settle needs both versions
    // to tell which fields still lack an answer.
    const uint32_t asked = description->mask & 0xFFFF;
    if (uiStatus status = filter_request(source->filter, source->userdata, *description)) return status;
    const uint32_t answered = description->mask;
    // Limit and read are demanded already at the start, so a source that could not deliver rows is
    // turned away before its start operation has acquired anything.
    if (!source->start || !source->limit || !source->read) return uiFailed;
    if (uiStatus status = source->start(source->userdata, description)) return status;
    // The state must change before the answer is judged, because _UIIMSN refuses an idle source
    // and could not undo the start.
    source->state = uiImStarted;
    if (!settle(*description, asked, answered)) {
        _UIIMSN(context, source);
        return uiFailed;
    }
    return uiOk;
}

// Moves a started source to reading. If the limit operation fails the source stays started, so
// another rectangle can be tried. After a success a second limit is refused until the source has
// been ended and started again.
VIEWKIT_API uiStatus _UIIMSL(yvContext* context, uiImageSource* source, const uiImageRect* rectangle) {
    if (!context || !source || !rectangle) return uiFailed;
    if (source->state != uiImStarted) return uiWrongState;
    if (!source->limit) return uiFailed;  // taken away by _UIIMSS after the start
    uiStatus status = source->limit(rectangle, source->userdata);
    if (status == uiOk) source->state = uiImReading;
    return status;
}

// Reads one row into the caller's buffer. No length is passed, so the buffer must already hold a
// full row of what the source delivers. Rows are not counted here: what happens after the last one
// is up to the read operation.
VIEWKIT_API uiStatus _UIIMSB(yvContext* context, uiImageSource* source, uint8_t* row) {
    if (!context || !source || !row) return uiFailed;
    if (source->state != uiImReading) return uiWrongState;
    if (!source->read) return uiFailed;
    return source->read(row, source->userdata);
}

// Ends a source that is started or reading. When the end operation fails the state stays as it
// was, so the call can be repeated.
VIEWKIT_API uiStatus _UIIMSN(yvContext* context, uiImageSource* source) {
    if (!context || !source) return uiFailed;
    if (source->state == uiImIdle) return uiWrongState;
    if (source->end)
        if (uiStatus status = source->end(source->userdata)) return status;
    source->state = uiImIdle;
    return uiOk;
}

// An active source is ended before it is destroyed, since both operations work on the same
// userdata. The status of the end operation is ignored and the record is freed regardless, so the
// pointer is invalid afterwards.
VIEWKIT_API void _UIIMSD(yvContext* context, uiImageSource* source) {
    if (!context || !source) return;
    if (source->state != uiImIdle && source->end) source->end(source->userdata);
    if (source->destroy) source->destroy(source->userdata);
    viewkit::heap_delete(context, source);
}

// Answers from two places: described fields come from the describe operation, everything else is
// copied from the record. It works in any state. The described part runs first and writes to the
// caller's record only once it has succeeded, so a failure leaves that record untouched.
VIEWKIT_API uiStatus _UIIMSG(yvContext* context, uiImageSource* source, uiImageSourceAttrs* a) {
    if (!context || !source || !a) return uiFailed;
    const uint32_t m = a->mask;
    if (m & source_described) {
        if (!source->describe) return uiFailed;
        // The describe operation works on a zeroed scratch description, because source attributes
        // and image descriptions use different masks and the bits have to be translated.
        uiImageDesc d{};
        if (m & uiImsSize) d.mask |= uiImdSize;
        if (m & uiImsType) d.mask |= uiImdType;
        if (m & uiImsDepth) d.mask |= uiImdDepth;
        if (m & uiImsColorTable) d.mask |= uiImdColorTable;
        const uint32_t asked = d.mask;
        if (uiStatus status = filter_request(source->filter, source->userdata, d)) return status;
        const uint32_t answered = d.mask;
        if (uiStatus status = source->describe(source->userdata, &d)) return status;
        // Defaults apply here as they do after a start, but validity is not checked. For a source
        // without a filter, a request for type and colour table is answered with the type alone,
        // and the table comes back null whatever the describe operation stored there.
        apply_defaults(d, asked, answered);
        if (m & uiImsSize) {
            a->width = d.width;
            a->height = d.height;
        }
        if (m & uiImsType) a->type = d.type;
        if (m & uiImsDepth) {
            a->redbits = d.redbits;
            a->greenbits = d.greenbits;
            a->bluebits = d.bluebits;
            a->indexbits = d.indexbits;
        }
        if (m & uiImsColorTable) a->colortable = d.colortable;
    }
    if (m & uiImsInitialise) a->initialise = source->initialise;
    if (m & uiImsStart) a->start = source->start;
    if (m & uiImsLimit) a->limit = source->limit;
    if (m & uiImsRead) a->read = source->read;
    if (m & uiImsEnd) a->end = source->end;
    if (m & uiImsDescribe) a->describe = source->describe;
    if (m & uiImsDestroy) a->destroy = source->destroy;
    if (m & uiImsTags) {
        a->gettags = source->gettags;
        a->releasetags = source->releasetags;
    }
    if (m & uiImsUserData) a->userdata = source->userdata;
    if (m & uiImsNegotiate) a->negotiate = source->negotiate;
    if (m & uiImsFilter) a->filter = source->filter;
    if (m & uiImsRows) a->rows = source->rows;
    if (m & uiImsBeginRows) a->beginrows = source->beginrows;
    return uiOk;
}

// Replaces operations in any state, even during a transfer. A set bit with a null pointer removes
// the operation, which is why the other exports check for null again at each call. A new
// initialise operation is stored but not run.
VIEWKIT_API uiStatus _UIIMSS(yvContext* context, uiImageSource* source, const uiImageSourceAttrs* a) {
    if (!context || !source || !a) return uiFailed;
    const uint32_t m = a->mask;
    // Checked before the first assignment, so a refused call changes nothing.
    if (m & source_read_only) return uiCreationOnly;
    if (m & uiImsInitialise) source->initialise = a->initialise;
    if (m & uiImsStart) source->start = a->start;
    if (m & uiImsLimit) source->limit = a->limit;
    if (m & uiImsRead) source->read = a->read;
    if (m & uiImsEnd) source->end = a->end;
    if (m & uiImsDescribe) source->describe = a->describe;
    if (m & uiImsDestroy) source->destroy = a->destroy;
    if (m & uiImsTags) {
        source->gettags = a->gettags;
        source->releasetags = a->releasetags;
    }
    if (m & uiImsUserData) source->userdata = a->userdata;
    if (m & uiImsNegotiate) source->negotiate = a->negotiate;
    if (m & uiImsFilter) source->filter = a->filter;
    if (m & uiImsRows) source->rows = a->rows;
    if (m & uiImsBeginRows) source->beginrows = a->beginrows;
    return uiOk;
}

// _UIIMSG writes into the caller's own record and allocates nothing itself, so there is nothing to
// give back here.
VIEWKIT_API void _UIIMSF(yvContext*, uiImageSource*, uiImageSourceAttrs*) {}

// Tags can be fetched in any state. Without both tag operations the caller's tags are cleared
// before the refusal, so stale values are not mistaken for an answer. A null tags pointer is
// passed on to the operation as it is.
VIEWKIT_API uiStatus _UIIMSI(yvContext* context, uiImageSource* source, uiImageTags* tags) {
    if (!context || !source) return uiFailed;
    if (!source->gettags || !source->releasetags) {
        if (tags) *tags = uiImageTags{};
        return uiWrongState;
    }
    return source->gettags(tags, source->userdata);
}

VIEWKIT_API uiStatus _UIIMSR(yvContext* context, uiImageSource* source, uiImageTags* tags) {
    if (!context || !source) return uiFailed;
    if (!source->gettags || !source->releasetags) return uiWrongState;
    return source->releasetags(tags, source->userdata);
}

// Shows the source what the consumer wants and lets it revise its own description. A source
// without a negotiate operation accepts, and its description is left exactly as passed in, mask
// included.
VIEWKIT_API uiStatus _UIIMSIN(yvContext* context, uiImageSource* source, const uiImageDesc* consumer_description,
                              uiImageDesc* source_description) {
    if (!context || !source || !consumer_description || !source_description) return uiFailed;
    // Negotiation comes between the start and the limit.
    if (source->state != uiImStarted) return uiFailed;
    if (!source->negotiate) return uiOk;
    const uint32_t asked = source_description->mask & 0xFFFF;
    if (uiStatus status = filter_request(source->filter, source->userdata, *source_description)) return status;
    const uint32_t answered = source_description->mask;
    // A source that refuses the consumer's description says so; its answer is not lost.
    uiStatus status = source->negotiate(consumer_description, source->userdata, source_description);
    // Runs before the status is examined so that the mask and defaults are restored even on a
    // refusal. The source's own status then takes precedence over an invalid description.
    bool ok = settle(*source_description, asked, answered);
    if (status) return status;
    return ok ? uiOk : uiFailed;
}

// Lets a caller learn in advance which fields would be answered: the mask comes back cut, and no
// other operation runs. It works in any state.
VIEWKIT_API uiStatus _UIIMSU(yvContext* context, uiImageSource* source, uiImageDesc* description) {
    if (!context || !source || !description) return uiFailed;
    return filter_request(source->filter, source->userdata, *description);
}

VIEWKIT_API uiStatus _UIIMSGN(yvContext* context, uiImageSource* source, uiImageDirect* direct) {
    if (!context || !source || !direct) return uiFailed;
    // Direct access is offered instead of rows, so only before the rows are limited.
    if (source->state != uiImStarted) return uiWrongState;
    if (!source->rows) return uiFailed;
    // The state stays started whatever the answer, so the source still has to be ended with
    // _UIIMSN.
    return source->rows(source->userdata, direct);
}

VIEWKIT_API uiStatus _UIIMSSI(yvContext* context, uiImageSource* source) {
    if (!context || !source) return uiFailed;
    if (source->state != uiImReading) return uiWrongState;
    // The operation is optional, and a source without one counts as ready.
    return source->beginrows ? source->beginrows(source->userdata) : uiOk;
}

// ---- consumers

VIEWKIT_API uiImageConsumer* _UIIMKC(yvContext* context, const uiImageConsumerAttrs* attributes) {
    if (!context || !attributes) return nullptr;
    return new_consumer(context, *attributes, MakerKind::application);
}

// Moves an idle consumer to started, filtering and settling the description as _UIIMST does for a
// source. A consumer has no limit step, so it takes rows as soon as this succeeds.
VIEWKIT_API uiStatus _UIIMKT(yvContext* context, uiImageConsumer* consumer, const uiImagePoint* position,
                             uiImageDesc* description) {
    if (!context || !consumer || !description) return uiFailed;
    if (consumer->state != uiImIdle) return uiWrongState;
    const uint32_t asked = description->mask & 0xFFFF;
    if (uiStatus status = filter_request(consumer->filter, consumer->userdata, *description)) return status;
    const uint32_t answered = description->mask;
    if (!consumer->start || !consumer->output) return uiFailed;
    // A null position means the origin, so the start operation always receives a valid point.
    const uiImagePoint origin{0, 0};
    if (uiStatus status = consumer->start(position ? position : &origin, description, consumer->userdata))
        return status;
    // Set before settle for the same reason as in _UIIMST: _UIIMKN acts only on a started
    // consumer.
    consumer->state = uiImStarted;
    if (!settle(*description, asked, answered)) {
        _UIIMKN(context, consumer);
        return uiFailed;
    }
    return uiOk;
}

// Hands over one row, whose length is not passed, so it must match what was agreed at the start or
// in negotiation. A failed row leaves the consumer started, and it must still be ended or
// destroyed.
VIEWKIT_API uiStatus _UIIMKO(yvContext* context, uiImageConsumer* consumer, const uint8_t* row) {
    if (!context || !consumer || !row) return uiFailed;
    if (consumer->state != uiImStarted) return uiWrongState;
    if (!consumer->output) return uiFailed;  // taken away by _UIIMKS after the start
    return consumer->output(row, consumer->userdata);
}

// If the end operation fails the consumer stays started, so the call can be repeated, or _UIIMKD
// will run the operation once more.
VIEWKIT_API uiStatus _UIIMKN(yvContext* context, uiImageConsumer* consumer) {
    if (!context || !consumer) return uiFailed;
    if (consumer->state != uiImStarted) return uiWrongState;
    if (consumer->end)
        if (uiStatus status = consumer->end(consumer->userdata)) return status;
    consumer->state = uiImIdle;
    return uiOk;
}

// Follows the same order as _UIIMSD: end if still started, then destroy, then free the record,
// with the status of the end operation ignored.
VIEWKIT_API void _UIIMKD(yvContext* context, uiImageConsumer* consumer) {
    if (!context || !consumer) return;
    if (consumer->state != uiImIdle && consumer->end) consumer->end(consumer->userdata);
    if (consumer->destroy) consumer->destroy(consumer->userdata);
    viewkit::heap_delete(context, consumer);
}

// Every consumer attribute is kept in the record, so unlike _UIIMSG this runs no operation and
// cannot fail once the pointers are given.
VIEWKIT_API uiStatus _UIIMKG(yvContext* context, uiImageConsumer* consumer, uiImageConsumerAttrs* a) {
    if (!context || !consumer || !a) return uiFailed;
    const uint32_t m = a->mask & 0xFFFF;
    if (m & uiImkInitialise) a->initialise = consumer->initialise;
    if (m & uiImkStart) a->start = consumer->start;
    if (m & uiImkOutput) a->output = consumer->output;
    if (m & uiImkEnd) a->end = consumer->end;
    if (m & uiImkDestroy) a->destroy = consumer->destroy;
    if (m & uiImkTags) a->puttags = consumer->puttags;
    if (m & uiImkUserData) a->userdata = consumer->userdata;
    if (m & uiImkNegotiate) a->negotiate = consumer->negotiate;
    if (m & uiImkFilter) a->filter = consumer->filter;
    if (m & uiImkWriteLine) a->writeline = consumer->writeline;
    if (m & uiImkDirectRows) a->directrows = consumer->directrows;
    if (m & uiImkBeginRows) a->beginrows = consumer->beginrows;
    return uiOk;
}

// No consumer field is fixed at creation, so any of them may be replaced at any time. New userdata
// reaches the very next operation, even in the middle of a transfer.
VIEWKIT_API uiStatus _UIIMKS(yvContext* context, uiImageConsumer* consumer, const uiImageConsumerAttrs* a) {
    if (!context || !consumer || !a) return uiFailed;
    const uint32_t m = a->mask & 0xFFFF;
    if (m & uiImkInitialise) consumer->initialise = a->initialise;
    if (m & uiImkStart) consumer->start = a->start;
    if (m & uiImkOutput) consumer->output = a->output;
    if (m & uiImkEnd) consumer->end = a->end;
    if (m & uiImkDestroy) consumer->destroy = a->destroy;
    if (m & uiImkTags) consumer->puttags = a->puttags;
    if (m & uiImkUserData) consumer->userdata = a->userdata;
    if (m & uiImkNegotiate) consumer->negotiate = a->negotiate;
    if (m & uiImkFilter) consumer->filter = a->filter;
    if (m & uiImkWriteLine) consumer->writeline = a->writeline;
    if (m & uiImkDirectRows) consumer->directrows = a->directrows;
    if (m & uiImkBeginRows) consumer->beginrows = a->beginrows;
    return uiOk;
}

VIEWKIT_API void _UIIMKF(yvContext*, uiImageConsumer*, uiImageConsumerAttrs*) {}

// Offers the tags to the consumer in any state. One that takes no tags has the caller's record
// cleared and answers uiWrongState.
VIEWKIT_API uiStatus _UIIMKI(yvContext* context, uiImageConsumer* consumer, uiImageTags* tags) {
    if (!context || !consumer) return uiFailed;
    if (!consumer->puttags) {
        if (tags) *tags = uiImageTags{};
        return uiWrongState;
    }
    return consumer->puttags(tags, consumer->userdata);
}

// The counterpart of _UIIMSIN, with the consumer revising its own description in the light of the
// source's. The saved mask, the settling before the status check and the precedence of a refusal
// all work the same way.
VIEWKIT_API uiStatus _UIIMKIN(yvContext* context, uiImageConsumer* consumer, const uiImageDesc* source_description,
                              uiImageDesc* consumer_description) {
    if (!context || !consumer || !source_description || !consumer_description) return uiFailed;
    if (consumer->state != uiImStarted) return uiFailed;
    if (!consumer->negotiate) return uiOk;
    const uint32_t asked = consumer_description->mask & 0xFFFF;
    if (uiStatus status = filter_request(consumer->filter, consumer->userdata, *consumer_description)) return status;
    const uint32_t answered = consumer_description->mask;
    uiStatus status = consumer->negotiate(source_description, consumer->userdata, consumer_description);
    bool ok = settle(*consumer_description, asked, answered);
    if (status) return status;
    return ok ? uiOk : uiFailed;
}

VIEWKIT_API uiStatus _UIIMKU(yvContext* context, uiImageConsumer* consumer, uiImageDesc* description) {
    if (!context || !consumer || !description) return uiFailed;
    return filter_request(consumer->filter, consumer->userdata, *description);
}

// The argument goes to the operation unexamined. A consumer without the operation reports success,
// so uiOk does not prove that anything was written.
VIEWKIT_API uiStatus _UIIMKL(yvContext* context, uiImageConsumer* consumer, void* argument) {
    if (!context || !consumer) return uiFailed;
    if (consumer->state != uiImStarted) return uiWrongState;
    return consumer->writeline ? consumer->writeline(argument, consumer->userdata) : uiOk;
}

VIEWKIT_API uiStatus _UIIMKGN(yvContext* context, uiImageConsumer* consumer, uiImageDirect* direct) {
    if (!context || !consumer || !direct) return uiFailed;
    if (consumer->state != uiImStarted) return uiWrongState;
    // Unlike the optional line and begin-rows operations, a missing one is a failure here, because
    // the caller would otherwise go on with a direct record that nobody filled.
    if (!consumer->directrows) return uiFailed;
    return consumer->directrows(consumer->userdata, direct);
}

// Accepted only while the consumer is started, the same state in which it takes rows. A consumer
// without the operation needs no preparation and reports success.
VIEWKIT_API uiStatus _UIIMKSI(yvContext* context, uiImageConsumer* consumer) {
    if (!context || !consumer) return uiFailed;
    if (consumer->state != uiImStarted) return uiWrongState;
    return consumer->beginrows ? consumer->beginrows(consumer->userdata) : uiOk;
}
