// Font lookup: a cached font object that matches a requested font, or a new one made through the window
// layer, with its metrics read once. Also deriving, moving to another device, reading back, the standard
// fonts and the default font of a surface.
#include <algorithm>
#include <cstring>
#include <new>

#include <platform/lang/charset.h>

#include "core/app.h"
#include "core/strings.h"
#include "font_charsets.h"
#include "font_objects.h"

// A font is linked into the state's list through next, held in the standard array, or a block made
// by copy_font. For the first two, free_font releases both faces and a handle not marked stock.
struct uiFont {
    uiFont* next = nullptr;
    uiFontSpec effective{};  // what the font really is; every field present
    uint16_t synthesized = 1;
    win::LOGFONT logical{};
    win::TEXTMETRIC metrics{};
    int16_t reference_height = 0;
    win::HFONT handle = 0;  // made on first use
    bool stock_handle = false;
    // Kept because the window layer may substitute another face: find_font also tests this record,
    // so repeating a request finds this font instead of making another.
    uiFontSpec requested{};  // the lookup that made it, as given
};

namespace viewkit {

namespace {

constexpr uint32_t twelve_point = uiFnSizeTwelvePoint;
constexpr uint16_t default_weight = uiFnMedium;
constexpr int weight_step = 100;
constexpr int points_per_inch = 72;
constexpr int largest_height = 32767;  // heights are 16-bit device units
constexpr uint8_t proof_quality = 2;
constexpr uint8_t pitch_vector = 0x02, pitch_truetype = 0x04;
constexpr uint8_t pitch_variable = 0x01;
constexpr char text_only_printer[] = "Generic / Text Only";
constexpr char text_only_face[] = "Roman 10cpi";
constexpr char fallback_face[] = "System";
constexpr char ascii_face[] = "Arial";
constexpr char default_face[] = "MS Sans Serif";
constexpr char printer_face[] = "Roman";
constexpr int default_points = 8;
constexpr uint16_t fallback_charset = uiCharsetLiteral;

bool right_to_left(yvContext* context) {
    App* app = app_of(context);
    return app && app->layout_order == uiOrderRightToLeft;
}

uint16_t application_charset(yvContext* context) {
    return default_charset(context);
}

const lang::Charset* application_set(yvContext* context) {
    return lang::find_charset(application_charset(context));
}

bool single_byte_application(yvContext* context) {
    const lang::Charset* set = application_set(context);
    return set && set->single_byte();
}

bool named(const uiFontSpec& spec, uint32_t bit) {
    return (spec.mask & bit) != 0;
}

/// A face cut to what the window layer keeps, never in the middle of a character.
std::string_view cut_face(std::string_view face) {
    constexpr std::size_t room = win::LF_FACESIZE - 1;
    if (face.size() <= room) return face;
    // face[end] is the first byte dropped, so the cut moves back while that byte continues a UTF-8
    // character. With room for 31 bytes and a two-byte character at 30 and 31, end goes to 30 and
    // the whole character is left out.
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(face[end]) & 0xC0) == 0x80) --end;
    return face.substr(0, end);
}

void copy_face(win::LOGFONT& logical, std::string_view face) {
    std::string_view cut = cut_face(face);
    std::memset(logical.lfFaceName, 0, sizeof logical.lfFaceName);
    std::memcpy(logical.lfFaceName, cut.data(), cut.size());
}

// The screen's device context is taken once and kept in the state until stop_fonts releases it.
win::HDC screen_dc(yvContext* context) {
    FontState* state = font_state(context);
    if (!state) return 0;
    if (!state->screen_dc) state->screen_dc = win::GetDC(0);
    return state->screen_dc;
}

bool is_display(yvContext* context, uiSurface* device) {
    return !device || device == display_surface(context);
}

/// The device context and facts of the surface a font request names.
win::HDC device_of(yvContext* context, const uiFontSpec& spec, SurfaceFacts* facts) {
    if (named(spec, uiFnDevice) && !is_display(context, spec.device)) {
        if (describe_surface(context, spec.device, facts) && facts->dc) return facts->dc;
        // The facts may be partly filled when the description fails; resetting the kind keeps
        // make_font from applying its printer rule while the screen is used.
        facts->kind = surface_view;
    }
    return screen_dc(context);
}

/// Character height for a size in 1/100 point, whole points first; 0 when it does not fit.
int height_for(uint32_t size, int dpi) {
    // Fractions of a point are dropped first, so 1250 counts as 12 points. At 96 dpi, 12 points
    // give (1152 + 36) / 72 = 16, returned as -16: a negative height asks the window layer for
    // character height without internal leading. The product is 64-bit so that a huge size reaches
    // the range test without wrapping.
    uint64_t points = (size == uiFnSizeDefault ? twelve_point : size) / 100;
    uint64_t pixels = (points * static_cast<uint64_t>(dpi) + points_per_inch / 2) / points_per_inch;
    if (pixels > static_cast<uint64_t>(largest_height)) return 0;
    return -static_cast<int>(pixels);
}

