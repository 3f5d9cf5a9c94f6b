// The error stack: a fixed area of packed entries, oldest first. An entry is its packed length (16), the index of
// its facility in the registration table (32) and the bytes its facility's packer made, all little-endian. When a
// new entry does not fit, the oldest entries are dropped.
#include "error_stack.h"
#include "decimal.h"
#include "heap.h"
#include "little_endian.h"

#include <algorithm>
#include <cstring>

namespace suppkit::errors {
namespace {

// Keeps a context's errors as packed bytes and serves the exported calls that push, read,
// translate and clear them. A push lets the facility's packer write the bytes and appends them to
// the area; reading and translating walk to an entry and hand its bytes to the unpacker of the
// facility stored with it. Facilities are only appended until the last stop, so a stored index
// keeps its meaning when the table moves. Callers count from the newest entry, the area from the
// oldest. _YVERST must come first; without a stack the other calls return 0 or nothing.
constexpr std::size_t capacity_step = 4;
constexpr std::size_t number_text = 8;  // a 16-bit number in decimal and its NUL

// `packed` points into the stack's area, so an Entry holds good only until older entries are
// dropped or the area is written anew.
struct Entry {
    std::size_t facility;
    const unsigned char* packed;
    std::size_t length;
};

/// Entry `number` counted from the oldest (0).
Entry entry_at(const ErrStack& stack, std::size_t number) {
    // Entries vary in size, so the walk adds up headers and lengths: after packed lengths 6 and
    // 13, entry 2 starts at 12 + 19 = 31. `number` must be below entry_count.
    std::size_t at = 0;
    for (std::size_t i = 0; i < number; ++i) at += entry_header + get16(stack.area + at);
    return {get32(stack.area + at + 2), stack.area + at + entry_header, get16(stack.area + at)};
}

// Needs at least one entry. The rest moves to the front, so the area still begins with the oldest
// entry.
void drop_oldest(ErrStack& stack) {
    std::size_t size = entry_header + get16(stack.area);
    std::memmove(stack.area, stack.area + size, stack.write_position - size);
    stack.write_position -= size;
    --stack.entry_count;
}

void clear(ErrStack& stack) {
    stack.entry_count = 0;
    stack.write_position = 0;
    stack.last_facility = 0;
    stack.last_code = 0;
}

std::size_t index_of(const ErrStack& stack, const Facility* facility) {
    return static_cast<std::size_t>(facility - stack.facilities);
}

int push(yvContext* context, ErrStack& stack, const yvErrRecord& pushed) {
    const yvErrRecord* error = &pushed;
    const Facility* facility = find_facility(stack, error->facility);

    // An unknown facility is replaced by the library's unregistered error with both numbers as
    // text, so facility 300 with code 7 reads "unregistered error 300-7". These locals must live
    // until the packer has run.
    char numbers[2][number_text];
    yvString parameters[2];
    yvErrRecord unregistered{yvErrFacility, yvErrCodeUnregistered, 2, parameters};
    if (!facility) {
        std::uint16_t values[2] = {error->facility, error->code};
        for (int i = 0; i < 2; ++i) {
            char* end = write_decimal(numbers[i], values[i]);
            *end = '\0';
            parameters[i] = {numbers[i], static_cast<std::uint16_t>(end - numbers[i]), yvCharsetLiteral};
        }
        error = &unregistered;
        facility = find_facility(stack, yvErrFacility);
        // The table is still empty when start's own registration fails; then nothing is stored and
        // the code alone is returned.
        if (!facility) return error->code;
    }

    // The facility is copied: a packer that registers facilities may move the table.
    std::size_t index = index_of(stack, facility);
    Facility packer = *facility;
    unsigned char packed[yvErrPackedLimit];
    std::size_t size = 0;
    packer.packer(context, error, packed, sizeof packed, packer.user_data, &size);
    // A packer that reports more than it had room for loses its error: nothing is stored and the
    // last code stays as it was.
    if (size > sizeof packed) return error->code;
    // yvErrAreaSize must hold the header and yvErrPackedLimit bytes, or the loop below would go on
    // dropping from an empty stack. The write position is read only after the packer has run,
    // because a packer could push errors itself.
    std::size_t entry_size = entry_header + size;
    while (yvErrAreaSize - stack.write_position < entry_size) drop_oldest(stack);

    unsigned char* at = stack.area + stack.write_position;
    put16(at, static_cast<std::uint16_t>(size));
    put32(at + 2, static_cast<std::uint32_t>(index));
    std::memcpy(at + entry_header, packed, size);
    stack.write_position += entry_size;
    ++stack.entry_count;
    stack.last_facility = error->facility;
    stack.last_code = error->code;
    return error->code;
}

// Misuse and lack of memory wipe the earlier entries, so the library's error is the only one left.
void replace_by(yvContext* context, ErrStack& stack, std::uint16_t code) {
    clear(stack);
    yvErrRecord error{yvErrFacility, code, 0, nullptr};
    push(context, stack, error);
}

bool grow_table(yvContext* context, ErrStack& stack, std::size_t wanted) {
    if (wanted <= stack.capacity) return true;
    // Rounds up to a multiple of 4: a wanted 5 gives 8.
    std::size_t capacity = (wanted + capacity_step - 1) / capacity_step * capacity_step;
    auto* table = heap::make_array<Facility>(context, capacity);
    // The old table stays in use until the new one exists, so a failure changes nothing. After
    // success, pointers into the old table are dead.
    if (!table) return false;
    std::copy_n(stack.facilities, stack.facility_count, table);
    heap::release(context, stack.facilities);
    stack.facilities = table;
    stack.capacity = capacity;
    return true;
}

Facility facility_from(const yvFacilityDef& definition) {
    // A callback counts only when its mask bit is set and its pointer is not null; otherwise the
    // default takes its place.
    auto given = [&](std::uint32_t bit, auto callback, auto fallback) {
        return (definition.mask & bit) && callback ? callback : fallback;
    };
    Facility facility{};
    facility.id = definition.id;
    facility.formatter = given(yvFacilityHasFormatter, definition.formatter, &default_formatter);
    facility.packer = given(yvFacilityHasPacker, definition.packer, &default_packer);
    facility.unpacker = given(yvFacilityHasUnpacker, definition.unpacker, &default_unpacker);
    facility.lookup = given(yvFacilityHasLookup, definition.lookup, &default_lookup);
    facility.freer = given(yvFacilityHasFreer, definition.freer, &default_freer);
    std::size_t length = std::min(text_length(*definition.name), name_capacity - 1);
    if (length) std::memcpy(facility.name, definition.name->text, length);
    facility.name_charset = definition.name->charset;
    facility.user_data = (definition.mask & yvFacilityHasUserData) ? definition.user_data : 0;
    return facility;
}

bool complete(const yvFacilityDef* definition) {
    constexpr std::uint32_t required = yvFacilityHasId | yvFacilityHasName;
    return definition && (definition->mask & required) == required && definition->name;
}

// Definitions are added all or none: each is checked before the first is stored, though the table
// may already have grown. A repeated id is not refused; find_facility then finds the new one and
// find_first_facility the old one.
int register_facilities(yvContext* context, ErrStack& stack, const yvFacilityDef* const* definitions,
                        std::size_t count) {
    if (count == 0) return 0;
    if (!definitions) {
        replace_by(context, stack, yvErrCodeInvalidArgument);
        return yvErrBadDefinition;
    }
    if (count > SIZE_MAX - stack.facility_count || !grow_table(context, stack, stack.facility_count + count)) {
        replace_by(context, stack, yvErrCodeOutOfMemory);
        return yvErrNoMemory;
    }
    if (!std::all_of(definitions, definitions + count, complete)) {
        replace_by(context, stack, yvErrCodeInvalidArgument);
        return yvErrBadDefinition;
    }
    for (std::size_t i = 0; i < count; ++i) stack.facilities[stack.facility_count++] = facility_from(*definitions[i]);
    return 0;
}

int start(yvContext* context) {
    if (!context) return yvErrNoHeap;
    // Further starts only count up and take no second use of the heap; stop gives the heap back
    // once, at the last use.
    if (ErrStack* stack = stack_of(context)) {
        ++stack->use_count;
        return 0;
    }
    if (heap::start(context) != 0) return yvErrNoHeap;
    auto* stack = heap::make<ErrStack>(context);
    if (!stack) {
        heap::stop(context);
        return yvErrNoMemory;
    }
    context->slot[yvSlotErrors] = stack;
    char name[] = "ERR";
    yvString library_name{name, sizeof name - 1, yvCharsetLiteral};
    yvFacilityDef library{yvFacilityHasId | yvFacilityHasName, yvErrFacility, &library_name, {}, {}, {}, {}, {}, 0};
    const yvFacilityDef* definitions[] = {&library};
    // The definition is complete, so only the table's allocation can fail, and no table needs
    // releasing. The rest is undone in reverse order.
    if (register_facilities(context, *stack, definitions, 1) != 0) {
        context->slot[yvSlotErrors] = nullptr;
        heap::destroy(context, stack);
        heap::stop(context);
        return yvErrNoMemory;
    }
    return 0;
}

// Each stop empties the stack, even while other users remain. At the last one the table and the
// stack are released before heap::stop, because they live in that heap.
int stop(yvContext* context, ErrStack& stack) {
    clear(stack);
    if (--stack.use_count > 0) return 0;
    heap::release(context, stack.facilities);
    context->slot[yvSlotErrors] = nullptr;
    heap::destroy(context, &stack);
    return heap::stop(context);
}

// Index 0 is the newest entry. An index that is too large costs the caller the whole stack, which
// then holds the out-of-range error instead. With a null out_error only the index is checked.
int read(yvContext* context, ErrStack& stack, yvErrRecord* out_error, std::size_t index) {
    if (out_error) *out_error = {};
    if (index >= stack.entry_count) {
        replace_by(context, stack, yvErrCodeOutOfRange);
        return yvErrBadIndex;
    }
    Entry entry = entry_at(stack, stack.entry_count - 1 - index);
    if (!out_error || entry.facility >= stack.facility_count) return 0;
    Facility facility = stack.facilities[entry.facility];
    facility.unpacker(context, out_error, entry.packed, entry.length, facility.user_data);
    return 0;
}

/// Cuts the runs that reach past `length` bytes of the buffer.
void clip_runs(const char* buffer, std::size_t length, yvRun* runs, std::size_t* count) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < *count; ++i) {
        // With 9 bytes kept, a run at 6 of length 4 shrinks to 3, and a run at 9 shrinks to
        // nothing and is dropped. The array is compacted in place, which works because kept never
        // passes i.
        yvRun run = runs[i];
        if (run.text >= buffer && run.text <= buffer + length)
            run.length = std::min(run.length, static_cast<std::size_t>(buffer + length - run.text));
        if (run.length) runs[kept++] = run;
    }
    *count = kept;
}

