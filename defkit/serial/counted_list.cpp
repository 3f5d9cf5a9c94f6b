// Counted lists of texts and of words.
#include "counted_list.h"

namespace defkit::serial {
namespace {

constexpr const char* list_tail = "@tail";

kazNode* start_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key, uint16_t count) {
    if (!_KAZNSUW(context, record, count_key, count)) return nullptr;
    return _KAZNCL(context, record, list_key);
}

/// The count to read, or 0 when the list is not to be read.
uint16_t stored_count(yvContext* context, kazNode* record, const char* count_key) {
    uint16_t count = 0;
    if (_KAZNGUW(context, record, count_key, &count) != 0) return 0;
    return count;
}

template <typename Element>
Element* allocate_array(yvContext* context, uint16_t count) {
    auto* array = static_cast<Element*>(_KAZCAL(context, sizeof(Element) * count));
    if (!array) fail(context, kazNoMemory);
    return array;
}

}  // namespace

int save_text_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key, uint16_t count,
                   const uiString* items, int failure) {
    kazNode* list = start_list(context, record, count_key, list_key, count);
    if (!list) return failure;
    Walk walk{context, nullptr, failure};
    for (uint16_t i = 0; i < count; ++i)
        if (!items || !detail::write_text(walk, list, list_tail, NodeKind::String, items[i])) return failure;
    return 0;
}

int save_word_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key, uint16_t count,
                   const uint16_t* items, int failure) {
    kazNode* list = start_list(context, record, count_key, list_key, count);
    if (!list) return failure;
    for (uint16_t i = 0; i < count; ++i)
        if (!items || !_KAZNSUW(context, list, list_tail, items[i])) return failure;
    return 0;
}

ListLoad load_text_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key,
                        uint16_t& count, uiString*& items) {
    uint16_t wanted = stored_count(context, record, count_key);
    if (wanted == 0) return ListLoad::Absent;
    auto* array = allocate_array<uiString>(context, wanted);
    if (!array) return ListLoad::NoMemory;
    uint16_t read = 0;
    Walk walk{context, nullptr, 0};
    kazNode* list = _KAZNFD(context, record, list_key);
    for (kazNode* element = list ? _KAZNFD(context, list, "@first") : nullptr; element && read < wanted;
         element = _KAZNFD(context, element, "@next")) {
        bool no_memory = false;
        array[read] = uiString{};
        if (!detail::read_text(walk, element, nullptr, NodeKind::String, array[read], no_memory)) {
            if (!no_memory) break;
            uint16_t made = read;
            free_text_list(context, made, array);
            return ListLoad::NoMemory;
        }
        ++read;
    }
    count = read;
    items = array;
    return ListLoad::Loaded;
}

ListLoad load_word_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key,
                        uint16_t& count, uint16_t*& items) {
    uint16_t wanted = stored_count(context, record, count_key);
    if (wanted == 0) return ListLoad::Absent;
    auto* array = allocate_array<uint16_t>(context, wanted);
    if (!array) return ListLoad::NoMemory;
    uint16_t read = 0;
    kazNode* list = _KAZNFD(context, record, list_key);
    for (kazNode* element = list ? _KAZNFD(context, list, "@first") : nullptr; element && read < wanted;
         element = _KAZNFD(context, element, "@next")) {
        if (_KAZNGUW(context, element, nullptr, &array[read]) != 0) break;
        ++read;
    }
    count = read;
    items = array;
    return ListLoad::Loaded;
}

int free_text_list(yvContext* context, uint16_t& count, uiString*& items) {
    int result = 0;
    if (!items) {
        count = 0;
        return 0;
    }
    for (uint16_t i = 0; i < count; ++i)
        if (items[i].text) result = _KAZCFR(context, const_cast<char*>(items[i].text));
    result = _KAZCFR(context, items);
    items = nullptr;
    count = 0;
    return result;
}

int free_word_list(yvContext* context, uint16_t& count, uint16_t*& items) {
    int result = items ? _KAZCFR(context, items) : 0;
    items = nullptr;
    count = 0;
    return result;
}

}  // namespace defkit::serial
