// The event-procedure and event-argument name registries: saved views name their procedures and arguments,
// and the application says beforehand which procedure or argument each name stands for.
#include "internal.h"

#include "event_names.h"

#include <cstring>

namespace defkit::serial {
namespace {

// The cast keeps the low 32 bits of a pointer-sized value, so two values that differ only above
// them share a bucket; the full comparison in add and name_of tells them apart. Value 35 goes to
// bucket 1. The 17 has to match the size of by_value.
size_t value_bucket(uintptr_t value) {
    return static_cast<uint32_t>(value) % 17;
}

}  // namespace

// Keeps the two indexes in step: one entry per name and one per value, each overwritten by the
// latest registration. If "ok" and "yes" are added with the same value, both names find it, but
// name_of gives "yes". A bad_alloc passes through to the callers, which catch it.
void EventNames::add(const char* name, uintptr_t value) {
    ResourceName text = make_name(name);
    // The hash is taken from the stored form of the name and not from the argument, so that the
    // bucket agrees with the text that find compares.
    auto& named = by_name[name_hash(view_of(text)) % 17];
    Entry* entry = nullptr;
    // Comparing two ResourceName arrays compares all their bytes, those after the NUL included, so
    // equal names match only if make_name fills the tail the same way each time.
    for (Entry& candidate : named)
        if (candidate.name == text) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        named.push_front(Entry{text, 0});
        entry = &named.front();
    }
    entry->value = value;

    auto& valued = by_value[value_bucket(value)];
    Entry* by = nullptr;
    for (Entry& candidate : valued)
        if (candidate.value == value) {
            by = &candidate;
            break;
        }
    if (!by) {
        valued.push_front(Entry{{}, value});
        by = &valued.front();
    }
    by->name = text;
}

uintptr_t EventNames::find(std::string_view name) const {
    // No stored name is longer than name_limit, so a longer one cannot match. The result 0 stands
    // both for an unknown name and for a name registered with 0.
    if (name.size() > name_limit) return 0;
    for (const Entry& entry : by_name[name_hash(name) % 17])
        if (view_of(entry.name) == name) return entry.value;
    return 0;
}

// The pointer leads into the list entry itself. List nodes do not move when others are added, but
// a later add with the same value rewrites the text in place, so callers copy it.
const char* EventNames::name_of(uintptr_t value) const {
    for (const Entry& entry : by_value[value_bucket(value)])
        if (entry.value == value) return entry.name.data();
    return "";
}

uiEventCallback event_procedure(yvContext* context, std::string_view name) {
    SerState* ser = ser_state(context);
    return ser ? reinterpret_cast<uiEventCallback>(ser->procedures.find(name)) : nullptr;
}

uintptr_t event_argument(yvContext* context, std::string_view name) {
    SerState* ser = ser_state(context);
    return ser ? ser->arguments.find(name) : 0;
}

// A known name is added again with the value it already has, and an unknown one with 0. For a
// known name this also makes it the one that name_of reports for its value, so a view saved after
// loading gets back the name it was loaded with, even where several names share a procedure.
void remember_event_names(yvContext* context, const char* procedure, const char* argument) {
    SerState* ser = ser_state(context);
    if (!ser) return;
    try {
        ser->arguments.add(argument, event_argument(context, argument ? argument : ""));
        ser->procedures.add(procedure,
                            reinterpret_cast<uintptr_t>(event_procedure(context, procedure ? procedure : "")));
    } catch (const std::bad_alloc&) {
        fail(context, kazNoMemory);
    }
}

namespace {

void copy_name(char* buffer, const char* name) {
    std::string_view text(name);
    text = text.substr(0, name_limit);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

void names_of(SerState* ser, uiEventCallback procedure, uintptr_t argument, char* procedure_name, char* argument_name) {
    // Both buffers are made empty first, so that the early return and the skipped lookups below
    // still leave valid strings.
    procedure_name[0] = argument_name[0] = '\0';
    if (!ser) return;
    // A null procedure is not looked up, nor is a zero argument below: remember_event_names files
    // unknown names under 0, and a search for 0 would return one of those.
    if (procedure) copy_name(procedure_name, ser->procedures.name_of(reinterpret_cast<uintptr_t>(procedure)));
    if (argument) copy_name(argument_name, ser->arguments.name_of(argument));
}

}  // namespace

int view_event_names(yvContext* context, uiView* view, char* procedure_name, char* argument_name) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwCallback;
    if (_UIVWG(context, view, &attributes) != uiOk) return fail(context, kazToolkitFailed);
    names_of(ser_state(context), attributes.callback, attributes.userdata, procedure_name, argument_name);
    return 0;
}

int window_event_names(yvContext* context, uiWindow* window, char* procedure_name, char* argument_name) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnCallback;
    // Cleared before the read because a window that cannot be read still returns 0, with both
    // names empty. view_event_names reports that case as an error instead and leaves the buffers
    // as they were.
    procedure_name[0] = argument_name[0] = '\0';
    if (_UIWNG(context, window, &attributes) != uiOk) return 0;
    names_of(ser_state(context), attributes.callback, attributes.userdata, procedure_name, argument_name);
    // Released only after names_of has finished with the attributes.
    _UIWNF(context, &attributes);
    return 0;
}

}  // namespace defkit::serial

using namespace defkit;
using namespace defkit::serial;

namespace {

template <typename Pair, typename Value>
uint16_t register_pairs(yvContext* context, EventNames SerState::*registry, const Pair* pairs, uint16_t count,
                        Value Pair::*value) {
    SerState* ser = ser_state(context);
    // The result is the count given, whatever happened, so it does not tell a caller whether the
    // pairs were registered.
    if (!ser || !pairs) return count;
    try {
        // The C-style cast takes a function pointer as well as an integer, which lets one loop
        // serve both kinds of pair.
        for (uint16_t i = 0; i < count; ++i) (ser->*registry).add(pairs[i].name, (uintptr_t)(pairs[i].*value));
    } catch (const std::bad_alloc&) {
        // Pairs added before the failure stay registered; the pushed error is the sole sign that
        // the rest are missing.
        fail(context, kazNoMemory);
    }
    return count;
}

}  // namespace

DEFKIT_API uint16_t _KAZUER(yvContext* context, const kazEventProcPair* pairs, uint16_t count) {
    return register_pairs(context, &SerState::procedures, pairs, count, &kazEventProcPair::procedure);
}

DEFKIT_API uint16_t _KAZUEAR(yvContext* context, const kazEventArgPair* pairs, uint16_t count) {
    return register_pairs(context, &SerState::arguments, pairs, count, &kazEventArgPair::argument);
}
