// The font query: which fonts a device offers that fit a partial specification, with the styles and weights the
// layer can simulate, as a list of font records in client memory.
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <viewkit/text.h>

#include "../core/app.h"
#include "../core/strings.h"
#include "../fonts/font_charsets.h"
#include "../fonts/font_objects.h"
#include "internal.h"

using namespace viewkit;

namespace {

// The three bits are not adjacent, so a loop over style values up to this mask has to skip the
// numbers that set a bit in between.
constexpr uint16_t style_bits = uiFnItalic | uiFnUnderline | uiFnOverstrike;  // 0x45
// Weights are hundredths of the device's figure: 400 gives 4 and 700 gives 7.
constexpr uint16_t normal_weight = 4, simulated_bold = 7;
constexpr std::size_t growth = 16;

// State shared between _UIFNQ and the font callback, which gets only a pointer to it. A failure in
// the callback travels back in `result`.
struct Query {
    yvContext* context = nullptr;
    uiFontSpec q{};
    std::string face;
    bool synth = true;
    uint32_t mask = 0;
    uint16_t maximum = 0;
    uiStatus result = uiOk;
    // Plain pointers to client memory: the vector does not release them, so each record must be
    // freed or handed to the caller.
    std::vector<uiFontSpec*> list;
    uint16_t* truncated = nullptr;
};

bool named(const uiFontSpec& spec, uint32_t bit) { return (spec.mask & bit) != 0; }

// Only fields named in the mask of `a` are compared. With weight alone reported, a 400 face gives
// 4 and 7, and a later 700 face adds nothing.
bool same_entry(const uiFontSpec& a, const uiFontSpec& b, const std::string& b_face) {
    const uint32_t m = a.mask;
    if ((m & uiFnFace) && strcasecmp(std::string(text::run_text(a.face.text, a.face.length)).c_str(), b_face.c_str()))
        return false;
    if ((m & uiFnSize) && a.size != b.size) return false;
    if ((m & uiFnStyle) && a.style != b.style) return false;
    if ((m & uiFnWeight) && a.weight != b.weight) return false;
    if ((m & uiFnCharset) && a.cs != b.cs) return false;
    if ((m & uiFnDevice) && a.device != b.device) return false;
    if ((m & uiFnWidth) && a.width != b.width) return false;
    if ((m & uiFnImageText) && a.imagetext != b.imagetext) return false;
    return true;
}

void free_entry(yvContext* context, uiFontSpec* entry) {
    if (!entry) return;
    // The contents go first, as the record cannot be read once its own memory is released.
    _UIFNF(context, entry);
    _UIAPCFR(context, entry);
}

/// Adds an entry unless an equal one is there or the list is full; false stops the enumeration.
bool add(Query& query, const uiFontSpec& entry, const std::string& face) {
    for (uiFontSpec* have : query.list) {
        std::string have_face(text::run_text(have->face.text, have->face.length));
        if (same_entry(entry, *have, have_face) && ((entry.mask & uiFnFace) == 0 || strcasecmp(have_face.c_str(), face.c_str()) == 0))
            return true;
    }
    // A full list is no error: the flag is set, the enumeration goes on and the result stays as it
    // was. With a maximum of 0 nothing is ever allocated.
    if (query.list.size() >= query.maximum) {
        if (query.truncated) *query.truncated = 1;
        return true;
    }
    // Room is made before the record is allocated, so the push_back below cannot run out of memory
    // and lose it.
    if (query.list.size() == query.list.capacity()) query.list.reserve(query.list.size() + growth);
    auto* record = static_cast<uiFontSpec*>(_UIAPCAL(query.context, sizeof(uiFontSpec)));
    if (!record) {
        query.result = uiNoClientMemory;
        return false;
    }
    *record = entry;
    // The record gets a string of its own or an empty one, never a pointer into the caller's
    // `face`.
    record->face = uiString{};
    if (entry.mask & uiFnFace) {
        uiString source{const_cast<char*>(face.c_str()), static_cast<int16_t>(face.size()), uiCharsetLiteral};
        if (uiStatus status = _UIZUTSTRINGEXPORT(query.context, &record->face, &source)) {
            // The record is not in the list yet, so the clean-up in _UIFNQ would not reach it.
            _UIAPCFR(query.context, record);
            query.result = status;
            return false;
        }
    }
    query.list.push_back(record);
    return true;
}

// Called once for each font offered: 1 goes on to the next, also when this one does not fit, and 0
// ends the enumeration after a failure in add.
int enumerate(const win::LOGFONT* logical, const win::TEXTMETRIC* metrics, int, win::LPARAM data) {
    auto& query = *reinterpret_cast<Query*>(data);
    const uiFontSpec& q = query.q;
    const std::string face = logical->lfFaceName;
    const uint16_t actual = static_cast<uint16_t>((metrics->tmItalic ? uiFnItalic : 0) |
                                                  (metrics->tmUnderlined ? uiFnUnderline : 0) |
                                                  (metrics->tmStruckOut ? uiFnOverstrike : 0));
    const uint16_t simulable = query.synth ? style_bits : 0;
    // The layer's faces draw every character of the application's set when that is UTF-8.
    const uint16_t application = default_charset(query.context);
    uint16_t cs = charset_from_win(metrics->tmCharSet, application);
    // This comes before the charset test below, so that a query for the application's set also
    // accepts these faces.
    if (metrics->tmCharSet == win_charset::ansi && application == yvCharsetUtf8) cs = application;
    const uint32_t size = uiFnSizeDefault;  // every face of the layer scales
    // Kept within 1 to 9: a weight of 0 becomes 1, and 1000 becomes 9.
    uint16_t weight = static_cast<uint16_t>(metrics->tmWeight / 100);
    if (weight < 1) weight = 1;
    if (weight > 9) weight = 9;

    if (named(q, uiFnCharset)) {
        // A query's 0 stands for the application's set, and 1 is compared as 31.
        uint16_t wanted = q.cs == 0 ? application : q.cs == 1 ? 31 : q.cs;
        if (wanted != cs) return 1;
    }
    // A face that is named but empty restricts nothing.
    if (named(q, uiFnFace) && !query.face.empty() && strcasecmp(query.face.c_str(), face.c_str())) return 1;
    if (named(q, uiFnKerning) && q.kerning == 0) return 1;
    if (named(q, uiFnStyle)) {
        // Simulation can add a style but not take one away: an italic face is dropped when the
        // query names styles without italic, even with synthesis on.
        if (actual & ~q.style & style_bits) return 1;
        if (q.style & ~(actual | simulable)) return 1;
    }
    // With synthesis on, a named weight drops no face.
    if (named(q, uiFnWeight) && !query.synth && q.weight != weight) return 1;

    uiFontSpec entry{};
    entry.mask = query.mask;
    entry.cansynthesize = 1;
    entry.cs = cs;
    entry.imagetext = q.imagetext;
    entry.kerning = 1;
    entry.matchnearest = 1;
    entry.size = size;
    entry.device = q.device;
    entry.width = q.width;
    std::vector<uint16_t> styles;
    if (query.mask & uiFnStyle) {
        const uint16_t asked = named(q, uiFnStyle) ? q.style & style_bits : 0;
        // Keeps each combination that includes all styles asked for and needs none the face lacks
        // and the layer may not simulate. An upright face with synthesis on and italic asked for
        // gives four: italic alone, with underline, with overstrike, and with both.
        for (uint16_t i = 0; i <= style_bits; ++i)
            if ((i & ~style_bits) == 0 && (i & asked) == asked && (i & ~(actual | simulable)) == 0) styles.push_back(i);
    } else {
        styles.push_back(0);
    }
    for (uint16_t style : styles) {
        entry.style = style;
        entry.weight = weight;
        if (!add(query, entry, face)) return 0;
        // Only a face of weight 4 gets a second, simulated entry; a face of weight 5 is listed
        // just as it is.
        if ((query.mask & uiFnWeight) && weight == normal_weight && query.synth) {
            entry.weight = simulated_bold;
            if (!add(query, entry, face)) return 0;
        }
    }
    return 1;
}

}  // namespace