uint32_t size_of(const uiFontSpec& spec) {
    return named(spec, uiFnSize) ? spec.size : twelve_point;
}

uint16_t weight_class(int weight) {
    if (weight == 0) return uiFnDemiLight;
    if (weight % weight_step == 0 && weight >= 100 && weight <= 900) return static_cast<uint16_t>(weight / weight_step);
    // Weights between the hundreds go to the nearest one: 520 first falls below 550, at index 4,
    // and so gives class 5. What is left from 850 up becomes uiFnUltraBold.
    constexpr int bounds[] = {150, 250, 350, 450, 550, 650, 750, 850};
    for (int i = 0; i < 8; ++i)
        if (weight < bounds[i]) return static_cast<uint16_t>(i + 1);
    return uiFnUltraBold;
}

// Reverses height_for, rounded to whole points: an em of 16 at 96 dpi gives (1152 + 48) / 96 = 12,
// so 1200. An em of 11, which 8 points ask for, gives 840 / 96 = 8, so 800 again.
uint32_t point_size(const win::TEXTMETRIC& metrics, int dpi) {
    if (dpi <= 0) return twelve_point;
    int em = metrics.tmHeight - metrics.tmInternalLeading;
    return static_cast<uint32_t>((em * points_per_inch + dpi / 2) / dpi) * 100;
}

// ---- font records

void free_spec_face(yvContext* context, uiFontSpec& spec) {
    _UIZUTSTRINGFREEINTERNAL(context, &spec.face);
}

/// The effective font record of a new font: what the window layer made of the request.
uiStatus spec_from_logical(yvContext* context, const win::LOGFONT& logical, const win::TEXTMETRIC& metrics, int dpi,
                           const uiFontSpec& request, uiFontSpec* out) {
    uiFontSpec spec{};
    spec.mask = uiFnAll;
    if (uiStatus status = string_from(context, &spec.face, logical.lfFaceName)) return status;
    spec.cs = charset_from_win(metrics.tmCharSet, application_charset(context));
    spec.size = point_size(metrics, dpi);
    spec.style = logical_style(logical);
    spec.weight = weight_class(logical.lfWeight);
    spec.width = uiFnNormalWidth;
    // The logical font has no place for image text or kerning, so these come from the request, or
    // are 0 and 1 when it names neither.
    spec.imagetext = named(request, uiFnImageText) ? request.imagetext : 0;
    spec.kerning = named(request, uiFnKerning) ? request.kerning : 1;
    // _UIFNDE starts from this record, so a derived lookup accepts the nearest font and synthesis
    // unless its caller says otherwise.
    spec.matchnearest = 1;
    spec.cansynthesize = 1;
    spec.device = named(request, uiFnDevice) && request.device ? request.device : display_surface(context);
    *out = spec;
    return uiOk;
}

/// Whether candidate C answers request R over the fields of R's mask.
bool spec_matches(yvContext* context, const uiFontSpec& r, const uiFontSpec& c) {
    // A field the candidate lacks fails the match at once. Fields without a comparison below, such
    // as width, need only be present.
    uint32_t fields = r.mask;
    if ((c.mask & fields) != fields) return false;
    uint16_t application = application_charset(context);
    if (fields & uiFnCharset) {
        uint16_t a = r.cs ? r.cs : application, b = c.cs ? c.cs : application;
        if (a != b) return false;
    }
    if ((fields & uiFnFace) && !equal_ignoring_case(string_view_of(r.face), string_view_of(c.face))) return false;
    if ((fields & uiFnImageText) && r.imagetext != c.imagetext) return false;
    if ((fields & uiFnKerning) && r.kerning != c.kerning) return false;
    if ((fields & uiFnSize) && r.size != c.size) return false;
    if ((fields & uiFnStyle) && r.style != c.style) return false;
    if ((fields & uiFnWeight) && r.weight != c.weight) return false;
    // Null and the display surface count as the same device; other devices must be the same
    // pointer. A request that names no device accepts display fonts and refuses a candidate made
    // for another device.
    if (fields & uiFnDevice) {
        bool r_display = is_display(context, r.device), c_display = is_display(context, c.device);
        if (r_display != c_display || (!r_display && r.device != c.device)) return false;
    } else if ((c.mask & uiFnDevice) && !is_display(context, c.device)) {
        return false;
    }
    return true;
}

// Tests both records of each font: the effective one for what the font turned out to be, the
// requested one for a repeated request. Since make_font links at the head, the newest match is
// returned. Standard fonts are not on this list.
uiFont* find_font(yvContext* context, FontState* state, const uiFontSpec& request, uint16_t synthesized) {
    for (uiFont* font = state->list; font; font = font->next) {
        if (font->synthesized != synthesized) continue;
        if (spec_matches(context, request, font->effective) || spec_matches(context, request, font->requested))
            return font;
    }
    return nullptr;
}

