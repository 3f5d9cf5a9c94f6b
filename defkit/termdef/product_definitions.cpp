// Product definitions ("productdef"): the component family of a product and the names of the bind-table lists,
// bind tables, logical-attribute lists and logical attributes it uses.
#include "internal.h"

#include <cstring>

namespace defkit::termdef {
namespace {

constexpr const char* product_type = "productdef";
constexpr const char* product_node = "productdef";
// Room for description_size characters and a final NUL. The blocks are zeroed before they are
// filled, which supplies that NUL.
constexpr size_t text_block = 33;
constexpr uint16_t description_size = 32;

// Ties a mask bit to the resource path and the record member that belong to it. Reading, writing
// and freeing all loop over this one table, so a new name list needs just one more row here.
struct NameListPart {
    uint32_t bit;
    const char* path;
    yvtNames yvtProductDef::*field;
};

constexpr NameListPart name_lists[] = {
    {yvtPdBindTableLists, "productdef.btlists", &yvtProductDef::bind_table_lists},
    {yvtPdBindTables, "productdef.bindtables", &yvtProductDef::bind_tables},
    {yvtPdAttributeLists, "productdef.lalists", &yvtProductDef::attribute_lists},
    {yvtPdAttributes, "productdef.logicalattrs", &yvtProductDef::attributes},
};

// Text longer than size - 1 is cut, and the zeroed block keeps it terminated. The size must be at
// least 1, since size - 1 is unsigned.
char* heap_text(yvContext* context, std::string_view text, size_t size) {
    auto* block = static_cast<char*>(_SYVMMAL(context, size));
    if (!block) return nullptr;
    std::memset(block, 0, size);
    std::memcpy(block, text.data(), std::min(text.size(), size - 1));
    return block;
}

// Resetting the record at the end makes a second call on the same list harmless.
void free_names(yvContext* context, yvtNames& names) {
    for (uint16_t i = 0; i < names.count; ++i) _SYVMMFR(context, names.names[i]);
    if (names.names) _SYVMMFR(context, names.names);
    names = yvtNames{};
}

// Has no error result: an absent node, a node that is not a list, or a failed allocation leaves an
// empty list, and the product as a whole still loads.
void read_names(yvContext* context, kazNode* root, const char* path, yvtNames& out) {
    out = yvtNames{};
    kazNode* list = _KAZNFD(context, root, path);
    if (!list || list->type != kazTypeList) return;
    const int32_t count = _KAZNNC(context, list, nullptr);
    if (count <= 0) return;
    out.names = static_cast<char**>(_SYVMMAL(context, size_t(count) * sizeof(char*)));
    if (!out.names) return;
    for (kazNode* element = list->value.children.first; element; element = element->next) {
        auto text = read_chars(context, element, nullptr);
        char* copy = text ? heap_text(context, *text, text->size() + 1) : nullptr;
        if (!copy) {
            // One element that is not character text, or cannot be copied, drops the whole list
            // instead of leaving a gap. The count grows after each stored copy, so free_names
            // releases exactly the names stored so far.
            free_names(context, out);
            return;
        }
        out.names[out.count++] = copy;
    }
}

// Fills the parts selected by the mask. A failure may leave some of them allocated; _YVTPDCG then
// releases them through free_product.
int read_product(yvContext* context, kazNode* root, kazFile* file, yvtProductDef& product) {
    // The length is bounded by the field, so a name that fills it without a NUL is still read
    // correctly.
    std::string name(product.name, strnlen(product.name, sizeof product.name));
    if (_KAZRGC(context, file, name.c_str(), product_type, root, product_node) != 0) return 1;
    if (product.mask & yvtPdDescription) {
        product.description = static_cast<char*>(_SYVMMAL(context, text_block));
        if (!product.description) return 1;
        std::memset(product.description, 0, text_block);
        // The description comes from the resource file's entry for this product, not from the node
        // tree like the other parts. Failing to get it fails the read, whereas an absent family
        // just gives null.
        if (_KAZRGD(context, file, name.c_str(), product_type, description_size, product.description) != 0) {
            _SYVMMFR(context, product.description);
            // Cleared because free_product runs after this failure and would otherwise release the
            // block again.
            product.description = nullptr;
            return 1;
        }
    }
    if (product.mask & yvtPdFamily) {
        auto family = read_chars(context, root, "productdef.family");
        product.family = family ? heap_text(context, *family, text_block) : nullptr;
    }
    for (const NameListPart& part : name_lists)
        if (product.mask & part.bit) read_names(context, root, part.path, product.*part.field);
    return 0;
}

// A list that is already there is emptied first, so the given names replace the stored ones
// instead of being added to them. Names are appended at the tail to keep their order, and a null
// name is written as an empty one.
bool write_names(yvContext* context, kazNode* root, const char* path, const yvtNames& names) {
    kazNode* list = _KAZNFD(context, root, path);
    if (list && list->type == kazTypeList)
        _KAZNEY(context, list, nullptr);
    else if (!(list = _KAZNCL(context, root, path)))
        return false;
    for (uint16_t i = 0; i < names.count; ++i)
        if (!_KAZNSC(context, list, "@tail", names.names[i] ? names.names[i] : "")) return false;
    return true;
}

int write_product(yvContext* context, kazNode* root, kazFile* file, const yvtProductDef& product) {
    // With no part selected there is nothing to write, and no resource is created.
    if (product.mask == 0) return 0;
    std::string name(product.name, strnlen(product.name, sizeof product.name));
    // The stored resource is loaded first so that parts outside the mask keep their content when
    // the tree is written back. If that load fails, the entry is created and the tree starts with
    // an empty product node.
    if (_KAZRGC(context, file, name.c_str(), product_type, root, product_node) != 0) {
        if (_KAZRCR(context, file, name.c_str(), product_type) != 0) return 1;
        if (!_KAZNCT(context, root, product_node)) return 1;
    }
    if ((product.mask & yvtPdDescription) &&
        _KAZRSD(context, file, name.c_str(), product_type, product.description ? product.description : "") != 0)
        return 1;
    if ((product.mask & yvtPdFamily) && !_KAZNSC(context, root, "productdef.family", product.family)) return 1;
    for (const NameListPart& part : name_lists)
        if ((product.mask & part.bit) && !write_names(context, root, part.path, product.*part.field)) return 1;
    // The changes to family and name lists exist just in the scratch tree until this call stores
    // it.
    return _KAZRSC(context, file, name.c_str(), product_type, root, product_node) == 0 ? 0 : 1;
}

// Looks at the parts in the mask and leaves the others untouched, so the mask must still be the
// one the product was read with. Released pointers are cleared, which allows repeated calls.
void free_product(yvContext* context, yvtProductDef& product) {
    if ((product.mask & yvtPdDescription) && product.description) _SYVMMFR(context, product.description);
    if ((product.mask & yvtPdFamily) && product.family) _SYVMMFR(context, product.family);
    if (product.mask & yvtPdDescription) product.description = nullptr;
    if (product.mask & yvtPdFamily) product.family = nullptr;
    for (const NameListPart& part : name_lists)
        if (product.mask & part.bit) free_names(context, product.*part.field);
}

/// A temporary root for the resource being read or written.
struct Scratch {
    yvContext* context;
    kazNode* root;
    explicit Scratch(yvContext* c) : context(c), root(_KAZNCR(c)) {}
    // Runs on each return path of the functions that hold a Scratch, which is why they have no
    // cleanup of their own. The root is null if it could not be created, and callers test for
    // that.
    ~Scratch() {
        if (root) _KAZNDY(context, root, nullptr);
    }
};

}  // namespace
}  // namespace defkit::termdef