extern "C" {

VIEWKIT_API uiStatus _UIFNQ(yvContext* context, const uiFontSpec* query_spec, uint32_t report_mask, uint16_t maximum,
                            uiFontList* out_list, uint16_t* out_truncated) {
    // Both results are cleared before the first return, so the caller never reads stale values
    // after a failure.
    if (out_list) *out_list = uiFontList{0, nullptr};
    if (out_truncated) *out_truncated = 0;
    if (!app_of(context)) return uiWrongState;
    // Without a list to fill, the query still runs, since the caller may want only the truncation
    // flag.
    if (report_mask == 0 && out_list) return uiOk;
    Query query;
    query.context = context;
    if (query_spec) query.q = *query_spec;
    if (named(query.q, uiFnFace)) query.face = std::string(text::run_text(query.q.face.text, query.q.face.length));
    // Synthesis is on unless the query names it and turns it off.
    query.synth = named(query.q, uiFnCanSynthesize) ? query.q.cansynthesize != 0 : true;
    query.mask = report_mask;
    query.maximum = maximum;
    query.truncated = out_truncated;
    win::HDC dc = 0;
    // `dc` stays 0 when no device is named or its surface cannot be described.
    if (named(query.q, uiFnDevice) && query.q.device) {
        SurfaceFacts facts;
        if (describe_surface(context, query.q.device, &facts)) dc = facts.dc;
    }
    win::EnumFonts(dc, nullptr, enumerate, reinterpret_cast<win::LPARAM>(&query));

    uiFontSpec** entries = nullptr;
    if (out_list && !query.list.empty()) {
        entries = static_cast<uiFontSpec**>(_UIAPCAL(context, query.list.size() * sizeof(uiFontSpec*)));
        if (!entries) query.result = uiNoClientMemory;
    }
    // Reached when no list was asked for, nothing fitted or the array could not be allocated; the
    // records have no other owner, so they go here.
    if (!entries) {
        for (uiFontSpec* entry : query.list) free_entry(context, entry);
        return query.result;
    }
    // From here the records belong to the caller, who gives them back through _UIFNLFR. The count
    // fits 16 bits because add never goes past `maximum`.
    std::memcpy(entries, query.list.data(), query.list.size() * sizeof(uiFontSpec*));
    *out_list = uiFontList{static_cast<uint16_t>(query.list.size()), entries};
    return query.result;
}

// Releases the records and then their array, but not the list structure, which stays the caller's.
// It is left empty, so a second call does nothing.
VIEWKIT_API void _UIFNLFR(yvContext* context, uiFontList* list) {
    if (!list) return;
    for (uint16_t i = 0; i < list->count; ++i)
        if (list->entries) free_entry(context, list->entries[i]);
    if (list->entries) _UIAPCFR(context, list->entries);
    *list = uiFontList{0, nullptr};
}

}  // extern "C"
