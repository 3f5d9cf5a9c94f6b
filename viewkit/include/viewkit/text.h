// VIEWKIT: Text drawing, measuring and caret movement, bidirectional text, clipboard text and character sets,
// and the font query.
//
// Text is multibyte text in a character set named by its id (0: the application's). A compound text is a line
// of runs, each a string in its own font, passed as parallel arrays of texts, byte lengths (-1: up to the NUL)
// and fonts. Widths are in units of the fonts' device; caret positions count characters (0 before the first).
#pragma once

#include <viewkit/fonts.h>
#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { uiTextLeftToRight = 1, uiTextRightToLeft = 2 };

/// A compound text as one record; the operations take its arrays one by one.
typedef struct uiCompoundText {
    const char* const* texts;
    const int32_t* lengths;
    uiFont* const* fonts;
    uint16_t count;
} uiCompoundText;

/// The rectangle a text takes, relative to its start on the baseline: x is 0, y the top (minus the ascent).
typedef struct uiTextRect {
    int16_t x, y, width, height;
} uiTextRect;

// ---------------------------------------------------------------------------------------------------------------
// Drawing on the current surface, in the graphic context's colours, drawing function, text angle and direction.
// Nothing is drawn without a current surface.

/// One run with its baseline at y; width -1 is the natural width, another value justifies the line to it.
VIEWKIT_API uiStatus _UIOTX(yvContext* context, const char* text, int32_t length, uiFont* font, int16_t x, int16_t y,
                            int16_t width);
/// A compound text; afterwards the graphic context's font is the last run's. 0 for no runs.
VIEWKIT_API uiStatus _UIOTXC(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, int16_t x, int16_t y, int16_t width);
/// A string in the graphic context's font (the system font when it has none), background left as it is.
VIEWKIT_API uiStatus _UIOTXS(yvContext* context, const char* text, int32_t length, int16_t x, int16_t y);

// ---------------------------------------------------------------------------------------------------------------
// Measuring. Arguments named `unused` are not read.

VIEWKIT_API uint16_t _UITXMA(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t unused,
                             uint16_t direction);
/// The width of a compound text; 0 when a run's font cannot be made.
VIEWKIT_API uint16_t _UITXMC(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, uint16_t unused, uint16_t direction);
/// The text's rectangle; a width override other than -1 replaces the width. 1 when the font cannot be made.
VIEWKIT_API uiStatus _UITXME(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t unused,
                             uint16_t direction, int16_t width_override, uiTextRect* out_rect);
/// The rectangle of a compound text; a minimum width other than -1 widens it. 1 for a null run or font.
VIEWKIT_API uiStatus _UITXMF(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, uint16_t unused, uint16_t direction,
                             int16_t minimum_width, uiTextRect* out_rect);
/// out_widths[i]: the width of the text up to and including character i (one entry per character).
VIEWKIT_API uiStatus _UITXMB(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t unused,
                             uint16_t direction, int32_t* out_widths);
VIEWKIT_API uiStatus _UITXMD(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, uint16_t unused, uint16_t direction,
                             int32_t* out_widths);

// Caret maps: out_carets[i] is the x of caret position i (n + 1 entries); map A[k + 1] and map B[k] the byte
// offset of character k across the whole text, with -1 in A[0] and B[n].
VIEWKIT_API uiStatus _UITXSA(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t unused,
                             uint16_t direction, int32_t* out_carets, int32_t* out_map_a, int32_t* out_map_b);
VIEWKIT_API uiStatus _UITXSB(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, uint16_t unused, uint16_t direction,
                             uint16_t unused2, int32_t* out_carets, int32_t* out_map_a, int32_t* out_map_b);
/// The characters left and right of a caret position (-1: none); 17 beyond the end, outputs untouched.
VIEWKIT_API uiStatus _UITXSC(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t direction,
                             int32_t position, int32_t* out_left, int32_t* out_right);
VIEWKIT_API uiStatus _UITXSD(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, uint16_t direction, int32_t position,
                             int32_t* out_left, int32_t* out_right);