/// Requests that no font can meet.
bool request_possible(const uiFontSpec& spec, bool nearest, bool synthesize) {
    // Nearest matching accepts a substitute, so the tests below concern exact requests. Underline,
    // strikeout and image text need synthesis, while kerning 0 is refused even with it.
    if (nearest) return true;
    if (named(spec, uiFnKerning) && spec.kerning == 0) return false;
    if (!synthesize) {
        if (named(spec, uiFnImageText) && spec.imagetext != 0) return false;
        if (named(spec, uiFnStyle) && (spec.style & (uiFnUnderline | uiFnOverstrike))) return false;
    }
    return true;
}

/// The window-layer description of a request; false when its size cannot be drawn.
bool build_logical(yvContext* context, const uiFontSpec& spec, bool synthesize, int dpi, win::LOGFONT* out) {
    // The character set is chosen before the face, because a face that implies a set overrides the
    // earlier choice.
    win::LOGFONT logical{};
    logical.lfWeight = 0;
    logical.lfCharSet = 0;
    uint16_t application = application_charset(context);
    std::string_view face = string_view_of(spec.face);
    // When a right-to-left application gets both a set and a face, the face decides: Miriam gives
    // hebrew, and a face outside the right-to-left table gives 0, the ansi set. Otherwise a named
    // id is converted, with 0 or no id meaning the application's.
    if (!named(spec, uiFnCharset))
        logical.lfCharSet = charset_to_win(application);
    else if (right_to_left(context) && named(spec, uiFnFace))
        logical.lfCharSet = right_to_left_face_charset(face).value_or(0);
    else
        logical.lfCharSet = charset_to_win(spec.cs ? spec.cs : application);
    if (named(spec, uiFnFace)) {
        copy_face(logical, face);
        if (auto charset = face_charset(cut_face(face))) logical.lfCharSet = *charset;
    } else if (named(spec, uiFnCharset) && spec.cs != 0 && spec.cs != application) {
        copy_face(logical, fallback_face);
    } else if (const lang::Charset* set = application_set(context); set && set->single_byte() && set->ascii_based()) {
        // Without a face or a foreign character set, a single-byte, ASCII-based application gets
        // this face in the ansi set. For other applications the face stays empty and the window
        // layer picks one.
        copy_face(logical, ascii_face);
        logical.lfCharSet = win_charset::ansi;
    }
    // Proof quality tells the window layer not to stretch bitmap fonts to the requested height.
    if (named(spec, uiFnCanSynthesize) && spec.cansynthesize == 0) logical.lfQuality = proof_quality;
    logical.lfHeight = height_for(size_of(spec), dpi);
    if (logical.lfHeight == 0) return false;
    logical.lfWeight = named(spec, uiFnWeight) ? spec.weight * weight_step : default_weight * weight_step;
    if (named(spec, uiFnStyle)) {
        // Italic is asked for even without synthesis, while underline and strikeout are dropped.
        // That happens with nearest matching, as request_possible refuses it for exact requests.
        logical.lfItalic = (spec.style & uiFnItalic) ? 1 : 0;
        logical.lfUnderline = synthesize && (spec.style & uiFnUnderline) ? 1 : 0;
        logical.lfStrikeOut = synthesize && (spec.style & uiFnOverstrike) ? 1 : 0;
    }
    *out = logical;
    return true;
}

// Compares the description read back from the handle with the one asked, over the fields the
// request names. The default size asks for no particular height and is exempt.
bool exact_match(const uiFontSpec& spec, const win::LOGFONT& asked, const win::LOGFONT& got) {
    if (named(spec, uiFnCharset) && asked.lfCharSet != got.lfCharSet) return false;
    if (named(spec, uiFnFace) && !equal_ignoring_case(asked.lfFaceName, got.lfFaceName)) return false;
    if (named(spec, uiFnSize) && spec.size != uiFnSizeDefault && asked.lfHeight != got.lfHeight) return false;
    if (named(spec, uiFnStyle) && (asked.lfItalic != got.lfItalic || asked.lfUnderline != got.lfUnderline ||
                                   asked.lfStrikeOut != got.lfStrikeOut))
        return false;
    if (named(spec, uiFnWeight) && asked.lfWeight != got.lfWeight) return false;
    return true;
}

