// The terminal definition: a "termdef" resource named after the device, read into a record whose texts have their
// escapes decoded, with its key table hashed by name and its modifier bindings resolved to key records.
#include "internal.h"

#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>

namespace defkit::termdef {
namespace {

constexpr const char* termdef_type = "termdef";
constexpr const char* termdef_node = "termdef";
constexpr char escape_character = 27;
// Key codes are stored in a uint8_t, so a higher code would wrap and collide with another key.
constexpr int user_key_code_limit = 255;
constexpr size_t longest_standard_name = 15;

/// A failure of the load, with its code.
struct Failed {
    // Thrown by the helpers below and turned into a return value by load_definition, so it does
    // not leave this source.
    int code;
};

/// "\e" becomes ESC and "^" before a letter that letter's control character; everything else stays.
std::string decode_escapes(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            if (text[i + 1] == 'e') {
                out += escape_character;
                ++i;
                continue;
            }
            // Any other escaped character is copied together with its backslash, and both are
            // passed over. That keeps "\x" and "\y" for mark_positions, and keeps "\^a" from
            // becoming a control character.
            out += c;
            out += text[++i];
            continue;
        }
        if (c == '^' && i + 1 < text.size()) {
            char next = text[i + 1];
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                // Clearing bit 0x20 folds to upper case, and subtracting 64 gives the control
                // code: 'c' is 99, becomes 67, then 3.
                out += char((next & ~0x20) - 64);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

/// Replaces each backslash followed by `first` or `second` with "#" and stores the position of that "#".
void mark_positions(std::string& text, char first, uint8_t* first_at, char second, uint8_t* second_at) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Positions are counted in the output, so earlier replacements are already taken into
        // account. ESC followed by "[\y;\xH" becomes ESC followed by "[#;#H", with y at 2 and x at
        // 4, counting ESC as 0. Positions above 255 are stored as 255.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == first || text[i + 1] == second)) {
            uint8_t* at = text[i + 1] == first ? first_at : second_at;
            *at = uint8_t(std::min<size_t>(out.size(), 255));
            out += '#';
            ++i;
            continue;
        }
        out += text[i];
    }
    text = out;
}