/// The caret positions before and after a character; 17 when there is no such character.
VIEWKIT_API uiStatus _UITXSE(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t direction,
                             int32_t index, int32_t* out_before, int32_t* out_after);
VIEWKIT_API uiStatus _UITXSM(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, uint16_t direction, int32_t index,
                             int32_t* out_before, int32_t* out_after);

// ---------------------------------------------------------------------------------------------------------------
// Character-set arithmetic. A set that is not known counts one byte a character.

/// Characters in the text (0 for null).
VIEWKIT_API int32_t _UITXCC(yvContext* context, const char* text, int32_t length, uint16_t charset);
/// Bytes of the first n characters of a NUL-terminated text.
VIEWKIT_API int32_t _UITXSZ(yvContext* context, const char* text, uint16_t charset, int32_t n);
/// Bytes of the first character.
VIEWKIT_API int32_t _UITXNC(yvContext* context, const char* text, uint16_t charset);
/// The greatest number of bytes one character of the set takes.
VIEWKIT_API uint16_t _UITXMS(yvContext* context, uint16_t charset);
/// out[i] points at the i-th character; count -1 is the text's byte length. Stops at the end of the text.
VIEWKIT_API uiStatus _UITXCH(yvContext* context, const char* text, uint16_t charset, int32_t count,
                             const char** out);
/// Writes the bytes of a character code; the number written, 0 when it does not fit.
VIEWKIT_API uint16_t _UITXPC(yvContext* context, char* buffer, uint16_t size, uint16_t charset, uint32_t code);
/// Bytes a code needs: 1 below 0x100, 2 below 0x10000, 3 to 0xFFFFFF, else 4.
VIEWKIT_API uint16_t _UITXCZ(yvContext* context, uint32_t code, uint16_t charset);

// ---------------------------------------------------------------------------------------------------------------
// Clipboard text. Text goes on the clipboard with CR LF line ends together with "vesmit_text", which records its
// character set; the clipboard must be open (_UICLOP).

/// 1 when the clipboard holds text.
VIEWKIT_API uint16_t _UITXCLA(yvContext* context);
/// The byte length of the clipboard's text, carriage returns included. 4114 without text.
VIEWKIT_API uiStatus _UITXCLS(yvContext* context, uint32_t* out_length);
/// Reads the clipboard's text without carriage returns and with no terminator, at most `size` bytes; the
/// character set (0 in "vesmit_text" or none: the application's) and the length read come back. 9 when the
/// clipboard is not open, 4114 without text.
VIEWKIT_API uiStatus _UITXCLR(yvContext* context, char* buffer, uint16_t* out_charset, uint32_t size,
                              uint32_t* out_length);
/// Puts text on the clipboard. 9 when the clipboard is not open, 1 on failure.
VIEWKIT_API uiStatus _UITXCLW(yvContext* context, const char* text, uint16_t charset, int32_t length);

/// Asks the selection owner of the active window for its text: the buffer is zero-filled first and gets at most
/// `size` bytes. 0 when a reply arrived, 1 otherwise.
VIEWKIT_API uiStatus _UITXSRQ(yvContext* context, char* buffer, uint16_t* out_charset, uint16_t size);
/// The selection owner's reply while it handles op 0x1025; outside a request it writes nothing.
VIEWKIT_API uiStatus _UITXSRP(yvContext* context, const char* text, uint16_t charset, int32_t length);

// ---------------------------------------------------------------------------------------------------------------
// Font query: the fonts of a device that fit a partial specification.

typedef struct uiFontList {
    uint16_t count;
    uiFontSpec** entries;  // client memory, freed with _UIFNLFR
} uiFontList;

/// Lists at most `maximum` font records, each with `report_mask` as its mask; the truncated flag says more
/// qualified. 13 when client memory fails.
VIEWKIT_API uiStatus _UIFNQ(yvContext* context, const uiFontSpec* query, uint32_t report_mask, uint16_t maximum,
                            uiFontList* out_list, uint16_t* out_truncated);
VIEWKIT_API void _UIFNLFR(yvContext* context, uiFontList* list);

#ifdef __cplusplus
}
#endif