void translate(yvContext* context, ErrStack& stack, std::size_t index, char* buffer, std::size_t size, yvRun* runs,
               std::size_t max_runs, std::size_t* out_length, std::size_t* out_runs, int* out_truncated) {
    if (index >= stack.entry_count) {
        replace_by(context, stack, yvErrCodeOutOfRange);
        // The out-of-range error just stored is now the newest entry, so the caller gets its text
        // instead.
        index = 0;
    }
    if (size == 0 || !buffer || stack.entry_count == 0) return;
    Entry entry = entry_at(stack, stack.entry_count - 1 - index);
    if (entry.facility >= stack.facility_count) return;
    Facility facility = stack.facilities[entry.facility];

    yvErrRecord error{};
    facility.unpacker(context, &error, entry.packed, entry.length, facility.user_data);
    std::size_t length = 0;
    std::size_t runs_used = 0;
    bool cut = facility.formatter(context, &error, buffer, size, runs, runs ? max_runs : 0, facility.user_data, &length,
                                  &runs_used) == 1;
    facility.freer(context, &error, facility.user_data);

    runs_used = runs ? std::min(runs_used, max_runs) : 0;
    // The formatter may fill the whole buffer, so the NUL can cost the last byte: 8 bytes of text
    // in a buffer of 8 become 7 and count as truncated.
    if (length >= size) {
        length = size - 1;
        cut = true;
        clip_runs(buffer, length, runs, &runs_used);
    }
    buffer[length] = '\0';
    if (out_length) *out_length = length;
    if (out_runs) *out_runs = runs_used;
    if (out_truncated) *out_truncated = cut ? 1 : 0;
}

}  // namespace