// Text that does not fit together with its NUL fails the load instead of being cut.
void copy_field(char* field, size_t size, std::string_view text) {
    if (text.size() >= size) throw Failed{1};
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

// Fills a TermDef from the resource tree. The record handed to callers points into vectors and
// texts owned by the TermDef, so it is valid just as long as that object. A fault throws Failed
// and leaves the TermDef half filled, to be discarded.
class Loader {
  public:
    Loader(yvContext* context, kazNode* node, TermDef& out) : context_(context), node_(node), def_(out) {}

    // keys() must come before modifiers(), which looks up its bindings in the hash table that
    // keys() builds.
    void run() {
        attributes();
        terminal();
        languages();
        keys();
        modifiers();
        // The vectors' addresses are taken after all parts are loaded, because a later push_back
        // could move the elements. Empty vectors are given as null.
        auto& r = def_.record;
        r.cotx_count = uint16_t(def_.cotx.size());
        r.cotx = def_.cotx.empty() ? nullptr : def_.cotx.data();
        r.coty_count = uint16_t(def_.coty.size());
        r.coty = def_.coty.empty() ? nullptr : def_.coty.data();
        r.attributes = def_.attributes.empty() ? nullptr : def_.attributes.data();
        r.attribute_count = uint16_t(def_.attributes.size());
        r.keys = def_.keys.empty() ? nullptr : def_.keys.data();
        r.key_count = uint16_t(def_.keys.size());
        r.modifiers = def_.modifiers.empty() ? nullptr : def_.modifiers.data();
        r.modifier_count = uint16_t(def_.modifiers.size());
    }

  private:
    kazNode* required(const char* path, uint16_t type) {
        kazNode* node = _KAZNFD(context_, node_, path);
        if (!node || node->type != type) throw Failed{1};
        return node;
    }
    // An empty text counts as missing here, unlike in read_chars.
    std::string required_text(kazNode* node, const char* path) {
        auto text = read_chars(context_, node, path);
        if (!text || text->empty()) throw Failed{1};
        return *text;
    }
    char* optional_text(kazNode* node, const char* path) {
        auto text = read_chars(context_, node, path);
        return text ? def_.keep(decode_escapes(*text)) : nullptr;
    }
    // The output is written just when the node exists with this exact type and can be read.
    // Callers rely on the old value staying otherwise.
    bool u8(kazNode* node, const char* path, uint8_t* out) {
        return node_type(context_, node, path) == kazTypeU8 && _KAZNGU1(context_, node, path, out) == 0;
    }
    // An absent node or another type counts as false, and any nonzero value becomes 1.
    uint16_t flag(kazNode* node, const char* path) {
        uint16_t value = 0;
        if (node_type(context_, node, path) == kazTypeBool) _KAZNGBO(context_, node, path, &value);
        return value ? 1 : 0;
    }

    // The order of the list is kept, since _YVTCPND hands out positions in it as indexes.
    void attributes() {
        kazNode* list = required("attributes", kazTypeList);
        for (kazNode* element = list->value.children.first; element; element = element->next) {
            yvtDeviceAttribute entry{};
            copy_field(entry.name, sizeof entry.name, required_text(element, "attribute"));
            // Escapes are decoded before the copy, so the size limit applies to the decoded bytes.
            copy_field(entry.encoding, sizeof entry.encoding, decode_escapes(required_text(element, "encoding")));
            def_.attributes.push_back(entry);
        }
    }

    // The list may be absent, but a node of another type or an element that is not character text
    // fails the load.
    void strings(kazNode* terminal, const char* path, std::vector<char*>& out) {
        kazNode* list = _KAZNFD(context_, terminal, path);
        if (!list) return;
        if (list->type != kazTypeList) throw Failed{1};
        for (kazNode* element = list->value.children.first; element; element = element->next) {
            auto text = read_chars(context_, element, nullptr);
            if (!text) throw Failed{1};
            out.push_back(def_.keep(decode_escapes(*text)));
        }
    }

    void terminal() {
        kazNode* t = required("terminal", kazTypeRecord);
        auto& r = def_.record;
        const struct {
            const char* name;
            uint8_t* field;
        } numbers[] = {{"version", &r.version},   {"ncolumns", &r.ncolumns}, {"nlines", &r.nlines},
                       {"cooffset", &r.cooffset}, {"costyle", &r.costyle},   {"persist", &r.persist}};
        // Results are ignored on purpose of leniency: a number that is absent or of another type
        // keeps the record's initial value.
        for (const auto& n : numbers) u8(t, n.name, n.field);
        // Depends on costyle, so the numbers have to be read before this point. For other styles
        // both vectors stay empty and the record gets null pointers.
        if (r.costyle == 2) {
            strings(t, "cotx", def_.cotx);
            strings(t, "coty", def_.coty);
        }
        const struct {
            const char* name;
            char** field;
        } escapes[] = {
            {"termset", &r.termset},           {"termreset", &r.termreset},     {"clear_screen", &r.clear_screen},
            {"clear_to_eol", &r.clear_to_eol}, {"cursor_left", &r.cursor_left}, {"cursor_right", &r.cursor_right},
            {"cursor_up", &r.cursor_up},       {"cursor_down", &r.cursor_down}, {"goto_xy", &r.goto_xy},
            {"scroll_rg", &r.scroll_rg},       {"scroll_up", &r.scroll_up},     {"scroll_down", &r.scroll_down},
            {"graph_on", &r.graph_on},         {"graph_off", &r.graph_off}};
        for (const auto& e : escapes) *e.field = optional_text(t, e.name);
        // Works on texts whose escapes are already decoded; the parameter markers survived that
        // step with their backslashes.
        rewrite(&r.goto_xy, 'x', &r.goto_xy_x, 'y', &r.goto_xy_y);
        rewrite(&r.scroll_rg, 't', &r.win_top, 'b', &r.win_bot);
        // Read after the rewriting, so an explicit number in the resource overrides the position
        // found from a marker, and an absent one leaves that position in place.
        u8(t, "win_top", &r.win_top);
        u8(t, "win_bot", &r.win_bot);
        u8(t, "goto_xy_x", &r.goto_xy_x);
        u8(t, "goto_xy_y", &r.goto_xy_y);
        r.box_scrnsup = uint8_t(flag(t, "box_scrnsup"));
        box(t, "box_screen", r.box_screen);
        box(t, "box_print", r.box_print);
    }

    // An absent text stays null and its positions are left as they were.
    void rewrite(char** text, char first, uint8_t* first_at, char second, uint8_t* second_at) {
        if (!*text) return;
        std::string value = *text;
        mark_positions(value, first, first_at, second, second_at);
        *text = def_.keep(value);
    }

    // Copies at most yvtBoxSize bytes and adds no terminator. A shorter text leaves the rest of
    // the field unchanged.
    void box(kazNode* terminal, const char* path, char* field) {
        auto text = read_chars(context_, terminal, path);
        if (text) std::memcpy(field, text->data(), std::min<size_t>(text->size(), yvtBoxSize));
    }

    // The whole section is optional, but a node of another type under this name fails the load.
    void languages() {
        kazNode* l = _KAZNFD(context_, node_, "languages");
        if (!l) return;
        if (l->type != kazTypeRecord) throw Failed{1};
        auto& r = def_.record;
        std::vector<uint16_t> listed;
        if (kazNode* list = _KAZNFD(context_, l, "charsets"); list && list->type == kazTypeList)
            for (kazNode* element = list->value.children.first; element; element = element->next) {
                uint16_t value = 0;
                // Elements that cannot be read as a 16-bit number are passed over without failing.
                if (_KAZNGU2(context_, element, nullptr, &value) == 0) listed.push_back(value);
            }
        uint16_t highest = listed.empty() ? 0 : *std::max_element(listed.begin(), listed.end());
        if (highest > 2) {
            // One bit per charset number, in bytes of eight. For 1 and 9 the highest is 9, so 9 /
            // 8 + 1 gives two bytes; 1 sets bit 1 of the first byte and 9 sets bit 1 of the
            // second. With bit 0 added below, the map is 0x03, 0x02.
            def_.charsets.assign(highest / 8 + 1, 0);
            for (uint16_t n : listed) def_.charsets[n / 8] |= uint8_t(1u << (n % 8));
        } else {
            // When no number above 2 is listed, the map is one fixed byte that ends up as 0x03,
            // whatever the list holds.
            def_.charsets.assign(1, 0x2);
            highest = 2;
        }
        def_.charsets[0] |= 0x1;
        r.charsets = def_.charsets.data();
        r.highest_charset = highest;
        pair(l, "screen_toleft", &r.screen_toleft, "screen_toright", &r.screen_toright);
        pair(l, "native_kbd", &r.native_kbd, "roman_kbd", &r.roman_kbd);
        pair(l, "native_space", &r.native_space, "roman_space", &r.roman_space);
        r.bidirectional = flag(l, "bidirectional");
        r.contextual_layout = flag(l, "contextual_layout");
        r.contextual_shaping = flag(l, "contextual_shaping");
        r.logical_order = flag(l, "logical_order");
        r.visual_order = flag(l, "visual_order");
        r.multibyte = flag(l, "multibyte");
    }

    // Takes both texts or neither: if one is absent, the other is ignored and both outputs keep
    // their values.
    void pair(kazNode* l, const char* first, char** first_out, const char* second, char** second_out) {
        auto a = read_chars(context_, l, first);
        auto b = read_chars(context_, l, second);
        if (!a || !b) return;
        *first_out = def_.keep(decode_escapes(*a));
        *second_out = def_.keep(decode_escapes(*b));
    }

    void add_key(std::string_view name, std::string_view encoding, int code) {
        // Checked while the code is still an int, before it is narrowed to the key's uint8_t.
        if (code > user_key_code_limit) throw Failed{1};
        yvtTermKey key{};
        copy_field(key.name, sizeof key.name, name);
        copy_field(key.encoding, sizeof key.encoding, encoding);
        key.code = uint8_t(code);
        def_.keys.push_back(key);
    }

    // Standard keys come first, in table order and with the table's numbers; user keys follow and
    // are numbered from yvtFirstUserKey in list order. Changing the order of user keys in the
    // resource therefore changes their codes.
    void keys() {
        kazNode* standard = required("uikey_standard", kazTypeRecord);
        kazNode* user = _KAZNFD(context_, node_, "user_keys");
        if (user && user->type != kazTypeList) throw Failed{1};
        for (const yvtKeyName* row = _YVTKSKP; row->name; ++row) {
            kazNode* key = child_named(standard, row->name);
            if (!key) continue;
            // The resource may rename a standard key; without a name, or with an empty one, the
            // table's name is used.
            auto name = read_chars(context_, key, "name");
            add_key(name && !name->empty() ? *name : std::string(row->name),
                    decode_escapes(required_text(key, "encoding")), row->number);
        }
        int code = yvtFirstUserKey;
        for (kazNode* element = user ? user->value.children.first : nullptr; element; element = element->next) {
            std::string name = required_text(element, "name");
            // User names are compared with the table in upper case, so a different spelling of a
            // standard name is refused too, with a code of its own. Names longer than any standard
            // one skip the lookup.
            if (name.size() <= longest_standard_name && find_standard_key(upper_copy(name)))
                throw Failed{yvtUserKeyReused};
            add_key(name, decode_escapes(required_text(element, "encoding")), code++);
        }
        auto& buckets = def_.record.buckets;
        std::fill(std::begin(buckets), std::end(buckets), nullptr);
        // The hash nodes point at the names inside def_.keys, so this runs after the last key is
        // added. They are also linked by address, so hash_nodes must not move its elements as it
        // grows.
        for (yvtTermKey& key : def_.keys) {
            yvtKeyHashNode& node = def_.hash_nodes.emplace_back();
            size_t bucket = string_hash(key.name) % yvtKeyBuckets;
            node = yvtKeyHashNode{key.name, key.code, buckets[bucket]};
            // New nodes go to the front of their chain, so of two keys with equal names the later
            // one is found.
            buckets[bucket] = &node;
        }
    }

    // Must use the same hash and modulus as the loop that fills the buckets. The comparison is
    // case-sensitive and uses the names as loaded, including renamed standard keys.
    const yvtKeyHashNode* find_key(std::string_view name) const {
        for (const yvtKeyHashNode* node = def_.record.buckets[string_hash(name) % yvtKeyBuckets]; node;
             node = node->next)
            if (name == node->name) return node;
        return nullptr;
    }

    // The record must exist, but a modifier that is absent from it is left out of the result.
    void modifiers() {
        kazNode* record = required("uikey_modifier", kazTypeRecord);
        for (const yvtModifierName* row = _YVTKMDP; row->name; ++row) {
            kazNode* modifier = child_named(record, row->name);
            if (!modifier) continue;
            // An empty binding binds the modifier to no key; only an absent one is a fault.
            auto text = read_chars(context_, modifier, "binding");
            if (!text) throw Failed{1};
            const std::string& binding = *text;
            yvtModifier entry{};
            // This copy may be cut to the field, but the words below are taken from the full text,
            // so no key is lost by that.
            std::memcpy(entry.binding, binding.data(), std::min<size_t>(binding.size(), yvtNameSize - 1));
            size_t at = 0;
            while (true) {
                at = binding.find_first_not_of(' ', at);
                if (at == std::string::npos) break;
                // For the last word find returns npos, and min turns that into the end of the
                // text. In "F1  F2" the words span 0 to 2 and 4 to 6, and the double space is
                // skipped.
                size_t end = std::min(binding.find(' ', at), binding.size());
                std::string_view word(binding.data() + at, end - at);
                at = end;
                const yvtKeyHashNode* key = word.size() < yvtNameSize ? find_key(word) : nullptr;
                // A word that names no loaded key, or one key more than the entry can hold, fails
                // the whole load.
                if (!key || entry.key_count == yvtModifierKeys) throw Failed{1};
                entry.keys[entry.key_count++] = yvKey{key->code, 0, 0, 0};
            }
            entry.mask = row->mask;
            def_.modifiers.push_back(entry);
        }
    }

    yvContext* context_;
    kazNode* node_;
    TermDef& def_;
};

// The old definition goes first, so a failed load leaves none at all. The new one is built aside
// and moved into the state on success, so a half-filled one is never visible to the other calls.
int load_definition(yvContext* context, State& state, kazFile* file) {
    free_definition(context, state);
    if (!state.device || !file) return 1;
    auto definition = std::make_unique<TermDef>();
    if (_KAZRGC(context, file, state.device->c_str(), termdef_type, state.root, termdef_node) != 0) return 1;
    try {
        Loader(context, _KAZNFD(context, state.root, termdef_node), *definition).run();
    } catch (const Failed& failure) {
        return failure.code;
    }
    state.definition = std::move(definition);
    return 0;
}

}  // namespace

