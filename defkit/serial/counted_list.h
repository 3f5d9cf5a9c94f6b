// Counted lists: a count key beside a list of that many elements, as list controls keep their items and
// selections. On loading the count only bounds the walk: what the list really holds is what is read.
#pragma once

#include "key_table.h"

namespace defkit::serial {

/// Writes `count` under count_key, then the list list_key created empty with one element per entry: 0, or
/// `failure` when a node cannot be made.
int save_text_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key, uint16_t count,
                   const uiString* items, int failure);
int save_word_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key, uint16_t count,
                   const uint16_t* items, int failure);

enum class ListLoad { Absent, Loaded, NoMemory };

/// Reads the count (a word) and then at most that many elements from the list's first on, up to the first that
/// is missing or of another type, into a new array (_KAZCAL) with NUL-terminated texts. Absent when the count is
/// missing or 0 (nothing changes); NoMemory with kazNoMemory pushed and nothing left allocated.
ListLoad load_text_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key,
                        uint16_t& count, uiString*& items);
ListLoad load_word_list(yvContext* context, kazNode* record, const char* count_key, const char* list_key,
                        uint16_t& count, uint16_t*& items);

/// Frees the texts and the array that load_text_list made, and empties the list: the last free's result.
int free_text_list(yvContext* context, uint16_t& count, uiString*& items);
int free_word_list(yvContext* context, uint16_t& count, uint16_t*& items);

}  // namespace defkit::serial
