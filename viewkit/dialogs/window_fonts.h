// Window font records and the FONT command that edits one in the font dialog.
#pragma once

#include <cstdint>

#include <viewkit/viewkit.h>

namespace viewkit {

/// Which groups of the font dialog the menu turns off: a nonzero switch greys its group. Each is 1 when the
/// menu's item of that font command is disabled, 2 when it is hidden, 3 for both.
struct FontSwitches {
    uint8_t face = 0;
    uint8_t size = 0;
    uint8_t style = 0;  // style, strike-out, underline and the effects group
    uint8_t spare = 0;  // turns off nothing
};

/// The font dialog's controls.
namespace font_dialog_id {
constexpr int face_label = 201, face = 202, style_label = 203, style = 204, size_label = 205, size = 206,
              strike_out = 207, underline = 208, effects = 209, sample = 210;
}
constexpr const char* font_dialog_title = "Font";

/// The record's `uiFontSpec` made again from its description. `size` is in 1/100 point; 0 measures the
/// description on the record's surface (and sets its height to the measured character height). 0, 1 when the
/// font cannot be made or measured, 12 when the face cannot be kept; the record is unchanged on failure.
uiStatus rebuild_font_spec(yvContext* context, uiWindowFont* record, uint32_t size);

/// Runs the font dialog on a record and leaves the choice pending for the next font lookup, whether the user
/// pressed OK or Cancel. `out_ok` is 1 for OK. 0, or 12 when the choice cannot be kept.
uiStatus run_font_command(yvContext* context, uiWindowFont* record, const FontSwitches& switches, uint16_t* out_ok);

}  // namespace viewkit