void free_definition(yvContext*, State& state) {
    state.definition.reset();
}

}  // namespace defkit::termdef

using namespace defkit::termdef;

// Returns 0 on success, yvtUserKeyReused for a user key with a standard name, and 1 for other
// failures. Running out of memory is caught here so that the exception does not cross the API.
DEFKIT_API int _YVTTITL(yvContext* context, kazFile* file) {
    State* state = layer_of(context);
    if (!state) return 1;
    try {
        return load_definition(context, *state, file);
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

// Returns 0 even if there was nothing to free. Pointers obtained from _YVTTDFG are invalid
// afterwards.
DEFKIT_API int _YVTTITF(yvContext* context) {
    if (State* state = layer_of(context)) free_definition(context, *state);
    return 0;
}

// The result belongs to the layer and lasts until the definition is freed or loaded again.
DEFKIT_API yvtTermDef* _YVTTDFG(yvContext* context) {
    State* state = layer_of(context);
    if (!state || !state->definition) return nullptr;
    TermDef& def = *state->definition;
    // The attribute list is kept in the state, not in the resource, so the summary is joined in on
    // the first call rather than during the load.
    if (!def.summary_built && state->attributes) {
        const yvtNameList& list = *state->attributes;
        for (uint16_t i = 0; i < list.count; ++i) {
            yvtAttributeSummary entry{};
            // The entry starts zeroed, so a name cut to yvtNameSize - 1 characters is still
            // terminated.
            std::strncpy(entry.name, list.names[i], yvtNameSize - 1);
            entry.device_attribute = list.attributes[i].device_attribute;
            def.summary.push_back(entry);
        }
        def.record.summary = def.summary.empty() ? nullptr : def.summary.data();
        def.record.summary_count = uint16_t(def.summary.size());
    }
    // Set whether or not a list was there, so the attributes must be in place before the first
    // call after a load.
    def.summary_built = true;
    return &def.record;
}

// The array and each text are separate allocations from _UIAPCAL that pass to the caller. Null
// means no definition, no attributes or no memory, with the count at 0.
DEFKIT_API uiString* _YVTCPNL(yvContext* context, uint16_t* out_count) {
    if (out_count) *out_count = 0;
    State* state = layer_of(context);
    if (!state || !state->definition || state->definition->attributes.empty()) return nullptr;
    const auto& attributes = state->definition->attributes;
    auto* array = static_cast<uiString*>(_UIAPCAL(context, attributes.size() * sizeof(uiString)));
    if (!array) return nullptr;
    for (size_t i = 0; i < attributes.size(); ++i) {
        size_t length = std::strlen(attributes[i].name);
        auto* text = static_cast<char*>(_UIAPCAL(context, length + 1));
        if (!text) {
            // Just the texts before i exist at this point; they are released before the array that
            // holds their pointers.
            for (size_t j = 0; j < i; ++j) _UIAPCFR(context, array[j].text);
            _UIAPCFR(context, array);
            return nullptr;
        }
        std::memcpy(text, attributes[i].name, length + 1);
        array[i] = uiString{text, uiLengthMeasured, 0};
    }
    if (out_count) *out_count = uint16_t(attributes.size());
    return array;
}

// Gives the position of the first attribute with exactly this name, which matches its place in the
// array from _YVTCPNL. If none matches, the result is 1 and out_index is left alone.
DEFKIT_API int _YVTCPND(yvContext* context, const char* name, uint16_t* out_index) {
    State* state = layer_of(context);
    if (!state || !state->definition || !name) return 1;
    const auto& attributes = state->definition->attributes;
    for (size_t i = 0; i < attributes.size(); ++i)
        if (std::strcmp(attributes[i].name, name) == 0) {
            if (out_index) *out_index = uint16_t(i);
            return 0;
        }
    return 1;
}
