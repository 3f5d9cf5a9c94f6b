// The application-settings serialiser: the names, default character set, text and layout order and language
// of the toolkit's application attribute record, kept in the record "attrs" below node.name. Every failure is
// reported as 1.
#include "records.h"

namespace defkit::serial {
namespace {

using P = uiAppAttrs;

// Moves one uiAppAttrs record to and from a node tree, with the mask saying which fields hold a
// value. The key table drives the plain fields through save_keys, load_keys and free_texts, while
// the language string is handled by hand next to each of those calls. The exported functions turn
// the pointer into a reference and deal with null first. A record filled by loading owns its
// strings and has to go through free_app.
constexpr const char* attributes_key = "attrs";
constexpr const char* language_key = "language";

constexpr Key<P> app_keys[] = {
    {"appname", NodeKind::String, uiAppName, &P::name},
    {"defaultcs", NodeKind::Word, uiAppDefaultCharset, &P::default_charset},
    {"userappname", NodeKind::String, uiAppSecondName, &P::second_name},
    {"textdirection", NodeKind::EnumWord, uiAppTextOrder, &P::text_order},
    {"numerictype", NodeKind::EnumWord, uiAppLayoutOrder, &P::layout_order},
};

int save_app(yvContext* context, const P& p, kazNode* node, const char* name) {
    kazNode* view = find_or_make_record(context, node, name);
    kazNode* record = view ? find_or_make_record(context, view, attributes_key) : nullptr;
    if (!record) return 1;
    if (save_keys<P>(Walk{context, nullptr, 1}, app_keys, p, record) != 0) return 1;
    // Here a zero result means failure, the reverse of save_keys above. A set bit with a null
    // language is stored as an empty string.
    if ((p.mask & uiAppLanguage) && !_KAZNSC(context, record, language_key, p.language ? p.language : "")) return 1;
    return 0;
}

int load_app(yvContext* context, P& p, kazNode* node, const char* name) {
    kazNode* view = _KAZNFD(context, node, name);
    if (!view) return 1;
    // Cleared only once the view is found, so a missing view leaves the caller's mask alone. A
    // missing attribute record is then a success with no field marked.
    p.mask = 0;
    kazNode* record = _KAZNFD(context, view, attributes_key);
    if (!record) return 0;
    if (!load_keys<P>(Walk{context, nullptr, 1}, app_keys, p, record)) return 1;
    uint32_t length = 0;
    if (_KAZNGCL(context, record, language_key, &length) != 0 || length == 0) return 0;
    // One byte more than the length is taken and zeroed: for length 5, 6 bytes are allocated and
    // the read is given 5, so the last byte stays as the terminator.
    auto* language = static_cast<char*>(allocate_zeroed(context, length + size_t(1)));
    if (!language) return 1;
    uint32_t stored = 0;
    if (_KAZNLC(context, record, language_key, length, &stored, language) != 0) {
        // An unreadable language is dropped without failing the load; its bit stays clear, so
        // nothing later uses the freed buffer.
        _KAZCFR(context, language);
        return 0;
    }
    p.language = language;
    p.mask |= uiAppLanguage;
    return 0;
}

int free_app(yvContext* context, P& p) {
    int result = free_texts<P>(context, app_keys, p);
    if ((p.mask & uiAppLanguage) && p.language) {
        result = _KAZCFR(context, const_cast<char*>(p.language));
        // The mask bit stays set, so this null is what keeps a second call from freeing the text
        // again.
        p.language = nullptr;
    }
    return result;
}

}  // namespace
}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUAPSA(yvContext* context, const uiAppAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? save_app(context, *attributes, node, name) : 1;
}

DEFKIT_API int _KAZUAPLA(yvContext* context, uiAppAttrs* attributes, kazNode* node, const char* name) {
    return attributes ? load_app(context, *attributes, node, name) : 1;
}

DEFKIT_API int _KAZUAPFR(yvContext* context, uiAppAttrs* attributes) {
    return attributes ? free_app(context, *attributes) : 0;
}
