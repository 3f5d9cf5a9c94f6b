// Helpers of the terminal-definition sources: case copies, the string hash, typed reads of nodes and the memory
// of name lists.
#include "internal.h"

#include <viewkit/viewkit.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace defkit::termdef {
namespace {

// A fixed permutation of 0..255 for the string hash: sixteen chosen values, then the rest in ascending order.
constexpr std::array<uint8_t, 256> hash_permutation = [] {
    constexpr uint8_t head[] = {159, 172, 121, 230, 247, 221, 173, 235, 47, 181, 76, 253, 8, 60, 81, 250};
    std::array<uint8_t, 256> table{};
    std::array<bool, 256> used{};
    size_t n = 0;
    // The chosen values are distinct, so marking them as used and appending the unused ones fills
    // exactly 256 slots. A repeated head value would break the permutation.
    for (uint8_t value : head) table[n++] = value, used[value] = true;
    for (int value = 0; value < 256; ++value)
        if (!used[size_t(value)]) table[n++] = uint8_t(value);
    return table;
}();

// Rows must end with a null name and stand in ascending byte order of their names, because the
// search is binary. The match is exact, so callers bring the name into the table's case first.
template <typename Row>
const Row* find_row(const Row* rows, std::string_view name) {
    const Row* end = rows;
    while (end->name) ++end;
    const Row* row = std::lower_bound(rows, end, name,
                                      [](const Row& r, std::string_view n) { return std::string_view(r.name) < n; });
    // lower_bound gives the first row not below the name, which may be a different name or the end
    // row, hence both tests.
    return row != end && std::string_view(row->name) == name ? row : nullptr;
}

}  // namespace

State* layer_of(yvContext* context) {
    return context ? static_cast<State*>(context->slot[yvSlotTerminal]) : nullptr;
}

std::string platform_name() {
    const char* name = nullptr;
    return _YVTPFGN(nullptr, uint16_t(_UIAPQP()), &name) == 0 ? name : "";
}

// Changes a to z alone, whatever the locale; bytes outside ASCII pass through.
std::string upper_copy(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string lower_copy(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool equal_in_any_case(std::string_view a, std::string_view b) {
    return lower_copy(a) == lower_copy(b);
}

// Each byte is XORed into the running value, which then goes through the permutation, so the order
// of the characters matters. Empty text gives 0. For "a" (97) the result is hash_permutation[97],
// which is 86: slot 97 holds the 82nd of the ascending values, and five chosen ones lie below 86.
// Case counts too.
uint8_t string_hash(std::string_view text) {
    uint8_t h = 0;
    for (char c : text) h = hash_permutation[uint8_t(h ^ uint8_t(c))];
    return h;
}

const yvtKeyName* find_standard_key(std::string_view upper_name) {
    return find_row(_YVTKSKP, upper_name);
}
const yvtModifierName* find_modifier(std::string_view upper_name) {
    return find_row(_YVTKMDP, upper_name);
}

uint16_t node_type(yvContext* context, kazNode* node, const char* path) {
    return node ? _KAZNTY(context, node, path) : uint16_t(kazTypeNone);
}

// An absent node or another type gives nullopt, while an empty text gives an empty string; callers
// rely on that difference. The copy ends at the first NUL or at the reported length, and the
// library's buffer is released here.
std::optional<std::string> read_chars(yvContext* context, kazNode* node, const char* path) {
    if (node_type(context, node, path) != kazTypeChars) return std::nullopt;
    uint32_t length = 0;
    char* text = nullptr;
    if (_KAZNGCH(context, node, path, &length, &text) != 0) return std::nullopt;
    std::string out = text ? std::string(text, strnlen(text, length)) : std::string();
    _KAZCFR(context, text);
    return out;
}

// Accepts both text types. Plain characters report charset 0; a string node reports its own
// charset and keeps its full length, including embedded NULs.
std::optional<std::string> read_text(yvContext* context, kazNode* node, const char* path, uint16_t* charset) {
    if (auto chars = read_chars(context, node, path)) {
        if (charset) *charset = 0;
        return chars;
    }
    if (node_type(context, node, path) != kazTypeString) return std::nullopt;
    yvString text{};
    if (_KAZNGSG(context, node, path, &text) != 0) return std::nullopt;
    std::string out = text.text ? std::string(text.text, text.length) : std::string();
    if (charset) *charset = text.charset;
    _KAZCFR(context, text.text);
    return out;
}

// The view points into the node's own name, so it must not outlive the node.
std::string_view name_of(const kazNode* node) {
    return node && node->name ? std::string_view(node->name->text) : std::string_view();
}

// Walks upward and puts each name in front, leaving out top itself: c below b below a gives
// "a.b.c". A node equal to top gives an empty path.
std::string path_below(const kazNode* node, const kazNode* top) {
    std::string path;
    for (const kazNode* n = node; n && n != top; n = n->parent)
        path = std::string(name_of(n)) + (path.empty() ? "" : ".") + path;
    return path;
}

// Folds the wanted name but not the children's names, so a child is found just when its stored
// name is in lower case.
kazNode* child_named(kazNode* record, std::string_view name) {
    if (!record || record->type != kazTypeRecord) return nullptr;
    const std::string folded = lower_copy(name);
    for (kazNode* child = record->value.children.first; child; child = child->next)
        if (name_of(child) == folded) return child;
    return nullptr;
}

// The list's heap flag chooses the allocator, and list_release reads the same flag, so it must not
// change while blocks of the list are alive.
void* list_allocate(yvContext* context, const yvtNameList* list, size_t size) {
    void* block = list->heap ? _SYVMMAL(context, size) : _UIAPCAL(context, size);
    if (block) std::memset(block, 0, size);
    return block;
}

void list_release(yvContext* context, const yvtNameList* list, void* block) {
    if (!block) return;
    if (list->heap)
        _SYVMMFR(context, block);
    else
        _UIAPCFR(context, block);
}

char* copy_name(yvContext* context, std::string_view name) {
    auto* copy = static_cast<char*>(_KAZCAL(context, name.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    return copy;
}

}  // namespace defkit::termdef