ErrStack* stack_of(yvContext* context) {
    return context ? static_cast<ErrStack*>(context->slot[yvSlotErrors]) : nullptr;
}

const Facility* find_facility(const ErrStack& stack, std::uint16_t id) {
    // Counting down lets the newest registration win; an empty table ends the loop at once.
    for (std::size_t i = stack.facility_count; i-- > 0;)
        if (stack.facilities[i].id == id) return &stack.facilities[i];
    return nullptr;
}

const Facility* find_first_facility(const ErrStack& stack, std::uint16_t id) {
    for (std::size_t i = 0; i < stack.facility_count; ++i)
        if (stack.facilities[i].id == id) return &stack.facilities[i];
    return nullptr;
}

}  // namespace suppkit::errors

using namespace suppkit::errors;

SUPPKIT_API int _YVERST(yvContext* context) {
    return start(context);
}

SUPPKIT_API int _YVERSH(yvContext* context) {
    ErrStack* stack = stack_of(context);
    return stack ? stop(context, *stack) : 0;
}

SUPPKIT_API int _YVERRE(yvContext* context, const yvFacilityDef* const* definitions, size_t count) {
    ErrStack* stack = stack_of(context);
    return stack ? register_facilities(context, *stack, definitions, count) : 0;
}

SUPPKIT_API int _YVERPU(yvContext* context, const yvErrRecord* error) {
    ErrStack* stack = stack_of(context);
    return stack && error ? push(context, *stack, *error) : 0;
}

