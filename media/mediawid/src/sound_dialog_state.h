// The sound dialog's instance and the steps its settings panel shares with it.
#pragma once

#include <mediawid/sound_dialog.h>
#include <viewkit/views.h>

#include <cstdint>

/// One sound dialog. It begins with the common instance head (tag "MMSD", window, callback, kept record).
struct mmsdDialog {
    mmmwInstance head;
    mmsdAttr kept;
    uiWindow* panel;  // the settings panel while it is open
    uiTimer* timer;   // the position timer while the dialog plays or records
    uint16_t transport;

    // The settings panel's list positions and the codes behind them.
    int32_t rate_codes[32];
    int32_t encodings[32];
    int32_t data_types[32];
    uint32_t encoding_mask;
    uint32_t encoding_count;
    uint32_t data_type_count;

    uint32_t max_size;  // bytes
    uint32_t position;  // samples
    uint32_t length;    // samples
    uint32_t rate;      // Hz

    mmosCallback saved_callback;  // the object's own, while the dialog's is installed
    uintptr_t saved_context;
    uint16_t installed;
    uint16_t unaccepted;  // a recording the user has not accepted yet

    uiViewRect buttons[5];
    uint8_t states[5];
    bool buttons_known;  // all five labels were found
    /// One empty view for each drawn button, first in the Tab order: while one has the focus, its button shows
    /// a dotted ring and Space or Enter presses it. Enabled while its button is usable.
    uiView* keys[5];
};

namespace mediawid::sound {

enum Transport : uint16_t { idle = 0, playing = 1, recording = 2 };

/// The toolkit's key symbol of the cancel key, which closes the dialog and the panel.
constexpr uint16_t escape_symbol = 4;

/// Runs a modal alert with the text of the message and the buttons (uiAlertYes ...): the button pressed;
/// uiAlertCancel when the alert cannot be made or run.
uint16_t ask(yvContext* context, const char* message_name, uint16_t buttons);

/// Sends a notification when the application armed them.
void notify(yvContext* context, mmsdDialog* dialog, uint16_t code, uint16_t value);
/// The error path: the timer goes, the object gets its callback back, the dialog is idle and reports `code`.
void fail(yvContext* context, mmsdDialog* dialog, uint16_t code);
/// Reads rate, length and position from the attached object.
void refresh_from_object(yvContext* context, mmsdDialog* dialog);
/// The position bar (when `bar`) and the two labels.
void refresh_bar_and_labels(yvContext* context, mmsdDialog* dialog, bool bar);
/// Enabled states of the views and the five buttons, redrawn.
void refresh_controls(yvContext* context, mmsdDialog* dialog);
/// Forgets and destroys a window of the dialog, and clears the pointer. The events its destruction still
/// delivers no longer reach the dialog, which may be gone by then.
void close_window(yvContext* context, uiWindow*& window);
/// A view of the dialog's window by its resource name, or null.
uiView* dialog_view(yvContext* context, uiWindow* window, const char* name);

/// Opens the settings panel and runs it modally (from the Settings button).
void open_settings(yvContext* context, mmsdDialog* dialog);

}  // namespace mediawid::sound