/// The Font dialog's choice, when it answers this request: its description, adjusted to the request.
bool apply_choice(yvContext* context, FontState* state, const uiFontSpec& spec, int dpi, win::LOGFONT* out) {
    FontChoice& choice = state->choice;
    if (!choice.pending) return false;
    // The choice serves one lookup at most: it is used up here even when the request is for
    // another face, so it cannot affect later requests.
    choice.pending = false;
    bool applies = named(spec, uiFnFace) && equal_ignoring_case(string_view_of(spec.face), choice.logical.lfFaceName);
    win::LOGFONT logical = choice.logical;
    const uiFontSpec& chosen = choice.spec;
    if (applies) {
        if (named(spec, uiFnSize) && spec.size != uiFnSizeDefault && spec.size != chosen.size) {
            int height = height_for(spec.size, dpi);
            if (height) logical.lfHeight = height;
        }
        if (named(spec, uiFnStyle) && spec.style != chosen.style) {
            if (spec.style & uiFnItalic) logical.lfItalic = 1;
            if (spec.style & uiFnUnderline) logical.lfUnderline = 1;
            if (spec.style & uiFnOverstrike) logical.lfStrikeOut = 1;
        }
        if (named(spec, uiFnWeight) && spec.weight != chosen.weight) logical.lfWeight = spec.weight * weight_step;
        if (named(spec, uiFnCharset) && spec.cs != chosen.cs) {
            std::string_view face = string_view_of(spec.face);
            if (right_to_left(context)) {
                if (auto charset = right_to_left_face_charset(face)) logical.lfCharSet = *charset;
            } else {
                logical.lfCharSet =
                    face_charset(face).value_or(charset_to_win(spec.cs ? spec.cs : application_charset(context)));
            }
        }
        *out = logical;
    }
    // Freed after the last use through chosen, then emptied so that set_font_choice and stop_fonts
    // do not free the same face again.
    free_spec_face(context, choice.spec);
    choice.spec = uiFontSpec{};
    return applies;
}