using namespace defkit::termdef;

DEFKIT_API int _YVTPDCG(yvContext* context, kazFile* file, yvtProductDef* product) {
    if (!context || !file || !product) return 1;
    Scratch scratch(context);
    if (!scratch.root) return 1;
    int result = read_product(context, scratch.root, file, *product);
    if (result != 0) free_product(context, *product);
    return result;
}

DEFKIT_API int _YVTPDCS(yvContext* context, kazFile* file, const yvtProductDef* product) {
    if (!context || !file || !product) return 1;
    Scratch scratch(context);
    return scratch.root ? write_product(context, scratch.root, file, *product) : 1;
}

DEFKIT_API void _YVTPDCF(yvContext* context, yvtProductDef* product) {
    if (context && product) free_product(context, *product);
}

// Collects the products of the file, each read with the same mask. The outputs are cleared before
// the arguments are checked, so a failed call leaves zero and null in those that were passed. A
// file without products gives 0 with an empty result. The array is released with _YVTPDF.
DEFKIT_API int _YVTPDG(yvContext* context, kazFile* file, uint32_t mask, uint16_t* out_count,
                       yvtProductDef** out_array) {
    if (out_count) *out_count = 0;
    if (out_array) *out_array = nullptr;
    if (!context || !file || !out_count || !out_array) return 1;
    const uint16_t entries = _KAZRNO(context, file);
    yvtProductDef* array = nullptr;
    uint16_t count = 0;
    for (uint16_t i = 0; i < entries; ++i) {
        kazEntryHeader header{};
        if (_KAZRLH(context, file, i, &header, 1) != 1) continue;
        // The comparison is bounded by the field size, so a type name that fills the field is not
        // read past its end.
        if (strncmp(header.type, product_type, sizeof header.type) != 0) continue;
        // The result goes into a separate pointer because the old array is still needed on
        // failure, to release the products already read.
        auto* grown = static_cast<yvtProductDef*>(_SYVMMRL(context, array, size_t(count + 1) * sizeof(yvtProductDef)));
        if (!grown) {
            _YVTPDF(context, count, array);
            return 1;
        }
        array = grown;
        yvtProductDef& product = array[count];
        // The new slot has no defined content. It must be cleared before reading, because a failed
        // read passes the record to free_product, which looks at its pointers.
        product = yvtProductDef{};
        product.mask = mask;
        std::memcpy(product.name, header.name, sizeof product.name);
        product.name[sizeof product.name - 1] = '\0';
        // A product that cannot be read is skipped: the count stays, and the next match uses the
        // same slot again.
        if (_YVTPDCG(context, file, &product) == 0) ++count;
    }
    // A slot was allocated but no product could be read, so the array goes away and the caller
    // gets null with the zero count.
    if (count == 0 && array) {
        _SYVMMFR(context, array);
        array = nullptr;
    }
    *out_count = count;
    *out_array = array;
    return 0;
}

// Each record is released according to its own mask, so callers must leave the masks as they were
// when the array was returned.
DEFKIT_API void _YVTPDF(yvContext* context, uint16_t count, yvtProductDef* array) {
    if (!context || !array) return;
    for (uint16_t i = count; i-- > 0;) free_product(context, array[i]);
    _SYVMMFR(context, array);
}