SUPPKIT_API int _YVERS(yvContext* context, const yvErrRecord* error) {
    ErrStack* stack = stack_of(context);
    if (!stack || !error) return 0;
    clear(*stack);
    return push(context, *stack, *error);
}

SUPPKIT_API int _YVERG(yvContext* context, yvErrRecord* out_error, size_t index) {
    ErrStack* stack = stack_of(context);
    return stack ? read(context, *stack, out_error, index) : 0;
}

// Finds the freer by the record's facility id, so that must be unchanged since the read; an
// unregistered id frees nothing.
SUPPKIT_API void _YVERFR(yvContext* context, yvErrRecord* error) {
    ErrStack* stack = stack_of(context);
    if (!stack || !error) return;
    if (const Facility* facility = find_first_facility(*stack, error->facility))
        facility->freer(context, error, facility->user_data);
}

SUPPKIT_API size_t _YVERDE(yvContext* context) {
    ErrStack* stack = stack_of(context);
    return stack ? stack->entry_count : 0;
}

SUPPKIT_API void _YVERTR(yvContext* context, size_t index, char* buffer, size_t size, yvRun* runs, size_t max_runs,
                         size_t* out_length, size_t* out_runs, int* out_truncated) {
    // translate has early returns that leave the outputs alone, so they get their zeros here.
    if (out_length) *out_length = 0;
    if (out_runs) *out_runs = 0;
    if (out_truncated) *out_truncated = 0;
    if (ErrStack* stack = stack_of(context))
        translate(context, *stack, index, buffer, size, runs, max_runs, out_length, out_runs, out_truncated);
}

SUPPKIT_API void _YVERCL(yvContext* context) {
    if (ErrStack* stack = stack_of(context)) clear(*stack);
}

// Dropping old entries does not change this value; clearing sets it to 0.
SUPPKIT_API int _YVERGPD(yvContext* context) {
    ErrStack* stack = stack_of(context);
    return stack ? stack->last_facility : 0;
}

SUPPKIT_API int _YVERGCD(yvContext* context) {
    ErrStack* stack = stack_of(context);
    return stack ? stack->last_code : 0;
}

SUPPKIT_API int _YVERGSV(yvContext* context) {
    ErrStack* stack = stack_of(context);
    return stack ? stack->severity : 0;
}

SUPPKIT_API int _YVERSS(yvContext* context, int value) {
    ErrStack* stack = stack_of(context);
    if (!stack) return 0;
    stack->severity = value;
    return value;
}

// Severity only goes up here: 3 after 5 keeps 5. Clearing the stack leaves it alone, so lowering
// it takes _YVERSS.
SUPPKIT_API int _YVERMS(yvContext* context, int value) {
    ErrStack* stack = stack_of(context);
    if (!stack) return 0;
    stack->severity = std::max(stack->severity, value);
    return value;
}