/// The text of every character the font has, for the average width of a single-byte set.
std::string every_character(const win::TEXTMETRIC& metrics) {
    std::string text;
    // Codes from 0x80 are written as two UTF-8 bytes, for example 0xE9 as 0xC3 0xA9. The counter
    // is wider than a byte, so a last character of 255 ends the loop instead of wrapping.
    for (unsigned code = metrics.tmFirstChar; code <= metrics.tmLastChar; ++code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

void read_metrics(yvContext* context, win::HDC dc, win::TEXTMETRIC* metrics, int16_t* reference_height) {
    // The font must already be selected into dc, because these calls describe the current font.
    win::GetTextMetrics(dc, metrics);
    // For a single-byte, left-to-right application the average becomes the mean over the font's
    // whole range: characters 32 to 255 with an extent of 1792 give 1792 / 224 = 8. The range test
    // keeps the divisor above 0.
    if (single_byte_application(context) && !right_to_left(context) && metrics->tmLastChar >= metrics->tmFirstChar) {
        std::string all = every_character(*metrics);
        unsigned count = metrics->tmLastChar - metrics->tmFirstChar + 1u;
        win::SIZE size{};
        win::GetTextExtentPoint(dc, all.data(), static_cast<int>(all.size()), &size);
        metrics->tmAveCharWidth = static_cast<int>(static_cast<unsigned>(size.cx) / count);
    } else {
        metrics->tmAveCharWidth = metrics->tmMaxCharWidth - 1;
    }
    win::SIZE x{};
    win::GetTextExtentPoint(dc, "x", 1, &x);
    *reference_height = static_cast<int16_t>(x.cy);
}

uiFont* new_font(yvContext* context) {
    return heap_new<uiFont>(context);
}

void free_font(yvContext* context, uiFont* font) {
    // A stock handle belongs to the system or to another font, so it is left alone. The font is
    // not unlinked here, so a caller must not leave it on a list that stays in use.
    if (font->handle && !font->stock_handle) win::DeleteObject(font->handle);
    free_spec_face(context, font->effective);
    free_spec_face(context, font->requested);
    heap_delete(context, font);
}

/// The requested font record kept with a new font: faces copied, device and character set resolved.
uiStatus requested_copy(yvContext* context, const uiFontSpec& spec, uiFontSpec* out) {
    uiFontSpec copy = spec;
    copy.face = uiString{};
    if (named(spec, uiFnFace))
        if (uiStatus status = string_from(context, &copy.face, string_view_of(spec.face), spec.face.charset))
            return status;
    if (!named(spec, uiFnDevice) || !spec.device) copy.device = display_surface(context);
    if (named(spec, uiFnCharset) && copy.cs == 0) copy.cs = application_charset(context);
    *out = copy;
    return uiOk;
}

// Creates a window-layer font, measures it in dc, then gives the handle up; font_handle makes a
// new one from the stored description when the font is used. The font joins the list once both
// records are complete, so find_font does not meet a half-built one.
uiFont* make_font(yvContext* context, const uiFontSpec& spec, const SurfaceFacts& facts, win::HDC dc, int dpi,
                  win::LOGFONT logical, bool chosen, bool nearest, bool synthesize) {
    // This printer's own face replaces the requested one before creation, so exact_match compares
    // against the replaced name.
    if (facts.kind == surface_printer && facts.device == text_only_printer) copy_face(logical, text_only_face);
    win::HFONT handle = win::CreateFontIndirect(&logical);
    if (!handle) return nullptr;
    win::HGDIOBJ previous = win::SelectObject(dc, handle);
    // The previous object goes back first, because a font must not be deleted while it is selected
    // into a device context.
    auto release = [&] {
        win::SelectObject(dc, previous);
        win::DeleteObject(handle);
    };
    uiFont* font = new_font(context);
    if (!font) {
        release();
        return nullptr;
    }
    win::LOGFONT got{};
    // Nearest requests and dialog choices skip the comparison, since a substitute is acceptable
    // there. The font has no faces or handle yet, so freeing its memory alone is enough.
    if (!win::GetObject(handle, sizeof got, &got) || (!chosen && !nearest && !exact_match(spec, logical, got))) {
        release();
        heap_delete(context, font);
        return nullptr;
    }
    read_metrics(context, dc, &font->metrics, &font->reference_height);
    release();
    // Stores the measured height as a negative character height: a tmHeight of 20 with internal
    // leading 4 gives -16. font_handle then asks for this size rather than the requested one.
    got.lfHeight = -(font->metrics.tmHeight - font->metrics.tmInternalLeading);
    // For vector and TrueType fonts, width 0 lets the window layer derive the width from the
    // height; bitmap fonts keep the width read back.
    if (font->metrics.tmPitchAndFamily & (pitch_vector | pitch_truetype)) got.lfWidth = 0;
    font->logical = got;
    // A font made without synthesis answers the same request again.
    font->synthesized = synthesize ? 1 : 0;
    if (spec_from_logical(context, got, font->metrics, dpi, spec, &font->effective) != uiOk ||
        requested_copy(context, spec, &font->requested) != uiOk) {
        free_font(context, font);
        return nullptr;
    }
    FontState* state = font_state(context);
    font->next = state->list;
    state->list = font;
    return font;
}

uiFont* lookup(yvContext* context, const uiFontSpec& spec) {
    FontState* state = font_state(context);
    if (!state) return nullptr;
    SurfaceFacts facts;
    win::HDC dc = device_of(context, spec, &facts);
    if (!dc) return nullptr;
    int dpi = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    // Both options count as on when the request does not name them.
    bool nearest = named(spec, uiFnMatchNearest) ? spec.matchnearest != 0 : true;
    bool synthesize = named(spec, uiFnCanSynthesize) ? spec.cansynthesize != 0 : true;
    win::LOGFONT logical{};
    // Runs before the cache search, so a pending choice is used up even if a cached font answers.
    // An accepted choice counts as synthesized, which decides the fonts find_font considers and
    // the flag make_font stores.
    bool chosen = apply_choice(context, state, spec, dpi, &logical);
    if (chosen) synthesize = true;
    uiFontSpec work = spec;
    // Separates work from the caller's face; the imported copy is freed below, after make_font has
    // stored copies of its own.
    work.face = uiString{};
    if (named(spec, uiFnFace) && _UIZUTSTRINGIMPORT(context, &work.face, &spec.face) != uiOk) return nullptr;
    uiFont* font = find_font(context, state, work, synthesize ? 1 : 0);
    // A cached font wins. Otherwise an accepted choice is already a full description and goes
    // straight to make_font, while other requests must first pass request_possible and
    // build_logical.
    if (!font && (chosen || (request_possible(work, nearest, synthesize) &&
                             build_logical(context, work, synthesize, dpi, &logical))))
        font = make_font(context, work, facts, dc, dpi, logical, chosen, nearest, synthesize);
    free_spec_face(context, work);
    return font;
}

// ---- standard fonts

uiFont* standard_from_handle(yvContext* context, win::HFONT handle, bool stock) {
    win::HDC dc = screen_dc(context);
    uiFont* font = dc && handle ? new_font(context) : nullptr;
    if (!font) return nullptr;
    font->handle = handle;
    font->stock_handle = stock;
    font->synthesized = 0;
    win::HGDIOBJ previous = win::SelectObject(dc, handle);
    bool read = win::GetObject(handle, sizeof font->logical, &font->logical) != 0;
    if (read) read_metrics(context, dc, &font->metrics, &font->reference_height);
    win::SelectObject(dc, previous);
    uiFontSpec empty{};
    if (!read || spec_from_logical(context, font->logical, font->metrics, win::GetDeviceCaps(dc, win::LOGPIXELSY),
                                   empty, &font->effective) != uiOk) {
        free_font(context, font);
        return nullptr;
    }
    return font;
}

uiStatus make_standard_fonts(yvContext* context, FontState* state) {
    win::HDC dc = screen_dc(context);
    if (!dc) return uiFailed;
    auto stock = [&](int index) { return static_cast<win::HFONT>(win::GetStockObject(index)); };
    state->standard[standard_system] = standard_from_handle(context, stock(win::SYSTEM_FONT), true);
    state->standard[standard_fixed] = standard_from_handle(context, stock(win::SYSTEM_FIXED_FONT), true);
    // Single-byte applications get a bold default of 8 points: at 96 dpi (768 + 36) / 72 = 11, so
    // the height is -11. Others share the system font's object.
    if (single_byte_application(context)) {
        win::LOGFONT logical{};
        copy_face(logical, default_face);
        int dpi = win::GetDeviceCaps(dc, win::LOGPIXELSY);
        logical.lfHeight = -((default_points * dpi + points_per_inch / 2) / points_per_inch);
        logical.lfWeight = win::FW_BOLD;
        logical.lfCharSet = 0;
        win::HFONT handle = win::CreateFontIndirect(&logical);
        state->standard[standard_default] = standard_from_handle(context, handle, false);
        if (!state->standard[standard_default] && handle) win::DeleteObject(handle);
    } else {
        state->standard[standard_default] = state->standard[standard_system];
    }
    for (uiFont* font : state->standard)
        if (!font) return uiFailed;
    return uiOk;
}

void free_standard_fonts(yvContext* context, FontState* state) {
    uiFont* system = state->standard[standard_system];
    // The default may be the same object as the system font, and freeing both entries would then
    // free it twice.
    if (uiFont* font = state->standard[standard_default]; font && font != system) free_font(context, font);
    if (uiFont* font = state->standard[standard_fixed]) free_font(context, font);
    if (system) free_font(context, system);
    for (uiFont*& font : state->standard) font = nullptr;
}

}  // namespace

FontState* font_state(yvContext* context) {
    App* app = app_of(context);
    return app ? app->fonts : nullptr;
}

uiStatus start_fonts(yvContext* context) {
    App* app = app_of(context);
    if (!app) return uiFailed;
    if (app->fonts) return uiOk;
    app->fonts = heap_new<FontState>(context);
    if (!app->fonts) return uiNoMemory;
    // The mapper's start receives addresses inside the new state, so the state has to exist first.
    // If the start fails, the state is removed again and a later call begins afresh.
    uiStatus status = _UIFNMZS_STARTUP(context, 0, 0, &app->fonts->mapper, &app->fonts->separator);
    if (status != uiOk) {
        heap_delete(context, app->fonts);
        app->fonts = nullptr;
    }
    return status;
}

void stop_fonts(yvContext* context) {
    // The state stays reachable through the application until the end, because the mapper is shut
    // down through the context, in a loop that runs until its pointer is null.
    App* app = app_of(context);
    FontState* state = app ? app->fonts : nullptr;
    if (!state) return;
    while (state->mapper) _UIFNMZH_SHUTDOWN(context);
    for (uiFont* font = state->list; font;) {
        // Read before the font is freed, as the link lies inside it.
        uiFont* next = font->next;
        free_font(context, font);
        font = next;
    }
    free_standard_fonts(context, state);
    free_spec_face(context, state->choice.spec);
    if (state->screen_dc) win::ReleaseDC(0, state->screen_dc);
    heap_delete(context, state);
    app->fonts = nullptr;
}

uiFont* standard_font(yvContext* context, StandardFont which) {
    FontState* state = font_state(context);
    if (!state || which < 0 || which >= standard_count) return nullptr;
    // Set before the attempt, so the fonts are tried once; after a failure the entries stay null
    // and later calls return null.
    if (!state->standard_made) {
        state->standard_made = true;
        if (make_standard_fonts(context, state) != uiOk) free_standard_fonts(context, state);
    }
    return state->standard[which];
}

// Gives the system font for the display and for surfaces that are not printers. For a printer it
// first derives from the system font, then asks for Roman at 12 points without nearest matching,
// and finally drops face and style and accepts the nearest font.
uiFont* default_font(yvContext* context, uiSurface* surface, uint16_t charset) {
    uiFont* system = standard_font(context, standard_system);
    SurfaceFacts facts;
    if (!surface || is_display(context, surface) || !describe_surface(context, surface, &facts) ||
        facts.kind != surface_printer)
        return system;
    uiFontSpec spec{};
    spec.mask = uiFnDevice | uiFnCharset;
    spec.device = surface;
    spec.cs = charset;
    if (uiFont* font = _UIFNDE(context, system, &spec)) return font;
    spec = uiFontSpec{};
    spec.mask = uiFnDevice | uiFnFace | uiFnSize | uiFnStyle | uiFnMatchNearest | uiFnCanSynthesize | uiFnCharset;
    spec.device = surface;
    string_from_literal(&spec.face, printer_face);
    spec.size = twelve_point;
    spec.matchnearest = 0;
    spec.cansynthesize = 1;
    spec.cs = fallback_charset;
    if (uiFont* font = lookup(context, spec)) return font;
    spec.mask &= ~static_cast<uint32_t>(uiFnFace | uiFnStyle);
    spec.matchnearest = 1;
    return lookup(context, spec);
}

// The font keeps the handle and free_font deletes it, so callers must not. A failed creation
// leaves 0, and the next call tries again.
win::HFONT font_handle(yvContext*, uiFont* font) {
    if (!font) return 0;
    if (!font->handle) font->handle = win::CreateFontIndirect(&font->logical);
    return font->handle;
}

// Builds the copy in one block from the caller's allocator: the struct, then the two
// null-terminated faces. Faces of 5 and 12 bytes add 6 + 13 = 19 bytes. The block must be released
// as a whole, not through free_font, which would release the faces separately.
uiFont* copy_font(yvContext* context, uiFont* font, void* (*allocate)(yvContext*, std::size_t)) {
    if (!font) return nullptr;
    // The copy never makes a window-layer font of its own, which nothing would delete when it is freed.
    win::HFONT shared = font_handle(context, font);
    auto face_size = [](const uiFontSpec& spec) { return string_view_of(spec.face).size() + 1; };
    const std::size_t bytes = sizeof(uiFont) + face_size(font->effective) + face_size(font->requested);
    void* memory = allocate(context, bytes);
    if (!memory) return nullptr;
    auto* copy = new (memory) uiFont(*font);
    char* text = reinterpret_cast<char*>(copy + 1);
    auto place_face = [&text](uiFontSpec& spec) {
        std::string_view face = string_view_of(spec.face);
        std::memcpy(text, face.data(), face.size());
        text[face.size()] = '\0';
        spec.face.text = spec.face.text ? text : nullptr;
        text += face.size() + 1;
    };
    place_face(copy->effective);
    place_face(copy->requested);
    copy->next = nullptr;
    copy->handle = shared;
    // Marks the handle as not owned. The original font remains responsible for it, so the original
    // must outlive the use of the copy's handle.
    copy->stock_handle = true;
    return copy;
}

const win::LOGFONT* font_logical(const uiFont* font) {
    return font ? &font->logical : nullptr;
}

uint16_t logical_style(const win::LOGFONT& logical) {
    uint16_t style = 0;
    if (logical.lfItalic) style |= uiFnItalic;
    if (logical.lfUnderline) style |= uiFnUnderline;
    if (logical.lfStrikeOut) style |= uiFnOverstrike;
    return style;
}

win::HDC measuring_dc(yvContext* context, uiSurface* surface) {
    uiFontSpec spec{};
    spec.mask = uiFnDevice;
    spec.device = surface;
    SurfaceFacts facts;
    return device_of(context, spec, &facts);
}

uint32_t point_size_of(const win::TEXTMETRIC& metrics, int dpi) {
    return point_size(metrics, dpi);
}

uiStatus set_font_choice(yvContext* context, const uiFontSpec& spec, const win::LOGFONT& logical) {
    FontState* state = font_state(context);
    if (!state) return uiWrongState;
    uiFontSpec copy = spec;
    // The new face is copied before the old one is freed, so running out of memory leaves the
    // earlier choice as it was.
    copy.face = uiString{};
    if ((spec.mask & uiFnFace) &&
        string_from(context, &copy.face, string_view_of(spec.face), spec.face.charset) != uiOk)
        return uiNoMemory;
    free_spec_face(context, state->choice.spec);
    state->choice.spec = copy;
    state->choice.logical = logical;
    state->choice.pending = true;
    return uiOk;
}

}  // namespace viewkit

