// The class registry: each view class's save and load operations, found by the class's name.
#include "internal.h"

#include <cstring>

namespace defkit::serial {
namespace {

/// The slots of kazClassOps with their mask bits, so that set and get copy them through one walk.
struct Slot {
    // Keeps a hashed table of view-class names in the per-context serialiser state and hands out
    // the operations stored under them. Setting and getting share one masked copy, so a caller can
    // change or read some slots and leave the others alone. The functions that start from a view
    // class first ask the toolkit for its name and then use the same lookup. Names borrowed from
    // the toolkit stay valid until its free call, which fixes the order of steps in those
    // functions.
    uint32_t bit;
    void (*copy)(kazClassOps& to, const kazClassOps& from);
};

constexpr Slot slots[] = {
    {kazOpSaveView, [](kazClassOps& to, const kazClassOps& from) { to.save_view = from.save_view; }},
    {kazOpSaveAttrs, [](kazClassOps& to, const kazClassOps& from) { to.save_attributes = from.save_attributes; }},
    {kazOpLoadView, [](kazClassOps& to, const kazClassOps& from) { to.load_view = from.load_view; }},
    {kazOpLoadFixUp, [](kazClassOps& to, const kazClassOps& from) { to.load_fix_up = from.load_fix_up; }},
    {kazOpLoadAttrs, [](kazClassOps& to, const kazClassOps& from) { to.load_attributes = from.load_attributes; }},
    {kazOpRecordSize, [](kazClassOps& to, const kazClassOps& from) { to.record_size = from.record_size; }},
    {kazOpFreeAttrs, [](kazClassOps& to, const kazClassOps& from) { to.free_attributes = from.free_attributes; }},
};

// Copies the chosen slots and not the mask field itself: with kazOpSaveView and kazOpFreeAttrs
// set, two of the seven slots change. An entry's own mask therefore says nothing about which slots
// are filled.
void copy_slots(kazClassOps& to, const kazClassOps& from, uint32_t mask) {
    for (const Slot& slot : slots)
        if (mask & slot.bit) slot.copy(to, from);
}

/// A given name matches an entry when its first n characters are the entry's n characters. The lengths must
/// agree too, so that "radio" never finds "radiobox" nor reads past a shorter name.
ClassEntry* find_entry(SerState& ser, std::string_view name) {
    for (ClassEntry& entry : ser.classes[class_name_hash(name) % class_buckets])
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

// The result points at the live registry entry, not at a copy, and is null both for an unknown
// name and for a context without serialiser state.
ClassEntry* find_class(yvContext* context, std::string_view name) {
    SerState* ser = ser_state(context);
    return ser ? find_entry(*ser, name) : nullptr;
}

}  // namespace defkit::serial

using namespace defkit;
using namespace defkit::serial;

DEFKIT_API int _KAZUCSS(yvContext* context, const uiString* name, const kazClassOps* ops) {
    SerState* ser = ser_state(context);
    if (!ser || !name || !ops) return 1;
    std::string_view text = text_of(name);
    ClassEntry* entry = find_entry(*ser, text);
    // A known name keeps its entry and charset, and the new operations are laid over the old ones.
    // A new entry starts with empty operations, so slots outside the mask stay null.
    if (!entry) {
        try {
            auto& bucket = ser->classes[class_name_hash(text) % class_buckets];
            bucket.push_front(ClassEntry{std::string(text), name->charset, {}});
            entry = &bucket.front();
        } catch (const std::bad_alloc&) {
            return fail(context, kazNoMemory);
        }
    }
    copy_slots(entry->ops, *ops, ops->mask);
    return 0;
}

DEFKIT_API int _KAZUCSG(yvContext* context, const uiString* name, kazClassOps* ops) {
    if (!ops) return 1;
    ClassEntry* entry = find_class(context, text_of(name));
    if (!entry) {
        *ops = kazClassOps{ops->mask, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr};
        return fail(context, kazSerNoClass);
    }
    copy_slots(*ops, entry->ops, ops->mask);
    return 0;
}

DEFKIT_API int _KAZUVCN(yvContext* context, uiViewClass* view_class, uiString* name) {
    if (!name) return 1;
    uiVcAttrs attributes{};
    attributes.mask = uiVcName;
    if (_UIVCG(context, view_class, &attributes) != uiOk) return fail(context, kazToolkitFailed);
    std::string_view text = text_of(&attributes.name);
    // The copy is needed because the toolkit's text is released below. For "radio" it takes 6
    // bytes, while the length reported is 5.
    auto* copy = static_cast<char*>(_KAZCAL(context, text.size() + 1));
    if (!copy) {
        _UIVCF(context, &attributes);
        fail(context, kazNoMemory);
        return 1;
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    name->text = copy;
    name->length = static_cast<int16_t>(text.size());
    // Has to be read before _UIVCF releases the attributes.
    name->charset = attributes.name.charset;
    _UIVCF(context, &attributes);
    return 0;
}

DEFKIT_API void _KAZUVWFR(yvContext* context, uiViewClass* view_class, void* attributes) {
    uiVcAttrs class_attributes{};
    class_attributes.mask = uiVcName;
    if (_UIVCG(context, view_class, &class_attributes) != uiOk) return;
    // The lookup comes before the release because the name it compares still belongs to the
    // toolkit. The entry found does not depend on that text.
    ClassEntry* entry = find_class(context, text_of(&class_attributes.name));
    _UIVCF(context, &class_attributes);
    if (entry && entry->ops.free_attributes) entry->ops.free_attributes(context, attributes);
}

DEFKIT_API uint16_t _KAZUDCS(yvContext* context) {
    uiAppAttrs attributes{};
    attributes.mask = uiAppDefaultCharset;
    if (_UIAPG(context, &attributes) == uiOk && (attributes.mask & uiAppDefaultCharset)) {
        uint16_t charset = attributes.default_charset;
        // The charset is copied out first, then the attributes are freed. If the toolkit has no
        // value to give, the fallback below answers.
        _UIAPF(context, &attributes);
        return charset;
    }
    return _KAZYGDC(context);
}
