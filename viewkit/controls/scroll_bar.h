// The scroll bar's part in the parent's handling of WM_HSCROLL and WM_VSCROLL.
#pragma once

#include <platform/window/api.h>

#include "../core/objects.h"

namespace viewkit::controls {

/// True when `view` is a scroll bar.
bool is_scroll_bar(const uiView* view);
/// A user action on the bar's native window (scroll code and native thumb position): computes the new
/// value and delivers the scroll event to the bar and then to its scrollee.
void scroll_bar_action(yvContext* context, uiView* bar, win::UINT code, int native_position);

}  // namespace viewkit::controls