using namespace viewkit;

VIEWKIT_API uiFont* _UIFNLK(yvContext* context, const uiFontSpec* spec) {
    return spec ? lookup(context, *spec) : nullptr;
}

VIEWKIT_API uiFont* _UIFNDE(yvContext* context, uiFont* font, const uiFontSpec* spec) {
    if (!font) return nullptr;
    // Borrows the face of the font or of spec during the lookup, so nothing is freed here. The
    // mask stays full: fields the caller does not name come from the font and take part in the
    // match.
    uiFontSpec derived = font->effective;
    if (spec) {
        uint32_t mask = spec->mask;
        if (mask & uiFnDevice) derived.device = spec->device;
        if (mask & uiFnFace) derived.face = spec->face;
        if (mask & uiFnSize) derived.size = spec->size;
        if (mask & uiFnStyle) derived.style = spec->style;
        if (mask & uiFnWeight) derived.weight = spec->weight;
        if (mask & uiFnWidth) derived.width = spec->width;
        if (mask & uiFnImageText) derived.imagetext = spec->imagetext;
        if (mask & uiFnKerning) derived.kerning = spec->kerning;
        if (mask & uiFnMatchNearest) derived.matchnearest = spec->matchnearest;
        if (mask & uiFnCanSynthesize) derived.cansynthesize = spec->cansynthesize;
        if (mask & uiFnCharset) derived.cs = spec->cs;
    }
    return lookup(context, derived);
}

