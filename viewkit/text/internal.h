// Shared by the text area: character sets of the application, runs and their fonts, the bidirectional layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <platform/lang/charset.h>
#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../core/strings.h"

namespace viewkit::text {

/// The set of an id (0: the application's); null when the system does not know it.
const lang::Charset* charset_of(yvContext* context, uint16_t id);
/// A text of a given byte length (-1: up to the NUL); empty for null.
std::string_view run_text(const char* text, int32_t length);

/// The font's device context, with the font's layer font selected while the object lives.
class FontDc {
  public:
    FontDc(yvContext* context, uiFont* font);
    ~FontDc();
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    bool ok() const { return dc_ != 0 && font_ != 0; }
    win::HDC dc() const { return dc_; }
    /// The extent of a text in the set `charset` (converted for the layer when it is not UTF-8).
    win::SIZE extent(std::string_view text) const;
    const win::TEXTMETRIC& metrics() const { return metrics_; }

  private:
    yvContext* context_;
    win::HDC dc_ = 0;
    win::HFONT font_ = 0;
    win::HGDIOBJ previous_ = 0;
    uint16_t charset_ = 0;
    win::TEXTMETRIC metrics_{};
};

/// The character set a font draws (0 and unknown: the application's).
uint16_t font_charset(yvContext* context, uiFont* font);
/// True when the application lays text out right to left.
bool right_to_left_app(yvContext* context);
/// True when a run holds a character that reads right to left.
bool has_right_to_left(yvContext* context, std::string_view text, uint16_t charset);

/// A piece of a laid-out compound text: characters of one direction within one run.
struct Piece {
    std::string text;     // in drawing order, in the run's set
    std::string logical;  // the same characters in reading order, unmirrored
    uint16_t charset = 0;
    uiFont* font = nullptr;
    bool right_to_left = false;
    uint16_t run = 0;
};

/// Splits the runs into pieces of one direction in visual order. False when the layout fails.
bool bidi_pieces(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                 uint16_t count, bool right_to_left, std::vector<Piece>* out);

// Conversion for native text controls and the mnemonic and case helpers of controls and menus.

/// Line feeds without a carriage return before them; the byte length goes to `out_length`.
int32_t count_missing_returns(yvContext* context, const uiString& text, int32_t* out_length);
/// The record a native text control takes.
struct WindowsText {
    const char* text = nullptr;
    int32_t length = 0;
    uint16_t charset = 0;
};
/// 1 when it made a copy (free it with _SYVMMFR), 0 when it points at the caller's text, -1 when memory fails.
int to_windows_text(yvContext* context, const uiString& text, WindowsText* out, bool force_copy);
/// The mnemonic character of a label (after its first single '&'); 0 when it has none.
uint32_t get_mnemonic(yvContext* context, const uiString& label);
/// The label with the markers dropped ("&&" becomes "&").
std::string strip_mnemonic(std::string_view label);
/// Case conversion into a buffer; the number of bytes written.
int32_t convert_case(yvContext* context, const char* text, int32_t length, uint16_t charset, char* buffer,
                     int32_t size, bool upper);

}  // namespace viewkit::text
