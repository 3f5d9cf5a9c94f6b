/*
 * Translates character sets in both directions between toolkit ids and window-layer values, and
 * finds the set that a face name implies. The id functions test membership in small constant
 * lists, while both face functions run one linear, case-blind search over their own table. Nothing
 * here changes at run time, so there is no order of calls to keep. The two directions are not
 * inverses: id 174 goes to ansi, whereas greek comes back as 174 or as the application's own Greek
 * id.
 */
#include "font_charsets.h"

#include <algorithm>

namespace viewkit {

namespace {

struct FaceCharset {
    std::string_view face;
    uint8_t charset;
};

constexpr FaceCharset face_charsets[] = {
    {"Symbol", win_charset::symbol}, {"Wingdings", win_charset::symbol}, {"Modern", win_charset::oem},
    {"Roman", win_charset::oem},     {"Script", win_charset::oem},       {"Terminal", win_charset::oem},
};

constexpr FaceCharset right_to_left_faces[] = {
    {"Arabic Transparent", win_charset::arabic},
    {"Simplified Arabic", win_charset::arabic},
    {"Simplified Arabic Fixed", win_charset::arabic},
    {"System Arabic", win_charset::arabic},
    {"Fixedsys Arabic", win_charset::arabic},
    {"Traditional Arabic", win_charset::arabic_traditional},
    {"Andalus", win_charset::arabic_user},
    {"Miriam Transparent", win_charset::hebrew},
    {"Rod", win_charset::hebrew},
    {"Rod Transparent", win_charset::hebrew},
    {"Aharoni", win_charset::hebrew},
    {"David", win_charset::hebrew},
    {"David Transparent", win_charset::hebrew},
    {"Fixed Miriam Transparent", win_charset::hebrew},
    {"Fixedsys Hebrew", win_charset::hebrew},
    {"Miriam", win_charset::hebrew},
    {"Narkisim", win_charset::hebrew},
    {"System Hebrew", win_charset::hebrew},
    {"FrankRuehl", win_charset::hebrew},
};

constexpr uint16_t arabic_sets[] = {36, 61, 62, 500, 507, 508, 557, 558, 560, 565};
constexpr uint16_t hebrew_set = 38;
constexpr uint16_t sjis_set = 832, euckr_set = 840, big5_set = 865, latin1_set = 31;
// Each default below is also a member of its list, so it passes the same membership test as the
// other ids.
constexpr uint16_t greek_sets[] = {37, 174, 380};
constexpr uint16_t greek_default = 174;
constexpr uint16_t turkish_sets[] = {156, 370};
constexpr uint16_t turkish_default = 370;
constexpr uint16_t east_european_sets[] = {32, 113, 150, 170};
constexpr uint16_t east_european_default = 170;

template <std::size_t N>
bool one_of(uint16_t id, const uint16_t (&ids)[N]) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Rows are tried in table order and the first match wins; no value means the name says nothing
// about the set.
template <std::size_t N>
std::optional<uint8_t> find_face(std::string_view face, const FaceCharset (&table)[N]) {
    for (const FaceCharset& row : table)
        if (equal_ignoring_case(face, row.face)) return row.charset;
    return std::nullopt;
}

// Folds A to Z alone, without the locale, so bytes of 0x80 and above must match exactly.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

uint8_t charset_to_win(uint16_t charset) {
    if (one_of(charset, arabic_sets)) return win_charset::arabic;
    switch (charset) {
        case hebrew_set: return win_charset::hebrew;
        case sjis_set: return win_charset::shift_jis;
        case euckr_set: return win_charset::hangeul;
        case big5_set: return win_charset::chinese_big5;
        default: return win_charset::ansi;
    }
}

// Several toolkit ids share one window-layer value, so the application's id decides when it
// belongs to the family: greek gives 37 for an application on 37, but 174 for one on 31. Arabic,
// hebrew and unlisted values return the application's id unchanged.
uint16_t charset_from_win(uint8_t win, uint16_t application) {
    switch (win) {
        case win_charset::ansi:
        case win_charset::symbol:
        case win_charset::oem: return latin1_set;
        case win_charset::shift_jis: return sjis_set;
        case win_charset::hangeul: return euckr_set;
        case win_charset::chinese_big5: return big5_set;
        case win_charset::greek: return one_of(application, greek_sets) ? application : greek_default;
        case win_charset::turkish: return one_of(application, turkish_sets) ? application : turkish_default;
        case win_charset::east_europe:
            return one_of(application, east_european_sets) ? application : east_european_default;
        default: return application;
    }
}

std::optional<uint8_t> face_charset(std::string_view face) {
    return find_face(face, face_charsets);
}

std::optional<uint8_t> right_to_left_face_charset(std::string_view face) {
    return find_face(face, right_to_left_faces);
}

}  // namespace viewkit