VIEWKIT_API uiFont* _UIFNRE(yvContext* context, uiFont* font, uiSurface* surface) {
    if (!font) return nullptr;
    // Null and the display surface count as one device, so moving between them returns the same
    // font.
    bool same =
        is_display(context, font->effective.device) ? is_display(context, surface) : font->effective.device == surface;
    if (same) return font;
    uiFontSpec spec = font->effective;
    // The size stays in points while the height is worked out again: 12 points are 16 units at 96
    // dpi and 100 at 600 dpi. Nearest matching is forced because the new device may lack the face.
    spec.device = surface;
    spec.matchnearest = 1;
    return lookup(context, spec);
}

VIEWKIT_API uiStatus _UIFNG(yvContext* context, uiFont* font, uiFontSpec* spec) {
    if (!font || !spec) return uiFailed;
    const uiFontSpec& from = font->effective;
    uint32_t mask = spec->mask;
    if (mask & uiFnFace) {
        // The face goes first, so a failed export returns before other fields are written. On
        // success the caller holds a client copy, to be freed with _UIFNF.
        spec->face = uiString{};
        if (uiStatus status = _UIZUTSTRINGEXPORT(context, &spec->face, &from.face)) {
            _UIZUTSTRINGFREECLIENT(context, &spec->face);
            return status;
        }
    }
    if (mask & uiFnCharset) spec->cs = from.cs;
    if (mask & uiFnImageText) spec->imagetext = from.imagetext;
    if (mask & uiFnKerning) spec->kerning = from.kerning;
    if (mask & uiFnSize) spec->size = from.size;
    if (mask & uiFnStyle) spec->style = from.style;
    if (mask & uiFnDevice) spec->device = from.device;
    if (mask & uiFnWeight) spec->weight = from.weight;
    if ((mask & uiFnWidth) && from.width) spec->width = uiFnNormalWidth;
    return uiOk;
}

