#pragma once
// The ICU functions that the library calls. ICU and all that it brings cost a program about two
// megabytes of resident memory as soon as they are mapped, and most runs never ask a question that
// needs them (plain ASCII text, the UTF-8 set), so ICU is not linked: it sits in a module beside this
// library that is loaded the first time a question does need it. Private to the library.

#include <unicode/ubidi.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ucol.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

namespace lang {

struct IcuFunctions {
    // Character properties.
    decltype(&::u_isalpha) is_alpha;
    decltype(&::u_isdigit) is_digit;
    decltype(&::u_isblank) is_blank;
    decltype(&::u_isUWhiteSpace) is_white_space;
    decltype(&::u_isupper) is_upper;
    decltype(&::u_islower) is_lower;
    decltype(&::u_ispunct) is_punctuation;
    decltype(&::u_charType) char_type;
    decltype(&::u_getIntPropertyValue) int_property;
    decltype(&::u_toupper) to_upper;
    decltype(&::u_tolower) to_lower;
    decltype(&::u_charMirror) mirror;
    // Case mapping and collation of UTF-8 text.
    decltype(&::ucasemap_open) case_map_open;
    decltype(&::ucasemap_close) case_map_close;
    decltype(&::ucasemap_utf8ToUpper) utf8_to_upper;
    decltype(&::ucasemap_utf8ToLower) utf8_to_lower;
    decltype(&::ucasemap_utf8FoldCase) utf8_fold_case;
    decltype(&::ucol_open) collator_open;
    decltype(&::ucol_close) collator_close;
    decltype(&::ucol_strcollUTF8) collate_utf8;
    // Converters.
    decltype(&::ucnv_open) converter_open;
    decltype(&::ucnv_close) converter_close;
    decltype(&::ucnv_setToUCallBack) set_to_unicode_callback;
    decltype(&::ucnv_setFromUCallBack) set_from_unicode_callback;
    decltype(&::ucnv_setSubstChars) set_substitute;
    decltype(&::ucnv_setFallback) set_fallback;
    decltype(&::ucnv_toUChars) to_utf16;
    decltype(&::ucnv_fromUChars) from_utf16;
    UConverterToUCallback to_unicode_stop;
    UConverterFromUCallback from_unicode_stop;
    // Bidirectional layout and shaping.
    decltype(&::ubidi_openSized) bidi_open;
    decltype(&::ubidi_close) bidi_close;
    decltype(&::ubidi_setPara) bidi_set_paragraph;
    decltype(&::ubidi_getVisualMap) bidi_visual_map;
    decltype(&::ubidi_getLevelAt) bidi_level_at;
    decltype(&::u_shapeArabic) shape_arabic;
    decltype(&::u_strFromUTF8) utf16_from_utf8;
    decltype(&::u_strToUTF8) utf8_from_utf16;
};

/// ICU's functions, the module loaded at the first call. A program whose module or ICU cannot be
/// loaded cannot go on: the call says why on standard error and aborts.
const IcuFunctions& icu();

}  // namespace lang

/// The module's one entry: the table of its ICU functions.
extern "C" const lang::IcuFunctions* platform_lang_icu_functions();
