// What the terminal-definition sources share: the layer's state in context slot 3, the loaded terminal
// definition behind its public record, node helpers and the list loaders. Nothing here is exported.
#pragma once

#include <defkit/defkit.h>
#include <defkit/termdef.h>

#include "../resmgr/internal.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct yvtKeyHashNode {
    const char* name;
    uint8_t code;
    yvtKeyHashNode* next;
};

namespace defkit::termdef {

/// The public record of a loaded terminal definition and the storage its pointers lead into.
struct TermDef {
    yvtTermDef record{};
    std::deque<std::string> texts;
    std::vector<char*> cotx, coty;
    std::vector<uint8_t> charsets;
    std::vector<yvtDeviceAttribute> attributes;
    std::vector<yvtTermKey> keys;
    std::vector<yvtModifier> modifiers;
    std::vector<yvtAttributeSummary> summary;
    std::deque<yvtKeyHashNode> hash_nodes;
    bool summary_built = false;

    char* keep(std::string text) { return texts.emplace_back(std::move(text)).data(); }
};

struct State {
    uint16_t references = 1;
    std::optional<std::string> device;
    std::string file_path;
    yvtNameList* bind_tables = nullptr;  // heap arrays
    yvtNameList* attributes = nullptr;
    std::unique_ptr<TermDef> definition;
    kazNode* root = nullptr;
    std::string class_path;  // the platform name, then platform.path-of-the-device-node
};

State* layer_of(yvContext* context);
/// The platform's name for the toolkit's platform code ("windows" here).
std::string platform_name();

std::string upper_copy(std::string_view text);
std::string lower_copy(std::string_view text);
bool equal_in_any_case(std::string_view a, std::string_view b);
/// The string hash of key names and action names (0 to 255).
uint8_t string_hash(std::string_view text);
const yvtKeyName* find_standard_key(std::string_view upper_name);
const yvtModifierName* find_modifier(std::string_view upper_name);

/// A char text (without its NUL); nullopt when absent or of another type.
std::optional<std::string> read_chars(yvContext* context, kazNode* node, const char* path);
/// A char text (charset 0) or a text with character set; nullopt when neither.
std::optional<std::string> read_text(yvContext* context, kazNode* node, const char* path, uint16_t* charset);
uint16_t node_type(yvContext* context, kazNode* node, const char* path);
std::string_view name_of(const kazNode* node);
/// The dotted path of `node` below its ancestor `top` (empty for top itself).
std::string path_below(const kazNode* node, const kazNode* top);
/// The child of a record named `name` (node names are stored folded to lower case).
kazNode* child_named(kazNode* record, std::string_view name);

/// Blocks of a name list's arrays: client memory, or the context's heap for the layer's own lists.
void* list_allocate(yvContext* context, const yvtNameList* list, size_t size);
void list_release(yvContext* context, const yvtNameList* list, void* block);
char* copy_name(yvContext* context, std::string_view name);

/// The packed binding set at node.path compiled: 0 with a table, or with null for a set of no bindings; 1 for
/// no blob, a damaged one or one the compiler refuses; 12 for memory.
int unpack_bindings(yvContext* context, kazNode* node, const char* path, yvBindTable** out);
/// The binding records of the list at node.path compiled: 0 with a table (empty for no usable record), 1.
int compile_binding_records(yvContext* context, kazNode* node, const char* path, yvBindTable** out);
/// Packs the list of binding records at source into a blob at target.path: 0, 1 (nothing packed or stored), 12.
int pack_bindings(yvContext* context, kazNode* source, kazNode* target, const char* path);
int load_bind_table_list(yvContext* context, kazFile* file, const char* family, const char* component,
                         yvtNameList* list);
void free_bind_table_list(yvContext* context, yvtNameList* list);
int load_attribute_list(yvContext* context, uiColormap* colormap, kazFile* file, const char* name, yvtNameList* list);
void free_attribute_list(yvContext* context, yvtNameList* list);
int find_attribute(const yvtNameList* list, const char* name, yvtLogicalAttr* out);

void free_definition(yvContext* context, State& state);

}  // namespace defkit::termdef

namespace defkit::termdef {

/// Replaces the report's text by the header line of `code`, then adds its message line (and, for a binding that
/// does not parse, the line naming the word `token`, or saying there was none). Texts come from the message
/// file, else the built-in ones; only "%s" is replaced, by the arguments in order.
void report_failure(yvContext* context, yvtReport* report, int code, const std::vector<std::string>& arguments,
                    const std::string& device, const std::string& family, const std::string* token);

}  // namespace defkit::termdef
