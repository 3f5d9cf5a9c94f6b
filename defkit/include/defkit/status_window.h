// The status window: a small modal window that shows the progress of a long task, with up to two lines of
// text, a progress bar with its percentage and a button (normally "Cancel"). While _WGSWRU runs it, the work
// callback is called each time the event loop is idle, so that the task can run in slices and move the bar;
// the button calls the cancel callback once and ends the run.
#pragma once

#include <defkit/api.h>
#include <viewkit/viewkit.h>

typedef struct wgswStatus wgswStatus;

/// Called with the status record and the caller's user data.
typedef void (*wgswCallback)(yvContext* context, wgswStatus* status, uintptr_t user_data);

/// Parts that can be shown.
enum {
    wgswShowBar = 0x1,  // the progress bar with its percentage
    wgswShowSecondText = 0x2,
    wgswShowButton = 0x4,
    wgswShowFirstText = 0x8,
};

/// Mask bits of wgswAttrs.
enum {
    wgswParts = 0x1,
    wgswTitle = 0x2,
    wgswPosition = 0x4,
    wgswSize = 0x8,
    wgswForeground = 0x10,
    wgswBackground = 0x20,
    wgswFont = 0x40,
    wgswPercentage = 0x80,
    wgswSecondText = 0x100,
    wgswButtonLabel = 0x200,
    wgswUserData = 0x400,
    wgswCancelCallback = 0x800,
    wgswWorkCallback = 0x1000,
    wgswFirstText = 0x2000,
    wgswDeviceAttributes = 0x4000,
};

typedef struct wgswAttrs {
    uint32_t mask;
    uiString title;
    int16_t x, y;
    int16_t width, height;
    uint32_t foreground;
    uint32_t background;
    uiFont* font;
    uint16_t parts;
    uint16_t percentage;  // 0 to 100; more is shown as 100
    uiString second_text;
    uiString button_label;
    uiString first_text;
    uintptr_t user_data;
    wgswCallback cancel;
    wgswCallback work;
    uint16_t device_attribute;      // outside the bar
    uint16_t bar_device_attribute;  // the filled part of the bar
} wgswAttrs;

/// A new, hidden status window configured by the record (null: the defaults); null on any failure.
/// Without a parts mask it shows what the record gives: the bar for a percentage, each text, the button;
/// with none of them the second text and the button. Destroy it with _WGSWD.
DEFKIT_API wgswStatus* _WGSWC(yvContext* context, const wgswAttrs* attributes);
/// Applies the masked fields: 0 or the first toolkit error. The window is laid out again unless it runs.
DEFKIT_API int _WGSWS(yvContext* context, wgswStatus* status, const wgswAttrs* attributes);
/// Fills the masked fields: 0 or the first toolkit error. Title, texts and button label are client copies that
/// _WGSWF frees.
DEFKIT_API int _WGSWG(yvContext* context, wgswStatus* status, wgswAttrs* attributes);
/// Frees the texts that _WGSWG returned, as the mask says.
DEFKIT_API void _WGSWF(yvContext* context, wgswAttrs* attributes);
/// Shows the window and runs it modally until it is hidden: the run's result, or the show's error. Answers
/// 0 at once while it already runs (for example when called from the work callback).
DEFKIT_API int _WGSWRU(yvContext* context, wgswStatus* status);
/// Hides the window, which ends a modal run: the hide's result.
DEFKIT_API int _WGSWHI(yvContext* context, wgswStatus* status);
/// Destroys the window and frees the record; null does nothing.
DEFKIT_API void _WGSWD(yvContext* context, wgswStatus* status);
