// Bind tables and bind-table lists: binding records or their packed form ("bindblob") read from resources and
// compiled into the support layer's key-binding tables, and the packing itself.
#include "internal.h"

#include <viewkit/viewkit.h>

#include <cstring>

namespace defkit::termdef {
namespace {

// Serves as the resource type and also as the name of the temporary node under the layer's root,
// as does the list type below.
constexpr const char* bind_table_type = "bindtable";
constexpr const char* bind_list_type = "btlist";
// Marks a packed entry without a command. pack_bindings writes it and unpack_bindings then leaves
// the value bit clear.
constexpr uint16_t no_command_value = 0xFFFF;
constexpr size_t counted_string_overhead = 12;  // length, charset, length again
// A value of 2 bytes and two empty counted strings of 12 bytes each, 26 bytes in all.
constexpr size_t smallest_entry = 2 + 2 * counted_string_overhead;

/// Reads the big-endian packed form with every length checked against what is left.
class BlobReader {
  public:
    // Borrows the bytes. The texts given by counted point into them too, so the block must outlive
    // both.
    BlobReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Cannot wrap below zero, because each read tests the rest before it moves the position on.
    size_t left() const { return size_ - at_; }
    bool u16(uint16_t& value) {
        if (left() < 2) return false;
        value = uint16_t(data_[at_] << 8 | data_[at_ + 1]);
        at_ += 2;
        return true;
    }
    bool u32(uint32_t& value) {
        if (left() < 4) return false;
        value = uint32_t(data_[at_]) << 24 | uint32_t(data_[at_ + 1]) << 16 | uint32_t(data_[at_ + 2]) << 8 |
                data_[at_ + 3];
        at_ += 4;
        return true;
    }
    /// A counted string; one whose trailing length differs from the leading one reads as empty.
    bool counted(std::string_view& text, uint16_t& charset) {
        uint32_t length = 0, set = 0, again = 0;
        // The length is compared with what is left, not added to the position, so a huge length
        // cannot overflow the test.
        if (!u32(length) || !u32(set) || length > left()) return false;
        std::string_view bytes(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        if (!u32(again)) return false;
        // A mismatch is no failure: the position has moved by the leading length, so the next
        // entry can still be read.
        text = again == length ? bytes : std::string_view();
        charset = uint16_t(set);
        return true;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void put_u16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    // Highest byte first: 0x01020304 is stored as 1, 2, 3, 4, the order that BlobReader::u32
    // expects.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// The text "ab" takes 14 bytes: length 2, the charset, the two characters, and length 2 again. The
// repeated length is what counted checks.
void put_counted(std::vector<uint8_t>& out, std::string_view text, uint16_t charset) {
    put_u32(out, uint32_t(text.size()));
    put_u32(out, charset);
    out.insert(out.end(), text.begin(), text.end());
    put_u32(out, uint32_t(text.size()));
}

/// Definitions handed to the compiler: their key arrays and names are the resource manager's blocks.
struct Definitions {
    yvContext* context;
    std::vector<yvBinding> bindings;

    // The mask tells what is owned, so a key or name bit may be set only once its block is there.
    // Running as a destructor, this also covers the early returns of the functions that fill the
    // bindings.
    ~Definitions() {
        for (yvBinding& b : bindings) {
            if (b.mask & yvBindingKeys) _KAZCFR(context, b.keys);
            if (b.mask & yvBindingName) _KAZCFR(context, b.name.text);
        }
    }
    yvBindTable* compile() {
        std::vector<yvBinding*> pointers;
        // The pointers lead into the vector, so they are gathered only now that it no longer
        // grows.
        for (yvBinding& b : bindings) pointers.push_back(&b);
        // Without bindings the mask is 0, which asks for a table that holds none.
        yvBindAttrs attributes{pointers.empty() ? 0u : uint32_t(yvBindAttrBindings), pointers.data(), pointers.size()};
        return _YVBNTC(context, &attributes);
    }
};

bool parse_keys(yvContext* context, std::string_view text, uint16_t charset, yvBinding& binding) {
    // uiString counts in a signed 16-bit field: 32767 characters still fit, 32768 would turn
    // negative. The caller sets the key bit once this has succeeded.
    if (text.empty() || text.size() > size_t(INT16_MAX)) return false;
    uiString string{text.data(), int16_t(text.size()), charset};
    return _YVTPRS(context, &string, &binding, nullptr, 0) == yvtOk;
}

bool copy_command_name(yvContext* context, std::string_view text, uint16_t charset, yvBinding& binding) {
    // An empty or overlong name is left out and still counts as success; false is kept for a
    // failed copy.
    if (text.empty() || text.size() >= yvMeasured) return true;
    char* copy = copy_name(context, text);
    if (!copy) return false;
    binding.name = yvString{copy, uint16_t(text.size()), charset};
    binding.mask |= yvBindingName;
    return true;
}

/// Finds or creates the root's node of a kind and reads the resource into it.
kazNode* read_resource(yvContext* context, State& state, kazFile* file, const char* family, const char* component,
                       const char* type) {
    if (!state.device || !family || !component) return nullptr;
    // Device "d", family "f" and component "c" give the resource name "d-f-c".
    std::string name = state.device.value() + "-" + family + "-" + component;
    kazNode* node = _KAZNFD(context, state.root, type);
    if (!node) node = _KAZNCT(context, state.root, type);
    if (!node) return nullptr;
    if (_KAZRGC(context, file, name.c_str(), type, node, "") != 0) {
        // Nothing may stay under the root after a failure. After success the caller destroys the
        // node once it has taken what it needs.
        _KAZNDY(context, state.root, type);
        return nullptr;
    }
    return node;
}

/// One element of a bind-table list: its packed form, else its binding records.
int element_table(yvContext* context, kazNode* element, yvBindTable** out) {
    *out = nullptr;
    // A packed form that cannot be unpacked is not final: the binding records are tried next. A
    // packed form with no entries succeeds and leaves the table null.
    if (node_type(context, element, "bindblob") == kazTypeBlob &&
        unpack_bindings(context, element, "bindblob", out) == 0)
        return 0;
    if (node_type(context, element, "bindings") != kazTypeList) return 1;
    return compile_binding_records(context, element, "bindings", out);
}

}  // namespace

int unpack_bindings(yvContext* context, kazNode* node, const char* path, yvBindTable** out) {
    *out = nullptr;
    if (node_type(context, node, path) != kazTypeBlob) return 1;
    uint32_t size = 0;
    void* bytes = nullptr;
    if (_KAZNGB(context, node, path, &size, &bytes) != 0) return 1;
    // Gives the bytes back on each way out, and only at the end of the function, since the key and
    // name texts point into them.
    struct Release {
        yvContext* context;
        void* bytes;
        ~Release() { _KAZCFR(context, bytes); }
    } release{context, bytes};
    // Null bytes count as size 0, so the first read fails and the result is 1.
    BlobReader reader(static_cast<const uint8_t*>(bytes), bytes ? size : 0);
    uint32_t stored = 0;
    if (!reader.u32(stored)) return 1;
    const uint16_t count = uint16_t(stored);
    if (count == 0) return 0;
    // Tested before anything is reserved: a count of 3 needs at least 78 bytes, so a wrong count
    // in a short block is turned away early.
    if (size_t(count) * smallest_entry > reader.left()) return 1;
    Definitions definitions{context, {}};
    definitions.bindings.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        // The entry joins the vector before it is filled, so the destructor releases its blocks if
        // a later step returns.
        yvBinding& binding = definitions.bindings.emplace_back();
        uint16_t value = 0, charset = 0, name_charset = 0;
        std::string_view keys, name;
        if (!reader.u16(value) || !reader.counted(keys, charset) || !reader.counted(name, name_charset)) return 1;
        if (value != no_command_value) {
            binding.value = value;
            binding.mask |= yvBindingValue;
        }
        // Keys that cannot be parsed leave only their bit clear and the entry stays, whereas
        // compile_binding_records drops such a record.
        if (parse_keys(context, keys, charset, binding)) binding.mask |= yvBindingKeys;
        if (!copy_command_name(context, name, name_charset, binding)) return yvBindNoMemory;
    }
    *out = definitions.compile();
    return *out ? 0 : 1;
}

// A record needs a 16-bit "action" and a "binding" text that parses; others are skipped without an
// error. A missing list, or one with no usable record, still goes to the compiler as an empty set.
int compile_binding_records(yvContext* context, kazNode* node, const char* path, yvBindTable** out) {
    *out = nullptr;
    kazNode* list = _KAZNFD(context, node, path);
    Definitions definitions{context, {}};
    for (kazNode* element = list && list->type == kazTypeList ? list->value.children.first : nullptr; element;
         element = element->next) {
        uint16_t value = 0, charset = 0;
        if (node_type(context, element, "action") != kazTypeU16 || _KAZNGU2(context, element, "action", &value) != 0)
            continue;
        auto text = read_text(context, element, "binding", &charset);
        if (!text) continue;
        yvBinding binding{};
        if (!parse_keys(context, *text, charset, binding)) continue;
        binding.mask = yvBindingKeys | yvBindingValue;
        binding.value = value;
        // Stored before the description is read, so the destructor already owns the keys if
        // copying the name fails. The name then has to go to the stored copy and not to the local
        // one.
        definitions.bindings.push_back(binding);
        uint16_t name_charset = 0;
        if (node_type(context, element, "description") == kazTypeString)
            if (auto name = read_text(context, element, "description", &name_charset))
                if (!copy_command_name(context, *name, name_charset, definitions.bindings.back())) return 1;
    }
    *out = definitions.compile();
    return *out ? 0 : 1;
}

// Each record yields one entry, even an incomplete one: a missing action becomes 0xFFFF and a
// missing text an empty string. Nothing is stored for an empty list, which gives 1.
int pack_bindings(yvContext* context, kazNode* source, kazNode* target, const char* path) {
    if (!source || source->type != kazTypeList) return 1;
    // Four bytes are kept free for the count, which is known only after the loop.
    std::vector<uint8_t> packed(4, 0);
    uint32_t count = 0;
    try {
        for (kazNode* element = source->value.children.first; element; element = element->next, ++count) {
            uint16_t value = no_command_value;
            if (node_type(context, element, "action") == kazTypeU16) _KAZNGU2(context, element, "action", &value);
            put_u16(packed, value);
            uint16_t charset = 0;
            auto binding = read_text(context, element, "binding", &charset);
            put_counted(packed, binding ? *binding : std::string_view(), binding ? charset : 0);
            charset = 0;
            std::optional<std::string> name;
            if (node_type(context, element, "description") == kazTypeString)
                name = read_text(context, element, "description", &charset);
            put_counted(packed, name ? *name : std::string_view(), name ? charset : 0);
        }
    } catch (const std::bad_alloc&) {
        return yvBindNoMemory;
    }
    if (count == 0) return 1;
    // Fills in the count, highest byte first: 3 becomes 0, 0, 0, 3.
    for (int i = 0; i < 4; ++i) packed[size_t(i)] = uint8_t(count >> (24 - 8 * i));
    return _KAZNSB(context, target, path, uint32_t(packed.size()), packed.data()) ? 0 : 1;
}

int load_bind_table_list(yvContext* context, kazFile* file, const char* family, const char* component,
                         yvtNameList* list) {
    State* state = layer_of(context);
    // The list must come in empty, since its arrays are replaced below and tables already in it
    // would be lost.
    if (!state || !list || list->count) return 1;
    kazNode* node = read_resource(context, *state, file, family, component, bind_list_type);
    if (!node) return 1;
    int result = 0;
    // A node that is no list counts as -1 and fails, whereas an empty list succeeds with count 0.
    const int32_t count = node->type == kazTypeList ? _KAZNNC(context, node, nullptr) : -1;
    if (count < 0) result = 1;
    if (count > 0) {
        list->names = static_cast<char**>(list_allocate(context, list, size_t(count) * sizeof(char*)));
        list->tables = static_cast<yvBindTable**>(list_allocate(context, list, size_t(count) * sizeof(yvBindTable*)));
        if (!list->names || !list->tables) result = 1;
        for (kazNode* element = node->value.children.first; element && result == 0; element = element->next) {
            auto name = read_chars(context, element, "name");
            yvBindTable* table = nullptr;
            if (!name || element_table(context, element, &table) != 0) {
                result = 1;
                break;
            }
            list->names[list->count] = copy_name(context, *name);
            list->tables[list->count] = table;
            // Counted before the name is tested, so that free_bind_table_list also reaches the
            // table of an entry whose name could not be copied.
            ++list->count;
            if (!list->names[list->count - 1]) result = 1;
        }
    }
    _KAZNDY(context, state->root, bind_list_type);
    // A single bad element discards the whole list. An empty result is released as well, so no
    // arrays stay behind a count of 0.
    if (result != 0 || list->count == 0) free_bind_table_list(context, list);
    return result;
}

void free_bind_table_list(yvContext* context, yvtNameList* list) {
    for (uint16_t i = 0; i < list->count; ++i) {
        // An element whose packed form has no entries has a name but no table.
        if (list->tables[i]) _YVBNTD(context, list->tables[i]);
        _KAZCFR(context, list->names[i]);
    }
    list_release(context, list, list->names);
    list_release(context, list, list->tables);
    list->names = nullptr;
    list->tables = nullptr;
    // With the count at 0 and the arrays cleared, the list can be released again or loaded anew.
    list->count = 0;
}

}  // namespace defkit::termdef

using namespace defkit::termdef;

DEFKIT_API int _YVTBTL(yvContext* context, kazFile* file, const char* family, const char* component,
                       yvBindTable** out_table) {
    if (!out_table) return 1;
    *out_table = nullptr;
    State* state = layer_of(context);
    if (!state) return 1;
    kazNode* node = read_resource(context, *state, file, family, component, bind_table_type);
    if (!node) return 1;
    // Stays 1 when the node is neither a blob nor a list. The node itself is the data here, hence
    // the null paths below.
    int result = 1;
    if (node->type == kazTypeBlob)
        result = unpack_bindings(context, node, nullptr, out_table);
    else if (node->type == kazTypeList)
        result = compile_binding_records(context, node, nullptr, out_table);
    _KAZNDY(context, state->root, bind_table_type);
    // An empty packed form unpacks without error but gives no table, which is a failure for a
    // caller who asked for one.
    return result == 0 && *out_table ? 0 : 1;
}

DEFKIT_API int _YVTBTLL(yvContext* context, kazFile* file, const char* family, const char* component,
                        yvtNameList* list) {
    return load_bind_table_list(context, file, family, component, list);
}

DEFKIT_API int _YVTBTLI(yvContext*, const yvtNameList* list, const char* name, yvBindTable** out_table) {
    if (out_table) *out_table = nullptr;
    if (!list || !name) return 1;
    for (uint16_t i = 0; i < list->count; ++i)
        if (std::strcmp(list->names[i], name) == 0) {
            if (out_table) *out_table = list->tables[i];
            return 0;
        }
    return 1;
}

DEFKIT_API int _YVTBTLF(yvContext* context, yvtNameList* list) {
    if (list) free_bind_table_list(context, list);
    return 0;
}