// Relies on the face bit still being set as it was for _UIFNG; without it the text is not freed.
VIEWKIT_API void _UIFNF(yvContext* context, uiFontSpec* spec) {
    if (spec && (spec->mask & uiFnFace)) _UIZUTSTRINGFREECLIENT(context, &spec->face);
}

VIEWKIT_API uiStatus _UIFNGM(yvContext*, uiFont* font, uiFontMetrics* metrics) {
    if (!font || !metrics) return uiOk;
    const win::TEXTMETRIC& tm = font->metrics;
    auto word = [](int value) { return static_cast<int16_t>(value); };
    struct Field {
        uint32_t bit;
        int16_t uiFontMetrics::*field;
        int16_t value;
    };
    // Pairs each mask bit with a member and its value. A height of 20 with internal leading 4 and
    // external leading 2 gives an em height of 16 and a line spacing of 22; escapement goes from
    // tenths of a degree to degrees, so 900 gives 90.
    const Field fields[] = {
        {uiFmAscent, &uiFontMetrics::ascent, word(tm.tmAscent)},
        {uiFmDescent, &uiFontMetrics::descent, word(tm.tmDescent)},
        {uiFmEmHeight, &uiFontMetrics::emheight, word(tm.tmHeight - tm.tmInternalLeading)},
        {uiFmReferenceHeight, &uiFontMetrics::refheight, font->reference_height},
        {uiFmInternalLeading, &uiFontMetrics::internal_leading, word(tm.tmInternalLeading)},
        {uiFmExternalLeading, &uiFontMetrics::external_leading, word(tm.tmExternalLeading)},
        {uiFmLineSpacing, &uiFontMetrics::line_spacing, word(tm.tmHeight + tm.tmExternalLeading)},
        {uiFmAverageWidth, &uiFontMetrics::average_width, word(tm.tmAveCharWidth)},
        {uiFmMaximumWidth, &uiFontMetrics::maximum_width, word(tm.tmMaxCharWidth)},
        {uiFmReserved1, &uiFontMetrics::reserved1, 0},
        {uiFmReserved2, &uiFontMetrics::reserved2, 0},
        {uiFmEscapement, &uiFontMetrics::escapement, word(font->logical.lfEscapement / 10)},
        {uiFmPitch, &uiFontMetrics::pitch, word((tm.tmPitchAndFamily & pitch_variable) ? 1 : 0)},
        {uiFmSynthesized, &uiFontMetrics::synthesized, word(font->synthesized)},
    };
    // Members whose bit is not set keep the caller's values.
    for (const Field& f : fields)
        if (metrics->mask & f.bit) metrics->*f.field = f.value;
    return uiOk;
}

VIEWKIT_API uint16_t _UIFNGC(yvContext*, uiFont* font) {
    return font ? font->effective.cs : 0xFFFF;
}
