// The light and dark shades that three-dimensional frames derive from a base colour.
#pragma once

#include <platform/window/api.h>

namespace viewkit::graphics {

struct FrameShades {
    win::COLORREF light, dark;
};

/// What a device that shows any colour asked for gets: shades computed from the base colour.
FrameShades computed_shades(win::COLORREF base);

/// What every other device gets: the button colours it can show (`highlight` and `shadow`, already matched), or
/// black for both when either lies next to the base colour. A very light grey base takes `face` and the unmatched
/// `shadow` instead.
FrameShades system_shades(win::COLORREF base, win::COLORREF highlight, win::COLORREF shadow, win::COLORREF face,
                          win::COLORREF unmatched_shadow);

}  // namespace viewkit::graphics
